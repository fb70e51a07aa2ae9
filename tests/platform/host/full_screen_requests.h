// What a program asks of a window manager about its window's full screen,
// and when it draws into that window afterwards, seen from a connection of
// the test's own: the requests (_NET_WM_STATE, sent to the screen's root
// window) reach every client that listens there, and the X server's DAMAGE
// extension reports every drawing. With no window manager to answer, this
// is how a test knows that the program has handled a toggle and shown what
// it made of it.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

class FullScreenRequests {
 public:
  // Starts watching `window` on `display` (":N"). Throws when the server has
  // no DAMAGE extension.
  FullScreenRequests(const std::string& display, Window window);
  FullScreenRequests(const FullScreenRequests&) = delete;
  FullScreenRequests& operator=(const FullScreenRequests&) = delete;
  ~FullScreenRequests();

  // Forgets what has been seen so far: call it before the key that toggles.
  void Forget();
  // Waits until the program has asked to enter or leave full screen and has
  // then drawn into its window; false when `patience` passes first.
  bool WaitForDrawingAfterARequest(std::chrono::seconds patience);
  // Waits for the program's request, then counts its drawings up to `wanted`
  // while that request is its last: until it asks again (as a program does
  // that gives up waiting for an answer) or `patience` passes.
  int DrawingsWhileTheRequestIsTheLast(int wanted, std::chrono::seconds patience);
  // When the program drew into its window from now until `until`, as the
  // reports reached this connection.
  std::vector<std::chrono::steady_clock::time_point> DrawingTimes(
      std::chrono::steady_clock::time_point until);

 private:
  // Takes the next event within `timeout`; false when none came.
  bool NextEvent(std::chrono::steady_clock::duration timeout, XEvent* event);
  // True for the program's request to enter or leave full screen.
  bool IsFullScreenRequest(const XEvent& event);

  Display* display_ = nullptr;
  Window window_;
  unsigned long damage_ = 0;  // the window's Damage object
  int damage_event_base_ = 0;
};
