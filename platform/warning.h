// Warnings: something the user should know that does not stop the show.
#pragma once

#include <string_view>

// Tells the user `line` (no line end included) on the error output, once per
// run: a line given again later in the same run is not shown again.
void Warn(std::string_view line);
