#pragma once
// The sound list: every sound of the engine is one record, shared by its owner (through a
// handle, or nobody for fire-and-forget sounds) and the sound thread. Owners write a field and
// then set its change bit atomically; the sound thread takes the bits and applies them.
#include <atomic>

#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "engine/sound/sound_device.h"
#include "engine/sound/sound_stream.h"

namespace Ko {
enum SOUND_CHANGE : UInt {
  SOUND_CHANGE_POS = 0x001,
  SOUND_CHANGE_VEL = 0x002,
  SOUND_CHANGE_RANGE = 0x008,
  SOUND_CHANGE_VOLUME = 0x010,
  SOUND_CHANGE_SPEED = 0x020,
  SOUND_CHANGE_TIME = 0x040,
  SOUND_TIME_CHANGING = 0x080,
  SOUND_DELETE = 0x100,
  SOUND_DELETE_WHEN_ENDED = 0x200,
};

// Volume groups.
enum SOUND_GROUP : Byte {
  SOUND_GROUP_FX = 0,
  SOUND_GROUP_MUSIC = 1,
  SOUND_GROUP_AMBIENT = 2,
  SOUND_GROUP_GAME = 3,  // no setting, follows the game speed
  SOUND_GROUP_UI = 4,    // no setting
  SOUND_GROUPS = 5,
};

struct SoundRecord {
  SoundRecord() = default;
  ~SoundRecord();
  SoundRecord(const SoundRecord &) = delete;
  SoundRecord &operator=(const SoundRecord &) = delete;

  void setup(const String &name, Bool is3D, Byte group);
  void end();
  // Opened on first use; a failed open leaves it closed but never tried again.
  SoundStream &stream();
  // The speed after the game-speed rule of the group.
  Flt groupSpeed() const;
  void changed(UInt bits) { changes.fetch_or(bits); }
  // The owner's new time, bracketed so the thread never overwrites it with its progress.
  void setTime(Flt t);
  // The owner's settings, clamped; the change bit is set only when the stored value changes.
  void setVolume(Flt v);
  void setSpeed(Flt s);
  void setRange(Flt g);
  void setPos(const Vec &p);
  void setVel(const Vec &v);

  // The sound thread's side.
  void updateVoice();
  Bool submit(Int half);
  void fill(Byte *dst, Int n);
  Long heardPos();
  Flt heardTime();

  std::atomic<Byte> playing{0};  // set by the game's sounds while the sound thread reads it
  Byte voiceStarted = 0;
  Byte loop = 0;
  Byte is3D = 0;
  Byte streamOpened = 0;
  Byte ended = 0;
  Byte lastHalf = 255;
  Byte endCountdown = 0;
  Byte group = 0;
  Byte fadeCurve = 0;
  std::atomic<UInt> changes{0};
  Long position = 0;
  Flt volume = 1;
  Flt speed = 1;
  Flt effectiveSpeed = 1;
  Flt range = 1;
  std::atomic<Flt> time{0};
  // Set by the game's fades while the sound thread steps and applies them.
  std::atomic<Flt> fade{1};
  std::atomic<Flt> fadeSpeed{0};
  Flt priority = -1;
  Vec pos, vel;
  String name;
  SoundStream stream_;
  SoundVoice voice;
};

// Four user volumes and the global one; each setter clamps to 0..1 and marks every record when
// the stored value changes.
class SoundVolumeClass {
 public:
  void fx(Flt v) { set(SOUND_GROUP_FX, v); }
  void music(Flt v) { set(SOUND_GROUP_MUSIC, v); }
  void ambient(Flt v) { set(SOUND_GROUP_AMBIENT, v); }
  void global(Flt v);

  Flt group(Int g) const { return UInt(g) < SOUND_GROUPS ? groups_[g] : 1.f; }
  Flt global() const { return global_; }

 private:
  void set(Int g, Flt v);
  Flt groups_[SOUND_GROUPS] = {1, 1, 1, 1, 1};
  Flt global_ = 1;
};
extern SoundVolumeClass SoundVolume;

extern Memx<SoundRecord> SoundList;
extern SyncLock SoundLock;        // list membership, walks, creation, copy, save, load
extern SyncLock SoundStreamLock;  // a record's stream swapped in or deleted unopened
extern SyncLock SoundDeviceLock;  // device creation and destruction

// Fire and forget: nothing is created without a device.
void SoundPlay(const String &name, Flt volume = 1, Byte group = SOUND_GROUP_FX, Flt speed = 1);
void SoundPlay(const String &name, const Vec &pos, Flt range = 1, Flt volume = 1, Byte group = SOUND_GROUP_FX,
               Flt speed = 1);
void SoundPlay(const UID &id, Flt volume = 1, Byte group = SOUND_GROUP_FX, Flt speed = 1);
void SoundPlay(const UID &id, const Vec &pos, Flt range = 1, Flt volume = 1, Byte group = SOUND_GROUP_FX,
               Flt speed = 1);

// Marks every record for a new volume, or for a new game speed.
void SoundVolumeChanged();
void SoundGameSpeedChanged();
// The last pass of the sound thread gave some record a voice.
Bool SoundVoicesActive();
// Clamps for the record's settings.
inline Flt SoundClamp01(Flt v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
inline Flt SoundClampPositive(Flt v) { return v > 0 ? v : 0; }
}  // namespace Ko
