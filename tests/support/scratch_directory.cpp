/*
 * Creates a directory with a fresh name under the system's temporary directory and deletes it
 * along with its owner; a helper reads files back byte for byte.
 */
#include "tests/support/scratch_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

ScratchDirectory::ScratchDirectory() {
#if defined(_WIN32)
  // No mkdtemp on Windows: a random name, made only if nothing has it yet.
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("demo-test-" + std::to_string(random()));
    // False means the name already exists, so another is tried.
    if (std::filesystem::create_directory(candidate)) path_ = candidate;
  }
  if (path_.empty()) throw std::runtime_error("no scratch directory");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "demo-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so `pattern` is the path only
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
  path_ = pattern;
#endif
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // With an error code a failed removal does not throw, which would end the test program from a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::File(const std::string& name) const {
  return (path_ / name).string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
