// Meshes: their files with materials, skeletons and draw groups resolved by id, groups of meshes,
// the level choice, the material order and the material change rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/mesh.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/math/render_link.h"
#include "tools/writers/mtrl_writer.h"
#include "tools/writers/skel_writer.h"
#include "support/temp_folder.h"

namespace Ko {
namespace {
// Reads the whole file from its start, whatever the position was, so a memory file can be compared
// right after it was written. The position is left at the end, so rewind before loading from the
// same file.
std::vector<Byte> Bytes(File &f) {
  std::vector<Byte> b(size_t(f.size()));
  f.pos(0);
  f.get(b.data(), f.size());
  return b;
}

// The four weight bytes differ from each other and add up to 255 (10 + 20 + 30 + 195), so a swap
// of material slots shows in them while the sum still holds.
MeshBase Triangle(Flt x) {
  MeshBase m(3, 0, 1, 0, VTX_NRM | VTX_MATERIAL);
  for (Int i = 0; i < 3; ++i) {
    m.vtx.pos[i] = Vec(x + Flt(i), Flt(i), 0);
    m.vtx.nrm[i] = Vec(0, 0, 1);
    m.vtx.material[i] = VecB4(10, 20, 30, 195);
  }
  m.tri.ind[0] = VecI(0, 1, 2);
  return m;
}

// Asset files named by their ids in a folder of their own, and meshes made of them.
class MeshFiles : public Ko::Test::NullDrawing {
 protected:
  // Last word of the id that WriteEnum gives to entry 3. build() stores it as the second part's
  // drawGroupID, which is how that part finds its draw group on loading.
  static constexpr UInt kGroupKey = 0x5151;

  // The base sets up drawing first, as the resources are acquired on top of it. Each file is
  // written before it is acquired, and the pointers kept here are the ones the tests later expect
  // loading to return.
  void SetUp() override {
    Ko::Test::NullDrawing::SetUp();
    for (Int i = 0; i < 2; ++i) {
      MtrlWriter::Desc d;
      // One parameter differs between the two materials, 0.1 against 0.2, so they aren't equal in
      // content either.
      d.params[9] = 0.1f * Flt(i + 1);
      materials[i] = Materials.acquire(write(kMaterial[i], [&](File &f) { MtrlWriter::Write(f, 9, d); }));
      ASSERT_NE(materials[i], nullptr);
    }
    SkelBone a, b;
    std::strcpy(a.name, "root");
    std::strcpy(b.name, "tip");
    // The links must agree both ways: the root has one child starting at index 1, and bone 1 names
    // bone 0 as its parent.
    a.childFirst = 1, a.childCount = 1, b.parent = 0;
    skeleton = Skeletons.acquire(write(kSkeleton, [&](File &f) { SkelWriter::Write(f, 7, {a, b}, {}); }), String(), false);
    ASSERT_NE(skeleton, nullptr);
    groups = Enums.acquire(write(kEnum, [&](File &f) { WriteEnum(f); }), String(), false);
    ASSERT_NE(groups, nullptr);
    // Checks the fixture itself: the read-back test expects mask 8, bit 3, which depends on the
    // key being found at index 3.
    ASSERT_EQ(groups->find(kGroupKey), 3);
  }
  // Meshes go first because they point to the materials, skeletons and enums freed after them; the
  // base's drawing state goes last.
  void TearDown() override {
    Meshes.freeAll();
    Materials.freeAll();
    Skeletons.freeAll();
    Enums.freeAll();
    Ko::Test::NullDrawing::TearDown();
  }

  // Names the file by its id's text inside the test's folder, which lets a loader that knows just
  // the folder and the id find it. The check is an EXPECT because gtest's ASSERT can't be used in
  // a function that returns a value.
  template <typename W> String write(const UID &id, W &&writer) {
    String path = folderName() + id.toText();
    File f;
    EXPECT_TRUE(f.write(path));
    writer(f);
    f.del();
    return path;
  }
  // Each entry is a name length, the name and a 16-byte id; the two index orders follow all the
  // entries. The lengths written must match the text, as 6 does for "groups".
  static void WriteEnum(File &f) {
    f.put("ENUM", 4);
    f.putUInt(3);
    f.putSInt(6);
    f.put("groups", 6);
    const char *names[5] = {"a", "b", "c", "d", "e"};
    f.putUInt(5);
    for (Int i = 0; i < 5; ++i) {
      f.putSInt(1);
      f.put(names[i], 1);
      // Entry 3 takes the key 0x5151 (20817) in place of 103. That is above 104, so it moves
      // behind entry 4 in the id order below.
      UID id(1, 2, 3, i == 3 ? kGroupKey : UInt(100 + i));
      f.put(&id, 16);
    }
    // Name order, then id order (by the last word: 100, 101, 102, 104, then the group key).
    Int order[10] = {0, 1, 2, 3, 4, 0, 1, 2, 4, 3};
    f.put(order, sizeof order);
  }

  // Ends in a slash so that an id's text can be appended directly.
  String folderName() const { return String((folder.str() + "/").c_str()); }

  // Two levels; the first of two parts with both materials, variations and draw groups.
  void build(Mesh &m) {
    // setLods(2) counts lod0, so lods has a single element, reached both as lods[0] and as lod(1).
    // The two levels get different part counts, 2 and 1, to catch a reader that mixes them up.
    m.setParts(2);
    m.setLods(2);
    m.lods[0].setParts(1);
    m.lods[0].dist2 = SignedSquare(5);
    for (Int l = 0; l < 2; ++l)
      for (Int i = 0; i < m.lod(l).parts.count(); ++i) {
        MeshPart &p = m.lod(l).parts[i];
        // Triangles start at x = 0 and 10 in the first level and at 100 in the second, so parts
        // put in the wrong place show in their positions.
        p.base = Triangle(Flt(i * 10 + l * 100));
        ASSERT_TRUE(p.render.create(p.base, VTX_ALL, false, true));
        p.setName(i ? "second" : "first");
        p.flags = Byte(i + 1);
        p.texScale = 0.5f * Flt(i);
        p.drawMask = 6;
        // The second part's id is in the enum and 77 is not, so loading goes through both the
        // resolved mask and the stored one.
        p.drawGroupID = i ? kGroupKey : 77;
        p.setMaterials(materials[0], materials[1], nullptr, nullptr, l);
        p.setVariations(2);
        // The variations hold the materials in the reverse order of the slots, so a variation that
        // wrongly fell back to slot 0 would be noticed.
        p.variations[0].material.set(materials[1]);
        p.variations[1].material.set(materials[0]);
      }
    m.variations.entries.setNum(2);
    // Each entry is an id and an offset into the names: "red" and its terminator take bytes 0 to
    // 3, so "blue" starts at 4 and the whole text needs 9 bytes.
    m.variations.entries[0] = {11, 0};
    m.variations.entries[1] = {22, 4};
    m.variations.names.setNum(9);
    std::memcpy(m.variations.names.data(), "red\0blue", 9);
    m.setSkeleton(skeleton, false);
    // Comes after the parts have their vertices, since the box is taken from them.
    m.setBox(true);
    m.drawGroups = groups;
  }

  static constexpr UID kMaterial[2] = {UID(9, 9, 9, 1), UID(9, 9, 9, 2)};
  static constexpr UID kSkeleton = UID(8, 8, 8, 1), kEnum = UID(7, 7, 7, 1);
  Ko::Test::TempFolder folder;
  Material *materials[2] = {};
  Skeleton *skeleton = nullptr;
  Enum *groups = nullptr;
};

TEST_F(MeshFiles, SavedAndReadBackAMeshKeepsEveryField) {
  Mesh m;
  build(m);
  File f;
  f.writeMem();
  ASSERT_TRUE(m.saveData(f));
  // Writing left the position at the end, so rewind before reading.
  f.pos(0);
  Mesh back;
  ASSERT_TRUE(back.loadData(f, folderName()()));
  EXPECT_EQ(back.extent.pos, m.extent.pos);
  EXPECT_EQ(back.extent.ext, m.extent.ext);
  EXPECT_EQ(back.lodCentre, m.lodCentre);
  // Pointers are compared, not contents: loading has to resolve the stored id to the very object
  // SetUp acquired. The same holds for the enum and the materials below.
  EXPECT_EQ(back.skeleton, skeleton);
  EXPECT_EQ(back.drawGroups, groups);
  EXPECT_TRUE(back.boneMap.sameAs(*skeleton));
  ASSERT_EQ(back.variations.count(), 2);
  // The result is one higher than the entry's index: id 22 is entry 1, the one whose name is read
  // next.
  EXPECT_EQ(back.variationFind(22), 2);
  EXPECT_STREQ(back.variations.name(1), "blue");
  ASSERT_EQ(back.lodCount(), 2);
  EXPECT_EQ(back.lods[0].dist2, 25);
  for (Int l = 0; l < 2; ++l)
    for (Int i = 0; i < m.lod(l).parts.count(); ++i) {
      const MeshPart &a = m.lod(l).parts[i];
      MeshPart &b = back.lod(l).parts[i];
      EXPECT_STREQ(b.name, a.name);
      EXPECT_EQ(b.flags, a.flags);
      EXPECT_EQ(b.texScale, a.texScale);
      EXPECT_EQ(b.drawGroupID, a.drawGroupID);
      // Found at enum index 3: bit 3; not found: the stored mask.
      EXPECT_EQ(b.drawMask, i ? 8u : 6u);
      EXPECT_EQ(b.material(0).get(), materials[0]);
      EXPECT_EQ(b.material(1).get(), materials[1]);
      EXPECT_EQ(b.material(2).get(), nullptr);
      EXPECT_NE(b.multiMaterial, nullptr);
      ASSERT_EQ(b.variations.count(), 2);
      EXPECT_EQ(b.variations[0].material.get(), materials[1]);
      EXPECT_EQ(b.base.vtx.num, 3);
      // 36 bytes are three positions of three 4-byte floats, compared bit for bit.
      EXPECT_EQ(std::memcmp(b.base.vtx.pos, a.base.vtx.pos, 36), 0);
      EXPECT_EQ(b.render.vtxs(), 3);
      EXPECT_EQ(b.render.flags, a.render.flags);
      EXPECT_NE(b.defaultVariation.techniques[MT_DEFERRED], nullptr);
    }
  // The same bytes again.
  File again;
  again.writeMem();
  back.drawGroups = groups;
  ASSERT_TRUE(back.saveData(again));
  EXPECT_EQ(Bytes(again).size(), Bytes(f).size());
  // Cut anywhere, the mesh fails empty.
  std::vector<Byte> b = Bytes(f);
  // Starts at 0, so an empty file is tried too, and stays below the full size, which would load.
  // The step of 7 keeps the number of loads small while still landing inside different fields.
  for (size_t cut = 0; cut < b.size(); cut += 7) {
    File part(b.data(), Int(cut));
    Mesh broken;
    EXPECT_FALSE(broken.loadData(part, folderName()())) << cut;
    EXPECT_EQ(broken.lod0.parts.count(), 0) << cut;
  }
}

// A version-7 part record with the name given and everything else plain.
void PartRecord(File &f, const std::string &name, Byte flags, UInt mask) {
  f.putUInt(7);
  f.putStr(name.c_str());
  // Byte 0 takes the flags and bytes 5 to 8 the mask; the rest stay zero. The fields have no
  // markers, so their sizes and order must match what the part's loader reads.
  Byte block[13] = {};
  block[0] = flags;
  std::memcpy(block + 5, &mask, 4);
  f.put(block, 13);
  for (Int i = 0; i < 4; ++i) f.putUID(UID());
  f.putUInt(0);
  MeshBase tri = Triangle(0);
  tri.saveData(f);
  MeshRender empty;
  empty.saveData(f);
}

// 31 characters and a terminator are kept, and the other 9 of the 40 must still be consumed. If
// they weren't, the flags and mask would be read out of the name, and the end-of-file check would
// fail.
TEST_F(MeshFiles, ALongPartNameIsCutAt31AndTheRestIsSkipped) {
  File f;
  f.writeMem();
  PartRecord(f, std::string(40, 'n'), 2, 0x40);
  f.pos(0);
  MeshPart p;
  ASSERT_TRUE(p.loadData(f, u""));
  EXPECT_EQ(std::string(p.name), std::string(31, 'n'));
  EXPECT_EQ(p.flags, 2);
  EXPECT_EQ(p.drawMask, 0x40u);
  EXPECT_EQ(p.base.tri.num, 1);
  EXPECT_TRUE(f.end());
}

TEST_F(MeshFiles, OldPartsRefuseMaterialNamesLeavingTheFolders) {
  File f;
  f.writeMem();
  // In version 4 the name is a fixed 32 bytes and the materials are given by length-prefixed
  // names, where version 7 has a string and ids.
  f.putUInt(4);
  Char8 name[32] = "old";
  f.put(name, 32);
  Byte block[13] = {1};
  f.put(block, 13);
  // The first name climbs out of its folder and the second is absolute; they fill slots 0 and 1,
  // which are checked below.
  for (const char *n : {"../../etc/m", "/abs", "", ""}) {
    // The length is written without a terminator: 11 for the first name and 4 for the second.
    UInt len = UInt(std::strlen(n));
    f.put(&len, 4);
    f.put(n, len);
  }
  Triangle(0).saveData(f);
  MeshRender().saveData(f);
  f.pos(0);
  MeshPart p;
  // A refused name costs the slot its material but doesn't fail the part, and reading goes on to
  // the geometry behind it.
  ASSERT_TRUE(p.loadData(f, u""));
  EXPECT_EQ(p.material(0).get(), nullptr);
  EXPECT_EQ(p.material(1).get(), nullptr);
  EXPECT_STREQ(p.name, "old");
}

TEST_F(MeshFiles, GroupsAddMeshesAfterTheirOwn) {
  // Saves a group of n meshes with one triangle each, starting at x, x + 1 and so on, and returns
  // its bytes so that each test file can be opened afresh or cut short.
  auto group = [&](Int n, Flt x) {
    MeshGroup g;
    for (Int i = 0; i < n; ++i) {
      Mesh *m = new (Alloc(sizeof(Mesh))) Mesh();
      m->setParts(1);
      m->lod0.parts[0].base = Triangle(x + Flt(i));
      m->setBox(true);
      // The group takes the pointer; nothing in this test deletes the mesh.
      g.meshes.New() = m;
    }
    // Set by hand one unit wider than the vertices. For group(3, 50) these end at 54 but the
    // extent at 55, so the joined box below shows the stored extents were used.
    g.extent = Extent(Box(Vec(x, 0, 0), Vec(x + Flt(n) + 2, 2, 0)));
    File f;
    f.writeMem();
    EXPECT_TRUE(g.save(f));
    return Bytes(f);
  };
  std::vector<Byte> two = group(2, 0), three = group(3, 50);
  MeshGroup g;
  File a(two.data(), Int(two.size())), b(three.data(), Int(three.size()));
  ASSERT_TRUE(g.loadAdd(a, u""));
  ASSERT_TRUE(g.loadAdd(b, u""));
  ASSERT_EQ(g.meshes.count(), 5);
  // Index 4 is the third mesh of the added group: 50 + 2 = 52.
  EXPECT_EQ(g.meshes[4]->lod0.parts[0].base.vtx.pos[0].x, 52);
  Box box(g.extent);
  EXPECT_EQ(box.min.x, 0);
  EXPECT_EQ(box.max.x, 55);
  // A damaged addition leaves the group as it was.
  File c(three.data(), Int(three.size()) - 3);
  // The last 3 bytes are missing, so the failure comes late; meshes already read from the addition
  // must not stay in the group.
  EXPECT_FALSE(g.loadAdd(c, u""));
  EXPECT_EQ(g.meshes.count(), 5);
  // A mesh file holding a damaged group fails.
  File d(three.data(), Int(three.size()) - 3);
  Mesh m;
  EXPECT_FALSE(m.load(d, u""));
  EXPECT_EQ(m.lod0.parts.count(), 0);
  File e(three.data(), Int(three.size()));
  ASSERT_TRUE(m.load(e, u""));
  // Loading a group file as a single mesh gathers the parts: three meshes of one part each give
  // three parts.
  EXPECT_EQ(m.lod0.parts.count(), 3);
}

TEST_F(MeshFiles, DamagedRecordsFailTheMesh) {
  Mesh m;
  build(m);
  File f;
  f.writeMem();
  ASSERT_TRUE(m.saveData(f));
  // Kept unchanged, as each case below copies it again and damages one place.
  const std::vector<Byte> good = Bytes(f);
  // Offsets: version 1, extent and centre 36, then the bone map (count 2, size, 12 entry bytes,
  // names "root" and "tip").
  auto fails = [&](std::vector<Byte> b, const char *what) {
    File in(b.data(), Int(b.size()));
    Mesh broken;
    EXPECT_FALSE(broken.loadData(in, folderName()())) << what;
    // An empty mesh still counts lod0, hence one level with no parts.
    EXPECT_EQ(broken.lodCount(), 1) << what;
    EXPECT_EQ(broken.lod0.parts.count(), 0) << what;
  };
  std::vector<Byte> b = good;
  // Guards the offsets: if the layout before the bone map changes, this stops the test before it
  // damages the wrong byte.
  ASSERT_EQ(b[37], 2);
  // An entry takes 6 bytes with its name offset at byte 4, so this is byte 49. The names take 9
  // bytes, so 40 lies outside them.
  b[39 + 6 + 4] = 40;  // the second bone's name offset past the names
  fails(b, "bone name offset");
  b = good;
  b[39 + 12 + 8] = 'x';  // the last name without its terminator
  fails(b, "bone names end");
  b = good;
  b[37] = 0x7F;  // more bones than the file holds
  fails(b, "bone count");
  // The variation table follows: count 2, size 9, then id and offset per entry.
  size_t v = 39 + 12 + 9;
  // v is 60, the first byte after the bone map's 12 entry bytes and 9 name bytes.
  ASSERT_EQ(b[v], 2);
  b = good;
  // Skips count and size, the first entry's 5 bytes and the second's 4-byte id. The names are 9
  // bytes long with offsets 0 to 8, so 9 is the first invalid one.
  b[v + 2 + 4 + 1 + 4] = 9;  // the second name's offset at the end
  fails(b, "variation offset");
  b = good;
  b[v] = 0x7F;
  fails(b, "variation count");
  // The level count.
  size_t n = v + 2 + 10 + 9;
  // The stored number is 1 for a mesh of two levels, as it leaves out lod0.
  ASSERT_EQ(b[n], 1);
  b = good;
  b[n] = 0x7F;
  fails(b, "level count");
}

// Drawing state ---------------------------------------------------------------------------------------
TEST_F(MeshFiles, TheLevelFollowsTheMetric) {
  Mesh m;
  build(m);
  // The view is global, so it is saved here and put back at the end to keep other tests
  // unaffected.
  ActiveViewState saved = ActiveView;
  ActiveView.lodFactor = 1;
  ActiveView.mode = 0;
  Matrix identity(1.0f);
  // With the centre at the origin, the camera's position alone gives the distance.
  m.lodCentre = Vec();
  ActiveView.camPos = VecD(5, 0, 0);
  EXPECT_EQ(&m.getLod(identity), &m.lods[0]);  // equal to the threshold
  // 4.9 squared is 24.01, below the stored 25.
  ActiveView.camPos = VecD(4.9, 0, 0);
  EXPECT_EQ(&m.getLod(identity), &m.lod0);
  Matrix twice(2.0f);
  // At scale 2 the distance counts as 9.9 / 2 = 4.95, whose square is about 24.5 and still below
  // 25.
  ActiveView.camPos = VecD(9.9, 0, 0);
  EXPECT_EQ(&m.getLod(twice), &m.lod0);  // the larger matrix keeps finer levels twice as far
  Matrix flat(1.0f);
  // A zero axis spoils the scale. Comparisons with NaN are false, so no threshold counts as
  // reached and the finest level is kept.
  flat.x = Vec();
  ActiveView.camPos = VecD();
  EXPECT_EQ(&m.getLod(flat), &m.lod0);  // a NaN metric
  ActiveView = saved;
}

TEST_F(MeshFiles, ReorderingMaterialsMovesSlotsAndWeightBytes) {
  MeshPart p;
  p.base = Triangle(0);
  ASSERT_TRUE(p.render.create(p.base, VTX_ALL, false, false));
  p.setMaterials(materials[0], materials[1], nullptr, nullptr, -1);
  // Swaps the first two slots and keeps the others. The weight bytes must move with the slots, or
  // each vertex would blend the wrong materials.
  const Byte perm[4] = {1, 0, 2, 3};
  p.reorderMaterials(perm);
  EXPECT_EQ(p.material(0).get(), materials[1]);
  EXPECT_EQ(p.material(1).get(), materials[0]);
  EXPECT_EQ(p.base.vtx.material[2], VecB4(20, 10, 30, 195));
  // The render copy has its own vertex data, so the swap has to reach it as well as the base. Only
  // the first vertex is looked at here, at the material's offset inside it.
  const Byte *v = p.render.vb.lockRead();
  ASSERT_NE(v, nullptr);
  Int ofs = p.render.vtxOfs(VTX_MATERIAL);
  EXPECT_EQ(VecB4(v[ofs], v[ofs + 1], v[ofs + 2], v[ofs + 3]), VecB4(20, 10, 30, 195));
  p.render.vb.unlock();
  EXPECT_NE(p.multiMaterial, nullptr);
}

TEST_F(MeshFiles, AQueuedPartKeepsItsMaterial) {
  MeshPart p;
  p.setMaterial(materials[0], -1);
  // Puts the default variation in the queued state by hand, without drawing anything.
  p.defaultVariation.queueLink[0] = 0;
  p.setMaterial(materials[0], -1);  // the same set again is accepted
  EXPECT_EQ(p.material(0).get(), materials[0]);
  // The statement runs in a child process, so its exit doesn't end the test run, and the message
  // is matched against what the child wrote to stderr.
  EXPECT_EXIT(p.setMaterial(materials[1], -1), ::testing::ExitedWithCode(255),
              "Changing Mesh Material after it was already requested to be drawn with a different Material is not "
              "supported");
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
TEST(BoneMapFile, NamesInAnyOrderSaveWhole) {
  // Entry 0 names the second text, entry 1 the first.
  const Byte block[] = {1, 0, 0, 255, 5, 0, 2, 0, 0, 0, 0, 0, 'a', 'r', 'm', 's', 0, 'l', 'e', 'g', 0};
  File f;
  f.writeMem();
  f.putUInt(2);
  f.putUInt(9);
  f.put(block, sizeof block);
  f.pos(0);
  BoneMap map;
  ASSERT_TRUE(map.load(f));
  // "arms" and "leg" with terminators are 5 + 4 bytes. The last entry's name ends at byte 5, so a
  // size taken from that entry alone would lose "leg" on saving.
  EXPECT_EQ(map.namesSize(), 9);
  File out;
  out.writeMem();
  ASSERT_TRUE(map.save(out));
  out.pos(0);
  BoneMap back;
  ASSERT_TRUE(back.load(out));
  EXPECT_STREQ(back.name(0), "leg");
  EXPECT_STREQ(back.name(1), "arms");
  BoneMap copy(back);
  EXPECT_STREQ(copy.name(0), "leg");
}
}  // namespace
}  // namespace Ko
