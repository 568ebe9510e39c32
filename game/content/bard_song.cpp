/*
 * Fills, saves and loads a song, looks up its lyrics by key, and draws one song from a list by
 * weight. The draw changes the weights it works with, and these are saved with the song, so past
 * draws go on shaping later ones. Saving and loading must keep the same field order.
 */
#include "game/content/bard_song.h"

#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/characters/status_catalogue.h"
#include "game/base/lang_texts.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
String LyricsKey(const String &key) { return String(u"song.") + key; }
Flt Clamped(Flt w) { return w < 0.05f ? 0.05f : (w > 1.f ? 1.f : w); }
}  // namespace

BardSong::BardSong() { id.makeNew(); }
BardSong::~BardSong() { id = UID(); }

void BardSong::set(const String &song_key, const String &song_title, Flt song_weight, const String &song_info, Byte song_locked) {
  key = song_key;
  title = song_title;
  weight = song_weight;
  info = song_info;
  locked = song_locked;
}

void BardSong::setFromStatus(const String &song_key, Flt song_weight, const String &song_info, Byte song_locked) {
  key = song_key;
  weight = song_weight;
  info = song_info;
  locked = song_locked;
  if (const PositiveStatus *status = positiveStatusCatalogue.find(key)) title = status->text;
}

Bool BardSong::save(File &f) const {
  const Int version = 1;
  Put(f, version);
  Put(f, id);
  f.putStr(key);
  f.putStr(title);
  f.putStr(info);
  Put(f, weight);
  Put(f, locked);
  Put(f, counter);
  f.putStr(tag);
  return f.ok;
}

Bool BardSong::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && (version == 0 || version == 1)) {
    if (version == 1) Get(f, id);
    f.getStr(key);
    f.getStr(title);
    f.getStr(info);
    Get(f, weight);
    Get(f, locked);
    Get(f, counter);
  }
  // The tag closes the record: a mismatch means the reading went out of step. Fields read before a
  // failure stay overwritten.
  if (f.ok && f.getStrEqual(tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + u"BardSong");
  return false;
}

Bool BardSong::hasLyrics() const { return langTexts.has(LyricsKey(key)); }

Memc<String> &BardSong::lyricsLines(Memc<String> &lines) const {
  const String text = langTexts.get(LyricsKey(key), false);
  const String single = TextReplace(text(), u"\n\n", u"\n", true, false);
  lines = TextSplit(single(), u'$');
  lines.New();
  return lines;
}

Int pickBardSong(Memx<BardSong> &songs, Flt step, Bool all) {
  auto eligible = [&](const BardSong &s) { return (all || !s.locked) && s.hasLyrics(); };
  Flt sum = 0;
  Int first = -1;
  for (Int i = 0; i < songs.count(); ++i)
    if (eligible(songs[i])) {
      sum += songs[i].weight;
      if (first < 0) first = i;
    }
  // With weights 1, 0.5, 0.5, step 0.2 and a roll of 1.2, the last song brings the sum to 1.5 and
  // is passed, rising to 0.6; the middle one brings it to 1.0 and is chosen, falling to 0.3. The
  // first is never reached and keeps 1.
  const Flt roll = Random.randomFloat(sum);
  // At least 1, so the division below holds for a single song; ineligible songs count too.
  const Int others = songs.count() - 1 > 1 ? songs.count() - 1 : 1;
  for (Int i = songs.count() - 1; i >= 0; --i) {
    BardSong &s = songs[i];
    if (!eligible(s)) continue;
    sum -= s.weight;
    // The first eligible song takes what rounding left of the sum.
    if (sum <= roll || i == first) {
      s.weight = Clamped(s.weight - step);
      return i;
    }
    s.weight = Clamped(s.weight + step / Flt(others));
  }
  return -1;
}
