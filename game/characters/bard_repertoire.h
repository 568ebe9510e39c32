#pragma once
// The songs a person can perform, the one chosen for the current performance and a few values
// of the resident layer, stored with the resident (end tag "Bard").
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/content/bard_song.h"
#include "game/base/flt32.h"

namespace Ko {
class File;
}

struct BardRepertoire {
  // Picks from a copy of the songs, so the stored weights stay; a song without lyrics leaves
  // no current song. The chosen song's counter starts again at 0.
  void chooseSong();

  // Version 3.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 3, others only the tag. A version-1 record read into a repertoire already
  // filled from content is read and dropped. Only the current song's id is read.
  Ko::Bool load(Ko::File &f);

  // An int32 count, then key and record per entry; clears the map first. A count the bytes
  // left cannot hold, or a damaged entry, fails the stream and gives false.
  static Ko::Bool loadValues(Ko::Map<Ko::String, Flt32> &map, Ko::File &f);
  // A varint count, then the songs; a damaged one or a failed stream empties the list, false.
  static Ko::Bool loadSongs(Ko::Memx<BardSong> &songs, Ko::File &f);

  Ko::String tag = u"Bard";
  Ko::String title = u"Bard";
  Ko::UID repertoireId;  // with songs: filled from content
  Ko::Bool flag = false;
  Ko::Memx<BardSong> songs{32};
  BardSongRef currentSong;
  Ko::Map<Ko::String, Flt32> values;
  Ko::UID extraA, extraB;
  Ko::Flt valueLow = -40;
  Ko::Flt valueHigh = 6;
};
