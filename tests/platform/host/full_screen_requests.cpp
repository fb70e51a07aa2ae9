/*
 * Follows one window through a private X connection, on which full-screen requests and damage
 * reports arrive in a single event queue. The waiting methods all draw from that queue through one
 * timed read, so the order of events tells which drawings came after a request. Every event read
 * is consumed, so a later call cannot see what an earlier one passed over.
 */
#include "full_screen_requests.h"

#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <stdexcept>

FullScreenRequests::FullScreenRequests(const std::string& display, Window window)
    : window_(window) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display);
  int error_base = 0;
  if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base)) {
    // The destructor does not run when a constructor throws, so the connection is closed here.
    XCloseDisplay(display_);
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  // A rectangle reported for every drawing, so none is lost between two.
  damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // The round trip ensures the server has handled both subscriptions before the caller provokes
  // any events.
  XSync(display_, False);
}

FullScreenRequests::~FullScreenRequests() {
  XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

void FullScreenRequests::Forget() {
  // Brings in whatever the server has already sent, so the loop below empties that too.
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

bool FullScreenRequests::NextEvent(std::chrono::steady_clock::duration timeout, XEvent* event) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  // Xlib may already hold events that poll on the socket would not report, so its queue is checked
  // first; a queued event is returned even when the timeout is spent.
  while (XPending(display_) == 0) {
    const auto left = give_up - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return false;
    pollfd wait = {ConnectionNumber(display_), POLLIN, 0};
    // Rounded up, since 0.4 ms cut to 0 would make the loop spin until the deadline.
    poll(&wait, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
  XNextEvent(display_, event);
  return true;
}

bool FullScreenRequests::IsFullScreenRequest(const XEvent& event) {
  const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  // One message can change two states, so both slots are compared; the action in l[0] is ignored,
  // so entering and leaving both match.
  return event.type == ClientMessage && event.xclient.window == window_ &&
         event.xclient.message_type == state &&
         (static_cast<Atom>(event.xclient.data.l[1]) == fullscreen ||
          static_cast<Atom>(event.xclient.data.l[2]) == fullscreen);
}

bool FullScreenRequests::WaitForDrawingAfterARequest(std::chrono::seconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  bool requested = false;
  XEvent event;
  while (NextEvent(give_up - std::chrono::steady_clock::now(), &event)) {
    if (IsFullScreenRequest(event)) {
      requested = true;
    } else if (event.type == damage_event_base_ + XDamageNotify && requested) {
      return true;
    }
  }
  return false;
}

int FullScreenRequests::DrawingsWhileTheRequestIsTheLast(int wanted,
                                                         std::chrono::seconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  bool requested = false;
  int drawings = 0;
  XEvent event;
  while (drawings < wanted && NextEvent(give_up - std::chrono::steady_clock::now(), &event)) {
    if (IsFullScreenRequest(event)) {
      // With `wanted` 3, the sequence request, drawing, drawing, request gives 2.
      if (requested) break;
      requested = true;
    } else if (event.type == damage_event_base_ + XDamageNotify && requested) {
      ++drawings;
    }
  }
  return drawings;
}

std::vector<std::chrono::steady_clock::time_point> FullScreenRequests::DrawingTimes(
    std::chrono::steady_clock::time_point until) {
  std::vector<std::chrono::steady_clock::time_point> times;
  XEvent event;
  while (NextEvent(until - std::chrono::steady_clock::now(), &event)) {
    if (event.type == damage_event_base_ + XDamageNotify)
      times.push_back(std::chrono::steady_clock::now());
  }
  return times;
}
