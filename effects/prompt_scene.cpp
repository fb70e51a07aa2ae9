#include "effects/prompt_scene.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "effects/dissolve.h"
#include "platform/timer.h"
#include "vga/copy_buffer.h"
#include "vga/palette.h"
#include "vga/rom_font_text.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
// The texts, in code page 437: 84h is "a" with diaeresis, 86h "a" with ring.
// A literal is split after each escape so that no following letter is read
// as a further hex digit.
constexpr std::string_view kCtrlCLine = "C:\\^C";
constexpr std::string_view kPrompt = "C:\\";
constexpr std::string_view kFirstComplaint =
    "\x84"
    "hh vafan,liket h\x84"
    "r";
constexpr std::string_view kSecondComplaint =
    "det h\x84"
    "r var det j\x84"
    "vligaste jag sett p\x86"
    " l\x84"
    "nge";
constexpr std::string_view kThirdComplaint =
    "det \x84"
    "r ingen som bryr sig om jag skippar skiten h\x84"
    "r va?";
constexpr std::string_view kMessage = "LIKET PROTECTION ENABLED";
constexpr std::string_view kQuestion = "vafaan?";
constexpr std::string_view kWholeLastLine = "C:\\vafaan?";
static_assert(kFirstComplaint.size() == 19 && kSecondComplaint.size() == 44 &&
              kThirdComplaint.size() == 55 && kMessage.size() == 24 &&
              kWholeLastLine.size() == kPrompt.size() + kQuestion.size());

constexpr uint8_t kTextColour = 255;
constexpr uint8_t kMessageColour = 254;

// Every line starts with the prompt at x 1; the typing follows at x 24.
constexpr int16_t kPromptX = 1;
constexpr int16_t kTypingX = 24;

constexpr int kCtrlCRows = 7;
constexpr int16_t kRowStep = 10;

struct TypedLine {
  int16_t y;
  std::string_view text;
};
// The second and third lines wrap at their 38th character (TypeText).
constexpr TypedLine kComplaints[] = {
    {70, kFirstComplaint},
    {90, kSecondComplaint},
    {110, kThirdComplaint},
};
constexpr int16_t kQuestionY = 190;

constexpr int16_t kMessageX = 50;
constexpr int16_t kMessageFirstY = 90;
constexpr int kMessageRows = 3;

// Full red; the DAC keeps the low 6 bits, so 255 becomes 63.
constexpr uint8_t kMessageRed = 255;

constexpr int kFlashes = 5;
constexpr uint16_t kPromptFlashMs = 100;
constexpr uint16_t kMessageFlashMs = 200;

void TypeLine(const TypedLine& line) {
  DrawText(kPromptX, line.y, kTextColour, kPrompt, VgaScreen);
  TypedText = std::string(line.text);
  TypeText(kTypingX, line.y);
}
}  // namespace

void RunPromptScene() {
  for (int row = 0; row < kCtrlCRows; ++row)
    DrawText(kPromptX, static_cast<int16_t>(row * kRowStep), kTextColour, kCtrlCLine, VgaScreen);
  for (const TypedLine& line : kComplaints)
    TypeLine(line);

  // The message layer: red glyphs on a field of index 0.
  ClearBuffer(PictureBuffer);
  CopyBuffer(VgaScreen, WorkBuffer, kScreenBytes);
  CopyBuffer(VgaScreen, SpareBuffer, kScreenBytes);
  for (int i = 0; i < kMessageRows; ++i) {
    DrawText(kMessageX, static_cast<int16_t>(kMessageFirstY + i * kRowStep), kMessageColour,
             kMessage, PictureBuffer);
  }
  SetDacEntry(kMessageColour, kMessageRed, 0, 0);

  for (int flash = 0; flash < kFlashes; ++flash) {
    CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
    DelayMs(kPromptFlashMs);
    CopyBuffer(PictureBuffer, VgaScreen, kScreenBytes);
    DelayMs(kMessageFlashMs);
  }
  // The message layer dissolves, with the prompt (SpareBuffer) as interlude.
  Dissolve();

  TypeLine({kQuestionY, kQuestion});
  // The snapshot gets the whole line at once, from x 1: its "vafaan?" stands
  // one pixel right of the typed one. A kept quirk, not a slip.
  DrawText(kPromptX, kQuestionY, kTextColour, kWholeLastLine, SpareBuffer);
}
