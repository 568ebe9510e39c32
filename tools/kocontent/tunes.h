#pragma once
// The game's music, composed at build time: folk tunes of a tavern (jigs, reels, waltzes,
// hornpipes, marches, slow airs) made of a melody, a bass and a rhythm by a small generator
// seeded by the song's name, then played through the General MIDI soundfont synthesizer offline
// at a fixed rate, one song after the other on one thread, so that a name gives the same samples
// on every build.
#include <cstdint>
#include <string>
#include <vector>

namespace Ko::Tool {
enum class TuneForm { Jig, Reel, Waltz, Hornpipe, March, Air, Fanfare };

struct TunePlan {
  TuneForm form = TuneForm::Reel;
  int tonic = 62;        // MIDI note of the key's tonic (D4)
  int mode = 0;          // 0 major, 1 dorian, 2 minor, 3 mixolydian
  double tempo = 120;    // quarter notes a minute
  int lead = 40, second = 73, chords = 24, bass = 32;  // General MIDI programs
  bool drums = true;
  double minSeconds = 60;  // the whole song lasts at least this long
};

struct TuneNote {
  double start, length;  // seconds
  int channel, key, velocity;
};

struct Tune {
  TunePlan plan;
  std::vector<TuneNote> notes;  // in the order of their starts
  double seconds = 0;           // the last note's end, without the reverb's tail
};

// The plan a song of this manifest key gets: its form, key, tempo and instruments, drawn from the
// name's seed within what suits its use (the menu, the game, a bard, a cutscene, a fanfare).
TunePlan PlanFor(const std::string &key);
// The notes of a tune: an AABB or AB tune of eight-bar parts over its chords, played until the
// song is long enough, the second time round with another lead and a harmony, then an ending.
Tune Compose(const TunePlan &plan, std::uint64_t seed);

// The installed General MIDI soundfont, or empty when none is found.
std::string SoundfontPath();
// The tune through the synthesizer: interleaved stereo floats at 48000 Hz, the reverb's tail
// included, mastered to a steady level below full scale; empty with the reason on failure.
std::vector<float> RenderTune(const Tune &tune, std::string &error);

// A 64-bit seed of a text (FNV-1a), the same on every machine.
std::uint64_t SeedOf(const std::string &text);
}  // namespace Ko::Tool
