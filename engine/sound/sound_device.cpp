/*
 * Owns the output engine, the voices that play through it and the listener that positioned sound
 * is heard from. InitSound brings up the engine and then the sound thread; ShutSound takes them
 * down in reverse, with the music between. A voice is created, fed through submit and placed by
 * set3D, which combines a record with the device listener. The game writes the listener through
 * setters that mark changes, and commit carries these over to the device's copy.
 */
#include "engine/sound/sound_device.h"

#include <cfloat>

#include "engine/core/log.h"
#include "engine/sound/music.h"
#include "engine/sound/sound_record.h"
#include "engine/sound/sound_thread.h"

namespace Ko {
std::atomic<Bool> SoundInitialised{false};
std::atomic<Bool> SoundDeviceReady{false};
Platform::AudioEngine *SoundEngine = nullptr;
UInt SoundOutputChannels = 0;
Int SoundOutputFrequency = 0;
Platform::Audio3DHandle Sound3D;
Platform::Audio3DListener SoundDeviceListener;
ListenerClass Listener;

Bool InitSound() {
  if (SoundInitialised) return SoundDeviceReady;
  if (LogStartup) WriteLogLine(u"InitSound");
  SyncLocker lock(SoundDeviceLock);
  // Set before the device is tried, and left set if that fails: handles keep working on a machine
  // without sound output, and the thread starts all the same.
  SoundInitialised = true;
  SoundEngine = Platform::AudioCreate();
  if (SoundEngine && SoundEngine->createMasteringVoice()) {
    SoundEngine->masteringChannels(SoundOutputChannels);
    UInt mask = 0;
    Sound3D = Platform::Audio3DHandle();
    if (SoundEngine->deviceDetails(mask, SoundOutputFrequency)) Platform::Audio3DInit(Sound3D, mask, 343.5f);
    SoundDeviceReady = true;
  }
  SoundThreadStart();
  return SoundDeviceReady;
}

void ShutSound() {
  if (!SoundInitialised && !SoundEngine) return;
  // Both flags fall first, so handles already act as null ones while the thread stops and the
  // records go.
  SoundDeviceReady = false;
  SoundInitialised = false;
  SoundThreadStop();
  // Closing the music's sounds now only drops their pointers, as SoundInitialised is false.
  MusicShut();
  SyncLocker lock(SoundDeviceLock);
  if (SoundEngine) {
    SoundEngine->destroyMasteringVoice();
    SoundEngine->release();
    SoundEngine = nullptr;
  }
  SoundOutputChannels = 0;
  SoundOutputFrequency = 0;
  Sound3D = Platform::Audio3DHandle();
  SoundDeviceListener = Platform::Audio3DListener();
}

void SoundCommit() {
  if (SoundEngine) SoundEngine->commit();
}

Bool SoundVoice::create(Int freq, Int bits, Int ch, Int samplesPerBuffer, Bool three_d) {
  del();
  if (!SoundDeviceReady || !SoundEngine || freq < 1 || (bits != 8 && bits != 16 && bits != 24) || ch < 1 || ch > 2 ||
      samplesPerBuffer < 1)
    return false;
  // 16-bit stereo has 2 bytes per sample and a block of 4, so 1000 samples per buffer make a
  // bufferSize of 4000 bytes.
  bytesPerSample = Byte(bits / 8);
  channels = Byte(ch);
  block = Byte(ch * bytesPerSample);
  frequency = freq;
  bufferSize = Long(samplesPerBuffer) * block;
  source = SoundEngine->createSourceVoice(Platform::AudioPcmFormat{ch, freq, bits}, 2.0f);
  if (!source) {
    // Clears the format fields set above, so a failed voice looks like one never created.
    del();
    return false;
  }
  is3D = three_d;
  buffer.setNum(Int(bufferSize));
  return true;
}

// The voice is stopped, flushed and destroyed before the buffer is freed, because queued data may
// still point into it. Without an engine only the pointer is dropped.
void SoundVoice::del() {
  if (source) {
    source->stop();
    source->flush();
    if (SoundEngine) source->destroy();
    source = nullptr;
  }
  buffer.del();
  bytesPerSample = channels = block = 0;
  frequency = 0;
  bufferSize = 0;
  is3D = 0;
}

void SoundVoice::start() {
  if (source) source->start();
}

void SoundVoice::volume(Flt v) {
  if (source) source->setVolume(is3D ? v / channels : v);
}

void SoundVoice::frequencyRatio(Flt r) {
  if (source) source->setFrequencyRatio(r);
}

Int SoundVoice::playedOffset() {
  if (!source || bufferSize <= 0) return 0;
  UInt queued = 0;
  ULong played = 0;
  source->state(queued, played);
  // The voice counts sample frames since it started, while the buffer is reused in a circle. With
  // a block of 4 and 4000 bytes, 2500 played frames are 10000 bytes, which lands at offset 2000,
  // the start of the second half. The ULong arithmetic keeps long playback from overflowing an
  // Int.
  return Int(ULong(block) * played % ULong(bufferSize));
}

UInt SoundVoice::queued() {
  if (!source) return 0;
  UInt queued = 0;
  ULong played = 0;
  source->state(queued, played);
  return queued;
}

Bool SoundVoice::submit(const void *data, UInt bytes, void *context) {
  return source && source->submit(data, bytes, context);
}

void SoundVoice::set3D(const SoundRecord &record, Bool matrix, Bool doppler) {
  if (!source) return;
  Platform::Audio3DEmitter e;
  e.channels = channels;
  e.inner_radius = 0.15f;
  // A zero or negative range is raised to the smallest normal float, so the distance scale stays
  // above zero.
  e.curve_distance_scaler = record.range < FLT_MIN ? FLT_MIN : record.range;
  e.pos[0] = record.pos.x, e.pos[1] = record.pos.y, e.pos[2] = record.pos.z;
  if (doppler) {
    e.vel[0] = record.vel.x, e.vel[1] = record.vel.y, e.vel[2] = record.vel.z;
    e.doppler_scaler = 1;
  }
  // One coefficient per pair of source and output channel: stereo into 8 outputs needs 16. The
  // stack array covers the usual case without an allocation.
  Int n = Int(channels) * Int(SoundOutputChannels);
  Flt stack[64];
  Mema<Flt> heap;
  Flt *coefficients = stack;
  if (n > 64) {
    heap.setNum(n);
    coefficients = heap.data();
  }
  Flt factor = 1;
  Platform::Audio3DCalculate(Sound3D, SoundDeviceListener, e, matrix, doppler, SoundOutputChannels, coefficients,
                             factor);
  if (matrix) source->setOutputMatrix(channels, Int(SoundOutputChannels), coefficients);
  if (doppler) {
    // The record's own speed has to be multiplied in, since this call replaces the voice's whole
    // ratio. The result is held between 0 and 2: 1.5 * 1.6 = 2.4 becomes 2.
    Flt r = factor * record.effectiveSpeed;
    source->setFrequencyRatio(r > 0 ? (r < 2 ? r : 2) : 0);
  }
}

void ListenerClass::orient(const Vec &dir, const Vec &up) {
  // Takes out the part of up that lies along dir, which must have unit length for this to work.
  // With dir (0, 0, 1) and up (0, 1, 1) the rest is (0, 1, 0).
  Vec t = up - dir * Dot(up, dir);
  // When up is nearly parallel to dir almost nothing is left to normalise, so some perpendicular
  // of dir stands in.
  if (t.normalize() <= 1.f / 32768) t = PerpN(dir);
  std::lock_guard<std::mutex> lock(lock_);
  // The bit is raised only for a real change, so a camera at rest costs the sound thread no
  // update.
  if (dir != front_ || t != top_) {
    front_ = dir;
    top_ = t;
    changes_.fetch_or(LISTENER_CHANGE_ORIENT);
  }
}

void ListenerClass::pos(const Vec &p) {
  std::lock_guard<std::mutex> lock(lock_);
  if (p != pos_) {
    pos_ = p;
    changes_.fetch_or(LISTENER_CHANGE_POS);
  }
}

void ListenerClass::vel(const Vec &v) {
  std::lock_guard<std::mutex> lock(lock_);
  if (v != vel_) {
    vel_ = v;
    changes_.fetch_or(LISTENER_CHANGE_VEL);
  }
}

Vec ListenerClass::front() const {
  std::lock_guard<std::mutex> lock(lock_);
  return front_;
}
Vec ListenerClass::top() const {
  std::lock_guard<std::mutex> lock(lock_);
  return top_;
}
Vec ListenerClass::pos() const {
  std::lock_guard<std::mutex> lock(lock_);
  return pos_;
}
Vec ListenerClass::vel() const {
  std::lock_guard<std::mutex> lock(lock_);
  return vel_;
}

UInt ListenerClass::commit() {
  // Skips the lock when nothing changed; a change that arrives just after this test is taken by
  // the next call.
  if (!changes_.load()) return 0;
  Platform::Audio3DListener &l = SoundDeviceListener;
  auto copy = [](Flt (&dst)[3], const Vec &v) { dst[0] = v.x, dst[1] = v.y, dst[2] = v.z; };
  // Under the lock a setter's vector and its bit are taken together.
  std::lock_guard<std::mutex> lock(lock_);
  // Reads and clears the bits in one step. A new position and orientation return 1 + 4 = 5, and
  // the velocity is left alone.
  UInt bits = changes_.fetch_and(~UInt(7)) & 7;
  if (bits & LISTENER_CHANGE_POS) copy(l.pos, pos_);
  if (bits & LISTENER_CHANGE_VEL) copy(l.vel, vel_);
  if (bits & LISTENER_CHANGE_ORIENT) {
    copy(l.front, front_);
    copy(l.top, top_);
  }
  return bits;
}
}  // namespace Ko
