#include "engine/math/smooth.h"

namespace Ko {
namespace {
// Weight of the value k steps back in a window of n: the smooth falloff at k / n.
constexpr Flt Weight(Int k, Int n) {
  Flt t = Flt(k) / Flt(n);
  return 1 - (3 - 2 * t) * t * t;
}
struct Window {
  Int n;
  Flt weights[8];
  Flt scale;  // reciprocal of the weight total, or of n for the plain means
};
constexpr Window MakeWeighted(Int n, Flt scale) {
  Window w{n, {}, scale};
  for (Int k = 0; k < n; ++k) w.weights[k] = Weight(k, n);
  return w;
}
constexpr Window MakePlain(Int n, Flt scale) {
  Window w{n, {}, scale};
  for (Int k = 0; k < n; ++k) w.weights[k] = 1;
  return w;
}
// Modes 1 to 8.
constexpr Window Windows[8] = {
    MakeWeighted(2, 0.6666667f), MakeWeighted(3, 0.5f), MakeWeighted(4, 0.4f), MakeWeighted(8, 0.22222222f),
    MakePlain(2, 0.5f),          MakePlain(3, 0.33333334f), MakePlain(4, 0.25f), MakePlain(8, 0.125f),
};

template <typename T> T Smooth(Byte mode, Byte &pos, T (&history)[8], const T &x) {
  if (mode < 1 || mode > 8) {
    history[0] = x;
    return x;
  }
  const Window &w = Windows[mode - 1];
  // After a switch to a shorter window the slot may lie outside it; bring it in first, so
  // that the newest value is one the window reads.
  Int p = pos % w.n;
  history[p] = x;
  T sum = T();
  if (mode <= 4) {
    for (Int k = w.n - 1; k >= 0; --k) sum += history[(p + w.n - k) % w.n] * w.weights[k];
  } else {
    for (Int i = 0; i < w.n; ++i) sum += history[i];
  }
  pos = Byte((p + 1) % w.n);
  return sum * w.scale;
}
}  // namespace

Flt SmoothValue::update(Flt x) { return Smooth(mode, pos, history, x); }

Vec2 SmoothValue2::update(const Vec2 &v) { return Smooth(mode, pos, history, v); }

Vec2 SmoothValueTime::update(const Vec2 &v, Flt dt) {
  if (!(slotTime > 0)) return Vec2();  // not set up: no window to average over
  pos &= 7;
  if (dt > 0) {
    Flt take = Min(slotTime - current, dt);
    slots[pos] += v * take;
    total = Min(total + dt, 7 * slotTime);
    current += dt;
    // Whole slots passed, kept in Flt: a long pause must not overflow an integer.
    Flt k = std::floor(current / slotTime);
    if (k >= 1) {
      // Past the whole window only the remainder matters, and fmod keeps it exact.
      current = k <= 8 ? current - k * slotTime : std::fmod(current, slotTime);
      if (current < 0) current = 0;
      Int fill = k - 1 < 7 ? Int(k - 1) : 7;
      for (Int i = 0; i < fill; ++i) {
        pos = (pos + 1) & 7;
        slots[pos] = v * slotTime;
      }
      pos = (pos + 1) & 7;
      slots[pos] = v * current;
    }
  }
  if (total == 0) return Vec2();
  Flt t = current / slotTime;
  Vec2 sum;
  for (const Vec2 &s : slots) sum += s;
  return (sum - slots[(pos + 1) & 7] * t) * (1 / total);
}
}  // namespace Ko
