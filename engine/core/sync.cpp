#include "engine/core/sync.h"

#include "engine/platform/threads_posix.h"

namespace Ko {
ULong SyncLock::CurrentThread() { return Platform::CurrentThreadId(); }
}  // namespace Ko
