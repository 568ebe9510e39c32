/*
 * Implements the handle side of sound: a handle points at a record in the shared list, and its
 * methods change that record for the sound thread to act on. Creating, copying and loading each
 * let the old record go, add a new one under SoundLock and fill it in. Access goes through a check
 * of SoundInitialised, so that a handle outliving the sound system does not touch its old record.
 * save and load share one fixed binary layout and have to change together.
 */
#include "engine/sound/sound.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/path.h"

namespace Ko {
namespace {
// Two bytes of flags and group, then twelve 4-byte floats: 2 + 12 * 4 = 50.
constexpr Int kBlockSize = 50;

// Copied bytewise because the offsets in the block, such as 2 and 6, are not aligned for a float.
void PutF(Byte *at, Flt v) { std::memcpy(at, &v, 4); }
Flt GetF(const Byte *at) {
  Flt v;
  std::memcpy(&v, at, 4);
  return v;
}

void SetTime(SoundRecord &r, Flt t) {
  // An unchanged time is not written, which spares the record a needless time change.
  if (t != r.time.load()) r.setTime(t);
}
}  // namespace

Bool SoundNameAllowed(const String &name) {
  if (!name.is()) return false;
  UID id;
  // The zero id names no sound (and is stored as no name).
  if (name.length() == 24 && id.fromText24(name())) return id.valid();
  const Char *s = name();
  if (PathIsAbsolute(s) || PathIsUrl(name) || IsPathSeparator(s[0])) return false;
  // No drive prefix, no step out of the folder, no control characters.
  for (Int i = 0; i < name.length(); ++i) {
    if (s[i] < 32 || s[i] == ':') return false;
    Bool start = i == 0 || IsPathSeparator(s[i - 1]);
    // Only a whole ".." component is refused: "a/../b" fails while "a/..b" passes. The tests run
    // left to right and stop at the terminating zero, so the look ahead stays inside the string.
    if (start && s[i] == '.' && s[i + 1] == '.' && (s[i + 2] == 0 || IsPathSeparator(s[i + 2]))) return false;
  }
  return true;
}

SoundRecord *Sound::record() const { return SoundInitialised ? record_ : nullptr; }

// The record is only marked; the list keeps it until the sound thread removes it. With the system
// down the pointer is dropped unread, since the record may already be destroyed.
void Sound::letGo() {
  if (record_ && SoundInitialised) record_->changed(SOUND_DELETE);
  record_ = nullptr;
}

Sound &Sound::close() {
  letGo();
  return *this;
}

Bool Sound::begin(const String &name, Bool three_d, Byte group) {
  letGo();
  if (!name.is() || !SoundInitialised) return false;
  // Held over both adding and setup, so a thread that takes this lock does not find the record
  // half prepared.
  SyncLocker lock(SoundLock);
  record_ = &SoundList.New();
  record_->setup(name, three_d, group);
  return true;
}

Sound &Sound::create(const UID &id, Bool loop, Flt volume, Byte group) {
  if (!id.valid()) return close();
  if (begin(id.toText(), false, group)) {
    record_->loop = loop;
    record_->setVolume(volume);
  }
  return *this;
}

Sound &Sound::create(const UID &id, const Vec &pos, Flt range, Bool loop, Flt volume, Byte group) {
  if (!id.valid()) return close();
  if (begin(id.toText(), true, group)) {
    record_->setPos(pos);
    record_->setRange(range);
    record_->loop = loop;
    record_->setVolume(volume);
  }
  return *this;
}

Sound &Sound::create(const String &name, Bool loop, Flt volume, Byte group) {
  if (!name.is()) return close();
  if (begin(name, false, group)) {
    record_->loop = loop;
    record_->setVolume(volume);
  }
  return *this;
}

Sound &Sound::operator=(const Sound &other) {
  // Without this test letGo would give up the very record that is to be copied.
  if (this == &other) return *this;
  if (!SoundInitialised) {
    record_ = nullptr;
    return *this;
  }
  SyncLocker lock(SoundLock);
  letGo();
  SoundRecord *src = other.record();
  // A sound that has ended is not revived; the copy becomes a null handle.
  if (!src || src->ended) return *this;
  SoundRecord &r = SoundList.New();
  record_ = &r;
  r.setup(src->name, src->is3D, src->group);
  r.fade = src->fade.load();
  r.fadeSpeed = src->fadeSpeed.load();
  r.fadeCurve = src->fadeCurve;
  r.loop = src->loop;
  SetTime(r, src->time.load());
  r.setVolume(src->volume);
  r.setSpeed(src->speed);
  r.setRange(src->range);
  r.setPos(src->pos);
  r.setVel(src->vel);
  // Set last, when the copy already has its time, levels and place.
  if (src->playing) r.playing = 1;
  return *this;
}

Sound &Sound::play() {
  if (SoundRecord *r = record()) r->playing = 1;
  return *this;
}

Sound &Sound::stop() {
  if (SoundRecord *r = record()) {
    r->playing = 0;
    if (r->time.load() != 0) r->setTime(0);
  }
  return *this;
}

Bool Sound::playing() const {
  SoundRecord *r = record();
  return r && r->playing;
}

Sound &Sound::time(Flt seconds) {
  if (SoundRecord *r = record()) SetTime(*r, seconds);
  return *this;
}

Flt Sound::time() const {
  SoundRecord *r = record();
  return r ? r->time.load() : 0;
}

Flt Sound::length() {
  SoundRecord *r = record();
  return r ? r->stream().length() : 0;
}

Flt Sound::remaining() {
  SoundRecord *r = record();
  return r ? r->stream().length() - r->time.load() : 0;
}

Sound &Sound::volume(Flt v) {
  if (SoundRecord *r = record()) r->setVolume(v);
  return *this;
}

Sound &Sound::speed(Flt s) {
  if (SoundRecord *r = record()) r->setSpeed(s);
  return *this;
}

Sound &Sound::pos(const Vec &p) {
  if (SoundRecord *r = record()) r->setPos(p);
  return *this;
}

Sound &Sound::vel(const Vec &v) {
  if (SoundRecord *r = record()) r->setVel(v);
  return *this;
}

Sound &Sound::range(Flt g) {
  if (SoundRecord *r = record()) r->setRange(g);
  return *this;
}

Sound &Sound::fadeCurve(Byte curve) {
  if (SoundRecord *r = record()) r->fadeCurve = curve;
  return *this;
}

// The fades take the list's lock: the sound thread steps a fade under it.
Sound &Sound::fadeIn(Flt seconds) {
  SyncLocker lock(SoundLock);
  if (SoundRecord *r = record()) {
    if (seconds > 0.01f) {
      // The speed is for the full range from 0 to 1. Over 2 s it is 0.5 per second, so a sound
      // already at half level reaches full after 1 s.
      r->fadeSpeed = 1 / seconds;
    } else {
      r->fade = 1;
      r->fadeSpeed = 0;
      // No fade is left to step, so the volume change has to be announced here.
      r->changed(SOUND_CHANGE_VOLUME);
    }
  }
  return *this;
}

Sound &Sound::fadeInFromSilence(Flt seconds) {
  // Kept through the nested fadeIn, so the sound thread cannot step the zeroed level with the old
  // speed in between.
  SyncLocker lock(SoundLock);
  // A fade too short to hear starts at full volume, as fadeIn does.
  if (SoundRecord *r = record(); r && seconds > 0.01f) r->fade = 0;
  return fadeIn(seconds);
}

Sound &Sound::fadeOut(Flt seconds) {
  SyncLocker lock(SoundLock);
  if (SoundRecord *r = record()) {
    if (seconds > 0.01f) {
      r->fadeSpeed = -1 / seconds;
    } else {
      // Level 0 with a negative speed is the state a longer fade-out arrives at, so a short one
      // ends in the same way.
      r->fadeSpeed = -1;
      r->fade = 0;
    }
  }
  return *this;
}

// Writes a presence byte, then version 0 and the name, and the settings block only when there is a
// name. A null handle or an ended sound takes just the one byte.
Bool Sound::save(File &f) const {
  SyncLocker lock(SoundLock);
  SoundRecord *r = record();
  Byte present = r && !r->ended;
  f.put(&present, 1);
  if (!present) return f.ok;
  f.putUInt(0);
  f.putNameCompact(r->name());
  if (r->name.is()) {
    Byte b[kBlockSize] = {};
    // A looping, playing sound without a position gives 2 + 4 = 6.
    b[0] = Byte((r->is3D ? 1 : 0) | (r->loop ? 2 : 0) | (r->playing ? 4 : 0));
    b[1] = r->group;
    PutF(b + 2, r->time.load());
    PutF(b + 6, r->volume);
    PutF(b + 10, r->speed);
    PutF(b + 14, r->range);
    PutF(b + 18, r->fade);
    PutF(b + 22, r->fadeSpeed);
    PutF(b + 26, r->pos.x), PutF(b + 30, r->pos.y), PutF(b + 34, r->pos.z);
    PutF(b + 38, r->vel.x), PutF(b + 42, r->vel.y), PutF(b + 46, r->vel.z);
    f.put(b, kBlockSize);
  }
  return f.ok;
}

Bool Sound::load(File &f) {
  letGo();
  Byte present = 0;
  f.get(&present, 1);
  if (!present) return f.ok;
  if (!SoundInitialised) return false;
  SyncLocker lock(SoundLock);
  SoundRecord &r = SoundList.New();
  record_ = &r;
  // The new record is already in the list, so every failure from here on has to let it go and
  // leave the handle null.
  auto fail = [&] {
    letGo();
    return false;
  };
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) return fail();
  String name;
  f.getNameCompact(name);
  // save writes no block after an empty name, so there is nothing more to read.
  if (!name.is()) {
    letGo();
    return f.ok;
  }
  Byte b[kBlockSize];
  // Read before the name is judged: a skipped sound still leaves the file at the item after it,
  // and loading can go on.
  if (!f.getFast(b, kBlockSize) || !f.ok) return fail();
  if (!SoundNameAllowed(name)) {
    WriteLogLine(String(u"Sound name skipped: ") + name);
    letGo();
    return true;
  }
  r.setup(name, (b[0] & 1) != 0, b[1]);
  r.fade = GetF(b + 18);
  r.fadeSpeed = GetF(b + 22);
  r.loop = (b[0] & 2) != 0;
  SetTime(r, GetF(b + 2));
  r.setVolume(GetF(b + 6));
  r.setSpeed(GetF(b + 10));
  r.setRange(GetF(b + 14));
  r.setPos(Vec(GetF(b + 26), GetF(b + 30), GetF(b + 34)));
  r.setVel(Vec(GetF(b + 38), GetF(b + 42), GetF(b + 46)));
  if (b[0] & 4) r.playing = 1;
  return true;
}
}  // namespace Ko
