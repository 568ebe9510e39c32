#pragma once
// Recursive lock and its scoped locker.
#include <atomic>
#include <mutex>

#include "engine/core/types.h"

namespace Ko {
class SyncLock {
 public:
  void on() {
    mutex_.lock();
    owner_.store(CurrentThread(), std::memory_order_relaxed);
    ++depth_;
  }
  Bool tryOn() {
    if (!mutex_.try_lock()) return false;
    owner_.store(CurrentThread(), std::memory_order_relaxed);
    ++depth_;
    return true;
  }
  void off() {
    if (--depth_ == 0) owner_.store(0, std::memory_order_relaxed);
    mutex_.unlock();
  }
  // The calling thread holds the lock.
  Bool owned() const { return owner_.load(std::memory_order_relaxed) == CurrentThread(); }

  static ULong CurrentThread();

 private:
  std::recursive_mutex mutex_;
  std::atomic<ULong> owner_{0};
  Int depth_ = 0;
};

class SyncLocker {
 public:
  explicit SyncLocker(SyncLock &lock) : lock_(lock) { lock_.on(); }
  ~SyncLocker() { lock_.off(); }
  SyncLocker(const SyncLocker &) = delete;
  SyncLocker &operator=(const SyncLocker &) = delete;

 private:
  SyncLock &lock_;
};
}  // namespace Ko
