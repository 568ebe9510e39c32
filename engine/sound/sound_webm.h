#pragma once
// Vorbis and Opus sound in WebM files: the first audio track that can be played, read block by
// block from the file's one-pass index.
#include <vorbis/codec.h>

#include "engine/core/memc.h"
#include "engine/sound/mkv_reader.h"
#include "engine/sound/opus_packet.h"
#include "engine/sound/sound_stream.h"

namespace Ko {
class WebmFile : public SoundReader {
 public:
  static constexpr Int kMaxFrame = 65536;  // bytes of one frame

  MkvReader reader;
  MkvIndex index;      // the blocks of the stream's track only
  Int block = -1;      // current block, -1 at the end
  Byte preRoll = 1;    // blocks decoded before a seek target
  UShort preSkipBytes = 0;
  Int offset = 0;      // bytes still to drop, or the read offset into pcm
  Int frameIndex = 0;  // next frame of the current block
  ULong track = 0;
  Int blockSize = 0;   // bytes per sample frame
  Int frequency = 0;
  Memc<Byte> pcm;      // decoded bytes not yet handed out

  WebmFile(const SoundStreamInfo &info, File &file, ULong track, MkvIndex &&index, Byte preRoll);

  Int read(void *buffer, Int n) override;
  Bool seek(Long pos) override;
  void relink(File &f) override { reader.file = &f; }
  // Decodes one frame: what fits goes to out (advanced, wanted and written counted), the rest to pcm.
  virtual Bool decodeFrame(Byte *&out, Int &wanted, const Byte *data, Int length, Int &written) = 0;
  Bool nextBlock();

 protected:
  // The time in ns whose samples the decoding from block `first` begins with.
  virtual Long startTime(Int first) const { return index.blocks[first].time; }

 private:
  Memc<Byte> frame_;
};

class WebmVorbisFile : public WebmFile {
 public:
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_dsp_state vd;
  vorbis_block vb;
  Bool started = false;  // the three headers were good and synthesis runs

  WebmVorbisFile(const SoundStreamInfo &info, File &file, ULong track, MkvIndex &&index);
  ~WebmVorbisFile() override;
  // The codec private data: three header packets in Xiph lacing. False when they are not.
  Bool headers(const Memc<Byte> &data, Int channels, UInt &bitRate);
  Bool seek(Long pos) override;
  Bool decodeFrame(Byte *&out, Int &wanted, const Byte *data, Int length, Int &written) override;

 protected:
  // After a restart the first block only primes the decoder: samples begin with the next one.
  Long startTime(Int first) const override;
};

class WebmOpusFile : public WebmFile {
 public:
  OpusPacketDecoder decoder;

  WebmOpusFile(const SoundStreamInfo &info, File &file, ULong track, MkvIndex &&index);
  Bool seek(Long pos) override;
  void fastSeek() override { preRoll = 4; }
  Bool decodeFrame(Byte *&out, Int &wanted, const Byte *data, Int length, Int &written) override;
};
}  // namespace Ko
