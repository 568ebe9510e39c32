/*
 * Turns manifest entries of kind Song or Sound into encoded sound files and keeps the results in
 * the build's `made` map. MakeSounds fills that map ahead of time on a few threads; WriteSong and
 * WriteSound then copy from it, and make a missing clip on the spot. Both routes go through
 * MakeSoundPayload, which composes and renders a tune for music and synthesizes a clip for other
 * keys, then encodes the samples. Lengths of cutscene clips are worked out from the subtitle
 * tables. ReadSound and SoundSeconds open a finished payload with the engine's own stream.
 */
#include "tools/kocontent/sound_kinds.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <thread>

#include "engine/io/file.h"
#include "engine/sound/sound_stream.h"
#include "game/presentation/cutscene_scenes.h"
#include "tools/kocontent/clips.h"
#include "tools/kocontent/tunes.h"
#include "tools/lib/snd_writer.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
// The size test must come first: the unsigned subtraction would wrap for an `s` shorter than
// `tail`.
bool EndsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool SameNoCase(const std::string &a, const std::string &b) {
  // The casts matter because std::tolower is undefined for negative char values, which bytes of
  // UTF-8 text can have.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A narration lasts past its last subtitle; the default recording serves the German list too.
double NarrationSeconds(const std::string &key) {
  const bool polish = EndsWith(key, ".polish");
  const std::string base = polish ? key.substr(0, key.size() - 7) : key;
  double last = -1;
  for (const CutsceneRow &row : CutsceneRows) {
    if (!SameNoCase(Utf8(String(row.narration)), base)) continue;
    for (int lang = 0; lang < 3; ++lang) {
      // A ".polish" key reads list 2 alone, another key lists 0 and 1. With last starts of 28 and
      // 30 in those two, the result is 30 + 4.5 = 34.5.
      if (polish != (lang == 2)) continue;
      const CutsceneRowList<CutsceneSubtitleRow> &list = row.subtitles[lang];
      for (Int i = 0; i < list.count; ++i) last = std::max(last, double(list.rows[i].start));
    }
  }
  // The -1 start tells "no subtitle found" from a subtitle starting at 0: the first gives 0, the
  // second 4.5.
  return last < 0 ? 0 : last + 4.5;
}

// A cutscene's music lasts as long as the longest cutscene it plays under, in either language
// (its narration and two seconds more).
double CutsceneMusicSeconds(const std::string &key) {
  double longest = 0;
  for (const CutsceneRow &row : CutsceneRows) {
    if (!SameNoCase(Utf8(String(row.music)), key)) continue;
    const std::string narration = Utf8(String(row.narration));
    // The suffix makes NarrationSeconds pick the other language's list. Lengths of 34.5 and 36
    // give 36 + 2 = 38 seconds; a key that no row names gets just 2.
    longest = std::max({longest, NarrationSeconds(narration), NarrationSeconds(narration + ".polish")});
  }
  return longest + 2;
}
}  // namespace

bool IsSong(const ManifestEntry &e) {
  if (e.kind == "Song") return true;
  // rfind with position 0 is a prefix test. The quest sound and cutscene music are music too, but
  // are left out here so the minimum song length isn't forced on them.
  return e.kind == "Sound" && KindOfSound(e.key) == ClipKind::Music && e.key != "sfxQuest" &&
         e.key.rfind("Cutscenes_Music", 0) != 0;
}

std::string SharedKey(const ManifestEntry &e) { return e.kind == "Sound" ? SharedSoundKey(e.key) : e.key; }

bool MakeSoundPayload(const ManifestEntry &e, std::string &payload, std::string &error) {
  const std::string key = SharedKey(e);
  payload.clear();
  if (e.kind == "Song" || KindOfSound(key) == ClipKind::Music) {
    TunePlan plan = PlanFor(key);
    // max only ever lengthens the plan, while the cutscene branch below replaces its minimum
    // outright.
    if (IsSong(e)) plan.minSeconds = std::max(plan.minSeconds, MinSongSeconds);
    else if (key.rfind("Cutscenes_Music", 0) == 0) plan.minSeconds = CutsceneMusicSeconds(key);
    // The seed comes from the shared key alone, so entries with one shared key start from the same
    // composition.
    const std::vector<float> samples = RenderTune(Compose(plan, SeedOf("tune/" + key)), error);
    if (samples.empty()) return false;
    // The game's songs sound best; a bard's or a cutscene's music plays under other sounds.
    const int bitrate = e.kind == "Song" || key == "sfxQuest" ? 56000 : key.rfind("bard", 0) == 0 ? 44000 : 36000;
    payload = EncodeSnd(samples, SndOptions{2, bitrate, false, 8});
  } else {
    Clip clip;
    // Cutscene music has already taken the branch above, so a "Cutscenes_" key here is timed as
    // narration; other clips pass 0.
    const double wanted = key.rfind("Cutscenes_", 0) == 0 ? NarrationSeconds(key) : 0;
    if (!SynthesizeClip(key, wanted, clip, error)) return false;
    payload = EncodeSnd(clip.samples, SndOptions{clip.channels, clip.voice ? 20000 : 40000, clip.voice, 8});
  }
  if (payload.empty()) error = "the encoder refuses it";
  return !payload.empty();
}

namespace {
// The kind is part of the name because a Song is encoded at a higher bitrate than most Sounds, so
// the two can't share bytes even under one key.
std::string MadeName(const ManifestEntry &e) { return "Sound file " + e.kind + "/" + SharedKey(e); }

bool Payload(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // An empty string means "not made yet". A failed attempt leaves it empty, so a later call tries
  // again.
  std::string &made = b.made[MadeName(e)];
  std::string why;
  if (made.empty() && !MakeSoundPayload(e, made, why)) {
    error = b.where(e) + why;
    return false;
  }
  payload = made;
  return true;
}
}  // namespace

bool MakeSounds(Build &b, std::string &error) {
  // One job a clip; the entries that share a clip share its job.
  std::vector<const ManifestEntry *> jobs;
  std::set<std::string> seen;
  // The jobs point into the manifest, which must not change until they are done. `seen` drops a
  // second entry with the same name, and clips already in `made` are skipped.
  for (const ManifestEntry &e : b.manifest)
    if ((e.kind == "Song" || e.kind == "Sound") && seen.insert(MadeName(e)).second && b.made[MadeName(e)].empty())
      jobs.push_back(&e);
  std::vector<std::string> payloads(jobs.size()), errors(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter hands out each index once, and a worker writes only to its own slots of
    // vectors sized beforehand, so no lock is needed. `b.made` is left alone until the threads
    // have joined.
    for (size_t i; (i = next++) < jobs.size();)
      if (!MakeSoundPayload(*jobs[i], payloads[i], errors[i])) payloads[i].clear();
  };
  // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread works too:
  // with 8 cores the count is 4, made of three pool threads and the caller.
  const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread &t : pool) t.join();
  // Going in job order reports the earliest failure in the manifest, whichever thread finished
  // first. Clips stored before it stay in `made`.
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (payloads[i].empty()) {
      error = b.where(*jobs[i]) + errors[i];
      return false;
    }
    b.made[MadeName(*jobs[i])] = std::move(payloads[i]);
  }
  return true;
}

bool WriteSong(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  return Payload(b, e, payload, error);
}

bool WriteSound(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  return Payload(b, e, payload, error);
}

bool ReadSound(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  SoundStream s;
  char pcm[64];
  if (!s.open(f) || s.read(pcm, sizeof pcm) <= 0) {
    reason = "the sound reader refuses it";
    return false;
  }
  return true;
}

double SoundSeconds(const std::string &payload) {
  File f(payload.data(), Int(payload.size()));
  SoundStream s;
  return s.open(f) ? s.length() : 0;
}
}  // namespace Ko::Tool
