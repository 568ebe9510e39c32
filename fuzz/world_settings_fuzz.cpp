// A world's "Settings" file from arbitrary bytes: what loads is within the setters' ranges, and
// what fails leaves the defaults. The environment cache loads any name as an empty element.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "engine/world/world.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/world/world_files.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "world settings", __LINE__)

namespace {
using namespace Ko;

struct Environment {
  Int unused = 0;
};
Cache<Environment> Environments("Environment", 8, [](Environment &, const String &) { return true; });
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  AreaGraphicsServices.environments = &Environments;
  // The first version's record, and the file the world writes with an environment named.
  Fuzz::WriteSeedsWhenAsked([] {
    Game::World::Settings s;
    s.setAreaSize(24).setPathRes(16);
    s.environment.set(String(u"World/Environment/day.env"), nullptr);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ko_fuzz_world_seed";
    s.save(String(folder.string().c_str()));
    std::ifstream in(folder / "Settings", std::ios::binary);
    Fuzz::Seed saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    return Fuzz::Seeds{Test::SettingsV0(), Test::SettingsV0(16, 33, 8), saved};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  File f(data, Int(size));
  Game::World::Settings s;
  s.setAreaSize(7).setPathRes(3);
  if (s.load(f, String(u"World/"))) {
    Check(std::isfinite(s.areaSize) && s.areaSize >= 1.0f / 32768);
    const Int h = s.heightmapRes - 1;
    Check(h >= 1 && h <= 128 && (h & (h - 1)) == 0);
    Check(s.pathRes >= 1 && s.pathRes <= 64);
  } else {
    Check(s.areaSize == 32 && s.heightmapRes == 65 && s.pathRes == 32 && !s.environment.is());
  }
  return 0;
}
