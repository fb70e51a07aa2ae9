// Code page 437, the character set of the PC's text screen and font.
#pragma once

#include <string>
#include <string_view>

// The text as UTF-8, for a terminal. Carriage returns are dropped and line
// feeds kept, so a CR LF line end becomes one newline; every other byte is its
// code page 437 character (bytes 1..31 as the PC's symbol glyphs).
std::string Cp437ToUtf8(std::string_view cp437);
