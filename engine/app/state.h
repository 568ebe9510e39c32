#pragma once
// Engine states: every top-level screen is four callbacks that the frame calls, and the next
// state takes over at the start of a frame. Also the present thread and the timed callbacks.
#include "engine/core/memc.h"
#include "engine/core/thread.h"
#include "engine/core/types.h"

namespace Ko {
struct State {
  void (*draw)() = nullptr;
  Bool (*update)() = nullptr;  // false ends the program
  Bool (*init)() = nullptr;    // false ends the program
  void (*shut)() = nullptr;

  constexpr State(Bool (*update)(), void (*draw)(), Bool (*init)() = nullptr, void (*shut)() = nullptr)
      : draw(draw), update(update), init(init), shut(shut) {}

  // Makes this state the next one; the switch waits for the next frame.
  State &set();
  // The same, with a screen fade of that many seconds, unless this state is next already.
  State &set(Flt fade_time);
};

// Whose callbacks run; null until the first frame.
extern State *CurrentState;
// The state that should be active; the default state at start.
extern State *PendingState;
// Updates with nothing to do and draws with the game's default draw.
extern State DefaultState;

// Switches to the pending state, then the timed callbacks, the caches' delayed unloads, a
// physics step and the state's update. False ends the main loop.
Bool StateUpdate();
// Draws and presents one frame; skipped (true) while there is nothing to draw on, and on all but
// one frame in StateDrawEvery. False ends the main loop.
Bool StateDraw();
// 1 draws every frame; n draws one frame in n, so that a test can play a long game fast while
// it advances frame by frame as it would drawn.
inline Int StateDrawEvery = 1;
// Shut-down: the active state's shut, then the present thread ends.
void StateShut();

// The present thread "Ko.Display.flip" takes each finished frame and presents it under the
// display lock, so the main thread goes on with the next frame.
Bool FlipThreadCreate();
Bool FlipThreadActive();

// Calls that run once their due time (in application seconds) has come; checked every eighth
// of the interval. A call's handle becomes -1 before it runs.
class TimedCalls {
 public:
  using Func = void (*)(Int *handle);

  void add(Int *handle, Func func, Flt due_time);
  void setInterval(Flt seconds) { interval_ = seconds; }
  Int count() const { return calls_.count(); }
  // Runs the due calls when the time for a check has come.
  void update(Dbl now);

 private:
  struct Entry {
    Int *handle;
    Func func;
    Flt due;
  };
  Memc<Entry> calls_;
  Flt interval_ = 0, next_check_ = 0;
};
extern TimedCalls StateTimedCalls;
}  // namespace Ko
