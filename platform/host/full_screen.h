// Full screen as the window system grants it. SDL takes a switch to full
// screen (or back) as made the moment it asks, and from then on lays the
// window out for the size it asked for; but a window manager may refuse, and
// with none at all (a bare X server, a kiosk) nobody grants it, so the window
// keeps its size while SDL draws for the screen's. Here the size the window
// really has decides: where the switch is not granted, SDL is put back to the
// window as it is, and the next toggle asks again.
#pragma once

#include <SDL.h>

// Between the window and desktop-wide full screen, with the mouse pointer
// hidden in full screen (the PC's screen had none). Waits a little for the
// window manager's answer.
void ToggleFullScreen(SDL_Window* window);
