// What the program says when it cannot open its window, in one line.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/window.h"

// A user's words, then SDL's reason `why`. For no display, it shows how to
// point the program at one with the command the program was started by
// (`started_as`, its argv[0]: "demo", "./demo", "/usr/bin/demo"), quoted for
// the shell where it needs to be.
std::string NoWindowLine(HostWindow::Failure failure, std::string_view why,
                         std::string_view started_as);
