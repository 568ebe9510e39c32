// 300 VP9 frames of 640x360 at 30 fps through Video::update, one frame per update with its planes
// uploaded to the null device, against libvpx's own loop decoding the same frames from memory.
// The two run in turns in every iteration; the counters hold libvpx's time and the ratios: the
// player's overhead.
#include <benchmark/benchmark.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/graphics/display.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/video/video.h"
#include "support/alternate.h"
#include "support/temp_folder.h"
#include "support/video_encode.h"

namespace {
namespace kt = Ko::Test;
constexpr int kW = 640, kH = 360, kFps = 30, kFrames = 300;

// A moving pattern, so that every frame has something to decode.
const std::vector<kt::VideoPacket> &Packets() {
  static std::vector<kt::VideoPacket> packets = [] {
    std::vector<kt::YuvFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
      kt::YuvFrame f = kt::SolidFrame(kW, kH, 0, 0, 0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          f.y[size_t(y * kW + x)] = uint8_t(128 + 60 * std::sin((x + 3 * i) * 0.05) * std::cos((y - 2 * i) * 0.04));
      for (int y = 0; y < f.ch(); ++y)
        for (int x = 0; x < f.cw(); ++x) {
          f.u[size_t(y * f.cw() + x)] = uint8_t(128 + 40 * std::sin((x + i) * 0.07));
          f.v[size_t(y * f.cw() + x)] = uint8_t(128 + 40 * std::cos((y + i) * 0.06));
        }
      frames.push_back(std::move(f));
    }
    return kt::EncodeVpx(frames, kFps);
  }();
  return packets;
}

const std::string &ClipFile() {
  static kt::TempFolder folder{"ko_bench_video_"};
  static std::string path = [] {
    kt::Bytes clip = kt::VideoWebm(Packets(), kW, kH, kFps);
    std::string p = folder.path("clip.webm").string();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(clip.data()), std::streamsize(clip.size()));
    return p;
  }();
  return path;
}

// libvpx decoding every packet; true when it gave every frame.
bool LibraryLoop(const std::vector<kt::VideoPacket> &packets) {
  vpx_codec_ctx_t ctx;
  vpx_codec_dec_cfg_t cfg{};
  cfg.threads = 2;
  vpx_codec_dec_init(&ctx, vpx_codec_vp9_dx(), &cfg, 0);
  int frames = 0;
  for (const kt::VideoPacket &p : packets) {
    vpx_codec_decode(&ctx, p.data.data(), unsigned(p.data.size()), nullptr, 0);
    vpx_codec_iter_t iter = nullptr;
    while (vpx_image_t *img = vpx_codec_get_frame(&ctx, &iter)) {
      benchmark::DoNotOptimize(img->planes[0]);
      ++frames;
    }
  }
  vpx_codec_destroy(&ctx);
  return frames == kFrames;
}

void Vp9Loop(benchmark::State &state) {
  static Ko::Platform::GpuNullDevice device;
  Ko::Display::device = &device;
  Ko::ImageTypesSetSupport(&device);
  Ko::String name(ClipFile().c_str());
  const auto &packets = Packets();
  KoBench::Alternate(
      state, "library_ms",
      [&] {
        Ko::Video video;
        if (!video.create(name)) return false;
        // Each update at the middle of a frame's time shows that frame: its time decoded. The
        // file's times are whole milliseconds, so an update at a frame's very start could find
        // the frame before it still showing.
        int shown = 0;
        Ko::Flt last_end = -1;
        for (int i = 0; i < kFrames; ++i) {
          if (!video.update((Ko::Flt(i) + 0.5f) / kFps)) return false;
          if (video.nextTime > last_end) ++shown;
          last_end = video.nextTime;
        }
        // Past the last frame's end the video has finished.
        return shown == kFrames && video.Y.is() && !video.update(Ko::Flt(kFrames + 1) / kFps);
      },
      [&] { return LibraryLoop(packets); }, "the player showed the wrong frames", "libvpx gave the wrong frames");
}
}  // namespace

BENCHMARK(Vp9Loop)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
