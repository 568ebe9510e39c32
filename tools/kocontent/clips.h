#pragma once
// The game's sound clips, synthesized at build time for what their names say: footsteps on
// boards, creaking doors, coins, mugs and plates, cooking, fire, brooms, hammers, snores, rats,
// the interface's click, blows and misses, and voices that babble in the speaker's pitch for the
// barks, the advisor, the narrations and the moods of guests and staff. Noise, envelopes and
// filters only, from a generator seeded by the name, so that a name gives the same samples on
// every build.
#include <string>
#include <vector>

namespace Ko::Tool {
struct Clip {
  std::vector<float> samples;  // 48000 Hz, interleaved
  int channels = 1;
  bool voice = false;  // speech, encoded as such
};

// What a Sound key is made as. Music (the bards', the cutscenes', the quest's fanfare) comes from
// the tunes; a key's ".polish" recording of music is the same piece. `seconds_wanted` asks a
// voice for at least that long (a narration under its subtitles); 0 lets the clip choose.
enum class ClipKind { Music, Voice, Effect };
ClipKind KindOfSound(const std::string &key);
// The key whose clip a key shares: a cutscene's music is one piece in every language.
std::string SharedSoundKey(const std::string &key);

// The synthesized clip of a key (not music); false with the reason when the key names no sound
// the synthesis knows.
bool SynthesizeClip(const std::string &key, double seconds_wanted, Clip &out, std::string &error);
}  // namespace Ko::Tool
