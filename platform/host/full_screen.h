// Full screen as the window system grants it, asked for without waiting for
// the answer. On X the window manager is asked (_NET_WM_STATE) and its
// answer, when one comes, is the window's new size, which reaches the present
// loop as any resize does; meanwhile the picture goes on. With no window
// manager (a bare X server, a kiosk) nobody answers and the window stays as it
// is, whole, and the next toggle asks again. SDL is not told on X: it would
// wait for the answer itself and then draw for the screen's size whether it
// came or not. Elsewhere SDL's own switch is used, which knows the answer at
// once.
#pragma once

#include <SDL.h>

// Asks to switch between the window and desktop-wide full screen, and returns
// at once.
void ToggleFullScreen(SDL_Window* window);

// Hides the mouse pointer in full screen (the PC's screen had none) and shows
// it in a window. Call it when the window's size or state has changed.
void ShowPointerAsFullScreenWants(SDL_Window* window);
