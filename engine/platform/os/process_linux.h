#pragma once
// Processes of the system, read from /proc.
#include "engine/core/types.h"

namespace Ko::Platform {
UInt CurrentProcessId();

// Writes the ids of the running processes into ids, at most capacity of them; returns how many
// were written, or -1 when the list cannot be read. A full buffer may mean there are more.
Int ProcessIds(UInt *ids, Int capacity);

// The executable's full path (UTF-16, terminated) into path. False for id 0, for a process
// whose executable cannot be read, and for a path that does not fit.
Bool ProcessImagePath(UInt id, Char *path, Int capacity);

enum ProcessWait : Int { PROCESS_WAIT_FAILED = -1, PROCESS_WAIT_TIMEOUT = 0, PROCESS_WAIT_ENDED = 1 };
// Waits for the process to end, without limit for a negative time. FAILED when it cannot be
// watched (no such process).
ProcessWait WaitProcess(UInt id, Int milliseconds);

// Starts the program (searched on PATH when the name has no '/') with the arguments after
// its own name; standard input reads nothing. The new process id, 0 when it did not start.
UInt StartProcess(const Char *program, const Char *const *args, Int arg_count);
// Collects a child started by StartProcess once it has ended; its exit status, -1 when the
// id is no child of this process.
Int ReapProcess(UInt id);
}  // namespace Ko::Platform
