#include "engine/core/timer.h"

#include "engine/core/log.h"
#include "engine/platform/os/time_posix.h"

namespace Ko {
TimeClock SystemClock() { return TimeClock{Platform::MonotonicTicks, Platform::MonotonicFrequency}; }

TimeClass::TimeClass() : clock_(SystemClock()) { smoother_.mode = 3; }

void TimeClass::setClock(const TimeClock &clock) { clock_ = clock; }

UInt TimeClass::ms() const {
  ULong t = ticks(), f = clock_.frequency;
  if (!f) return UInt(t);
  // In two parts, so that a clock of nanoseconds does not overflow the product.
  return UInt(t / f * 1000 + t % f * 1000 / f);
}

void TimeClass::create() {
  if (LogStartup) WriteLogLine(u"TimeClass.create");
  if (clock_.frequency) {
    counter_ = 1;
    seconds_per_tick_ = 1.0 / Dbl(clock_.frequency);
    start_count_ = Long(ticks());
  } else {
    counter_ = 0;
    seconds_per_tick_ = 0.001;
  }
  start_ms_ = ms();
  // A clock started again measures from here, as the first one did: no step yet, and the next
  // update finds no earlier steps.
  raw_[0] = raw_[1] = raw_[2] = 0;
  last_time_ = 0;
  std::atomic_ref<Byte>(skip_).store(0);
  std::atomic_ref<Dbl>(step_).store(0, std::memory_order_relaxed);
  std::atomic_ref<Dbl>(game_step_).store(0, std::memory_order_relaxed);
  smoother_.pos = 0;
  for (Flt &h : smoother_.history) h = 0;
  frame_ = 0;
  fps_frames_ = 0;
  fps_window_ = 0;
  fps_ = 0;
}

Dbl TimeClass::now() const {
  if (counter_) return Dbl(ticks() - ULong(start_count_)) * seconds_per_tick_;
  return Dbl(UInt(ms() - start_ms_)) * 0.001;
}

UInt TimeClass::elapsedMs() const { return ms() - start_ms_; }

void TimeClass::setSpeed(Flt speed) {
  if (Dbl(speed) == speed_) return;
  std::atomic_ref<Dbl>(speed_).store(speed, std::memory_order_relaxed);
  if (SoundSpeedChanged) SoundSpeedChanged();
}

void TimeClass::update() {
  Dbl time = now();
  Dbl raw = time - last_time_;
  // The loading thread asks for skipped frames while this runs, so the count only changes whole.
  std::atomic_ref<Byte> skip(skip_);

  // A single long frame (a load, a window drag) would jerk everything that moves by the step.
  if (!clock_.steady && !skip.load() && raw > 3 * raw_[0]) {
    Bool spike = true;
    if (DisplaySyncOn && DisplaySyncOn()) {
      Dbl r0 = raw_[0], r1 = raw_[1], r2 = raw_[2];
      Dbl jitter = (r1 > r2 ? r1 - r2 : r2 - r1) + (r0 > r1 ? r0 - r1 : r1 - r0) + (r0 > r2 ? r0 - r2 : r2 - r0);
      spike = raw > 5 * jitter;
    }
    Byte none = 0;
    if (spike) skip.compare_exchange_strong(none, 1);
  }
  raw_[2] = raw_[1];
  raw_[1] = raw_[0];
  raw_[0] = raw;
  last_time_ = time;

  Byte pending = skip.load();
  while (pending && !skip.compare_exchange_weak(pending, Byte(pending - 1))) {
  }
  if (!pending) std::atomic_ref<Dbl>(step_).store(Dbl(smoother_.update(Flt(raw))), std::memory_order_relaxed);

  std::atomic_ref<UInt>(frame_).store(frame_ + 1, std::memory_order_relaxed);
  std::atomic_ref<Dbl>(app_time_).store(app_time_ + step_, std::memory_order_relaxed);
  ++fps_frames_;
  state_time_ += step_;
  Dbl game_step = step_ * speed_;
  if (max_game_step_ > 0 && game_step > max_game_step_) game_step = max_game_step_;
  std::atomic_ref<Dbl>(game_step_).store(game_step, std::memory_order_relaxed);
  game_time_ += game_step_;

  // Every update counts against measured time, skipped or not.
  fps_window_ = Flt(fps_window_ + raw);
  if (fps_window_ >= 1) {
    fps_ = Flt(fps_frames_) / fps_window_;
    fps_window_ = 0;
    fps_frames_ = 0;
  }
}

void TimeClass::wait(Int milliseconds) { Platform::SleepMs(milliseconds); }

TimeClass Time;
}  // namespace Ko
