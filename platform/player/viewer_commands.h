// The viewer's keys, the same in the window and on the page, after mpv's and
// the video sites' conventions, and what each does to the show's timeline.
// They are the port's own, around the show: they choose which instant of the
// show is on view and how fast it goes, and never reach the show itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/machine_timing.h"
#include "platform/player/show_timeline.h"

struct ViewerCommand {
  enum Kind {
    kPlayPause,    // Space, K
    kSeekBy,       // Left / Right 5 s, with Shift 1 s: `seconds` is signed
    kStepRefresh,  // , and .: pause, and one refresh back (-1) or forward (+1)
    kToStart,      // Home, 0
    kToTenth,      // 1 to 9: `tenths` of the show's length
    kToEnd,        // End: the show's closing picture, the credits text
    kSpeedStep,    // [ and ]: half or double speed (`steps` -1 or +1)
    kNormalSpeed,  // Backspace
    kSeekTo,       // the page's bar and links: to `instant`
  };
  Kind kind;
  int amount = 0;         // seconds, refreshes, tenths or speed steps, by kind
  TimeUnits instant = 0;  // kSeekTo's target
};

// The modifier keys held with a key.
struct HeldModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;  // the Windows or Command key
};

// The command of a key, named as the page's KeyboardEvent.key names it (" ",
// "k", "ArrowLeft", "Home", "0".."9", ",", "[" ...), pressed with `held`;
// nothing for every other key. Keys with Ctrl, Alt or Meta are never the
// viewer's: they are the show's (Ctrl+C) or the desktop's.
std::optional<ViewerCommand> ViewerCommandOfKey(std::string_view key, HeldModifiers held);
// Every key ViewerCommandOfKey gives a command for (with some modifiers held
// or none), named as it takes them.
std::vector<std::string_view> ViewerKeyNames();

// True for the commands that move the show to another instant.
bool Seeks(const ViewerCommand& command);

// Where a seeking command goes from `now`, within [0, the show's length].
// Steps go to the refresh instant before or after `now`, so that stepping
// shows the display refresh by refresh.
TimeUnits SeekTarget(const ViewerCommand& command, TimeUnits now, const ShowTimeline& timeline);

// The viewer's one-line display, in code page 437: the play state, the
// show's time and its length (m:ss.s), the scene's name, and the speed
// unless it is 1x: "\x10 1:23.5 / 2:50.5  wireframe  2x". It has at most
// kViewerLineColumns characters: a line that would have more leaves out the
// scene's name first. While the viewer steps refresh by refresh, its times
// have hundredths, so that each step shows another time (a refresh is a
// seventieth of a second): "\xBA 1:23.54 / 2:50.51  wireframe".
inline constexpr int kLineDecimals = 1;
inline constexpr int kSteppingLineDecimals = 2;
std::string ViewerLine(bool paused, TimeUnits now, const ShowTimeline& timeline, int speed_step,
                       int decimals = kLineDecimals);
