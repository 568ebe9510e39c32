#include "engine/core/hook_list.h"

#include <atomic>

namespace Ko {
namespace {
// No heap: installs run before the start-up counts its blocks.
constexpr Int kMaxConflicts = 256;
const void *conflicts[kMaxConflicts];
std::atomic<Int> conflict_count{0};
}  // namespace

Int HookFillConflicts() {
  Int n = conflict_count.load();
  return n < kMaxConflicts ? n : kMaxConflicts;
}

const void *HookFillConflictAt(Int i) { return i >= 0 && i < HookFillConflicts() ? conflicts[i] : nullptr; }

void RecordHookFillConflict(const void *member) {
  for (Int i = 0; i < HookFillConflicts(); ++i)
    if (conflicts[i] == member) return;
  Int i = conflict_count.fetch_add(1);
  if (i < kMaxConflicts) conflicts[i] = member;
}
}  // namespace Ko
