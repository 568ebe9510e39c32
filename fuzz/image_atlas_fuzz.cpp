// Image atlas files ("IMGA", every version) with arbitrary bytes: a failed load leaves the atlas
// empty, a loaded one holds only what its bytes could carry, and no image stays locked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/color.h"
#include "engine/graphics/image_atlas.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"

namespace {
using namespace Ko;
void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image atlas", what); }
}  // namespace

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
    for (const Image &image : atlas.images) Check(image.lockCount == 0 && image.is(), "image left locked or empty");
  }
  std::free(file);
  return 0;
}
