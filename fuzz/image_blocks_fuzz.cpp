// Block-compressed pixels from outside (the levels of image files) with arbitrary bytes, of every
// block type and of sizes that are not whole blocks: whole-image decoding, texel reads and the
// conversions through them must stay inside their images.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "fuzz/image_fuzz.h"

namespace {
using namespace Ko;
void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image blocks", what); }

ImageType BlockType(Byte b) {
  for (Int i = 0; i < IMAGE_TYPE_NUM; ++i) {
    ImageType t = ImageType((b + i) % IMAGE_TYPE_NUM);
    if (ImageTypeValid(t) && ImageTypeCompressed(t)) return t;
  }
  return BC1;
}
}  // namespace

// Blocks the engine's own encoder made of a gradient, 8 x 8 in every type it encodes, and a cube.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    InitSRGB();
    Image gradient;
    gradient.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 1);
    for (Long i = 0; i < gradient.memUsage(); ++i) gradient.memory[i] = Byte(i * 7);
    Fuzz::Seeds out;
    for (ImageType t : {BC1, BC2, BC3, BC4, BC5}) {
      Image blocks;
      if (!gradient.copy(blocks, -1, -1, -1, t, IMAGE_SOFT, 1)) continue;
      Fuzz::Seed s = {Byte(t), 7, 7, 0, Byte(t == BC3 ? 1 : 0)};
      s.insert(s.end(), blocks.memory, blocks.memory + blocks.memUsage());
      s.insert(s.end(), {8, 8, 12, 3, 200, 9, 0, 0, Byte(t)});
      out.push_back(s);
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (InitSRGB(), true);
  (void)ready;
  Fuzz::Input in{data, size};
  const ImageType type = BlockType(in.byte());
  const Int w = 1 + in.byte() % 40, h = 1 + in.byte() % 40;
  const Int mips = 1 + in.byte() % 3;
  const Bool cube = in.byte() & 1;
  Image image;
  if (!image.create(w, cube ? w : h, 1, type, cube ? IMAGE_SOFT_CUBE : IMAGE_SOFT, mips)) return 0;
  for (Long i = 0; i < image.memUsage(); ++i) image.memory[i] = in.byte();
  Image plain;
  Check(image.decompress(plain), "decoding failed");
  Check(plain.size == image.size && !ImageTypeCompressed(plain.type), "decoded image of another shape");
  if (image.lockRead()) {
    for (Int k = 0; k < 8; ++k) {
      Int x = Int(in.byte()) - 8, y = Int(in.byte()) - 8;
      (void)image.color(x, y);
      (void)image.colorF3D(x, y, 0);
    }
    image.unlock();
  }
  // Back into a BC type the engine encodes, through the copy's roads.
  Image again;
  const ImageType into = ImageType(BC1 + in.byte() % (BC5 - BC1 + 1));
  Check(image.copy(again, -1, -1, -1, into, IMAGE_SOFT, -1), "re-encoding failed");
  Check(image.lockCount == 0 && again.lockCount == 0, "lock left");
  return 0;
}
