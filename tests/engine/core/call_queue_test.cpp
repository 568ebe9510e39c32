/*
 * Drives a call queue through frames and reads the outcome from a shared string: callbacks append
 * a letter each, so one comparison shows which calls ran, how often and in what order. Plain
 * callbacks get no argument, so those that use the queue reach it through a file-level pointer,
 * which the fixture sets to its own queue before each test. The thread test counts in an atomic
 * instead, because the string has no lock.
 */
#include "engine/core/call_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/program.h"

namespace Ko {
namespace {
std::string trace;
CallQueue *queue = nullptr;

void CallA() { trace += "A"; }
void CallB() { trace += "B"; }
void Requeue() {
  trace += "R";
  queue->add(&Requeue);
}
void Note(void *user) { trace += static_cast<const char *>(user); }
void Other(void *) { trace += "?"; }
void RunAgain() {
  trace += "N";
  queue->update();  // nested: runs nothing
}

class CallQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace.clear();
    queue = &q;
  }
  CallQueue q;
};

TEST_F(CallQueueTest, PlainCallQueuedTwiceRunsOnceUserCallsAsOftenAsAdded) {
  q.add(&CallA);
  q.add(&CallB);
  q.add(&CallA);
  q.add(static_cast<CallQueue::Call>(nullptr));
  q.add(&Note, const_cast<char *>("1"));
  q.add(&Note, const_cast<char *>("2"));
  q.add(&Note, const_cast<char *>("1"));
  q.add(static_cast<CallQueue::UserCall>(nullptr), nullptr);
  // Five entries are one CallA, one CallB and three Note calls: the repeated CallA and both null
  // functions add nothing, while the repeated pair of Note and "1" counts again.
  EXPECT_EQ(q.queued(), 5);
  q.update();
  EXPECT_EQ(trace, "AB121") << "plain calls first, then user calls, each in order";
  EXPECT_EQ(q.queued(), 0);
  q.update();
  EXPECT_EQ(trace, "AB121") << "a batch runs once";
  q.add(&CallA);
  q.update();
  EXPECT_EQ(trace, "AB121A") << "queued again in the next frame";
}

TEST_F(CallQueueTest, CallThatQueuesItselfRunsOncePerFrame) {
  q.add(&Requeue);
  q.update();
  EXPECT_EQ(trace, "R");
  // An entry no longer counts as queued once its batch runs, so Requeue can add itself from inside
  // its own call and waits for the next update.
  EXPECT_EQ(q.queued(), 1);
  q.update();
  q.update();
  EXPECT_EQ(trace, "RRR");
}

TEST_F(CallQueueTest, RemoveTakesOutEveryEqualPairOnly) {
  // Two arrays give two distinct addresses, so the pairs differ in their user pointer although the
  // function is the same.
  char u1[] = "x", u2[] = "y";
  q.add(&Note, u1);
  q.add(&Note, u2);
  q.add(&Note, u1);
  q.remove(&Note, u2);
  q.remove(&Note, nullptr);  // not queued: nothing changes
  q.remove(&Other, u1);
  EXPECT_EQ(q.queued(), 2);
  q.update();
  EXPECT_EQ(trace, "xx");

  trace.clear();
  q.add(&Note, u1);
  q.add(&Note, u2);
  q.remove(&Note, u1);
  q.update();
  EXPECT_EQ(trace, "y") << "the rest keeps its order";
  q.remove(&Note, u2);  // on an empty queue
  EXPECT_EQ(q.queued(), 0);
}

TEST_F(CallQueueTest, NestedUpdateRunsNothing) {
  q.add(&RunAgain);
  q.add(&CallA);
  q.update();
  EXPECT_EQ(trace, "NA");
}

TEST_F(CallQueueTest, UnlockedQueueKeepsDuplicates) {
  q.addUnlocked(&CallA);
  q.addUnlocked(&CallA);
  q.addUnlocked(&Note, const_cast<char *>("u"));
  q.updateUnlocked();
  EXPECT_EQ(trace, "AAu");
  q.updateUnlocked();
  EXPECT_EQ(trace, "AAu");
}

std::atomic<int> hits{0};
void Hit(void *) { hits.fetch_add(1); }

TEST_F(CallQueueTest, CallsFromOtherThreadsLandInACompleteFrame) {
  hits = 0;
  constexpr int kThreads = 4, kCalls = 2000;
  std::vector<std::thread> threads;
  std::atomic<bool> done{false};
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kCalls; ++i) q.add(&Hit, nullptr);
    });
  std::thread owner([&] {
    while (!done) q.update();
    // A call can arrive after the last pass of the loop and before done is seen; this final update
    // picks it up. It suffices because done is set only after all adding threads have been joined.
    q.update();
  });
  for (std::thread &t : threads) t.join();
  done = true;
  owner.join();
  EXPECT_EQ(hits.load(), kThreads * kCalls);
}

TEST_F(CallQueueTest, DelDropsWhatIsQueuedAndGivesBackTheLists) {
  Int before = MemBlocks();
  q.add(&Requeue);
  q.add(&Note, const_cast<char *>("1"));
  q.update();  // the running lists are allocated too
  q.add(&Note, const_cast<char *>("2"));
  ASSERT_GT(MemBlocks(), before);
  q.del();
  EXPECT_EQ(MemBlocks(), before);
  EXPECT_EQ(q.queued(), 0);
  q.update();
  // Only the batch that ran left a trace: the requeued Requeue and the Note with "2" were dropped
  // by del.
  EXPECT_EQ(trace, "R1");
  q.add(&CallA);  // still usable
  q.update();
  EXPECT_EQ(trace, "R1A");
  q.del();
}

TEST(MainCallsTest, TheMainThreadOwnsAQueue) {
  trace.clear();
  MainCalls().add(&CallB);
  MainCalls().update();
  EXPECT_EQ(trace, "B");
}
}  // namespace
}  // namespace Ko
