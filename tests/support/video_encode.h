#pragma once
// Video clips made in memory for tests and benchmarks: VP8 and VP9 through libvpx muxed into
// WebM by the test muxer, and Theora in Ogg through the writers' library.
#include <ogg/ogg.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include <cstdint>
#include <vector>

#include "support/webm_mux.h"
#include "tools/writers/theora_writer.h"

namespace Ko::Test {
using TheoraWriter::EncodeTheora;
using TheoraWriter::SolidFrame;
using TheoraWriter::YuvFrame;

// Colours of frame i of a clip: far enough apart that a neighbour is never within a few steps.
inline void ClipColour(int i, uint8_t &y, uint8_t &u, uint8_t &v) {
  y = uint8_t(40 + (i * 37) % 180);
  u = uint8_t(60 + (i * 53) % 140);
  v = uint8_t(70 + (i * 71) % 120);
}

struct VideoPacket {
  int64_t pts;  // in frames
  Bytes data;
};

// One packet per frame (no look-ahead frames), near-lossless; 4:4:4 frames in VP9's profile 1.
inline std::vector<VideoPacket> EncodeVpx(const std::vector<YuvFrame> &frames, int fps, bool vp9 = true) {
  vpx_codec_iface_t *iface = vp9 ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
  vpx_codec_enc_cfg_t cfg;
  vpx_codec_enc_config_default(iface, &cfg, 0);
  if (frames[0].full) cfg.g_profile = 1;
  cfg.g_w = unsigned(frames[0].w);
  cfg.g_h = unsigned(frames[0].h);
  cfg.g_timebase.num = 1;
  cfg.g_timebase.den = fps;
  cfg.g_lag_in_frames = 0;
  cfg.g_threads = 1;
  cfg.rc_end_usage = VPX_Q;
  cfg.rc_min_quantizer = 0;
  cfg.rc_max_quantizer = 8;
  cfg.rc_target_bitrate = 4000;
  cfg.kf_max_dist = 30;
  vpx_codec_ctx_t ctx;
  vpx_codec_enc_init(&ctx, iface, &cfg, 0);
  vpx_codec_control(&ctx, VP8E_SET_CQ_LEVEL, 2);
  if (vp9) vpx_codec_control(&ctx, VP8E_SET_CPUUSED, 8);
  std::vector<VideoPacket> out;
  auto drain = [&] {
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t *p = vpx_codec_get_cx_data(&ctx, &iter))
      if (p->kind == VPX_CODEC_CX_FRAME_PKT)
        out.push_back({p->data.frame.pts, Bytes(static_cast<const uint8_t *>(p->data.frame.buf),
                                                static_cast<const uint8_t *>(p->data.frame.buf) + p->data.frame.sz)});
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    const YuvFrame &f = frames[i];
    vpx_image_t img;
    vpx_img_wrap(&img, f.full ? VPX_IMG_FMT_I444 : VPX_IMG_FMT_I420, unsigned(f.w), unsigned(f.h), 1,
                 const_cast<uint8_t *>(f.y.data()));
    img.planes[VPX_PLANE_Y] = const_cast<uint8_t *>(f.y.data());
    img.planes[VPX_PLANE_U] = const_cast<uint8_t *>(f.u.data());
    img.planes[VPX_PLANE_V] = const_cast<uint8_t *>(f.v.data());
    img.stride[VPX_PLANE_Y] = f.w;
    img.stride[VPX_PLANE_U] = img.stride[VPX_PLANE_V] = f.cw();
    vpx_codec_encode(&ctx, &img, vpx_codec_pts_t(i), 1, 0, VPX_DL_GOOD_QUALITY);
    drain();
  }
  vpx_codec_encode(&ctx, nullptr, 0, 1, 0, VPX_DL_GOOD_QUALITY);
  drain();
  vpx_codec_destroy(&ctx);
  return out;
}

// The packets as a WebM video track (number 1) at fps; an Opus track (number 2) when given.
inline Bytes VideoWebm(const std::vector<VideoPacket> &packets, int w, int h, int fps, const std::string &codec = "V_VP9",
                       const std::vector<Bytes> &opus = {}, int preSkip = 312) {
  WebmMuxer m;
  m.video(1, codec, w, h);
  if (!opus.empty()) m.audio(2, "A_OPUS", 48000, 2, OpusHead(2, preSkip));
  size_t a = 0;
  for (const VideoPacket &p : packets) {
    int64_t t = p.pts * 1000000000 / fps;
    for (; a < opus.size() && int64_t(a) * 20000000 <= t; ++a) m.block(2, int64_t(a) * 20000000, opus[a]);
    m.block(1, t, p.data);
  }
  for (; a < opus.size(); ++a) m.block(2, int64_t(a) * 20000000, opus[a]);
  double end = double(packets.size()) * 1e9 / fps;
  if (!opus.empty() && double(opus.size()) * 20e6 > end) end = double(opus.size()) * 20e6;
  m.durationNs = end;
  return m.bytes();
}

}  // namespace Ko::Test
