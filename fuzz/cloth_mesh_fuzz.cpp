// Cloth mesh files from arbitrary bytes after a fixed head (magic, a version from the first
// byte, no material: a named material that is missing ends the program by design). A load either
// fails with the mesh empty or gives a mesh whose techniques can be selected.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/cloth_mesh.h"
#include "engine/graphics/display.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/fuzz_check.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "cloth mesh", __LINE__)

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Display::device = new Ko::Platform::GpuNullDevice;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace Ko;
  if (size < 1 || size > (1u << 20)) return 0;
  std::vector<std::uint8_t> file = {'C', 'L', 'M', 'S', std::uint8_t(data[0] % 4), 0, 0, 0, 0};
  file.insert(file.end(), data + 1, data + size);
  File f(file.data(), Int(file.size()));
  ClothMesh cloth;
  if (!cloth.load(f, u"")) {
    Check(cloth.base.vtx.num == 0 && cloth.render.vtxs() == 0 && cloth.indices.indNum == 0 && !cloth.skeleton);
    return 0;
  }
  Check(data[0] % 4 <= 2);
  Check(cloth.indices.indNum == 0 || cloth.indices.is());
  cloth.setShader();
  return 0;
}
