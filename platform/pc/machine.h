// What every machine has in common: the PC's video hardware (mode, video
// memory, DAC, text screen), the program's font, the host's files and a heap.
// The machines differ in time, input and output, which they implement
// themselves.
#pragma once

#include <set>
#include <string>

#include "platform/machine.h"
#include "platform/pc/heap.h"
#include "platform/pc/native_files.h"
#include "platform/pc/rom_font.h"
#include "platform/pc/video_hardware.h"

class PcMachine : public Machine {
 public:
  // The handler the tick calls before a program installs its own.
  static void BiosTickHandler() {}

  void SetVideoMode(uint8_t mode) override { video_.SetMode(mode); }
  uint8_t CurrentVideoMode() override { return video_.Mode(); }
  uint8_t* VideoMemory() override { return video_.Memory(); }
  void WriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) override {
    video_.WriteDac(index, red, green, blue);
  }
  DacColour ReadDac(uint8_t index) override { return video_.ReadDac(index); }
  const uint8_t* FontTable() override { return kRomFont; }

  int OpenFile(std::string_view path, int* handle) override { return files_.Open(path, handle); }
  int FileSize(int handle, uint32_t* size) override { return files_.Size(handle, size); }
  int SeekFile(int handle, uint32_t position) override { return files_.Seek(handle, position); }
  int ReadBytes(int handle, void* buffer, uint32_t count, uint32_t* read) override {
    return files_.Read(handle, buffer, count, read);
  }
  int CloseFile(int handle) override { return files_.Close(handle); }

  void* ObtainMemory(size_t bytes) override { return heap_.Obtain(bytes); }
  void ReleaseMemory(void* block, size_t bytes) override { heap_.Release(block, bytes); }

  void WarningOutput(std::string_view line) override;

  // When the last file the program opened was a picture found nowhere: the
  // line that names it and every place looked in, for the program to show
  // after the show's error; otherwise "".
  const std::string& MissingPictureLine() const { return files_.MissingPictureLine(); }

  // The program's name, which then starts every warning line shown
  // ("demo: gfxdata\slide3.pcx is not ..."), as it starts the program's
  // other messages. Set by the program that writes the lines on standard
  // error; none by default.
  void SetProgramName(std::string_view name) { program_name_ = name; }

 protected:
  // Shows a warning line the run has not shown before (the program's name
  // already in front, when it has one): on standard error, unless the machine
  // has somewhere else for it.
  virtual void ShowWarning(std::string_view line);

  VideoHardware video_;
  NativeFiles files_;
  Heap heap_;

 private:
  std::set<std::string, std::less<>> warned_;
  std::string program_name_;
};
