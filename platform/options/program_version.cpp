/*
 * Keeps the version as text built into the program and puts it after the program's name at the
 * head of the --version text.
 */
#include "platform/options/program_version.h"

namespace {
// Written by the build when the version changes (packaging/version_from_git.cmake).
constexpr std::string_view kVersion =
#include "program_version.inc"
    ;
}  // namespace

std::string_view ProgramVersion() {
  // The view refers to static storage, so it stays valid throughout the run.
  return kVersion;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + std::string(ProgramVersion()) +
         "\n"
         "Copyright (c) 2026 The demo's authors. MIT License: the code and the pictures\n"
         "are free to use, change and share.\n";
}
