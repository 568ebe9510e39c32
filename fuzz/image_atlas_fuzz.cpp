// Image atlas files ("IMGA", every version) with arbitrary bytes: a failed load leaves the atlas
// empty, a loaded one holds only what its bytes could carry, and no image stays locked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/color.h"
#include "engine/graphics/image_atlas.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

namespace {
using namespace Ko;
void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image atlas", what); }
}  // namespace

// Atlases of every version with two parts and one image, after the magic the target gives.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    InitSRGB();
    Fuzz::Seeds out;
    for (UInt version : {0u, 1u, 2u}) {
      out.push_back(Fuzz::Record([&](File &f) {
        f.putUInt(version).putUInt(2);
        for (Int i = 0; i < 2; ++i) {
          Byte fixed[50];
          for (Int k = 0; k < 50; ++k) fixed[k] = Byte(i * 8 + k % 16);
          if (version == 0) {
            f.put(fixed, 1);
            f.put(fixed + 2, 48);
            f.putStr32(String(u"part"));
          } else {
            f.put(fixed, 50);
            if (version == 1) {
              f.putSInt(-4);
              f.put("part", 4);
            } else {
              f.putStr(String(u"part"));
            }
          }
        }
        if (version == 0) {
          const Int one = 1;
          f.put(&one, 4);
        } else {
          f.putUInt(1);
        }
        Image image;
        image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
        for (Long i = 0; i < image.memUsage(); ++i) image.memory[i] = Byte(i * 5);
        image.save(f);
      }));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = (InitSRGB(), true);
  (void)ready;
  // The magic is given, so the fuzzer spends its time on what follows it.
  Byte *file = static_cast<Byte *>(std::malloc(size + 4));
  file[0] = 'I', file[1] = 'M', file[2] = 'G', file[3] = 'A';
  for (size_t i = 0; i < size; ++i) file[i + 4] = data[i];
  File f(file, Int(size + 4));
  ImageAtlas atlas;
  if (!atlas.load(f)) {
    Check(atlas.parts.count() == 0 && atlas.images.count() == 0, "failed load left parts or images");
  } else {
    Check(Long(atlas.parts.count()) * 49 + Long(atlas.images.count()) * 4 <= Long(size), "more than the bytes hold");
    for (const Image &image : atlas.images) Check(image.lockCount == 0, "image left locked");
  }
  std::free(file);
  return 0;
}
