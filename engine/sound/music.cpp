/*
 * Each manager owns two sound slots and crosses from one song to the next by moving the current
 * sound to slot 0, where it fades out, while the new one fades in from slot 1. A playlist entry is
 * an index into the shared song table, and playSong turns that index into a sounding slot.
 * MusicUpdate drives it: a song near its end makes next pick another entry. MusicLock guards
 * lists, table and slots, and nested calls take it again, so it has to stay recursive.
 */
#include "engine/sound/music.h"

#include <utility>

#include "engine/core/chars.h"

namespace Ko {
Memb<MusicSong> MusicSongs(32);
SyncLock MusicLock;
MusicManager Music(SOUND_GROUP_MUSIC);
MusicManager Ambience(SOUND_GROUP_AMBIENT);

Int MusicSongIndex(const Char *name) {
  if (!name || !*name) return -1;
  for (Int i = 0; i < MusicSongs.count(); ++i)
    if (!ComparePaths(MusicSongs[i].name(), name, false)) return i;
  MusicSongs.New().name = name;
  return MusicSongs.count() - 1;
}

Int MusicSongIndex(const UID &id) { return id.valid() ? MusicSongIndex(id.toText()()) : -1; }

Playlist::~Playlist() {
  SyncLocker lock(MusicLock);
  for (MusicManager *m : {&Music, &Ambience})
    if (m->playlist == this) m->playlist = nullptr;
}

Playlist &Playlist::add(const UID &id) {
  if (!id.valid()) return *this;
  SyncLocker lock(MusicLock);
  Int s = MusicSongIndex(id);
  for (Int known : songs)
    if (known == s) return *this;
  songs.add(s);
  return *this;
}

Playlist &Playlist::del() {
  SyncLocker lock(MusicLock);
  songs.freeAll();
  // It indexes the songs just freed; at -1 the next pick starts afresh instead of stepping on from
  // an old place.
  current = -1;
  return *this;
}

MusicManager::MusicManager(Byte g) : group(g) { random.randomize(); }

MusicManager::~MusicManager() { playlist = nullptr; }

Int MusicManager::songOf(Int choice) {
  SyncLocker lock(MusicLock);
  // The unsigned compare rejects a negative choice and one past the end in a single test, because
  // -1 becomes the largest UInt.
  return playlist && UInt(choice) < UInt(playlist->songs.count()) ? playlist->songs[choice] : -1;
}

void MusicManager::play(Playlist *list, Int index) {
  SyncLocker lock(MusicLock);
  // Asking again for the list already in use, with no index, must not disturb its song.
  if (list == playlist && index < 0) return;
  playlist = list;
  if (!list) return playSong(-1);
  Int n = list->songs.count();
  // An index out of range counts as none: with 3 songs, both -1 and 7 fall back to the list's
  // current song, and if that is -1 too, to a random or the first one.
  if (UInt(index) >= UInt(n)) {
    index = list->current;
    if (UInt(index) >= UInt(n)) {
      if (!n) {
        list->current = -1;
        return playSong(-1);
      }
      index = shuffle ? Int(random(UInt(n))) : 0;
    }
  }
  list->current = index;
  playSong(songOf(index));
}

void MusicManager::next() {
  SyncLocker lock(MusicLock);
  if (!playlist) return playSong(-1);
  Int n = playlist->songs.count(), choice;
  if (n == 0) {
    choice = -1;
  } else if (n == 1) {
    choice = 0;
  } else {
    Int c = playlist->current;
    if (c < 0) {
      choice = shuffle ? Int(random(UInt(n))) : 0;
    } else if (shuffle) {
      choice = Int(random(UInt(n)));
      // At least two songs exist here, so redrawing can find a different one. The limit of 16
      // draws keeps the loop finite, and after that a repeat is accepted.
      for (Int draw = 1; draw < 16 && choice == c; ++draw) choice = Int(random(UInt(n)));
    } else {
      choice = (c + 1) % n;
    }
  }
  playlist->current = choice;
  playSong(songOf(choice));
}

void MusicManager::stopSlot(Int k) {
  if (sound[k].playing()) {
    // The position is read before close, since a handle without a record reports time 0.
    if (UInt(songIndex[k]) < UInt(MusicSongs.count())) MusicSongs[songIndex[k]].resume = sound[k].time();
    sound[k].close();
  }
  songIndex[k] = -1;
}

// The slot keeps its songIndex while it fades, which lets playSong find the song there and bring
// it back.
void MusicManager::fadeOutSlot(Int k) {
  if (!sound[k].playing()) return;
  if (UInt(songIndex[k]) < UInt(MusicSongs.count())) MusicSongs[songIndex[k]].resume = sound[k].time();
  sound[k].fadeOut(crossFadeTime);
}

// Leaves the sound stopped so that the caller can set a start time before play.
void MusicManager::startSlot(Int s, Int k) {
  sound[k].create(MusicSongs[s].name, false, 1.0f, group);
  sound[k].fadeCurve(fadeCurve);
  sound[k].fadeInFromSilence(fadeInTime);
  songIndex[k] = s;
}

void MusicManager::swapSlots() {
  sound[0].swap(sound[1]);
  std::swap(songIndex[0], songIndex[1]);
}

void MusicManager::playSong(Int s) {
  SyncLocker lock(MusicLock);
  if (UInt(s) >= UInt(MusicSongs.count())) {
    fadeOutSlot(0);
    fadeOutSlot(1);
    return;
  }
  if (s == songIndex[1] && sound[1].playing()) {
    // With enough left, the song is only raised to full level again. Otherwise it crosses into a
    // fresh copy of itself: a one-song list gets here when update calls next with 3 s left, below
    // the 10 s minimum.
    if (sound[1].remaining() >= minRemaining) {
      sound[1].fadeIn(fadeInTime);
      return;
    }
    stopSlot(0);
    swapSlots();
    fadeOutSlot(0);
    startSlot(s, 1);
    sound[1].play();
    return;
  }
  // The wanted song is still fading out in slot 0, so the slots trade roles and it rises from its
  // present level.
  if (s == songIndex[0] && sound[0].playing()) {
    swapSlots();
    fadeOutSlot(0);
    if (sound[1].playing()) sound[1].fadeIn(fadeInTime);
    if (sound[1].remaining() < minRemaining) sound[1].time(0);
    return;
  }
  stopSlot(0);
  swapSlots();
  fadeOutSlot(0);
  startSlot(s, 1);
  Flt t = MusicSongs[s].resume;
  // A 200 s song left at 60 s resumes there; left at 195 s it has only 5 s to go and starts over.
  if (sound[1].length() - t < minRemaining) t = 0;
  sound[1].time(t);
  sound[1].play();
}

void MusicManager::update() {
  SyncLocker lock(MusicLock);
  // Starting the next song crossFadeTime before the end gives the old one just enough sound left
  // to fade over.
  if (songIndex[1] >= 0 && sound[1].remaining() <= crossFadeTime) next();
}

void MusicManager::shut() {
  SyncLocker lock(MusicLock);
  sound[0].close();
  sound[1].close();
  songIndex[0] = songIndex[1] = -1;
  playlist = nullptr;
}

void MusicUpdate() {
  SyncLocker lock(MusicLock);
  Music.update();
  Ambience.update();
}

void MusicShut() {
  SyncLocker lock(MusicLock);
  Music.shut();
  Ambience.shut();
  // The table goes last, after both managers have dropped their indices into it.
  MusicSongs.freeAll();
}
}  // namespace Ko
