#pragma once
// The engine's own SND sound files: raw 16-bit PCM (served straight from the file) or Opus
// packets of 960 sample frames behind a table of their sizes.
#include "engine/core/memc.h"
#include "engine/sound/opus_packet.h"
#include "engine/sound/sound_stream.h"

namespace Ko {
class SndOpusFile : public SoundReader {
 public:
  OpusPacketDecoder decoder;
  File *file = nullptr;
  Mema<UShort> sizes;   // of every packet
  Memc<Byte> pcm;       // decoded samples not yet handed out
  Byte preRoll = 32;    // packets decoded before a seek target
  UShort preSkipBytes = 0;
  Int nextPacket = 0;
  Int offset = 0;       // bytes still to drop, or the read offset into pcm
  UInt bytesPerPacket = 0;
  Long dataStart = 0;   // file position of the first packet

  Int read(void *buffer, Int n) override;
  Bool seek(Long pos) override;
  void relink(File &f) override { file = &f; }
  void fastSeek() override { preRoll = 4; }

 private:
  Memc<Byte> packet_;
};
}  // namespace Ko
