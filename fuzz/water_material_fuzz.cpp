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
