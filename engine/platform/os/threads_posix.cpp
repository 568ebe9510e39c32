/*
 * Starts, ranks, names and joins kernel threads. ThreadCreate and ThreadStart meet through the
 * gate in ThreadHandle: the new thread publishes its kernel id and sleeps, the creator names and
 * ranks it, stores the handle and opens the gate, and then the entry runs. The record lives until
 * a successful ThreadJoin deletes it. Priorities become nice values set by thread id, which Linux
 * applies to the single thread although the call speaks of processes.
 */
#include "engine/platform/os/threads_posix.h"

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
ULong CurrentThreadId() {
  thread_local ULong id = static_cast<ULong>(gettid());
  return id;
}

struct ThreadHandle {
  pthread_t thread{};
  pid_t tid = 0;
  ThreadEntry entry = nullptr;
  void *arg = nullptr;
  // The start gate: the new thread reports its id, then waits until it is named and ranked.
  std::mutex mutex;
  std::condition_variable cond;
  Bool known = false, open = false;
};

static void *ThreadStart(void *param) {
  ThreadHandle *h = static_cast<ThreadHandle *>(param);
  {
    std::unique_lock<std::mutex> guard(h->mutex);
    h->tid = static_cast<pid_t>(CurrentThreadId());
    h->known = true;
    h->cond.notify_all();
    h->cond.wait(guard, [h] { return h->open; });
  }
  h->entry(h->arg);
  return nullptr;
}

// Priorities are nice values relative to the process's own, so "normal" is always allowed.
static int NiceOf(Int priority) {
  static const int base = [] {
    errno = 0;
    // -1 is a legal nice value, so errno, cleared beforehand, is what tells a failure apart.
    int n = getpriority(PRIO_PROCESS, 0);
    return errno ? 0 : n;
  }();
  static const int offset[7] = {19, 10, 5, 0, -5, -10, -15};
  if (priority < -3) priority = -3;
  if (priority > 3) priority = 3;
  // With a base of 5, priority -3 asks for 24 and is clamped to 19; priority 3 gives -10.
  int n = base + offset[priority + 3];
  return n < -20 ? -20 : n > 19 ? 19 : n;
}

static void ApplyPriority(pid_t tid, Int priority) {
  // Without the right to raise priorities this fails; the thread keeps the one it has.
  setpriority(PRIO_PROCESS, static_cast<id_t>(tid), NiceOf(priority));
}

Bool ThreadCreate(ThreadHandle *&handle, ThreadEntry entry, void *arg, const Char *name, Int priority) {
  handle = nullptr;
  if (!entry) return false;
  ThreadHandle *h = new ThreadHandle;
  h->entry = entry;
  h->arg = arg;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) {
    delete h;
    return false;
  }
  pthread_attr_setstacksize(&attr, 1 << 20);
  int error = pthread_create(&h->thread, &attr, ThreadStart, h);
  pthread_attr_destroy(&attr);
  if (error) {
    delete h;
    return false;
  }
  // Until the new thread has reported, h->tid is 0, and setpriority would take 0 as the calling
  // thread.
  std::unique_lock<std::mutex> guard(h->mutex);
  h->cond.wait(guard, [h] { return h->known; });
  if (name && name[0]) {
    char text[16];
    Utf16ToUtf8(name, text, sizeof text);  // whole characters only
    pthread_setname_np(h->thread, text);
  }
  ApplyPriority(h->tid, priority);
  handle = h;  // before the gate opens: the thread may look at its own record at once
  h->open = true;
  h->cond.notify_all();
  return true;
}

Bool ThreadJoin(ThreadHandle *handle, Int milliseconds) {
  if (!handle) return true;
  if (milliseconds < 0) {
    pthread_join(handle->thread, nullptr);
  } else {
    timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += milliseconds / 1000;
    end.tv_nsec += long(milliseconds % 1000) * 1000000L;
    if (end.tv_nsec >= 1000000000L) {
      end.tv_nsec -= 1000000000L;
      ++end.tv_sec;
    }
    // The deadline runs on the monotonic clock, so a change of the wall clock does not stretch the
    // wait. When the wait fails the record stays, and the handle can be joined again.
    if (pthread_clockjoin_np(handle->thread, nullptr, CLOCK_MONOTONIC, &end) != 0) return false;
  }
  delete handle;
  return true;
}

void ThreadSetPriority(ThreadHandle *handle, Int priority) {
  if (handle) ApplyPriority(handle->tid, priority);
}

ULong ThreadId(const ThreadHandle *handle) { return handle ? static_cast<ULong>(handle->tid) : 0; }

void SetThreadName(ULong thread_id, const Char *name) {
  char text[16];
  Utf16ToUtf8(name, text, sizeof text);
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%llu/comm", static_cast<unsigned long long>(thread_id));
  if (FILE *f = std::fopen(path, "w")) {
    std::fputs(text, f);
    std::fclose(f);
  }
}

void ThreadName(ULong thread_id, char (&name)[16]) {
  name[0] = 0;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%llu/comm", static_cast<unsigned long long>(thread_id));
  if (FILE *f = std::fopen(path, "r")) {
    // fgets takes 15 characters at most, so a name of full length arrives without its newline; a
    // shorter one loses it below.
    if (!std::fgets(name, sizeof name, f)) name[0] = 0;
    std::fclose(f);
    size_t n = std::strlen(name);
    if (n && name[n - 1] == '\n') name[n - 1] = 0;
  }
}
}  // namespace Ko::Platform
