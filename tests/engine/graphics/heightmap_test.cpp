// Terrain cells: creation with matched borders and materials, and the mesh build in software and
// into GPU buffers on the null device.
#include "engine/graphics/heightmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "draw_fixtures.h"
#include "engine/core/shared.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/vertex_formats.h"

namespace Ko {
namespace {
// Builds with this flag leave their vertices and triangles in the parts' MeshBase arrays, where a
// test can read them directly, so the Heightmaps tests need no display.
constexpr UInt kSoft = HEIGHTMAP_SOFTWARE;

// Rows are stepped by the image's own pitch and columns by the 4 bytes of an F32 texel. Neither
// the type nor the range of x and y is checked, so the caller must pass an F32 grid and a vertex
// inside it.
void SetHeight(Heightmap &h, Int x, Int y, Flt v) { std::memcpy(h.height.softData() + y * h.height.levelPitch(0) + x * 4, &v, 4); }
Flt GetHeight(const Heightmap &h, Int x, Int y) {
  Flt v;
  std::memcpy(&v, h.height.softData() + y * h.height.levelPitch(0) + x * 4, 4);
  return v;
}
// Stepping by bytePP lets one helper serve the 4-byte id and weight texels as well as the 16-byte
// texels of F32_4. It does no bounds check.
Byte *Pixel(Image &img, Int x, Int y) { return img.softData() + y * img.levelPitch(0) + x * img.bytePP; }
// Channels pair up: weights.x belongs to the material that ids.x names in h.materials. Id 0 is the
// empty entry, which means no material.
void SetIds(Heightmap &h, Int x, Int y, VecB4 ids, VecB4 weights) {
  std::memcpy(Pixel(h.materialIds, x, y), &ids, 4);
  std::memcpy(Pixel(h.materialWeights, x, y), &weights, 4);
}

// Triangles of a part as grid corners (x, z scaled by S - 1), checked to face up.
struct Tris {
  Int count = 0;
  // Area as seen from above, so relief does not change it: a mesh that covers the unit cell once,
  // without gaps or overlaps, sums to 1 whatever its heights.
  Flt area = 0;
  Bool allUp = true;
  // A set, so a vertex used by several triangles, or repeated in several parts, counts once.
  std::set<std::pair<Int, Int>> corners;
};
Tris Collect(const MeshLod &lod, Int side) {
  Tris t;
  for (const MeshPart &p : lod.parts) {
    const MeshBase &b = p.base;
    for (Int i = 0; i < b.tri.num; ++i) {
      const VecI &f = b.tri.ind[i];
      const Vec &a = b.vtx.pos[f.x], &c = b.vtx.pos[f.y], &d = b.vtx.pos[f.z];
      // The y of the cross product is twice the triangle's signed area on the ground plane,
      // positive when its winding faces up; hence the halving below.
      Flt up = Cross(c - a, d - a).y;
      // The comparison is strict, so a degenerate triangle, whose cross product is 0, fails the
      // check like one that faces down.
      t.allUp &= up > 0;
      t.area += up / 2;
      ++t.count;
      for (const Vec *v : {&a, &c, &d})
        t.corners.insert({Int(std::lround(v->x * Flt(side - 1))), Int(std::lround(v->z * Flt(side - 1)))});
    }
  }
  return t;
}

// The materials are declared before the heightmap and the mesh that refer to them. Members are
// destroyed in reverse order, so the materials go last; keep that order when adding members.
struct Heightmaps : ::testing::Test {
  Material grass, rock, sand;
  Heightmap h;
  Mesh mesh;
};

TEST_F(Heightmaps, CreationSizesAndMaterialList) {
  // The resolution counts cells and goes to the nearest power of two: 100 becomes 128 cells, which
  // need 129 vertices a side.
  h.create(100, 2.5f, &grass, false);
  EXPECT_EQ(h.height.w(), 129);
  EXPECT_EQ(h.height.h(), 129);
  EXPECT_EQ(h.height.type, F32);
  EXPECT_FLOAT_EQ(GetHeight(h, 64, 7), 2.5f);
  ASSERT_EQ(h.materials.count(), 2);
  EXPECT_EQ(h.materials[0].get(), nullptr);
  EXPECT_EQ(h.materials[1].get(), &grass);
  EXPECT_EQ(Heightmap::weightsAt(h.materialWeights, 3, 3), VecB4(255, 0, 0, 0));
  // The resolution has a floor of 2, so 1 and 2 both give 3 vertices a side, while 16 is already a
  // power of two and gives 17.
  for (Int res : {1, 2, 3, 5, 6, 12, 16}) {
    h.create(res, 0, nullptr, false);
    EXPECT_EQ(h.height.w(), Int(NearestPow2(UInt(Max(res, 2)))) + 1) << res;
  }
  // Without a material the weights stay 0 and the list holds only the empty entry.
  EXPECT_EQ(h.materials.count(), 1);
  EXPECT_EQ(Heightmap::weightsAt(h.materialWeights, 0, 0), VecB4(0, 0, 0, 0));
  // Resolution 0 clears what the previous create left: no images, and not even the empty entry in
  // the material list.
  h.create(0, 0, &grass, false);
  EXPECT_FALSE(h.height.is());
  EXPECT_FALSE(h.materialIds.is());
  EXPECT_EQ(h.materials.count(), 0);

  // A full list answers 0 for a new material and still finds the ones it has.
  h.create(2, 0, &grass, false);
  // The empty entry and grass already take two places, so 253 more bring the list to its limit of
  // 255. They land on indices 2 to 254, which puts many[10] at 12.
  std::vector<Material> many(253);
  for (Material &m : many) EXPECT_GT(h.materialIndex(&m), 0);
  EXPECT_EQ(h.materials.count(), 255);
  EXPECT_EQ(h.materialIndex(&rock), 0);
  EXPECT_EQ(h.materialIndex(&many[10]), 12);
  EXPECT_EQ(h.materialIndex(&grass), 1);
  EXPECT_EQ(h.materialIndex(nullptr), 0);
}

TEST_F(Heightmaps, WeightsOfFloatImagesScaleToTheirSum) {
  Image w(2, 1, 1, F32_4, IMAGE_SOFT, 1);
  const Flt a[4] = {1, 3, 0, 0}, b[4] = {0, 0, 0, 0};
  std::memcpy(Pixel(w, 0, 0), a, 16);
  std::memcpy(Pixel(w, 1, 0), b, 16);
  // The sum is 4, so 1 becomes 255 / 4 = 63.75, rounded to 64, and 3 becomes 191.25, rounded to
  // 191; together they still make 255.
  EXPECT_EQ(Heightmap::weightsAt(w, 0, 0), VecB4(64, 191, 0, 0));
  // A sum of 0 has nothing to scale by and must come out as zero weights, not as a division by
  // zero.
  EXPECT_EQ(Heightmap::weightsAt(w, 1, 0), VecB4(0, 0, 0, 0));
  EXPECT_EQ(Heightmap::weightsAt(w, 5, 0), VecB4(0, 0, 0, 0));
  Image other(1, 1, 1, F32, IMAGE_SOFT, 1);
  EXPECT_EQ(Heightmap::weightsAt(other, 0, 0), VecB4(0, 0, 0, 0));
}

TEST_F(Heightmaps, MatchedBordersCopyNeighboursAndInterpolateInwards) {
  Heightmap left, down;
  left.create(16, 0, &rock, false);
  down.create(16, 0, &grass, false);
  // The neighbour's last column is the new cell's first. Heights that rise with y show that the
  // line is copied vertex by vertex and in the right direction.
  for (Int y = 0; y < 17; ++y) SetHeight(left, 16, y, Flt(y));
  for (Int x = 0; x < 17; ++x) SetHeight(down, x, 16, 3);
  SetHeight(down, 0, 16, 0);  // the shared corner agrees with the left line
  // The neighbours go in the order x-, x+, y-, y+. The height 10 remains at the far corner, which
  // no neighbour reaches, and serves as the end of both interpolated lines.
  h.create(16, 10, &sand, true, HeightmapNeighbours(&left, nullptr, &down, nullptr));
  for (Int y = 0; y < 17; ++y) EXPECT_FLOAT_EQ(GetHeight(h, 0, y), Flt(y)) << y;  // x-: copied
  EXPECT_FLOAT_EQ(GetHeight(h, 5, 0), 3);                                         // y-: copied
  // x+ and y+ are missing: straight lines between their ends (10 at the far corner).
  EXPECT_FLOAT_EQ(GetHeight(h, 16, 8), 3 + 0.5f * (10 - 3));
  EXPECT_FLOAT_EQ(GetHeight(h, 8, 16), 16 + 0.5f * (10 - 16));
  // Inside: the inverse-square mean of the four border values of its row and column.
  Flt w[4] = {1 / 64.0f, 1 / 64.0f, 1 / 16.0f, 1 / 144.0f};
  // Vertex (8, 4) lies 8 cells from both x borders, 4 from y- and 12 from y+, whose squares are
  // the divisors above. The border values 4, 4.75, 3 and 13 then give about 4.116.
  Flt v[4] = {GetHeight(h, 0, 4), GetHeight(h, 16, 4), GetHeight(h, 8, 0), GetHeight(h, 8, 16)};
  EXPECT_NEAR(GetHeight(h, 8, 4), (v[0] * w[0] + v[1] * w[1] + v[2] * w[2] + v[3] * w[3]) / (w[0] + w[1] + w[2] + w[3]), 1e-4);
  // The shared lines take the neighbours' materials through this list.
  EXPECT_EQ(h.materialIndex(&rock), 2);
  // Ids are translated by material, not copied as numbers: rock is entry 1 in the left cell's list
  // but 2 here, because sand already holds 1.
  EXPECT_EQ(Pixel(h.materialIds, 0, 5)[0], 2);
  EXPECT_EQ(Pixel(h.materialIds, 7, 0)[0], 3);  // grass
  EXPECT_EQ(Pixel(h.materialIds, 7, 7)[0], 1);  // sand
}

TEST_F(Heightmaps, NeighboursOfAnotherSizeOrWithDamagedIdsCountAsAbsent) {
  Heightmap small, odd;
  small.create(8, 5, &rock, false);  // 9 x 9
  odd.create(16, 7, &rock, false);
  // Cutting the list down to its empty entry leaves the id image untouched, so its texels still
  // say 1.
  odd.materials.setNum(1);            // ids name entries past the list's end
  h.create(16, 1, &grass, true, HeightmapNeighbours(&small, nullptr, nullptr, nullptr));
  for (Int y = 0; y < 17; ++y) EXPECT_FLOAT_EQ(GetHeight(h, 0, y), 1);
  // Rock did not join the list: a neighbour of another size gives neither heights nor materials.
  EXPECT_EQ(h.materials.count(), 2);
  h.create(16, 1, &grass, true, HeightmapNeighbours(nullptr, &odd, nullptr, nullptr));
  // Damaged ids cost the neighbour its materials alone; its heights are still taken for the shared
  // line.
  EXPECT_FLOAT_EQ(GetHeight(h, 16, 3), 7);
  EXPECT_EQ(Pixel(h.materialIds, 16, 3)[0], 0);  // the neighbour's id 1 is past its list: none
  EXPECT_EQ(h.materials.count(), 2);
}

TEST_F(Heightmaps, LevelsOfA17GridTileTheCell) {
  h.create(16, 0, &grass, false);
  for (Int y = 0; y < 17; ++y)
    for (Int x = 0; x < 17; ++x) SetHeight(h, x, y, 0.05f * std::sin(Flt(x) * 0.7f) * std::cos(Flt(y) * 0.4f));
  h.buildMesh(mesh, 0, 6, kSoft);
  // The levels use steps 1, 2, 4 and 8. A step of 16 would leave a single cell with no inner
  // vertex for the fans to meet.
  ASSERT_EQ(mesh.lodCount(), 4);
  // Cells, fans (4 sides x 16 / step) and the ring (4 x (C - 2)) of each level.
  const Int tris[4] = {16 * 16 * 2, 6 * 6 * 2 + 64 + 24, 2 * 2 * 2 + 64 + 8, 32};
  for (Int l = 0; l < 4; ++l) {
    SCOPED_TRACE(l);
    Tris t = Collect(mesh.lod(l), 17);
    // The sums are 512, 160, 80 and 32. Levels 1 and 2 keep all 16 border edges a side, hence the
    // 64 fan triangles in both, while the last level has 8 a side.
    EXPECT_EQ(t.count, tris[l]);
    EXPECT_NEAR(t.area, 1, 1e-5);  // the strip and the cells cover the cell once
    EXPECT_TRUE(t.allUp);
    ASSERT_EQ(mesh.lod(l).parts.count(), 1);
    EXPECT_FLOAT_EQ(mesh.lod(l).parts[0].texScale, 6);
    EXPECT_EQ(mesh.lod(l).parts[0].material(0).get(), &grass);
  }
  // The coarsest level: fans of step 2 round the border, all meeting the centre.
  Tris top = Collect(mesh.lod(3), 17);
  EXPECT_EQ(top.corners.size(), size_t(4 * 8 + 1));
  EXPECT_TRUE(top.corners.count({8, 8}));
  // Level 1 keeps every border vertex and the inner lattice of step 2.
  Tris one = Collect(mesh.lod(1), 17);
  // (1, 0) and (0, 15) are odd border vertices, which a plain grid of step 2 would skip; (2, 2) is
  // the first vertex of the inner lattice.
  EXPECT_TRUE(one.corners.count({1, 0}) && one.corners.count({0, 15}) && one.corners.count({2, 2}));
  EXPECT_FALSE(one.corners.count({3, 3}));
  EXPECT_FALSE(one.corners.count({1, 1}));

  // Reduction 2: steps 4 and 8.
  h.buildMesh(mesh, 2, 6, kSoft);
  // The reduction is an exponent: 2 starts the levels at step 1 << 2 = 4, and 16 cells leave room
  // for one more, at step 8.
  ASSERT_EQ(mesh.lodCount(), 2);
  Tris r0 = Collect(mesh.lod(0), 17), r1 = Collect(mesh.lod(1), 17);
  EXPECT_EQ(r0.count, 4 * 4 * 2);
  EXPECT_EQ(r0.corners.size(), size_t(25));
  // The border keeps the step of this build's finest level: 4 edges on each of 4 sides, one
  // triangle from each to the centre.
  EXPECT_EQ(r1.count, 4 * 4);
  EXPECT_NEAR(r1.area, 1, 1e-5);
  for (auto c : r1.corners) EXPECT_TRUE(c.first % 4 == 0 && c.second % 4 == 0);

  // A 3 x 3 grid: one level of 2 x 2 cells.
  Heightmap tiny;
  tiny.create(2, 0, &grass, false);
  tiny.buildMesh(mesh, 0, 1, kSoft);
  ASSERT_EQ(mesh.lodCount(), 1);
  EXPECT_EQ(Collect(mesh.lod(0), 3).count, 8);
}

TEST_F(Heightmaps, AFlatCellIsOpenAndUpright) {
  h.create(16, 3, &grass, false);
  // Scratch memory the caller owns. Passing it again to the second build below also checks that
  // leftovers from the first do not leak into the result.
  Mema<Byte> work;
  h.buildMesh(mesh, 0, 6, kSoft | HEIGHTMAP_OCCLUSION, HeightmapNeighbours(), &work);
  // The expected size is asked without the occlusion flag although the build has it, so occlusion
  // must not change the amount of scratch memory.
  EXPECT_EQ(work.count(), HeightmapWorkBytes(kSoft));
  ASSERT_EQ(mesh.lodCount(), 4);
  const Flt dist[4] = {0.6f, 1.2f, 2.4f, 7.2f};
  for (Int l = 0; l < 4; ++l) {
    // The level stores its switching distance squared: 1.2 is kept as 1.44.
    EXPECT_NEAR(mesh.lod(l).dist2, dist[l] * dist[l], 1e-5) << l;
    const MeshBase &b = mesh.lod(l).parts[0].base;
    ASSERT_TRUE(b.vtx.color && b.vtx.nrm);
    // With a single material there is nothing to blend, so the part carries no per-vertex weights.
    EXPECT_FALSE(b.vtx.material);
    for (Int v = 0; v < b.vtx.num; ++v) {
      ASSERT_NEAR(b.vtx.nrm[v].y, 1, 1e-6) << l << " " << v;
      ASSERT_EQ(b.vtx.nrm[v].x, 0);
      ASSERT_EQ(b.vtx.nrm[v].z, 0);
      ASSERT_EQ(b.vtx.color[v], Color(255, 255, 255, 255)) << l << " " << v;
      ASSERT_FLOAT_EQ(b.vtx.pos[v].y, 3);
    }
  }
  // The extent is a centre and half sizes, so a unit cell at constant height 3 has half sizes 0.5,
  // 0 and 0.5.
  EXPECT_EQ(mesh.extent.pos, Vec(0.5f, 3, 0.5f));
  EXPECT_EQ(mesh.extent.ext, Vec(0.5f, 0, 0.5f));
  EXPECT_EQ(mesh.lodCentre, mesh.extent.pos);
  // A pit is shaded: the vertex in it sees the rim rise around it.
  SetHeight(h, 8, 8, 2.9f);
  h.buildMesh(mesh, 0, 6, kSoft | HEIGHTMAP_OCCLUSION, HeightmapNeighbours(), &work);
  const MeshBase &b = mesh.lod(0).parts[0].base;
  // Counts the matches, since the loop would otherwise pass without checking anything if no vertex
  // lay at the pit.
  Int peaks = 0;
  for (Int v = 0; v < b.vtx.num; ++v) {
    if (b.vtx.pos[v] != Vec(0.5f, 2.9f, 0.5f)) continue;
    ++peaks;
    EXPECT_LT(b.vtx.color[v].r, 200);
  }
  EXPECT_GT(peaks, 0);
}

TEST_F(Heightmaps, CellsWithoutMaterialAreHolesUnlessKept) {
  h.create(16, 0, &grass, false);
  SetIds(h, 0, 0, VecB4(0, 0, 0, 0), VecB4(0, 0, 0, 0));
  SetIds(h, 16, 16, VecB4(9, 0, 0, 0), VecB4(255, 0, 0, 0));  // past the list's end: none too
  h.buildMesh(mesh, 0, 6, kSoft);
  // One vertex without a material makes a hole of each cell it touches. A grid corner touches one
  // cell, so the two corners take 2 * 2 triangles.
  EXPECT_EQ(Collect(mesh.lod(0), 17).count, 512 - 4);
  EXPECT_EQ(mesh.lod(0).parts.count(), 1);
  h.buildMesh(mesh, 0, 6, kSoft | HEIGHTMAP_KEEP_EMPTY);
  EXPECT_EQ(Collect(mesh.lod(0), 17).count, 512);
  ASSERT_EQ(mesh.lod(0).parts.count(), 2);
  Int without = 0;
  // Counted over all parts, so the test does not depend on which of the two comes first.
  for (MeshPart &p : mesh.lod(0).parts) without += p.material(0).get() == nullptr;
  EXPECT_EQ(without, 1);
}

TEST_F(Heightmaps, BlendsKeepMaterialsAboveOnePercent) {
  h.create(16, 0, &grass, false);
  const Int rockIndex = h.materialIndex(&rock);
  ASSERT_EQ(rockIndex, 2);
  const struct {
    Byte rockWeight;
    Int parts;
  } cases[] = {{10, 1}, {11, 2}};
  // The share is taken over the cell's four vertices: a weight of 10 at one of them is 10 / 1020 =
  // 0.98 percent and is dropped, while 11 is 1.08 percent and stays.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rockWeight);
    SetIds(h, 0, 0, VecB4(1, 2, 0, 0), VecB4(Byte(255 - c.rockWeight), c.rockWeight, 0, 0));
    h.buildMesh(mesh, 0, 6, kSoft);
    ASSERT_EQ(mesh.lod(0).parts.count(), c.parts);
    if (c.parts == 1) continue;
    // The blended part: the one cell at the corner, its materials by descending index.
    for (MeshPart &p : mesh.lod(0).parts) {
      if (!p.material(1)) continue;
      EXPECT_EQ(p.material(0).get(), &rock);
      EXPECT_EQ(p.material(1).get(), &grass);
      ASSERT_TRUE(p.base.vtx.material);
      // Vertex (0, 0) belongs to one cell, so the blended part is that cell's two triangles and
      // all the others stay in the plain grass part.
      EXPECT_EQ(p.base.tri.num, 2);
      for (Int v = 0; v < p.base.vtx.num; ++v) {
        const VecB4 &m = p.base.vtx.material[v];
        EXPECT_EQ(m.x + m.y + m.z + m.w, 255);
        // Weights in part order (rock, grass): only the corner vertex has rock.
        if (p.base.vtx.pos[v].x == 0 && p.base.vtx.pos[v].z == 0) EXPECT_EQ(m, VecB4(11, 244, 0, 0));
        else EXPECT_EQ(m, VecB4(0, 255, 0, 0));
      }
    }
  }
}

// The normal of the vertex at grid (x, y) of level 0.
Vec NormalAt(const Mesh &mesh, Int x, Int y, Int side) {
  // Takes the first match. A grid vertex may occur in several parts, so use this where one part
  // holds it or the copies agree.
  for (const MeshPart &p : mesh.lod(0).parts)
    for (Int v = 0; v < p.base.vtx.num; ++v)
      if (std::lround(p.base.vtx.pos[v].x * Flt(side - 1)) == x && std::lround(p.base.vtx.pos[v].z * Flt(side - 1)) == y)
        return p.base.vtx.nrm[v];
  // ADD_FAILURE records the failure without leaving the function, so a value still has to be
  // returned.
  ADD_FAILURE() << "no vertex at " << x << ", " << y;
  return Vec();
}

TEST_F(Heightmaps, NeighboursBuiltApartAgreeOnTheirSharedLine) {
  Heightmap left;
  left.create(16, 0, &grass, false);
  h.create(16, 0, &grass, false);
  for (Int y = 0; y < 17; ++y)
    for (Int x = 0; x < 17; ++x) {
      // The remainders make both surfaces uneven, with a different pattern in each, so a normal
      // built from one side alone would not match across the line.
      SetHeight(left, x, y, 0.02f * Flt((x * 7 + y * 3) % 5) + 0.01f * Flt(y));
      SetHeight(h, x, y, 0.03f * Flt((x * 5 + y * 11) % 7) + 0.01f * Flt(y));
    }
  // Both cells must hold the same heights on the shared line; this runs after the fill above,
  // which would overwrite it.
  for (Int y = 0; y < 17; ++y) SetHeight(h, 0, y, GetHeight(left, 16, y));
  Mesh leftMesh;
  // Each build gets the other cell on the facing side, left's x+ and h's x-, so both can take the
  // slope across the line from the same two heights.
  left.buildMesh(leftMesh, 0, 6, kSoft, HeightmapNeighbours(nullptr, &h, nullptr, nullptr));
  h.buildMesh(mesh, 0, 6, kSoft, HeightmapNeighbours(&left, nullptr, nullptr, nullptr));
  for (Int y = 0; y < 17; ++y) {
    Vec a = NormalAt(leftMesh, 16, y, 17), b = NormalAt(mesh, 0, y, 17);
    EXPECT_NEAR(a.x, b.x, 1e-6) << y;
    EXPECT_NEAR(a.y, b.y, 1e-6) << y;
    EXPECT_NEAR(a.z, b.z, 1e-6) << y;
  }
  // Alone, the line's normals come from one side, doubled.
  h.buildMesh(mesh, 0, 6, kSoft);
  // A vertex inside takes the height difference across two steps. At the border one step is known,
  // so it is doubled to match the 2 / 16 of ground distance in y.
  Vec alone = NormalAt(mesh, 0, 5, 17), expect(2 * (GetHeight(h, 0, 5) - GetHeight(h, 1, 5)), 2.0f / 16,
                                               GetHeight(h, 0, 4) - GetHeight(h, 0, 6));
  expect.normalize();
  EXPECT_NEAR(alone.x, expect.x, 1e-6);
  EXPECT_NEAR(alone.z, expect.z, 1e-6);
}

TEST_F(Heightmaps, RefusedGridsEmptyTheMesh) {
  h.create(16, 0, &grass, false);
  const struct {
    const char *what;
    VecI2 height, ids, weights;
    ImageType type;
  } cases[] = {
      {"side not 2^k + 1", VecI2(16, 16), VecI2(16, 16), VecI2(16, 16), F32},
      {"not square", VecI2(17, 9), VecI2(17, 9), VecI2(17, 9), F32},
      {"too large", VecI2(257, 257), VecI2(257, 257), VecI2(257, 257), F32},
      {"too small", VecI2(2, 2), VecI2(2, 2), VecI2(2, 2), F32},
      {"not F32", VecI2(17, 17), VecI2(17, 17), VecI2(17, 17), R8G8B8A8},
      {"ids of another size", VecI2(17, 17), VecI2(9, 9), VecI2(17, 17), F32},
      {"weights of another size", VecI2(17, 17), VecI2(17, 17), VecI2(33, 33), F32},
  };
  // 257 is 2^8 + 1 and 2 is 2^0 + 1, so those two rows have the right form and are refused for
  // their size alone.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Heightmap bad;
    // The images are made directly because create() rounds its resolution and would never produce
    // these sizes or types.
    bad.height.mustCreate(c.height.x, c.height.y, 1, c.type, IMAGE_SOFT, 1);
    bad.materialIds.mustCreate(c.ids.x, c.ids.y, 1, R8G8B8A8, IMAGE_SOFT, 1);
    bad.materialWeights.mustCreate(c.weights.x, c.weights.y, 1, R8G8B8A8, IMAGE_SOFT, 1);
    // A good build comes first, so that the refused one has parts to remove; on a mesh already
    // empty the checks would prove nothing.
    h.buildMesh(mesh, 0, 6, kSoft);
    ASSERT_GT(mesh.lod(0).parts.count(), 0);
    bad.buildMesh(mesh, 0, 6, kSoft);
    // Emptied means one level without parts, not zero levels, so lod(0) stays valid to read.
    EXPECT_EQ(mesh.lodCount(), 1);
    EXPECT_EQ(mesh.lod(0).parts.count(), 0);
  }
  // No height image at all: emptied too.
  Heightmap none;
  h.buildMesh(mesh, 0, 6, kSoft);
  none.buildMesh(mesh, 0, 6, kSoft);
  EXPECT_EQ(mesh.lod(0).parts.count(), 0);
}

TEST_F(Heightmaps, AColourImageOfAnotherSizeIsReadClamped) {
  h.create(16, 0, &grass, false);
  h.color.mustCreate(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 4; ++x) {
      Byte *p = Pixel(h.color, x, y);
      // Red encodes the column and green the row, at most 3 * 60 = 180, so the colour tells which
      // texel a vertex read.
      p[0] = Byte(x * 60), p[1] = Byte(y * 60), p[2] = 7, p[3] = 200;
    }
  h.buildMesh(mesh, 0, 6, kSoft);
  const MeshBase &b = mesh.lod(0).parts[0].base;
  ASSERT_TRUE(b.vtx.color);
  for (Int v = 0; v < b.vtx.num; ++v) {
    Int x = Int(std::lround(b.vtx.pos[v].x * 16)), y = Int(std::lround(b.vtx.pos[v].z * 16));
    // Texels are matched to vertices one to one, not stretched over the cell: vertex x = 10 reads
    // column 3 and gets red 180.
    EXPECT_EQ(b.vtx.color[v], Color(Byte(Min(x, 3) * 60), Byte(Min(y, 3) * 60), 7, 200)) << x << " " << y;
  }
}

// The null device keeps buffers in memory, so what the build uploaded can be locked and read back.
class HeightmapGpu : public Test::NullDrawing {};

TEST_F(HeightmapGpu, BuffersHoldTheSoftwareBuild) {
  Material grass, rock;
  Heightmap h;
  h.create(16, 0, &grass, false);
  // Called for its side effect: it adds rock as entry 2, which the ids set below name. Without it
  // they would point past the list and leave holes.
  h.materialIndex(&rock);
  for (Int y = 0; y < 17; ++y)
    for (Int x = 0; x < 17; ++x) {
      SetHeight(h, x, y, 0.04f * std::sin(Flt(x)) * std::cos(Flt(y) * 0.5f));
      // Columns from 11 on are mostly rock, so the level has a plain and a blended part, and cells
      // between columns 10 and 11 mix both kinds of vertex.
      if (x > 10) SetIds(h, x, y, VecB4(2, 1, 0, 0), VecB4(200, 55, 0, 0));
    }
  Mesh soft, gpu;
  h.buildMesh(soft, 0, 6, kSoft | HEIGHTMAP_OCCLUSION);
  h.buildMesh(gpu, 0, 6, HEIGHTMAP_OCCLUSION);
  ASSERT_EQ(gpu.lodCount(), soft.lodCount());
  for (Int l = 0; l < soft.lodCount(); ++l) {
    SCOPED_TRACE(l);
    ASSERT_EQ(gpu.lod(l).parts.count(), soft.lod(l).parts.count());
    EXPECT_EQ(gpu.lod(l).dist2, soft.lod(l).dist2);
    for (Int k = 0; k < soft.lod(l).parts.count(); ++k) {
      const MeshBase &b = soft.lod(l).parts[k].base;
      MeshRender &r = gpu.lod(l).parts[k].render;
      // Without the software flag the part keeps no CPU vertices; the data is in its render
      // buffers alone.
      EXPECT_EQ(gpu.lod(l).parts[k].base.vtx.num, 0);
      ASSERT_EQ(r.vtxs(), b.vtx.num);
      ASSERT_EQ(r.tris, b.tri.num);
      EXPECT_EQ(r.flags, UInt(b.flag()));
      // The build must have released its own lock before the test takes one.
      EXPECT_EQ(r.vb.lockCount, 0);
      const Byte *v = r.vb.lockRead();
      ASSERT_NE(v, nullptr);
      // The attributes are interleaved, so their offsets are asked of the render part; they depend
      // on which components it holds.
      const Int pos = r.vtxOfs(VTX_POS), nrm = r.vtxOfs(VTX_NRM), col = r.vtxOfs(VTX_COLOR);
      for (Int i = 0; i < b.vtx.num; ++i) {
        const Byte *p = v + i * r.vtxSize();
        Vec q;
        std::memcpy(&q, p + pos, 12);
        ASSERT_EQ(q, b.vtx.pos[i]) << i;
        Color c;
        std::memcpy(&c, p + col, 4);
        ASSERT_EQ(c, b.vtx.color[i]);
        if (l == 0) {
          VecSB4 n;
          std::memcpy(&n, p + nrm, 4);
          // The buffer stores normals as four signed bytes, so the software normal is packed the
          // same way and compared exactly.
          ASSERT_EQ(n, PackNormal(b.vtx.nrm[i])) << i;
        }
      }
      r.vb.unlock();
      const Byte *ind = r.ib.lockRead();
      ASSERT_NE(ind, nullptr);
      // The loop reads three UShort indices, 6 bytes a triangle, which would misread a buffer of
      // 32-bit indices.
      ASSERT_TRUE(r.ib.bit16);
      for (Int i = 0; i < b.tri.num; ++i) {
        UShort t[3];
        std::memcpy(t, ind + i * 6, 6);
        ASSERT_EQ(VecI(t[0], t[1], t[2]), b.tri.ind[i]) << i;
      }
      r.ib.unlock();
    }
  }
}
}  // namespace
}  // namespace Ko
