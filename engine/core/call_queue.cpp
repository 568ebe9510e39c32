#include "engine/core/call_queue.h"

#include <utility>

namespace Ko {
void CallQueue::add(Call func) {
  if (!func) return;
  SyncLocker lock(lock_);
  for (Call c : calls_)
    if (c == func) return;
  calls_.add(func);
  pending_.store(true, std::memory_order_release);
}

void CallQueue::add(UserCall func, void *user) {
  if (!func) return;
  SyncLocker lock(lock_);
  user_calls_.add(UserEntry{func, user});
  pending_.store(true, std::memory_order_release);
}

void CallQueue::remove(UserCall func, void *user) {
  SyncLocker lock(lock_);
  Int kept = 0;
  for (Int i = 0; i < user_calls_.count(); ++i) {
    const UserEntry &e = user_calls_[i];
    if (e.func == func && e.user == user) continue;
    user_calls_[kept++] = e;
  }
  user_calls_.setNum(kept);
  pending_.store(calls_.count() || user_calls_.count(), std::memory_order_release);
}

void CallQueue::addUnlocked(Call func) {
  if (!func) return;
  calls_.add(func);
  pending_.store(true, std::memory_order_relaxed);
}

void CallQueue::addUnlocked(UserCall func, void *user) {
  if (!func) return;
  user_calls_.add(UserEntry{func, user});
  pending_.store(true, std::memory_order_relaxed);
}

void CallQueue::run() {
  // Swapping first lets a running call queue more calls: they land in the emptied arrays and
  // run in the next update.
  std::swap(calls_, calls_running_);
  std::swap(user_calls_, user_calls_running_);
  pending_.store(false, std::memory_order_relaxed);
  running_ = true;
  for (Int i = 0; i < calls_running_.count(); ++i) calls_running_[i]();
  calls_running_.clear();
  for (Int i = 0; i < user_calls_running_.count(); ++i) {
    const UserEntry e = user_calls_running_[i];
    e.func(e.user);
  }
  user_calls_running_.clear();
  running_ = false;
}

void CallQueue::update() {
  if (!pending_.load(std::memory_order_acquire)) return;
  SyncLocker lock(lock_);
  if (running_) return;
  run();
}

void CallQueue::updateUnlocked() {
  if (running_ || (!calls_.count() && !user_calls_.count())) return;
  run();
}

void CallQueue::del() {
  SyncLocker lock(lock_);
  calls_.freeAll();
  calls_running_.freeAll();
  user_calls_.freeAll();
  user_calls_running_.freeAll();
  pending_.store(false, std::memory_order_release);
}

Int CallQueue::queued() const {
  SyncLocker lock(lock_);
  return calls_.count() + user_calls_.count();
}
}  // namespace Ko
