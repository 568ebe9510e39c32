#pragma once
// The frame timer: smoothed frame step, game step, accumulated times, frames per second, and a
// precise clock of the seconds since start.
#include <atomic>

#include "engine/core/types.h"
#include "engine/math/smooth.h"

namespace Ko {
// Where the timer reads the time: ticks now, and how many ticks make a second (0 for a clock
// that counts milliseconds).
struct TimeClock {
  ULong (*ticks)() = nullptr;
  ULong frequency = 0;
  // Every frame lasts what the clock says (a test driver's clock): no frame is an outlier that
  // the timer would skip.
  Bool steady = false;
};
// The monotonic clock of the system.
TimeClock SystemClock();

// The display's vertical synchronisation switch; null until a display exists (then off).
inline Bool (*DisplaySyncOn)() = nullptr;
// Marks every playing sound so the sound thread recomputes its speed from the game speed; null
// until sound exists.
inline void (*SoundSpeedChanged)() = nullptr;

class TimeClass {
 public:
  TimeClass();

  // Takes another clock; the next create starts on it.
  void setClock(const TimeClock &clock);
  // Starts the clock.
  void create();
  // Seconds since create.
  Dbl now() const;
  // Milliseconds since create; wraps at 32 bits (after about 49.7 days).
  UInt elapsedMs() const;
  // The next n updates (at least) reuse the previous step.
  void skipFrames(Byte n) {
    if (clock_.steady) return;
    std::atomic_ref<Byte> skip(skip_);
    Byte pending = skip.load();
    while (n > pending && !skip.compare_exchange_weak(pending, n)) {
    }
  }
  // A new speed tells the sound layer; an equal one does nothing.
  void setSpeed(Flt speed);
  // The longest game step of one frame, 0 for none. A slow frame at a high speed would move
  // everything that far at once; past this the game runs behind the clock instead.
  void setMaxGameStep(Dbl seconds) { max_game_step_ = seconds > 0 ? seconds : 0; }
  // Advances one frame.
  void update();
  // Sleeps that long when positive.
  static void wait(Int milliseconds);

  // The loading thread steps the world and its animations too, so these are read whole.
  Dbl step() const { return Whole(step_); }          // frame step in seconds, smoothed
  Dbl gameStep() const { return Whole(game_step_); }  // step * speed, at most the max game step
  Dbl rawStep() const { return raw_[0]; }       // measured step of the last update
  // Sum of all steps. The caches stamp their releases with it on any thread, so it is read and
  // written whole.
  Dbl appTime() const { return Whole(app_time_); }
  Dbl stateTime() const { return state_time_; } // sum of steps since the State began
  Dbl gameTime() const { return game_time_; }   // sum of all game steps
  // Set by the game thread, read by the sound thread for its voices' pitch.
  Dbl speed() const { return Whole(speed_); }
  Flt fps() const { return fps_; }
  // Updates since create. A clock that counts frames reads it from any thread.
  UInt frame() const { return std::atomic_ref<UInt>(const_cast<UInt &>(frame_)).load(std::memory_order_relaxed); }
  Byte framesToSkip() const { return std::atomic_ref<Byte>(const_cast<Byte &>(skip_)).load(); }
  Bool counter() const { return counter_; }      // true on a ticks clock, false on a millisecond one

  void setStateTime(Dbl time) { state_time_ = time; }
  Flt updateDuration() const { return update_duration_; }
  Flt drawDuration() const { return draw_duration_; }
  void setUpdateDuration(Flt seconds) { update_duration_ = seconds; }
  void setDrawDuration(Flt seconds) { draw_duration_ = seconds; }

 private:
  static Dbl Whole(const Dbl &v) { return std::atomic_ref<Dbl>(const_cast<Dbl &>(v)).load(std::memory_order_relaxed); }
  ULong ticks() const { return clock_.ticks ? clock_.ticks() : 0; }
  UInt ms() const;

  Byte counter_ = 0;
  Byte skip_ = 0;
  UInt start_ms_ = 0;
  UInt frame_ = 0;
  UInt fps_frames_ = 0;
  Long start_count_ = 0;
  Flt fps_ = 0;
  Flt fps_window_ = 0;
  Flt update_duration_ = 0, draw_duration_ = 0;
  Dbl raw_[3] = {};  // measured steps, newest first
  alignas(8) Dbl step_ = 0;
  alignas(8) Dbl game_step_ = 0;
  Dbl last_time_ = 0;
  alignas(8) Dbl app_time_ = 0;
  Dbl state_time_ = 0;
  Dbl game_time_ = 0;
  alignas(8) Dbl speed_ = 1;
  Dbl max_game_step_ = 0;
  Dbl seconds_per_tick_ = 0;
  SmoothValue smoother_;
  TimeClock clock_;
};

extern TimeClass Time;
}  // namespace Ko
