// Environment files from arbitrary bytes: a load either succeeds or leaves every block at its
// defaults, and image names (which load as empty images here) never end the program.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/environment.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/graphics/renderer/sky_fixtures.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "environment", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  // Every block with all its fields, at the current and the older block versions, with images.
  Fuzz::WriteSeedsWhenAsked([] {
    Test::EnvFile current, older;
    current.layers[0].image = "Clouds/a.img";
    current.starsImage = "Sky/stars.img";
    current.sunImage = "Sky/sun.img";
    older.ambientVersion = 0;
    older.bloomVersion = 1;
    return Fuzz::Seeds{current.bytes(), older.bytes()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Environment e;
  if (!e.load(f, u"folder/")) {
    Environment d;
    Check(e.ambient.color == d.ambient.color && e.bloom.scale == d.bloom.scale && e.fog.density == d.fog.density);
    Check(e.sky.frac == d.sky.frac && e.sun.size == d.sun.size && e.clouds.verticalScale == d.clouds.verticalScale);
    for (const auto &l : e.clouds.layers) Check(!l.image);
    Check(!e.sky.starsImage && !e.sky.skyboxImage && !e.sun.image);
  }
  e.del();
  Images.freeAll();
  return 0;
}
