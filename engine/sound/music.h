#pragma once
// Music and ambience: a manager plays the songs of a playlist one after another, in order or
// shuffled, cross-fades between them and remembers where each song was left.
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/uid.h"
#include "engine/math/random.h"
#include "engine/sound/sound.h"

namespace Ko {
struct MusicSong {
  String name;
  Flt resume = 0;  // seconds
};
// Every song ever named, by index; only appended until MusicShut. Under MusicLock.
extern Memb<MusicSong> MusicSongs;
extern SyncLock MusicLock;

class Playlist {
 public:
  Playlist() = default;
  // Managers playing this list forget it; the song playing goes on.
  ~Playlist();
  Playlist(const Playlist &) = delete;
  Playlist &operator=(const Playlist &) = delete;

  // Each song at most once.
  Playlist &add(const UID &id);
  // No songs and their memory given back; a manager playing the list plays on the song it has.
  Playlist &del();

  Int current = -1;  // index into songs of the song played last
  Memc<Int> songs;   // song-table indices
};

class MusicManager {
 public:
  explicit MusicManager(Byte group);
  ~MusicManager();
  MusicManager(const MusicManager &) = delete;
  MusicManager &operator=(const MusicManager &) = delete;

  // Switches to a playlist (none: everything fades out); index -1 keeps the list's own choice.
  void play(Playlist *list, Int index = -1);
  void stop() { playSong(-1); }
  // The song after the current one.
  void next();
  // Under MusicLock: the song of the table.
  void playSong(Int s);
  // Before every pass of the sound thread.
  void update();
  void shut();

  Byte shuffle = 1;
  Byte fadeCurve = 0;
  Flt fadeInTime = 0.5f;
  Flt crossFadeTime = 3.0f;
  Flt minRemaining = 10.0f;
  Int songIndex[2] = {-1, -1};  // slot 0 the previous song, slot 1 the current one
  Sound sound[2];
  Byte group;
  Playlist *playlist = nullptr;
  RandomGenerator random;

 private:
  void stopSlot(Int k);
  void fadeOutSlot(Int k);
  void startSlot(Int s, Int k);
  void swapSlots();
  Int songOf(Int choice);
};
extern MusicManager Music;
extern MusicManager Ambience;

// -1 for no name; a name not yet known is appended. Paths compare as paths. Under MusicLock.
Int MusicSongIndex(const Char *name);
Int MusicSongIndex(const UID &id);
void MusicUpdate();
void MusicShut();
}  // namespace Ko
