#include "platform/options/program_version.h"

// The build defines DEMO_VERSION for this file alone, so a new version
// rebuilds one file.
std::string_view ProgramVersion() {
  return DEMO_VERSION;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + std::string(ProgramVersion()) +
         "\n"
         "Copyright (c) 2026 The demo's authors. MIT License: the code and the pictures\n"
         "are free to use, change and share.\n";
}
