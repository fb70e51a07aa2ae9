// How the lossless video is cut into parts, and how many are made at once.
#include "tools/capture/video_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
TEST(VideoParts, PartsBeginAtStoredFramesAndCoverTheVideo) {
  const std::vector<int64_t> stored = {0, 3, 4, 10, 11, 12, 30, 31, 50, 70};
  // With ten stored frames, a limit of 3 must give three parts and a limit of 20 only ten, since
  // each part begins at a stored frame.
  for (int most : {1, 3, 4, 10, 20}) {
    SCOPED_TRACE(most);
    const std::vector<VideoPart> parts = CutIntoParts(stored, most);
    ASSERT_EQ(parts.size(), static_cast<size_t>(std::min<int>(most, stored.size())));
    EXPECT_EQ(parts.front().begin, 0);
    EXPECT_EQ(parts.back().end, INT64_MAX);
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_NE(std::find(stored.begin(), stored.end(), parts[i].begin), stored.end());
      if (i > 0) {
        // Ends are exclusive: each part stops where the next begins, leaving neither gap nor
        // overlap.
        EXPECT_EQ(parts[i].begin, parts[i - 1].end);
      }
    }
  }
}

TEST(VideoParts, LargerFramesAreNeverMadeMorePartsAtOnce) {
  size_t before = PartsAtOnce(320, 240);
  EXPECT_GE(before, 1u);
  EXPECT_LE(before, 4u);
  // From 400x300 to 7680x5760, each size is held against the one before, so the count may stay
  // level or fall but not rise.
  for (int side = 400; side <= 7680; side += 40) {
    const size_t now = PartsAtOnce(side, side * 3 / 4);
    EXPECT_GE(now, 1u) << side;
    EXPECT_LE(now, before) << side;
    before = now;
  }
  EXPECT_LE(PartsAtOnce(7680, 7680), PartsAtOnce(7680, 4320));
}
}  // namespace
