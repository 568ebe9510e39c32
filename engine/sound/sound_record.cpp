/*
 * Holds the sound list with its locks, and the part of a record that its owner drives. A play call
 * takes SoundLock, adds a record that is to be deleted once it has ended, fills it in and sets
 * playing last. Setters store a value first and raise its change bit second, while a new global
 * volume or game speed raises the bit on every record under SoundLock. The stream is opened on
 * first use, and end() closes it and puts the playback fields back to their defaults.
 */
#include "engine/sound/sound_record.h"

#include "engine/core/timer.h"

namespace Ko {
SoundVolumeClass SoundVolume;
Memx<SoundRecord> SoundList(32);
SyncLock SoundLock;
SyncLock SoundStreamLock;
SyncLock SoundDeviceLock;

SoundRecord::~SoundRecord() { end(); }

void SoundRecord::setup(const String &n, Bool three_d, Byte g) {
  name = n;
  is3D = three_d;
  // Groups past the last one count as UI, which keeps the index within the volume table.
  group = g < SOUND_GROUP_UI ? g : Byte(SOUND_GROUP_UI);
  effectiveSpeed = groupSpeed();
}

Flt SoundRecord::groupSpeed() const {
  if (group == SOUND_GROUP_FX || group == SOUND_GROUP_GAME) return speed * Flt(Time.speed());
  return speed;
}

void SoundRecord::setVolume(Flt v) {
  // The clamp also turns NaN into 0, because its comparison with 0 fails.
  v = SoundClamp01(v);
  if (v != volume) {
    volume = v;
    changed(SOUND_CHANGE_VOLUME);
  }
}
void SoundRecord::setSpeed(Flt s) {
  s = SoundClampPositive(s);
  if (s != speed) {
    speed = s;
    changed(SOUND_CHANGE_SPEED);
  }
}
void SoundRecord::setRange(Flt g) {
  g = SoundClampPositive(g);
  if (g != range) {
    range = g;
    changed(SOUND_CHANGE_RANGE);
  }
}
void SoundRecord::setPos(const Vec &p) {
  if (p != pos) {
    pos = p;
    changed(SOUND_CHANGE_POS);
  }
}
void SoundRecord::setVel(const Vec &v) {
  if (v != vel) {
    vel = v;
    changed(SOUND_CHANGE_VEL);
  }
}

void SoundRecord::setTime(Flt t) {
  // The first bit must be up before the store and the second only after it, so the thread can tell
  // a time being written from one ready to apply.
  changed(SOUND_TIME_CHANGING);
  time.store(t);
  changed(SOUND_CHANGE_TIME);
}

void SoundRecord::end() {
  // Set before the stream is closed, so that a later stream() call returns the closed stream and
  // does not open the file again.
  ended = 1;
  voice.del();
  if (!streamOpened) {
    // Until streamOpened is set, a stream() call may still be swapping its stream in.
    SyncLocker lock(SoundStreamLock);
    stream_.del();
  } else {
    stream_.del();
  }
  playing = voiceStarted = loop = is3D = 0;
  lastHalf = 255;
  endCountdown = group = fadeCurve = 0;
  position = 0;
  volume = speed = effectiveSpeed = range = fade = 1;
  time.store(0);
  fadeSpeed = 0;
  priority = -1;
  pos = vel = Vec();
  // Atomic: the main thread may be setting other bits of this word right now.
  if (changes.load() & SOUND_DELETE_WHEN_ENDED) changes.fetch_or(SOUND_DELETE);
}

SoundStream &SoundRecord::stream() {
  if (streamOpened || ended) return stream_;
  if (name.is()) {
    // The file is read without a lock; only the swap into the record takes one.
    SoundStream temp;
    temp.open(name);
    temp.fastSeek();
    {
      SyncLocker lock(SoundStreamLock);
      // Another call may have opened the stream meanwhile; then temp keeps its own and is closed
      // below.
      if (!streamOpened) {
        stream_.swap(temp);
        // A decoder points at the File inside its stream, so after the swap both streams need
        // relinking, temp too before it is deleted.
        stream_.relink();
        streamOpened = 1;
      }
    }
    temp.relink();
    temp.del();
  } else {
    SyncLocker lock(SoundStreamLock);
    streamOpened = 1;
  }
  return stream_;
}

void SoundVolumeClass::set(Int g, Flt v) {
  v = SoundClamp01(v);
  if (v == groups_[g]) return;
  groups_[g] = v;
  SoundVolumeChanged();
}

void SoundVolumeClass::global(Flt v) {
  v = SoundClamp01(v);
  if (v == global_) return;
  global_ = v;
  SoundVolumeChanged();
}

void SoundVolumeChanged() {
  SyncLocker lock(SoundLock);
  for (Int i = 0; i < SoundList.count(); ++i) SoundList[i].changed(SOUND_CHANGE_VOLUME);
}

void SoundGameSpeedChanged() {
  SyncLocker lock(SoundLock);
  for (Int i = 0; i < SoundList.count(); ++i) SoundList[i].changed(SOUND_CHANGE_SPEED);
}

namespace {
SoundRecord *NewFireAndForget(const String &name, Bool three_d, Flt volume, Byte group, Flt speed) {
  SoundRecord &r = SoundList.New();
  r.changed(SOUND_DELETE_WHEN_ENDED);
  r.setup(name, three_d, group);
  r.setVolume(volume);
  r.setSpeed(speed);
  return &r;
}
}  // namespace

void SoundPlay(const String &name, Flt volume, Byte group, Flt speed) {
  if (!SoundDeviceReady) return;
  SyncLocker lock(SoundLock);
  NewFireAndForget(name, false, volume, group, speed)->playing = 1;
}

void SoundPlay(const String &name, const Vec &pos, Flt range, Flt volume, Byte group, Flt speed) {
  if (!SoundDeviceReady) return;
  SyncLocker lock(SoundLock);
  SoundRecord &r = *NewFireAndForget(name, true, volume, group, speed);
  r.setPos(pos);
  r.setRange(range);
  r.playing = 1;
}

void SoundPlay(const UID &id, Flt volume, Byte group, Flt speed) {
  if (id.valid()) SoundPlay(id.toText(), volume, group, speed);
}

void SoundPlay(const UID &id, const Vec &pos, Flt range, Flt volume, Byte group, Flt speed) {
  if (id.valid()) SoundPlay(id.toText(), pos, range, volume, group, speed);
}
}  // namespace Ko
