// Area files: the chunks and how later ones add to or replace earlier ones, the draw lists made
// from the object records, damaged counts, the walkability record, mesh overlays, chunks kept
// while the graphics hooks are missing, and the file written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/physics/phys_body.h"
#include "tests/engine/world/graphics_fill.h"
#include "tests/engine/world/world_fixture.h"

namespace Ko::Game {
namespace {
using namespace Ko::Test;

// The boxes go through a Memc list because PutMeshGroup takes one. The payload has one part per
// box, so a test can count parts and check their joined box after loading.
std::vector<Byte> MeshGroupBytes(std::initializer_list<Box> parts) {
  Memc<Box> list;
  for (const Box &b : parts) list.add(b);
  File f;
  f.writeMem();
  PutMeshGroup(f, list);
  return FileBytes(f);
}
// One byte per pixel, the same value throughout, so tests tell images apart by size rather than by
// content.
std::vector<Byte> ImageBytes(Int w, Int h, Byte fill) {
  std::vector<Byte> pixels(size_t(w * h), fill);
  File f;
  f.writeMem();
  PutImage(f, w, h, pixels.data());
  return FileBytes(f);
}
void Put(File &f, const std::vector<Byte> &bytes) { f.put(bytes.data(), Long(bytes.size())); }
// Four raw bytes in memory order. The tests that spell out a count by hand write it low byte
// first, to match.
void PutInt(File &f, Int v) { f.put(&v, 4); }

// One chunk as it stands in a written file: the name as Key text, the version of the chunk itself
// and the untouched payload.
struct ChunkSeen {
  std::string name;
  UInt version;
  std::vector<Byte> bytes;
};
// Lists the chunks of a file without going through Area::Data, so that what save wrote can be
// checked apart from what load understands. Bytes that ChunkReader does not accept give an empty
// list, the same as a chunk file with nothing in it.
std::vector<ChunkSeen> ChunksOf(const std::vector<Byte> &file) {
  std::vector<ChunkSeen> out;
  File f(file.data(), Int(file.size()));
  ChunkReader reader;
  if (!reader.read(f)) return out;
  while (File *c = reader()) {
    ChunkSeen s{Key(reader.name()), reader.version(), {}};
    s.bytes.resize(size_t(c->left()));
    // A chunk with no payload leaves the vector empty, and there is nothing to read.
    if (!s.bytes.empty()) c->get(s.bytes.data(), Long(s.bytes.size()));
    out.push_back(s);
  }
  return out;
}

class AreaFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    // Taken before the test hooks go in, so that TearDown puts back the value from before them.
    saved_bodies_ = PhysBodyServices;
    UseTestMeshes();
    UseTestObjects();
    FillGraphics();
    FillDraw();
    // The position in the last list is the index a variation id resolves to: 11 becomes 1 and 22
    // becomes 2. The box reaches 1 to either side of the origin, which the expected draw boxes
    // below are worked out from.
    MeshFiles()[Key(kMesh)] = FakeMesh{Box(Vec(-1), Vec(1)), true, {0, 11, 22}};
    // Objects loaded under kBase bring this mesh, so a placement can get its mesh from its base
    // without naming one itself.
    ObjectFiles()[Key(kBase)] = [](Object &o) {
      o.mesh.set(kMesh, nullptr);
      o.flags |= OBJ_OWN_MESH;
    };
    // The first flag decides whether an overlay with this material gets a technique, the second
    // which one: the overlay test expects none for the pair false, false and t1 for true, true.
    MaterialFiles()["Mtrl/Grass"] = FakeMaterial{true, false};
    MaterialFiles()["Mtrl/Rock"] = FakeMaterial{true, true};
    MaterialFiles()["Mtrl/Bare"] = FakeMaterial{false, false};
  }
  void TearDown() override {
    UnfillGraphics();
    PhysBodyServices = saved_bodies_;
    ResetWorld();
  }
  // Reads the bytes into fresh data; result of the read.
  Bool Read(Area::Data &data, const std::vector<Byte> &bytes) {
    File f(bytes.data(), Int(bytes.size()));
    return data.load(f);
  }
  // A failed save is reported as a test failure, but the bytes written up to then are still
  // returned.
  std::vector<Byte> Written(Area::Data &data) {
    File f;
    f.writeMem();
    EXPECT_TRUE(data.save(f));
    return FileBytes(f);
  }

  static inline const UID kMesh{11, 0, 0, 7}, kBase{12, 0, 0, 7}, kMesh2{13, 0, 0, 7};
  PhysBodyLink saved_bodies_;
};

TEST_F(AreaFileTest, ObjectRecordsAndTheirIds) {
  Chunks file;
  // Version 0 holds bare object records one after another, with no ids. The three chunks spell the
  // name in different case, and the loader has to take them all as object chunks.
  File &old = file.chunk(u"Object", 0);
  Placed(kTypeChr, Vec(1, 0, 1)).save(old);
  Placed(kTypeChr, Vec(2, 0, 2)).save(old);
  // A record-level number other than 0 ends its chunk; the next chunk is still read.
  File &v1 = file.chunk(u"object", 1);
  PutRecord(v1, UID(1, 2, 3, 4), Placed(kTypeChr, Vec(3, 0, 3)));
  v1.putUInt(1);
  PutRecord(v1, UID(5, 6, 7, 8), Placed(kTypeChr, Vec(4, 0, 4)));
  PutRecord(file.chunk(u"OBJECT", 1), UID(9, 9, 9, 9), Placed(kTypeChr, Vec(5, 0, 5)));
  const std::vector<Byte> bytes = file.bytes();

  Area::Data first(TheWorld), second(TheWorld);
  EXPECT_FALSE(Read(first, bytes));  // the damaged chunk shows in the result
  Read(second, bytes);
  // Two from the version 0 chunk, one from before the bad number and one from the last chunk. The
  // record placed at x = 4 sits behind the bad number and is lost.
  ASSERT_EQ(first.objects.count(), 4);
  ASSERT_EQ(second.objects.count(), 4);
  EXPECT_FLOAT_EQ(first.objects[3].object.matrix.pos.x, 5);
  EXPECT_TRUE(first.objects[0].id.valid());
  EXPECT_NE(first.objects[0].id, first.objects[1].id);
  EXPECT_NE(first.objects[0].id, second.objects[0].id);  // new ids on every read
  EXPECT_EQ(first.objects[2].id, UID(1, 2, 3, 4));
  EXPECT_EQ(second.objects[3].id, UID(9, 9, 9, 9));

  // Written back in version 1, with the ids.
  const std::vector<ChunkSeen> out = ChunksOf(Written(first));
  // Three chunks were read, but the objects are saved as one, under a single spelling of the name.
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].name, "Object");
  EXPECT_EQ(out[0].version, 1u);
  Area::Data again(TheWorld);
  ASSERT_TRUE(Read(again, Written(first)));
  ASSERT_EQ(again.objects.count(), 4);
  // The first object came from version 0 and had its id made up on loading. Once saved in version
  // 1 it keeps that id.
  EXPECT_EQ(again.objects[0].id, first.objects[0].id);
}

TEST_F(AreaFileTest, DrawListsFromThePlacements) {
  Object single = Placed(kTypeStatic, Vec(10, 0, 0), OBJ_PLACE_STATIC);
  CacheRef<Object> base(kBase);
  single.setBase(base.get());
  Object bare = Placed(kTypeStatic, Vec(20, 0, 0), OBJ_PLACE_STATIC);  // no base: skipped
  // Makes an instanced placement at z = 50. Without a mesh it still has a variation of its own, 0
  // in the one case used.
  auto grass = [&](Flt x, UInt variation, Bool mesh = true) {
    Object o = Placed(kTypeStatic, Vec(x, 0, 50), OBJ_PLACE_INSTANCE);
    if (mesh) {
      o.mesh.set(kMesh, nullptr);
      o.flags |= OBJ_OWN_MESH;
    }
    o.variation = variation;
    o.flags |= OBJ_OWN_VARIATION;
    return o;
  };
  Chunks file;
  File &c = file.chunk(u"Object", 1);
  Object records[] = {single, bare, grass(1, 11), grass(2, 22), grass(3, 11), grass(100, 0, false)};
  for (Int i = 0; i < 6; ++i) PutRecord(c, UID(i + 1, 0, 0, 1), records[i]);
  Area::Data data(TheWorld);
  ASSERT_TRUE(Read(data, file.bytes()));

  // Of the two static placements, the one whose base supplies a mesh gets in.
  ASSERT_EQ(data.meshInstances.count(), 1);
  EXPECT_FLOAT_EQ(data.meshInstances[0].matrix.pos.x, 10);
  // The mesh box from -1 to 1 moved to x = 10.
  EXPECT_EQ(data.instancesBox, Box(Vec(9, -1, -1), Vec(11, 1, 1)));
  // Same mesh and body, two variations: two groups; no mesh: a group of its own.
  ASSERT_EQ(data.groups.count(), 3);
  // Groups come in the order their first record was read. Variation id 11 resolves to index 1 and
  // gathers the placements at x = 1 and x = 3, although the one with id 22 lies between them.
  EXPECT_EQ(data.groups[0].variation, 1);
  EXPECT_EQ(data.groups[0].instances.count(), 2);
  EXPECT_EQ(data.groups[1].variation, 2);
  EXPECT_FALSE(data.groups[2].mesh.is());
  EXPECT_EQ(data.groups[2].instances.count(), 1);
  // The centres run from x = 1 to 3 at z = 50, and the mesh adds 1 on each side: 0 to 4 and 49 to
  // 51. The placement at x = 100 would have stretched this far to the right.
  EXPECT_EQ(data.groupsBox, Box(Vec(0, -1, 49), Vec(4, 1, 51)));  // the meshless one adds nothing
}

// Mesh and body chunks build up one mesh group and one body, whichever of their names they use,
// while a second decal chunk takes the place of the first.
TEST_F(AreaFileTest, LaterChunksAddToOrReplaceEarlierOnes) {
  Chunks file;
  Put(file.chunk(u"HeightmapMesh", 0), MeshGroupBytes({Box(Vec(0), Vec(1)), Box(Vec(1), Vec(2))}));
  Put(file.chunk(u"ObjectMesh", 0), MeshGroupBytes({Box(Vec(5), Vec(6))}));
  Put(file.chunk(u"Mesh", 1), MeshGroupBytes({Box(Vec(9), Vec(10))}));  // a version nobody reads
  Put(file.chunk(u"HeightmapPhys", 0), BodyBytes(Box(Vec(0), Vec(32, 1, 32))));
  Put(file.chunk(u"ObjectPhys", 0), BodyBytes(Box(Vec(3), Vec(4))));
  // Two decal chunks, holding 10, 11 and then 20, 21.
  for (Int first : {10, 20}) {
    File &d = file.chunk(u"Decal", 0);
    PutInt(d, 2);
    PutInt(d, first);
    PutInt(d, first + 1);
  }
  Area::Data data(TheWorld);
  ASSERT_TRUE(Read(data, file.bytes()));
  // Two parts from the first chunk and one from the second. Had the version 1 chunk been read,
  // there would be four and the box would reach 10 instead of 6. Skipping it does not make the
  // load fail.
  ASSERT_EQ(data.meshParts(), 3);
  EXPECT_EQ(reinterpret_cast<FakeMeshGroup *>(data.mesh)->box, Box(Vec(0), Vec(6)));
  ASSERT_EQ(data.body.parts.count(), 2);
  EXPECT_EQ(data.body.box, Box(Vec(0), Vec(32, 4, 32)));
  ASSERT_EQ(data.decals.count(), 2);
  EXPECT_EQ(reinterpret_cast<FakeItem *>(data.decals[0])->value, 20);
  EXPECT_EQ(reinterpret_cast<FakeItem *>(data.decals[1])->value, 21);
}

TEST_F(AreaFileTest, HeightmapImagesAndMaterials) {
  // Payload of a heightmap chunk: two images, a material count, then the names. The count is
  // passed apart from the names so that it can disagree with them.
  auto heightmap = [](Int count, std::initializer_list<const char16_t *> names) {
    Chunks file;
    File &c = file.chunk(u"Heightmap", 0);
    Put(c, ImageBytes(3, 3, 7));
    Put(c, ImageBytes(2, 2, 9));
    PutInt(c, count);
    for (const char16_t *n : names) c.putStr32(String(n));
    return file.bytes();
  };
  Area::Data none(TheWorld);
  // A negative count is taken as no materials and the load succeeds, unlike the oversized counts
  // in the next test.
  ASSERT_TRUE(Read(none, heightmap(-5, {})));
  EXPECT_EQ(none.materials.count(), 0);
  ASSERT_NE(none.heightmap2, nullptr);
  EXPECT_EQ(reinterpret_cast<FakeImage *>(none.heightmap2)->w, 2);

  Area::Data two(TheWorld);
  ASSERT_TRUE(Read(two, heightmap(2, {u"Mtrl/Grass", u"Mtrl/Rock"})));
  ASSERT_EQ(two.materials.count(), 2);
  EXPECT_EQ(Key(two.materials[0].ref.name()), "Mtrl/Rock");  // stored from the last to the first
  EXPECT_EQ(Key(two.materials[1].ref.name()), "Mtrl/Grass");
  const std::vector<ChunkSeen> out = ChunksOf(Written(two));
  ASSERT_EQ(out.size(), 1u);
  // The names are held in reverse, so save has to walk them backwards for the payload to match
  // byte for byte.
  EXPECT_EQ(out[0].bytes, ChunksOf(heightmap(2, {u"Mtrl/Grass", u"Mtrl/Rock"}))[0].bytes);
}

TEST_F(AreaFileTest, ADamagedCountEmptiesItsListAndTheNextChunkIsRead) {
  // This is 2 to the power 30. With items of four bytes the total is 2 to the power 32, which
  // wraps to 0 in 32-bit arithmetic, so a size check done by multiplying in 32 bits would let it
  // through.
  const Int huge = 0x40000000;
  // Each builder makes a whole payload around the count it is given, so the same layout serves for
  // a count of 1 and for the huge one.
  struct Case {
    const char *name;
    const char16_t *chunk;
    std::vector<Byte> (*bytes)(Int count);
  } cases[] = {
      {"decals", u"Decal", [](Int n) { return std::vector<Byte>{Byte(n), Byte(n >> 8), Byte(n >> 16), Byte(n >> 24), 1, 0, 0, 0}; }},
      {"water", u"Water", [](Int n) { return std::vector<Byte>{Byte(n), Byte(n >> 8), Byte(n >> 16), Byte(n >> 24), 1, 0, 0, 0}; }},
      {"overlays", u"Mesh Overlay", [](Int n) { return std::vector<Byte>{Byte(n), Byte(n >> 8), Byte(n >> 16), Byte(n >> 24), 0, 0, 0, 0, 0}; }},
      {"materials",
       u"Heightmap",
       [](Int n) {
         // Two 1 x 1 images have to come first, since the material count follows them in the
         // chunk.
         std::vector<Byte> b = ImageBytes(1, 1, 0), more = ImageBytes(1, 1, 0);
         b.insert(b.end(), more.begin(), more.end());
         for (Int k = 0; k < 4; ++k) b.push_back(Byte(n >> (8 * k)));
         return b;
       }},
      {"links",
       u"AreaPath",
       [](Int n) {
         // The record's own version 1, two groups and a 2 x 2 grid, so that reading gets as far as
         // the link count.
         std::vector<Byte> b = {1, 2};
         std::vector<Byte> image = ImageBytes(2, 2, 0);
         b.insert(b.end(), image.begin(), image.end());
         for (Int k = 0; k < 4; ++k) b.push_back(Byte(n >> (8 * k)));
         return b;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Chunks file;
    // For decals, water and overlays this first chunk is complete and fills the list. The second
    // must therefore empty a list that already has something in it, not just leave one empty.
    Put(file.chunk(c.chunk, 0), c.bytes(1));
    Put(file.chunk(c.chunk, 0), c.bytes(huge));
    // A good chunk after the damaged one shows that reading goes on from the right place. When
    // water is itself the damaged list, this chunk has a count of 0 and the water checks below are
    // skipped.
    File &w = file.chunk(u"Water", 0);
    if (Compare(c.chunk, u"Water") == 0) {
      PutInt(w, 0);
    } else {
      PutInt(w, 1);
      PutInt(w, 42);
    }
    Area::Data data(TheWorld);
    // The good last chunk must not cover up the earlier failure.
    EXPECT_FALSE(Read(data, file.bytes()));
    EXPECT_EQ(data.decals.count(), 0);
    EXPECT_EQ(data.overlays.count(), 0);
    EXPECT_EQ(data.materials.count(), 0);
    // The pointer may be null in the cases that have no walkability chunk.
    if (data.areaPath) {
      EXPECT_TRUE(data.areaPath->empty());
    }
    if (Compare(c.chunk, u"Water") != 0) {
      ASSERT_EQ(data.water.count(), 1);
      EXPECT_EQ(reinterpret_cast<FakeItem *>(data.water[0])->value, 42);
    }
  }
}

TEST_F(AreaFileTest, TheOldWalkabilityRecordIsWrittenBackInTheNewOne) {
  Chunks file;
  File &c = file.chunk(u"AreaPath", 0);
  // This number is the version inside the record, separate from the chunk's version, which is 0
  // for both the old and the new layout.
  c.putUInt(0);
  Byte grid[32 * 32];
  // Index i is row * 32 + column. Multiples of 7 have no ground and the rest hold their row modulo
  // 3, so neighbouring rows differ and a swap of x and y would show. Index 65 is column 1 of row
  // 2: 65 is not a multiple of 7, and 65 / 32 % 3 is 2.
  for (Int i = 0; i < 32 * 32; ++i) grid[i] = Byte(i % 7 == 0 ? AreaPath::NoGround : i / 32 % 3);
  c.put(grid, sizeof(grid));
  Byte groups = 3;
  c.put(&groups, 1);
  PutInt(c, 2);
  // Three bytes a link, the last one its cost: 5 for the first and 9 for the second.
  Byte links[6] = {0, 1, 5, 1, 2, 9};
  c.put(links, 6);
  Area::Data data(TheWorld);
  ASSERT_TRUE(Read(data, file.bytes()));
  ASSERT_NE(data.areaPath, nullptr);
  ASSERT_NE(data.areaPath->grid, nullptr);
  const AreaGraphicsLink &g = AreaGraphicsServices;
  EXPECT_EQ(g.imageSize(*data.areaPath->grid), VecI2(32, 32));
  EXPECT_EQ(g.imagePixel(*data.areaPath->grid, 0, 0), AreaPath::NoGround);
  EXPECT_EQ(g.imagePixel(*data.areaPath->grid, 1, 2), 2);  // row 2: index 65
  EXPECT_EQ(data.areaPath->groups, 3);
  ASSERT_EQ(data.areaPath->links.count(), 2);
  EXPECT_EQ(data.areaPath->links[1].cost, 9);

  const std::vector<Byte> out = Written(data);
  const std::vector<ChunkSeen> chunks = ChunksOf(out);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].name, "AreaPath");
  EXPECT_EQ(chunks[0].version, 0u);
  EXPECT_EQ(chunks[0].bytes[0], 1);  // the record's own version
  Area::Data back(TheWorld);
  ASSERT_TRUE(Read(back, out));
  EXPECT_EQ(g.imagePixel(*back.areaPath->grid, 1, 2), 2);
  EXPECT_EQ(back.areaPath->links[0].cost, 5);

  // Another record version leaves the record empty.
  Chunks later;
  later.chunk(u"AreaPath", 0).putUInt(2);
  Area::Data other(TheWorld);
  EXPECT_FALSE(Read(other, later.bytes()));
  ASSERT_NE(other.areaPath, nullptr);
  EXPECT_TRUE(other.areaPath->empty());
  // An empty walkability record is left out on saving, so the unreadable chunk is gone from the
  // new file.
  EXPECT_TRUE(ChunksOf(Written(other)).empty());
}

TEST_F(AreaFileTest, WithoutTheGraphicsHooksChunksAreKeptAsTheyWere) {
  UnfillGraphics();
  Chunks file;
  // These payloads are far too short to be real records. They can come back unchanged only if
  // nothing tries to parse them.
  Put(file.chunk(u"Heightmap", 0), {1, 2, 3});
  Put(file.chunk(u"HeightmapMesh", 0), {4, 5});
  Put(file.chunk(u"ObjectMesh", 0), {6});
  Put(file.chunk(u"Decal", 0), {7, 0, 0, 0});
  Put(file.chunk(u"Decal", 0), {8, 0, 0, 0});  // replaces the first
  Put(file.chunk(u"Mesh Overlay", 0), {9});
  Put(file.chunk(u"AreaPath", 0), {0, 10});
  Put(file.chunk(u"Water", 0), {11, 12});
  Area::Data data(TheWorld);
  ASSERT_TRUE(Read(data, file.bytes()));
  EXPECT_EQ(data.mesh, nullptr);
  EXPECT_EQ(data.decals.count(), 0);

  const std::vector<ChunkSeen> out = ChunksOf(Written(data));
  // The two older mesh names are both written as Mesh, yet stay separate chunks in their order,
  // because mesh chunks add up on loading. Of the decal chunks the later one is left, as it would
  // be with the hooks in place.
  const std::vector<std::pair<std::string, std::vector<Byte>>> expected = {
      {"Heightmap", {1, 2, 3}}, {"Mesh", {4, 5}}, {"Mesh", {6}}, {"Decal", {8, 0, 0, 0}},
      {"Mesh Overlay", {9}},    {"AreaPath", {0, 10}}, {"Water", {11, 12}}};
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].name, expected[i].first);
    EXPECT_EQ(out[i].bytes, expected[i].second);
    EXPECT_EQ(out[i].version, 0u);
  }
  // Nothing of it is drawn.
  FillDraw();
  // The draw hooks have just been filled, so a draw made from the kept bytes would show up as a
  // recorded call.
  data.drawMeshGroup(false);
  data.drawInstances(false);
  EXPECT_TRUE(FakeRenderer::Get().calls.empty());
}

TEST_F(AreaFileTest, EverythingWrittenIsReadBack) {
  Chunks file;
  Put(file.chunk(u"Mesh", 0), MeshGroupBytes({Box(Vec(0), Vec(1))}));
  Put(file.chunk(u"Phys", 0), BodyBytes(Box(Vec(0), Vec(2))));
  PutRecord(file.chunk(u"Object", 1), UID(4, 4, 4, 4), Placed(kTypeChr, Vec(7, 0, 7)));
  File &d = file.chunk(u"Decal", 0);
  PutInt(d, 1);
  PutInt(d, 5);
  File &w = file.chunk(u"Water", 0);
  PutInt(w, 2);
  PutInt(w, 6);
  PutInt(w, 7);
  File &o = file.chunk(u"Mesh Overlay", 0);
  PutInt(o, 2);
  o.putUInt(0);
  // With no levels the record ends at this count: the reference point, box, matrix and material id
  // are left out, and the next overlay starts right away.
  PutInt(o, 0);  // an overlay without levels
  o.putUInt(0);
  PutInt(o, 1);
  const Vec reference(1, 2, 3);
  const Box box(Vec(0), Vec(4));
  const Matrix m(Vec(8, 0, 8));
  // Sizes in bytes of three floats, of two such vectors and of four.
  o.put(&reference, 12);
  o.put(&box, 24);
  o.put(&m, 48);
  o.putUID(UID());
  const Flt distance = 0;
  o.put(&distance, 4);
  PutInt(o, 77);
  Put(file.chunk(u"Fancy", 3), {1});  // given to the data's own reader, dropped by the plain data
  const std::vector<Byte> bytes = file.bytes();

  Area::Data data(TheWorld);
  ASSERT_TRUE(Read(data, bytes));
  ASSERT_EQ(data.overlays.count(), 2);
  EXPECT_EQ(data.overlays[0].levels.count(), 0);
  EXPECT_EQ(data.overlays[1].levels.count(), 1);
  const std::vector<Byte> out = Written(data);
  std::vector<std::string> names;
  for (const ChunkSeen &c : ChunksOf(out)) names.push_back(c.name);
  // The order is that of save, not of the input, where Water came before Mesh Overlay.
  EXPECT_EQ(names, (std::vector<std::string>{"Mesh", "Phys", "Object", "Decal", "Mesh Overlay", "Water"}));
  Area::Data back(TheWorld);
  ASSERT_TRUE(Read(back, out));
  // The second save is compared with the first one rather than with the input, which differs in
  // chunk order and still has the Fancy chunk.
  EXPECT_EQ(Written(back), out);
  EXPECT_EQ(back.meshParts(), 1);
  EXPECT_EQ(back.body.parts.count(), 1);
  EXPECT_EQ(back.water.count(), 2);
  EXPECT_EQ(reinterpret_cast<FakeItem *>(back.overlays[1].levels[0].render)->value, 77);

  // Not a chunk file: nothing at all.
  const Byte other[6] = {'N', 'O', 'P', 'E', 0, 0};
  File f(other, 6);
  Area::Data empty(TheWorld);
  // A file without the chunk signature counts as an empty area, not as an error.
  EXPECT_TRUE(empty.load(f));
  EXPECT_TRUE(ChunksOf(Written(empty)).empty());
}

// A game's own data: its chunk, and whether the end mark is written.
class OwnData : public Area::Data {
 public:
  using Area::Data::Data;
  // One entry per chunk handed over: name, version and first payload byte.
  std::vector<std::string> seen;
  Bool moreOk = true;
  // The base load hands over a chunk it has no reader for. Reading one byte shows that the file
  // stands at the start of the payload: version 3 and byte 9 give "Fancy 3 9".
  void loadChunk(File &f, const String &name, UInt version) override {
    Byte b = 0;
    f.get(&b, 1);
    seen.push_back(Key(name) + " " + std::to_string(version) + " " + std::to_string(b));
  }
  // Called from save, with the writer still open. The chunk is complete before the result is
  // returned, so a false result affects what save does next and not this chunk.
  Bool saveChunks(ChunkWriter &writer) override {
    writer.beginChunk(u"Fancy", 3)->put("x", 1);
    writer.endChunk();
    return moreOk;
  }
};

TEST_F(AreaFileTest, AGamesOwnChunks) {
  Chunks file;
  Put(file.chunk(u"Fancy", 3), {9});
  OwnData data(TheWorld);
  ASSERT_TRUE(Read(data, file.bytes()));
  EXPECT_EQ(data.seen, std::vector<std::string>{"Fancy 3 9"});
  File f;
  f.writeMem();
  ASSERT_TRUE(data.save(f));
  std::vector<Byte> bytes = FileBytes(f);
  EXPECT_EQ(bytes.back(), 0);  // the end mark
  data.moreOk = false;
  File g;
  g.writeMem();
  EXPECT_FALSE(data.save(g));
  // One byte shorter: the game's chunk is still there, but save stopped before the end mark.
  EXPECT_EQ(g.size(), Long(bytes.size()) - 1);
}

TEST_F(AreaFileTest, MeshOverlays) {
  auto overlay = [](Int levels, const UID &material) {
    File f;
    f.writeMem();
    f.putUInt(0);
    PutInt(f, levels);
    const Vec reference(1, 0, 1);
    const Box box(Vec(0), Vec(2));
    const Matrix m(1.0f);
    f.put(&reference, 12);
    f.put(&box, 24);
    f.put(&m, 48);
    // Materials are named by id in the file: the test cache knows them by their id's text.
    f.putUID(material);
    // Level i starts at distance 10 * i and draws item 100 + i, so the item number in a draw call
    // tells which level was chosen.
    for (Int i = 0; i < levels; ++i) {
      const Flt distance = Flt(i * 10);
      f.put(&distance, 4);
      PutInt(f, 100 + i);
    }
    return FileBytes(f);
  };
  const UID grassId(1, 0, 0, 9), rockId(2, 0, 0, 9), bareId(3, 0, 0, 9);
  MaterialFiles()[Key(grassId)] = FakeMaterial{true, false};
  MaterialFiles()[Key(rockId)] = FakeMaterial{true, true};
  MaterialFiles()[Key(bareId)] = FakeMaterial{false, false};
  struct Case {
    UID material;
    Int technique;  // -1: none
  } cases[] = {{grassId, 0}, {rockId, 1}, {bareId, -1}};
  for (const Case &c : cases) {
    std::vector<Byte> bytes = overlay(3, c.material);
    File f(bytes.data(), Int(bytes.size()));
    MeshOverlay o;
    ASSERT_TRUE(o.load(f, nullptr));
    // Checks whether there is a technique at all; which one it is shows in the draw call further
    // down.
    EXPECT_EQ(o.technique != nullptr, c.technique >= 0);
  }

  std::vector<Byte> bytes = overlay(3, rockId);
  File f(bytes.data(), Int(bytes.size()));
  MeshOverlay o;
  ASSERT_TRUE(o.load(f, nullptr));
  struct Level {
    Flt metric;
    // A level holds from its own distance up to the next: 10 already gives level 1, 19 still does,
    // and 25 is past the last start at 20. A metric below the first distance gives level 0.
    Int level;
  } levels[] = {{-1, 0}, {5, 0}, {10, 1}, {19, 1}, {25, 2}};
  for (const Level &l : levels) EXPECT_EQ(o.level(l.metric), l.level) << l.metric;
  // A metric of 12 lies between 10 and 20, so level 1 with item 101 is drawn. The rock material
  // gives t1, and the 0.5 passed to draw comes last in the call.
  FakeRenderer::Get().lodMetric = 12;
  o.draw(0.5f);
  EXPECT_EQ(FakeRenderer::Get().calls, std::vector<std::string>{"overlay t1 level 101 0.8 0.5"});

  // A cut record resets the overlay.
  bytes.resize(bytes.size() - 2);
  File cut(bytes.data(), Int(bytes.size()));
  // The overlay still holds its three levels from the load above, and the last item is now two
  // bytes short. A failed load has to clear the old contents as well as what it had read so far.
  EXPECT_FALSE(o.load(cut, nullptr));
  EXPECT_EQ(o.levels.count(), 0);
  EXPECT_FALSE(o.material.is());
  EXPECT_EQ(o.technique, nullptr);
}
}  // namespace
}  // namespace Ko::Game
