/*
 * Wraps one libopus decoder that turns single packets into 16-bit samples. create must succeed
 * before a non-empty packet can be decoded, and the channel count it stores sizes the output of
 * both decode methods. reset clears the decoder's history between unrelated packets but keeps its
 * settings.
 */
#include "engine/sound/opus_packet.h"

#include <opus/opus.h>

namespace Ko {
Int OpusRate(Int frequency) {
  if (frequency >= 36000) return 48000;
  if (frequency >= 20000) return 24000;
  if (frequency >= 14000) return 16000;
  if (frequency >= 10000) return 12000;
  return 8000;
}

Bool OpusPacketDecoder::create(Int ch, Int frequency) {
  del();
  if (ch != 1 && ch != 2) return false;
  int error = 0;
  decoder = opus_decoder_create(OpusRate(frequency), ch, &error);
  if (!decoder || error != OPUS_OK) {
    del();
    return false;
  }
  channels = ch;
  return true;
}

Int OpusPacketDecoder::decode(const void *packet, Int length, void *dest, Int capacity) {
  if (length <= 0) return 0;
  if (!decoder || !packet) return -1;
  // Opus counts samples per channel, so 8000 bytes of stereo room are 2000 frames.
  Int frames = capacity / (channels * 2);
  int got = opus_decode(decoder, static_cast<const unsigned char *>(packet), length,
                        static_cast<opus_int16 *>(dest), frames, 0);
  return got > 0 ? got * channels * 2 : -1;
}

Bool OpusPacketDecoder::decode(const void *packet, Int length, Memc<Byte> &pcm) {
  pcm.clear();
  if (length < 1) return true;
  if (!decoder || !packet) return false;
  // Room for the longest packet, 120 ms.
  pcm.setNum(channels * 2 * 5760);
  // 120 ms at 48000 Hz is 5760 samples per channel; the lower rates need less of this room.
  int got = opus_decode(decoder, static_cast<const unsigned char *>(packet), length,
                        reinterpret_cast<opus_int16 *>(pcm.data()), 5760, 0);
  if (got <= 0) {
    pcm.clear();
    return false;
  }
  // Shrinks the buffer from the worst case to what was decoded: 960 stereo frames leave 3840
  // bytes.
  pcm.setNum(got * channels * 2);
  return true;
}

void OpusPacketDecoder::reset() {
  if (decoder) opus_decoder_ctl(decoder, OPUS_RESET_STATE);
}

void OpusPacketDecoder::del() {
  if (decoder) opus_decoder_destroy(decoder);
  decoder = nullptr;
  channels = 0;
}
}  // namespace Ko
