#pragma once
// Locks, events, counters, the readers-writer lock, scoped lockers and atomic 32-bit operations.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "engine/core/memc.h"
#include "engine/core/types.h"

namespace Ko {
// Recursive lock. The owner's id and the depth sit beside the mutex so that a thread can ask
// whether it holds the lock, and how often, without taking it.
class SyncLock {
 public:
  SyncLock() : created_(true) {}
  SyncLock(const SyncLock &) = delete;
  SyncLock &operator=(const SyncLock &) = delete;
  ~SyncLock() { created_ = false; }

  void enter() {
    ULong me = CurrentThread();
    if (owner_.load(std::memory_order_relaxed) != me) {
      if (!mutex_.try_lock()) {
        waiting_.fetch_add(1);
        mutex_.lock();
        waiting_.fetch_sub(1);
        // A thread handing the lock over waits for this.
        handed_.fetch_add(1);
        handed_.notify_all();
      }
      owner_.store(me, std::memory_order_relaxed);
    }
    ++depth_;
  }
  Bool tryEnter() {
    ULong me = CurrentThread();
    if (owner_.load(std::memory_order_relaxed) != me) {
      if (!mutex_.try_lock()) return false;
      owner_.store(me, std::memory_order_relaxed);
    }
    ++depth_;
    return true;
  }
  // A thread that does not hold the lock leaves nothing.
  void leave() {
    if (!owned()) return;
    if (--depth_ == 0) {
      owner_.store(0, std::memory_order_relaxed);
      mutex_.unlock();
    }
  }
  // Another thread is blocked taking the lock.
  Bool contended() const { return waiting_.load() > 0; }
  // Leaves the lock and takes it back, letting a thread that waits for it in first (a plain
  // leave and enter would mostly take it straight back). Only when held once; nothing when no
  // other thread waits.
  void handOver() {
    if (!owned() || depth_ != 1 || !waiting_.load()) return;
    const UInt before = handed_.load();
    leave();
    handed_.wait(before);
    enter();
  }
  void on() { enter(); }
  Bool tryOn() { return tryEnter(); }
  void off() { leave(); }

  // The calling thread holds the lock. Only the owner ever finds its own id here.
  Bool owned() const { return owner_.load(std::memory_order_relaxed) == CurrentThread(); }
  // How often the calling thread holds the lock (0 when another thread or none does).
  Int depth() const { return owned() ? depth_ : 0; }
  // Set by the constructor; a lock in static storage reads false before its constructor ran.
  Bool created() const { return created_; }

  static ULong CurrentThread();

 private:
  std::mutex mutex_;
  std::atomic<ULong> owner_{0};
  std::atomic<Int> waiting_{0};   // threads blocked in enter
  std::atomic<UInt> handed_{0};   // entries after a wait
  Int depth_ = 0;  // touched only by the owner
  Bool created_ = false;
};

// Holds a lock for its scope.
class SyncLocker {
 public:
  explicit SyncLocker(SyncLock &lock) : lock_(&lock) { lock_->enter(); }
  ~SyncLocker() { lock_->leave(); }
  SyncLocker(const SyncLocker &) = delete;
  SyncLocker &operator=(const SyncLocker &) = delete;

 private:
  SyncLock *lock_;
};

// Holds a lock for its scope when one is given.
class SyncLockerOptional {
 public:
  explicit SyncLockerOptional(SyncLock *lock) : lock_(lock) {
    if (lock_) lock_->enter();
  }
  ~SyncLockerOptional() {
    if (lock_) lock_->leave();
  }
  SyncLockerOptional(const SyncLockerOptional &) = delete;
  SyncLockerOptional &operator=(const SyncLockerOptional &) = delete;

 private:
  SyncLock *lock_;
};

// Holds a lock from its construction until `off` or its end, whichever comes first.
class SyncLockerCond {
 public:
  explicit SyncLockerCond(SyncLock &lock, Bool on = true) : lock_(&lock) {
    if (on) this->on();
  }
  ~SyncLockerCond() { off(); }
  SyncLockerCond(const SyncLockerCond &) = delete;
  SyncLockerCond &operator=(const SyncLockerCond &) = delete;

  void on() {
    if (!held_) {
      lock_->enter();
      held_ = true;
    }
  }
  void off() {
    if (held_) {
      held_ = false;
      lock_->leave();
    }
  }
  Bool held() const { return held_; }

 private:
  Bool held_ = false;
  SyncLock *lock_;
};

// Gives up every hold the calling thread has on a lock for its scope and takes them back at its
// end, so the thread can wait for another lock without keeping this one.
class LockReleaser {
 public:
  explicit LockReleaser(SyncLock &lock) : lock_(&lock) {
    while (lock_->owned()) {
      lock_->leave();
      ++count_;
    }
  }
  ~LockReleaser() {
    for (; count_ > 0; --count_) lock_->enter();
  }
  LockReleaser(const LockReleaser &) = delete;
  LockReleaser &operator=(const LockReleaser &) = delete;

  Int count() const { return count_; }

 private:
  Int count_ = 0;
  SyncLock *lock_;
};

// An event, off at start. Auto-reset lets one waiter through per signal and turns off again;
// manual reset stays on until `reset`. Timed waits run on the monotonic clock.
class SyncEvent {
 public:
  explicit SyncEvent(Bool auto_reset = true) : auto_reset_(auto_reset) {}
  SyncEvent(const SyncEvent &) = delete;
  SyncEvent &operator=(const SyncEvent &) = delete;

  void signal();
  void reset();
  // Waits without limit; true.
  Bool wait();
  // A negative time waits without limit; false when the time ran out, so wait(0) polls.
  Bool wait(Int milliseconds);

  Bool autoReset() const { return auto_reset_; }

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  Bool on_ = false;
  Bool auto_reset_;
};

// A counting semaphore: starts at 0, counts up to 2147483647.
class SyncCounter {
 public:
  static constexpr Int MaxCount = 0x7FFFFFFF;

  SyncCounter() = default;
  SyncCounter(const SyncCounter &) = delete;
  SyncCounter &operator=(const SyncCounter &) = delete;

  // Releases n counts (at most up to the maximum); n <= 0 does nothing.
  void increase(Int n = 1);
  // Waits without limit for one count.
  void wait();
  // A negative time waits without limit; false when the time ran out.
  Bool wait(Int milliseconds);
  // Threads blocked in `wait` that no count released yet.
  Int waiting();
  // Drops the counts no wait has taken.
  void reset();

 private:
  std::mutex mutex_;
  std::condition_variable cond_;
  Int count_ = 0;
  Int waiting_ = 0;
};

// Readers-writer lock. A thread may read recursively; the only reader may also write, and a
// writer may read.
class ReadWriteSync {
 public:
  ReadWriteSync() = default;
  ReadWriteSync(const ReadWriteSync &) = delete;
  ReadWriteSync &operator=(const ReadWriteSync &) = delete;

  void enterRead();
  void leaveRead();
  void enterWrite();
  void leaveWrite();

  // Threads that hold a read lock now.
  Int readers();

 private:
  struct Reader {
    ULong thread;
    Int count;
  };
  // The readers, under lock_: the first few inside the object, so that reading keeps no heap
  // block alive after the last reader left.
  static constexpr Int InlineReaders = 8;
  Int findReader(ULong thread) const;  // -1 when none
  Reader &reader(Int i) { return i < InlineReaders ? inline_[i] : more_[i - InlineReaders]; }
  Int readerCount() const { return inline_count_ + more_.count(); }
  void addReader(ULong thread);
  void removeReader(Int i);

  SyncLock lock_;    // guards the readers
  SyncLock write_;   // held by the writer; a new reader passes it once
  SyncEvent left_;   // a reader's count reached 0 while a writer waited
  Reader inline_[InlineReaders] = {};
  Int inline_count_ = 0;
  Memc<Reader> more_;        // beyond the inline ones
  Int waiting_writers_ = 0;  // under lock_
};

// Atomic operations on plain 32-bit values; each returns the value before.
Int AtomicInc(Int &x);
Int AtomicDec(Int &x);
Int AtomicAdd(Int &x, Int n);
Int AtomicEnable(Int &x, Int bits);
Int AtomicDisable(Int &x, Int bits);
UInt AtomicEnable(UInt &x, UInt bits);
UInt AtomicDisable(UInt &x, UInt bits);
Int AtomicGet(const Int &x);
void AtomicSet(Int &x, Int value);
// Exchanges x for `value` when its bits equal those of `expected`; true when exchanged.
Bool AtomicCAS(Flt &x, Flt expected, Flt value);
Bool AtomicCAS(Int &x, Int expected, Int value);
// The display lock: held while the device is used from any thread and while caches change what
// the device may draw.
SyncLock &DisplayLock();
}  // namespace Ko
