// Text as the tests compare it: line by line.
#pragma once

#include <string>
#include <vector>

// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);
