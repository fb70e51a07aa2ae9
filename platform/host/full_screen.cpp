#include "platform/host/full_screen.h"

#include <optional>

#if defined(DEMO_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace {
#if defined(DEMO_HAVE_X11)
struct X11Window {
  Display* display;
  Window window;
};

std::optional<X11Window> X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
}

// The desktops' request (EWMH): the window manager toggles the state itself,
// so two toggles in quick succession come out as two, answered or not.
void AskToToggleFullScreen(const X11Window& x) {
  constexpr long kToggle = 2;
  constexpr long kFromAnApplication = 1;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = x.window;
  event.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kToggle;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = kFromAnApplication;
  XSendEvent(x.display, DefaultRootWindow(x.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x.display);
}

// On X, SDL never hears of the switch: a window that covers its whole
// screen is in full screen, whoever made it so. Its size is what the window
// system has told SDL last, so this holds whichever comes first of the
// window manager's new size and its new state.
bool CoversItsScreen(SDL_Window* window) {
  SDL_Rect screen;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int display = SDL_GetWindowDisplayIndex(window);
  return display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0 && width >= screen.w &&
         height >= screen.h;
}
#endif

bool SdlHasFullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool IsFullScreen(SDL_Window* window) {
#if defined(DEMO_HAVE_X11)
  if (X11WindowOf(window)) return CoversItsScreen(window);
#endif
  return SdlHasFullScreen(window);
}
}  // namespace

void ToggleFullScreen(SDL_Window* window) {
#if defined(DEMO_HAVE_X11)
  if (const std::optional<X11Window> x = X11WindowOf(window)) {
    AskToToggleFullScreen(*x);
    return;
  }
#endif
  SDL_SetWindowFullscreen(window, SdlHasFullScreen(window) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  ShowPointerAsFullScreenWants(window);
}

void ShowPointerAsFullScreenWants(SDL_Window* window) {
  SDL_ShowCursor(IsFullScreen(window) ? SDL_DISABLE : SDL_ENABLE);
}
