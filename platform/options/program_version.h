// The programs' version, the project's own (set in the top CMakeLists.txt)
// with, between releases, the commits since the last and the commit, and the
// text of their --version.
#pragma once

#include <string>
#include <string_view>

// "1.0.0", "1.0.0+5.g1a2b3c4", "1.1.0~12.g1a2b3c4".
std::string_view ProgramVersion();

// What `program --version` prints: "demo 1.0.0" and the licence, a line each.
std::string VersionText(std::string_view program);
