/*
 * Runs one frame of the main loop. Application::update refreshes time, input and display, then
 * StateUpdate switches and advances the current state and StateDraw draws and presents it; a false
 * from either sets quit. The subsystems are reached through hooks that may be null. A finished
 * frame is presented on the main thread or handed to the flip thread, with the display lock and
 * two events keeping the two from using the display at once.
 */
#include "engine/app/state.h"

#include "engine/core/cache.h"
#include "engine/core/string.h"

#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/app/sound_link.h"
#include "engine/core/chars.h"
#include "engine/core/sync.h"
#include "engine/core/timer.h"

namespace Ko {
namespace {
Bool DefaultUpdate() { return true; }
void DefaultDraw() {
  if (GameServices.defaultDraw) GameServices.defaultDraw();
}

Thread FlipThread;
SyncEvent FlipRequest;  // the main thread asks for a present
SyncEvent FlipTaken;    // the present thread holds the display lock

// StateShut requests the stop before it signals, so the thread wakes from the wait at the loop's
// end, sees the request and leaves without presenting again.
Bool FlipFunc(Thread &thread) {
  FlipRequest.wait();
  while (!thread.stopRequested()) {
    {
      SyncLocker lock(DisplayLock());
      // Signalled with the lock already held, so the main thread goes on at once but blocks at the
      // lock of its next StateDraw until this present is over.
      FlipTaken.signal();
      if (DisplayServices.present) DisplayServices.present();
    }
    FlipRequest.wait();
  }
  return false;
}

struct CacheHook {
  const Char *name;
  void (*update)();
  void (*free)();
};
// The first 13 have delayed unloads each frame, in this order.
constexpr Int kFrameCaches = 13;
CacheHook cache_hooks[] = {
    {u"Environment", nullptr, nullptr}, {u"Object", nullptr, nullptr},      {u"Mesh", nullptr, nullptr},
    {u"PhysBody", nullptr, nullptr},    {u"Water Material", nullptr, nullptr}, {u"Material", nullptr, nullptr},
    {u"Gui Skin", nullptr, nullptr},    {u"Panel", nullptr, nullptr},       {u"Panel Image", nullptr, nullptr},
    {u"Text Style", nullptr, nullptr},  {u"Font", nullptr, nullptr},        {u"ImageAtlas", nullptr, nullptr},
    {u"Image", nullptr, nullptr},       {u"Enum", nullptr, nullptr},        {u"Skeleton", nullptr, nullptr},
    {u"Animation", nullptr, nullptr},
};

CacheHook *FindCache(const Char *name) {
  if (!name) return nullptr;
  for (CacheHook &hook : cache_hooks)
    if (Compare(hook.name, name, true) == 0) return &hook;
  return nullptr;
}

void PhysicsStep() {
  if (PhysicsServices.step) PhysicsServices.step();
}
}  // namespace

State DefaultState(DefaultUpdate, DefaultDraw);
State *CurrentState = nullptr;
// Differs from the null CurrentState, so the first StateUpdate goes through the whole switch, init
// included.
State *PendingState = &DefaultState;
TimedCalls StateTimedCalls;

State &State::set() {
  PendingState = this;
  return *this;
}

State &State::set(Flt fade_time) {
  if (PendingState != this) {
    if (DisplayServices.setFade) DisplayServices.setFade(fade_time);
    PendingState = this;
  }
  return *this;
}

void TimedCalls::add(Int *handle, Func func, Flt due_time) {
  if (!func) return;
  calls_.add(Entry{handle, func, due_time});
}

void TimedCalls::update(Dbl now) {
  if (!calls_.count() || now < next_check_) return;
  // An interval of 2 seconds gives a check every 0.25 seconds, so a call may run that much late.
  // With the initial interval of 0 every update checks.
  next_check_ = Flt(now + interval_ / 8);
  // Walking backwards keeps removal from skipping entries, and a call added by a callback lands at
  // the end, behind the walk, and waits for a later check.
  for (Int i = calls_.count() - 1; i >= 0; --i) {
    if (i >= calls_.count()) continue;  // a call removed others
    // Copied and removed before it runs, because the callback may add calls and so move the
    // array's storage.
    Entry e = calls_[i];
    if (now < e.due) continue;
    calls_.remove(i);
    if (e.handle) *e.handle = -1;
    e.func(e.handle);
  }
}

Bool SetCacheHooks(const Char *name, void (*update)(), void (*free)()) {
  CacheHook *hook = FindCache(name);
  if (!hook) return false;
  hook->update = update;
  hook->free = free;
  return true;
}

void UpdateCaches() {
  CacheUpdateAll();
  // Caches kept outside the engine's cache registry hook in here.
  for (Int i = 0; i < kFrameCaches; ++i)
    if (cache_hooks[i].update) cache_hooks[i].update();
}

void FreeCache(const Char *name) {
  CacheFree(String8(name)());
  CacheHook *hook = FindCache(name);
  if (hook && hook->free) hook->free();
}

Bool StateUpdate() {
  if (PendingState != CurrentState) {
    if (CurrentState && CurrentState->shut) CurrentState->shut();
    // Set before init runs. If init itself asks for another state, this one still gets an update
    // in this frame and the switch comes in the next. A null pending state ends the loop after the
    // old state's shut.
    CurrentState = PendingState;
    if (!CurrentState) return false;
    // A failed state stays active, so the shut-down still calls its shut.
    if (CurrentState->init && !CurrentState->init()) return false;
    Time.setStateTime(0);
    Time.skipFrames(1);
    if (DisplayServices.resetAdaptation) DisplayServices.resetAdaptation(1);
  }
  if (!CurrentState || !CurrentState->update) return false;

  StateTimedCalls.update(Time.appTime());
  UpdateCaches();
  PhysicsStep();

  Dbl t0 = Time.now();
  Bool result = CurrentState->update();
  if (SoundWake) SoundWake();
  Time.setUpdateDuration(Flt(Time.now() - t0));
  return result;
}

Bool StateDraw() {
  const DisplayLink &display = DisplayServices;
  if (MainApp.minimized() || (display.isFullScreen() && !MainApp.active) ||
      (display.canDraw && !display.canDraw()))
    return true;
  // With a value of 3, frames 0, 3 and 6 are drawn and the others return early, before the display
  // lock is taken.
  if (StateDrawEvery > 1 && Time.frame() % UInt(StateDrawEvery)) return true;
  if (!CurrentState || !CurrentState->draw) return false;

  // Also the brake on the main thread: while the flip thread still presents the last frame,
  // drawing the next one waits here.
  SyncLockerCond lock(DisplayLock());
  Bool gpu_timing = RendererServices.gpuTiming && RendererServices.gpuTiming();
  auto wait_gpu = [&] {
    if (gpu_timing && display.waitGpu) display.waitGpu();
  };
  // Drains earlier GPU work before the clock starts, so that it is not counted in this frame's
  // draw duration.
  wait_gpu();
  Dbl t0 = Time.now();

  if (RendererServices.beginDraw) RendererServices.beginDraw();
  CurrentState->draw();
  // Tried here, after the present and in StateUpdate, since a step that was not due or was still
  // running earlier in the frame may be startable by now.
  PhysicsStep();
  if (RendererServices.cleanup) RendererServices.cleanup();
  if (RendererServices.endDraw) RendererServices.endDraw();

  // The overlays come after endDraw and in this order, so the drag image covers the fade and the
  // cursor lies over both.
  if (display.drawFade) display.drawFade();
  if (GuiServices.drawDragImage) GuiServices.drawDragImage();
  if (InputServices.drawCursor) InputServices.drawCursor();
  if (display.drawVr) display.drawVr();
  wait_gpu();
  Dbl t1 = Time.now();

  if (FlipThreadActive() && !display.outputOwned()) {
    // Wait only until the present thread holds the lock; never wait for it while holding it.
    lock.off();
    FlipRequest.signal();
    FlipTaken.wait();
  } else {
    if (display.present) display.present();
    wait_gpu();
    lock.off();
  }

  Dbl t2 = Time.now();
  Time.setDrawDuration(Flt(t2 - t0));
  // Without the flip thread this span covers the present and the GPU wait; with it, only the
  // hand-over.
  if (gpu_timing && RendererServices.countFrame) RendererServices.countFrame(Flt(t2 - t1));
  PhysicsStep();
  return true;
}

void StateShut() {
  if (CurrentState && CurrentState->shut) CurrentState->shut();
  CurrentState = nullptr;
  if (FlipThread.created()) {
    FlipThread.requestStop();
    FlipRequest.signal();
    FlipThread.kill();
  }
}

Bool FlipThreadCreate() { return FlipThread.start(FlipFunc, nullptr, 3, false, String(u"Ko.Display.flip")); }

Bool FlipThreadActive() { return FlipThread.active(); }

void Application::update() {
  Time.update();
  if (InputServices.update) InputServices.update();
  if (RendererServices.updateStatistics) RendererServices.updateStatistics();
  if (DisplayServices.update) DisplayServices.update();
  calls.update();
  // A failed update skips the draw, but the input's per-frame bits are still cleared below.
  if (!StateUpdate() || !StateDraw()) quit = true;
  if (InputServices.clear) InputServices.clear();
}
}  // namespace Ko
