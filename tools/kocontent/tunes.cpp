#include "tools/kocontent/tunes.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>

namespace Ko::Tool {
namespace {
// A small generator of its own, so that no library's random numbers change a tune.
struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t next() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return n > 0 ? int(next() % std::uint64_t(n)) : 0; }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T> const T &pick(const std::vector<T> &v) { return v[size_t(below(int(v.size())))]; }
};

constexpr int Modes[4][7] = {
    {0, 2, 4, 5, 7, 9, 11},  // major
    {0, 2, 3, 5, 7, 9, 10},  // dorian
    {0, 2, 3, 5, 7, 8, 10},  // minor
    {0, 2, 4, 5, 7, 9, 10},  // mixolydian
};

// Scale degree (0 the tonic, 7 the octave above, negative below) to a MIDI key.
int KeyOf(const TunePlan &p, int degree) {
  const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int step = degree - octave * 7;
  return p.tonic + 12 * octave + Modes[p.mode][step];
}

constexpr int Channels = 5;  // lead, second, chords, bass, and the drums on MIDI channel 10
constexpr int Lead = 0, Second = 1, Chords = 2, Bass = 3, Drums = 9;

struct Meter {
  int slots;          // eighth notes a bar
  int strong;         // slots between the strong beats
  double slotBeats;   // quarter notes a slot
};

Meter MeterOf(TuneForm f) {
  switch (f) {
    case TuneForm::Jig: return {6, 3, 0.5};
    case TuneForm::Waltz: return {6, 2, 0.5};
    case TuneForm::March: return {4, 2, 0.5};
    default: return {8, 2, 0.5};
  }
}

// Rhythms of one strong beat, in slots, as the form plays them.
std::vector<std::vector<int>> CellsOf(TuneForm f, int strong) {
  switch (f) {
    case TuneForm::Jig: return {{1, 1, 1}, {1, 1, 1}, {2, 1}, {1, 1, 1}, {2, 1}, {3}};
    case TuneForm::Waltz: return {{2}, {2}, {1, 1}, {2}};
    case TuneForm::Air: return {{2}, {2}, {1, 1}, {2}, {2}};
    case TuneForm::Fanfare: return {{1, 1}, {2}, {2}};
    default: return strong == 2 ? std::vector<std::vector<int>>{{1, 1}, {1, 1}, {1, 1}, {2}, {1, 1}} : std::vector<std::vector<int>>{{2}};
  }
}

// The chords of an eight-bar part, by scale degree of their roots, one or two a bar.
std::vector<std::vector<int>> PartChords(Rng &r, const TunePlan &p, bool second_part) {
  const bool minor = p.mode == 1 || p.mode == 2;
  static const std::vector<std::vector<std::vector<int>>> majorA = {
      {{0}, {0}, {3}, {4}, {0}, {0}, {3, 4}, {0}},
      {{0}, {3}, {0}, {4}, {0}, {3}, {4}, {0}},
      {{0}, {4}, {0}, {4}, {0}, {3}, {0, 4}, {0}},
  };
  static const std::vector<std::vector<std::vector<int>>> majorB = {
      {{3}, {3}, {0}, {0}, {3}, {3}, {4}, {0}},
      {{5}, {5}, {3}, {4}, {0}, {3}, {4}, {0}},
      {{4}, {4}, {0}, {0}, {3}, {0}, {4}, {0}},
  };
  static const std::vector<std::vector<std::vector<int>>> minorA = {
      {{0}, {0}, {6}, {6}, {0}, {0}, {6, 4}, {0}},
      {{0}, {3}, {0}, {6}, {0}, {3}, {4}, {0}},
      {{0}, {6}, {0}, {4}, {0}, {6}, {4}, {0}},
  };
  static const std::vector<std::vector<std::vector<int>>> minorB = {
      {{2}, {2}, {6}, {6}, {0}, {3}, {4}, {0}},
      {{2}, {6}, {0}, {4}, {2}, {6}, {4}, {0}},
      {{5}, {5}, {2}, {6}, {0}, {3}, {6, 4}, {0}},
  };
  const auto &table = minor ? (second_part ? minorB : minorA) : (second_part ? majorB : majorA);
  return r.pick(table);
}

struct Event {
  double beat, beats;
  int channel, key, velocity;
};

struct Composer {
  const TunePlan &p;
  Rng r;
  Meter m;
  std::vector<Event> events;
  double beat = 0;  // where the next bar starts, in quarter notes

  Composer(const TunePlan &plan, std::uint64_t seed) : p(plan), r(seed), m(MeterOf(plan.form)) {}

  double barBeats() const { return m.slots * m.slotBeats; }
  void add(double at, double length, int channel, int key, int velocity) {
    if (key < 12 || key > 120 || velocity <= 0) return;
    events.push_back({at, length, channel, key, std::clamp(velocity, 1, 127)});
  }

  // One part's melody: per bar a list of (slots, degree); bars 5 and 6 echo bars 1 and 2, bar 4
  // rests on the dominant, bar 8 on the tonic.
  struct MelodyNote {
    int slots, degree;
  };
  std::vector<std::vector<MelodyNote>> melody(const std::vector<std::vector<int>> &chords, int low, int high) {
    std::vector<std::vector<MelodyNote>> bars(8);
    const auto cells = CellsOf(p.form, m.strong);
    int at = r.below(3) + (low + high) / 2 - 1;
    auto chordTone = [&](int root, int near) {
      int best = near, bestDist = 100;
      for (int octave = -2; octave <= 2; ++octave)
        for (int t : {0, 2, 4}) {
          const int d = root + t + 7 * octave;
          if (d < low || d > high) continue;
          const int dist = std::abs(d - near) + (r.chance(30) ? r.below(3) : 0);
          if (dist < bestDist) best = d, bestDist = dist;
        }
      return best;
    };
    for (int bar = 0; bar < 8; ++bar) {
      if (bar == 4 || bar == 5) {
        bars[size_t(bar)] = bars[size_t(bar - 4)];
        if (!bars[size_t(bar)].empty()) at = bars[size_t(bar)].back().degree;
        continue;
      }
      const auto &chord = chords[size_t(bar)];
      const int beats = m.slots / m.strong;
      for (int b = 0; b < beats; ++b) {
        const int root = chord[size_t(chord.size() > 1 && b >= beats / 2 ? 1 : 0)];
        const bool cadence = (bar == 3 || bar == 7) && b == beats - 1;
        if ((bar == 7 && b >= beats / 2 && m.strong == 2 && beats > 2) || (bar == 7 && b == beats - 1)) {
          // The part ends on the tonic, held.
          const int remaining = m.slots - b * m.strong;
          const int tonic = chordTone(0, at);
          bars[size_t(bar)].push_back({remaining, tonic});
          at = tonic;
          break;
        }
        std::vector<int> cell = cadence ? std::vector<int>{m.strong} : r.pick(cells);
        for (size_t i = 0; i < cell.size(); ++i) {
          int d;
          if (i == 0) {
            d = chordTone(root, at + (r.below(5) - 2));
            if (cadence && bar == 3) d = chordTone(4, at);
          } else {
            const int step = r.chance(70) ? (r.chance(50) ? 1 : -1) : (r.chance(50) ? 2 : -2);
            d = std::clamp(at + step, low, high);
          }
          bars[size_t(bar)].push_back({cell[i], d});
          at = d;
        }
      }
    }
    return bars;
  }

  void playMelody(const std::vector<std::vector<MelodyNote>> &bars, double start, int channel, int velocity,
                  int shift_degrees) {
    for (size_t bar = 0; bar < bars.size(); ++bar) {
      double t = start + double(bar) * barBeats();
      int slot = 0;
      for (const MelodyNote &n : bars[bar]) {
        const bool strong = slot % m.strong == 0;
        const int accent = slot == 0 ? 14 : strong ? 6 : 0;
        const double length = n.slots * m.slotBeats;
        add(t, length * (p.form == TuneForm::Air ? 0.98 : 0.9), channel, KeyOf(p, n.degree + shift_degrees),
            velocity + accent + r.below(8) - 4);
        t += length;
        slot += n.slots;
      }
    }
  }

  void playAccompaniment(const std::vector<std::vector<int>> &chords, double start, bool drums, int intensity) {
    const int bassLow = -7;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
      const double t0 = start + double(bar) * barBeats();
      const int beats = m.slots / m.strong;
      for (int b = 0; b < beats; ++b) {
        const auto &chord = chords[bar];
        const int root = chord[size_t(chord.size() > 1 && b >= beats / 2 ? 1 : 0)];
        const double t = t0 + b * m.strong * m.slotBeats, beatLen = m.strong * m.slotBeats;
        const int rootKey = KeyOf(p, root + bassLow) - 12;
        // Bass: the root on the first beat, the fifth on the others a bar has room for.
        if (p.form == TuneForm::Waltz) {
          if (b == 0) add(t, beatLen * 0.9, Bass, rootKey, 76);
        } else if (p.form == TuneForm::Air) {
          if (b == 0) add(t, barBeats() * 0.95, Bass, rootKey, 70);
        } else {
          add(t, beatLen * 0.8, Bass, b % 2 ? KeyOf(p, root + 4 + bassLow) - 12 : rootKey, b == 0 ? 80 : 70);
        }
        // Chords: after the beat (a vamp) in dances, arpeggios in an air, on every beat in a waltz.
        const int triad[3] = {KeyOf(p, root), KeyOf(p, root + 2), KeyOf(p, root + 4)};
        if (p.form == TuneForm::Air) {
          for (int s = 0; s < m.strong; ++s)
            add(t + s * m.slotBeats, m.slotBeats * 2.5, Chords, triad[(b * m.strong + s) % 3] - 12, 52 + r.below(6));
        } else if (p.form == TuneForm::Waltz) {
          if (b > 0)
            for (int k : triad) add(t, beatLen * 0.6, Chords, k - 12, 50 + intensity);
        } else {
          const double off = m.strong == 3 ? 2 * m.slotBeats : m.slotBeats;
          for (int k : triad) add(t + off, m.slotBeats * 0.8, Chords, k - 12, 48 + intensity);
        }
        if (!drums) continue;
        // A frame drum: deep on the first beat, lighter on the others, a jingle in between.
        add(t, 0.2, Drums, b == 0 ? 36 : 41, (b == 0 ? 86 : 64) + intensity);
        if (m.strong == 3) add(t + 2 * m.slotBeats, 0.2, Drums, 45, 50 + intensity);
        else add(t + m.slotBeats, 0.2, Drums, 54, 34 + intensity);
      }
    }
  }
};
}  // namespace

std::uint64_t SeedOf(const std::string &text) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

TunePlan PlanFor(const std::string &key) {
  Rng r(SeedOf("plan/" + key));
  TunePlan p;
  // D, E, F, G and C above middle C: the melody then lies where fiddles, flutes and pipes sing.
  const int tonics[] = {62, 64, 65, 67, 60};
  p.tonic = tonics[r.below(5)];
  const std::vector<int> leads = {40, 73, 72, 21, 22, 71, 68, 110};  // fiddle, flute, piccolo, accordion, harmonica, clarinet, oboe, pipes
  const std::vector<int> chordsets = {24, 25, 46, 21, 105, 107};  // nylon and steel guitar, harp, accordion, banjo, koto
  const std::vector<int> basses = {32, 43, 42, 70, 58};  // acoustic bass, contrabass, cello, bassoon, tuba
  p.lead = r.pick(leads);
  do p.second = r.pick(leads); while (p.second == p.lead);
  p.chords = r.pick(chordsets);
  p.bass = r.pick(basses);
  p.mode = r.pick(std::vector<int>{0, 0, 0, 1, 2, 3});
  const std::vector<TuneForm> dances = {TuneForm::Jig, TuneForm::Reel, TuneForm::Waltz, TuneForm::Hornpipe, TuneForm::March};
  p.form = r.pick(dances);
  if (key.rfind("Cutscenes_Music", 0) == 0) {
    // Under a told story: slow airs and waltzes, strings and harp, mostly minor.
    p.form = r.chance(70) ? TuneForm::Air : TuneForm::Waltz;
    p.mode = r.pick(std::vector<int>{2, 2, 1, 0});
    p.lead = r.pick(std::vector<int>{48, 49, 73, 40, 69, 42});
    p.chords = r.pick(std::vector<int>{46, 24, 48});
    p.bass = r.pick(std::vector<int>{43, 42, 32});
    p.drums = false;
  } else if (key == "Menu") {
    p.form = TuneForm::Waltz;
    p.mode = 0;
    p.lead = 73;
    p.second = 40;
    p.chords = 46;
    p.bass = 43;
    p.drums = true;
  } else if (key.rfind("Game", 0) == 0) {
    const TuneForm game[4] = {TuneForm::Reel, TuneForm::Jig, TuneForm::Hornpipe, TuneForm::Waltz};
    const int n = key.size() > 4 ? std::clamp(key[4] - '1', 0, 3) : 0;
    p.form = game[n];
  } else if (key.rfind("bard.", 0) == 0 || key == "bardSong") {
    // A bard plays a song alone or nearly: a plucked instrument and a voice-like lead.
    p.chords = r.pick(std::vector<int>{24, 25, 46, 105});
    p.lead = r.pick(std::vector<int>{73, 40, 71, 22, 75, 53});
    if (key.find("KingLudo") != std::string::npos) p.form = TuneForm::March;  // hymns and tales of a king
    if (key.find("Letima") != std::string::npos && key.find("music2") != std::string::npos) p.form = TuneForm::Air, p.mode = 2;
    if (key.find("Nillesio") != std::string::npos) p.mode = 2;
    if (key.find("Bongo") != std::string::npos) p.drums = true, p.form = TuneForm::Jig;
  } else if (key == "sfxQuest") {
    p.form = TuneForm::Fanfare;
    p.mode = 0;
    p.lead = 56;  // trumpet
    p.second = 60;
    p.chords = 61;
    p.bass = 58;
    p.drums = true;
    p.minSeconds = 0;
  }
  switch (p.form) {
    case TuneForm::Jig: p.tempo = 150 + r.below(30); break;       // dotted quarter 100..120
    case TuneForm::Reel: p.tempo = 150 + r.below(30); break;
    case TuneForm::Hornpipe: p.tempo = 118 + r.below(20); break;
    case TuneForm::Waltz: p.tempo = 140 + r.below(35); break;
    case TuneForm::March: p.tempo = 104 + r.below(16); break;
    case TuneForm::Air: p.tempo = 66 + r.below(16); break;
    case TuneForm::Fanfare: p.tempo = 132; break;
  }
  if (p.form == TuneForm::Air || p.form == TuneForm::Waltz) p.drums = p.drums && key == "Menu";
  return p;
}

Tune Compose(const TunePlan &plan, std::uint64_t seed) {
  Composer c(plan, seed);
  Tune t;
  t.plan = plan;
  const double secondsPerBeat = 60.0 / plan.tempo;
  if (plan.form == TuneForm::Fanfare) {
    // A call of the trumpets up the tonic chord, answered by the full band on the tonic.
    const int up[] = {0, 2, 4, 7};
    for (int i = 0; i < 4; ++i) {
      c.add(i * 0.5, i == 3 ? 2.5 : 0.45, Lead, KeyOf(plan, up[i]), 100 + 6 * i);
      c.add(i * 0.5, i == 3 ? 2.5 : 0.45, Second, KeyOf(plan, up[i] - 7), 84);
    }
    for (int k : {0, 2, 4}) c.add(1.5, 2.5, Chords, KeyOf(plan, k - 7), 80);
    c.add(1.5, 2.5, Bass, KeyOf(plan, -14), 96);
    c.add(1.5, 0.3, Drums, 49, 90);
    c.add(1.5, 0.3, Drums, 36, 100);
  } else {
    // Parts A and B: B higher, as folk tunes lift in their second part.
    const auto chordsA = PartChords(c.r, plan, false), chordsB = PartChords(c.r, plan, true);
    const auto melodyA = c.melody(chordsA, -2, 7), melodyB = c.melody(chordsB, 2, 10);
    const bool shortForm = plan.form == TuneForm::Air || plan.form == TuneForm::March;
    const double bar = c.barBeats();
    const double introBars = 1;
    // A bar of the band alone, on the tonic.
    c.playAccompaniment({{0}}, 0, plan.drums, 0);
    using Part = std::pair<const std::vector<std::vector<int>> *, const std::vector<std::vector<Composer::MelodyNote>> *>;
    const std::vector<Part> parts = shortForm ? std::vector<Part>{{&chordsA, &melodyA}, {&chordsB, &melodyB}}
                                              : std::vector<Part>{{&chordsA, &melodyA}, {&chordsA, &melodyA},
                                                                  {&chordsB, &melodyB}, {&chordsB, &melodyB}};
    double at = introBars * bar;
    // Round after round, the other instrument leading each time and the first joining it a third
    // below, until the song is long enough at the end of a pair of parts.
    for (size_t i = 0;; ++i) {
      const int n = int(i / parts.size());
      const int lead = n % 2 ? Second : Lead;
      const int intensity = std::min(n, 2) * 6;
      const Part &part = parts[i % parts.size()];
      c.playMelody(*part.second, at, lead, 92, 0);
      if (n > 0) c.playMelody(*part.second, at, lead == Lead ? Second : Lead, 62, -2);
      c.playAccompaniment(*part.first, at, plan.drums && (n > 0 || plan.form != TuneForm::Air), intensity);
      at += 8 * bar;
      if (i % 2 == 1 && (at + 2 * bar) * secondsPerBeat >= plan.minSeconds + 1) break;
    }
    // The ending: the tonic chord held by everybody, a last beat of the drum.
    const double hold = 2 * bar;
    c.add(at, hold, Lead, KeyOf(plan, 0), 92);
    c.add(at, hold, Second, KeyOf(plan, -3), 70);
    for (int k : {0, 2, 4}) c.add(at, hold, Chords, KeyOf(plan, k) - 12, 62);
    c.add(at, hold, Bass, KeyOf(plan, -7) - 12, 90);
    if (plan.drums) c.add(at, 0.3, Drums, 36, 96);
  }
  std::stable_sort(c.events.begin(), c.events.end(), [](const Event &a, const Event &b) { return a.beat < b.beat; });
  for (const Event &e : c.events) {
    TuneNote n{e.beat * secondsPerBeat, e.beats * secondsPerBeat, e.channel, e.key, e.velocity};
    t.seconds = std::max(t.seconds, n.start + n.length);
    t.notes.push_back(n);
  }
  return t;
}

std::string SoundfontPath() {
  for (const char *p : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"})
    if (std::filesystem::exists(p)) return p;
  return std::string();
}

namespace {
// A synthesizer of its own for every song: a reset one still carries something of the song
// before (its reverb, its voices' state), and a song must not depend on what was made before it.
// With the samples loaded as the song's instruments ask for them it comes up in some 30 ms.
struct Synth {
  fluid_settings_t *settings = nullptr;
  fluid_synth_t *synth = nullptr;
  bool ok = false;
  Synth() {
    static std::mutex creating;
    std::lock_guard<std::mutex> lock(creating);
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
    const std::string font = SoundfontPath();
    if (font.empty()) return;
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 48000.0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setnum(settings, "synth.gain", 0.35);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.45);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.4);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.8);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.5);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    synth = new_fluid_synth(settings);
    ok = synth && fluid_synth_sfload(synth, font.c_str(), 1) >= 0;
  }
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

// Raises the song to a steady loudness: a gain to the level wanted, then a limiter that looks
// ahead and lowers the gain before a peak, so that nothing comes near full scale.
void Master(std::vector<float> &s, double rms_wanted, float ceiling) {
  const size_t frames = s.size() / 2;
  if (!frames) return;
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  const double rms = std::sqrt(sum / double(s.size()));
  if (rms <= 0) return;
  const float gain = float(rms_wanted / rms);
  std::vector<float> need(frames);
  for (size_t i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(s[2 * i]), std::fabs(s[2 * i + 1])) * gain;
    need[i] = peak > ceiling ? ceiling / peak : 1.0f;
  }
  // Reach each peak's gain over 5 ms before it, recover over 120 ms after.
  const float attack = 1.0f / (0.005f * 48000), release = 1.0f / (0.120f * 48000);
  std::vector<float> g(need);
  for (size_t i = frames - 1; i-- > 0;) g[i] = std::min(g[i], g[i + 1] + attack);
  float env = 1;
  for (size_t i = 0; i < frames; ++i) {
    env = std::min(g[i], env + release);
    for (int c = 0; c < 2; ++c) s[2 * i + size_t(c)] = std::clamp(s[2 * i + size_t(c)] * gain * env, -ceiling, ceiling);
  }
}
}  // namespace

std::vector<float> RenderTune(const Tune &tune, std::string &error) {
  Synth synth;
  if (!synth.ok) {
    error = "the General MIDI soundfont (fluid-soundfont-gm) cannot be loaded";
    return {};
  }
  fluid_synth_t *s = synth.synth;
  const TunePlan &p = tune.plan;
  fluid_synth_program_change(s, Lead, p.lead);
  fluid_synth_program_change(s, Second, p.second);
  fluid_synth_program_change(s, Chords, p.chords);
  fluid_synth_program_change(s, Bass, p.bass);
  // Channel volumes: the tune in front, the band behind it.
  const int volumes[][2] = {{Lead, 112}, {Second, 100}, {Chords, 84}, {Bass, 88}, {Drums, 92}};
  for (const auto &v : volumes) fluid_synth_cc(s, v[0], 7, v[1]);
  fluid_synth_cc(s, Lead, 10, 72);  // pan: the lead a little right of the middle
  fluid_synth_cc(s, Second, 10, 52);
  fluid_synth_cc(s, Chords, 10, 38);
  fluid_synth_cc(s, Bass, 10, 64);
  fluid_synth_cc(s, Drums, 10, 80);
  for (int ch : {Lead, Second, Chords, Bass, Drums}) fluid_synth_cc(s, ch, 91, 50);  // reverb send

  struct Change {
    long long frame;
    bool on;
    int channel, key, velocity;
  };
  std::vector<Change> changes;
  for (const TuneNote &n : tune.notes) {
    const long long on = std::llround(n.start * 48000), off = std::llround((n.start + n.length) * 48000);
    changes.push_back({on, true, n.channel, n.key, n.velocity});
    changes.push_back({std::max(off, on + 1), false, n.channel, n.key, 0});
  }
  // Offs before ons at one moment, so that a repeated key sounds again.
  std::stable_sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });
  const long long total = std::llround((tune.seconds + 2.5) * 48000);
  const size_t count = static_cast<size_t>(total);
  std::vector<float> left(count), right(count);
  long long at = 0;
  auto render = [&](long long until) {
    while (at < until) {
      const int n = int(std::min<long long>(until - at, 4096));
      fluid_synth_write_float(s, n, left.data() + at, 0, 1, right.data() + at, 0, 1);
      at += n;
    }
  };
  for (const Change &c : changes) {
    render(std::min(c.frame, total));
    if (c.on) fluid_synth_noteon(s, c.channel, c.key, c.velocity);
    else fluid_synth_noteoff(s, c.channel, c.key);
  }
  render(total);
  fluid_synth_all_notes_off(s, -1);
  std::vector<float> out(size_t(total) * 2);
  for (size_t i = 0; i < size_t(total); ++i) out[2 * i] = left[i], out[2 * i + 1] = right[i];
  // The last half second fades, so that the reverb's tail ends in silence.
  const size_t fade = 24000;
  for (size_t i = 0; i < fade && i < size_t(total); ++i) {
    const float k = float(i) / float(fade);
    out[2 * (size_t(total) - 1 - i)] *= k;
    out[2 * (size_t(total) - 1 - i) + 1] *= k;
  }
  Master(out, p.form == TuneForm::Fanfare ? 0.2 : 0.32, 0.9f);
  return out;
}
}  // namespace Ko::Tool
