// "Water Material" files and stored water planes from arbitrary bytes: a material either loads
// or holds the defaults without images; a plane either loads or is cleared. Image names (which
// load as empty images here) never end the program.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/water.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_seeds.h"

namespace {
using namespace Ko;

void Check(bool condition) {
  if (condition) return;
  std::fprintf(stderr, "water check failed\n");
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  WaterMtrls.setLoadUser([](WaterMtrl &, const String &, void *) { return true; }, nullptr);
  // A material with its defaults and one with changed colours, and a lake and a river plane,
  // behind the byte that picks the reader.
  Fuzz::WriteSeedsWhenAsked([] {
    WaterMtrl plain, tinted;
    tinted.color = Vec(0.1f, 0.3f, 0.4f);
    tinted.density = 0.5f;
    tinted.wave = 0.2f;
    Fuzz::Seeds out = {Fuzz::Prefixed(1, Fuzz::Record([&](File &f) { plain.save(f, u"folder/"); })),
                       Fuzz::Prefixed(1, Fuzz::Record([&](File &f) { tinted.save(f, u"folder/"); }))};
    for (Byte kind : {Byte(0), Byte(1)}) {
      Water w;
      w.kind = kind;
      w.depth = 2;
      w.base.create(4, 0, 0, 1, VTX_POS);
      const Vec corners[4] = {Vec(0, 0, 0), Vec(0, 0, 8), Vec(8, 0, 8), Vec(8, 0, 0)};
      for (Int i = 0; i < 4; ++i) w.base.vtx.pos[i] = corners[i];
      w.base.quad.ind[0] = VecI4(0, 1, 2, 3);
      w.box = Box(Vec(0, -2, 0), Vec(8, 0, 8));
      out.push_back(Fuzz::Prefixed(0, Fuzz::Record([&](File &f) { w.save(f, u"folder/"); })));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20) || size < 1) return 0;
  File f(data + 1, Int(size - 1));
  if (data[0] & 1) {
    WaterMtrl m;
    if (!m.load(f, u"folder/")) {
      WaterMtrl d;
      Check(m.density == d.density && m.color.x == d.color.x && !m.colorMap && !m.normalMap && !m.bumpMap);
    }
  } else {
    Water w;
    if (!w.load(f, u"folder/")) Check(w.kind == 0 && w.depth == 0 && !w.material);
    Flt h;
    w.heightAt(w.box.center(), h);
  }
  Images.freeAll();
  WaterMtrls.freeAll();
  return 0;
}
