/*
 * Blocks and wakes threads through an event, a counting semaphore and a readers-writer lock, and
 * wraps std::atomic_ref for plain 32-bit values. The event and the counter change their state
 * under a mutex, notify after releasing it, and test the state again when a waiter wakes. In
 * ReadWriteSync, write_ admits one writer and holds up new readers, lock_ guards the reader
 * records, and left_ tells a waiting writer that a reader has gone; where both locks are held,
 * write_ is taken first.
 */
#include "engine/core/sync.h"

#include <chrono>

#include "engine/platform/os/threads_posix.h"

namespace Ko {
ULong SyncLock::CurrentThread() { return Platform::CurrentThreadId(); }

// The waits use std::chrono::steady_clock, which the C library's condition variables measure on
// the monotonic clock, so a change of the wall clock never shortens or lengthens a wait.
static std::chrono::steady_clock::time_point Deadline(Int milliseconds) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

void SyncEvent::signal() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Signals do not add up: two before a wait leave on_ just true, so with auto-reset one waiter
    // passes.
    on_ = true;
  }
  if (auto_reset_) cond_.notify_one();
  else cond_.notify_all();
}

void SyncEvent::reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  on_ = false;
}

Bool SyncEvent::wait() {
  std::unique_lock<std::mutex> guard(mutex_);
  cond_.wait(guard, [this] { return on_; });
  // Still under mutex_, so a second woken waiter finds on_ false and sleeps on.
  if (auto_reset_) on_ = false;
  return true;
}

Bool SyncEvent::wait(Int milliseconds) {
  if (milliseconds < 0) return wait();
  std::unique_lock<std::mutex> guard(mutex_);
  if (!on_ && milliseconds > 0) cond_.wait_until(guard, Deadline(milliseconds), [this] { return on_; });
  if (!on_) return false;
  if (auto_reset_) on_ = false;
  return true;
}

void SyncCounter::increase(Int n) {
  if (n <= 0) return;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Subtracting first avoids overflow: at 2147483645 with n = 5 the room is 2, so the count
    // stops at 2147483647.
    count_ = (n > MaxCount - count_) ? MaxCount : count_ + n;
  }
  if (n == 1) cond_.notify_one();
  else cond_.notify_all();
}

void SyncCounter::wait() {
  std::unique_lock<std::mutex> guard(mutex_);
  ++waiting_;
  cond_.wait(guard, [this] { return count_ > 0; });
  --waiting_;
  --count_;
}

Bool SyncCounter::wait(Int milliseconds) {
  if (milliseconds < 0) {
    wait();
    return true;
  }
  std::unique_lock<std::mutex> guard(mutex_);
  if (count_ == 0 && milliseconds > 0) {
    ++waiting_;
    cond_.wait_until(guard, Deadline(milliseconds), [this] { return count_ > 0; });
    --waiting_;
  }
  if (count_ == 0) return false;
  --count_;
  return true;
}

Int SyncCounter::waiting() {
  std::lock_guard<std::mutex> guard(mutex_);
  // A released thread stays in waiting_ until it has the mutex again, so pending counts are taken
  // off: 3 waiting with 2 counts gives 1.
  return waiting_ > count_ ? waiting_ - count_ : 0;
}

void SyncCounter::reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  count_ = 0;
}

Int ReadWriteSync::findReader(ULong thread) const {
  for (Int i = more_.count() - 1; i >= 0; --i)
    if (more_[i].thread == thread) return InlineReaders + i;
  for (Int i = inline_count_ - 1; i >= 0; --i)
    if (inline_[i].thread == thread) return i;
  return -1;
}

void ReadWriteSync::addReader(ULong thread) {
  if (inline_count_ < InlineReaders) inline_[inline_count_++] = Reader{thread, 1};
  else more_.add(Reader{thread, 1});
}

void ReadWriteSync::removeReader(Int i) {
  if (i >= InlineReaders) {
    more_.remove(i - InlineReaders);
  } else if (more_.count()) {
    // The last overflow record fills the hole, so the inline array stays full while more_ has
    // records. With 8 inline and 2 in more_, removing index 3 copies more_[1] into inline_[3].
    inline_[i] = more_.last();
    more_.removeLast();
  } else {
    inline_[i] = inline_[--inline_count_];
  }
  if (!more_.count()) more_.freeAll();  // its block goes with the last reader in it
}

// A recursive read must not touch write_: a writer waiting for this very thread to leave holds it,
// and both would wait for ever. A new reader does queue there, so late readers cannot keep a
// waiting writer out.
void ReadWriteSync::enterRead() {
  ULong me = SyncLock::CurrentThread();
  {
    SyncLocker guard(lock_);
    Int i = findReader(me);
    if (i >= 0) {  // a thread that reads already never waits
      ++reader(i).count;
      return;
    }
  }
  // Only this thread adds its own record, so none can appear between the two holds of lock_.
  SyncLocker writer(write_);
  SyncLocker guard(lock_);
  addReader(me);
}

void ReadWriteSync::leaveRead() {
  ULong me = SyncLock::CurrentThread();
  {
    SyncLocker guard(lock_);
    Int i = findReader(me);
    if (i < 0) return;
    if (--reader(i).count > 0) return;
    removeReader(i);
    // Only a waiting writer needs to hear of it.
    if (!waiting_writers_) return;
  }
  left_.signal();
}

void ReadWriteSync::enterWrite() {
  write_.enter();
  ULong me = SyncLock::CurrentThread();
  for (;;) {
    {
      SyncLocker guard(lock_);
      Bool others = false;
      for (Int i = 0, n = readerCount(); i < n && !others; ++i)
        others = reader(i < inline_count_ ? i : InlineReaders + (i - inline_count_)).thread != me;
      if (!others) return;
      // Counted under the lock the readers leave under, so none leaves unheard.
      ++waiting_writers_;
    }
    // left_ stays on if a reader signals between the release of lock_ and this wait. The signal
    // may also be left over from an earlier reader, so the loop checks for other readers afresh.
    left_.wait();
    SyncLocker guard(lock_);
    --waiting_writers_;
  }
}

void ReadWriteSync::leaveWrite() { write_.leave(); }

Int ReadWriteSync::readers() {
  SyncLocker guard(lock_);
  return readerCount();
}

Int AtomicInc(Int &x) { return std::atomic_ref<Int>(x).fetch_add(1); }
Int AtomicDec(Int &x) { return std::atomic_ref<Int>(x).fetch_sub(1); }
Int AtomicAdd(Int &x, Int n) { return std::atomic_ref<Int>(x).fetch_add(n); }
Int AtomicEnable(Int &x, Int bits) { return std::atomic_ref<Int>(x).fetch_or(bits); }
Int AtomicDisable(Int &x, Int bits) { return std::atomic_ref<Int>(x).fetch_and(~bits); }
UInt AtomicEnable(UInt &x, UInt bits) { return std::atomic_ref<UInt>(x).fetch_or(bits); }
UInt AtomicDisable(UInt &x, UInt bits) { return std::atomic_ref<UInt>(x).fetch_and(~bits); }
// atomic_ref needs a non-const object here; only a load follows, so x is not written.
Int AtomicGet(const Int &x) { return std::atomic_ref<Int>(const_cast<Int &>(x)).load(); }
void AtomicSet(Int &x, Int value) { std::atomic_ref<Int>(x).store(value); }
Bool AtomicCAS(Flt &x, Flt expected, Flt value) {
  // atomic_ref compares the value representation, so 0 and -0, or two NaNs, are told by their bits.
  return std::atomic_ref<Flt>(x).compare_exchange_strong(expected, value);
}
Bool AtomicCAS(Int &x, Int expected, Int value) {
  return std::atomic_ref<Int>(x).compare_exchange_strong(expected, value);
}
SyncLock &DisplayLock() {
  // Built by the first call, and once even when threads race to it, so constructors of other
  // static objects may use it.
  static SyncLock lock;
  return lock;
}
}  // namespace Ko
