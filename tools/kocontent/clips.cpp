#include "tools/kocontent/clips.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "tools/kocontent/tunes.h"

namespace Ko::Tool {
namespace {
constexpr double Rate = 48000;
constexpr double Pi = 3.14159265358979323846;

struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // 0..1
  double range(double a, double b) { return a + (b - a) * unit(); }
  double noise() { return unit() * 2 - 1; }
  int below(int n) { return n > 0 ? int(next() % std::uint64_t(n)) : 0; }
  bool chance(double p) { return unit() < p; }
};

using Buf = std::vector<float>;
size_t Frames(double seconds) { return size_t(std::max(0.0, seconds) * Rate + 0.5); }

// A two-pole filter in the usual direct form, its coefficients set for a kind of response.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  enum Kind { Low, High, Band };
  Biquad() = default;
  Biquad(Kind k, double hz, double q) { set(k, hz, q); }
  void set(Kind k, double hz, double q) {
    hz = std::clamp(hz, 10.0, Rate * 0.45);
    const double w = 2 * Pi * hz / Rate, c = std::cos(w), a = std::sin(w) / (2 * q), n = 1 + a;
    switch (k) {
      case Low: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
      case High: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
      case Band: b0 = a, b1 = 0, b2 = -a; break;
    }
    b0 /= n, b1 /= n, b2 /= n;
    a1 = -2 * c / n, a2 = (1 - a) / n;
  }
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return y;
  }
};

// A resonator of the formant kind: unity gain at its centre.
struct Resonator {
  double a = 0, b = 0, c = 0, y1 = 0, y2 = 0;
  void set(double hz, double bw) {
    const double r = std::exp(-Pi * bw / Rate);
    b = 2 * r * std::cos(2 * Pi * hz / Rate);
    c = -r * r;
    a = 1 - b - c;
  }
  double run(double x) {
    const double y = a * x + b * y1 + c * y2;
    y2 = y1, y1 = y;
    return y;
  }
};

void Mix(Buf &out, const Buf &in, double at, double gain = 1) {
  const size_t o = Frames(at);
  if (out.size() < o + in.size()) out.resize(o + in.size());
  for (size_t i = 0; i < in.size(); ++i) out[o + i] += float(in[i] * gain);
}

void Normalize(Buf &b, double peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  const float g = float(peak / m);
  for (float &v : b) v *= g;
}

// Short fades at both ends, so that nothing clicks.
void Edges(Buf &b, double in = 0.002, double out = 0.01) {
  const size_t a = std::min(b.size(), Frames(in)), z = std::min(b.size(), Frames(out));
  for (size_t i = 0; i < a; ++i) b[i] *= float(double(i) / double(a));
  for (size_t i = 0; i < z; ++i) b[b.size() - 1 - i] *= float(double(i) / double(z));
}

// Noise through a band, shaped by an envelope of attack and exponential decay.
Buf NoiseHit(Rng &r, double seconds, Biquad::Kind kind, double hz, double q, double attack, double decay) {
  Buf b(Frames(seconds));
  Biquad f(kind, hz, q), f2(kind, hz, q);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate;
    const double env = (t < attack ? t / attack : std::exp(-(t - attack) / decay));
    b[i] = float(f2.run(f.run(r.noise())) * env);
  }
  return b;
}

// Struck modes: decaying sines of a body (wood, metal, clay), each mode its own decay.
struct Mode {
  double hz, gain, decay;
};
Buf Modes(Rng &r, double seconds, const std::vector<Mode> &modes, double click = 0.3) {
  Buf b(Frames(seconds));
  for (const Mode &m : modes) {
    const double phase = r.unit() * 2 * Pi;
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = double(i) / Rate;
      b[i] += float(m.gain * std::sin(2 * Pi * m.hz * t + phase) * std::exp(-t / m.decay));
    }
  }
  // The strike itself: a few milliseconds of bright noise.
  Buf strike = NoiseHit(r, 0.015, Biquad::High, 2500, 0.7, 0.0005, 0.003);
  Mix(b, strike, 0, click);
  return b;
}

Buf Thump(Rng &r, double hz, double decay, double seconds) {
  Buf b(Frames(seconds));
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate;
    const double f = hz * (1 + 0.6 * std::exp(-t / 0.01));  // the pitch drops as a drum's does
    phase += 2 * Pi * f / Rate;
    b[i] = float(std::sin(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.002));
  }
  (void)r;
  return b;
}

// Footsteps on boards: a dull heel, the board's knock, a scuff of the sole.
Buf Footstep(Rng &r) {
  Buf b;
  Mix(b, Thump(r, r.range(70, 110), 0.035, 0.2), 0, 1.0);
  Mix(b, NoiseHit(r, 0.12, Biquad::Band, r.range(350, 700), 1.2, 0.001, 0.025), 0.002, 1.6);
  Mix(b, Modes(r, 0.15, {{r.range(180, 260), 0.3, 0.04}, {r.range(420, 600), 0.2, 0.025}}, 0.1), 0.001, 0.8);
  Mix(b, NoiseHit(r, 0.12, Biquad::High, 3000, 0.7, 0.02, 0.03), 0.03, 0.15);
  return b;
}

// A hinge that creaks: stick-slip pulses whose rate wanders, through the door's wooden ring.
Buf Creak(Rng &r, double seconds) {
  Buf b(Frames(seconds));
  Resonator w1, w2, w3;
  w1.set(r.range(500, 800), 60);
  w2.set(r.range(1100, 1600), 90);
  w3.set(r.range(2200, 2900), 140);
  const double f0 = r.range(35, 70), f1 = r.range(60, 140), wob = r.range(3, 7);
  double phase = 1;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate, k = t / seconds;
    const double rate = f0 + (f1 - f0) * k + 12 * std::sin(2 * Pi * wob * t);
    phase += rate / Rate;
    double x = 0;
    if (phase >= 1) phase -= 1, x = 1 + 0.3 * r.noise();
    const double env = std::sin(Pi * std::min(1.0, k)) * (0.6 + 0.4 * std::sin(2 * Pi * 1.7 * t));
    b[i] = float((w1.run(x) + 0.7 * w2.run(x) + 0.4 * w3.run(x)) * env);
  }
  return b;
}

Buf Door(Rng &r) {
  Buf b;
  const double creak = r.range(0.45, 0.9);
  Buf hinge = Creak(r, creak);
  Normalize(hinge, 1.0);
  Mix(b, hinge, 0, 1.0);
  // The latch, then the leaf knocking against its frame.
  Mix(b, Modes(r, 0.12, {{r.range(1800, 2600), 0.4, 0.02}, {r.range(3300, 4200), 0.25, 0.012}}, 0.4), 0.02, 0.5);
  Mix(b, Thump(r, r.range(90, 130), 0.04, 0.2), creak - 0.05, 0.5);
  Mix(b, NoiseHit(r, 0.15, Biquad::Band, 400, 1.0, 0.001, 0.04), creak - 0.05, 1.5);
  return b;
}

// Coins: a few clinks of inharmonic metal, bright and short.
Buf Coins(Rng &r, int count) {
  Buf b;
  double at = 0;
  for (int i = 0; i < count; ++i) {
    const double f = r.range(2600, 4200);
    Mix(b, Modes(r, 0.35, {{f, 0.5, 0.12}, {f * 1.59, 0.35, 0.09}, {f * 2.33, 0.25, 0.06}, {f * 2.94, 0.15, 0.05}}, 0.5), at,
        r.range(0.6, 1.0));
    at += r.range(0.05, 0.13);
  }
  return b;
}

// Clay: a plate or a mug set down, a lower and duller ring than metal.
Buf Clay(Rng &r, double low) {
  return Modes(r, 0.3, {{low, 0.5, 0.05}, {low * 2.7, 0.3, 0.03}, {low * 4.1, 0.2, 0.02}}, 0.6);
}

Buf Eating(Rng &r) {
  Buf b;
  // Cutlery on a plate, then chewing: soft crunchy bursts.
  Mix(b, Modes(r, 0.25, {{r.range(3000, 4000), 0.4, 0.04}, {r.range(5200, 6200), 0.2, 0.03}}, 0.3), 0, 0.7);
  Mix(b, Clay(r, r.range(900, 1300)), 0.005, 0.5);
  double at = 0.25;
  const int chews = 3 + r.below(3);
  for (int i = 0; i < chews; ++i) {
    Mix(b, NoiseHit(r, 0.12, Biquad::Band, r.range(1200, 2600), 0.8, 0.01, 0.03), at, 0.8);
    Mix(b, Thump(r, r.range(60, 90), 0.03, 0.1), at, 0.3);
    at += r.range(0.18, 0.28);
  }
  return b;
}

// A gulp: a short burst through a throat's resonance that rises as it swallows.
Buf Gulp(Rng &r) {
  Buf b(Frames(0.16));
  Resonator res;
  const double f0 = r.range(220, 320), f1 = f0 * r.range(1.4, 1.9);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate, k = t / 0.16;
    res.set(f0 + (f1 - f0) * k, 40);
    const double env = std::sin(Pi * k) * std::sin(Pi * k);
    b[i] = float(res.run(r.noise() * 0.3 + (i == 0 ? 1 : 0)) * env * 4);
  }
  return b;
}

Buf Drinking(Rng &r) {
  Buf b;
  double at = 0;
  const int gulps = 2 + r.below(3);
  for (int i = 0; i < gulps; ++i) {
    Mix(b, Gulp(r), at, 1.0);
    at += r.range(0.22, 0.32);
  }
  // The mug set down on the table: wood under clay.
  Mix(b, Thump(r, r.range(100, 140), 0.05, 0.25), at + 0.1, 0.7);
  Mix(b, Clay(r, r.range(600, 800)), at + 0.1, 0.6);
  Mix(b, NoiseHit(r, 0.08, Biquad::High, 2000, 0.7, 0.01, 0.04), at + 0.02, 0.2);  // a sigh of relief
  return b;
}

// A hammer on wood: a sharp knock with the wood's ring.
Buf Knock(Rng &r, double hz) {
  Buf b = Modes(r, 0.3, {{hz, 0.6, 0.05}, {hz * 2.3, 0.35, 0.03}, {hz * 4.6, 0.2, 0.015}}, 0.7);
  Mix(b, Thump(r, hz * 0.45, 0.04, 0.2), 0, 0.6);
  return b;
}

Buf Hammering(Rng &r) {
  Buf b;
  double at = 0;
  const int hits = 3 + r.below(2);
  const double hz = r.range(380, 520);
  for (int i = 0; i < hits; ++i) {
    Mix(b, Knock(r, hz * r.range(0.95, 1.05)), at, 1.0);
    Mix(b, Modes(r, 0.2, {{r.range(2800, 3400), 0.3, 0.03}}, 0.2), at, 0.3);  // the nail
    at += r.range(0.32, 0.42);
  }
  return b;
}

// A loop whose end runs into its start: the last half second fades over the first.
void MakeLoop(Buf &b, double overlap) {
  const size_t n = Frames(overlap);
  if (b.size() <= 2 * n) return;
  for (size_t i = 0; i < n; ++i) {
    const float k = float(i) / float(n);
    b[i] = b[i] * k + b[b.size() - n + i] * (1 - k);
  }
  b.resize(b.size() - n);
}

Buf Sweeping(Rng &r) {
  const double seconds = 2.4;
  Buf b(Frames(seconds + 0.3));
  Biquad f(Biquad::Band, 3500, 0.6), g(Biquad::High, 1500, 0.7);
  const double strokes = 4;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate;
    const double p = std::fmod(t * strokes / seconds, 1.0);
    const double env = std::pow(std::sin(Pi * p), 2) * (0.7 + 0.3 * r.unit());
    f.set(Biquad::Band, 2500 + 2500 * p, 0.6);
    b[i] = float(g.run(f.run(r.noise())) * env);
  }
  MakeLoop(b, 0.3);
  return b;
}

// Fire: a low roar of the flames and the crackle of the wood.
Buf Fire(Rng &r, double seconds, double crackles_per_second, double roar) {
  Buf b(Frames(seconds + 0.5));
  Biquad low(Biquad::Low, 300, 0.7), low2(Biquad::Low, 500, 0.7);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate;
    b[i] = float(low2.run(low.run(r.noise())) * roar * (0.8 + 0.2 * std::sin(2 * Pi * 0.7 * t)));
  }
  const int crackles = int(crackles_per_second * seconds);
  for (int i = 0; i < crackles; ++i) {
    const double at = r.range(0, seconds);
    Mix(b, NoiseHit(r, 0.03, Biquad::Band, r.range(1500, 6000), 1.5, 0.0003, r.range(0.002, 0.008)), at, r.range(0.3, 1.0));
  }
  MakeLoop(b, 0.5);
  return b;
}

// Cooking over a fire: the fire, a pot's sizzle and a bubble now and then.
Buf Cooking(Rng &r) {
  Buf b = Fire(r, 4, 6, 0.6);
  Buf sizzle(b.size());
  Biquad hp(Biquad::High, 4000, 0.7);
  for (size_t i = 0; i < sizzle.size(); ++i) {
    const double t = double(i) / Rate;
    sizzle[i] = float(hp.run(r.noise()) * (0.25 + 0.1 * std::sin(2 * Pi * 3.1 * t)) * (r.chance(0.3) ? 1.5 : 1));
  }
  Mix(b, sizzle, 0, 0.5);
  for (int i = 0; i < 10; ++i) Mix(b, Gulp(r), r.range(0, 3.6), 0.25);  // bubbles of the pot
  MakeLoop(b, 0.3);
  return b;
}

Buf Buzzing(Rng &r) {
  const double seconds = 3.5;
  Buf b(Frames(seconds + 0.5));
  for (int bee = 0; bee < 7; ++bee) {
    const double f = r.range(190, 260), wob = r.range(2, 6), depth = r.range(5, 15);
    double phase = r.unit();
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = double(i) / Rate;
      phase += (f + depth * std::sin(2 * Pi * wob * t)) / Rate;
      phase -= std::floor(phase);
      b[i] += float((2 * phase - 1) * (0.6 + 0.4 * std::sin(2 * Pi * (0.3 + 0.1 * bee) * t)));
    }
  }
  Biquad bp(Biquad::Band, 900, 0.5), lp(Biquad::Low, 3000, 0.7);
  for (float &v : b) v = float(lp.run(bp.run(v)));
  MakeLoop(b, 0.5);
  return b;
}

// Cloth shaken and smoothed: soft rustles.
Buf Rustle(Rng &r) {
  Buf b;
  double at = 0;
  for (int i = 0; i < 5; ++i) {
    Mix(b, NoiseHit(r, 0.4, Biquad::Band, r.range(1500, 3500), 0.5, r.range(0.03, 0.08), r.range(0.06, 0.15)), at, r.range(0.5, 1));
    at += r.range(0.15, 0.35);
  }
  Mix(b, Thump(r, 80, 0.05, 0.2), 0.3, 0.3);  // the pillow patted
  return b;
}

Buf Squeak(Rng &r) {
  Buf b;
  double at = 0;
  const int n = 2 + r.below(2);
  for (int k = 0; k < n; ++k) {
    const double len = r.range(0.05, 0.12), f0 = r.range(3200, 4500), f1 = f0 * r.range(1.1, 1.4);
    Buf s(Frames(len));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = double(i) / Rate, q = t / len;
      phase += 2 * Pi * (f0 + (f1 - f0) * std::sin(Pi * q)) / Rate;
      s[i] = float(std::sin(phase) * std::sin(Pi * q) + 0.15 * std::sin(2 * phase) * std::sin(Pi * q));
    }
    Mix(b, s, at);
    at += len + r.range(0.03, 0.1);
  }
  return b;
}

// Chopping on a board: a knife's sharp knock in wood.
Buf Chopping(Rng &r) {
  Buf b;
  double at = 0;
  const int n = 4 + r.below(3);
  for (int i = 0; i < n; ++i) {
    Mix(b, Knock(r, r.range(700, 900)), at, 0.8);
    Mix(b, NoiseHit(r, 0.05, Biquad::High, 5000, 0.7, 0.001, 0.006), at, 0.4);
    at += r.range(0.16, 0.24);
  }
  return b;
}

// Tending: water poured into a trough, a little splashing.
Buf Pouring(Rng &r) {
  const double seconds = 1.4;
  Buf b(Frames(seconds));
  Resonator res;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / Rate, k = t / seconds;
    res.set(r.range(500, 1600) * (1 + k), 120);
    const double env = std::min(1.0, t / 0.1) * std::min(1.0, (seconds - t) / 0.3);
    b[i] = float((res.run(r.noise()) * 0.8 + (r.chance(0.002) ? r.noise() : 0)) * env);
  }
  for (int i = 0; i < 12; ++i) Mix(b, Gulp(r), r.range(0.1, 1.2), 0.3);
  return b;
}

Buf Click(Rng &r) {
  Buf b = Modes(r, 0.06, {{1800, 0.5, 0.006}, {3600, 0.3, 0.004}}, 0.8);
  Mix(b, Thump(r, 400, 0.008, 0.03), 0, 0.4);
  return b;
}

Buf Punch(Rng &r) {
  Buf b;
  Mix(b, Thump(r, r.range(70, 100), 0.05, 0.25), 0, 1.0);
  Mix(b, NoiseHit(r, 0.1, Biquad::Band, r.range(800, 1500), 0.8, 0.001, 0.02), 0, 1.2);  // the slap
  Mix(b, NoiseHit(r, 0.15, Biquad::Low, 400, 0.7, 0.002, 0.04), 0, 0.8);
  return b;
}

Buf Whoosh(Rng &r) {
  const double seconds = r.range(0.25, 0.4);
  Buf b(Frames(seconds));
  Biquad f(Biquad::Band, 500, 1.2);
  for (size_t i = 0; i < b.size(); ++i) {
    const double k = double(i) / double(b.size());
    f.set(Biquad::Band, 400 + 2400 * std::sin(Pi * k), 1.5);
    b[i] = float(f.run(r.noise()) * std::pow(std::sin(Pi * k), 2));
  }
  return b;
}

// Voices -------------------------------------------------------------------------------------------
struct Vowel {
  double f1, f2, f3;
};
constexpr Vowel Vowels[] = {{730, 1090, 2440}, {530, 1840, 2480}, {300, 2250, 3000}, {570, 840, 2410},
                            {320, 870, 2240},  {500, 1450, 2500}, {400, 1650, 2350}};  // a e i o u schwa y
enum Consonant { None, Plosive, Fricative, Sh, Nasal, Liquid, Breath };

struct Speaker {
  double pitch;       // Hz
  double formants;    // scale of the vowel formants (1 men, about 1.17 women)
  double breath;      // aspiration in the voice, 0..1
  bool polish = false;
};

// A formant voice: a glottal pulse train (its pitch and loudness drawn per sample from a
// contour) through four resonators in a row, with noise for breath and consonants.
struct Voice {
  Rng &r;
  Speaker sp;
  Buf out;
  Resonator f[4];
  double phase = 0, cur[3] = {500, 1500, 2500};
  Biquad hiss{Biquad::High, 3500, 0.7}, shh{Biquad::Band, 2800, 1.2}, low{Biquad::Low, 400, 0.7};
  Voice(Rng &rng, const Speaker &s) : r(rng), sp(s) {}

  double glottal(double f0) {
    phase += f0 / Rate;
    if (phase >= 1) phase -= 1;
    // Rosenberg's pulse: a smooth opening, a quicker closing, then closed.
    const double open = 0.45, close = 0.17;
    if (phase < open) return 0.5 * (1 - std::cos(Pi * phase / open));
    if (phase < open + close) return std::cos(0.5 * Pi * (phase - open) / close);
    return 0;
  }

  // One stretch of sound: a vowel (or none), its loudness, the pitch from p0 to p1, and the
  // consonant noise mixed in.
  void segment(double seconds, int vowel, double amp0, double amp1, double p0, double p1, Consonant c) {
    const size_t n = Frames(seconds);
    const Vowel v = vowel >= 0 ? Vowels[vowel] : Vowel{cur[0] / sp.formants, cur[1] / sp.formants, cur[2] / sp.formants};
    double prev = 0;
    for (size_t i = 0; i < n; ++i) {
      const double k = n > 1 ? double(i) / double(n - 1) : 0;
      if (i % 32 == 0) {
        // Glide toward the vowel's formants over some 30 ms.
        const double glide = std::min(1.0, 32 / (0.03 * Rate));
        const double target[3] = {v.f1 * sp.formants, v.f2 * sp.formants, v.f3 * sp.formants};
        for (int j = 0; j < 3; ++j) cur[j] += (target[j] - cur[j]) * glide;
        f[0].set(c == Nasal ? 280 : cur[0], c == Nasal ? 100 : 80);
        f[1].set(cur[1], 110);
        f[2].set(cur[2], 160);
        f[3].set(3500 * sp.formants, 250);
      }
      const double pitch = (p0 + (p1 - p0) * k) * (1 + 0.01 * r.noise());
      const double amp = amp0 + (amp1 - amp0) * k;
      double voiced = c == Plosive || c == Fricative || c == Sh || c == Breath ? 0 : 1;
      double g = glottal(pitch);
      const double dg = g - prev;  // the source's slope carries its brightness
      prev = g;
      double src = voiced * dg * 8 + (sp.breath * 0.06 + (c == Breath ? 0.5 : 0)) * r.noise();
      double y = src;
      for (Resonator &res : f) y = res.run(y);
      if (c == Nasal) y = low.run(y) * 1.5;
      double noise = 0;
      if (c == Fricative) noise = hiss.run(r.noise()) * 0.35;
      if (c == Sh) noise = shh.run(r.noise()) * 0.45;
      if (c == Plosive) noise = (k < 0.3 ? 0 : hiss.run(r.noise()) * 0.6 * std::exp(-(k - 0.3) * 12));
      out.push_back(float(y * amp * 2.5 + noise * std::max(amp0, amp1)));
    }
  }
  void pause(double seconds) { out.resize(out.size() + Frames(seconds)); }
};

Consonant PickConsonant(Rng &r, bool polish) {
  const int roll = r.below(polish ? 12 : 10);
  if (roll < 3) return Plosive;
  if (roll < 4) return Fricative;
  if (roll < 6) return Nasal;
  if (roll < 8) return Liquid;
  if (roll < 9) return Breath;
  if (roll < 10) return None;
  return Sh;  // the Polish sz and cz
}

// Babble in words and phrases: each syllable a consonant and a vowel, the pitch falling over a
// phrase with an accent on words, a pause between words and a longer one between phrases.
void Babble(Voice &v, double seconds, double energy, bool question) {
  Rng &r = v.r;
  while (double(v.out.size()) / Rate < seconds) {
    const double phraseStart = double(v.out.size()) / Rate;
    const double phrase = std::min(seconds - phraseStart, r.range(1.2, 3.2));
    if (phrase < 0.25) break;
    const double p0 = v.sp.pitch * r.range(1.05, 1.2), p1 = v.sp.pitch * r.range(0.8, 0.92);
    while (double(v.out.size()) / Rate - phraseStart < phrase) {
      const int syllables = 1 + r.below(3);
      const double accent = r.chance(0.4) ? r.range(1.1, 1.25) : 1;
      for (int s = 0; s < syllables; ++s) {
        const double k = std::min(1.0, (double(v.out.size()) / Rate - phraseStart) / phrase);
        double pitch = (p0 + (p1 - p0) * k) * (s == 0 ? accent : 1);
        if (question && k > 0.75) pitch *= 1 + (k - 0.75) * 1.6;
        const Consonant c = PickConsonant(r, v.sp.polish);
        const int vowel = r.below(v.sp.polish ? 7 : 6);
        const double amp = energy * r.range(0.7, 1.0);
        if (c != None) v.segment(r.range(0.04, 0.08), c == Plosive ? -1 : vowel, c == Plosive ? 0 : amp * 0.4, amp * 0.5, pitch, pitch, c);
        v.segment(r.range(0.08, 0.17), vowel, amp * 0.6, amp, pitch, pitch * r.range(0.96, 1.02), None);
        v.segment(0.03, vowel, amp, 0, pitch, pitch * 0.97, None);
      }
      v.pause(r.range(0.04, 0.12));
    }
    v.pause(r.range(0.2, 0.45));
  }
}

// One sound of effort or feeling: a vowel with its own pitch shape.
void Utterance(Voice &v, int vowel, double seconds, double p0, double p1, double energy, Consonant onset) {
  if (onset != None) v.segment(0.05, vowel, 0.0, energy * 0.5, p0, p0, onset);
  v.segment(seconds * 0.2, vowel, energy * 0.5, energy, p0, p0 * 1.02, None);
  v.segment(seconds * 0.6, vowel, energy, energy * 0.7, p0 * 1.02, (p0 + p1) / 2, None);
  v.segment(seconds * 0.2, vowel, energy * 0.7, 0, (p0 + p1) / 2, p1, None);
}

bool Female(const std::string &name) {
  static const char *const women[] = {"Calisterre", "Servant", "Gala", "Housekeeper", "Kii", "Letima", "Maide",
                                      "Ellisa", "Estelle", "Iduna", "Mavia", "Meilan", "Lady", "Lilith", "Lulu",
                                      "Vermelha", "Vedade", "Cutscenes", "Lektor"};
  for (const char *w : women)
    if (name.rfind(w, 0) == 0) return true;
  return false;
}

Speaker SpeakerOf(const std::string &who, bool female) {
  Rng r(SeedOf("voice/" + who));
  Speaker s;
  s.pitch = female ? r.range(185, 245) : r.range(92, 140);
  s.formants = female ? r.range(1.12, 1.22) : r.range(0.94, 1.06);
  s.breath = r.range(0.1, 0.5);
  if (who == "Kobi" || who == "Kii") s.pitch *= 1.35, s.formants *= 1.12;  // small folk
  if (who == "Thug" || who == "Bouncer" || who == "Rockburry") s.pitch *= 0.85, s.formants *= 0.94;
  return s;
}

// The speaker of a key: the word before its number ("Calisterre3" is Calisterre).
std::string SpeakerKey(const std::string &key) {
  size_t end = key.size();
  while (end > 0 && (std::isdigit(static_cast<unsigned char>(key[end - 1])) || key[end - 1] == 'A' || key[end - 1] == 'B'))
    --end;
  return key.substr(0, end);
}

bool StartsWith(const std::string &s, const char *p) { return s.rfind(p, 0) == 0; }

// The random sounds of the brawls and the moods: "<picker>.<draw>" or "<picker>.<sex>.<draw>".
bool MoodSound(const std::string &key, Rng &r, Buf &out, bool &voiced) {
  const size_t dot = key.find('.');
  if (dot == std::string::npos) return false;
  const std::string picker = key.substr(0, dot);
  const bool female = key.find(".female.") != std::string::npos;
  const int draw = std::atoi(key.substr(key.rfind('.') + 1).c_str());
  Speaker sp = SpeakerOf(key, female);
  Voice v(r, sp);
  voiced = true;
  if (picker == "fightHit") {
    out = Punch(r);
    voiced = false;
  } else if (picker == "fightMiss") {
    out = Whoosh(r);
    voiced = false;
  } else if (picker == "fightHurt") {
    Utterance(v, r.chance(0.5) ? 4 : 5, r.range(0.22, 0.4), sp.pitch * 1.5, sp.pitch * 1.2, 1.0, r.chance(0.5) ? Breath : None);
    out = v.out;
  } else if (picker == "fightKnockout") {
    Utterance(v, 0, r.range(0.7, 1.1), sp.pitch * 1.6, sp.pitch * 0.8, 1.0, Breath);
    v.pause(0.1);
    Utterance(v, 5, 0.5, sp.pitch * 0.9, sp.pitch * 0.7, 0.5, None);
    out = v.out;
  } else if (picker == "fightDown") {
    Utterance(v, 3, r.range(0.9, 1.3), sp.pitch * 0.95, sp.pitch * 0.75, 0.7, None);
    out = v.out;
  } else if (picker == "workerStart") {
    // "Right!", "Hup!", "Let's go": a word or two with energy.
    Babble(v, r.range(0.35, 0.8), 1.0, false);
    out = v.out;
  } else if (picker == "idleContent") {
    if (draw % 3 == 0) {
      // Humming a little tune, mouth closed.
      const double notes[] = {1, 1.125, 1.25, 1.5, 1.333, 1.125};
      for (int i = 0; i < 5; ++i) v.segment(r.range(0.18, 0.3), 4, 0.5, 0.5, sp.pitch * notes[r.below(6)], sp.pitch * notes[r.below(6)], Nasal);
      v.segment(0.1, 4, 0.5, 0, sp.pitch, sp.pitch, Nasal);
    } else if (draw % 3 == 1) {
      // A contented "mm-hm" and a sigh.
      v.segment(0.22, 4, 0.2, 0.6, sp.pitch * 1.0, sp.pitch * 1.1, Nasal);
      v.pause(0.05);
      v.segment(0.3, 4, 0.6, 0, sp.pitch * 1.2, sp.pitch * 0.95, Nasal);
      v.pause(0.1);
      v.segment(0.5, 0, 0.4, 0, sp.pitch, sp.pitch, Breath);
    } else {
      Babble(v, r.range(0.8, 1.4), 0.9, r.chance(0.5));
    }
    out = v.out;
  } else if (picker == "idleDiscontent") {
    if (draw % 2 == 0) {
      // "Hmph" and a long sigh.
      v.segment(0.06, 5, 0, 0.5, sp.pitch, sp.pitch, Breath);
      v.segment(0.18, 4, 0.7, 0, sp.pitch * 0.9, sp.pitch * 0.8, Nasal);
      v.pause(0.15);
      v.segment(0.7, 0, 0.6, 0, sp.pitch, sp.pitch, Breath);
    } else {
      // A grumble: low, slow and falling.
      v.sp.pitch *= 0.85;
      Babble(v, r.range(0.8, 1.3), 0.7, false);
    }
    out = v.out;
  } else {
    return false;
  }
  return true;
}
}  // namespace

ClipKind KindOfSound(const std::string &key) {
  const bool polish = key.size() > 7 && key.compare(key.size() - 7, 7, ".polish") == 0;
  const std::string base = polish ? key.substr(0, key.size() - 7) : key;
  if (StartsWith(base, "bard.") || base == "bardSong" || StartsWith(base, "Cutscenes_Music") || base == "sfxQuest")
    return ClipKind::Music;
  if (StartsWith(base, "VedadeL") || StartsWith(base, "Cutscenes_") || StartsWith(base, "Lektor_")) return ClipKind::Voice;
  // A character's bark: a name and its number ("Calisterre3").
  if (base.find('.') == std::string::npos && SpeakerKey(base) != base) return ClipKind::Voice;
  return ClipKind::Effect;
}

std::string SharedSoundKey(const std::string &key) {
  if (StartsWith(key, "Cutscenes_Music") && key.size() > 7 && key.compare(key.size() - 7, 7, ".polish") == 0)
    return key.substr(0, key.size() - 7);
  return key;
}

bool SynthesizeClip(const std::string &key, double seconds_wanted, Clip &out, std::string &error) {
  Rng r(SeedOf("sound/" + key));
  out = Clip();
  Buf b;
  const bool polish = key.size() > 7 && key.compare(key.size() - 7, 7, ".polish") == 0;
  const std::string base = polish ? key.substr(0, key.size() - 7) : key;
  bool voiced = false, loud = true;
  if (KindOfSound(key) == ClipKind::Voice) {
    const std::string who = StartsWith(base, "VedadeL") ? "Vedade" : StartsWith(base, "Cutscenes_") ? "Narrator"
                            : StartsWith(base, "Lektor_") ? "Lektor" : SpeakerKey(base);
    Speaker sp = SpeakerOf(who, Female(who) && who != "Narrator");
    sp.polish = polish;
    Voice v(r, sp);
    double seconds = seconds_wanted;
    if (seconds <= 0) seconds = StartsWith(base, "Lektor_") ? r.range(3, 6) : StartsWith(base, "VedadeL") ? r.range(1.8, 3.5) : r.range(0.9, 2.2);
    Babble(v, seconds, 1.0, r.chance(0.2));
    b = v.out;
    voiced = true;
  } else if (MoodSound(key, r, b, voiced)) {
  } else if (StartsWith(key, "character.step")) {
    b = Footstep(r);
  } else if (StartsWith(key, "door.open")) {
    b = Door(r);
  } else if (key == "guest.coin") {
    b = Coins(r, 3);
  } else if (key == "guestToiletFee") {
    // A coin dropped in a wooden box.
    b = Coins(r, 1);
    Mix(b, Knock(r, 300), 0.06, 0.5);
  } else if (StartsWith(key, "guest.eat")) {
    b = Eating(r);
  } else if (StartsWith(key, "guest.drink")) {
    b = Drinking(r);
  } else if (key == "building.place") {
    b = Knock(r, r.range(250, 320));
    Mix(b, Thump(r, 70, 0.08, 0.3), 0, 0.8);
  } else if (key == "work.labour") {
    b = Hammering(r);
  } else if (key == "work.sweepLoop") {
    b = Sweeping(r);
  } else if (key == "object.fire") {
    b = Fire(r, 5, 14, 1.0);
  } else if (key == "object.workstation") {
    b = Cooking(r);
  } else if (key == "object.beehive") {
    b = Buzzing(r);
  } else if (StartsWith(key, "sleep.snore")) {
    Speaker sp = SpeakerOf(key, false);
    Voice v(r, sp);
    v.segment(r.range(0.9, 1.3), 3, 0.2, 0.9, r.range(28, 45), r.range(28, 45), Liquid);  // the rattle in
    v.pause(0.2);
    v.segment(r.range(0.8, 1.1), 5, 0.5, 0, sp.pitch, sp.pitch, Breath);  // the breath out
    b = v.out;
    loud = false;
  } else if (key == "chores.makeBed") {
    b = Rustle(r);
  } else if (StartsWith(key, "animal.ratSqueak")) {
    b = Squeak(r);
  } else if (key == "work.bakeChop") {
    b = Chopping(r);
  } else if (key == "work.care") {
    b = Pouring(r);
  } else if (key == "gui.click") {
    b = Click(r);
  } else {
    error = "no sound is made for the name \"" + key + "\"";
    return false;
  }
  // A loop's end already runs into its start; faded edges would dip at every turn.
  const bool loop = key == "object.fire" || key == "object.workstation" || key == "object.beehive" || key == "work.sweepLoop";
  if (!loop) Edges(b);
  Normalize(b, loud ? 0.89 : 0.7);
  out.samples = std::move(b);
  out.channels = 1;
  out.voice = voiced;
  return true;
}
}  // namespace Ko::Tool
