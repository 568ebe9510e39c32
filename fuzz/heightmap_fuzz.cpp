// Heightmaps as stored terrain may bring them: grids of any size and type, heights that are not
// numbers, material ids past the list's end, neighbours of other sizes. Creation against such
// neighbours and the build either refuse (an empty mesh) or give parts whose triangles index
// their own vertices, inside the cell.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/heightmap.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

namespace {
using namespace Ko;

void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "heightmap", what); }

struct Bytes {
  const uint8_t *data;
  size_t size, at = 0;
  Byte next() { return at < size ? data[at++] : 0; }
  void fill(Byte *dest, Long n) {
    for (Long i = 0; i < n; ++i) dest[i] = next();
  }
};

const Int kSides[] = {3, 5, 9, 17, 33, 2, 4, 16, 0, 1, 7};
const ImageType kTypes[] = {F32, R8G8B8A8, F32_4, None};

void Fill(Image &img, Int w, Int h, ImageType type, Bytes &in) {
  if (type == None || w <= 0 || h <= 0) return;
  img.mustCreate(w, h, 1, type, IMAGE_SOFT, 1);
  in.fill(img.softData(), Long(img.levelPitch(0)) * h);
}

void Make(Heightmap &m, Material *materials, Bytes &in) {
  Byte shape = in.next();
  Int side = kSides[shape % 11], other = kSides[(shape >> 4) % 11];
  Bool square = in.next() & 1;
  Fill(m.height, side, square ? side : other, kTypes[in.next() % 4], in);
  Byte ids = in.next();
  Fill(m.materialIds, ids & 1 ? other : side, ids & 1 ? other : side, ids & 2 ? F32 : R8G8B8A8, in);
  Byte weights = in.next();
  Fill(m.materialWeights, weights & 1 ? other : side, weights & 1 ? other : side, kTypes[(weights >> 1) % 4], in);
  if (in.next() & 1) Fill(m.color, other, other, R8G8B8A8, in);
  Int count = in.next() % 5;
  for (Int i = 0; i < count; ++i) m.materials.New().set(i ? &materials[i % 3] : nullptr);
}

void CheckMesh(const Mesh &mesh) {
  for (Int l = 0; l < mesh.lodCount(); ++l)
    for (const MeshPart &p : mesh.lod(l).parts) {
      const MeshBase &b = p.base;
      for (Int i = 0; i < b.tri.num; ++i) {
        const VecI &t = b.tri.ind[i];
        Check(UInt(t.x) < UInt(b.vtx.num) && UInt(t.y) < UInt(b.vtx.num) && UInt(t.z) < UInt(b.vtx.num), "index");
      }
      for (Int v = 0; v < b.vtx.num; ++v)
        Check(b.vtx.pos[v].x >= 0 && b.vtx.pos[v].x <= 1 && b.vtx.pos[v].z >= 0 && b.vtx.pos[v].z <= 1, "inside");
    }
}
}  // namespace

// A stored terrain of 9 x 9 heights (floats of a gentle slope), material ids and weights and
// colours as bytes, then two neighbours of the same shape and a build mode.
Fuzz::Seeds Seeds() {
  auto map = [](Fuzz::Seed &s, Flt tilt, Byte materials) {
    s.insert(s.end(), {0x22, 1, 0});  // side 9, square, heights as floats
    for (Int i = 0; i < 81; ++i) {
      const Flt h = tilt * Flt(i % 9) / 8;
      const Byte *b = reinterpret_cast<const Byte *>(&h);
      s.insert(s.end(), b, b + 4);
    }
    s.push_back(0);  // ids: 9 x 9 of four bytes
    for (Int i = 0; i < 81; ++i) s.insert(s.end(), {Byte(i % materials), 0, 0, 0});
    s.push_back(2);  // weights: 9 x 9 of four bytes
    for (Int i = 0; i < 81; ++i) s.insert(s.end(), {255, 0, 0, 0});
    s.push_back(1);  // colours
    for (Int i = 0; i < 81; ++i) s.insert(s.end(), {Byte(i * 3), 128, 64, 255});
    s.push_back(materials);
  };
  Fuzz::Seeds out;
  for (Byte mode : {Byte(0x00), Byte(0x1D), Byte(0x2A)}) {
    Fuzz::Seed s;
    for (Int k = 0; k < 3; ++k) map(s, 0.25f * Flt(k + 1), Byte(1 + (mode & 3)));
    s.push_back(mode);
    out.push_back(s);
  }
  return out;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked(Seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Material *materials = new Material[3];
  Bytes in{data, size};
  Heightmap map, left, up;
  Make(map, materials, in);
  Make(left, materials, in);
  Make(up, materials, in);
  const Byte mode = in.next();
  const HeightmapNeighbours near(&left, nullptr, nullptr, &up, &up, nullptr, nullptr, &left);

  Mesh mesh;
  map.buildMesh(mesh, mode & 3, 1, HEIGHTMAP_SOFTWARE | (mode >> 2 & 5), near);
  if (!map.buildSize()) Check(mesh.lod0.parts.count() == 0 && mesh.lodCount() == 1, "a refused grid built parts");
  CheckMesh(mesh);

  // Creation matched to such neighbours, then a build of the result.
  Heightmap made;
  made.create(Int(mode >> 4) * 8 + 1, 0.5f, &materials[0], mode & 8, near);
  Check(made.buildSize() == made.height.w(), "a created grid is refused");
  made.buildMesh(mesh, 0, 1, HEIGHTMAP_SOFTWARE | HEIGHTMAP_OCCLUSION, near);
  CheckMesh(mesh);
  for (Int y = 0; y < made.materialIds.h(); ++y)
    for (Int x = 0; x < made.materialIds.w(); ++x) {
      const Byte *id = made.materialIds.softData() + y * made.materialIds.levelPitch(0) + x * 4;
      for (Int k = 0; k < 4; ++k) Check(id[k] < made.materials.count() || id[k] == 0, "an id past the list");
    }
  return 0;
}
