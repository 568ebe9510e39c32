// Video playback on arbitrary bytes: VP9 in WebM and Theora in Ogg (Ogg pages given their
// checksums), decoded and uploaded to the null device, looping.
#include "engine/graphics/display.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/video/video.h"
#include "sound_stream_fuzz.h"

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
