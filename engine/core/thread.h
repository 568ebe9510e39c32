#pragma once
// Worker threads and the pool that spreads loops and queued calls over them.
#include <atomic>

#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"

namespace Ko {
namespace Platform {
struct ThreadHandle;
}

// A queued call of a ThreadPool: function(data, user, thread index).
struct ThreadCall {
  using Func = void (*)(void *data, void *user, Int thread_index);

  void *data = nullptr;
  void *user = nullptr;
  Func func = nullptr;

  Bool is() const { return func != nullptr; }
  Bool operator==(const ThreadCall &other) const {
    return data == other.data && user == other.user && func == other.func;
  }
};

// A thread that calls its function over and over until the function returns false or a stop is
// requested. It can be paused, woken, re-prioritised and killed, and started again after a kill.
class Thread {
 public:
  using Func = Bool (*)(Thread &thread);

  Thread() = default;
  Thread(const Thread &) = delete;
  Thread &operator=(const Thread &) = delete;
  ~Thread() { kill(); }

  // Kills the running thread first. A null function leaves no thread and returns true; false when
  // the system refuses a thread. Priority: -3 idle, -2 lowest, -1 below normal, 0 normal,
  // 1 above normal, 2 highest, 3 time-critical.
  Bool start(Func func, void *user = nullptr, Int priority = 0, Bool paused = false,
             const String &name = EmptyString);
  // Asks the thread to end after the current call; a paused thread is woken for it.
  void requestStop();
  // Stops the thread and waits for its end (without limit for a negative time), then resets the
  // record. False when the wait ran out, or when a thread asks to kill itself: the stop is
  // requested then, and the record stays until a later kill finds the thread ended.
  Bool kill(Int milliseconds = -1);
  void setPriority(Int priority);
  // A paused thread waits on its wake event instead of calling its function.
  void pause() { paused_ = true; }
  void resume() {
    paused_ = false;
    wake_.signal();
  }
  void wake() { wake_.signal(); }

  Bool created() const { return handle_ != nullptr; }
  Bool active() const { return active_; }
  Bool stopRequested() const { return stop_; }
  Bool paused() const { return paused_; }
  Bool waiting() const { return waiting_; }  // blocked on the wake event
  Int priority() const { return priority_; }
  // Kernel id of the thread, 0 without one.
  ULong id() const;

  void *user = nullptr;  // the user value given to start (pool threads: the pool)

 private:
  friend class ThreadPool;
  static void Body(void *record);
  void clear();

  std::atomic<Bool> stop_{false}, paused_{false}, waiting_{false}, active_{false};
  SByte priority_ = 0;
  ULong ordinal_ = 0;  // its place among the threads started
  Platform::ThreadHandle *handle_ = nullptr;
  Func func_ = nullptr;
  SyncEvent wake_{true};
  ThreadCall call_;  // pool threads: the queued call being run, guarded by the pool's queue lock
};

// Names a thread of this process by its id (cut to what the system keeps).
void SetThreadName(const String &name, ULong thread_id);

// A fixed set of threads that serves parallel loops (the caller waits for the whole loop) and a
// queue of independent calls (the caller may wait for one call or for the whole queue).
class ThreadPool {
 public:
  using RangeFunc = void (*)(Int index, void *user, Int thread_index);
  using ArrayFunc = void (*)(void *element, void *user, Int thread_index);

  ThreadPool() = default;
  ThreadPool(const ThreadPool &) = delete;
  ThreadPool &operator=(const ThreadPool &) = delete;
  ~ThreadPool() { stop(); }

  // Replaces the threads with `threads` new ones named name + index. Ordered pools take queued
  // calls first in, first out; the others last in, first out.
  void create(Bool ordered, Int threads, Int priority = 0, const String &name = EmptyString);
  // Ends and frees every thread and drops the queue.
  void stop();

  Int threads() const { return thread_count_; }
  Bool ordered() const { return ordered_; }
  // Workers that wait for work and have none coming.
  Int idle() { return work_.waiting(); }

  // Runs func(index, user, thread index) for 0..count-1 and returns when all have run. At most
  // max_threads take part (threads() when negative), the caller among them when it joins; a
  // caller that joins works with thread index = threads(). Fewer than two run it all on the
  // caller, in order, with thread index 0.
  void processRange(Int count, RangeFunc func, void *user = nullptr, Int max_threads = -1,
                    Bool caller_joins = true);
  // The same over count elements stride bytes apart; with `pointers` the element argument is the
  // pointer stored at each position.
  void processArray(void *data, Int count, Int stride, ArrayFunc func, void *user = nullptr,
                    Int max_threads = -1, Bool caller_joins = true, Bool pointers = false);

  // Queues func(data, user, thread index); without threads it runs at once with thread index 0.
  void queue(void *data, ThreadCall::Func func, void *user = nullptr);
  // Removes the equal calls no thread has taken yet; returns how many.
  Int cancel(void *data, ThreadCall::Func func, void *user = nullptr);
  // Returns once no equal call is queued or running.
  void waitCall(void *data, ThreadCall::Func func, void *user = nullptr);
  // Runs queued calls on the caller until the queue is empty, then waits until none runs.
  void finishQueue();

 private:
  enum LoopKind : Byte { LOOP_RANGE, LOOP_ARRAY, LOOP_POINTERS };

  static Bool WorkerStep(Thread &thread);
  void runLoop(Int count, LoopKind kind, RangeFunc range_func, ArrayFunc array_func, void *data, Int stride,
               void *user, Int max_threads, Bool caller_joins);
  Int takeElements(Int thread_index);  // returns how many it ran
  void callElements(Int from, Int to, Int thread_index);
  Bool takeCall(ThreadCall &call);     // under queue_lock_
  Bool busy(const ThreadCall *match);  // under queue_lock_; null matches any call
  void waitUntilIdle(const ThreadCall *match);
  void finished();  // wakes the waiters after a call ended or was cancelled
  void stopThreads();

  Thread *threads_ = nullptr;
  Int thread_count_ = 0;
  Memc<ThreadCall> queue_;
  Memc<ThreadCall> caller_calls_;  // queued calls that callers of finishQueue run right now
  SyncCounter work_;               // one count wakes one idle worker
  // Every ended or cancelled call moves the generation on and wakes all waiters; each waiter
  // sleeps until the generation it read alongside its busy check has passed, so none can take
  // another's wake-up.
  std::mutex finished_mutex_;
  std::condition_variable call_finished_;
  ULong finished_generation_ = 0;
  SyncEvent loop_finished_{true};
  SyncLock queue_lock_;  // queue_, caller_calls_, read_pos_ and the workers' calls
  SyncLock loop_lock_;   // one loop at a time
  RangeFunc range_func_ = nullptr;
  ArrayFunc array_func_ = nullptr;
  void *loop_data_ = nullptr;
  void *loop_user_ = nullptr;
  LoopKind loop_kind_ = LOOP_RANGE;
  Bool ordered_ = false;
  std::atomic<Int> remaining_{0};  // loop elements not yet taken
  std::atomic<Int> done_{0};       // loop elements finished
  Int loop_count_ = 0;
  Int loop_workers_ = 0;  // threads that take part in the loop
  Int stride_ = 0;
  Int read_pos_ = 0;
};
}  // namespace Ko
