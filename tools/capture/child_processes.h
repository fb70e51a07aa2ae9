// The capture's child processes (the encoders and the processes that make
// their frames): found on PATH, started, waited for and reaped. Each is known
// to the interruption handler from its start until it is reaped, and ends
// with the capture: if the capture dies, even by SIGKILL, the system ends it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The full path of `program` in a directory of PATH, or "" when it is in none.
std::string FindOnPath(const std::string& program);

// Starts arguments[0] with `arguments`, reading `input` as its standard
// input, its standard output /dev/null, in `directory` when not empty, in a
// process group of its own. Returns "" or the problem.
std::string SpawnProcess(const std::vector<std::string>& arguments, int input, pid_t* process,
                         const std::string& directory = "");

// Makes the calling process, just forked from the capture, end when the
// capture does (the parent-death signal). False when the capture has ended
// already. Async-signal-safe.
bool EndWithParent(pid_t parent);

// Waits until a child process has ended, without reaping it; its id, or -1.
pid_t WaitForAnyChild();
// Waits for `process` to end and reaps it. Returns "" or the problem.
std::string ReapProcess(pid_t process, int* status);
// "" for a process that succeeded, otherwise how `what` ended.
std::string ExitProblem(const std::string& what, int status);
