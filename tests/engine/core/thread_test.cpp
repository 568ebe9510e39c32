/*
 * Checks a single thread's life cycle and a pool that runs queued calls and index ranges. Thread
 * functions get their data through the user value and report by counters and events, which the
 * test waits for before it looks at the result. Gates hold a worker inside a call, so that the
 * test can fix what is queued, running or finished at a given moment. Most tests must open a gate
 * before they kill the thread or finish the queue, since both wait for the running function.
 * Thread indexes and ids are recorded to tell workers and caller apart.
 */
#include "engine/core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/os/cpu_x86.h"
#include "engine/platform/os/threads_posix.h"

namespace Ko {
namespace {
// No time limit: a flag that is never set hangs the test.
void YieldUntil(const std::atomic<Bool> &flag) {
  while (!flag.load()) std::this_thread::yield();
}

// What a test thread reports back through its user value.
struct Probe {
  std::atomic<Int> calls{0};
  SyncEvent called;
  // This event stays on once signalled, so a function that is called again does not block a second
  // time.
  SyncEvent release{false};
  Bool result = true;  // what the function returns once released
};

// Counts before it signals, so whoever has waited for called sees the call in the counter.
// Returning true asks to be called again, false ends the thread.
Bool CountAndReturn(Thread &t) {
  Probe &p = *static_cast<Probe *>(t.user);
  ++p.calls;
  p.called.signal();
  p.release.wait();
  return p.result;
}

TEST(ThreadTest, NullFunctionKillsTheRunningThreadAndStartsNone) {
  Probe p;
  Thread t;
  ASSERT_TRUE(t.start(CountAndReturn, &p));
  p.called.wait();
  // Must come before the next start, which ends the running thread first and could not while its
  // function is blocked.
  p.release.signal();
  EXPECT_TRUE(t.start(nullptr));
  EXPECT_FALSE(t.created());
  EXPECT_FALSE(t.active());
  EXPECT_EQ(t.user, nullptr);
}

TEST(ThreadTest, FalseFromTheFunctionEndsTheThread) {
  Probe p;
  p.result = false;
  // Signalled in advance, so the function runs through without blocking.
  p.release.signal();
  Thread t;
  ASSERT_TRUE(t.start(CountAndReturn, &p));
  while (t.active()) std::this_thread::yield();
  EXPECT_EQ(p.calls.load(), 1);
  // The thread has ended, yet its record stays until kill clears it: active and created answer
  // different questions.
  EXPECT_TRUE(t.created());
  EXPECT_TRUE(t.kill());
  EXPECT_FALSE(t.created());
}

TEST(ThreadTest, PausedThreadWaitsForResume) {
  Probe p;
  p.result = false;
  p.release.signal();
  Thread t;
  // The last argument starts the thread paused, so the function must not run before the resume.
  ASSERT_TRUE(t.start(CountAndReturn, &p, 0, true));
  while (!t.waiting()) std::this_thread::yield();
  EXPECT_EQ(p.calls.load(), 0);
  t.wake();  // woken but still paused: back to waiting
  while (!t.waiting()) std::this_thread::yield();
  EXPECT_EQ(p.calls.load(), 0);
  t.resume();
  // Waiting for the call before the kill matters: a stop that arrived earlier would end the thread
  // without one, and the count below would be 0.
  p.called.wait();
  EXPECT_TRUE(t.kill());
  EXPECT_EQ(p.calls.load(), 1);
}

TEST(ThreadTest, StoppingAPausedThreadEndsItWithoutACall) {
  // Covers both ways out of the pause: kill alone, and a stop request after which the thread ends
  // by itself and kill only clears up. The release event is never signalled, so a wrongly made
  // call would block.
  for (Bool use_request : {false, true}) {
    Probe p;
    Thread t;
    ASSERT_TRUE(t.start(CountAndReturn, &p, 0, true));
    while (!t.waiting()) std::this_thread::yield();
    if (use_request) {
      t.requestStop();
      while (t.active()) std::this_thread::yield();
    }
    EXPECT_TRUE(t.kill());
    EXPECT_EQ(p.calls.load(), 0) << use_request;
  }
}

TEST(ThreadTest, PriorityIsClampedAndKeptOnlyWhileActive) {
  Probe p;
  Thread t;
  t.setPriority(2);  // no thread: nothing
  EXPECT_EQ(t.priority(), 0);
  // The range is -3 to 3: -9 becomes -3 here, and 7 becomes 3 further down.
  ASSERT_TRUE(t.start(CountAndReturn, &p, -9));
  EXPECT_EQ(t.priority(), -3);
  p.called.wait();
  t.setPriority(7);  // time-critical; refused quietly without the right to it
  EXPECT_EQ(t.priority(), 3);
  t.setPriority(-5);
  EXPECT_EQ(t.priority(), -3);
  p.release.signal();
  EXPECT_TRUE(t.kill());
  // Once the thread is gone the priority reads 0 again instead of the last value set.
  EXPECT_EQ(t.priority(), 0);
}

TEST(ThreadTest, KillThatRunsOutKeepsTheRecord) {
  Probe p;
  Thread t;
  ASSERT_TRUE(t.start(CountAndReturn, &p));
  p.called.wait();
  // The limit runs out because release is still off. The thread keeps its record and its stop
  // request, so the second kill only has to wait for the end.
  EXPECT_FALSE(t.kill(1));  // the function is still blocked
  EXPECT_TRUE(t.created());
  EXPECT_TRUE(t.stopRequested());
  p.release.signal();
  EXPECT_TRUE(t.kill());
  EXPECT_FALSE(t.created());
  EXPECT_EQ(p.calls.load(), 1);  // the stop was seen after the blocked call
}

struct SelfKill {
  std::atomic<Bool> killed{false}, done{false};
};
// From inside the thread, kill cannot wait and returns false, but its stop request stays. The
// function returns true, so only that request can end the loop.
Bool KillSelf(Thread &t) {
  SelfKill &s = *static_cast<SelfKill *>(t.user);
  s.killed = t.kill();
  // Set last: a test that sees done may read killed.
  s.done = true;
  return true;
}

TEST(ThreadTest, ThreadCannotWaitForItsOwnEnd) {
  SelfKill s;
  Thread t;
  ASSERT_TRUE(t.start(KillSelf, &s));
  YieldUntil(s.done);
  EXPECT_FALSE(s.killed.load());
  EXPECT_TRUE(t.kill());  // the stop it asked for ended it
}

struct NameProbe {
  // Fifteen bytes of name and the terminator, the longest name the Linux kernel keeps for a
  // thread.
  char name[16] = {};
  UInt control = 0;
  SyncEvent done;
};
// Runs on the new thread itself, because name and floating-point control belong to the thread that
// is asked. Returning false makes it run just once.
Bool ReadOwnState(Thread &t) {
  NameProbe &n = *static_cast<NameProbe *>(t.user);
  Platform::ThreadName(Platform::CurrentThreadId(), n.name);
  n.control = Platform::FloatControl();
  n.done.signal();
  return false;
}

TEST(ThreadTest, NameIsCutToWholeCharactersWithinFifteenBytes) {
  struct Case {
    const Char *name;
    // The expected name in UTF-8, where the accented letter takes two bytes; the limit counts
    // bytes, not characters.
    const char *kernel;
  } cases[] = {
      {u"Ko.Display.flip", "Ko.Display.flip"},
      {u"Ko.Test.Worker.Long", "Ko.Test.Worker."},
      {u"Ko.Thread.abc\u00e4", "Ko.Thread.abc\xc3\xa4"},  // two-byte character ends at byte 15
      {u"Ko.Thread.abcd\u00e4", "Ko.Thread.abcd"},        // it would end at byte 16: left out
  };
  for (const Case &c : cases) {
    NameProbe n;
    Thread t;
    ASSERT_TRUE(t.start(ReadOwnState, &n, 0, false, c.name));
    n.done.wait();
    t.kill();
    EXPECT_STREQ(n.name, c.kernel);
  }
}

TEST(ThreadTest, SetThreadNameRenamesByThreadId) {
  Probe p;
  Thread t;
  ASSERT_TRUE(t.start(CountAndReturn, &p, 0, false, u"Ko.Before"));
  p.called.wait();
  // Called from the test's thread, so the id alone decides which thread gets the name.
  SetThreadName(u"Ko.After", t.id());
  char name[16];
  Platform::ThreadName(t.id(), name);
  EXPECT_STREQ(name, "Ko.After");
  p.release.signal();
  t.kill();
}

TEST(ThreadTest, EveryThreadStartsWithDenormalsAreZero) {
  UInt saved = Platform::FloatControl();
  // A new thread may inherit this register from its creator. With bit 0x40, denormals-are-zero,
  // cleared here, finding it set in the thread shows that the start itself sets it.
  Platform::SetFloatControl(saved & ~0x40u);  // a creator without it: nothing to inherit
  NameProbe n;
  Thread t;
  ASSERT_TRUE(t.start(ReadOwnState, &n));
  n.done.wait();
  t.kill();
  // Restored before the check, so the rest of the process goes on with its own setting whatever
  // the outcome.
  Platform::SetFloatControl(saved);
  EXPECT_TRUE(n.control & 0x40u);
}

// ---------------------------------------------------------------------------------------------

struct Record {
  // Workers add at the same time; the tests read the fields without the mutex only after the calls
  // are over.
  std::mutex mutex;
  std::vector<Int> values;
  std::set<Int> thread_indexes;
  std::set<ULong> thread_ids;
  void add(Int value, Int thread_index) {
    std::lock_guard<std::mutex> guard(mutex);
    values.push_back(value);
    thread_indexes.insert(thread_index);
    thread_ids.insert(Platform::CurrentThreadId());
  }
};

void RecordIndex(Int index, void *user, Int thread_index) { static_cast<Record *>(user)->add(index, thread_index); }
// The data pointer is just a number in disguise and is never followed, so the tests can pass
// values such as 7 directly.
void RecordCall(void *data, void *user, Int thread_index) {
  static_cast<Record *>(user)->add(Int(reinterpret_cast<intptr_t>(data)), thread_index);
}

TEST(ThreadPoolTest, WithoutThreadsEverythingRunsOnTheCaller) {
  ThreadPool pool;
  pool.create(true, 0);
  Record r;
  pool.queue(reinterpret_cast<void *>(7), RecordCall, &r);
  ASSERT_EQ(r.values, std::vector<Int>{7});  // ran before queue returned
  pool.processRange(5, RecordIndex, &r);
  EXPECT_EQ(r.values, (std::vector<Int>{7, 0, 1, 2, 3, 4}));
  // The caller's index is the number of workers, which is 0 here, and the thread id confirms who
  // ran it.
  EXPECT_EQ(r.thread_indexes, std::set<Int>{0});
  EXPECT_EQ(r.thread_ids, std::set<ULong>{Platform::CurrentThreadId()});
  // The call already ran inside queue, so there is nothing to cancel, and the two waits below
  // return at once.
  EXPECT_EQ(pool.cancel(reinterpret_cast<void *>(7), RecordCall, &r), 0);
  pool.waitCall(reinterpret_cast<void *>(7), RecordCall, &r);
  pool.finishQueue();
}

TEST(ThreadPoolTest, SingleElementRunsOnTheCaller) {
  ThreadPool pool;
  pool.create(false, 4);
  Record r;
  pool.processRange(1, RecordIndex, &r);
  EXPECT_EQ(r.values, std::vector<Int>{0});
  // The index is 0 although there are four workers; the thread id shows that the caller ran the
  // element.
  EXPECT_EQ(r.thread_indexes, std::set<Int>{0});
  EXPECT_EQ(r.thread_ids, std::set<ULong>{Platform::CurrentThreadId()});
}

TEST(ThreadPoolTest, EveryIndexRunsOnceWhateverTheSplit) {
  ThreadPool pool;
  pool.create(false, 4);
  // The limits include none at all, zero and more than the pool has. Each combination must still
  // cover all 5000 elements.
  struct Split {
    Int max_threads;
    Bool joins;
  } splits[] = {{-1, true}, {-1, false}, {2, false}, {3, true}, {0, true}, {9, true}};
  for (const Split &s : splits) {
    std::vector<std::atomic<Int>> hits(5000);
    pool.processRange(
        Int(hits.size()),
        [](Int index, void *user, Int thread_index) {
          auto &h = *static_cast<std::vector<std::atomic<Int>> *>(user);
          ++h[size_t(index)];
          EXPECT_GE(thread_index, 0);
          // Four workers use 0 to 3, and a caller that joins in uses 4.
          EXPECT_LE(thread_index, 4);
        },
        &hits, s.max_threads, s.joins);
    // Counts the bad elements and checks once, so a failure does not print thousands of lines.
    Int wrong = 0;
    for (auto &h : hits) wrong += h.load() != 1;
    EXPECT_EQ(wrong, 0) << s.max_threads << " " << s.joins;
  }
}

TEST(ThreadPoolTest, ArraysPassElementsOrTheirPointers) {
  ThreadPool pool;
  pool.create(false, 3);
  struct Item {
    Int value;
    Int twice;
    // The padding makes an element wider than its used fields, so a wrong step between elements
    // would show.
    Int pad[3];
  };
  std::vector<Item> items(1000);
  std::vector<Item *> pointers;
  for (Int i = 0; i < 1000; ++i) {
    items[size_t(i)].value = i;
    // The pointers run backwards, so taking the pointer array for the items themselves could not
    // give the right sums.
    pointers.push_back(&items[size_t(999 - i)]);
  }
  auto twice = [](void *element, void *, Int) {
    Item &item = *static_cast<Item *>(element);
    item.twice += 2 * item.value;
  };
  pool.processArray(items.data(), 1000, Int(sizeof(Item)), twice);
  // The last argument says that the array holds pointers: the function gets each stored pointer,
  // not the address of its place in the array.
  pool.processArray(pointers.data(), 1000, Int(sizeof(Item *)), twice, nullptr, -1, true, true);
  Int wrong = 0;
  // Each pass adds twice the value, so an element visited once by both passes holds four times its
  // value.
  for (const Item &item : items) wrong += item.twice != 4 * item.value;
  EXPECT_EQ(wrong, 0);
}

// The first element of each side holds on until the other side has run one, so both take part.
struct TwoSided {
  Record record;
  // Both events stay on, so a side that arrives late still sees that the other one has run.
  SyncEvent caller_ran{false}, worker_ran{false};
  std::atomic<Bool> caller_started{false}, worker_started{false};
  Int caller_index;
};
void TwoSidedElement(Int index, void *user, Int thread_index) {
  TwoSided &t = *static_cast<TwoSided *>(user);
  t.record.add(index, thread_index);
  Bool caller = thread_index == t.caller_index;
  (caller ? t.caller_ran : t.worker_ran).signal();
  // The exchange returns the old value, so only the first element of each side waits. The signal
  // above comes first; if both sides waited before signalling, neither would go on.
  if (!(caller ? t.caller_started : t.worker_started).exchange(true)) {
    // The limit turns a missing partner into a failed check instead of a hang.
    EXPECT_TRUE((caller ? t.worker_ran : t.caller_ran).wait(10000));
  }
}

TEST(ThreadPoolTest, TwoThreadLimitWithTheCallerWakesOneWorker) {
  ThreadPool pool;
  pool.create(false, 4);
  while (pool.idle() < 4) std::this_thread::yield();  // every worker waits for work
  TwoSided t;
  t.caller_index = pool.threads();
  // A limit of 2 that includes the caller leaves room for one worker, although four are idle.
  pool.processRange(100, TwoSidedElement, &t, 2, true);
  EXPECT_EQ(t.record.values.size(), 100u);
  ASSERT_EQ(t.record.thread_indexes.size(), 2u);
  EXPECT_EQ(*t.record.thread_indexes.rbegin(), 4);  // the caller's index is the thread count
  EXPECT_LT(*t.record.thread_indexes.begin(), 4);
}

// A call that holds its worker until released.
struct Gate {
  SyncEvent started{false};
  SyncEvent release{false};
  std::atomic<Bool> finished{false};
};
// Signals that it runs, then holds its worker until the test opens the gate; finished is set only
// after that.
void GateCall(void *data, void *, Int) {
  Gate &g = *static_cast<Gate *>(data);
  g.started.signal();
  g.release.wait();
  g.finished = true;
}

// A call that waits, from its worker, for another call it queued.
struct Nested {
  ThreadPool *pool;
  Gate inner;
};
void NestedOuterCall(void *data, void *, Int) {
  Nested &n = *static_cast<Nested *>(data);
  // The outer call keeps its own worker while it waits, so the inner one needs the pool's second
  // worker.
  n.pool->queue(&n.inner, GateCall);
  n.pool->waitCall(&n.inner, GateCall);
}

TEST(ThreadPoolTest, WaitersOfDifferentCallsAllWakeWhenTheirCallEnds) {
  // The caller waits for the outer call while the outer call waits for the inner one: the
  // inner call's end must wake its waiter even though the caller's own wait goes on.
  for (Int round = 0; round < 40; ++round) {
    ThreadPool pool;
    pool.create(false, 2);
    Nested n{&pool, {}};
    pool.queue(&n, NestedOuterCall);
    n.inner.started.wait();
    std::thread release([&] {
      // The pause gives the test and the outer call time to reach their waits, so that the inner
      // call usually ends with both of them waiting.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      n.inner.release.signal();
    });
    pool.waitCall(&n, NestedOuterCall);
    // The helper thread uses n by reference and must be over before the round's locals go.
    release.join();
    ASSERT_TRUE(n.inner.finished) << round;
  }
}

TEST(ThreadPoolTest, OrderedQueueIsFirstInFirstOutOtherwiseLastInFirstOut) {
  for (Bool ordered : {true, false}) {
    ThreadPool pool;
    pool.create(ordered, 1);
    Gate gate;
    pool.queue(&gate, GateCall);
    gate.started.wait();  // the one worker is busy while the calls queue up
    Record r;
    for (intptr_t i = 1; i <= 5; ++i) pool.queue(reinterpret_cast<void *>(i), RecordCall, &r);
    // All five calls are queued by now; opened earlier, the worker could take some before the rest
    // arrive and mix up the order.
    gate.release.signal();
    // Waits for each call by its identity, so the order of these waits has no effect on the
    // recorded values.
    for (intptr_t i = 1; i <= 5; ++i) pool.waitCall(reinterpret_cast<void *>(i), RecordCall, &r);
    std::vector<Int> expected = ordered ? std::vector<Int>{1, 2, 3, 4, 5} : std::vector<Int>{5, 4, 3, 2, 1};
    EXPECT_EQ(r.values, expected) << ordered;
    EXPECT_EQ(r.thread_indexes, std::set<Int>{0});
  }
}

TEST(ThreadPoolTest, CancelTakesOnlyCallsNotYetRunningAndWaitCallWaitsForTheRest) {
  ThreadPool pool;
  pool.create(true, 1);
  Gate gate;
  pool.queue(&gate, GateCall);
  gate.started.wait();
  EXPECT_EQ(pool.cancel(&gate, GateCall), 0);  // taken already
  Record r;
  pool.queue(reinterpret_cast<void *>(1), RecordCall, &r);
  pool.queue(reinterpret_cast<void *>(2), RecordCall, &r);
  pool.queue(reinterpret_cast<void *>(1), RecordCall, &r);
  // A call is identified by its data, function and user together, and all equal ones are taken
  // out: both with data 1 go, the one with 2 stays.
  EXPECT_EQ(pool.cancel(reinterpret_cast<void *>(1), RecordCall, &r), 2);
  EXPECT_EQ(pool.cancel(reinterpret_cast<void *>(1), RecordCall, nullptr), 0);  // the user differs

  // Opened from another thread, since this one may already be blocked in waitCall.
  std::thread releaser([&] { gate.release.signal(); });
  pool.waitCall(&gate, GateCall);
  EXPECT_TRUE(gate.finished.load());
  releaser.join();
  pool.waitCall(reinterpret_cast<void *>(2), RecordCall, &r);
  EXPECT_EQ(r.values, std::vector<Int>{2});
}

TEST(ThreadPoolTest, FinishQueueRunsEverythingAndWaitsForRunningCalls) {
  ThreadPool pool;
  pool.create(true, 2);
  Gate gate;
  pool.queue(&gate, GateCall);
  gate.started.wait();
  Record r;
  // One worker is held by the gate, so the other runs these calls while the queue still fills.
  for (intptr_t i = 0; i < 2000; ++i) pool.queue(reinterpret_cast<void *>(i), RecordCall, &r);
  std::thread releaser([&] { gate.release.signal(); });
  pool.finishQueue();
  releaser.join();
  EXPECT_TRUE(gate.finished.load());
  EXPECT_EQ(r.values.size(), 2000u);
  std::set<Int> distinct(r.values.begin(), r.values.end());
  // The right total together with as many distinct values means that no call was lost and none ran
  // twice.
  EXPECT_EQ(distinct.size(), 2000u);
}

TEST(ThreadPoolTest, WorkersAreNamedByIndexAndRecreateReplacesThem) {
  ThreadPool pool;
  // The second round creates the pool again without a stop in between and with fewer workers, so
  // leftovers of the first would show in the names.
  for (Int round = 0; round < 2; ++round) {
    Int n = round ? 2 : 3;
    pool.create(false, n, 0, u"Ko.Test #");
    EXPECT_EQ(pool.threads(), n);
    // Each call blocks until all are taken, so every worker runs exactly one.
    std::latch all(n);
    std::mutex mutex;
    std::set<std::string> names;
    struct Ctx {
      std::latch *all;
      std::mutex *mutex;
      std::set<std::string> *names;
    } ctx{&all, &mutex, &names};
    for (Int i = 0; i < n; ++i)
      pool.queue(
          nullptr,
          [](void *, void *user, Int thread_index) {
            Ctx &c = *static_cast<Ctx *>(user);
            char name[16];
            Platform::ThreadName(Platform::CurrentThreadId(), name);
            {
              // The mutex is let go before the latch. Held across it, the other workers could not
              // add their names, and the latch would never open.
              std::lock_guard<std::mutex> guard(*c.mutex);
              c.names->insert(std::string(name) + "=" + std::to_string(thread_index));
            }
            c.all->arrive_and_wait();
          },
          &ctx);
    while (pool.idle() < n) std::this_thread::yield();  // all calls ran and the workers went idle
    std::set<std::string> expected;
    // The index is appended to the given name, so worker 0 reports "Ko.Test #0=0". The number in
    // the name and the index passed to the call must agree.
    for (Int i = 0; i < n; ++i) expected.insert("Ko.Test #" + std::to_string(i) + "=" + std::to_string(i));
    EXPECT_EQ(names, expected);
  }
  pool.stop();
  EXPECT_EQ(pool.threads(), 0);
}
}  // namespace
}  // namespace Ko
