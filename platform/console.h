// Console text on the 80x25 text screen, in code page 437.
#pragma once

#include <string_view>

// Makes sure the display is in text mode for the console (sets mode 3 only
// when it is not already in a text mode). Called once, first thing.
void PrepareConsole();

// Prints `text` at the cursor. A break made pending before the call is acted on
// first: "^C" and a line end are printed and the program ends with code 255.
void ConsoleWrite(std::string_view text);

// Prints `text`, then a carriage return and a line feed.
void ConsoleWriteLine(std::string_view text);
