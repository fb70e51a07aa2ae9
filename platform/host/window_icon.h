// The program's icon on its window, for the desktop's task bar and window
// switcher: the same picture as the installed icon, carried in the program so
// that it shows wherever the program runs from.
#pragma once

#include <SDL.h>

// The icon's side in pixels.
int WindowIconSize();

// Gives `window` the icon; a window system that takes none keeps its own.
void SetWindowIcon(SDL_Window* window);
