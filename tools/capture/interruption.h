// SIGINT, SIGTERM and SIGHUP during a capture: every child process is ended, the
// temporary files are removed, one line on standard error says that nothing
// was written, and the program exits with 128 + the signal's number, as a
// shell reports a program the signal ended. On Windows (interruption_windows.cpp)
// the console's Ctrl+C and Ctrl+Break do what SIGINT does, and closing the
// console what SIGHUP does.
#pragma once

#include <sys/types.h>
#if !defined(_WIN32)
#include <signal.h>
#endif

#include <string>

// Installs the handler for the three signals; a signal that was ignored when
// the program started stays ignored. `progress_line`: the progress bar may be
// on standard error's last line, and is taken off it first. Called once,
// before any temporary file exists.
void CatchInterruptions(bool progress_line);

// The files the handler removes, and the child processes (the encoders and
// the processes that make their frames) it ends and reaps. These change the
// handler's state: call them while an InterruptionsHeld is alive.
void AddTemporaryFile(const std::string& path);
void ForgetTemporaryFile(const std::string& path);
void ForgetTemporaryFiles();
// False when the handler already has as many child processes as it can hold.
bool AddChildProcess(pid_t process);
void ForgetChildProcess(pid_t process);

// Holds the three signals off for the object's life, on this thread: one that
// arrives meanwhile is acted on when it ends (unless they were held before). The other threads of
// the program keep the signals blocked (see BlockInterruptionsHere), so the handler only ever runs
// on the main thread.
class InterruptionsHeld {
 public:
  InterruptionsHeld();
  ~InterruptionsHeld();
  InterruptionsHeld(const InterruptionsHeld&) = delete;
  InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

#if !defined(_WIN32)
 private:
  sigset_t before_;
#endif
};

// Blocks the three signals on the calling thread for good: for the threads
// the program starts, so that a signal never interrupts them.
void BlockInterruptionsHere();
