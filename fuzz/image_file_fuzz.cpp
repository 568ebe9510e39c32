// Image files from outside ("IMG" and the legacy "GFX" of every version) with arbitrary bytes:
// the loader must refuse damaged headers, never read or write outside its images, leave a failed
// image empty and every lock given back. What it loads is saved again and must load back to the
// same shape.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/graphics/image_file_fixtures.h"

namespace {
using namespace Ko;

void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image file", what); }
}  // namespace

// "IMG" files the engine writes, of plain, float and every block type, flat, with a chain, as
// a cube and as a volume, and the legacy "GFX" of each version; each behind the byte that picks
// the magic, without the magic.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    InitSRGB();
    struct Shape {
      ImageType type;
      Int w, h, d, mips;
      ImageMode mode;
    } shapes[] = {{R8G8B8A8, 4, 4, 1, 1, IMAGE_SOFT},   {R8G8B8A8_SRGB, 8, 8, 1, 0, IMAGE_SOFT},
                  {F16_4, 2, 2, 1, 1, IMAGE_SOFT},      {R8, 4, 4, 1, 1, IMAGE_SOFT_CUBE},
                  {L8A8, 4, 4, 2, 1, IMAGE_SOFT},       {BC1, 8, 8, 1, 0, IMAGE_SOFT},
                  {BC2, 4, 4, 1, 1, IMAGE_SOFT},        {BC3, 5, 5, 1, 1, IMAGE_SOFT},
                  {BC4, 4, 4, 1, 1, IMAGE_SOFT},        {BC5, 4, 4, 1, 1, IMAGE_SOFT},
                  {BC6, 4, 4, 1, 1, IMAGE_SOFT},        {BC7, 8, 4, 1, 1, IMAGE_SOFT},
                  {ETC2, 4, 4, 1, 1, IMAGE_SOFT},       {ETC1, 4, 4, 1, 1, IMAGE_SOFT},
                  {PVRTC1_4, 8, 8, 1, 1, IMAGE_SOFT},   {R10G10B10A2, 2, 2, 1, 1, IMAGE_SOFT}};
    Fuzz::Seeds out;
    for (const Shape &s : shapes) {
      Image image;
      if (!image.create(s.w, s.h, s.d, s.type, s.mode, s.mips)) continue;
      for (Long i = 0; i < image.memUsage(); ++i) image.memory[i] = Byte(i * 7 + 3);
      Fuzz::Seed file = Fuzz::Record([&](File &f) { image.save(f); });
      if (file.size() > 4) out.push_back(Fuzz::Prefixed(0, Fuzz::Seed(file.begin() + 4, file.end())));
    }
    for (Int version = 0; version <= 4; ++version) {
      const std::vector<Byte> gfx = Test::GfxFile(version, 4, 4, 1, 1, IMAGE_SOFT, 1, Test::Pattern(64));
      out.push_back(Fuzz::Prefixed(1, Fuzz::Seed(gfx.begin() + 4, gfx.end())));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (InitSRGB(), true);
  (void)ready;
  if (size < 1) return 0;
  // The first byte picks the magic, so both readers and every version are reached quickly;
  // the rest is the file after its magic.
  const Byte pick = data[0];
  Byte *file = static_cast<Byte *>(std::malloc(size + 3));
  const Byte *magic = pick & 1 ? reinterpret_cast<const Byte *>("GFX") : reinterpret_cast<const Byte *>("IMG");
  file[0] = magic[0], file[1] = magic[1], file[2] = magic[2], file[3] = 0;
  for (size_t i = 1; i < size; ++i) file[i + 3] = data[i];
  // Large limits of the loader are tried too, on the images small enough to allow them.
  ImageLoadSizeLimit = pick & 2 ? 1 + (pick >> 2) : 0;

  File f(file, Int(size + 3));
  Image image;
  const Bool loaded = image.load(f);
  Check(image.lockCount == 0, "lock left after load");
  if (!loaded) {
    Check(!image.is() && !image.memory, "failed load left an image");
  } else if (image.memUsage() <= (1 << 20)) {  // larger images only slow the run down
    Check(image.soft() || !image.is(), "only software images, or an empty one, without a device");
    File out;
    out.writeMem();
    Check(image.save(out) || ImageTypeCompressed(image.type), "loaded image does not save");
    if (out.ok && out.pos(0)) {
      Image back;
      if (back.load(out)) Check(back.size == image.size && back.mips == image.mips, "saved image loads differently");
    }
    Check(image.lockCount == 0, "lock left after save");
  }
  ImageLoadSizeLimit = 0;
  std::free(file);
  return 0;
}
