// The console's text screen: line ends, wrapping, scrolling.
#include "platform/pc/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Checks how written bytes change a TextScreenState. Each test clears a new state first, writes to
// it and reads rows back as text without the unused cells at their end. The cursor persists
// between writes, so a second write goes on where the first one stopped.
TEST(TextScreen, CarriageReturnAndLineFeedMoveTheCursor) {
  TextScreenState screen;
  ClearTextScreen(screen);
  WriteTextScreen(screen, "Looking ...");
  WriteTextScreen(screen, "Failed\r\nnext");
  EXPECT_EQ(TextScreenRow(screen, 0), "Looking ...Failed");
  EXPECT_EQ(TextScreenRow(screen, 1), "next");
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 4);
  // The carriage return goes to column 0 without erasing, so "N" replaces one letter and "ext"
  // stays.
  WriteTextScreen(screen, "\rN");
  EXPECT_EQ(TextScreenRow(screen, 1), "Next");
}

TEST(TextScreen, ALongLineWrapsAfterColumn79) {
  TextScreenState screen;
  ClearTextScreen(screen);
  // The 80 letters fill columns 0 to 79, and the next character starts row 1.
  WriteTextScreen(screen, std::string(80, 'a') + "b");
  EXPECT_EQ(TextScreenRow(screen, 0), std::string(80, 'a'));
  EXPECT_EQ(TextScreenRow(screen, 1), "b");
}

TEST(TextScreen, TheScreenScrollsAtTheBottom) {
  TextScreenState screen;
  ClearTextScreen(screen);
  for (int line = 0; line < 30; ++line) {
    WriteTextScreen(screen, "line " + std::to_string(line) + "\r\n");
  }
  // 30 line ends on 25 rows: lines 0..5 scrolled away, the cursor on the empty last row.
  EXPECT_EQ(TextScreenRow(screen, 0), "line 6");
  EXPECT_EQ(TextScreenRow(screen, 23), "line 29");
  EXPECT_EQ(TextScreenRow(screen, 24), "");
  EXPECT_EQ(screen.cursor_row, 24);
  EXPECT_EQ(screen.cursor_column, 0);
}

TEST(TextScreen, EveryByteButTheLineEndsIsAGlyph) {
  TextScreenState screen;
  ClearTextScreen(screen);
  // Bell and tab take one cell each here, with no sound and no tab stop.
  WriteTextScreen(screen, "\x84\x86\x01\x07\t");
  EXPECT_EQ(TextScreenRow(screen, 0), "\x84\x86\x01\x07\t");
}
}  // namespace
