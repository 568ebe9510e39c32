// Cloth mesh files from arbitrary bytes after a fixed head (magic, a version from the first
// byte, no material: a named material that is missing ends the program by design). A load either
// fails with the mesh empty or gives a mesh whose techniques can be selected.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/cloth_mesh.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/graphics/cloth_writer.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "cloth mesh", __LINE__)

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Display::device = new Ko::Platform::GpuNullDevice;
  Ko::Paks.addExeResources();
  Ko::MainShaders.path = u"Shader\\4\\";  // where the display puts it
  // A strip of four triangles in every version; the target gives the magic, the version (the first
  // byte) and the empty material name itself.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using namespace Ko;
    MeshBase base;
    base.create(6, 0, 4, 0, VTX_POS | VTX_NRM | VTX_TEX0 | TRI_IND);
    for (Int i = 0; i < 6; ++i) {
      base.vtx.pos[i] = Vec(Flt(i), Flt(i & 1), 0);
      base.vtx.nrm[i] = Vec(0, 0, 1);
    }
    for (Int t = 0; t < 4; ++t) base.tri.ind[t] = VecI(t, t + 1, t + 2);
    MeshRender render;
    render.create(base, VTX_ALL, false, true);
    IndBuf indices;
    const UShort ind[6] = {5, 4, 3, 2, 1, 0};
    indices.create(6, true, false, ind);
    Fuzz::Seeds out;
    for (UInt ver = 0; ver <= 2; ++ver) {
      File f;
      f.writeMem();
      ClothWriter::Write(f, ver, {u"", &base, &render, &indices, nullptr, u""});
      Fuzz::Seed file = Fuzz::Written(f);
      // The magic, the version and the material name's length come from the target.
      Fuzz::Seed rest(file.begin() + 9, file.end());
      out.push_back(Fuzz::Prefixed(Byte(ver), rest));
    }
    return out;
  });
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
