// Stored decals from arbitrary bytes, as an area file holds them: a load either succeeds and
// writes back to the same bytes, or fails with the decal reset. Material ids load as empty
// materials.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "decal", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Materials.setLoadUser([](Material &, const String &, void *) { return true; }, nullptr);
  // A plain decal, and a tinted, turned one of a material.
  Fuzz::WriteSeedsWhenAsked([] {
    Decal plain, placed;
    placed.flags = 1;
    placed.color = Vec4(1, 0.5f, 0.25f, 0.75f);
    placed.matrix = Matrix(Vec(2, 0.5f, 3));
    placed.matrix.x = Vec(0, 0, 1);
    placed.matrix.z = Vec(-1, 0, 0);
    placed.materialRef.set(UID(1, 2, 3, 4));
    return Fuzz::Seeds{Fuzz::Record([&](File &f) { plain.save(f); }), Fuzz::Record([&](File &f) { placed.save(f); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 4096) return 0;
  File f(data, Int(size));
  Decal d;
  if (!d.load(f)) {
    const Decal fresh;
    Check(!d.materialRef && d.flags == 0 && d.color == fresh.color);
    return 0;
  }
  const Fuzz::Seed once = Fuzz::Record([&](File &out) { Check(d.save(out)); });
  File again(once.data(), Int(once.size()));
  Decal back;
  Check(back.load(again));
  Check(Fuzz::Record([&](File &out) { back.save(out); }) == once);
  Materials.freeAll();
  return 0;
}
