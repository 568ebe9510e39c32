#pragma once
// Sound handles: a handle owns one record of the sound list, or none. Every operation writes a
// field of the record and sets its change bit; nothing waits for the sound thread. Before the
// sound system starts and after it stops, every handle acts as a null one.
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"
#include "engine/math/vec.h"
#include "engine/sound/sound_record.h"

namespace Ko {
class Sound {
 public:
  Sound() = default;
  Sound(const Sound &other) { *this = other; }
  ~Sound() { close(); }
  // A new record copied from the other's: same sound, same settings and time, own stream.
  Sound &operator=(const Sound &other);

  // Stopped until `play`.
  Sound &create(const UID &id, Bool loop = false, Flt volume = 1, Byte group = SOUND_GROUP_FX);
  Sound &create(const UID &id, const Vec &pos, Flt range = 1, Bool loop = false, Flt volume = 1,
                Byte group = SOUND_GROUP_FX);
  Sound &create(const String &name, Bool loop = false, Flt volume = 1, Byte group = SOUND_GROUP_FX);
  // Lets the record go: the sound thread ends and removes it.
  Sound &close();
  // Exchanges the records of two handles.
  void swap(Sound &other) {
    SoundRecord *r = record_;
    record_ = other.record_;
    other.record_ = r;
  }

  Sound &play();
  // Also rewinds, so the next play starts from the beginning.
  Sound &stop();
  Bool playing() const;
  // Seconds; past the end a sound ends, or wraps when it loops.
  Sound &time(Flt seconds);
  Flt time() const;
  // These open the stream when needed.
  Flt length();
  Flt remaining();

  Sound &volume(Flt v);
  Sound &speed(Flt s);
  Sound &pos(const Vec &p);
  Sound &vel(const Vec &v);
  Sound &range(Flt r);
  Sound &fadeCurve(Byte curve);
  // Up to full volume from the present level.
  Sound &fadeIn(Flt seconds);
  Sound &fadeInFromSilence(Flt seconds);
  // Down to silence, then the sound ends.
  Sound &fadeOut(Flt seconds);

  Bool save(File &f) const;
  // A saved name must be an asset id or a relative path inside the data folder; any other name
  // is skipped (logged) and the handle stays null.
  Bool load(File &f);

  // The record, null for a null handle or while the sound system is down.
  SoundRecord *record() const;

 private:
  void letGo();
  Bool begin(const String &name, Bool three_d, Byte group);

  SoundRecord *record_ = nullptr;
};

// Whether a sound name read from outside data may be opened: an asset id's text, or a relative
// path that stays inside the data folder.
Bool SoundNameAllowed(const String &name);
}  // namespace Ko
