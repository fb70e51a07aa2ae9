#include "sequencer/scene_script.h"

#include <cstdint>
#include <string_view>

#include "effects/dissolve.h"
#include "effects/fire_scene.h"
#include "effects/prompt_scene.h"
#include "platform/scene_marks.h"
#include "platform/timer.h"
#include "vga/copy_buffer.h"
#include "vga/palette.h"
#include "vga/pcx_loader.h"
#include "vga/picture_files.h"
#include "vga/rom_font_text.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"
#include "wire3d/wireframe_scene.h"

namespace {
constexpr uint16_t kOpenerHoldMs = 8000;
constexpr uint16_t kCreditsHoldMs = 5000;

struct CreditsLine {
  int16_t y;
  std::string_view text;
};
constexpr int16_t kCreditsX = 10;
constexpr uint8_t kCreditsColour = 55;
constexpr CreditsLine kCreditsText[] = {
    {140, "by vobbel for snirk"},
    {160, "of zorbak "},
    {180, "tjox(tm).."},
};

void FadeOut() {
  CapturePalette();
  FadeToBlack();
}
}  // namespace

void RunSceneScript() {
  MarkScene("titles");
  // The opener's pixels reach the screen while the adapter's default palette
  // is still in the DAC; its own colours follow at once.
  LoadPcx(kOpenerPicture, PictureBuffer);
  CopyBuffer(PictureBuffer, VgaScreen, kScreenBytes);
  ShowPcxPalette();
  DelayMs(kOpenerHoldMs);

  // SpareBuffer keeps this copy of the splash until the prompt scene: every
  // dissolve up to then shows it for a moment, in its own palette.
  LoadPcx(kSplashPicture, PictureBuffer);
  CopyBuffer(PictureBuffer, SpareBuffer, kScreenBytes);
  ShowPcxPalette();
  Dissolve();

  // The screen is not redrawn: the dissolve's last picture stays on view in the
  // backdrop's colours until the wireframe's first frame.
  LoadPcx(kBackdropPicture, PictureBuffer);
  ShowPcxPalette();
  MarkScene("wireframe");
  RunWireframeScene();
  FadeOut();

  MarkScene("slideshow");
  for (std::string_view slide : kSlidePictures) {
    LoadPcx(slide, PictureBuffer);
    ShowPcxPalette();
    Dissolve();
  }
  MarkScene("prompt");
  RunPromptScene();
  MarkScene("fire");
  RunFireScene();
  FadeOut();

  MarkScene("credits");
  ClearBuffer(WorkBuffer);
  ClearBuffer(TrailBuffer);
  ClearBuffer(PictureBuffer);
  ClearBuffer(SpareBuffer);

  // Each credits picture starts to fade the moment it is on the screen; here
  // the palette is set before the pixels arrive.
  for (std::string_view picture : kCreditsPictures) {
    LoadPcx(picture, WorkBuffer);
    ShowPcxPalette();
    CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
    FadeOut();
  }

  LoadPcx(kBackdropPicture, WorkBuffer);
  ShowPcxPalette();
  CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
  for (const CreditsLine& line : kCreditsText) {
    DrawTextSpaced(kCreditsX, line.y, kCreditsColour, line.text, VgaScreen);
  }
  // The closing picture is on view from here, where a viewer's End key goes.
  MarkScene("closing");
  DelayMs(kCreditsHoldMs);
}
