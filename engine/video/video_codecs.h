#pragma once
// The two decoders behind a video: VP9 in WebM (libvpx over the WebM index) and Theora in Ogg
// (libtheora and libogg, reading 4096 bytes at a time).
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vpx/vpx_decoder.h>

#include "engine/core/memc.h"
#include "engine/sound/mkv_reader.h"
#include "engine/video/video.h"

namespace Ko {
// The frames of the first video track of a WebM file.
class WebmVideoInput {
 public:
  MkvReader *reader = nullptr;  // owned
  MkvIndex index;               // the blocks of the video track only
  Int block = -1;               // current block, -1 before the first
  Int frameIndex = 0;           // next frame of the current block
  ULong track = 0;
  Long frameDuration = 0;       // the track's default, ns; 0 when not given
  Long timestamp = 0;           // start of the last frame read, ns
  Long endTime = 0;             // and its end: the next frame's start, past the last its duration
  Bool ended = false;
  UInt fourcc = 0;              // "VP80" or "VP90"
  Int width = 0, height = 0;

  WebmVideoInput() = default;
  WebmVideoInput(const WebmVideoInput &) = delete;
  WebmVideoInput &operator=(const WebmVideoInput &) = delete;
  ~WebmVideoInput() { reset(); }

  Bool open(File &file);
  // Back to before the first frame.
  void rewind();
  // The next frame into the buffer (grown to fit): 0 read, 1 at the end (size 0), -1 a frame
  // that cannot be read.
  Int readFrame(Memc<Byte> &buffer, Int &size);
  void reset();
};

constexpr UInt FourCC(char a, char b, char c, char d) {
  return UInt(Byte(a)) | UInt(Byte(b)) << 8 | UInt(Byte(c)) << 16 | UInt(Byte(d)) << 24;
}

class VP : public VideoCodec {
 public:
  Bool ready = false;
  Memc<Byte> frame;
  Int frameSize = 0;
  WebmVideoInput input;
  vpx_codec_ctx_t decoder{};

  ~VP() override { del(); }
  Bool create(Video &video) override;
  Int nextFrame(Video &video, Flt &time) override;
  void frameToImage(Video &video) override;
  void del();

 private:
  Bool decoderMade_ = false;
};

class Theora : public VideoCodec {
 public:
  Int headers = 0;  // 0 no Theora stream; 1 to 3 headers read
  ogg_sync_state sync{};
  ogg_page page{};
  ogg_stream_state stream{};
  ogg_packet packet{};
  th_info info{};
  th_comment comment{};
  th_dec_ctx *decoder = nullptr;

  Theora();
  ~Theora() override { del(); }
  Bool create(Video &video) override;
  Int nextFrame(Video &video, Flt &time) override;
  void frameToImage(Video &video) override;
  void del();

 private:
  // 4096 more bytes of the file into the sync state; false when none came.
  Bool feed(File &file);
  Bool streamMade_ = false;
};
}  // namespace Ko
