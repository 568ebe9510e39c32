#pragma once
// A test device in place of the audio engine: it mixes nothing, counts what is queued and plays
// only when told. While installed, AudioCreate makes engines over it. Deferred voice changes
// are kept apart and applied at commit, as on the real engine. Used from one thread at a time
// (the test, or the sound thread the test drives); the sound layer's own locks order the rest.
#include <memory>
#include <vector>

#include "engine/platform/audio/audio.h"

namespace Ko::Platform {
struct AudioTestVoice {
  AudioPcmFormat format;
  Flt max_frequency_ratio = 0;
  Bool destroyed = false;
  // Applied state (after a commit) and what waits for the next commit.
  Bool started = false, pending_started = false;
  Flt volume = 1, pending_volume = 1;
  Flt ratio = 1, pending_ratio = 1;
  std::vector<Flt> matrix, pending_matrix;
  // Queued buffers in sample frames, the oldest first; the first may be partly played.
  std::vector<ULong> queue;
  ULong played_in_first = 0;
  ULong samples_played = 0;
  Long buffers_submitted = 0;
  Long bytes_submitted = 0;
  std::vector<void *> contexts;  // of every buffer submitted
};

class AudioTestDevice {
 public:
  AudioTestDevice() = default;
  ~AudioTestDevice() { uninstall(); }
  AudioTestDevice(const AudioTestDevice &) = delete;
  AudioTestDevice &operator=(const AudioTestDevice &) = delete;

  // Makes AudioCreate use this device (one device at a time); uninstall restores the default.
  void install();
  void uninstall();

  // No engine at all (creation refused), or an engine without a mastering voice.
  Bool refuse_create = false;
  Bool refuse_master = false;
  // Device details cannot be read: the engine works, positioned sound has no handle.
  Bool refuse_details = false;
  UInt output_channels = 2;
  UInt channel_mask = 3;
  Int frequency = 48000;

  // Every started voice plays up to `samples` frames of what it has queued.
  void advance(ULong samples);

  Int engines = 0;   // engines created and not released
  Long commits = 0;
  Bool master = false;
  Long engine_starts = 0;
  // Every voice ever created, destroyed ones included, in creation order.
  std::vector<std::unique_ptr<AudioTestVoice>> voices;
  Int liveVoices() const;
  Int startedVoices() const;
  // The voice whose buffers carry this context, null when none does.
  AudioTestVoice *voiceOf(const void *context) const;

  static AudioEngine *Create();
};
}  // namespace Ko::Platform
