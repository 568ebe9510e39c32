#pragma once
// Opus packets decoded one at a time to 16-bit interleaved PCM: the SND and WebM Opus readers.
#include "engine/core/memc.h"
#include "engine/core/types.h"

struct OpusDecoder;

namespace Ko {
// The Opus decoding rate nearest to a frequency (the midpoints between 8000, 12000, 16000, 24000
// and 48000 decide).
Int OpusRate(Int frequency);

class OpusPacketDecoder {
 public:
  ::OpusDecoder *decoder = nullptr;
  Int channels = 0;

  OpusPacketDecoder() = default;
  OpusPacketDecoder(const OpusPacketDecoder &) = delete;
  OpusPacketDecoder &operator=(const OpusPacketDecoder &) = delete;
  ~OpusPacketDecoder() { del(); }

  // One or two channels at OpusRate(frequency).
  Bool create(Int channels, Int frequency);
  // Into memory of `capacity` bytes: the bytes written, 0 for an empty packet, -1 on failure.
  Int decode(const void *packet, Int length, void *dest, Int capacity);
  // Into a buffer (emptied first) that holds exactly the decoded samples afterwards.
  Bool decode(const void *packet, Int length, Memc<Byte> &pcm);
  void reset();
  void del();
};
}  // namespace Ko
