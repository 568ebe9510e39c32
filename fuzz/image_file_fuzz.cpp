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

namespace {
using namespace Ko;

void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "image file", what); }
}  // namespace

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
  } else if (image.memUsage() <= (1 << 20)) {  // large empty chains only slow the run down
    Check(image.soft(), "only software images without a device");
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
