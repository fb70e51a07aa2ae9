// X errors that must not end the program. SDL wakes a thread that waits for
// events by sending an X event to its window over a second connection; a
// wake-up still on its way when the window is destroyed (at the end of the
// show, or when it is closed) comes back as a BadWindow error, which Xlib's
// default handler turns into an exit with code 1. SDL 2.26 does not guard
// against it.
#pragma once

// While one lives, BadWindow errors of sent events are ignored and every other
// X error goes to the handler that was there before. Make it before SDL starts
// its video, which keeps the handler it finds and puts it back when it
// closes its connections.
class LateWakeUpErrorsIgnored {
 public:
  LateWakeUpErrorsIgnored();
  LateWakeUpErrorsIgnored(const LateWakeUpErrorsIgnored&) = delete;
  LateWakeUpErrorsIgnored& operator=(const LateWakeUpErrorsIgnored&) = delete;
  ~LateWakeUpErrorsIgnored();
};
