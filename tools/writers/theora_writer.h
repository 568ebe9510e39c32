#pragma once
// Theora video in Ogg, written through libtheora: the clips of the content and of the tests.
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdint>
#include <vector>

#include "tools/writers/ogg_pages.h"

namespace Ko::TheoraWriter {
// An 8-bit 4:2:0 picture, or 4:4:4 with `full` chroma.
struct YuvFrame {
  int w = 0, h = 0;
  bool full = false;
  std::vector<uint8_t> y, u, v;
  int cw() const { return full ? w : (w + 1) / 2; }
  int ch() const { return full ? h : (h + 1) / 2; }
};

inline YuvFrame SolidFrame(int w, int h, uint8_t y, uint8_t u, uint8_t v) {
  YuvFrame f;
  f.w = w, f.h = h;
  f.y.assign(size_t(w) * h, y);
  f.u.assign(size_t(f.cw()) * f.ch(), u);
  f.v.assign(size_t(f.cw()) * f.ch(), v);
  return f;
}

// Theora in Ogg: frames of the coded size (multiples of 16) with the picture at (picX, picY).
inline std::vector<uint8_t> EncodeTheora(const std::vector<YuvFrame> &frames, int picW, int picH, int picX, int picY,
                                         int fps) {
  th_info ti;
  th_info_init(&ti);
  ti.frame_width = unsigned(frames[0].w);
  ti.frame_height = unsigned(frames[0].h);
  ti.pic_width = unsigned(picW);
  ti.pic_height = unsigned(picH);
  ti.pic_x = unsigned(picX);
  ti.pic_y = unsigned(picY);
  ti.fps_numerator = unsigned(fps);
  ti.fps_denominator = 1;
  ti.aspect_numerator = ti.aspect_denominator = 1;
  ti.colorspace = TH_CS_UNSPECIFIED;
  ti.pixel_fmt = TH_PF_420;
  ti.target_bitrate = 0;
  ti.quality = 63;
  ti.keyframe_granule_shift = 4;
  th_enc_ctx *enc = th_encode_alloc(&ti);
  th_comment tc;
  th_comment_init(&tc);
  ogg_stream_state os;
  ogg_stream_init(&os, 77);
  std::vector<uint8_t> out;
  ogg_packet op;
  bool first = true;
  while (th_encode_flushheader(enc, &tc, &op) > 0) {
    ogg_stream_packetin(&os, &op);
    if (first) OggWriter::OggFlush(os, out, true);  // the first header alone on the first page
    first = false;
  }
  OggWriter::OggFlush(os, out, true);
  for (size_t i = 0; i < frames.size(); ++i) {
    const YuvFrame &f = frames[i];
    th_ycbcr_buffer b;
    b[0] = {f.w, f.h, f.w, const_cast<unsigned char *>(f.y.data())};
    b[1] = {f.cw(), f.ch(), f.cw(), const_cast<unsigned char *>(f.u.data())};
    b[2] = {f.cw(), f.ch(), f.cw(), const_cast<unsigned char *>(f.v.data())};
    th_encode_ycbcr_in(enc, b);
    while (th_encode_packetout(enc, i + 1 == frames.size(), &op) > 0) {
      ogg_stream_packetin(&os, &op);
      OggWriter::OggFlush(os, out, false);
    }
  }
  OggWriter::OggFlush(os, out, true);
  ogg_stream_clear(&os);
  th_comment_clear(&tc);
  th_encode_free(enc);
  th_info_clear(&ti);
  return out;
}
}  // namespace Ko::TheoraWriter
