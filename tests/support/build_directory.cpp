/*
 * Finds the build directory and programs from environment variables, read afresh at each call with
 * nothing cached.
 */
#include "tests/support/build_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

std::filesystem::path BuildDirectory() {
  const char* directory = std::getenv("DEMO_BUILD_DIR");
  return directory != nullptr ? std::filesystem::path(directory) : std::filesystem::current_path();
}

std::string ProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream entries(path ? path : "");
  for (std::string entry; std::getline(entries, entry, ':');) {
    // An empty entry means the current directory: with PATH=:/bin, ./name is tried before
    // /bin/name.
    const std::string candidate = (entry.empty() ? "." : entry) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}
