/*
 * Answers questions about running processes through the platform layer's calls, turning a failed
 * query into an empty result.
 */
#include "engine/app/process.h"

#include "engine/platform/os/process_linux.h"

namespace Ko {
void ListProcesses(MemPtr<UInt> ids) {
  Memt<UInt, 16384> buffer;
  buffer.setNum(16384);
  for (;;) {
    Int n = Platform::ProcessIds(buffer.data(), buffer.count());
    if (n < 0) {
      ids.clear();
      return;
    }
    // Only a count below the capacity proves the list complete. 16384 ids in 16384 slots could be
    // a cut list, so the buffer grows to 20480 and the system is asked again.
    if (n < buffer.count()) {
      ids.setNum(n);
      for (Int i = 0; i < n; ++i) ids[i] = buffer[i];
      return;
    }
    // A full buffer may have cut the list: grow by a quarter and ask again.
    Int more = buffer.count() / 4;
    buffer.setNum(buffer.count() + (more > 0 ? more : 1));
  }
}

String ProcessImagePath(UInt id) {
  Char path[1024];
  if (!Platform::ProcessImagePath(id, path, 1024)) return String();
  return String(path);
}

Bool WaitForProcess(UInt id, Int milliseconds) {
  if (!id) return true;
  return Platform::WaitProcess(id, milliseconds) != Platform::PROCESS_WAIT_TIMEOUT;
}

void *FindProcessWindow(UInt) { return nullptr; }
}  // namespace Ko
