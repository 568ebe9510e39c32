// "PRTC" emitters from arbitrary bytes: a load either succeeds, with its particles in the file
// or made dead, or fails and leaves an inactive emitter without particles; image ids (which load
// as empty images here) never end the program. A loaded emitter updates and saves again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_seeds.h"

namespace {
using namespace Ko;

void Check(bool condition) {
  if (condition) return;
  std::fprintf(stderr, "particles check failed\n");
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  // An emitter of a few particles, stored with and without them, and one from a box.
  Fuzz::WriteSeedsWhenAsked([] {
    Particles p;
    p.elements(6);
    p.radius = 0.2f;
    p.life = 2;
    p.initialVelocity = Vec(0, 1, 0);
    p.update(0.1f);
    Particles box;
    box.elements(3);
    box.setSourceShape(Shape(Box(Vec(-1), Vec(1))));
    return Fuzz::Seeds{Fuzz::Record([&](File &f) { p.save(f, true); }), Fuzz::Record([&](File &f) { p.save(f, false); }),
                       Fuzz::Record([&](File &f) { box.save(f, true); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Particles p;
  if (!p.load(f, u"folder/")) {
    Check(p.sourceKind == 0 && p.elementCount() == 0 && !p.image && !p.paletteImage);
  } else {
    Check(p.elementCount() <= Particles::MAX_UNSTORED || Long(p.elementCount()) * 44 <= Long(size));
    if (p.elementCount() <= 4096) {
      p.update(0.016f);
      File out;
      out.writeMem();
      Check(p.save(out, true));
    }
  }
  p.del();
  Images.freeAll();
  return 0;
}
