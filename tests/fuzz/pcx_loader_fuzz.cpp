// Feeds arbitrary files to the picture loader on the virtual machine. Every
// input must end in a picture or in the loader's own error exit; a crash, a
// leak or a touch outside a buffer (the sanitizers watch) is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/virtual/machine.h"
#include "vga/pcx_loader.h"
#include "vga/screen_buffer.h"

namespace {
namespace fs = std::filesystem;

// A file that is always there, so the only failure left is the short palette.
constexpr int kShortRead = 100;

fs::path& Directory() {
  static fs::path directory;
  return directory;
}

void RemoveDirectory() {
  std::error_code ignored;
  fs::remove_all(Directory(), ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Directory() = fs::temp_directory_path() / ("pcx_loader_fuzz_" + std::to_string(::getpid()));
  fs::create_directories(Directory() / "gfxdata");
  std::atexit(RemoveDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path host_file = Directory() / "gfxdata" / "fuzz.pcx";
  std::FILE* file = std::fopen(host_file.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  // A backslash before the file name, as the show spells its paths; the
  // directory is absolute, so the fuzzer's current directory never changes.
  const std::string show_path = Directory().string() + "/gfxdata\\fuzz.pcx";
  // Exactly 64000 bytes of heap, so a write past the target is caught.
  std::vector<uint8_t> target(kScreenBytes, 0);
  VirtualMachine machine;
  const int code = machine.Run([&] { LoadPcx(show_path, target.data()); });
  if (code != 0 && code != kShortRead) {
    std::fprintf(stderr, "unexpected exit code %d: %s\n", code, machine.ErrorTranscript().c_str());
    std::abort();
  }
  if (code == 0 && machine.HeapBytesInUse() != 0) {
    std::fprintf(stderr, "the scratch block was not given back\n");
    std::abort();
  }
  return 0;
}
