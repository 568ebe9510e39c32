// Path meshes: the build settings, surface kinds and slopes, obstacle cuts, the heightfield
// compaction after erosion, and the stored form with its checks.
#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/io/file.h"
#include "engine/math/orient.h"
#include "path_floor.h"

namespace Ko {
namespace {
using Test::Floor;

// A file that was just written stands at its end, so it is rewound before the rest is read.
// Reading moves the position to the end again: a test that goes on to load from the same file must
// call pos(0) first.
Mema<Byte> Bytes(File &f) {
  Mema<Byte> out;
  f.pos(0);
  f.getRest(out);
  return out;
}

// The counts are compared first, so memcmp gets one length that holds for both arrays, and two
// empty arrays are equal without their data pointers being touched.
Bool Same(const Mema<Byte> &a, const Mema<Byte> &b) {
  return a.count() == b.count() && (a.count() == 0 || std::memcmp(a.data(), b.data(), size_t(a.count())) == 0);
}

// Two heightfields can't be compared as structs, since they hold pointers to their arrays. Their
// stored bytes stand for them instead. A failed save marks the test as failed but still returns
// whatever was written.
Mema<Byte> Record(const rcCompactHeightfield &chf) {
  File f;
  f.writeMem();
  EXPECT_TRUE(PathMesh::SaveHeightfield(chf, f));
  return Bytes(f);
}

// A corridor 4 wide along x through the middle of cell (0, 0).
Floor Corridor() {
  // The ends stay 1 short of the cell's borders at x = 0 and 32. The obstacles below that reach
  // from z = 13 to 19 cross the full width of 14 to 18, so nothing is left beside them.
  Floor floor;
  floor.rect(1, 14, 31, 18);
  return floor;
}

// The cell count is a whole number and the cell size is then fitted to it: 32 / 0.3 is 106.67,
// which gives 107 cells of 32 / 107 = 0.299, so the cells end exactly at the area's edge.
TEST(PathSettingsTest, CellsFillTheArea) {
  struct Case {
    Flt areaSize, cellSize;
    Int cells;
    Flt cs;
  } cases[] = {
      {32, 1.0f / 3, 96, 32.0f / 96},
      {32, 0.3f, 107, 32.0f / 107},
      {1, 5, 1, 1},  // a cell larger than the area still gives one cell
  };
  for (const Case &c : cases) {
    PathSettings s;
    s.areaSize = c.areaSize;
    s.cellSize = c.cellSize;
    EXPECT_EQ(s.cells(), c.cells) << c.cellSize;
    EXPECT_FLOAT_EQ(s.cellSizeFit(), c.cs) << c.cellSize;
  }
}

// The limits are counted in cells, not in world units. With cells of 1/3, an edge of 36 cells is
// 12 units long, and the border is the radius of 1 plus 3. The region areas are numbers of cells:
// 64 is 8 by 8, 400 is 20 by 20.
TEST(PathSettingsTest, DefaultsGiveTheBuildValues) {
  PathSettings s;
  PathConfig c = PathMesh::Config(s.cellSizeFit(), s.cellHeight, s.agentRadius, s.agentHeight, s.maxClimb);
  EXPECT_EQ(c.walkableRadius, 1);
  EXPECT_EQ(c.walkableHeight, 20);
  EXPECT_EQ(c.walkableClimb, 7);
  EXPECT_EQ(c.borderSize, 4);
  EXPECT_EQ(c.maxEdgeLen, 36);
  EXPECT_FLOAT_EQ(c.maxSimplificationError, 1.3f);
  EXPECT_EQ(c.minRegionArea, 64);
  EXPECT_EQ(c.mergeRegionArea, 400);
  EXPECT_EQ(c.maxVertsPerPoly, 6);
}

// A damaged record's cells may be all but zero: the counts made of them stay in range.
TEST(PathSettingsTest, TinyCellsGiveCountsInRange) {
  // 0.5 / 1e-30 is 5e29, far more than an Int holds, and converting such a float to an integer is
  // undefined, so the limit has to apply before the conversion. The border is again the radius
  // plus 3, hence 65538.
  PathConfig c = PathMesh::Config(1e-30f, 1e-30f, 0.5f, 2, 0.5f);
  EXPECT_EQ(c.walkableRadius, 65535);
  EXPECT_EQ(c.walkableHeight, 65535);
  EXPECT_EQ(c.walkableClimb, 65535);
  EXPECT_EQ(c.borderSize, 65538);
  EXPECT_EQ(c.maxEdgeLen, 65535);
}

// Sizes that are divided by or into keep a small positive minimum, while radius, height and climb
// may go down to zero. The slope is in radians and ends at a right angle, pi / 2.
TEST(PathSettingsTest, SettersClamp) {
  PathSettings s;
  EXPECT_FLOAT_EQ(s.setAreaSize(0).areaSize, 1.0f / 32768);
  EXPECT_FLOAT_EQ(s.setAgentRadius(-1).agentRadius, 0);
  EXPECT_FLOAT_EQ(s.setAgentHeight(-1).agentHeight, 0);
  EXPECT_FLOAT_EQ(s.setMaxClimb(-1).maxClimb, 0);
  EXPECT_FLOAT_EQ(s.setMaxSlope(3).maxSlope, 1.5707964f);
  EXPECT_FLOAT_EQ(s.setMaxSlope(-1).maxSlope, 0);
  EXPECT_FLOAT_EQ(s.setCellSize(0).cellSize, 0.001f);
  s.reset();
  EXPECT_FLOAT_EQ(s.areaSize, 32);
  EXPECT_FLOAT_EQ(s.cellSize, 1.0f / 3);
}

TEST(PathMeshTest, FacesSteeperThanTheSlopeLimitAreNotWalkable) {
  // A ramp rising along x, its face byte the walkable kind either way.
  auto ramp = [](Flt degrees) {
    Floor floor;
    // The ramp runs from x = 2 to 30, so the rise over 28 units is 16.2 at 30 degrees and 48.5 at
    // 60.
    Flt h = 28 * std::tan(degrees * 3.14159265f / 180);
    Vec a(2, 0, 2), b(2, 0, 30), c(30, h, 30), d(30, h, 2);
    // Both triangles wind the same way as the quads of Floor::rect, so they face up; wound the
    // other way, even the gentle ramp would count as a ceiling.
    floor.tri(a, b, d).tri(d, b, c);
    return floor;
  };
  Floor gentle = ramp(30), steep = ramp(60);
  PathMesh walk, climb;
  EXPECT_TRUE(gentle.build(walk, VecI2(0, 0)));
  EXPECT_GT(walk.tile.count(), 0);
  // When no face is walkable the build reports failure and leaves the tile empty, rather than
  // succeeding with a tile without polygons.
  EXPECT_FALSE(steep.build(climb, VecI2(0, 0)));
  EXPECT_EQ(climb.tile.count(), 0);
}

// A quad (a, b, c, d) is cut into (a, b, d) and (d, b, c): with c raised, only the first half
// is flat. Cut the other way, both halves would be too steep to walk.
TEST(PathMeshTest, QuadsAreCutAlongTheirSecondDiagonal) {
  Floor floor;
  // The half (d, b, c) climbs at about 76 degrees, and the other cut would give two halves of
  // about 71 degrees. The ramp test shows that 60 is already refused, so a tile can come only from
  // the flat half (a, b, d).
  floor.quad(Vec(2, 0, 2), Vec(2, 0, 30), Vec(30, 80, 30), Vec(30, 0, 2));
  PathMesh mesh;
  EXPECT_TRUE(floor.build(mesh, VecI2(0, 0)));
  EXPECT_GT(mesh.tile.count(), 0);
}

TEST(PathMeshTest, CreateKeepsTheCellAndBoundsTheTile) {
  Floor floor;
  // Cell (1, -1) covers x from 32 to 64 and z from -32 to 0; the negative index checks that cells
  // count on below zero without a gap or an overlap.
  floor.rect(33, -31, 63, -1);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(1, -1)));
  EXPECT_EQ(mesh.cell, VecI2(1, -1));
  EXPECT_TRUE(mesh.hasHeightfield());
  Box b = mesh.bounds();
  EXPECT_GE(b.min.x, 32 - 0.01f);
  EXPECT_LE(b.max.x, 64 + 0.01f);
  EXPECT_GE(b.min.z, -32 - 0.01f);
  EXPECT_LE(b.max.z, 0.01f);
  mesh.del();
  EXPECT_EQ(mesh.cell, VecI2(0, 0));
  EXPECT_FALSE(mesh.hasHeightfield());
  EXPECT_EQ(mesh.bounds(), Box());
}

TEST(PathMeshTest, ObstacleKindsThatCutNothing) {
  Floor floor = Corridor();
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  auto tileWith = [&](const Shape &obstacle) {
    // BuildTile takes the heightfield as one it may change, so each obstacle gets a fresh copy.
    // Otherwise the cut of one case could show up in the next.
    rcCompactHeightfield *copy = PathMesh::NewHeightfield();
    PathMesh::CopyHeightfield(*mesh.heightfield, *copy);
    Mema<Byte> out;
    Shape list[1] = {obstacle};
    // Radius, height and climb have to match what the default settings gave the mesh: Detour
    // stores them in the tile's header, and the comparison of the plain tile with mesh.tile is
    // byte for byte.
    EXPECT_TRUE(PathMesh::BuildTile(*copy, MemPtr<Shape>(list, 1), 0.33f, 2, 0.7f, mesh.cell, 0, out));
    PathMesh::FreeHeightfield(copy);
    return out;
  };
  const Vec mid(16, 0, 16), up(0, 1, 0);
  struct Case {
    const char *name;
    Shape shape;
    Bool cuts;
  } cases[] = {
      {"Rectangle", Shape(Rect(14, 14, 18, 18)), false},
      {"Circle", Shape(Circle(2, Vec2(16, 16))), false},
      {"Torus", Shape(Torus(1.5f, 0.5f, mid, up)), false},
      {"Cone", Shape(Cone(2, 0, 2, mid, up)), false},
      {"Plane", Shape(Plane(mid, up)), false},
      {"Point", Shape(mid), true},
      {"Edge", Shape(Edge(Vec(16, 0, 13), Vec(16, 0, 19))), true},
      {"Box", Shape(Box(Vec(15, -1, 13), Vec(17, 3, 19))), true},
      {"OrientedBox", Shape(OBox(Box(Vec(-1, -1, -3), Vec(1, 3, 3)), Matrix(mid))), true},
      {"Ball", Shape(Ball(1, mid)), true},
      {"Capsule", Shape(Capsule(0.5f, 2, mid, up)), true},
      {"Tube", Shape(Tube(0.5f, 2, mid, up)), true},
      {"Pyramid", Shape(Pyramid(OrientP(Vec(16, 2, 16), Vec(0, -1, 0)), 1.5f, 2)), true},
  };
  // The empty shape gives the tile to compare with. It must first equal the one from create, so
  // that a difference later on can come only from the obstacle.
  const Mema<Byte> plain = tileWith(Shape());
  EXPECT_TRUE(Same(plain, mesh.tile));
  for (const Case &c : cases) EXPECT_EQ(!Same(tileWith(c.shape), plain), c.cuts) << c.name;
}

// Two cells side by side: cell 0 holds a low span A (kind 1) and a high span B that erosion
// emptied; cell 1 holds a removed span C under a kept span D. A's east link named D as the
// second span of cell 1, which becomes the first.
TEST(PathMeshTest, CompactionDropsEmptiedSpansAndLinksAgain) {
  rcCompactHeightfield *chf = PathMesh::NewHeightfield();
  chf->width = 2;
  chf->height = 1;
  chf->spanCount = 4;
  chf->cs = 0.5f;
  chf->ch = 0.1f;
  // The arrays come from Recast's allocator because a compact heightfield releases them with the
  // matching rcFree.
  chf->cells = static_cast<rcCompactCell *>(rcAlloc(2 * sizeof(rcCompactCell), RC_ALLOC_PERM));
  chf->spans = static_cast<rcCompactSpan *>(rcAlloc(4 * sizeof(rcCompactSpan), RC_ALLOC_PERM));
  chf->areas = static_cast<Byte *>(rcAlloc(4, RC_ALLOC_PERM));
  // rcSetCon replaces the six bits of one direction and keeps the others, so it reads the old
  // value; the memory from rcAlloc has to be cleared before that.
  std::memset(chf->spans, 0, 4 * sizeof(rcCompactSpan));
  chf->cells[0].index = 0;
  chf->cells[0].count = 2;
  chf->cells[1].index = 2;
  chf->cells[1].count = 2;
  // y is a span's floor and h the free height above it. A is open from 0 to 30 and D from 3 to 33:
  // the step is 3 and the shared opening 27, which fits the climb of 7 and the height of 20 passed
  // to Compact.
  const Int ys[4] = {0, 40, 0, 3}, hs[4] = {30, 20, 2, 30};
  const Byte areas[4] = {1, 0, 0, 2};
  for (Int i = 0; i < 4; ++i) {
    chf->spans[i].y = UShort(ys[i]);
    chf->spans[i].h = UInt(hs[i]);
    chf->areas[i] = areas[i];
    for (Int dir = 0; dir < 4; ++dir) rcSetCon(chf->spans[i], dir, RC_NOT_CONNECTED);
  }
  const Int east = 2, west = 0;  // direction numbers whose x offsets are +1 and -1
  ASSERT_EQ(rcGetDirOffsetX(east), 1);
  ASSERT_EQ(rcGetDirOffsetX(west), -1);
  // A link holds the span's place within the neighbour cell, not its index in the whole array: D
  // is span 3 overall but number 1 in its cell.
  rcSetCon(chf->spans[0], east, 1);  // A to D
  rcSetCon(chf->spans[3], west, 0);  // D to A
  rcSetCon(chf->spans[1], east, 0);  // B to C: both go

  // The kept spans move together, so D goes from index 3 to 1, cell 1 now starts at 1, and A's
  // link must change from 1 to 0 to go on naming D.
  PathMesh::Compact(*chf, 20, 7);
  EXPECT_EQ(chf->spanCount, 2);
  EXPECT_EQ(chf->cells[0].index, 0u);
  EXPECT_EQ(chf->cells[0].count, 1u);
  EXPECT_EQ(chf->cells[1].index, 1u);
  EXPECT_EQ(chf->cells[1].count, 1u);
  EXPECT_EQ(chf->areas[0], 1);
  EXPECT_EQ(chf->areas[1], 2);
  EXPECT_EQ(rcGetCon(chf->spans[0], east), 0);
  EXPECT_EQ(rcGetCon(chf->spans[1], west), 0);
  EXPECT_EQ(rcGetCon(chf->spans[0], west), RC_NOT_CONNECTED);

  // A climb limit below D's step leaves A without a neighbour.
  rcCompactHeightfield *again = PathMesh::NewHeightfield();
  // Clearing D's area makes the next compaction remove it, with the same climb limit of 7. Cell 1
  // is then empty, so A's link to place 0 there has nothing to name and must become
  // RC_NOT_CONNECTED.
  chf->areas[1] = 0;
  rcSetCon(chf->spans[0], east, 0);
  PathMesh::CopyHeightfield(*chf, *again);
  PathMesh::Compact(*again, 20, 7);
  EXPECT_EQ(again->spanCount, 1);
  EXPECT_EQ(rcGetCon(again->spans[0], east), RC_NOT_CONNECTED);
  PathMesh::FreeHeightfield(again);
  PathMesh::FreeHeightfield(chf);
}

TEST(PathMeshTest, ErodedHeightfieldKeepsOnlyWalkableSpans) {
  Floor floor = Corridor();
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  const rcCompactHeightfield &chf = *mesh.heightfield;
  ASSERT_GT(chf.spanCount, 0);
  // Compaction runs after erosion within the build, so no span with the null area may remain in
  // the heightfield the mesh keeps.
  for (Int i = 0; i < chf.spanCount; ++i) EXPECT_NE(chf.areas[i], RC_NULL_AREA);
  // The record reads back, which checks every cell range and link.
  File f;
  f.writeMem();
  ASSERT_TRUE(PathMesh::SaveHeightfield(chf, f));
  f.pos(0);
  rcCompactHeightfield *back = PathMesh::NewHeightfield();
  EXPECT_TRUE(PathMesh::LoadHeightfield(*back, f));
  EXPECT_TRUE(Same(Record(*back), Record(chf)));
  PathMesh::FreeHeightfield(back);
}

TEST(PathMeshTest, SaveWithoutTileIsVersionAndZeroSize) {
  PathMesh mesh;
  File f;
  f.writeMem();
  ASSERT_TRUE(mesh.save(f));
  Mema<Byte> bytes = Bytes(f);
  // One byte for the version and four for the tile's size. With a size of zero the record ends
  // there, without the size of a packed heightfield, and load must accept it as complete.
  const Byte expected[] = {0, 0, 0, 0, 0};
  ASSERT_EQ(bytes.count(), 5);
  EXPECT_EQ(std::memcmp(bytes.data(), expected, 5), 0);
  f.pos(0);
  PathMesh back;
  EXPECT_TRUE(back.load(f));
  EXPECT_EQ(back.tile.count(), 0);
  EXPECT_EQ(back.packedHeightfield.count(), 0);
}

TEST(PathMeshTest, StoredMeshReadsBackWithTheTilesCell) {
  Floor floor;
  floor.rect(97, -63, 127, -33);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(3, -2)));
  File f;
  f.writeMem();
  ASSERT_TRUE(mesh.save(f));
  EXPECT_EQ(mesh.packedHeightfield.count(), 0);  // packed only for the write
  f.pos(0);

  PathMesh back;
  // A cell that is wrong on purpose: load has to replace it with the one in the tile's header, and
  // a load that left it alone would show here.
  back.cell = VecI2(7, 7);
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.cell, VecI2(3, -2));
  EXPECT_TRUE(Same(back.tile, mesh.tile));
  EXPECT_GT(back.packedHeightfield.count(), 0);
  // Loading keeps the heightfield packed. unpack() turns it into the working form and then drops
  // the packed bytes, so the mesh doesn't hold both.
  EXPECT_FALSE(back.hasHeightfield());
  ASSERT_TRUE(back.unpack());
  EXPECT_EQ(back.packedHeightfield.count(), 0);
  EXPECT_TRUE(Same(Record(*back.heightfield), Record(*mesh.heightfield)));
}

TEST(PathMeshTest, DamagedStoredTilesAreRefused) {
  Floor floor = Corridor();
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  const Int headerSize = (Int(sizeof(dtMeshHeader)) + 3) & ~3;
  dtMeshHeader h;
  std::memcpy(&h, mesh.tile.data(), sizeof(h));
  // Detour lays the tile out as header, vertices, polygons, links, detail meshes, detail vertices
  // and detail triangles, each part padded to 4 bytes. A vertex is three floats, 12 bytes.
  const Int polysAt = headerSize + ((h.vertCount * 12 + 3) & ~3);
  ASSERT_GT(h.polyCount, 0);

  struct Case {
    const char *name;
    void (*damage)(Mema<Byte> &tile, Int polysAt);
  } cases[] = {
      {"magic", [](Mema<Byte> &t, Int) { t[0] ^= 1; }},
      {"version", [](Mema<Byte> &t, Int) { t[4] += 1; }},
      {"layer", [](Mema<Byte> &t, Int) { t[16] = 1; }},
      {"vertex count", [](Mema<Byte> &t, Int) { t[28] += 1; }},
      {"poly vertex", [](Mema<Byte> &t, Int at) {
         dtMeshHeader hh;
         std::memcpy(&hh, t.data(), sizeof(hh));
         // Vertex indices run from 0 to vertCount - 1, so the count itself is the smallest bad
         // one. In a polygon the vertices start at byte 4, after the first link, and the six
         // neighbours follow at byte 16.
         UShort bad = UShort(hh.vertCount);
         std::memcpy(t.data() + at + 4, &bad, 2);  // the first polygon's first vertex
       }},
      {"neighbour", [](Mema<Byte> &t, Int at) {
         dtMeshHeader hh;
         std::memcpy(&hh, t.data(), sizeof(hh));
         // Neighbours are stored one higher than their index, with 0 for none. So polyCount is
         // still valid, and polyCount + 1 is the first value past the end.
         UShort bad = UShort(hh.polyCount + 1);
         std::memcpy(t.data() + at + 16, &bad, 2);  // the first polygon's first neighbour
       }},
      {"vertex far outside the bounds", [](Mema<Byte> &t, Int) {
         const Int at = (Int(sizeof(dtMeshHeader)) + 3) & ~3;
         Flt far = 1e30f;
         std::memcpy(t.data() + at, &far, 4);
       }},
      {"detail triangles without a boundary edge", [](Mema<Byte> &t, Int at) {
         dtMeshHeader hh;
         std::memcpy(&hh, t.data(), sizeof(hh));
         auto a4 = [](Int x) { return (x + 3) & ~3; };
         const Int details = at + a4(Int(sizeof(dtPoly)) * hh.polyCount) + a4(Int(sizeof(dtLink)) * hh.maxLinkCount);
         const Int tris = details + a4(Int(sizeof(dtPolyDetail)) * hh.detailMeshCount) + a4(12 * hh.detailVertCount);
         dtPolyDetail pd;
         std::memcpy(&pd, t.data() + details, sizeof(pd));  // the first polygon's
         // A detail triangle takes four bytes, three vertex indices and then flags that tell which
         // of its edges lie on the polygon's border. Clearing the flags of all its triangles
         // leaves the polygon without a border.
         for (Int k = 0; k < pd.triCount; ++k) t[tris + (Int(pd.triBase) + k) * 4 + 3] = 0;
       }},
  };
  // The undamaged tile must pass first; otherwise the refusals below would prove nothing.
  EXPECT_TRUE(PathMesh::ValidTile(mesh.tile.data(), mesh.tile.count()));
  for (const Case &c : cases) {
    Mema<Byte> tile(mesh.tile);
    c.damage(tile, polysAt);
    EXPECT_FALSE(PathMesh::ValidTile(tile.data(), tile.count())) << c.name;

    File f;
    f.writeMem();
    // The record is written by hand in the order save uses: version, tile size, tile, packed size,
    // here zero. This way the damaged tile reaches load without passing through a PathMesh.
    f.putUInt(0);
    Int size = tile.count(), packed = 0;
    f.put(&size, 4);
    f.put(tile.data(), size);
    f.put(&packed, 4);
    f.pos(0);
    PathMesh back;
    EXPECT_FALSE(back.load(f)) << c.name;
    EXPECT_EQ(back.tile.count(), 0) << c.name;
  }
  EXPECT_FALSE(PathMesh::ValidTile(mesh.tile.data(), mesh.tile.count() - 4));
}

TEST(PathMeshTest, DamagedHeightfieldsAreRefused) {
  Floor floor = Corridor();
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  const rcCompactHeightfield &good = *mesh.heightfield;
  // A cell in the corridor with a span, and its span.
  Int at = -1;
  // Cells in the border and beside the corridor hold no span, so the search takes the first that
  // has one; the damage functions rely on it when they use the cell's first span.
  for (Int c = 0; c < good.width * good.height && at < 0; ++c)
    if (good.cells[c].count) at = c;
  ASSERT_GE(at, 0);

  struct Case {
    const char *name;
    void (*damage)(rcCompactHeightfield &chf, Int cell);
  } cases[] = {
      {"cell past the spans", [](rcCompactHeightfield &chf, Int c) { chf.cells[c].index = UInt(chf.spanCount); }},
      {"link past the neighbour", [](rcCompactHeightfield &chf, Int c) {
         rcCompactSpan &s = chf.spans[chf.cells[c].index];
         // 40 is below RC_NOT_CONNECTED, which is 63, so it counts as a real link, but to a place
         // no neighbour cell of this flat floor has.
         for (Int dir = 0; dir < 4; ++dir) rcSetCon(s, dir, 40);
       }},
      {"zero cell size", [](rcCompactHeightfield &chf, Int) { chf.cs = 0; }},
      // bounds no tile may have, which the build would put into the tile it makes
      {"bounds inside out", [](rcCompactHeightfield &chf, Int) { std::swap(chf.bmin[0], chf.bmax[0]); }},
      {"bounds past 10^12", [](rcCompactHeightfield &chf, Int) { chf.bmax[2] = 3e12f; }},
      {"cells past the bounds", [](rcCompactHeightfield &chf, Int) { chf.bmax[0] = chf.bmin[0] + 2; }},
      {"a span above the bounds", [](rcCompactHeightfield &chf, Int c) { chf.spans[chf.cells[c].index].y = 60000; }},
  };
  for (const Case &c : cases) {
    rcCompactHeightfield *bad = PathMesh::NewHeightfield();
    PathMesh::CopyHeightfield(good, *bad);
    c.damage(*bad, at);
    File f;
    f.writeMem();
    PathMesh::SaveHeightfield(*bad, f);
    f.pos(0);
    // The record is loaded into the heightfield it came from, which still holds its arrays. A
    // refused load must release those too and leave it empty, not half old and half new.
    EXPECT_FALSE(PathMesh::LoadHeightfield(*bad, f)) << c.name;
    EXPECT_EQ(bad->spanCount, 0) << c.name;
    EXPECT_EQ(bad->cells, nullptr) << c.name;
    PathMesh::FreeHeightfield(bad);
  }

  // Through the packed form: a damaged record leaves no heightfield and no packed bytes.
  rcCompactHeightfield *bad = PathMesh::NewHeightfield();
  PathMesh::CopyHeightfield(good, *bad);
  bad->cells[at].index = UInt(bad->spanCount);
  PathMesh other;
  // The mesh takes the heightfield over. After pack() it is freed and its pointer cleared by hand,
  // so that unpack() has only the packed bytes to work from.
  other.heightfield = bad;
  other.pack();
  PathMesh::FreeHeightfield(other.heightfield);
  other.heightfield = nullptr;
  ASSERT_GT(other.packedHeightfield.count(), 0);
  EXPECT_FALSE(other.unpack());
  EXPECT_FALSE(other.hasHeightfield());
  EXPECT_EQ(other.packedHeightfield.count(), 0);
}

// A flat grid of cells with one span each, linked to its neighbours.
rcCompactHeightfield *FlatHeightfield(Int w, Int h) {
  rcCompactHeightfield *chf = PathMesh::NewHeightfield();
  chf->width = w;
  chf->height = h;
  chf->spanCount = w * h;
  chf->walkableHeight = 13;
  chf->walkableClimb = 2;
  chf->cs = 0.08f;
  chf->ch = 0.1f;
  // The bounds match the cells exactly, 1024 * 0.08 = 81.92 a side, since a record whose cells
  // pass its bounds is refused for that reason alone.
  chf->bmax[0] = Flt(w) * chf->cs;
  chf->bmax[1] = 1;
  chf->bmax[2] = Flt(h) * chf->cs;
  chf->cells = static_cast<rcCompactCell *>(rcAlloc(sizeof(rcCompactCell) * size_t(w) * h, RC_ALLOC_PERM));
  chf->spans = static_cast<rcCompactSpan *>(rcAlloc(sizeof(rcCompactSpan) * size_t(w) * h, RC_ALLOC_PERM));
  chf->areas = static_cast<Byte *>(rcAlloc(size_t(w) * h, RC_ALLOC_PERM));
  for (Int y = 0; y < h; ++y)
    for (Int x = 0; x < w; ++x) {
      const Int i = x + y * w;
      chf->cells[i].index = UInt(i);
      chf->cells[i].count = 1;
      rcCompactSpan &s = chf->spans[i];
      s = rcCompactSpan();
      s.h = 255;
      for (Int dir = 0; dir < 4; ++dir) {
        const Int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
        // With one span in each cell, a link is always 0, the first place in the neighbour; at the
        // grid's edge there is no neighbour to link to.
        rcSetCon(s, dir, nx >= 0 && ny >= 0 && nx < w && ny < h ? 0 : RC_NOT_CONNECTED);
      }
      chf->areas[i] = PATH_AREA_GROUND;
    }
  return chf;
}

// A tile beyond what an area holds (here six times its cells) is refused before the build,
// stored or in memory, at once; the game's own areas, 410 cells a side, still build.
TEST(PathMeshTest, TilesLargerThanAnAreaAreRefused) {
  rcCompactHeightfield *big = FlatHeightfield(1024, 1024);
  const Mema<Byte> stored = Record(*big);
  Mema<Byte> tile;
  EXPECT_FALSE(PathMesh::BuildTile(*big, MemPtr<Shape>(), 0.16f, 1.3f, 0.2f, VecI2(0, 0), 0, tile));
  EXPECT_EQ(tile.count(), 0);
  PathMesh::FreeHeightfield(big);
  rcCompactHeightfield *back = PathMesh::NewHeightfield();
  File f(stored.data(), stored.count());
  EXPECT_FALSE(PathMesh::LoadHeightfield(*back, f));
  EXPECT_EQ(back->cells, nullptr);
  PathMesh::FreeHeightfield(back);

  PathSettings game;
  game.agentRadius = 0.16f;
  game.agentHeight = 1.3f;
  game.maxClimb = 0.2f;
  // 35 degrees in radians.
  game.maxSlope = 0.61086524f;
  game.cellSize = 0.08f;
  PathMesh mesh;
  ASSERT_TRUE(Corridor().build(mesh, VecI2(0, 0), game));
  // 32 / 0.08 gives 400 cells, and the border adds 5 on each side: 2 for the radius of 0.16 and 3
  // more.
  EXPECT_EQ(mesh.heightfield->width, 410);
  EXPECT_GT(mesh.tile.count(), 0);
  PathSettings huge = game;
  // An area of 64 gives 800 cells and the same border, 810 a side, almost four times the cells of
  // the one that builds.
  huge.areaSize = 64;
  EXPECT_FALSE(Corridor().build(mesh, VecI2(0, 0), huge));
}

TEST(PathMeshTest, ShortStoredMeshFailsEmpty) {
  Floor floor = Corridor();
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  File f;
  f.writeMem();
  ASSERT_TRUE(mesh.save(f));
  Mema<Byte> bytes = Bytes(f);
  // The cuts end the record after the version, after the tile's size, four bytes into the tile,
  // halfway, and one byte before the end. Unlike the five zero bytes of an empty mesh, the first
  // five here announce a tile, so they must fail.
  for (Int cut : {1, 5, 9, bytes.count() / 2, bytes.count() - 1}) {
    File part(bytes.data(), cut);
    PathMesh back;
    EXPECT_FALSE(back.load(part)) << cut;
    EXPECT_EQ(back.tile.count(), 0) << cut;
    EXPECT_EQ(back.packedHeightfield.count(), 0) << cut;
  }
}
}  // namespace
}  // namespace Ko
