/*
 * Keeps mode, pixels, palette and text in one DisplayState and changes them as the adapter would.
 * The constructor prepares both the graphics and the text side, while a later mode switch resets
 * just the side it turns to.
 */
#include "platform/pc/video_hardware.h"

#include <cstring>

#include "platform/pc/default_palette.h"
#include "platform/pc/text_screen.h"

namespace {
constexpr uint8_t kDacComponentMask = 0x3F;  // the DAC keeps 6 bits a component
}

VideoHardware::VideoHardware() : state_(std::make_unique<DisplayState>()) {
  state_->mode = kModeText;
  std::memset(state_->video_memory, 0, sizeof(state_->video_memory));
  LoadDefaultPalette(state_->dac);
  ClearTextScreen(state_->text);
}

void VideoHardware::SetMode(uint8_t mode) {
  state_->mode = mode;
  // Setting graphics again while already in it also blanks the picture and undoes palette changes;
  // the text screen is left as it was.
  if (mode == kModeGraphics) {
    std::memset(state_->video_memory, 0, sizeof(state_->video_memory));
    LoadDefaultPalette(state_->dac);
  } else {
    ClearTextScreen(state_->text);
  }
}

void VideoHardware::WriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  // The mask drops the top two bits instead of scaling: 0x7F is kept as 0x3F, but 0x40 becomes 0.
  state_->dac[index][0] = red & kDacComponentMask;
  state_->dac[index][1] = green & kDacComponentMask;
  state_->dac[index][2] = blue & kDacComponentMask;
}

DacColour VideoHardware::ReadDac(uint8_t index) const {
  return {state_->dac[index][0], state_->dac[index][1], state_->dac[index][2]};
}

void VideoHardware::WriteText(std::string_view cp437) {
  WriteTextScreen(state_->text, cp437);
}
