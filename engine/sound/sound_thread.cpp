/*
 * Runs the mixing passes. Under SoundLock, SoundPass moves fades, ranks SoundList and puts the
 * front of it into SoundVoices; sounds left out lose their voice or move on silently. After the
 * lock is released, the worker pool calls updateVoice on each chosen record, which applies the
 * flags gathered in changes and tops up a buffer of two halves through submit and fill.
 * SoundVoices holds plain pointers into SoundList and is rebuilt on every pass.
 */
#include "engine/sound/sound_thread.h"

#include <cmath>
#include <cstring>

#include "engine/core/cpu.h"
#include "engine/core/timer.h"
#include "engine/sound/music.h"
#include "engine/sound/sound_record.h"

namespace Ko {
Thread SoundThread;
SyncEvent SoundEvent(true);
ThreadPool SoundWorkers;
Memc<SoundRecord *> SoundVoices;
Flt SoundGroupPriority[5] = {};
Int SoundMaxVoices = 16;
Int SoundUpdateThreads = 1;
Flt SoundMinPriority = 0.02f;
// Keeps sounds of nearly equal rank from trading a voice on every pass: one at 0.500 that has a
// voice counts as 0.512 and holds off a newcomer at 0.505.
Flt SoundVoiceBonus = 0.012f;
Bool SoundPassesByCaller = false;

namespace {
Dbl last_pass_time = 0;
// Written before the workers start and then read by every updateVoice of that pass.
UInt listener_changes = 0;
std::atomic<Int> voiced_count{0};

// The thread's progress is written only against the time it read, and never over an owner's
// new time.
void ProgressTime(SoundRecord &r, Flt expected, Flt value) {
  // The flags catch a change already announced; the exchange catches one that lands after this
  // test, since time then no longer equals expected.
  if (r.changes.load() & (SOUND_CHANGE_TIME | SOUND_TIME_CHANGING)) return;
  r.time.compare_exchange_strong(expected, value);
}

// Maps any position into the loop: with size 1000, 2300 becomes 300 and -100 becomes 900. An empty
// sound gives 0.
Long WrapPosition(Long p, Long size) {
  if (size <= 0) return 0;
  p %= size;
  return p < 0 ? p + size : p;
}

void UpdateVoiceCall(void *record, void *, Int) { static_cast<SoundRecord *>(record)->updateVoice(); }

Bool Positioned(const SoundRecord &r) { return r.is3D && Sound3D.valid(); }
}  // namespace

Bool SoundVoicesActive() { return voiced_count.load() > 0; }

void SoundThreadStart() {
  SoundGroupPriority[1] = 1.0f;
  last_pass_time = Time.now();
  if (!SoundPassesByCaller) SoundThread.start(SoundThreadFunc, nullptr, 2, false, u"Ko.Sound");
}

void SoundThreadWake() { SoundEvent.signal(); }

// The signal ends a wait that could last 26 ms. The locks are taken only after the kill, because a
// pass takes SoundLock itself, and SoundVoices goes before the list it points into.
void SoundThreadStop() {
  SoundThread.requestStop();
  if (SoundEngine) SoundEngine->startEngine();
  SoundEvent.signal();
  SoundThread.kill(-1);
  SoundWorkers.stop();
  SyncLocker list(SoundLock);
  SyncLocker device(SoundDeviceLock);
  SoundVoices.freeAll();
  voiced_count = 0;
  SoundList.freeAll();
}

Bool SoundThreadFunc(Thread &) {
  SoundEvent.wait(26);
  SoundPass();
  return true;
}

void SoundPass() {
  MusicUpdate();
  SoundVoices.clear();
  Int n = SoundMaxVoices;
  Flt min_priority = SoundMinPriority;
  Dbl now = Time.now();
  Flt dt = Flt(now - last_pass_time);
  last_pass_time = now;

  {
    SyncLocker lock(SoundLock);
    // Goes backwards because remove(i) shifts only entries that were already handled.
    for (Int i = SoundList.count() - 1; i >= 0; --i) {
      SoundRecord &r = SoundList[i];
      if (Flt speed = r.fadeSpeed.load(); speed != 0) {
        // fadeSpeed is per second: 0.2 at speed 2 over 0.026 s becomes 0.252. Passing 1 stops the
        // fade; falling below 0, or a NaN, ends the sound.
        Flt fade = r.fade.load() + dt * speed;
        r.fade.store(fade > 1 ? 1 : fade);
        if (fade > 1) {
          r.fadeSpeed.store(0);
        } else if (!(fade >= 0)) {
          r.end();
        }
        r.changed(SOUND_CHANGE_VOLUME);
      }
      if (r.changes.load() & SOUND_DELETE) {
        r.end();
        SoundList.remove(i, true);
      } else if (r.playing) {
        Flt p = r.volume;
        if (r.is3D) {
          Flt d = (r.pos - Listener.pos()).length();
          // Beyond its range a sound ranks lower with distance: volume 0.8, range 10 and distance
          // 40 give 0.2.
          if (d > r.range) p = r.range / d * p;
        }
        p += SoundGroupPriority[r.group < 5 ? r.group : 4];
        if (r.voiceStarted) p += SoundVoiceBonus;
        r.priority = p;
      } else {
        // Below the default SoundMinPriority, so a sound that is not playing gets no voice.
        r.priority = -1;
      }
    }
    SoundList.sort([](const SoundRecord &a, const SoundRecord &b) -> Int {
      return a.priority > b.priority ? -1 : a.priority < b.priority ? 1 : 0;
    });

    Int count = SoundList.count();
    if (SoundDeviceReady) {
      if (n >= 0 && n < count) count = n;
      for (Int i = 0; i < count; ++i) {
        SoundRecord &r = SoundList[i];
        // The list is sorted from highest to lowest, so all that follow rank no higher.
        if (min_priority >= r.priority) break;
        SoundVoices.add(&r);
      }
    }
    // The voices went to the front of the sorted list, so the rest starts right after them.
    for (Int i = SoundVoices.count(); i < SoundList.count(); ++i) {
      SoundRecord &r = SoundList[i];
      if (r.ended) continue;
      if (r.voiceStarted) {
        Flt t0 = r.time.load();
        // The heard time must be taken first: it needs the voice's played offset and lastHalf, and
        // both are lost below.
        ProgressTime(r, t0, r.heardTime());
        r.voiceStarted = 0;
        r.lastHalf = 255;
        r.voice.del();
      } else if (r.playing && !r.loop) {
        // updateVoice does not run for a sound without a voice, so a speed change is taken up
        // here.
        if (r.changes.load() & SOUND_CHANGE_SPEED) {
          r.changes.fetch_and(~UInt(SOUND_CHANGE_SPEED));
          r.effectiveSpeed = r.groupSpeed();
        }
        Flt t0 = r.time.load();
        ProgressTime(r, t0, t0 + r.effectiveSpeed * dt);
        if (r.time.load() >= r.stream().length()) r.end();
      }
    }
  }
  voiced_count = SoundVoices.count();

  if (SoundVoices.count()) {
    listener_changes = Listener.commit();
    Int cpus = CPU.cores();
    Int threads = SoundUpdateThreads < cpus ? (SoundUpdateThreads < 1 ? 1 : SoundUpdateThreads) : cpus;
    if (threads < 1) threads = 1;
    // This thread works on the array too, so a setting of 4 on 8 cores needs a pool of 3. The pool
    // is made again only when that number changes.
    if (threads - 1 != SoundWorkers.threads()) SoundWorkers.create(false, threads - 1, 2, u"Ko.Sound #");
    SoundWorkers.processArray(SoundVoices.data(), SoundVoices.count(), Int(sizeof(SoundRecord *)), UpdateVoiceCall,
                              nullptr, threads, true, true);
  }
  SoundCommit();
}

void SoundRecord::updateVoice() {
  if (!voice.created()) {
    SoundStream &s = stream();
    const SoundStreamInfo &info = s.info();
    // The buffer lasts 208 ms, so each half covers 104 ms, several passes' worth. An odd count is
    // rounded up so the halves are equal: 11025 Hz gives 2293, then 2294.
    Int samples = Int(Long(info.frequency) * 208 / 1000);
    samples += samples & 1;
    if (!voice.create(info.frequency, info.bytesPerSample * 8, info.channels, samples, Positioned(*this))) {
      end();
      return;
    }
    changed(0x07B);
  }
  // Read before the flags, so that a time an owner writes later makes the exchange in ProgressTime
  // fail.
  Flt t0 = time.load();
  UInt flags = listener_changes | changes.load();
  // Taking and clearing in one step keeps a flag set since the load above from being lost. Bits
  // above the low eight stay.
  if (flags & 0xFF) flags = changes.fetch_and(~UInt(0xFF)) | listener_changes;

  if (Positioned(*this)) {
    if (flags & SOUND_CHANGE_SPEED) effectiveSpeed = groupSpeed();
    if (flags & 0x2F) voice.set3D(*this, (flags & 0x0D) != 0, (flags & 0x23) != 0);
  } else if (flags & SOUND_CHANGE_SPEED) {
    // Also positioned sounds without a 3D handle: they play as plain ones.
    effectiveSpeed = groupSpeed();
    voice.frequencyRatio(effectiveSpeed > 0 ? (effectiveSpeed < 2 ? effectiveSpeed : 2) : 0);
  }

  if (flags & SOUND_CHANGE_VOLUME) {
    Flt v = SoundVolume.group(group) * volume * SoundVolume.global();
    if (fadeCurve == 0) v *= fade.load();
    else if (fadeCurve == 1) v *= std::sqrt(fade.load());
    voice.volume(v);
  }

  if (flags & SOUND_CHANGE_TIME) {
    const SoundStreamInfo &info = stream().info();
    if (info.block) {
      Dbl d = std::round(Dbl(info.block) * info.frequency * time.load());
      // A time from a damaged save must not overflow the conversion.
      if (!(d > -9e18)) d = d != d ? 0 : -9e18;
      if (d > 9e18) d = 9e18;
      Long p = Long(d);
      // Keeps position on a whole sample frame, or channels would swap. A negative time stays
      // negative, and fill plays silence up to 0.
      p -= p % info.block;
      Long old = position;
      position = p;
      Long size = info.size;
      // Moving back before the end cancels an ending already under way.
      if (endCountdown && size >= 0 && old >= size && p < size) endCountdown = 0;
    }
  }

  if (voiceStarted) {
    UInt queued = voice.queued();
    for (UInt k = queued; k < 2; ++k)
      if (!submit(lastHalf == 0 ? 1 : 0)) {
        end();
        return;
      }
    // After a time change, position is already the new one while older halves may still be
    // playing, so heardTime would be wrong.
    if (!(flags & (SOUND_CHANGE_TIME | SOUND_TIME_CHANGING))) ProgressTime(*this, t0, heardTime());
  } else if (submit(0) && submit(1)) {
    voiceStarted = 1;
    voice.start();
  } else {
    end();
  }
}

Bool SoundRecord::submit(Int half) {
  // fill sets 2 in the half where the sound runs out. The next submit makes it 1 and queues pure
  // silence; the one after reaches 0 and fails, by which time the half with the last samples has
  // been played.
  if (endCountdown && --endCountdown == 0) return false;
  lastHalf = Byte(half);
  if (!voice.created()) return false;
  Long half_size = voice.bufferSize / 2;
  Byte *at = voice.buffer.data() + half * half_size;
  fill(at, Int(half_size));
  return voice.submit(at, UInt(half_size), this);
}

// Fills all n bytes whatever happens. From position -400, 1000 bytes are 400 of silence and 600
// read from the start. Silence moves position as well, so heardPos can simply subtract what is
// buffered.
void SoundRecord::fill(Byte *dst, Int n) {
  SoundStream &s = stream();
  Long size = s.info().size;
  Byte silence_byte = s.info().bytesPerSample == 1 ? 128 : 0;
  while (n > 0) {
    if (size >= 0 && loop && (position < 0 || position >= size)) position = WrapPosition(position, size);
    Long silence = 0;
    if (size >= 0 && position < 0) {
      silence = -position;
    } else if (size >= 0 && position >= size) {
      if (!endCountdown) endCountdown = 2;
      silence = n;
    }
    if (endCountdown) silence = n;
    Int done;
    if (silence > 0) {
      done = silence < n ? Int(silence) : n;
      std::memset(dst, silence_byte, size_t(done));
    } else {
      Int want = n;
      if (size >= 0 && size - position < want) want = Int(size - position);
      done = s.seek(position) ? s.read(dst, want) : 0;
      if (done <= 0) {
        done = 0;
        // A failed read is treated as the end; the next turn of the loop fills the rest with
        // silence.
        endCountdown = 2;
      }
    }
    position += done;
    dst += done;
    n -= done;
  }
  if (size >= 0 && loop) position = WrapPosition(position, size);
}

Long SoundRecord::heardPos() {
  if (lastHalf == 255) return position;
  Long buf = voice.bufferSize;
  Long a = voice.playedOffset();
  Long p;
  // position belongs to the end of the half submitted last. With an 800-byte buffer, position 2000
  // and half 0 newest, a played offset of 100 lies in that half and gives 1700, while 500 lies in
  // the older half and gives 1300.
  if (lastHalf == 1) {
    p = position + a - buf;
  } else {
    Long h = buf / 2;
    p = a < h ? position + a - h : position + a - buf - h;
  }
  Long size = stream_.info().size;
  if (loop && size >= 0) p = WrapPosition(p, size);
  return p;
}

Flt SoundRecord::heardTime() {
  const SoundStreamInfo &info = stream_.info();
  Long rate = Long(info.block) * info.frequency;
  if (!rate) return 0;
  return Flt(Dbl(heardPos()) / Dbl(rate));
}
}  // namespace Ko
