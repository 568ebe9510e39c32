#pragma once
// The output device: one engine with its mastering voice, the voices of the voiced sound
// records, and the listener of positioned sound.
#include <atomic>
#include <mutex>

#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/math/vec.h"
#include "engine/platform/audio/audio.h"

namespace Ko {
struct SoundRecord;

// InitSound has run and ShutSound has not: every handle operation depends on it.
extern std::atomic<Bool> SoundInitialised;
// The engine and its mastering voice exist: fire-and-forget sounds and voices depend on it.
extern std::atomic<Bool> SoundDeviceReady;
extern Platform::AudioEngine *SoundEngine;
extern UInt SoundOutputChannels;
extern Int SoundOutputFrequency;  // of device 0, 0 when unknown
extern Platform::Audio3DHandle Sound3D;
extern Platform::Audio3DListener SoundDeviceListener;

// Creates the device once, whether or not the machine has one, and starts the sound thread.
// True when the device is ready.
Bool InitSound();
// Stops the thread, destroys every record and the music, then the device.
void ShutSound();
// Applies every deferred voice change of the pass.
void SoundCommit();

// One PCM source voice with its buffer of two halves.
class SoundVoice {
 public:
  SoundVoice() = default;
  ~SoundVoice() { del(); }
  SoundVoice(const SoundVoice &) = delete;
  SoundVoice &operator=(const SoundVoice &) = delete;

  Bool create(Int frequency, Int bits, Int channels, Int samplesPerBuffer, Bool is3D);
  void del();
  Bool created() const { return source != nullptr; }
  void start();
  // Divided by the channel count for a positioned voice.
  void volume(Flt v);
  void frequencyRatio(Flt r);
  // Byte offset inside the buffer of what is heard now.
  Int playedOffset();
  UInt queued();
  Bool submit(const void *data, UInt bytes, void *context);
  void set3D(const SoundRecord &record, Bool matrix, Bool doppler);

  Byte bytesPerSample = 0;
  Byte channels = 0;
  Byte block = 0;
  Int frequency = 0;
  Long bufferSize = 0;
  Platform::AudioSourceVoice *source = nullptr;
  Mema<Byte> buffer;
  Byte is3D = 0;
};

enum LISTENER_CHANGE : UInt {
  LISTENER_CHANGE_POS = 0x1,
  LISTENER_CHANGE_VEL = 0x2,
  LISTENER_CHANGE_ORIENT = 0x4,
};

// Written by the game from its camera, read by the sound thread. The vectors are written and
// read whole under the listener's own lock, held only while they are copied.
class ListenerClass {
 public:
  void orient(const Vec &dir, const Vec &up);
  void pos(const Vec &p);
  void vel(const Vec &v);
  // Copies what changed into the device listener; returns the change bits taken.
  UInt commit();

  Vec front() const;
  Vec top() const;
  Vec pos() const;
  Vec vel() const;
  UInt changes() const { return changes_.load(); }

 private:
  mutable std::mutex lock_;
  Vec front_{0, 0, 1}, top_{0, 1, 0}, pos_, vel_;
  std::atomic<UInt> changes_{0};
};
extern ListenerClass Listener;
}  // namespace Ko
