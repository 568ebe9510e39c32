#pragma once
// MPEG audio layer III streams: a table of every frame's file position made by one header scan
// at open, then one frame decoded at a time, the decoder's start-up delay of 529 samples dropped.
#include "engine/core/memc.h"
#include "engine/sound/sound_stream.h"

struct mpg123_handle_struct;

namespace Ko {
struct Mp3FrameInfo {
  Int skip = 0;     // bytes before the frame
  Int length = 0;   // of the frame
  Int channels = 0;
  Int rate = 0;     // Hz
  Int layer = 0;
  Int bitRate = 0;  // kbit/s
};

// One frame at a time: with no destination only the first frame's header is read (any layer) and
// its samples per channel returned; with one, the frame is decoded (layer III only) to 16-bit
// interleaved PCM. 0: no frame, or not layer III; -1: a layer III frame that gave no samples.
class Mp3FrameDecoder {
 public:
  Mp3FrameDecoder() = default;
  Mp3FrameDecoder(const Mp3FrameDecoder &) = delete;
  Mp3FrameDecoder &operator=(const Mp3FrameDecoder &) = delete;
  ~Mp3FrameDecoder();

  Int decode(const Byte *bytes, Int length, void *pcm, Mp3FrameInfo &info);
  // Forgets every frame seen: the next decode starts with no history.
  void reset();

 private:
  Bool open();
  mpg123_handle_struct *handle_ = nullptr;
  Byte header_[4] = {};    // of the last frame found, for the scan
};

// Fills the header fields of info from 4 bytes; the samples per channel, 0 when not a frame.
Int Mp3FrameHeader(const Byte *p, Mp3FrameInfo &info);
// Of a whole layer III frame: where its main data begins, counted back from the end of its side
// information, and how many bytes of main data it carries.
void Mp3FrameReservoir(const Byte *p, const Mp3FrameInfo &info, UShort &reach, UShort &carried);

class Mp3File : public SoundReader {
 public:
  static constexpr Int kDelay = 529;  // samples of decoder delay at the start

  Mp3FrameDecoder decoder;
  File *file = nullptr;
  Int offset = 0;    // bytes still to drop, or the read offset into frame
  Int pending = 0;   // decoded bytes in frame not yet handed out
  Int block = 0;
  UInt nextFrame = 0;
  Int samplesPerFrame = 0;
  Byte frame[4608];  // one frame: 1152 samples of 2 channels
  Memc<Long> offsets;  // file position of every frame
  // Of every frame: how many bytes before its own its main data begins (the bit reservoir), and
  // how many bytes of main data it carries.
  Memc<UShort> reach, carried;
  Long end = 0;        // where the last frame ends

  Int read(void *buffer, Int n) override;
  Bool seek(Long pos) override;
  void relink(File &f) override { file = &f; }

 private:
  Int decodeFrame(Byte *dest);
  Byte bytes_[2304];
};
}  // namespace Ko
