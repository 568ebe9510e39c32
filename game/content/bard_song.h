#pragma once
// A song a bard can perform: its lyrics are the language text "song." + key, lines split at '$'.
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

namespace Ko {
class File;
}

struct BardSong {
  BardSong();
  ~BardSong();
  BardSong(const BardSong &) = default;
  BardSong &operator=(const BardSong &) = default;

  void set(const Ko::String &song_key, const Ko::String &song_title, Ko::Flt song_weight, const Ko::String &song_info, Ko::Byte song_locked);
  // The same with the title of the positive status of the key; without one the title stays.
  void setFromStatus(const Ko::String &song_key, Ko::Flt song_weight, const Ko::String &song_info, Ko::Byte song_locked);

  // Version 1; version 0 (no id) keeps the id made on construction, others read only the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::Bool hasLyrics() const;
  // The lyric lines with doubled line breaks made single, and an empty last line.
  Ko::Memc<Ko::String> &lyricsLines(Ko::Memc<Ko::String> &lines) const;

  Ko::String tag = u"BardSong";
  Ko::UID id;
  Ko::String key;
  Ko::String title;
  Ko::String info;
  Ko::Flt weight = 1;  // kept in 0.05 .. 1 by the choice
  Ko::Byte locked = 0;  // left out unless every song is asked for
  Ko::Int counter = 0;
};

// The index of a song drawn by weight, walking from the last song; the chosen one loses step,
// those passed over gain step / (count - 1), all kept in 0.05 .. 1. Songs without lyrics, and locked ones unless all, are never chosen.
// -1 when no song can be.
Ko::Int pickBardSong(Ko::Memx<BardSong> &songs, Ko::Flt step, Ko::Bool all);

// A bard's current song: valid while the song still carries the id taken with it.
struct BardSongRef {
  BardSong *song = nullptr;
  Ko::UID id;

  void clear() { *this = BardSongRef(); }
  void set(BardSong &s) {
    song = &s;
    id = s.id;
  }
  BardSong *get() const { return song && song->id == id ? song : nullptr; }
  // The address of the referenced song's id.
  const Ko::UID *record() const { return song ? &song->id : nullptr; }
};
