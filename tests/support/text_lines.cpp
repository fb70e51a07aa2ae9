/*
 * Splits text at newlines with getline, so a final newline adds no empty line.
 */
#include "tests/support/text_lines.h"

#include <sstream>

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}
