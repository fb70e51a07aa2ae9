/*
 * Swaps Xlib's process-wide error handler for one that filters and forwards, for an object's
 * lifetime; without DEMO_HAVE_X11 both members do nothing.
 */
#include "platform/host/x11_errors.h"

#if defined(DEMO_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
XErrorHandler previous_handler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  // Both codes must match: a BadWindow from another request still reaches the previous handler.
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}
}  // namespace

LateWakeUpErrorsIgnored::LateWakeUpErrorsIgnored() {
  previous_handler = XSetErrorHandler(OnXError);
}

LateWakeUpErrorsIgnored::~LateWakeUpErrorsIgnored() {
  XSetErrorHandler(previous_handler);
}
#else
LateWakeUpErrorsIgnored::LateWakeUpErrorsIgnored() = default;
LateWakeUpErrorsIgnored::~LateWakeUpErrorsIgnored() = default;
#endif
