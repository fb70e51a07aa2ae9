// The show's scenes as a viewer's timeline names them.
#pragma once

#include <string_view>

// Says that the scene `name` (banner, titles, wireframe, ...) begins now. It
// changes nothing the show does: the machine keeps the instant, so that a
// viewer can see where the scenes are and go to one.
void MarkScene(std::string_view name);
