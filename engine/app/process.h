#pragma once
// The running processes: their ids, their executables, waiting for their end.
#include "engine/core/memptr.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
// Ids of every running process; cleared when the system cannot list them.
void ListProcesses(MemPtr<UInt> ids);
// Full path of the process's executable; empty for id 0 or a process that cannot be read.
String ProcessImagePath(UInt id);
// Waits that long (negative: without limit) for the process to end; false only when the time
// ran out. A process that cannot be watched (id 0, none with that id) counts as ended.
Bool WaitForProcess(UInt id, Int milliseconds = -1);
// The process's main window. Windows of other processes are not reachable here: always null.
void *FindProcessWindow(UInt id);
}  // namespace Ko
