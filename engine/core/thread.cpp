#include "engine/core/thread.h"

#include "engine/core/cpu.h"
#include "engine/core/memory.h"
#include "engine/core/uid.h"
#include "engine/platform/os/threads_posix.h"

namespace Ko {
static Int ClampPriority(Int priority) { return priority < -3 ? -3 : priority > 3 ? 3 : priority; }

// Per-thread clean-up before a thread ends; nothing needs it yet.
static void ThreadCleanUp() {}

// Threads started so far. The main thread starts them in the same order in every run, so a
// thread's place in that order names it for its seeded ids.
static std::atomic<ULong> StartedThreads{0};

void Thread::Body(void *record) {
  Thread &t = *static_cast<Thread *>(record);
  UID::setThreadOrdinal(t.ordinal_);
  SetDenormalsAreZero();
  MarkProgramThread();
  while (!t.stop_) {
    if (t.paused_) {
      t.waiting_ = true;
      t.wake_.wait();
      t.waiting_ = false;
    } else if (!t.func_(t)) {
      break;
    }
  }
  ThreadCleanUp();
  t.active_ = false;
}

void Thread::clear() {
  user = nullptr;
  stop_ = paused_ = waiting_ = active_ = false;
  priority_ = 0;
  handle_ = nullptr;
  func_ = nullptr;
}

Bool Thread::start(Func func, void *user_value, Int priority, Bool paused, const String &name) {
  if (!kill()) return false;
  if (!func) return true;
  func_ = func;
  user = user_value;
  paused_ = paused;
  stop_ = false;
  active_ = true;
  priority_ = SByte(ClampPriority(priority));
  ordinal_ = StartedThreads.fetch_add(1, std::memory_order_relaxed) + 1;
  if (!Platform::ThreadCreate(handle_, Body, this, name(), priority_)) {
    clear();
    return false;
  }
  return true;
}

void Thread::requestStop() {
  if (!active_) return;
  stop_ = true;
  if (paused_) {
    paused_ = false;
    wake_.signal();
  }
}

Bool Thread::kill(Int milliseconds) {
  if (!handle_) return true;
  if (Platform::ThreadId(handle_) == Platform::CurrentThreadId()) {
    stop_ = true;  // waiting for its own end would never return
    return false;
  }
  if (active_) {
    stop_ = true;
    if (paused_) {
      paused_ = false;
      wake_.signal();
    }
    if (priority_ < 0) {  // a starved thread would take long to notice the stop
      priority_ = 0;
      Platform::ThreadSetPriority(handle_, 0);
    }
  }
  if (!Platform::ThreadJoin(handle_, milliseconds)) return false;
  wake_.reset();
  clear();
  return true;
}

void Thread::setPriority(Int priority) {
  priority = ClampPriority(priority);
  if (!active_ || !handle_ || priority == priority_) return;
  priority_ = SByte(priority);
  Platform::ThreadSetPriority(handle_, priority);
}

ULong Thread::id() const { return Platform::ThreadId(handle_); }

void SetThreadName(const String &name, ULong thread_id) { Platform::SetThreadName(thread_id, name()); }

// ---------------------------------------------------------------------------------------------
// ThreadPool

Bool ThreadPool::WorkerStep(Thread &thread) {
  ThreadPool &pool = *static_cast<ThreadPool *>(thread.user);
  Int index = Int(&thread - pool.threads_);
  Bool worked = false;
  if (pool.remaining_.load(std::memory_order_acquire) > 0) worked = pool.takeElements(index) > 0;

  ThreadCall call;
  Bool taken;
  {
    SyncLocker lock(pool.queue_lock_);
    taken = pool.takeCall(call);
    if (taken) thread.call_ = call;
  }
  if (taken) {
    call.func(call.data, call.user, index);
    {
      SyncLocker lock(pool.queue_lock_);
      thread.call_ = ThreadCall();
    }
    pool.finished();
    worked = true;
  }
  if (!worked) pool.work_.wait();
  return true;
}

void ThreadPool::callElements(Int from, Int to, Int thread_index) {
  void *user = loop_user_;
  Byte *data = static_cast<Byte *>(loop_data_);
  Long stride = stride_;
  switch (loop_kind_) {
    case LOOP_RANGE: {
      RangeFunc func = range_func_;
      for (Int i = from; i < to; ++i) func(i, user, thread_index);
    } break;
    case LOOP_ARRAY: {
      ArrayFunc func = array_func_;
      for (Int i = from; i < to; ++i) func(data + i * stride, user, thread_index);
    } break;
    case LOOP_POINTERS: {
      ArrayFunc func = array_func_;
      for (Int i = from; i < to; ++i) func(*reinterpret_cast<void **>(data + i * stride), user, thread_index);
    } break;
  }
}

// Elements go out in runs of at most 1/(2 x participants) of what is left, at least one: few
// atomic operations while much is left, single elements at the end so uneven ones still balance.
Int ThreadPool::takeElements(Int thread_index) {
  Int taken = 0, count = 0, share = 0;
  for (;;) {
    Int left = remaining_.load(std::memory_order_relaxed);
    if (left <= 0) break;
    Int run = share ? left / share : 1;
    if (run < 1) run = 1;
    Int before = remaining_.fetch_sub(run, std::memory_order_acq_rel);
    if (before <= 0) break;
    // The loop's fields were written before `remaining` and stay until every taken element is done.
    if (!taken) {
      count = loop_count_;
      share = 2 * loop_workers_;
    }
    if (run > before) run = before;
    callElements(count - before, count - before + run, thread_index);
    taken += run;
  }
  if (taken) {
    Int total = done_.fetch_add(taken, std::memory_order_acq_rel) + taken;
    if (total >= count && thread_index != thread_count_) loop_finished_.signal();
  }
  return taken;
}

void ThreadPool::runLoop(Int count, LoopKind kind, RangeFunc range_func, ArrayFunc array_func, void *data,
                         Int stride, void *user, Int max_threads, Bool caller_joins) {
  if (count <= 0) return;
  Int j = caller_joins ? 1 : 0;
  Int w = thread_count_;
  if (max_threads >= 0) w = max_threads < thread_count_ + j ? max_threads : thread_count_ + j;
  if (w > count) w = count;
  if (w <= 1) {
    for (Int i = 0; i < count; ++i) {
      Byte *at = static_cast<Byte *>(data) + Long(i) * stride;
      switch (kind) {
        case LOOP_RANGE: range_func(i, user, 0); break;
        case LOOP_ARRAY: array_func(at, user, 0); break;
        case LOOP_POINTERS: array_func(*reinterpret_cast<void **>(at), user, 0); break;
      }
    }
    return;
  }
  SyncLocker lock(loop_lock_);
  loop_kind_ = kind;
  range_func_ = range_func;
  array_func_ = array_func;
  loop_data_ = data;
  stride_ = stride;
  loop_user_ = user;
  loop_count_ = count;
  loop_workers_ = w;
  done_.store(0, std::memory_order_relaxed);
  remaining_.store(count, std::memory_order_release);
  work_.increase(w - j);
  if (caller_joins) takeElements(thread_count_);
  while (done_.load(std::memory_order_acquire) < count) loop_finished_.wait();
  done_.store(0, std::memory_order_relaxed);
  loop_count_ = 0;
}

void ThreadPool::processRange(Int count, RangeFunc func, void *user, Int max_threads, Bool caller_joins) {
  runLoop(count, LOOP_RANGE, func, nullptr, nullptr, 0, user, max_threads, caller_joins);
}

void ThreadPool::processArray(void *data, Int count, Int stride, ArrayFunc func, void *user, Int max_threads,
                              Bool caller_joins, Bool pointers) {
  runLoop(count, pointers ? LOOP_POINTERS : LOOP_ARRAY, nullptr, func, data, stride, user, max_threads,
          caller_joins);
}

Bool ThreadPool::takeCall(ThreadCall &call) {
  if (ordered_) {
    if (read_pos_ >= queue_.count()) return false;
    call = queue_[read_pos_++];
    if (read_pos_ >= queue_.count()) {
      queue_.clear();
      read_pos_ = 0;
    }
    return true;
  }
  if (!queue_.count()) return false;
  call = queue_.last();
  queue_.removeLast();
  return true;
}

void ThreadPool::queue(void *data, ThreadCall::Func func, void *user) {
  if (!thread_count_) {
    func(data, user, 0);
    return;
  }
  {
    SyncLocker lock(queue_lock_);
    // Handed-out calls are dropped in bulk rather than moving the queue on every take.
    if (read_pos_ >= 1024) {
      queue_.removeRange(0, read_pos_, true);
      read_pos_ = 0;
    }
    ThreadCall &call = queue_.New();
    call.data = data;
    call.user = user;
    call.func = func;
  }
  work_.increase(1);
}

void ThreadPool::finished() {
  {
    std::lock_guard lock(finished_mutex_);
    ++finished_generation_;
  }
  call_finished_.notify_all();
}

Int ThreadPool::cancel(void *data, ThreadCall::Func func, void *user) {
  const ThreadCall match{data, user, func};
  Int removed = 0;
  {
    SyncLocker lock(queue_lock_);
    for (Int i = queue_.count() - 1; i >= read_pos_; --i)
      if (queue_[i] == match) {
        queue_.remove(i, ordered_);
        ++removed;
      }
    if (read_pos_ >= queue_.count()) {
      queue_.clear();
      read_pos_ = 0;
    }
  }
  if (removed) finished();
  return removed;
}

Bool ThreadPool::busy(const ThreadCall *match) {
  for (Int i = read_pos_; i < queue_.count(); ++i)
    if (!match || queue_[i] == *match) return true;
  for (Int i = 0; i < thread_count_; ++i) {
    const ThreadCall &call = threads_[i].call_;
    if (call.is() && (!match || call == *match)) return true;
  }
  for (const ThreadCall &call : caller_calls_)
    if (!match || call == *match) return true;
  return false;
}

void ThreadPool::waitUntilIdle(const ThreadCall *match) {
  for (;;) {
    ULong generation;
    {
      SyncLocker lock(queue_lock_);
      if (!busy(match)) return;
      // A call ending after this check clears its record under this lock first, so it moves
      // the generation on only after it is read here.
      std::lock_guard finished_lock(finished_mutex_);
      generation = finished_generation_;
    }
    std::unique_lock lock(finished_mutex_);
    call_finished_.wait(lock, [&] { return finished_generation_ != generation; });
  }
}

void ThreadPool::waitCall(void *data, ThreadCall::Func func, void *user) {
  const ThreadCall match{data, user, func};
  waitUntilIdle(&match);
}

void ThreadPool::finishQueue() {
  for (;;) {
    ThreadCall call;
    {
      SyncLocker lock(queue_lock_);
      if (!takeCall(call)) break;
      caller_calls_.add(call);  // so that waitCall sees it running
    }
    call.func(call.data, call.user, thread_count_);
    {
      SyncLocker lock(queue_lock_);
      for (Int i = caller_calls_.count() - 1; i >= 0; --i)
        if (caller_calls_[i] == call) {
          caller_calls_.remove(i);
          break;
        }
    }
    finished();
  }
  waitUntilIdle(nullptr);
}

void ThreadPool::stopThreads() {
  remaining_.store(0);
  for (Int i = 0; i < thread_count_; ++i) threads_[i].requestStop();
  work_.increase(thread_count_);
  for (Int i = 0; i < thread_count_; ++i) threads_[i].kill();
  delete[] threads_;
  threads_ = nullptr;
  thread_count_ = 0;
}

void ThreadPool::stop() {
  stopThreads();
  queue_.freeAll();
  caller_calls_.freeAll();
  range_func_ = nullptr;
  array_func_ = nullptr;
  loop_data_ = loop_user_ = nullptr;
  loop_kind_ = LOOP_RANGE;
  ordered_ = false;
  done_.store(0);
  loop_count_ = loop_workers_ = stride_ = read_pos_ = 0;
  work_.reset();
  loop_finished_.reset();
}

void ThreadPool::create(Bool ordered, Int threads, Int priority, const String &name) {
  stop();
  ordered_ = ordered;
  if (threads <= 0) return;
  threads_ = new Thread[threads];
  thread_count_ = threads;
  for (Int i = threads - 1; i >= 0; --i)
    threads_[i].start(WorkerStep, this, priority, false, name.is() ? name + i : EmptyString);
}
}  // namespace Ko
