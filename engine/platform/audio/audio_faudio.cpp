/*
 * Forwards the audio interface to FAudio and F3DAudio through two thin wrappers, one for the
 * engine and one for a source voice. AudioCreate picks the back end; the engine then needs its
 * mastering voice before source voices, which send to it by default. Voice changes are tagged with
 * one operation set and wait for commit, while state, submit, flush and destroy go straight
 * through. Both wrappers delete themselves, in destroy and release, so their pointers are dead
 * after those calls. The 3D functions stand apart and only share the handle that Audio3DInit
 * fills.
 */
#include "engine/platform/audio/audio_faudio.h"

#include <F3DAudio.h>
#include <FAudio.h>

#include <cfloat>
#include <cstring>

namespace Ko::Platform {
namespace {
// Every deferred change of the sound layer goes into this set.
constexpr uint32_t kOperationSet = 1;

class FAudioSource final : public AudioSourceVoice {
 public:
  explicit FAudioSource(FAudioSourceVoice *voice) : voice_(voice) {}

  // The set must not be 0, which FAudio takes as "apply now"; start, stop, volume, ratio and
  // matrix would then no longer change together.
  void start() override { FAudioSourceVoice_Start(voice_, 0, kOperationSet); }
  void stop() override { FAudioSourceVoice_Stop(voice_, 0, kOperationSet); }
  void setVolume(Flt volume) override { FAudioVoice_SetVolume(voice_, volume, kOperationSet); }
  void setFrequencyRatio(Flt ratio) override { FAudioSourceVoice_SetFrequencyRatio(voice_, ratio, kOperationSet); }
  void setOutputMatrix(Int src_channels, Int dst_channels, const Flt *coefficients) override {
    // A null destination stands for the voice's single output, here the mastering voice.
    FAudioVoice_SetOutputMatrix(voice_, nullptr, uint32_t(src_channels), uint32_t(dst_channels), coefficients,
                                kOperationSet);
  }
  void state(UInt &buffers_queued, ULong &samples_played) override {
    FAudioVoiceState s{};
    // Flags 0 ask for the played sample count as well as the queue length.
    FAudioSourceVoice_GetState(voice_, &s, 0);
    buffers_queued = s.BuffersQueued;
    samples_played = s.SamplesPlayed;
  }
  Bool submit(const void *data, UInt bytes, void *context) override {
    // The zeroed play and loop fields mean the whole buffer, played once. FAudio keeps the data
    // pointer, not a copy; context comes back only as the buffer's tag.
    FAudioBuffer buffer{};
    buffer.Flags = 0;
    buffer.AudioBytes = bytes;
    buffer.pAudioData = static_cast<const uint8_t *>(data);
    buffer.pContext = context;
    return FAudioSourceVoice_SubmitSourceBuffer(voice_, &buffer, nullptr) == 0;
  }
  void flush() override { FAudioSourceVoice_FlushSourceBuffers(voice_); }
  void destroy() override {
    // The voice goes first, as the mixing thread may be using it until this call returns; the
    // wrapper is freed after that.
    FAudioVoice_DestroyVoice(voice_);
    delete this;
  }

 private:
  FAudioSourceVoice *voice_;
};

class FAudioDevice final : public AudioEngine {
 public:
  explicit FAudioDevice(FAudio *audio) : audio_(audio) {}

  Bool createMasteringVoice() override {
    return FAudio_CreateMasteringVoice(audio_, &master_, FAUDIO_DEFAULT_CHANNELS, FAUDIO_DEFAULT_SAMPLERATE, 0, 0,
                                       nullptr) == 0;
  }
  Bool masteringChannels(UInt &channels) override {
    if (!master_) return false;
    FAudioVoiceDetails details{};
    FAudioVoice_GetVoiceDetails(master_, &details);
    channels = details.InputChannels;
    return true;
  }
  Bool deviceDetails(UInt &channel_mask, Int &frequency) override {
    FAudioDeviceDetails details{};
    if (FAudio_GetDeviceDetails(audio_, 0, &details) != 0) return false;
    channel_mask = details.OutputFormat.dwChannelMask;
    frequency = Int(details.OutputFormat.Format.nSamplesPerSec);
    return true;
  }
  void destroyMasteringVoice() override {
    // Clearing the pointer makes a second call harmless, which release relies on when the caller
    // has already destroyed the mastering voice. It also makes masteringChannels answer false
    // again.
    if (master_) FAudioVoice_DestroyVoice(master_);
    master_ = nullptr;
  }
  void startEngine() override { FAudio_StartEngine(audio_); }
  AudioSourceVoice *createSourceVoice(const AudioPcmFormat &format, Flt max_frequency_ratio) override {
    FAudioWaveFormatEx wave{};
    wave.wFormatTag = FAUDIO_FORMAT_PCM;
    wave.nChannels = uint16_t(format.channels);
    wave.nSamplesPerSec = uint32_t(format.frequency);
    // Bytes in one frame over all channels: 16-bit stereo gives 2 * 2 = 4, and at 44100 frames per
    // second the average rate below is 176400 bytes.
    wave.nBlockAlign = uint16_t(format.channels * (format.bits / 8));
    wave.nAvgBytesPerSec = wave.nBlockAlign * wave.nSamplesPerSec;
    wave.wBitsPerSample = uint16_t(format.bits);
    wave.cbSize = 0;
    FAudioSourceVoice *voice = nullptr;
    // max_frequency_ratio is fixed at creation and is the ceiling for later setFrequencyRatio
    // calls. The null send list routes the voice to the mastering voice.
    if (FAudio_CreateSourceVoice(audio_, &voice, &wave, 0, max_frequency_ratio, nullptr, nullptr, nullptr) != 0 ||
        !voice)
      return nullptr;
    return new FAudioSource(voice);
  }
  void commit() override { FAudio_CommitOperationSet(audio_, FAUDIO_COMMIT_ALL); }
  void release() override {
    // The mastering voice belongs to the engine and goes before it. Source voices are not tracked
    // here; destroying them is up to whoever created them.
    destroyMasteringVoice();
    FAudio_Release(audio_);
    delete this;
  }

 private:
  FAudio *audio_;
  FAudioMasteringVoice *master_ = nullptr;
};
}  // namespace

AudioEngine *AudioCreateFAudio() {
  FAudio *audio = nullptr;
  if (FAudioCreate(&audio, 0, FAUDIO_DEFAULT_PROCESSOR) != 0 || !audio) return nullptr;
  return new FAudioDevice(audio);
}

// The hook is read at each call, so engines made earlier keep their back end. When a hook is set,
// its null result is final and FAudio is not tried instead.
AudioEngine *AudioCreate() { return AudioCreateHook ? AudioCreateHook() : AudioCreateFAudio(); }

Bool Audio3DHandle::valid() const {
  for (Byte b : bytes)
    if (b) return true;
  return false;
}

void Audio3DInit(Audio3DHandle &handle, UInt channel_mask, Flt speed_of_sound) {
  // The interface header spells the handle size out as 20 bytes to stay free of FAudio headers;
  // this stops the build if the two ever differ.
  static_assert(sizeof(handle.bytes) == F3DAUDIO_HANDLE_BYTESIZE);
  F3DAudioInitialize(channel_mask, speed_of_sound, handle.bytes);
}

void Audio3DCalculate(const Audio3DHandle &handle, const Audio3DListener &listener, const Audio3DEmitter &emitter,
                      Bool matrix, Bool doppler, UInt dst_channels, Flt *coefficients, Flt &doppler_factor) {
  auto vec = [](const Flt (&v)[3]) { return F3DAUDIO_VECTOR{v[0], v[1], v[2]}; };
  F3DAUDIO_LISTENER l{};
  l.OrientFront = vec(listener.front);
  l.OrientTop = vec(listener.top);
  l.Position = vec(listener.pos);
  l.Velocity = vec(listener.vel);

  // The emitter has no cone; the calculation still wants a valid orientation to place the
  // channels of a multi-channel emitter, all at azimuth 0.
  static float azimuths[8] = {};
  F3DAUDIO_EMITTER e{};
  e.OrientFront = F3DAUDIO_VECTOR{0, 0, 1};
  e.OrientTop = F3DAUDIO_VECTOR{0, 1, 0};
  e.Position = vec(emitter.pos);
  e.Velocity = vec(emitter.vel);
  e.InnerRadius = emitter.inner_radius;
  e.ChannelCount = emitter.channels;
  e.pChannelAzimuths = azimuths;
  e.CurveDistanceScaler = emitter.curve_distance_scaler;
  e.DopplerScaler = emitter.doppler_scaler;

  F3DAUDIO_DSP_SETTINGS dsp{};
  // The caller's array is written directly and needs emitter.channels * dst_channels entries when
  // the matrix is asked for: 2 channels to 6 outputs take 12.
  dsp.pMatrixCoefficients = coefficients;
  dsp.SrcChannelCount = emitter.channels;
  dsp.DstChannelCount = dst_channels;
  uint32_t flags = (matrix ? F3DAUDIO_CALCULATE_MATRIX : 0) | (doppler ? F3DAUDIO_CALCULATE_DOPPLER : 0);
  if (!flags) return;
  F3DAudioCalculate(handle.bytes, &l, &e, flags, &dsp);
  // Without the Doppler flag the caller's factor keeps its old value.
  if (doppler) doppler_factor = dsp.DopplerFactor;
}
}  // namespace Ko::Platform
