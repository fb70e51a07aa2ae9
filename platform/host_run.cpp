// The host machine's run: the window's event loop on the calling thread, the
// show on its own thread, and the ways a run ends.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/host_display_handoff.h"
#include "platform/host_interrupt.h"
#include "platform/host_keys.h"
#include "platform/host_library_leaks.h"
#include "platform/host_machine.h"
#include "platform/host_services.h"
#include "platform/host_window.h"
#include "platform/program_exit.h"
#include "platform/video_hardware.h"

namespace {
// How long a closed window waits for the show to reach its next wait before
// the process ends without it.
constexpr auto kStopGrace = std::chrono::seconds(2);

// The two events the show's thread sends the window's: a new view to show,
// and the end of the show.
Uint32 new_view_event = 0;
Uint32 show_ended_event = 0;
// Set while a new-view event is on its way, so a busy window's queue does not
// fill up with them.
std::atomic<bool> new_view_posted{false};

void PostEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

void PostNewView() {
  if (!new_view_posted.exchange(true)) PostEvent(new_view_event);
}

// The show's thread and how it ended.
class ShowThread {
 public:
  explicit ShowThread(void (*program)()) {
    thread_ = std::thread([this, program] {
      int code = 0;
      try {
        program();
      } catch (const ProgramExit& exit) {
        code = exit.code;
      }
      {
        std::lock_guard lock(mutex_);
        code_ = code;
        ended_ = true;
      }
      ended_changed_.notify_all();
      PostEvent(show_ended_event);
    });
  }
  ~ShowThread() {
    if (thread_.joinable()) thread_.join();
  }

  // Waits up to `grace` for the show to end; true when it has (and its
  // thread is joined).
  bool Join(std::chrono::seconds grace) {
    std::unique_lock lock(mutex_);
    if (!ended_changed_.wait_for(lock, grace, [&] { return ended_; })) return false;
    lock.unlock();
    thread_.join();
    return true;
  }
  void Join() { thread_.join(); }
  bool Ended() {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  int Code() {
    std::lock_guard lock(mutex_);
    return code_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_changed_;
  bool ended_ = false;
  int code_ = 0;
  std::thread thread_;
};

struct ActiveMachineScope {
  explicit ActiveMachineScope(Machine* machine) { SetActiveMachine(machine); }
  ~ActiveMachineScope() { SetActiveMachine(nullptr); }
};

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  return key.keysym.scancode == SDL_SCANCODE_F11 ||
         (key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

bool IsBreak(const SDL_KeyboardEvent& key) {
  if ((key.keysym.mod & KMOD_CTRL) == 0) return false;
  return key.keysym.scancode == SDL_SCANCODE_C || key.keysym.scancode == SDL_SCANCODE_PAUSE ||
         key.keysym.sym == SDLK_CANCEL;
}

// What the window's thread does until the show ends or the window is closed.
class EventLoop {
 public:
  EventLoop(HostWindow& window, HostMachine& machine, DisplayHandoff& handoff, ShowThread& show)
      : window_(window),
        machine_(machine),
        handoff_(handoff),
        show_(show),
        shown_(std::make_unique<DisplayState>()) {
    // Until the show hands it a view, the window shows what the display
    // shows when the machine starts: a blank text screen.
    const VideoHardware at_start;
    std::memcpy(shown_.get(), &at_start.State(), sizeof(DisplayState));
  }

  // Returns true when the window was closed, false when the show ended.
  bool Run() {
    window_.Present(*shown_, true);
    HostClock::time_point next_present = HostClock::now();
    for (;;) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, WaitMilliseconds(next_present)) != 0) {
        Handle(event);
        while (SDL_PollEvent(&event) != 0)
          Handle(event);
      }
      if (closed_) return true;
      if (show_.Ended()) return false;
      const HostClock::time_point now = HostClock::now();
      if (now < next_present) continue;
      new_view_posted.store(false);
      const bool changed = handoff_.TakeNewer(*shown_, &shown_serial_);
      if (!changed && !redraw_) continue;
      // A resize that came with the new view is taken in before it is drawn.
      while (SDL_PollEvent(&event) != 0)
        Handle(event);
      if (closed_) return true;
      window_.Present(*shown_, changed || remade_);
      redraw_ = remade_ = false;
      // Once per refresh of the host's display at most; with vsync the
      // present itself has already waited for it.
      next_present = now + window_.RefreshPeriod();
    }
  }

 private:
  // How long to wait for events: until the next present is allowed when
  // there is something to present, for ever otherwise.
  int WaitMilliseconds(HostClock::time_point next_present) {
    if (!redraw_ && !handoff_.HasNewer(shown_serial_)) return -1;
    const auto left = next_present - HostClock::now();
    if (left <= HostClock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          redraw_ = true;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        redraw_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.RemakeTextures();
        remade_ = redraw_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool press = event.type == SDL_KEYDOWN;
        if (const uint8_t code = PcScanCode(event.key.keysym.scancode, press)) {
          machine_.KeyEvent(code);
        }
        if (press && IsFullscreenToggle(event.key)) window_.ToggleFullscreen();
        if (press && IsBreak(event.key)) machine_.MakeBreakPending();
        break;
      }
      default:
        break;
    }
  }

  HostWindow& window_;
  HostMachine& machine_;
  DisplayHandoff& handoff_;
  ShowThread& show_;
  std::unique_ptr<DisplayState> shown_;  // the copy presented last
  uint64_t shown_serial_ = 0;
  bool redraw_ = false;  // the window needs the shown copy drawn again
  bool remade_ = false;  // the textures were made anew and are empty
  bool closed_ = false;
};

void PrintClosedByUser() {
  std::fputs("^C\n", stdout);
  std::fflush(stdout);
}
}  // namespace

int RunOnHostMachine(void (*program)()) {
  IgnoreLibraryLeaks window_thread_libraries;
  std::string why;
  std::unique_ptr<HostWindow> window = HostWindow::Open(&why);
  if (!window) {
    std::fprintf(stderr,
                 "demo: no window could be opened (%s); demo-capture plays the show without a "
                 "display\n",
                 why.c_str());
    return 1;
  }
  new_view_event = SDL_RegisterEvents(2);
  if (new_view_event == static_cast<Uint32>(-1)) new_view_event = SDL_USEREVENT;
  show_ended_event = new_view_event + 1;
  new_view_posted.store(false);

  TerminalBreakCatcher terminal_break;
  DisplayHandoff handoff(&PostNewView);
  HostMachine machine(handoff);
  ActiveMachineScope active(&machine);
  ShowThread show(program);
  EventLoop loop(*window, machine, handoff, show);
  if (!loop.Run()) {
    show.Join();
    return show.Code();
  }
  machine.Stop();
  if (!show.Join(kStopGrace)) {
    // The show is busy and will not reach a wait soon: the process ends
    // without it, as closing the window promises.
    window.reset();
    PrintClosedByUser();
    std::_Exit(kWindowClosedExitCode);
  }
  PrintClosedByUser();
  return kWindowClosedExitCode;
}
