// Images read from files reach the conversion entry point with arbitrary bytes in every stored
// type, block-compressed ones included: the input picks the source's size, type, mode and
// chain, fills its memory, and asks for a conversion into another size, type, mode and chain
// (cubes into strips and back among them), then crops a box and moves a level out and in. Nothing
// may read or write outside the images, and every lock must be given back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "fuzz/image_fuzz.h"

namespace {
using namespace Ko;
using Fuzz::Input;
using Fuzz::PickType;

void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image conversion", what); }

void CheckUnlocked(const Image &image, const char *what) { Check(image.lockCount == 0, what); }
}  // namespace

// Picks of the conversions that images read from files meet: a plain image resized into another
// type, one into a block type with a chain, a cube into a strip and a volume; each followed by
// pixel bytes.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    const Fuzz::Seed picks[] = {
        {0x00, 7, 7, 1, R8G8B8A8, 0x07, 11, 5, B8G8R8A8, 2, 0},
        {0x00, 15, 15, 0, R8G8B8A8_SRGB, 0x24, BC1_SRGB, 3, 1, 0},
        {0x04, 3, 3, 0, F16_4, 0x0C | 0x10, 2, 0},
        {0x02, 5, 5, 2, 1, L8A8, 0x03, 3, 3, 4, 0},
    };
    Fuzz::Seeds out;
    for (const Fuzz::Seed &p : picks) {
      Fuzz::Seed s = p;
      for (Int i = 0; i < 256; ++i) s.push_back(Byte(i * 13 + 5));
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
  // Strips are six faces wide; the rest stays small so that resampling stays quick.
  Int sw = 1 + in.byte() % 16, sh = 1 + in.byte() % 16;
  if (shape & 1) sw = sh * 6;
  const Int sd = (shape & 2) ? 1 + in.byte() % 3 : 1;
  const ImageMode srcMode = sd == 1 && (shape & 4) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
  if (srcMode == IMAGE_SOFT_CUBE) sw = sh;
  const Int srcMips = (shape & 8) ? 0 : 1 + in.byte() % 3;
  const ImageType srcType = PickType(in.byte());

  Image source;
  if (!source.create(sw, sh, sd, srcType, srcMode, srcMips)) return 0;
  for (Long i = 0; i < source.memUsage(); ++i)
    source.memory[i] = size > in.at ? data[in.at + size_t(i) % (size - in.at)] : Byte(i);

  const Byte target = in.byte();
  const Int w = (target & 1) ? 1 + in.byte() % 16 : -1, h = (target & 2) ? 1 + in.byte() % 16 : -1;
  const Int type = (target & 4) ? Int(PickType(in.byte())) : -1;
  const Int mode = (target & 8) ? ((target & 16) ? IMAGE_SOFT_CUBE : IMAGE_SOFT) : -1;
  const Int mips = (target & 32) ? Int(in.byte() % 6) - 1 : -1;
  const ImageFilter filter = in.byte() % 12;
  const ImageCopyFlags flags = in.byte();

  Image dest;
  Image *out = (target & 64) ? &source : &dest;
  if (source.copy(*out, w, h, -1, type, mode, mips, filter, flags)) {
    Check(!out->is() || out->memory, "a converted image has its pixels");
    Check(out->mips >= 1 || !out->is(), "a converted image has a level");
  }
  CheckUnlocked(source, "the source's locks");
  CheckUnlocked(dest, "the destination's locks");

  // A box, partly outside, and one level out and back in.
  Image &image = *out;
  if (!image.is()) return 0;
  Image part;
  const Int x = Int(in.byte() % 24) - 4, y = Int(in.byte() % 24) - 4;
  image.crop(part, x, y, 1 + in.byte() % 12, 1 + in.byte() % 12);
  CheckUnlocked(image, "the cropped image's locks");
  Image level;
  const Int mip = in.byte() % (image.mips + 1), face = in.byte() % 7;
  if (image.extractMip(level, mip, face)) image.injectMip(level, mip, face, filter, flags);
  if (part.is()) image.injectMip(part, in.byte() % image.mips, 0, filter, flags);
  CheckUnlocked(image, "the image's locks after its levels moved");
  CheckUnlocked(level, "the level's locks");
  return 0;
}
