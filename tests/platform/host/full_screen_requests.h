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

 private:
  // Takes the next event within `timeout`; false when none came.
  bool NextEvent(std::chrono::steady_clock::duration timeout, XEvent* event);

  Display* display_ = nullptr;
  Window window_;
  unsigned long damage_ = 0;  // the window's Damage object
  int damage_event_base_ = 0;
};
