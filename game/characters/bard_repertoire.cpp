/*
 * Picks the song for a performance and stores and reads the repertoire's record. save writes the
 * fields in the very sequence load takes them: id, flag, songs, the current song's id, the value
 * range, the named values, two more ids and the end tag. load skips the groups newer than the
 * record's version, so another field needs a new version number. loadSongs and loadValues check
 * their count against the bytes left before they read an element.
 */
#include "game/characters/bard_repertoire.h"

#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/base/lang_texts.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
// A song of an unknown version: its version and an empty tag.
constexpr Int LeastSong = 4 + LeastText;
// A value entry: an empty key, then a version-0 record of an empty name and an empty tag.
constexpr Int LeastValue = LeastText + 4 + LeastText + 4 + LeastText;

void Failed(const Char *what) { LogWarning(String(u"Loading failed at data: ") + what); }
}  // namespace

void BardRepertoire::chooseSong() {
  currentSong.clear();
  if (!songs.count()) return;
  // The index i is used on both lists, so the copy has to stay in the order of songs.
  Memx<BardSong> copy = songs;
  const Int i = pickBardSong(copy, 0.3f, true);
  if (i < 0 || !langTexts.has(String(u"song.") + copy[i].key)) return;
  currentSong.set(songs[i]);
  songs[i].counter = 0;
}

Bool BardRepertoire::save(File &f) const {
  const Int version = 3;
  Put(f, version);
  Put(f, repertoireId);
  const Byte b = flag ? 1 : 0;
  Put(f, b);
  f.putUInt(UInt(songs.count()));
  for (Int i = 0; i < songs.count(); ++i)
    if (!songs[i].save(f)) return false;
  const BardSong *current = currentSong.get();
  Put(f, current ? current->id : UID());
  Put(f, valueLow);
  Put(f, valueHigh);
  Put(f, Int(values.count()));
  for (Int i = 0; i < values.count(); ++i) {
    f.putStr(values.key(i));
    if (!values[i].save(f)) return false;
  }
  Put(f, extraA);
  Put(f, extraB);
  f.putStr(tag);
  return f.ok;
}

Bool BardRepertoire::load(File &f) {
  Int version = -1;
  Get(f, version);
  // loadSongs may rebuild the list below, so a pointer to one of its old songs must not outlive
  // this line.
  currentSong.song = nullptr;
  if (f.ok && version >= 0 && version <= 3) {
    // Content songs outrank an old record's: read it into a scratch repertoire.
    BardRepertoire scratch;
    // The scratch copy still takes every field, which leaves the stream standing at the end tag.
    BardRepertoire &into = version == 1 && songs.count() && repertoireId != UID() ? scratch : *this;
    Get(f, into.repertoireId);
    Byte b = 0;
    Get(f, b);
    into.flag = b != 0;
    if (!loadSongs(into.songs, f)) return false;
    Get(f, into.currentSong.id);
    if (version >= 1) {
      Get(f, into.valueLow);
      Get(f, into.valueHigh);
    }
    if (version >= 2 && !loadValues(into.values, f)) return false;
    if (version == 3) {
      Get(f, into.extraA);
      Get(f, into.extraB);
    }
  }
  if (f.ok && f.getStrEqual(tag)) return true;
  Failed(tag());
  return false;
}

Bool BardRepertoire::loadValues(Map<String, Flt32> &map, File &f) {
  map.clear();
  Int count = 0;
  Get(f, count);
  if (!CountFits(f, count, LeastValue)) {
    Failed(u"Flt32");
    return false;
  }
  for (Int i = 0; i < count; ++i) {
    const String key = f.getStr();
    Flt32 *value = f.ok ? map.getOrCreate(key) : nullptr;
    if (!value || !value->load(f)) {
      // A value can be refused while the stream itself is still good, so the failure is marked
      // there too. Entries read before it stay in the map, whereas loadSongs empties its list.
      f.ok = false;
      return false;
    }
  }
  return f.ok;
}

Bool BardRepertoire::loadSongs(Memx<BardSong> &songs, File &f) {
  UInt count = 0;
  f.getUInt(count);
  if (!CountFits(f, Long(count), LeastSong)) {
    songs.clear();
    Failed(u"BardSong");
    return false;
  }
  songs.clear();
  for (UInt i = 0; i < count; ++i)
    if (!songs.New().load(f)) {
      songs.clear();
      return false;
    }
  if (f.ok) return true;
  songs.clear();
  return false;
}
