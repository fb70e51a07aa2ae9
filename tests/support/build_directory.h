// Where the tests find the programs they run: the build directory, which also
// holds gfxdata/, and the programs on PATH.
#pragma once

#include <filesystem>
#include <string>

// The build directory, from DEMO_BUILD_DIR (ctest sets it); the current
// directory when it is not set.
std::filesystem::path BuildDirectory();

// The full path of `program` on PATH, or "".
std::string ProgramOnPath(const std::string& program);
