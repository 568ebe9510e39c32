#pragma once
// The sound output device the sound layer drives: an engine with one mastering voice on the
// default output, PCM source voices fed with queued buffers, and the 3D calculation of output
// matrices and Doppler factors. Voice changes (start, stop, volume, frequency ratio, output
// matrix) are deferred and take effect together at `commit`; state reads, buffer submission,
// flushing and destruction act at once.
//
// Two back ends: FAudio with output through SDL2 (audio_faudio.h) and a test device that only
// counts (audio_test.h).
#include "engine/core/types.h"

namespace Ko::Platform {
struct AudioPcmFormat {
  Int channels = 0;
  Int frequency = 0;  // sample frames per second
  Int bits = 0;       // per sample: 8 unsigned, 16 or 24 signed little-endian
};

class AudioSourceVoice {
 public:
  AudioSourceVoice(const AudioSourceVoice &) = delete;
  AudioSourceVoice &operator=(const AudioSourceVoice &) = delete;

  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void setVolume(Flt volume) = 0;
  virtual void setFrequencyRatio(Flt ratio) = 0;
  // Levels toward the mastering voice: entry d * src_channels + s takes source channel s to
  // output channel d, the layout the 3D calculation fills.
  virtual void setOutputMatrix(Int src_channels, Int dst_channels, const Flt *coefficients) = 0;
  // Buffers not yet played to their end, and sample frames played since creation.
  virtual void state(UInt &buffers_queued, ULong &samples_played) = 0;
  // The bytes are not copied: they must stay until the buffer has played. Played once.
  virtual Bool submit(const void *data, UInt bytes, void *context) = 0;
  virtual void flush() = 0;
  // Destroys the voice; the object is gone afterwards.
  virtual void destroy() = 0;

 protected:
  AudioSourceVoice() = default;
  virtual ~AudioSourceVoice() = default;
};

class AudioEngine {
 public:
  AudioEngine(const AudioEngine &) = delete;
  AudioEngine &operator=(const AudioEngine &) = delete;

  // Default channel count and rate, device 0.
  virtual Bool createMasteringVoice() = 0;
  // The mastering voice's input channel count.
  virtual Bool masteringChannels(UInt &channels) = 0;
  // The output device 0: its speaker mask and its rate.
  virtual Bool deviceDetails(UInt &channel_mask, Int &frequency) = 0;
  virtual void destroyMasteringVoice() = 0;
  virtual void startEngine() = 0;
  // Linear PCM, no flags, no callback, sent to the mastering voice. Null when refused.
  virtual AudioSourceVoice *createSourceVoice(const AudioPcmFormat &format, Flt max_frequency_ratio) = 0;
  // Applies every deferred change.
  virtual void commit() = 0;
  // Releases the engine; the object is gone afterwards.
  virtual void release() = 0;

 protected:
  AudioEngine() = default;
  virtual ~AudioEngine() = default;
};

// Creates and initialises an engine on any processor; null when there is no audio.
AudioEngine *AudioCreate();
// Replaces the back end of AudioCreate while set (the test device).
inline AudioEngine *(*AudioCreateHook)() = nullptr;

// Positioned sound. The handle is all zero until Audio3DInit filled it.
struct Audio3DHandle {
  Byte bytes[20] = {};
  Bool valid() const;
};
struct Audio3DListener {
  Flt front[3] = {0, 0, 1};
  Flt top[3] = {0, 1, 0};
  Flt pos[3] = {};
  Flt vel[3] = {};
};
struct Audio3DEmitter {
  UInt channels = 1;
  Flt inner_radius = 0;
  Flt curve_distance_scaler = 1;
  Flt doppler_scaler = 0;
  Flt pos[3] = {};
  Flt vel[3] = {};
};
void Audio3DInit(Audio3DHandle &handle, UInt channel_mask, Flt speed_of_sound);
// Fills `matrix` (emitter channels x dst_channels) when asked and the Doppler factor when asked.
void Audio3DCalculate(const Audio3DHandle &handle, const Audio3DListener &listener, const Audio3DEmitter &emitter,
                      Bool matrix, Bool doppler, UInt dst_channels, Flt *coefficients, Flt &doppler_factor);
}  // namespace Ko::Platform
