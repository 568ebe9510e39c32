#pragma once
// Vorbis and Opus sound in WebM files: the first audio track that can be played, read block by
// block from the file's one-pass index.
//
// Positions come from the packets themselves: each frame's length in samples follows from its
// first bytes, so every frame has its exact place in the decoder's output. Block times are kept
// by muxers only to the millisecond (and shifted by a rounded codec delay), which is not exact
// enough to land on a sample.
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
  MkvIndex index;      // the blocks and frames of the stream's track only
  Int block = -1;      // current block, -1 at the end
  Int frameIndex = 0;  // next frame of the current block
  Byte preRoll = 1;    // blocks decoded before a seek target's block
  UShort preSkip = 0;  // sample frames the decoder gives before the sound begins
  ULong track = 0;
  Int blockSize = 0;   // bytes per sample frame
  Int frequency = 0;
  // In sample frames of the decoder's output: where each frame's output begins and ends, and
  // where each block's kept output ends (before its discard padding).
  Memc<Long> frameStart, frameEnd, keepTo;
  Memc<Long> keptEnd;  // per block: sample frames of the stream up to the block's end
  Long skipTo = 0;     // decoder output before this sample frame is dropped
  Memc<Byte> pcm;      // decoded bytes of the current frame
  Int offset = 0;      // read offset into pcm

  WebmFile(const SoundStreamInfo &info, File &file, ULong track, MkvIndex &&index, Byte preRoll);

  // Places every frame in the decoder's output; the stream's length in sample frames.
  Long layout();
  Int read(void *buffer, Int n) override;
  Bool seek(Long pos) override;
  void relink(File &f) override { reader.file = &f; }
  Bool nextBlock();

 protected:
  // One frame decoded and appended to out as 16-bit interleaved PCM; false when it cannot be.
  virtual Bool decodeFrame(const Byte *data, Int length, Memc<Byte> &out) = 0;
  // The sample frames that frame gives in a straight decode, frame `previous` decoded before it
  // (-1 for the track's first).
  virtual Long frameSamples(Int frame, Int previous) = 0;
  // Where decoding starts for a target in block b: the block and its frame.
  virtual void startFor(Int b, Int &startBlock, Int &startFrame) const;
  // Forgets the frames decoded so far.
  virtual void restart() = 0;

 private:
  // The next frame's kept output into pcm; false at the end or when it cannot be decoded.
  Bool decodeNext();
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

 protected:
  Bool decodeFrame(const Byte *data, Int length, Memc<Byte> &out) override;
  Long frameSamples(Int frame, Int previous) override;
  // A packet's output overlaps the one before it: decoding starts one packet early.
  void startFor(Int b, Int &startBlock, Int &startFrame) const override;
  void restart() override;

 private:
  Long blockSizeOf(Int frame);
  Memc<Long> sizes_;  // window size of each frame's packet, found while laying out
};

class WebmOpusFile : public WebmFile {
 public:
  OpusPacketDecoder decoder;

  WebmOpusFile(const SoundStreamInfo &info, File &file, ULong track, MkvIndex &&index);
  void fastSeek() override { preRoll = 4; }

 protected:
  Bool decodeFrame(const Byte *data, Int length, Memc<Byte> &out) override;
  Long frameSamples(Int frame, Int previous) override;
  void restart() override { decoder.reset(); }
};
}  // namespace Ko
