// The fatal-error exit.
#pragma once

#include <string_view>

// Prints "Runtime error <code> at <place>." as one line on the error output and
// ends the program with `code` as its exit code. `place` names the operation
// and, for a file step, the file ("LoadPcx gfxdata\opener.pcx"). Nothing else
// is cleaned up.
[[noreturn]] void FatalError(int code, std::string_view place);
