#pragma once
// Calls queued from any thread to run on the owner's thread, once, at the start of its next frame.
#include <atomic>

#include "engine/core/memc.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"

namespace Ko {
class CallQueue {
 public:
  using Call = void (*)();
  using UserCall = void (*)(void *user);
  struct UserEntry {
    UserCall func;
    void *user;
  };

  CallQueue() = default;
  CallQueue(const CallQueue &) = delete;
  CallQueue &operator=(const CallQueue &) = delete;

  // Locked, safe from any thread. A plain call is queued at most once; a call with a user
  // pointer as often as it is added. Null functions are ignored.
  void add(Call func);
  void add(UserCall func, void *user);
  // Takes every queued {func, user} pair out, keeping the order of the rest.
  void remove(UserCall func, void *user);
  // Runs what was queued before this call: plain calls first, then user calls, each in order.
  // Calls queued while they run wait for the next update.
  void update();

  // For a queue that only one thread uses: no lock, and no duplicate test for plain calls.
  void addUnlocked(Call func);
  void addUnlocked(UserCall func, void *user);
  void updateUnlocked();

  // Calls waiting for the next update.
  Int queued() const;
  // Drops what is queued and gives back the lists' memory; not from inside one of its calls.
  void del();

 private:
  void run();

  Memc<Call> calls_;
  Memc<Call> calls_running_;
  Memc<UserEntry> user_calls_;
  Memc<UserEntry> user_calls_running_;
  mutable SyncLock lock_;
  // Something is queued; lets an update of an empty queue skip the lock.
  std::atomic<Bool> pending_{false};
  // An update is running its batch; a call that updates the same queue again runs nothing.
  Bool running_ = false;
};
}  // namespace Ko
