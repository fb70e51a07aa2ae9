#include "platform/host/full_screen.h"

#include <chrono>

#if defined(DEMO_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace {
// How long a window manager may take to give the window its new size. SDL
// itself waits up to 100 ms, but only for the first change of any kind, and a
// manager may move the window before it resizes it.
constexpr auto kWindowManagerPatience = std::chrono::milliseconds(500);
constexpr Uint32 kSizePollMilliseconds = 10;

bool IsFullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The size the window system has given the window, which SDL may not know;
// false where it cannot be asked, and SDL's own size is all there is.
bool WindowSystemSize(SDL_Window* window, int* width, int* height) {
#if defined(DEMO_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0)
    return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
#else
  (void)window, (void)width, (void)height;
  return false;
#endif
}

// Waits until the window system has given the window the size SDL took for
// it. False when it has not within the patience, with the size it has.
bool GivenTheSizeSdlTook(SDL_Window* window, int* width, int* height) {
  const auto give_up = std::chrono::steady_clock::now() + kWindowManagerPatience;
  for (;;) {
    int sdl_width = 0, sdl_height = 0;
    SDL_GetWindowSize(window, &sdl_width, &sdl_height);
    if (!WindowSystemSize(window, width, height)) return true;
    if (*width == sdl_width && *height == sdl_height) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    SDL_Delay(kSizePollMilliseconds);
  }
}
}  // namespace

void ToggleFullScreen(SDL_Window* window) {
  const bool entering = !IsFullScreen(window);
  SDL_SetWindowFullscreen(window, entering ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  int width = 0, height = 0;
  if (!GivenTheSizeSdlTook(window, &width, &height)) {
    // Not granted: SDL takes the window back as it is, at the size it has,
    // which a size event then tells the present loop.
    if (entering) SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, width, height);
  }
  SDL_ShowCursor(IsFullScreen(window) ? SDL_DISABLE : SDL_ENABLE);
}
