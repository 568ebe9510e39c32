// The main loop and the message procedure of the main window.
#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/app/state.h"
#include "engine/app/window.h"
#include "engine/core/timer.h"
#include "engine/platform/sdl/events_sdl.h"

namespace Ko {
// Focus change waiting to be applied: -1 none, 0 lost, 1 gained. pumpMessages() applies it once
// the events are drained, so a quick loss and regain ends as the last one received.
SByte PendingActivation = -1;
// True while turn() is inside update(), false while messages are pumped.
Bool InFrame = false;
Byte CursorRefreshCount = 0;

namespace {
// Names of the files being dropped, until the drop completes.
Memc<String> drop_names;

// The window must show a current picture although no frames run.
void Paint() {
  if (!MainApp.active && !(MainApp.flags & RunInBackground)) StateDraw();
}

void CursorRefresh() {
  if (InputServices.refreshCursor) InputServices.refreshCursor();
  // Queues itself again until the count runs out. A display change sets 8, which gives nine
  // refreshes in all: eight that count down and requeue, and a last one at 0.
  if (CursorRefreshCount > 0) {
    --CursorRefreshCount;
    MainApp.calls.add(CursorRefresh);
  }
}

void Touch(InputLink::TOUCH kind, const Platform::Event &e) {
  if (InputServices.touch) InputServices.touch(kind, e.id, e.fx, e.fy, e.fdx, e.fdy, e.pressure);
}

void DropComplete(const Platform::Event &e) {
  Application &app = MainApp;
  if (app.dropCallback) {
    // Until a display maps pixels to screen units, the position stays in pixels.
    VecI2 pixel(e.x, e.y);
    Vec2 pos = DisplayServices.pixelToScreen ? DisplayServices.pixelToScreen(pixel) : Vec2(pixel);
    GuiObj *obj = GuiServices.objectAt ? GuiServices.objectAt(pos) : nullptr;
    app.dropCallback(drop_names, obj, pos);
    // The callback may have changed what is shown, and an inactive program without background
    // frames would not draw it by itself.
    if (!DisplayServices.isFullScreen() && !(app.flags & RunInBackground)) StateDraw();
  }
  // The names are freed even without a callback, so they cannot leak into the next drop.
  drop_names.freeAll();
}
}  // namespace

void WindowProc(const Platform::Event &e) {
  using namespace Platform;
  Application &app = MainApp;
  // The hooks stay null until the devices register them, hence the test before each call.
  const InputLink &input = InputServices;
  switch (e.type) {
    case EVENT_QUIT:
    case EVENT_WINDOW_CLOSE:
      if (!(app.flags & CloseDisabled)) app.close();
      break;
    case EVENT_WINDOW_MOVED:
      // A minimized, maximized or full-screen position is not stored, so windowPos keeps the place
      // of the normal window.
      if (!app.minimizedFlag && !app.maximizedFlag && !DisplayServices.isFullScreen())
        app.windowPos = VecI2(e.x, e.y) + app.borderNormal.min;
      break;
    case EVENT_WINDOW_RESIZED:
      if (!app.minimizedFlag && !DisplayServices.isFullScreen() && DisplayServices.isCreated()) {
        // The size is only noted here. pumpMessages() applies it after the events are drained, so
        // a burst of resize events costs one resize.
        app.pendingResize = VecI2(e.x, e.y);
        Paint();
      }
      break;
    case EVENT_WINDOW_MINIMIZED:
      app.minimizedFlag = true;
      app.maximizedFlag = false;
      break;
    case EVENT_WINDOW_MAXIMIZED:
      app.minimizedFlag = false;
      app.maximizedFlag = true;
      break;
    case EVENT_WINDOW_RESTORED:
      app.minimizedFlag = app.maximizedFlag = false;
      break;
    case EVENT_FOCUS_GAINED: PendingActivation = 1; break;
    case EVENT_FOCUS_LOST: PendingActivation = 0; break;
    case EVENT_WINDOW_EXPOSED: Paint(); break;
    case EVENT_KEYMAP_CHANGED:
      if (input.readLayout) input.readLayout();
      break;
    case EVENT_DISPLAY_CHANGED:
      if (DisplayServices.isCreated()) {
        CursorRefreshCount = 8;
        app.calls.add(CursorRefresh);
        if (DisplayServices.changed) DisplayServices.changed();
      }
      break;
    case EVENT_DROP_BEGIN: drop_names.freeAll(); break;
    case EVENT_DROP_FILE:
      if (app.dropCallback && e.text) drop_names.add(String(e.text));
      break;
    case EVENT_DROP_COMPLETE: DropComplete(e); break;
    case EVENT_KEY_DOWN:
      if (input.keyPush) input.keyPush(e.code, e.repeat);
      break;
    case EVENT_KEY_UP:
      if (input.keyRelease) input.keyRelease(e.code);
      break;
    case EVENT_TEXT:
      if (input.text) input.text(e.text);
      break;
    case EVENT_TEXT_EDITING:
      if (input.composition) input.composition(e.text, e.x, e.y);
      break;
    case EVENT_MOUSE_MOTION:
      // Window y grows downward; the sign is flipped so that upward movement is positive.
      if (input.mouseMove) input.mouseMove(e.x, e.y, e.dx, -e.dy);
      break;
    case EVENT_MOUSE_DOWN:
      // Button 0 activates the program at once, without waiting for the focus event, so the push
      // below reaches an active program.
      if (e.code == 0) app.setActive(true);
      if (input.mouseButton) input.mouseButton(e.code, true);
      break;
    case EVENT_MOUSE_UP:
      if (input.mouseButton) input.mouseButton(e.code, false);
      break;
    case EVENT_MOUSE_WHEEL:
      if (input.mouseWheel) input.mouseWheel(e.fx, e.fy);
      break;
    case EVENT_TOUCH_DOWN: Touch(InputLink::TOUCH_DOWN, e); break;
    case EVENT_TOUCH_MOTION: Touch(InputLink::TOUCH_MOVE, e); break;
    case EVENT_TOUCH_UP: Touch(InputLink::TOUCH_UP, e); break;
    case EVENT_JOYPADS_CHANGED:
      if (input.joypadsChanged) input.joypadsChanged();
      break;
    case EVENT_NONE:
    case EVENT_OTHER: break;
  }
}

void Application::pumpMessages() {
  // An optional pause while active: a negative activeWait waits without limit, a positive one for
  // at most that long, and 0 skips it.
  if (activeWait != 0 && active) Platform::WaitEvent(activeWait < 0 ? -1 : activeWait);
  Bool timing = false;
  UInt wait_start = 0;
  for (;;) {
    Platform::Event e;
    while (Platform::PollEvent(e)) WindowProc(e);
    // This must follow the polling and precede the test of active below, which decides whether to
    // sleep.
    if (PendingActivation >= 0) {
      setActive(PendingActivation == 1);
      PendingActivation = -1;
    }
    if (active || quit) break;
    // Inactive: sleep until an event comes, unless frames run in background.
    if (!(flags & RunInBackground) || backgroundWait < 0) {
      if (!Platform::WaitEvent(-1)) break;  // no event queue to wait on
      continue;
    }
    if (backgroundWait == 0) break;
    if (!timing) {
      timing = true;
      wait_start = Time.elapsedMs();
    }
    // The background wait is a total across events. With backgroundWait 100 and an event after 30
    // ms, the next wait gets 70, so steady events cannot hold up the frame.
    UInt spent = Time.elapsedMs() - wait_start;
    if (spent >= UInt(backgroundWait) || !Platform::WaitEvent(Int(UInt(backgroundWait) - spent))) break;
  }
  if (pendingResize.x > 0 && pendingResize.y > 0) {
    if (DisplayServices.resize) DisplayServices.resize(pendingResize.x, pendingResize.y);
    // Marks the request as done; -1 fails the test above until another resize event arrives.
    pendingResize = VecI2(-1, -1);
  }
}

Bool Application::turn() {
  if (quit) return false;
  InFrame = true;
  update();
  InFrame = false;
  // Input pumped here is seen by the update() of the next turn.
  pumpMessages();
  return !quit;
}

void Application::loop() {
  // One pump before the first frame lets it start with the pending activation, size and input
  // applied.
  pumpMessages();
  while (turn()) {
  }
}
}  // namespace Ko
