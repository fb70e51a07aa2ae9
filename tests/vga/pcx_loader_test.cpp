// The picture loader: the run-length bytes, the palette at the file's end,
// pictures that do not fit the usual mould, and every failing file step.
#include "vga/pcx_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video.h"
#include "platform/virtual/machine.h"
#if !defined(_WIN32)
#include "tests/platform/pc/unprivileged_file_access.h"
#endif
#include "tests/support/build_directory.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"
#include "tests/vga/pcx_fixture.h"
#include "vga/screen_buffer.h"
#include "vga/video_mode.h"

namespace {
using pcx_fixture::Bytes;
using pcx_fixture::Encode;
using pcx_fixture::GfxdataDirectory;
using pcx_fixture::PcxFile;
using pcx_fixture::TestPalette;

// What the target holds where the loader did not write, and bytes past its
// 64000 that the loader must never reach.
constexpr uint8_t kUntouched = 0xA5;
// Wider than the longest run, 63 pixels, so a run that is not cut at the end of the picture lands
// in the guard and is noticed.
constexpr size_t kGuardBytes = 256;
// The one block a load reads the encoded data through.
constexpr size_t kScratchBytes = 65535;

// What one load leaves behind, copied out so that it can be examined after the machine is gone.
// `code` is -1 until Run has returned.
struct Outcome {
  int code = -1;
  std::string errors;
  std::string warnings;
  Bytes target;  // 64000 bytes and the guard after them
  Bytes palette;
  size_t heap_in_use = 0;
};

// Runs one load in a machine of its own. The target is filled with A5h beforehand, so bytes the
// loader did not write can be recognised. The default limit, SIZE_MAX, leaves the heap
// unrestricted in practice.
Outcome Load(const std::string& path, size_t memory_limit = SIZE_MAX) {
  Outcome outcome;
  outcome.target.assign(kScreenBytes + kGuardBytes, kUntouched);
  VirtualMachine machine;
  machine.SetMemoryLimit(memory_limit);
  outcome.code = machine.Run([&] { LoadPcx(path, outcome.target.data()); });
  outcome.errors = machine.ErrorTranscript();
  outcome.warnings = machine.WarningTranscript();
  // PcxPalette is global and the next load replaces it, so the outcome keeps a copy.
  outcome.palette.assign(PcxPalette, PcxPalette + kPaletteBytes);
  outcome.heap_in_use = machine.HeapBytesInUse();
  return outcome;
}

Bytes ReadBytesOf(const std::filesystem::path& file) {
  const std::string text = ReadWholeFile(file.string());
  return Bytes(text.begin(), text.end());
}

// Leaves the guard out, so the result can be compared directly with 64000 expected pixels.
Bytes Picture(const Outcome& outcome) {
  return Bytes(outcome.target.begin(), outcome.target.begin() + kScreenBytes);
}

// Looks only at the bytes from 64000 on; one changed byte is enough to fail.
bool GuardIntact(const Outcome& outcome) {
  return std::all_of(outcome.target.begin() + kScreenBytes, outcome.target.end(),
                     [](uint8_t b) { return b == kUntouched; });
}

// A palette that differs from test to test, so one left over from an earlier
// load never passes for the new one.
Bytes ShiftedPalette(int shift) {
  Bytes palette = TestPalette();
  // Rotates to the left: a shift of 1 moves the first byte, 255, to the end and starts the palette
  // with 248. The remainder keeps the middle iterator inside the 768 bytes; `shift` must not be
  // negative.
  std::rotate(palette.begin(), palette.begin() + shift % kPaletteBytes, palette.end());
  return palette;
}

// Pixels below C0h in a pattern with few runs, so they encode as themselves.
Bytes LiteralPixels(size_t count, int seed = 0) {
  Bytes pixels(count);
  // A fixed start makes the pixels the same on every run, while another seed gives another
  // picture.
  uint32_t state = 12345u + static_cast<uint32_t>(seed);
  for (uint8_t& p : pixels) {
    state = state * 1103515245u + 12345u;
    // The upper half of the state is used because the low bits of such a generator repeat after
    // short periods. The remainder keeps each pixel at 0 to 191, where a byte is its own encoding,
    // so tests can pass these pixels as encoded data without calling Encode.
    p = static_cast<uint8_t>((state >> 16) % 0xC0);
  }
  return pixels;
}

TEST(LoadPcx, DecodesEachKindOfByte) {
  struct Case {
    const char* what;
    Bytes encoded;
    Bytes pixels;
  };
  const Bytes line_of_ones(318, 1);
  // 318 pixels and then a run of four: two land in columns 318 and 319 of the first row, the other
  // two start the second row. Encode never makes such a run because it stops at line ends, so it
  // is written by hand.
  Bytes across_line_end = line_of_ones;
  across_line_end.insert(across_line_end.end(), {0xC4, 0x05});
  Bytes across_line_end_pixels = line_of_ones;
  across_line_end_pixels.insert(across_line_end_pixels.end(), 4, 5);
  const Case cases[] = {
      {"C1h 05h is one pixel of 5", {0xC1, 0x05}, {5}},
      {"FFh 07h is 63 pixels of 7", {0xFF, 0x07}, Bytes(63, 7)},
      {"C0h 07h writes nothing and uses both bytes", {0xC0, 0x07, 0x09}, {9}},
      {"BFh is one pixel of 191", {0xBF}, {191}},
      {"00h is one pixel of 0", {0x00, 0x00}, {0, 0}},
      {"indexes from C0h up come as runs",
       {0xC1, 0xC0, 0xC1, 0xFF, 0xC2, 0xC1},
       {0xC0, 0xFF, 0xC1, 0xC1}},
      {"a run across a line end is one run", across_line_end, across_line_end_pixels},
  };
  constexpr uint8_t kFill = 0x2A;
  GfxdataDirectory dir;
  int n = 0;
  for (const Case& c : cases) {
    Bytes encoded = c.encoded;
    // Pads the data to exactly 64000 pixels with a byte below C0h, one byte a pixel. If a case
    // used up too many or too few bytes, everything after it would shift and the comparison would
    // fail.
    encoded.insert(encoded.end(), kScreenBytes - c.pixels.size(), kFill);
    Bytes expected = c.pixels;
    expected.insert(expected.end(), kScreenBytes - c.pixels.size(), kFill);
    // Each case has its own palette, since PcxPalette still holds the previous one when the load
    // starts.
    const Bytes palette = ShiftedPalette(++n);
    const Outcome outcome = Load(dir.Write("case.pcx", PcxFile(encoded, palette)));
    ASSERT_EQ(outcome.code, 0) << c.what << ": " << outcome.errors;
    EXPECT_EQ(Picture(outcome), expected) << c.what;
    EXPECT_EQ(outcome.palette, palette) << c.what;
    EXPECT_TRUE(GuardIntact(outcome)) << c.what;
  }
}

TEST(LoadPcx, LiteralBytesDecodeUnchangedAndTheBlockIsGivenBack) {
  GfxdataDirectory dir;
  const Bytes pixels = LiteralPixels(kScreenBytes);
  const Bytes palette = ShiftedPalette(3);
  // The pixels go in as the encoded data, without Encode, because each is below C0h.
  const Outcome outcome = Load(dir.Write("literal.pcx", PcxFile(pixels, palette)));
  ASSERT_EQ(outcome.code, 0) << outcome.errors;
  EXPECT_EQ(Picture(outcome), pixels);
  EXPECT_EQ(outcome.palette, palette);
  EXPECT_TRUE(GuardIntact(outcome));
  // Read after the load has returned, so zero shows that the scratch block was released.
  EXPECT_EQ(outcome.heap_in_use, 0u);
}

TEST(LoadPcx, ThePaletteIsTheFilesLast768BytesUnscaled) {
  struct Case {
    const char* what;
    size_t pixels;  // how many pixels the data hold
    size_t junk;    // bytes after the data, before the marker
    bool marker;
  };
  // The palette is found by counting back from the end of the file, so neither a missing marker,
  // nor extra bytes after the pixels, nor too few pixels may move it.
  const Case cases[] = {
      {"a standard file", kScreenBytes, 0, true},
      {"no marker byte", kScreenBytes, 0, false},
      {"1000 bytes more after the pixel data", kScreenBytes, 1000, true},
      {"pixel data of 100 pixels only", 100, 0, true},
  };
  GfxdataDirectory dir;
  int n = 0;
  for (const Case& c : cases) {
    const Bytes pixels = LiteralPixels(c.pixels, n);
    Bytes encoded = Encode(pixels);
    // The extra bytes come after pixel 64000, so the loader must neither draw them nor take them
    // for the palette.
    encoded.insert(encoded.end(), c.junk, 0xC3);
    Bytes palette = ShiftedPalette(10 * ++n);
    // Values that scaling to the adapter's 6 bits would change: divided by 4, 255, 252 and 3 would
    // become 63, 63 and 0.
    palette[0] = 255;
    palette[1] = 252;
    palette[2] = 3;
    const Outcome outcome = Load(dir.Write("palette.pcx", PcxFile(encoded, palette, c.marker)));
    ASSERT_EQ(outcome.code, 0) << c.what << ": " << outcome.errors;
    EXPECT_EQ(outcome.palette, palette) << c.what;
    // With only 100 pixels the decoder runs on into the marker and the palette, so the picture is
    // compared only when the data fill it.
    if (c.pixels == kScreenBytes) {
      EXPECT_EQ(Picture(outcome), pixels) << c.what;
    }
  }
}

// What the loader writes for a picture that is not what the show draws: the
// same pixels and palette as for a proper one, and a warning that names the
// file and each thing that is off.
TEST(LoadPcx, AnOddHeaderChangesNothingButIsNamedInAWarning) {
  GfxdataDirectory dir;
  Bytes pixels(kScreenBytes);
  // Each row is eight blocks of 40 equal pixels, rising by one from block to block, so row 0
  // encodes as eight runs. The values reach 199 + 7 = 206, so some lie above C0h.
  for (int i = 0; i < kScreenBytes; ++i)
    pixels[i] = static_cast<uint8_t>(i / 320 + (i % 320) / 40);
  const Bytes encoded = Encode(pixels);
  const Bytes palette = ShiftedPalette(77);
  // Starts from the proper header and replaces only the listed bytes, so a case is odd in just the
  // fields it names.
  auto header_with = [](std::initializer_list<std::pair<int, uint8_t>> changes) {
    Bytes header = pcx_fixture::ValidHeader();
    for (const auto& [at, value] : changes)
      header[at] = value;
    return header;
  };
  struct Case {
    const char* what;
    Bytes header;
    bool marker;
    std::vector<std::string> named;  // empty: no warning
  };
  // The window's limits are inclusive: bytes 7Fh 02h give x max 639, so the width is 639 - 0 + 1 =
  // 640, and a window from 1 to 319 is 319 wide. Changing byte 66 to 42h leaves the high byte at
  // 1, which makes 142h = 322 bytes a row.
  const Case cases[] = {
      {"a proper header", pcx_fixture::ValidHeader(), true, {}},
      {"a header all zeros", Bytes(128, 0x00), true, {"no PCX header"}},
      {"a header all FFh", Bytes(128, 0xFF), true, {"no PCX header"}},
      {"640x480",
       header_with({{8, 0x7F}, {9, 0x02}, {10, 0xDF}, {11, 0x01}}),
       true,
       {"640x480 pixels, not 320x200"}},
      {"a window from (1, 1)",
       header_with({{4, 1}, {6, 1}}),
       true,
       {"319x199 pixels, not 320x200"}},
      {"4 bits in 4 planes",
       header_with({{3, 4}, {65, 4}}),
       true,
       {"4 bits a pixel in 4 plane(s), not 8 in one"}},
      {"rows of 322 bytes", header_with({{66, 0x42}}), true, {"322 bytes a row, not 320"}},
      {"no marker before the palette",
       pcx_fixture::ValidHeader(),
       false,
       {"no 256-colour palette at its end"}},
      {"three things at once",
       header_with({{10, 99}, {65, 3}}),
       false,
       {"320x100 pixels", "8 bits a pixel in 3 plane(s)", "no 256-colour palette"}},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write("odd.pcx", PcxFile(encoded, palette, c.marker, c.header));
    const Outcome outcome = Load(path);
    ASSERT_EQ(outcome.code, 0) << c.what << ": " << outcome.errors;
    // The decoded pixels stay the same even where the header claims 640x480 or four planes: the
    // loader takes neither size nor layout from it.
    EXPECT_EQ(Picture(outcome), pixels) << c.what;
    EXPECT_EQ(outcome.palette, palette) << c.what;
    if (c.named.empty()) {
      EXPECT_EQ(outcome.warnings, "") << c.what;
      continue;
    }
    // However many things are off, they share one line; the last case has three of them.
    EXPECT_EQ(Lines(outcome.warnings).size(), 1u) << c.what << ": " << outcome.warnings;
    // rfind with position 0 matches only at the start, so this checks that the warning begins with
    // the file's path.
    EXPECT_EQ(outcome.warnings.rfind(path + " is not a picture the show can draw", 0), 0u)
        << c.what << ": " << outcome.warnings;
    for (const std::string& named : c.named)
      EXPECT_NE(outcome.warnings.find(named), std::string::npos) << c.what << ": " << named;
  }
}

TEST(LoadPcx, EachOddPictureIsNamedOnceARunHoweverOftenItIsLoaded) {
  GfxdataDirectory dir;
  const Bytes odd_header(128, 0);
  const std::string first =
      dir.Write("first.pcx", PcxFile(LiteralPixels(kScreenBytes), TestPalette(), true, odd_header));
  const std::string second = dir.Write(
      "second.pcx", PcxFile(LiteralPixels(kScreenBytes), TestPalette(), true, odd_header));
  // One machine serves all five loads, unlike Load, which makes a new one each time; the warnings
  // are counted per run.
  VirtualMachine machine;
  Bytes target(kScreenBytes);
  const int code = machine.Run([&] {
    // The repeats come both directly after one another and with another file between them, so
    // remembering only the last file named would not be enough.
    for (const std::string& path : {first, second, first, first, second})
      LoadPcx(path, target.data());
  });
  ASSERT_EQ(code, 0) << machine.ErrorTranscript();
  const std::vector<std::string> lines = Lines(machine.WarningTranscript());
  ASSERT_EQ(lines.size(), 2u) << machine.WarningTranscript();
  // The space after the path makes sure the whole name is matched and not just its beginning.
  EXPECT_EQ(lines[0].rfind(first + " ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(second + " ", 0), 0u) << lines[1];
}

TEST(LoadPcx, ChangesOnlyTheTargetAndThePalette) {
  GfxdataDirectory dir;
  const Bytes pixels = LiteralPixels(kScreenBytes, 5);
  const std::string path = dir.Write("only.pcx", PcxFile(Encode(pixels), ShiftedPalette(9)));
  // The first pass loads into ordinary memory, where the screen must stay as it was; the second
  // loads straight onto the screen.
  for (bool onto_screen : {false, true}) {
    VirtualMachine machine;
    Bytes target(kScreenBytes, kUntouched);
    Bytes screen_before, screen_after, dac_before, dac_after;
    const int code = machine.Run([&] {
      SetVideoMode(kModeGraphics);
      // Gives the screen and the colour registers known contents before the load, so a stray write
      // shows up as a difference.
      for (int i = 0; i < kScreenBytes; ++i)
        VgaScreen[i] = static_cast<uint8_t>(i * 3);
      // Each component stays within the 0 to 63 a register holds: entry 70 gets 6, 17 and 57.
      for (int i = 0; i < kPaletteEntries; ++i)
        AdapterWriteDac(static_cast<uint8_t>(i), i % 64, (i / 4) % 64, 63 - i % 64);
      // A reference to the live state, so the copies made before and after the load can differ;
      // the snapshots are taken inside the run.
      const DisplayState& display = machine.Display();
      screen_before.assign(display.video_memory, display.video_memory + kScreenBytes);
      dac_before.assign(&display.dac[0][0], &display.dac[0][0] + kPaletteBytes);
      LoadPcx(path, onto_screen ? VgaScreen : target.data());
      screen_after.assign(display.video_memory, display.video_memory + kScreenBytes);
      dac_after.assign(&display.dac[0][0], &display.dac[0][0] + kPaletteBytes);
    });
    ASSERT_EQ(code, 0) << machine.ErrorTranscript();
    // A load puts the picture's colours in PcxPalette only. The adapter's registers keep theirs,
    // also when the pixels go straight to the screen.
    EXPECT_EQ(dac_after, dac_before) << "onto the screen: " << onto_screen;
    EXPECT_EQ(onto_screen ? screen_after : target, pixels);
    if (!onto_screen) {
      EXPECT_EQ(screen_after, screen_before);
    }
  }
}

TEST(LoadPcx, EncodedDataLongerThan64KDecodeToTheLastRow) {
  GfxdataDirectory dir;
  // Every pixel from C0h up, each different from its neighbour: two bytes each.
  Bytes pixels(kScreenBytes);
  // Neighbours in a row differ by 31 modulo 64, so no run is longer than one. Each value is at
  // least C0h and needs a count byte, which makes 128000 bytes of data.
  for (int i = 0; i < kScreenBytes; ++i)
    pixels[i] = static_cast<uint8_t>(0xC0 + (i * 31 + i / 320) % 64);
  const Bytes encoded = Encode(pixels);
  // Checks the premise of the test: the data must be larger than the 65535-byte block, so the
  // loader has to fill it more than once.
  ASSERT_EQ(encoded.size(), 2u * kScreenBytes);
  // The encoded data are twice the scratch block, and the heap holds one block.
  const Outcome outcome =
      Load(dir.Write("noisy.pcx", PcxFile(encoded, ShiftedPalette(1))), kScratchBytes);
  ASSERT_EQ(outcome.code, 0) << outcome.errors;
  EXPECT_EQ(Picture(outcome), pixels);
  // The bottom row starts at 199 * 320 = 63680. It is checked separately so that the message names
  // the part that is lost when decoding stops after one block.
  EXPECT_TRUE(std::equal(pixels.end() - 320, pixels.end(), outcome.target.begin() + 199 * 320))
      << "the bottom row is lost";
}

TEST(LoadPcx, DataThatRunOutLeaveTheRestOfTheTargetAsItWas) {
  // A palette of bytes below C0h: once the pixel data run out, the marker and
  // the palette decode as pixels, one each, and then the bytes end.
  Bytes low_palette(kPaletteBytes);
  // Bytes of 0 to 191 are single pixels, so the decoded stream is simply the file's bytes in
  // order.
  for (size_t i = 0; i < low_palette.size(); ++i)
    low_palette[i] = static_cast<uint8_t>(i % 0xC0);
  Bytes dangling_run = low_palette;
  dangling_run.back() = 0xC5;  // a run whose index byte is not in the file

  const Bytes short_data = LiteralPixels(1000);
  // 1000 pixels, the marker and 768 palette bytes, so 1769 pixels are written and the rest of the
  // target keeps A5h.
  Bytes short_stream = short_data;
  short_stream.push_back(0x0C);
  short_stream.insert(short_stream.end(), low_palette.begin(), low_palette.end());
  Bytes dangling_stream = short_data;
  dangling_stream.push_back(0x0C);
  // The final C5h asks for a run but has no index after it, so it writes nothing and the stream is
  // one pixel shorter: 1768.
  dangling_stream.insert(dangling_stream.end(), dangling_run.begin(), dangling_run.end() - 1);

  const Bytes whole = LiteralPixels(kScreenBytes, 2);
  Bytes truncated = PcxFile(whole, low_palette);
  // Of the 30000 bytes 128 are header, which leaves 29872 pixels. The last 768 of them also serve
  // as the palette, since that is simply the end of the file.
  truncated.resize(30000);
  const Bytes truncated_stream(whole.begin(), whole.begin() + (30000 - 128));

  // The smallest file that loads. The whole of it is the palette, while its first 128 bytes also
  // count as the header.
  Bytes palette_only = low_palette;  // a 768-byte file: its last 640 bytes are pixels
  const Bytes palette_only_stream(low_palette.begin() + 128, low_palette.end());
  Bytes header_and_palette = pcx_fixture::ValidHeader();
  header_and_palette.insert(header_and_palette.end(), low_palette.begin(), low_palette.end());

  struct Case {
    const char* what;
    Bytes file;
    Bytes written;  // what the loader writes from pixel 0; the rest keeps its bytes
  };
  const Case cases[] = {
      {"1000 pixels of data", PcxFile(short_data, low_palette), short_stream},
      {"the last byte a run flag", PcxFile(short_data, dangling_run), dangling_stream},
      {"a picture cut short", truncated, truncated_stream},
      {"a file of 768 bytes", palette_only, palette_only_stream},
      {"a header and a palette, no pixel data", header_and_palette, low_palette},
  };
  GfxdataDirectory dir;
  for (const Case& c : cases) {
    const Outcome outcome = Load(dir.Write("short.pcx", c.file));
    ASSERT_EQ(outcome.code, 0) << c.what << ": " << outcome.errors;
    // The guard is part of the comparison, so this checks the written pixels, the untouched rest
    // and the bytes past the picture at once.
    Bytes expected(kScreenBytes + kGuardBytes, kUntouched);
    std::copy(c.written.begin(), c.written.end(), expected.begin());
    EXPECT_EQ(outcome.target, expected) << c.what;
    EXPECT_EQ(outcome.palette, Bytes(c.file.end() - kPaletteBytes, c.file.end())) << c.what;
  }
}

// A picture's pixels end before its palette begins. Pixels that run out, or
// that take the palette's bytes, are a picture cut short: the warning says
// so even where the byte before the palette happens to be the marker.
TEST(LoadPcx, APictureCutShortIsNamedWhateverByteStandsWhereTheMarkerWouldBe) {
  constexpr size_t kCutAt = 30000;
  constexpr size_t kMarkerAt = kCutAt - kPaletteBytes - 1;  // in the file cut short
  const Bytes pixels = LiteralPixels(kScreenBytes, 3);
  Bytes marker_by_chance = PcxFile(pixels, TestPalette());
  marker_by_chance[kMarkerAt] = 0x0C;
  marker_by_chance.resize(kCutAt);
  Bytes no_marker_by_chance = PcxFile(pixels, TestPalette());
  no_marker_by_chance[kMarkerAt] = 0x0D;
  no_marker_by_chance.resize(kCutAt);
  // 100 pixels short: the marker and the palette's first bytes (all below
  // C0h) give the last ones, and the pixels end inside the palette.
  Bytes low_palette(kPaletteBytes);
  for (size_t i = 0; i < low_palette.size(); ++i)
    low_palette[i] = static_cast<uint8_t>(i % 0xC0);
  const Bytes nearly_whole = PcxFile(LiteralPixels(kScreenBytes - 100, 4), low_palette);
  // The show's own picture, cut to 1000 bytes where a byte 0Ch stands.
  Bytes cut_credits = ReadBytesOf(BuildDirectory() / "gfxdata" / "ending3.pcx");
  ASSERT_GT(cut_credits.size(), 1000u);
  cut_credits.resize(1000);

  const std::string kCutShort = "cut short: its pixels do not end before its palette begins";
  const std::string kNoPalette = "no 256-colour palette at its end";
  struct Case {
    const char* what;
    Bytes file;
    std::vector<std::string> named;  // empty: no warning
  };
  const Case cases[] = {
      {"a whole picture", PcxFile(pixels, TestPalette()), {}},
      {"a whole picture without the marker", PcxFile(pixels, TestPalette(), false), {kNoPalette}},
      {"cut short where the marker happens to stand", marker_by_chance, {kCutShort}},
      {"cut short where no marker stands", no_marker_by_chance, {kCutShort, kNoPalette}},
      {"pixels that end inside the palette", nearly_whole, {kCutShort}},
      {"ending3.pcx cut to 1000 bytes", cut_credits, {kCutShort}},
  };
  GfxdataDirectory dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("cut.pcx", c.file);
    const Outcome outcome = Load(path);
    ASSERT_EQ(outcome.code, 0) << c.what << ": " << outcome.errors;
    if (c.named.empty()) {
      EXPECT_EQ(outcome.warnings, "") << c.what;
      continue;
    }
    EXPECT_EQ(outcome.warnings.rfind(path + " is not a picture the show can draw", 0), 0u)
        << c.what << ": " << outcome.warnings;
    for (const std::string& named : {kCutShort, kNoPalette}) {
      const bool wanted = std::find(c.named.begin(), c.named.end(), named) != c.named.end();
      EXPECT_EQ(outcome.warnings.find(named) != std::string::npos, wanted)
          << c.what << ": " << named << " in " << outcome.warnings;
    }
  }
  EXPECT_EQ(cut_credits[1000 - kPaletteBytes - 1], 0x0C)
      << "the show's picture no longer has a 0Ch where its cut's marker would be; the case "
         "still tells a cut, but no longer the one that hid";
}

TEST(LoadPcx, ARunIsCutAtThe64000thPixel) {
  struct Case {
    size_t literals;  // pixels before the run
    Bytes run;
  };
  // In the first case the run would reach pixel 64053, so 53 pixels are dropped. In the second the
  // 01h must not be decoded, because the picture is already full. In the third 63937 + 63 is
  // exactly 64000.
  const Case cases[] = {
      {63990, {0xFF, 0x07}},        // 63 pixels asked, 10 fit
      {63999, {0xC2, 0x07, 0x01}},  // 2 asked, 1 fits; the byte after it is not a pixel
      {63937, {0xFF, 0x07, 0x01}},  // exactly 63 fit: the run ends on the last pixel
  };
  GfxdataDirectory dir;
  for (const Case& c : cases) {
    const Bytes literals = LiteralPixels(c.literals);
    Bytes encoded = literals;
    encoded.insert(encoded.end(), c.run.begin(), c.run.end());
    const Outcome outcome = Load(dir.Write("run.pcx", PcxFile(encoded, ShiftedPalette(2))));
    ASSERT_EQ(outcome.code, 0) << outcome.errors;
    Bytes expected = literals;
    // Fills up to 64000 with the run's index, which is 10, 1 or 63 pixels depending on the case.
    expected.resize(kScreenBytes, 0x07);
    EXPECT_EQ(Picture(outcome), expected) << c.literals << " literals";
    EXPECT_TRUE(GuardIntact(outcome)) << c.literals << " literals";
  }
}

TEST(LoadPcx, EachFailingStepEndsTheProgramWithItsCode) {
  GfxdataDirectory dir;
  const Bytes valid = PcxFile(LiteralPixels(kScreenBytes), ShiftedPalette(4));
  dir.Write("good.pcx", valid);
  dir.Write("empty.pcx", {});
  dir.Write("header.pcx", pcx_fixture::ValidHeader());
  dir.Write("short.pcx", Bytes(500, 0x11));
  dir.Write("nearly.pcx", Bytes(767, 0x11));
  std::filesystem::create_directory(dir.HostPath("folder.pcx"));
#if !defined(_WIN32)
  // In place of pictures: things that are not regular files, and would block
  // the open or yield bytes for ever.
  ASSERT_EQ(::mkfifo(dir.HostPath("fifo.pcx").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.HostPath("zero.pcx"));
  std::filesystem::create_symlink("good.pcx", dir.HostPath("link.pcx"));
#endif

  struct Case {
    const char* what;
    std::string path;
    int code;
    size_t memory_limit;
  };
  const Case cases[] = {
    {"a missing file", "gfxdata\\missing.pcx", 2, SIZE_MAX},
    {"a missing directory", "nowhere\\good.pcx", 3, SIZE_MAX},
    {"a directory", "gfxdata\\folder.pcx", 5, SIZE_MAX},
#if defined(_WIN32)
    // Windows' devices answer to their names in every folder, but no
    // folder holds one: a picture of that name is in none of them.
    {"the device NUL", "gfxdata\\nul", 2, SIZE_MAX},
#else
    {"a FIFO", "gfxdata\\fifo.pcx", 5, SIZE_MAX},
    {"a link to /dev/zero", "gfxdata\\zero.pcx", 5, SIZE_MAX},
    {"a link to a picture", "gfxdata\\link.pcx", 0, SIZE_MAX},
#endif
    {"an empty file", "gfxdata\\empty.pcx", 100, SIZE_MAX},
    {"a file that is all header", "gfxdata\\header.pcx", 100, SIZE_MAX},
    {"a file of 500 bytes", "gfxdata\\short.pcx", 100, SIZE_MAX},
    {"a file of 767 bytes", "gfxdata\\nearly.pcx", 100, SIZE_MAX},
    {"no heap for the scratch block", "gfxdata\\good.pcx", 203, kScratchBytes - 1},
    {"heap just enough for the scratch block", "gfxdata\\good.pcx", 0, kScratchBytes},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Load(c.path, c.memory_limit);
    EXPECT_EQ(outcome.code, c.code) << c.what;
    if (c.code == 0) continue;
    EXPECT_EQ(outcome.errors,
              "Runtime error " + std::to_string(c.code) + " at LoadPcx " + c.path + ".\n")
        << c.what;
    EXPECT_EQ(outcome.target, Bytes(kScreenBytes + kGuardBytes, kUntouched))
        << c.what << ": the target changed";
  }
}

// What a POSIX system has of files: modes, and files in /proc.
#if !defined(_WIN32)
TEST(LoadPcx, AnUnreadableFileIsAccessDenied) {
  GfxdataDirectory dir;
  const std::string path =
      dir.Write("locked.pcx", PcxFile(LiteralPixels(kScreenBytes), TestPalette()));
  std::filesystem::permissions(dir.HostPath("locked.pcx"), std::filesystem::perms::none);
  const UnprivilegedFileAccess as_a_user;
  ASSERT_TRUE(as_a_user.InEffect()) << "the test could not give up reading every file";
  const Outcome outcome = Load(path);
  EXPECT_EQ(outcome.code, 5);
  EXPECT_EQ(outcome.errors, "Runtime error 5 at LoadPcx gfxdata\\locked.pcx.\n");
}

TEST(LoadPcx, AFileWhoseSizeReadsAsZeroButYieldsDataNeedsOneBlock) {
  // /proc files report 0 bytes and still give their content.
  const char* proc_file = "/proc/self/maps";
  if (!std::filesystem::exists(proc_file)) GTEST_SKIP() << "no " << proc_file;
  GfxdataDirectory dir;
  std::filesystem::create_symlink(proc_file, dir.HostPath("proc.pcx"));
  const Outcome outcome = Load(GfxdataDirectory::ShowPath("proc.pcx"), kScratchBytes);
  EXPECT_EQ(outcome.code, 0) << outcome.errors;
  EXPECT_EQ(outcome.heap_in_use, 0u);
  EXPECT_NE(outcome.warnings.find("no PCX header"), std::string::npos) << outcome.warnings;
  EXPECT_TRUE(GuardIntact(outcome));
}
#endif

TEST(LoadPcx, EveryLoadClosesItsFileAndGivesBackItsBlock) {
  // More loads in one run than the machine has file handles.
  GfxdataDirectory dir;
  const Bytes pixels = LiteralPixels(kScreenBytes, 8);
  const std::string path = dir.Write("again.pcx", PcxFile(pixels, TestPalette()));
  // All loads share one machine; a new one for each load would start with fresh handles and hide a
  // file left open.
  VirtualMachine machine;
  Bytes target(kScreenBytes);
  std::vector<size_t> heap_after;
  const int code = machine.Run([&] {
    // Three times the limit: a handle lost in each load would use them all up within the first
    // third.
    for (int i = 0; i < 3 * NativeFiles::kMaxOpenFiles; ++i) {
      LoadPcx(path, target.data());
      // Measured after each load and inside the run, so a block kept for a while and released only
      // at the end would still be noticed.
      heap_after.push_back(machine.HeapBytesInUse());
    }
  });
  EXPECT_EQ(code, 0) << machine.ErrorTranscript();
  // The parentheses make a vector of that many zeros, one for each load.
  EXPECT_EQ(heap_after, std::vector<size_t>(3 * NativeFiles::kMaxOpenFiles, 0));
  EXPECT_EQ(target, pixels);
}
}  // namespace
