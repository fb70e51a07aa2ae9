// The video hardware every machine shares: the mode, video memory, the DAC and
// the text screen, kept as one DisplayState so that a copy of it is a copy of
// what the display shows.
#pragma once

#include <memory>
#include <string_view>

#include "platform/machine.h"
#include "platform/pc/display_state.h"

class VideoHardware {
 public:
  // Starts in text mode with a blank text screen and the default palette.
  VideoHardware();

  void SetMode(uint8_t mode);
  uint8_t Mode() const { return state_->mode; }
  uint8_t* Memory() { return state_->video_memory; }
  void WriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
  DacColour ReadDac(uint8_t index) const;
  void WriteText(std::string_view cp437);

  const DisplayState& State() const { return *state_; }

 private:
  std::unique_ptr<DisplayState> state_;
};
