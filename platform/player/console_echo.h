// What the viewer's copy of the console (the terminal, the browser's
// console) is given of a play that replays the show again and again: each
// console write of a run once, however often the runs pass it, in the order
// the show writes them as its instant on view moves on. A write is the same
// write when it is the same text at the same place in its run (the nth write
// of a run, at the same instant of the show): a replay passes the writes the
// copy has had, while a write the copy has never had, such as the "^C" of a
// break made after a seek back, is given at once, where the show writes it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/pc/machine_timing.h"

class ConsoleEcho {
 public:
  // The `index`th write of a run (from 0), `text` written at `instant`: true
  // when the copy has not had it yet, which it then has.
  bool FirstTime(int64_t index, TimeUnits instant, std::string_view text);

 private:
  std::set<std::tuple<int64_t, TimeUnits, std::string>, std::less<>> given_;
};
