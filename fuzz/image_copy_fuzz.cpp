// Image pixels come from files, so the copy core meets arbitrary bytes in every stored type:
// the input picks the two images' sizes, types and modes, the filter, the flags and the blur,
// and fills the source's memory; the copy and the filtered samples at positions taken from the
// input must stay inside both images.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_filter.h"
#include "engine/graphics/image_pixel.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "fuzz/image_fuzz.h"

namespace {
using namespace Ko;
using Fuzz::Input;
using Fuzz::PickType;

void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image copy", what); }
}  // namespace

// Picks of copies between plain images: a resize with a filter, a copy into a cube, a volume
// into a plain image with a blur, and one into a block type; each followed by pixel bytes.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    const Fuzz::Seed picks[] = {
        {0x00, 7, 7, 3, 3, R8G8B8A8, R8G8B8A8, 2, 0, 0},
        {0x08, 5, 5, 5, 5, R8G8B8A8_SRGB, B8G8R8A8_SRGB, 4, 1, 0},
        {0x01, 3, 3, 5, 5, 2, F32_4, F16_4, 7, 2, 210},
        {0x40, 7, 7, 7, 7, R8G8B8A8, BC1, 1, 0, 0},
    };
    Fuzz::Seeds out;
    for (const Fuzz::Seed &p : picks) {
      Fuzz::Seed s = p;
      for (Int i = 0; i < 256; ++i) s.push_back(Byte(i * 11 + 3));
      out.push_back(s);
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (InitSRGB(), true);
  (void)ready;
  Input in{data, size};
  const Byte shape = in.byte();
  const Int sw = 1 + in.byte() % 12, sh = 1 + in.byte() % 12, dw = 1 + in.byte() % 12, dh = 1 + in.byte() % 12;
  const Int sd = (shape & 1) ? 1 + in.byte() % 3 : 1, dd = (shape & 2) ? 1 + in.byte() % 3 : 1;
  const ImageMode srcMode = sd == 1 && (shape & 4) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
  const ImageMode dstMode = dd == 1 && (shape & 8) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
  const Int srcMips = (shape & 16) ? 0 : 1, dstMips = (shape & 32) ? 0 : 1;
  const ImageType srcType = PickType(in.byte(), true);
  const ImageType dstType = PickType(in.byte(), (shape & 64) != 0);
  const ImageFilter filter = in.byte();
  const ImageCopyFlags flags = in.byte();
  const Byte blurPick = in.byte();
  // Footprints cost their square per pixel, so the blur stays within what a caller could mean;
  // zero, negative and not finite values stand for 1.
  Flt blur = blurPick < 200 ? 1.0f : 0.5f + (blurPick - 200) * 0.1f;
  if (blurPick == 255) blur = in.real();
  if (std::fabs(blur) > 2) blur = 2;

  Image source, dest;
  if (!source.create(sw, sh, sd, srcType, srcMode, srcMips)) return 0;
  if (!dest.create(dw, dh, dd, dstType, dstMode, dstMips)) return 0;
  // A stored fall-back now and then: the reported type narrower than the storage.
  if (shape & 128) source.type = PickType(in.byte(), false);
  for (Long i = 0; i < source.memUsage(); ++i)
    source.memory[i] = size > in.at ? data[in.at + size_t(i) % (size - in.at)] : Byte(i);
  std::memset(dest.memory, 0, size_t(dest.memUsage()));

  const Bool ok = source.copyCore(dest, filter, flags, 0x7FFFFFFF, blur);
  Check(ok || ImageTypeCompressed(dest.hwType), "soft copies only fail into compressed types");
  Check(source.lockCount == 0 && dest.lockCount == 0, "locks released");

  // Samples and kernels at positions from the input, including far outside and not finite.
  const Flt x = in.real(), y = in.real(), z = in.real();
  const Bool clamp = (flags & 1) == 0, weighted = (flags & 2) != 0;
  volatile Flt sink = 0;
  sink = sink + source.colorFCatmullRom(x, y, clamp, weighted).x + source.colorFCubicWide3D(x, y, z, clamp, false).y +
         source.pixelFLinear3D(x, y, z, clamp) + source.pixelFMitchell(x, y, clamp) +
         source.colorFLinear(x, y, clamp, weighted).w;
  Vec4 out;
  const Flt sx = std::fabs(in.real()), sy = std::fabs(in.real());
  if (sx < 64 && sy < 64) {
    ImageAreaMitchell(source, out, Vec2(x, y), Vec2(sx, sy), clamp, weighted);
    ImageAreaTent(source, out, Vec2(x, y), Vec2(sx, sy), clamp, weighted);
  }
  return 0;
}
