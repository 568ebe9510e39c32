// Video playback on arbitrary bytes: VP9 in WebM and Theora in Ogg (Ogg pages given their
// checksums), decoded and uploaded to the null device, looping.
#include "engine/graphics/display.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/video/video.h"
#include "fuzz/fuzz_seeds.h"
#include "sound_stream_fuzz.h"
#include "tests/support/sound_encode.h"
#include "tests/support/video_encode.h"

// Clips of a few solid frames from the encoder libraries: VP9 in WebM, with and without an Opus
// track, and Theora in Ogg.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    namespace kt = Ko::Test;
    std::vector<kt::YuvFrame> frames;
    for (int i = 0; i < 4; ++i) {
      uint8_t y, u, v;
      kt::ClipColour(i, y, u, v);
      frames.push_back(kt::SolidFrame(32, 32, y, u, v));
    }
    const std::vector<kt::VideoPacket> vp9 = kt::EncodeVpx(frames, 10);
    const std::vector<kt::Bytes> opus = kt::EncodeOpusPackets(kt::Tone(4800, 2, 48000, 440, 0.5, 16), 2);
    return Ko::Fuzz::Seeds{kt::VideoWebm(vp9, 32, 32, 10), kt::VideoWebm(vp9, 32, 32, 10, "V_VP9", opus),
                           kt::EncodeTheora(frames, 32, 32, 0, 0, 10)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Ko::Platform::GpuNullDevice device;
  if (!Ko::Display::device) {
    Ko::Display::device = &device;
    Ko::ImageTypesSetSupport(&device);
  }
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  KoFuzz::FixOggPages(bytes);
  Ko::File f;
  f.readMem(bytes.data(), Ko::Int(bytes.size()));
  Ko::Video video;
  if (!video.create(f, size % 2 == 0, Ko::Int(size % 3))) return 0;
  for (int i = 0; i < 64 && video.update(0.05f * i); ++i) {
  }
  if (!video.loop) video.update(1e6f);
  return 0;
}
