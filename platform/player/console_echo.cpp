/*
 * Remembers every write it is given; a set insertion tells whether one is new.
 */
#include "platform/player/console_echo.h"

bool ConsoleEcho::FirstTime(int64_t index, TimeUnits instant, std::string_view text) {
  return given_.emplace(index, instant, std::string(text)).second;
}
