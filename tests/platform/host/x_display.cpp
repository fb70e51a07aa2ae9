/*
 * Runs a private X server and drives a program's window on it from two sides. One object starts
 * Xvfb and learns its display number through a pipe. A second object is a small window manager
 * whose own thread alone touches its connection once started; the test's thread reaches it through
 * atomic flags, a mutex with a condition variable, and one-byte messages in a pipe. A third object
 * is an ordinary client on a separate connection, which finds, measures and captures windows and
 * sends them synthetic input. The server has to be up first, then the manager if one is wanted,
 * and only then the program under test, so that its map request is redirected.
 */
#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {
// One count for the whole process, because Xlib keeps a single error handler for all connections.
// It is atomic since the manager's thread and the test's thread can both run the handler.
std::atomic<int> x_errors{0};

// Replaces Xlib's default handler, which would end the process. A window can vanish between being
// listed and being queried, and that must show up as a failed call and a higher count, not as an
// exit.
int CountXError(Display*, XErrorEvent*) {
  ++x_errors;
  return 0;
}

// Gives an empty string when the window has no name. The text is copied before XFree because Xlib
// owns the buffer.
std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    result = name;
    XFree(name);
  }
  return result;
}
}  // namespace

std::map<std::string, std::string> DisplayEnvironment(const std::string& display) {
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", ""},
          {"SDL_VIDEODRIVER", ""},
          {"SDL_RENDER_DRIVER", ""}};
}

XvfbServer::XvfbServer(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("no pipe for Xvfb");
  // The child inherits the pipe's write end under the same descriptor number, so the number can be
  // passed as text. The strings behind argv must outlive the spawn call, since argv holds only
  // their pointers.
  const std::string fd = std::to_string(ready[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<const char*> argv = {"Xvfb", "-displayfd",   fd.c_str(),  "-screen",
                                   "0",    screen.c_str(), "-nolisten", "tcp",
                                   "-br",  "-noreset",     nullptr};
  const int failed =
      posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv.data()), environ);
  // The parent must drop its write end: if Xvfb dies early, read then returns end of file instead
  // of blocking forever.
  close(ready[1]);
  if (failed != 0) {
    close(ready[0]);
    throw std::runtime_error("cannot start Xvfb");
  }
  // Xvfb writes the display number it took once it takes connections.
  std::string number;
  char c;
  // With "99" and a newline in the pipe, this collects "99" and name_ becomes ":99". End of file
  // before any digit leaves the string empty, which is taken as a failed start.
  while (read(ready[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(ready[0]);
  if (number.empty()) {
    // The destructor does not run for an object whose constructor throws, so the child has to be
    // killed and reaped here.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  kill(pid_, SIGTERM);
  // Reaps the child, so no zombie is left and the server is gone when the destructor returns.
  waitpid(pid_, nullptr, 0);
}

XWindowManager::XWindowManager(const std::string& display, const std::string& title, int width,
                               int height)
    : title_(title), width_(width), height_(height) {
  XSetErrorHandler(CountXError);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr || pipe(stop_pipe_) != 0)
    throw std::runtime_error("cannot manage the windows of " + display);
  // Redirection makes the server hand other clients' map and configure requests to this connection
  // instead of carrying them out. This connection's own requests are not redirected, so granting
  // one does not loop back.
  XSelectInput(display_, DefaultRootWindow(display_),
               SubstructureRedirectMask | SubstructureNotifyMask);
  // Makes the server process the selection before the constructor returns; a program started
  // afterwards cannot map a window unnoticed.
  XSync(display_, False);
  // Comes last, because from here on the thread uses display_ and the pipe.
  thread_ = std::thread([this] { Manage(); });
}

namespace {
// What the test's thread tells the manager's, through its pipe.
constexpr char kStopManaging = 1;
constexpr char kAnswerHeldRequests = 2;
}  // namespace

XWindowManager::~XWindowManager() {
  // Without this byte the thread would stay in poll and join would never return, so a failed write
  // aborts. The connection is closed only after the join, as the thread uses it until then.
  if (write(stop_pipe_[1], &kStopManaging, 1) != 1) std::abort();
  thread_.join();
  close(stop_pipe_[0]);
  close(stop_pipe_[1]);
  XCloseDisplay(display_);
}

std::optional<MappedWindow> XWindowManager::WaitForWindow(std::chrono::seconds patience) {
  std::unique_lock lock(mutex_);
  mapped_changed_.wait_for(lock, patience, [&] { return mapped_.has_value(); });
  return mapped_;
}

void XWindowManager::HoldFullScreenAnswers() {
  holding_answers_ = true;
}

void XWindowManager::HoldMapping() {
  holding_mapping_ = true;
}

// map_requested_ is never reset, so once the titled window has asked, later calls return true at
// once.
bool XWindowManager::WaitForMapRequest(std::chrono::seconds patience) {
  std::unique_lock lock(mutex_);
  return mapped_changed_.wait_for(lock, patience, [&] { return map_requested_; });
}

void XWindowManager::AnswerHeldRequests() {
  // The flags are cleared before the byte is written. A request that the thread still saw as held
  // is then in its list before it reads the byte; in the other order, one could be held after the
  // byte was consumed and stay unanswered.
  holding_answers_ = false;
  holding_mapping_ = false;
  if (write(stop_pipe_[1], &kAnswerHeldRequests, 1) != 1) std::abort();
}

void XWindowManager::Manage() {
  for (;;) {
    // The queue must be empty before poll: events that Xlib has already read, for instance during
    // an XSync, no longer make the socket readable, and poll would sleep over them. Answering held
    // requests can queue such events too, and the outer loop returns here for them.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      HandleEvent(event);
    }
    pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    poll(waits, 2, -1);
    if (waits[1].revents != 0) {
      char told = kStopManaging;
      // A failed read counts as the order to stop.
      if (read(stop_pipe_[0], &told, 1) != 1 || told == kStopManaging) return;
      for (const XClientMessageEvent& request : held_requests_)
        AnswerFullScreenRequest(request);
      held_requests_.clear();
      for (const Window window : held_maps_)
        MapTitledWindow(window);
      held_maps_.clear();
    }
  }
}

void XWindowManager::HandleEvent(XEvent& event) {
  if (event.type == ConfigureRequest) {
    // Granted as asked, as if there were no window manager.
    const XConfigureRequestEvent& request = event.xconfigurerequest;
    XWindowChanges changes = {
        request.x,     request.y,     request.width, request.height, request.border_width,
        request.above, request.detail};
    // value_mask says which fields the program set; the server ignores the others in changes.
    XConfigureWindow(display_, request.window, static_cast<unsigned>(request.value_mask), &changes);
  } else if (event.type == MapRequest) {
    const Window window = event.xmaprequest.window;
    if (WindowName(display_, window) == title_) {
      {
        // The lock's scope ends before MapTitledWindow is called, which takes the same
        // non-recursive mutex and would otherwise deadlock.
        std::lock_guard lock(mutex_);
        map_requested_ = true;
      }
      mapped_changed_.notify_all();
      if (holding_mapping_) {
        held_maps_.push_back(window);
      } else {
        MapTitledWindow(window);
      }
    } else {
      // A redirected window stays unmapped until the manager maps it, so windows with other titles
      // need this call as well.
      XMapWindow(display_, window);
    }
  } else if (event.type == ClientMessage &&
             event.xclient.message_type == XInternAtom(display_, "_NET_WM_STATE", False)) {
    if (holding_answers_) {
      held_requests_.push_back(event.xclient);
    } else {
      AnswerFullScreenRequest(event.xclient);
    }
  }
}

void XWindowManager::MapTitledWindow(Window window) {
  Window root;
  int x, y;
  unsigned w = 0, h = 0, border, depth;
  // Read before the resize, so that mapped_ reports the program's own size: a window created at
  // 640x480 and forced to 800x600 is still reported as 640x480.
  XGetGeometry(display_, window, &root, &x, &y, &w, &h, &border, &depth);
  if (width_ > 0 && height_ > 0) XMoveResizeWindow(display_, window, 0, 0, width_, height_);
  XMapWindow(display_, window);
  // Focus goes to the new window, as desktops' managers give it, before the
  // test hears of the window: the program hears of the focus before any key
  // the test sends. Were the focus to come later, SDL would forget on its
  // arrival every key it thinks held that the server does not, such as a
  // sent Ctrl before the key it modifies.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  // The test works through another connection, so the server must have processed the mapping and
  // the focus before the waiting thread is woken.
  XSync(display_, False);
  std::lock_guard lock(mutex_);
  mapped_ = MappedWindow{window, static_cast<int>(w), static_cast<int>(h)};
  mapped_changed_.notify_all();
}

void XWindowManager::AnswerFullScreenRequest(const XClientMessageEvent& request) {
  const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  const Window window = request.window;
  // One message can name two state properties, in l[1] and l[2]; it is ignored unless either is
  // full screen.
  if (static_cast<Atom>(request.data.l[1]) != fullscreen &&
      static_cast<Atom>(request.data.l[2]) != fullscreen)
    return;
  constexpr long kRemove = 0, kAdd = 1, kToggle = 2;
  Atom state = None;
  unsigned long count = 0;
  {
    Atom type;
    int format;
    unsigned long after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), 0, 16,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
      // Xlib returns 32-bit property items as an array of longs, which is why the data can be read
      // as Atom.
      if (count > 0) state = reinterpret_cast<Atom*>(data)[0];
      XFree(data);
    }
  }
  const bool is_fullscreen = count > 0 && state == fullscreen;
  const long action = request.data.l[0];
  // Toggling depends on the current state: a full-screen window is restored and any other is
  // enlarged. Unknown actions are dropped by the next check.
  const bool make_fullscreen = action == kAdd || (action == kToggle && !is_fullscreen);
  if (action == kRemove || action == kAdd || action == kToggle) {
    if (make_fullscreen && !is_fullscreen) {
      Window root;
      unsigned w, h, border, depth;
      // Reached only on the change into full screen. A repeated add request must not get here, or
      // the screen's size would overwrite the geometry to restore.
      XGetGeometry(display_, window, &root, &saved_x_, &saved_y_, &w, &h, &border, &depth);
      saved_width_ = static_cast<int>(w);
      saved_height_ = static_cast<int>(h);
      const Screen* screen = DefaultScreenOfDisplay(display_);
      XMoveResizeWindow(display_, window, 0, 0, screen->width, screen->height);
      XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(&fullscreen), 1);
    } else if (!make_fullscreen && is_fullscreen) {
      XMoveResizeWindow(display_, window, saved_x_, saved_y_, saved_width_, saved_height_);
      // Writes an empty list, so the next request reads a count of 0 and takes the window as not
      // full screen.
      XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), XA_ATOM, 32,
                      PropModeReplace, nullptr, 0);
    }
    XSync(display_, False);
  }
}

XClient::XClient(const std::string& display) {
  XSetErrorHandler(CountXError);
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display);
}

XClient::~XClient() {
  XCloseDisplay(display_);
}

std::optional<Window> XClient::WaitForTopLevelWindow(const std::string& title,
                                                     std::chrono::seconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  // Looks at least once, even with no patience. Only direct children of the root are searched, and
  // a window counts only when viewable, so one that is created but not yet mapped keeps the loop
  // going.
  do {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (WindowName(display_, children[i]) == title &&
            XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable)
          found = children[i];
      }
      if (children != nullptr) XFree(children);
    }
    if (found) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < give_up);
  return std::nullopt;
}

bool XClient::WaitForFocus(Window window, std::chrono::seconds patience) {
  const auto give_up = std::chrono::steady_clock::now() + patience;
  do {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == window) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < give_up);
  return false;
}

int XClient::Errors() const {
  return x_errors.load();
}

bool XClient::Size(Window window, int* width, int* height) {
  XWindowAttributes attributes;
  // On failure the outputs keep the caller's values.
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

// Returns an image left as constructed when the window's size or its pixels cannot be had.
RgbImage XClient::Capture(Window window) {
  RgbImage shot;
  int width = 0, height = 0;
  if (!Size(window, &width, &height)) return shot;
  XImage* image = XGetImage(display_, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(static_cast<size_t>(width) * height * 3);
  // Shifts a channel down to its lowest bit: with mask 0xFF0000 the shift is 16, and pixel
  // 0x123456 gives 0x12. The test for a zero mask keeps the loop from running forever.
  const auto component = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<uint8_t>((pixel >> shift) & 0xFF);
  };
  uint8_t* out = shot.pixels.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      *out++ = component(pixel, image->red_mask);
      *out++ = component(pixel, image->green_mask);
      *out++ = component(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return shot;
}

void XClient::PaintScreen(unsigned long rgb) {
  // The screen is 24-bit TrueColor, whose pixel values are 0xRRGGBB.
  const Window root = DefaultRootWindow(display_);
  XSetWindowBackground(display_, root, rgb);
  // Setting the background does not repaint what is already shown; clearing does.
  XClearWindow(display_, root);
  XSync(display_, False);
}

void XClient::Resize(Window window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Under a window manager this only ensures that the request has reached the server. The new size
  // comes once the manager grants it.
  XSync(display_, False);
}

void XClient::Close(Window window) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  // The window stays until that program acts on it.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XClient::Key(Window window, KeySym keysym, bool press, unsigned modifiers) {
  XEvent event = {};
  XKeyEvent& key = event.xkey;
  key.type = press ? KeyPress : KeyRelease;
  key.display = display_;
  key.window = window;
  key.root = DefaultRootWindow(display_);
  key.subwindow = None;
  key.time = CurrentTime;
  key.x = key.y = key.x_root = key.y_root = 1;
  key.state = modifiers;
  // The event carries a keycode, not the keysym, so a symbol that needs Shift also needs ShiftMask
  // in modifiers.
  key.keycode = XKeysymToKeycode(display_, keysym);
  key.same_screen = True;
  XSendEvent(display_, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
  XSync(display_, False);
}

void XClient::Click(Window window, unsigned button) {
  int width = 0, height = 0;
  Size(window, &width, &height);
  for (const bool press : {true, false}) {
    XEvent event = {};
    XButtonEvent& click = event.xbutton;
    click.type = press ? ButtonPress : ButtonRelease;
    click.display = display_;
    click.window = window;
    click.root = DefaultRootWindow(display_);
    click.subwindow = None;
    click.time = CurrentTime;
    click.x = width / 2;
    click.y = height / 2;
    click.x_root = click.x;
    click.y_root = click.y;
    // The state describes the buttons just before the event: none for the press, the button itself
    // for the release. For Button4 the shift is 3, which turns Button1Mask into Button4Mask.
    click.state = press ? 0 : Button1Mask << (button - Button1);
    click.button = button;
    click.same_screen = True;
    XSendEvent(display_, window, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
  }
  XSync(display_, False);
}

void XClient::ControlKey(Window window, KeySym keysym) {
  // Ctrl's own press carries no modifier because the state is the one before the event; its
  // release carries ControlMask because Ctrl was still down.
  Key(window, XK_Control_L, true);
  Key(window, keysym, true, ControlMask);
  Key(window, keysym, false, ControlMask);
  Key(window, XK_Control_L, false, ControlMask);
}
