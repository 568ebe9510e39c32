/*
 * Checks the locks, events, counter, read-write lock and atomic helpers by letting real threads
 * contend for them. The test thread usually brings the object into a known state, starts other
 * threads that touch it through captured references, and joins them before the object leaves
 * scope. Blocking is shown in two ways: a poll with a wait time of 0, or a bounded loop of yields
 * during which a flag must stay false. The flags are set by the other thread inside the section
 * under test, so their value tells whether that thread got in. The atomic tests mostly compare
 * returned old values on one thread.
 */
#include "engine/core/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/memory.h"

namespace Ko {
namespace {
// Runs f on another thread and waits for it.
template <typename F> void OnOtherThread(F f) {
  std::thread t(f);
  // Joining here keeps the caller's locals alive while f uses them by reference, and f's effects
  // are visible to the caller's next line.
  t.join();
}

TEST(SyncLockTest, RecursiveHoldIsCountedAndOwnedOnlyByItsThread) {
  SyncLock lock;
  EXPECT_TRUE(lock.created());
  EXPECT_FALSE(lock.owned());
  lock.enter();
  lock.enter();
  EXPECT_EQ(lock.depth(), 2);
  lock.leave();
  EXPECT_TRUE(lock.owned());
  OnOtherThread([&] {
    EXPECT_FALSE(lock.owned());
    // The depth is answered for the calling thread, so it is 0 here although the owner still holds
    // the lock once.
    EXPECT_EQ(lock.depth(), 0);
    EXPECT_FALSE(lock.tryEnter());
    lock.leave();  // not its lock: nothing happens
  });
  EXPECT_TRUE(lock.owned());
  lock.leave();
  EXPECT_FALSE(lock.owned());
  OnOtherThread([&] {
    // An assertion rather than an expectation, so that the leave below follows only a successful
    // entry.
    ASSERT_TRUE(lock.tryEnter());
    lock.leave();
  });
}

TEST(SyncLockTest, AHandOverLetsTheWaitingThreadInFirst) {
  SyncLock lock;
  lock.enter();
  lock.handOver();  // nobody waits: the lock stays
  EXPECT_TRUE(lock.owned());
  for (Int round = 0; round < 20; ++round) {
    // A plain Bool is enough: the other thread writes it while holding the lock, and this thread
    // reads it after getting the lock back.
    Bool entered = false;
    std::thread other([&] {
      SyncLocker locker(lock);
      entered = true;
    });
    while (!lock.contended()) std::this_thread::yield();
    // The loop above must have seen the waiter first. With nobody waiting, the hand-over keeps the
    // lock and entered would still be false.
    lock.handOver();
    EXPECT_TRUE(lock.owned());
    EXPECT_EQ(lock.depth(), 1);
    EXPECT_TRUE(entered) << round;
    other.join();
  }
  // Held twice it cannot be let go.
  lock.enter();
  std::atomic<Bool> entered{false};
  std::thread other([&] {
    SyncLocker locker(lock);
    entered = true;
  });
  while (!lock.contended()) std::this_thread::yield();
  // With a depth of 2 the hand-over changes nothing, so the other thread gets in only after both
  // leaves below.
  lock.handOver();
  EXPECT_FALSE(entered);
  lock.leave();
  lock.leave();
  other.join();
  EXPECT_TRUE(entered);
}

TEST(SyncLockTest, LockersLeaveWhatTheyHold) {
  SyncLock lock;
  {
    SyncLocker a(lock);
    SyncLockerOptional b(&lock);
    SyncLockerOptional none(nullptr);
    // Two holds come from a and b; the locker built on null adds none.
    EXPECT_EQ(lock.depth(), 2);
  }
  EXPECT_FALSE(lock.owned());
  {
    SyncLockerCond c(lock);
    EXPECT_TRUE(c.held());
    c.off();
    EXPECT_FALSE(lock.owned());
    c.off();  // a second off leaves nothing
    // The false makes the locker start without entering, so its destructor has nothing to leave
    // either.
    SyncLockerCond d(lock, false);
    EXPECT_FALSE(d.held());
    EXPECT_FALSE(lock.owned());
  }
  EXPECT_FALSE(lock.owned());
}

TEST(SyncLockTest, LockReleaserFreesEveryHoldAndRestoresThem) {
  SyncLock lock;
  lock.enter();
  lock.enter();
  {
    // Both holds are dropped here and their number is kept; the end of the scope enters again as
    // often, which brings the depth back to 2.
    LockReleaser release(lock);
    EXPECT_EQ(release.count(), 2);
    EXPECT_FALSE(lock.owned());
    OnOtherThread([&] {
      ASSERT_TRUE(lock.tryEnter());  // another thread can take it meanwhile
      lock.leave();
    });
  }
  EXPECT_EQ(lock.depth(), 2);
  lock.leave();
  lock.leave();
  // Without a hold the count is 0, and nothing is taken when the releaser is destroyed.
  LockReleaser nothing(lock);
  EXPECT_EQ(nothing.count(), 0);
}

TEST(SyncEventTest, AutoResetLetsOneWaitThroughPerSignal) {
  SyncEvent event(true);
  EXPECT_FALSE(event.wait(0));  // off at start: a poll fails at once
  event.signal();
  event.signal();
  EXPECT_TRUE(event.wait(0));
  EXPECT_FALSE(event.wait(0));  // two signals before a wait release one wait
  EXPECT_FALSE(event.wait(1));  // a timed wait runs out
}

TEST(SyncEventTest, AutoResetReleasesOneOfSeveralWaiters) {
  SyncEvent event(true);
  std::atomic<Int> released{0};
  std::vector<std::thread> waiters;
  for (Int i = 0; i < 2; ++i)
    waiters.emplace_back([&] {
      event.wait(-1);
      ++released;
    });
  event.signal();
  while (released.load() < 1) std::this_thread::yield();
  EXPECT_FALSE(event.wait(0));  // the released waiter consumed the signal
  // The remaining waiter needs a signal of its own; without this one the joins would never return.
  event.signal();
  for (std::thread &t : waiters) t.join();
  EXPECT_EQ(released.load(), 2);
}

TEST(SyncEventTest, ManualResetStaysOnUntilReset) {
  SyncEvent event(false);
  // Signalled before any waiter exists: the event stays on, so all three pass whenever they start.
  event.signal();
  std::atomic<Int> released{0};
  std::vector<std::thread> waiters;
  for (Int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      event.wait();
      ++released;
    });
  for (std::thread &t : waiters) t.join();
  EXPECT_EQ(released.load(), 3);
  EXPECT_TRUE(event.wait(0));
  event.reset();
  EXPECT_FALSE(event.wait(0));
}

TEST(SyncCounterTest, NReleasesLetNWaitsThrough) {
  SyncCounter counter;
  EXPECT_FALSE(counter.wait(0));
  counter.increase(3);
  counter.increase(0);
  // Zero and negative amounts add nothing, so the count is still 3 and exactly three polls
  // succeed.
  counter.increase(-2);
  for (Int i = 0; i < 3; ++i) EXPECT_TRUE(counter.wait(0));
  EXPECT_FALSE(counter.wait(0));

  std::vector<std::thread> waiters;
  for (Int i = 0; i < 4; ++i) waiters.emplace_back([&] { counter.wait(); });
  // It does not matter which threads already block: those that come later find their count
  // waiting.
  counter.increase(4);
  for (std::thread &t : waiters) t.join();  // each blocked wait took one count
  EXPECT_FALSE(counter.wait(0));

  counter.increase(SyncCounter::MaxCount);
  counter.increase(5);  // the count stops at its maximum instead of wrapping
  EXPECT_TRUE(counter.wait(0));
  // Nearly the whole maximum is still there after one wait; the reset drops it all at once, so the
  // next poll fails.
  counter.reset();
  EXPECT_FALSE(counter.wait(0));
}

TEST(ReadWriteSyncTest, RecursiveReadsNeedAsManyLeaves) {
  ReadWriteSync rw;
  rw.enterRead();
  rw.enterRead();
  // One leave of two keeps the thread a reader; the second takes the number of readers to 0.
  rw.leaveRead();
  EXPECT_EQ(rw.readers(), 1);
  rw.leaveRead();
  EXPECT_EQ(rw.readers(), 0);
  rw.leaveRead();  // without a read lock: nothing
  EXPECT_EQ(rw.readers(), 0);
}

TEST(ReadWriteSyncTest, TheOnlyReaderMayWriteAndAWriterMayRead) {
  ReadWriteSync rw;
  rw.enterRead();
  // The read lock is kept while writing, and each lock is left in the reverse order of its entry.
  rw.enterWrite();  // no other reader: returns at once
  rw.enterRead();
  rw.leaveRead();
  rw.leaveWrite();
  rw.leaveRead();
  EXPECT_EQ(rw.readers(), 0);
}

TEST(ReadWriteSyncTest, WriterWaitsWhileAnotherThreadReads) {
  ReadWriteSync rw;
  SyncEvent started;
  std::atomic<Bool> main_reads{true}, writer_in{false}, overlapped{false};
  rw.enterRead();
  std::thread writer([&] {
    started.signal();
    rw.enterWrite();
    // Sampled inside the write lock: true would mean that the main thread was still reading when
    // the writer got in.
    overlapped = main_reads.load();
    writer_in = true;
    rw.leaveWrite();
  });
  started.wait();
  // Give a faulty writer every chance to get in while the read lock is held.
  for (Int i = 0; i < 20000 && !writer_in; ++i) std::this_thread::yield();
  EXPECT_FALSE(writer_in.load());
  // Cleared before the read lock is left. The other way round, the writer could enter between the
  // two lines and report an overlap that never was.
  main_reads = false;
  rw.leaveRead();
  writer.join();
  EXPECT_TRUE(writer_in.load());
  EXPECT_FALSE(overlapped.load());
}

TEST(ReadWriteSyncTest, AWriterWaitsForEveryOneOfManyReadersAndNoBlockStays) {
  // More readers than the lock keeps inside itself; each leaves in turn.
  constexpr Int kReaders = 12;
  ReadWriteSync rw;
  SyncCounter in;
  std::vector<SyncEvent> go(kReaders);
  std::vector<std::thread> readers;
  readers.reserve(kReaders);
  const Int before = MemBlocks();  // the test's own blocks are made
  // The index is captured by value because the loop moves on before the thread may have used it.
  for (Int i = 0; i < kReaders; ++i)
    readers.emplace_back([&, i] {
      rw.enterRead();
      in.increase();
      go[size_t(i)].wait();
      rw.leaveRead();
    });
  // Twelve counts mean twelve readers inside, so the writer started below meets all of them.
  for (Int i = 0; i < kReaders; ++i) in.wait();
  EXPECT_EQ(rw.readers(), kReaders);
  std::atomic<Bool> writer_in{false};
  std::thread writer([&] {
    rw.enterWrite();
    writer_in = true;
    rw.leaveWrite();
  });
  for (Int i = 0; i < kReaders; ++i) {
    // Checked before each signal, so the last round tests the writer against a single remaining
    // reader.
    for (Int k = 0; k < 2000 && !writer_in; ++k) std::this_thread::yield();
    EXPECT_FALSE(writer_in.load()) << i << " readers left";
    go[size_t(i)].signal();
    readers[size_t(i)].join();
  }
  writer.join();
  EXPECT_TRUE(writer_in.load());
  EXPECT_EQ(rw.readers(), 0);
  // Compared while the lock still exists: blocks taken for the readers must be back before its
  // destructor runs.
  EXPECT_EQ(MemBlocks(), before);
}

TEST(ReadWriteSyncTest, NewReaderWaitsForTheWriter) {
  ReadWriteSync rw;
  rw.enterWrite();
  std::atomic<Bool> read{false};
  SyncEvent started;
  std::thread reader([&] {
    started.signal();
    rw.enterRead();
    read = true;
    rw.leaveRead();
  });
  started.wait();
  for (Int i = 0; i < 20000 && !read; ++i) std::this_thread::yield();
  // The write lock is still held here, so the reader must be stuck in its entry.
  EXPECT_FALSE(read.load());
  rw.leaveWrite();
  reader.join();
  EXPECT_TRUE(read.load());
}

TEST(AtomicTest, OperationsReturnTheValueBefore) {
  Int x = 0b1011;
  // Clears the bits of the mask: 1011 without 0010 is 1001, while the call returns 1011.
  EXPECT_EQ(AtomicDisable(x, 0b0010), 0b1011);
  EXPECT_EQ(x, 0b1001);
  EXPECT_EQ(AtomicEnable(x, 0b0100), 0b1001);
  EXPECT_EQ(x, 0b1101);
  EXPECT_EQ(AtomicInc(x), 0b1101);
  EXPECT_EQ(AtomicDec(x), 0b1110);
  EXPECT_EQ(x, 0b1101);
  // The top bit checks that unsigned values pass unchanged: 0x80000000 with bit 0 set is
  // 0x80000001, and clearing the top bit leaves 1.
  UInt flags = 0x80000000u;
  EXPECT_EQ(AtomicEnable(flags, 1u), 0x80000000u);
  EXPECT_EQ(AtomicDisable(flags, 0x80000000u), 0x80000001u);
  EXPECT_EQ(flags, 1u);
}

TEST(AtomicTest, FloatExchangeComparesBits) {
  Flt x = 0.0f;
  // The two zeros differ in the sign bit, so the exchange fails and x keeps 0.0f for the next
  // line.
  EXPECT_FALSE(AtomicCAS(x, -0.0f, 1.0f));  // equal as values, not as bits
  EXPECT_TRUE(AtomicCAS(x, 0.0f, 1.0f));
  EXPECT_EQ(x, 1.0f);
  Flt nan = std::nanf("");
  x = nan;
  EXPECT_TRUE(AtomicCAS(x, nan, 2.0f));  // the same bits, though NaN != NaN
  EXPECT_EQ(x, 2.0f);
}

TEST(AtomicTest, ConcurrentIncrementsAreNotLost) {
  Int x = 0;
  std::vector<std::thread> threads;
  for (Int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (Int i = 0; i < 20000; ++i) AtomicInc(x);
    });
  for (std::thread &t : threads) t.join();
  // Two threads reading the same old value would lose a step and leave the sum below 160000.
  EXPECT_EQ(x, 8 * 20000);
}
}  // namespace
}  // namespace Ko
