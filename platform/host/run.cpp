// The host machine's run: the window's event loop on the calling thread, the
// show on its own thread, and the ways a run ends.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/host/keys.h"
#include "platform/host/library_leaks.h"
#include "platform/host/no_window_line.h"
#include "platform/host/player.h"
#include "platform/host/present_loop.h"
#include "platform/host/run.h"
#include "platform/host/terminal_break.h"
#include "platform/host/terminal_echo.h"
#include "platform/host/window.h"
#include "platform/host/x11_errors.h"
#include "platform/pc/console_copy.h"
#include "platform/pc/time_of_day.h"
#include "platform/pc/video_hardware.h"
#include "platform/player/display_handoff.h"
#include "platform/player/viewer_commands.h"

namespace {
// How long a closed window waits for the show to reach its next wait before
// the process ends without it.
constexpr auto kStopGrace = std::chrono::seconds(2);

// The events the other threads send the window's: the handoff's wake-up, the
// end of the show, and a request to end the program at once.
Uint32 wake_up_event = 0;
Uint32 show_ended_event = 0;
Uint32 quit_now_event = 0;
Uint32 viewer_line_event = 0;

void PostEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

void PostWakeUp() {
  PostEvent(wake_up_event);
}

void PostQuitNow() {
  PostEvent(quit_now_event);
}

// The loop reads the viewer's line anew whenever it wakes.
void PostViewerLineChanged() {
  PostEvent(viewer_line_event);
}

// The show's thread and how it ended.
class ShowThread {
 public:
  ShowThread(HostPlayer& player, void (*program)()) {
    thread_ = std::thread([this, &player, program] {
      const int code = player.Play(program);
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

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  if (key.repeat) return false;
  return key.keysym.scancode == SDL_SCANCODE_F11 ||
         (key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0);
}

// mpv's keys of the window itself, by the letter the layout gives them: f
// for full screen, q to quit as closing the window does. Like the viewer's
// keys, they never reach the show.
enum class MpvWindowKey { kNone, kFullScreen, kQuit };
MpvWindowKey MpvWindowKeyOf(const SDL_KeyboardEvent& key) {
  if ((key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return MpvWindowKey::kNone;
  if (key.keysym.sym == SDLK_f) return MpvWindowKey::kFullScreen;
  if (key.keysym.sym == SDLK_q) return MpvWindowKey::kQuit;
  return MpvWindowKey::kNone;
}

// The wheel seeks as the arrow keys do: a notch away from the viewer is
// Right, one towards them Left.
std::optional<ViewerCommand> WheelCommand(const SDL_MouseWheelEvent& wheel, int* notches) {
  const int away = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  *notches = std::abs(away);
  if (away == 0) return std::nullopt;
  return ViewerCommandOfKey(away > 0 ? "ArrowRight" : "ArrowLeft", {});
}

bool IsBreak(const SDL_KeyboardEvent& key) {
  if (key.repeat || (key.keysym.mod & KMOD_CTRL) == 0) return false;
  return key.keysym.scancode == SDL_SCANCODE_C || key.keysym.scancode == SDL_SCANCODE_PAUSE ||
         key.keysym.sym == SDLK_CANCEL;
}

// The viewer's command of a key event, if it is one of the viewer's keys.
std::optional<ViewerCommand> ViewerCommandOf(const SDL_KeyboardEvent& key) {
  const Uint16 mod = key.keysym.mod;
  return ViewerCommandOfKey(KeyName(key.keysym.sym),
                            {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0,
                             (mod & KMOD_GUI) != 0});
}

// The host's window as the present loop drives it: SDL's event queue, where
// the viewer's keys go to the player and the others to the show, and the
// window's presents.
class SdlPresentWindow final : public PresentWindow {
 public:
  SdlPresentWindow(HostWindow& window, HostPlayer& player, bool fullscreen)
      : window_(window), player_(player), fullscreen_(fullscreen) {}

  void WaitForEvents(std::optional<HostClock::duration> timeout, WindowEvents* events) override {
    int milliseconds = -1;
    if (timeout) {
      milliseconds =
          static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count());
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds) != 0) Handle(event, events);
    TakeQueuedEvents(events);
  }
  void TakeQueuedEvents(WindowEvents* events) override {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
      Handle(event, events);
  }
  void Present(const DisplayState& state, bool changed,
               const ViewerLineView& viewer_line) override {
    window_.Present(state, changed, viewer_line);
  }
  ViewerLineView ViewerLine(HostClock::time_point now, uint64_t serial) override {
    return player_.ViewerLine(now, serial);
  }
  std::optional<HostClock::time_point> ViewerLineChangesAt(HostClock::time_point now,
                                                           uint64_t serial) override {
    return player_.ViewerLineChangesAt(now, serial);
  }
  void Presented(uint64_t serial) override { player_.Presented(serial); }
  void Reveal() override {
    window_.Show();
    if (fullscreen_) window_.ToggleFullscreen();
  }
  HostClock::duration RefreshPeriod() const override { return window_.RefreshPeriod(); }

 private:
  void Handle(const SDL_Event& event, WindowEvents* events) {
    if (event.type == wake_up_event) {
      events->wake_up = true;
      return;
    }
    if (event.type == show_ended_event) {
      events->show_ended = true;
      return;
    }
    if (event.type == viewer_line_event) return;
    if (event.type == quit_now_event) {
      events->closed = true;
      return;
    }
    switch (event.type) {
      case SDL_QUIT:
        events->closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) events->closed = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window_.SizeChanged();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          events->redraw = true;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
        events->redraw = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        window_.RemakeTextures();
        events->remade = events->redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A double click toggles full screen, as in mpv and on video sites.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.clicks % 2 == 0)
          window_.ToggleFullscreen();
        break;
      case SDL_MOUSEWHEEL: {
        int notches = 0;
        if (const std::optional<ViewerCommand> command = WheelCommand(event.wheel, &notches)) {
          for (int i = 0; i < notches; ++i)
            player_.Command(*command);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool press = event.type == SDL_KEYDOWN;
        if (const MpvWindowKey key = MpvWindowKeyOf(event.key); key != MpvWindowKey::kNone) {
          if (press && !event.key.repeat && key == MpvWindowKey::kFullScreen)
            window_.ToggleFullscreen();
          if (press && key == MpvWindowKey::kQuit) events->closed = true;
          break;
        }
        if (const std::optional<ViewerCommand> command = ViewerCommandOf(event.key)) {
          if (press) player_.Command(*command);
          break;  // the viewer's keys never reach the show
        }
        if (const uint8_t code = PcScanCode(event.key.keysym.scancode, press)) {
          player_.KeyEvent(code);
        }
        if (press && IsFullscreenToggle(event.key)) window_.ToggleFullscreen();
        // A second break ends the program at once, as in the terminal.
        if (press && IsBreak(event.key) && MakeBreakPending()) events->closed = true;
        break;
      }
      default:
        break;
    }
  }

  HostWindow& window_;
  HostPlayer& player_;
  const bool fullscreen_;  // asked for from the start
};

// Ended at once: a break shows as the PC showed it (its "^C" is on the
// terminal already when it was echoed as it came), any other way only ends
// the console's line, so the shell's prompt starts on a line of its own.
void PrintEndedAtOnce(HostPlayer& player) {
  if (QuitByBreak()) {
    player.WriteToTerminal(BreakEchoed() ? "\n" : "^C\n");
  } else if (StandardOutputLineOpen()) {
    player.WriteToTerminal("\n");
  }
}
}  // namespace

int RunOnHostMachine(void (*program)(), const HostRunSettings& settings, ErrorBox& box) {
  IgnoreLibraryLeaks window_thread_libraries;
  LateWakeUpErrorsIgnored late_wake_ups;  // outlives the window and SDL's video
  HostWindow::Failure failure = HostWindow::Failure::kNoWindow;
  std::string why;
  std::unique_ptr<HostWindow> window = HostWindow::Open(&failure, &why);
  if (!window) {
    const std::string line = NoWindowLine(failure, why, settings.started_as);
    std::fprintf(stderr, "%s\n", line.c_str());
    ReportEndingError(box, {line});
    return 1;
  }
  wake_up_event = SDL_RegisterEvents(4);
  if (wake_up_event == static_cast<Uint32>(-1)) wake_up_event = SDL_USEREVENT;
  show_ended_event = wake_up_event + 1;
  quit_now_event = wake_up_event + 2;
  viewer_line_event = wake_up_event + 3;

  TerminalEcho terminal_echo;  // outlives the catcher, which echoes breaks through it
  // The present loop puts the window on the screen, once the signals are
  // caught: a SIGTERM, a SIGINT or a SIGHUP that comes while the window is
  // there ends the run as it says.
  TerminalBreakCatcher terminal_break(&PostQuitNow);
  DisplayHandoff handoff(&PostWakeUp);
  const uint32_t seed = settings.seed.value_or(TimeOfDayAt(std::chrono::system_clock::now()));
  HostPlayer player(
      handoff, &PostViewerLineChanged,
      {seed, settings.timeline, settings.start.value_or(0), settings.start_at_closing_picture});
  ShowThread show(player, program);
  SdlPresentWindow presented(*window, player, settings.fullscreen);
  // From its start, the show begins on the display of a machine that has
  // just started, a blank text screen, which the window shows until the show
  // hands it a view. Started later, the window first shows the picture at
  // that instant, once the replay up to it has made it.
  auto shown = std::make_unique<DisplayState>();
  const VideoHardware at_start;
  std::memcpy(shown.get(), &at_start.State(), sizeof(DisplayState));
  const bool started_later = settings.start.value_or(0) > 0 || settings.start_at_closing_picture;
  if (RunPresentLoop(presented, handoff, *shown,
                     started_later ? FirstPicture::kFirstOffer : FirstPicture::kOpeningDisplay) ==
      LoopEnd::kShowEnded) {
    show.Join();
    if (!player.ErrorLines().empty()) {
      window.reset();
      ReportEndingError(box, player.ErrorLines());
    }
    return show.Code();
  }
  player.Stop();
  if (!show.Join(kStopGrace)) {
    // The show is busy and will not reach a wait soon: the process ends
    // without it, as closing the window promises.
    window.reset();
    PrintEndedAtOnce(player);
    GiveTheEchoBack();
    std::_Exit(kWindowClosedExitCode);
  }
  PrintEndedAtOnce(player);
  return kWindowClosedExitCode;
}
