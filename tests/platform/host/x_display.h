// An X server of the test's own (Xvfb, at a free display number), and what
// the tests do to the show's window on it: wait for it, give it a size, look
// at it, type into it and close it, all through Xlib as a user's desktop would.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/display_render.h"

// The environment changes that show the program's window on `display` (":N",
// or "" for none) and nowhere else: a session's own SDL settings must not
// pick another way to show it.
std::map<std::string, std::string> DisplayEnvironment(const std::string& display);

class XvfbServer {
 public:
  // Starts Xvfb with one screen of `width` x `height` at 24 bits and waits
  // until it takes connections. Throws when it cannot be started.
  XvfbServer(int width, int height);
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();  // stops it

  // ":N", the value of DISPLAY for the programs that are to use it.
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct MappedWindow {
  Window id;
  int asked_width, asked_height;  // the size the program created it with
};

// A window manager of the test's own, on a connection and a thread of its own:
// it maps windows as they ask, except that the window titled `title` is
// mapped at the top left with `width` x `height` (as asked when both are 0),
// and it grants the full-screen requests of desktops' window managers
// (_NET_WM_STATE), making a window as large as the screen and back.
class XWindowManager {
 public:
  // Takes over window management at once: start the program after this.
  XWindowManager(const std::string& display, const std::string& title, int width, int height);
  XWindowManager(const XWindowManager&) = delete;
  XWindowManager& operator=(const XWindowManager&) = delete;
  ~XWindowManager();

  // The window titled `title` once it is mapped and has the keyboard's focus,
  // or nullopt after `patience`.
  std::optional<MappedWindow> WaitForWindow(std::chrono::seconds patience);

  // From now on full-screen requests wait, unanswered, as with a manager that
  // takes its time, until AnswerHeldRequests answers those that came.
  void HoldFullScreenAnswers();
  // The same for the window titled `title` asking to be mapped; true once it
  // has asked, or false after `patience`.
  void HoldMapping();
  bool WaitForMapRequest(std::chrono::seconds patience);
  void AnswerHeldRequests();

 private:
  void Manage();
  void HandleEvent(XEvent& event);
  void AnswerFullScreenRequest(const XClientMessageEvent& request);
  void MapTitledWindow(Window window);

  Display* display_ = nullptr;
  std::string title_;
  int width_, height_;
  int stop_pipe_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable mapped_changed_;
  std::optional<MappedWindow> mapped_;
  int saved_x_ = 0, saved_y_ = 0, saved_width_ = 0, saved_height_ = 0;  // before full screen
  std::atomic<bool> holding_answers_{false};
  std::atomic<bool> holding_mapping_{false};
  std::vector<XClientMessageEvent> held_requests_;  // the manager's thread's own
  std::vector<Window> held_maps_;                   // the manager's thread's own
  bool map_requested_ = false;                      // under mutex_
  std::thread thread_;
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;
  ~XClient();

  // The window titled `title` once it is on the screen as a window of the
  // screen's own (as a program's is when no window manager runs), or nullopt
  // after `patience`.
  std::optional<Window> WaitForTopLevelWindow(const std::string& title,
                                              std::chrono::seconds patience);
  // True once the window has the keyboard's focus, false after `patience`.
  // With no window manager, SDL gives its window the focus itself once the
  // window is mapped, and then forgets every key it thinks held that the
  // server does not: a sent Alt before the focus would be released before
  // the Enter it modifies. Keys sent after this come after that.
  bool WaitForFocus(Window window, std::chrono::seconds patience);

  // What the window shows, as its pixels on the screen.
  RgbImage Capture(Window window);
  // The window's size now.
  bool Size(Window window, int* width, int* height);
  // Asks for the window to be `width` x `height`, as a person dragging its
  // corner does; the window manager grants it.
  void Resize(Window window, int width, int height);
  // Asks the window to close, as a window manager's close button does.
  void Close(Window window);
  // A key event in the window: the key `keysym` pressed or released with the
  // modifier keys `modifiers` (ControlMask...) held.
  void Key(Window window, KeySym keysym, bool press, unsigned modifiers = 0);
  // The key `keysym` pressed and released with Ctrl held, Ctrl going down
  // first and up last, as a person types Ctrl+C.
  void ControlKey(Window window, KeySym keysym);
  // The mouse button `button` (Button1 the left one, Button4 and Button5 a
  // notch of the wheel away and towards) pressed and released over the
  // window's middle.
  void Click(Window window, unsigned button);

  // Paints the screen behind every window in the colour `rgb` (0xRRGGBB): a
  // window that nothing has been drawn in yet shows it.
  void PaintScreen(unsigned long rgb);

  // How many X errors the server reported for this client's requests.
  int Errors() const;

 private:
  Display* display_ = nullptr;
};
