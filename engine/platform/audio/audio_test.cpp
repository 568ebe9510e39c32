/*
 * Stands in for a sound card with plain bookkeeping: installing a device hooks AudioCreate, and
 * the engines and voices made from then on write into that device's records. Voice setters touch
 * only the pending fields, commit copies them to the applied ones, and advance plays queued frames
 * on voices whose applied state is started. Sound therefore moves only after submit, start, commit
 * and advance. The wrappers hold references into the device, so it must outlive them.
 */
#include "engine/platform/audio/audio_test.h"

#include <algorithm>

namespace Ko::Platform {
namespace {
// The device behind Create, which as a plain function pointer has no object of its own.
AudioTestDevice *installed = nullptr;

class TestSource final : public AudioSourceVoice {
 public:
  explicit TestSource(AudioTestVoice &voice) : v_(voice) {}

  void start() override { v_.pending_started = true; }
  void stop() override { v_.pending_started = false; }
  void setVolume(Flt volume) override { v_.pending_volume = volume; }
  void setFrequencyRatio(Flt ratio) override { v_.pending_ratio = ratio; }
  void setOutputMatrix(Int src_channels, Int dst_channels, const Flt *coefficients) override {
    v_.pending_matrix.assign(coefficients, coefficients + src_channels * dst_channels);
  }
  void state(UInt &buffers_queued, ULong &samples_played) override {
    buffers_queued = UInt(v_.queue.size());
    samples_played = v_.samples_played;
  }
  Bool submit(const void *, UInt bytes, void *context) override {
    // The queue counts frames, not bytes: 16-bit stereo has a block of 4, so 4096 bytes become
    // 1024 frames. Empty data, a zero block or a 65th waiting buffer is refused and leaves the
    // counters alone.
    Int block = v_.format.channels * (v_.format.bits / 8);
    if (bytes == 0 || block <= 0 || v_.queue.size() >= 64) return false;
    v_.queue.push_back(bytes / UInt(block));
    ++v_.buffers_submitted;
    v_.bytes_submitted += bytes;
    v_.contexts.push_back(context);
    return true;
  }
  // A buffer counts as being played only once advance has taken frames from it; a started voice
  // that has not advanced yet loses its whole queue, and so does a stopped one.
  void flush() override {
    // The buffer being played stays, as on the real engine.
    if (v_.started && !v_.queue.empty() && v_.played_in_first) v_.queue.resize(1);
    else {
      v_.queue.clear();
      v_.played_in_first = 0;
    }
  }
  // Takes effect without a commit. Only the wrapper is deleted; the record stays with the device,
  // so its counters can still be read.
  void destroy() override {
    v_.destroyed = true;
    v_.started = v_.pending_started = false;
    v_.queue.clear();
    delete this;
  }

 private:
  AudioTestVoice &v_;
};

class TestEngine final : public AudioEngine {
 public:
  explicit TestEngine(AudioTestDevice &device) : d_(device) { ++d_.engines; }

  Bool createMasteringVoice() override {
    if (d_.refuse_master) return false;
    d_.master = true;
    return true;
  }
  Bool masteringChannels(UInt &channels) override {
    if (!d_.master) return false;
    channels = d_.output_channels;
    return true;
  }
  Bool deviceDetails(UInt &channel_mask, Int &frequency) override {
    if (d_.refuse_details) return false;
    channel_mask = d_.channel_mask;
    frequency = d_.frequency;
    return true;
  }
  void destroyMasteringVoice() override { d_.master = false; }
  void startEngine() override { ++d_.engine_starts; }
  AudioSourceVoice *createSourceVoice(const AudioPcmFormat &format, Flt max_frequency_ratio) override {
    if (!d_.master || format.channels < 1 || format.frequency < 1 ||
        (format.bits != 8 && format.bits != 16 && format.bits != 24))
      return nullptr;
    auto voice = std::make_unique<AudioTestVoice>();
    voice->format = format;
    voice->max_frequency_ratio = max_frequency_ratio;
    AudioTestVoice &v = *voice;
    // Records are held by pointer, so the reference taken above stays good when the vector grows
    // and moves its elements.
    d_.voices.push_back(std::move(voice));
    return new TestSource(v);
  }
  void commit() override {
    ++d_.commits;
    for (auto &v : d_.voices) {
      // A destroyed voice must not be revived or altered by changes left pending.
      if (v->destroyed) continue;
      v->started = v->pending_started;
      v->volume = v->pending_volume;
      v->ratio = v->pending_ratio;
      v->matrix = v->pending_matrix;
    }
  }
  void release() override {
    d_.master = false;
    --d_.engines;
    delete this;
  }

 private:
  AudioTestDevice &d_;
};
}  // namespace

void AudioTestDevice::install() {
  installed = this;
  AudioCreateHook = Create;
}

void AudioTestDevice::uninstall() {
  // A device that has been replaced must not unhook its successor: after A and then B are
  // installed, destroying A leaves B in place.
  if (installed != this) return;
  installed = nullptr;
  AudioCreateHook = nullptr;
}

AudioEngine *AudioTestDevice::Create() {
  if (!installed || installed->refuse_create) return nullptr;
  return new TestEngine(*installed);
}

void AudioTestDevice::advance(ULong samples) {
  for (auto &v : voices) {
    if (v->destroyed || !v->started) continue;
    ULong left = samples;
    // One call may cross buffers: with 100 and 50 queued, 120 samples finish the first and leave
    // played_in_first at 20 in the second. When the queue runs dry the rest is dropped, so
    // samples_played counts only real frames.
    while (left && !v->queue.empty()) {
      ULong rest = v->queue.front() - v->played_in_first;
      ULong n = std::min(rest, left);
      v->played_in_first += n;
      v->samples_played += n;
      left -= n;
      if (v->played_in_first == v->queue.front()) {
        v->queue.erase(v->queue.begin());
        v->played_in_first = 0;
      }
    }
  }
}

Int AudioTestDevice::liveVoices() const {
  Int n = 0;
  for (auto &v : voices) n += !v->destroyed;
  return n;
}

Int AudioTestDevice::startedVoices() const {
  Int n = 0;
  for (auto &v : voices) n += !v->destroyed && v->started;
  return n;
}

AudioTestVoice *AudioTestDevice::voiceOf(const void *context) const {
  // Contexts stay listed after their buffers have played, so a voice is found until it is
  // destroyed. If several match, the earliest created wins.
  for (auto &v : voices)
    if (!v->destroyed && std::find(v->contexts.begin(), v->contexts.end(), context) != v->contexts.end())
      return v.get();
  return nullptr;
}
}  // namespace Ko::Platform
