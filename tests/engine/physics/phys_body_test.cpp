// Physical bodies and their part records: the current format, the older versions still read,
// merging, damaged input and loading beside the main thread.
#include "engine/physics/phys_body.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/physics_link.h"
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using namespace Platform;

// Little-endian records built by hand.
struct Bytes {
  std::vector<Byte> b;
  // Appends the bytes as they lie in memory and returns the record itself, so calls chain in file
  // order; the words and floats come out little-endian only on a machine that stores them so.
  Bytes &raw(const void *data, size_t n) {
    for (size_t k = 0; k < n; ++k) b.push_back(static_cast<const Byte *>(data)[k]);
    return *this;
  }
  // Takes exactly four characters; the string's terminating zero is not written.
  Bytes &tag(const char *t) { return raw(t, 4); }
  Bytes &byte(Byte v) { return raw(&v, 1); }
  Bytes &word(UInt v) { return raw(&v, 4); }
  Bytes &flt(Flt v) { return raw(&v, 4); }
  // Twelve bytes are three packed floats, and a box below is two such vectors, so both types must
  // stay free of padding.
  Bytes &vec(const Vec &v) { return raw(&v, 12); }
  Bytes &box(const Box &v) { return raw(&v, 24); }
  Bytes &zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  Bytes &add(const Bytes &o) { return raw(o.b.data(), o.b.size()); }
  // A current part record of type shape.
  Bytes &shapePart(const Shape &shape, Flt density, Byte version = 4) {
    byte(version).byte(PHYS_SHAPE).flt(density).byte(0).byte(shape.kind);
    // The address of `point` serves for whichever kind is set, so the shape's members must share
    // one start; only as many bytes as that kind needs are written.
    return raw(&shape.point, size_t(Shape::MemberSize(shape.kind)));
  }
};

// A failed save is reported but does not stop the test; whatever was written by then is still
// returned for comparison.
std::vector<Byte> Saved(const PhysBody &body, const String &path = String()) {
  File f;
  f.writeMem();
  EXPECT_TRUE(body.save(f, path));
  return FileBytes(f);
}

// Hands back the loader's result instead of checking it, because several tests expect a load to
// fail.
Bool Load(PhysBody &body, const std::vector<Byte> &bytes, const String &path = String()) {
  File f(bytes.data(), Int(bytes.size()));
  return body.load(f, path);
}

class PhysBodyTest : public Test::MeshPhysicsTest {
 protected:
  // The current cooked bytes of a cube of side 2.
  static std::vector<Byte> CookedCube() {
    // The source cube is needed only for cooking and goes back through the hook that matches its
    // allocation. The cooked bytes are copied out because `m` ends with this function.
    MeshBase *cube = Fixture::Cube();
    PhysMesh m;
    m.type = PHYS_CONVEX;
    m.cookConvex(*cube, true);
    MeshBaseServices.free(cube);
    return std::vector<Byte>(m.kitData, m.kitData + m.kitSize);
  }
};

TEST_F(PhysBodyTest, ASingleShapePartFileIsABodyOfOnePart) {
  const Ball ball(0.5f, Vec(1, 2, 3));
  Bytes file;
  // No body header here: the part record follows the tag directly, so the body's box has to come
  // from the part.
  file.tag("PHSP").shapePart(Shape(ball), 1);
  PhysBody body;
  ASSERT_TRUE(Load(body, file.b));
  ASSERT_EQ(body.parts.count(), 1);
  EXPECT_EQ(body.parts[0].type, PHYS_SHAPE);
  EXPECT_EQ(body.box, Box(ball));
  EXPECT_FLOAT_EQ(body.density, 1);
  EXPECT_EQ(body.material.get(), nullptr);
}

TEST_F(PhysBodyTest, VersionZeroComputesTheBoxAndVersionOneKeepsItsOwn) {
  // The stored box is deliberately larger than the part's, which tells a box that was read from
  // one that was computed.
  const Box part_box(Vec(-1, 0, -1), Vec(1, 2, 1)), stored(Vec(-5), Vec(5));
  Bytes part;
  part.shapePart(Shape(part_box), 1, 1);
  struct Case {
    const char *name;
    Bytes file;
    Box box;
    Flt density;
  };
  // Version 0 has no box in its header, version 1 has one after the density. The header densities
  // 2 and 3 differ from the part's own 1, so taking the part's value would show up.
  Case cases[] = {
      {"version 0", Bytes().tag("PHYS").byte(0).byte(0).word(1).byte(0).flt(2).add(part), part_box, 2},
      {"version 1", Bytes().tag("PHYS").byte(1).flt(3).box(stored).byte(0).byte(1).add(part), stored, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PhysBody body;
    ASSERT_TRUE(Load(body, c.file.b));
    ASSERT_EQ(body.parts.count(), 1);
    EXPECT_EQ(body.box, c.box);
    EXPECT_FLOAT_EQ(body.density, c.density);
  }
}

TEST_F(PhysBodyTest, OlderPartRecordsSkipWhatTheyCarry) {
  const std::vector<Byte> cooked = CookedCube();
  // Version 3, convex: no box, no software mesh, the kit data, then Bullet marker 2 with 10
  // bytes to skip. Version 0, shape Point: the kind as a word and always 72 bytes after it.
  Bytes v3;
  v3.byte(3).byte(PHYS_CONVEX).flt(2).byte(0).word(UInt(cooked.size())).raw(cooked.data(), cooked.size());
  v3.byte(2).word(10).zeros(10);
  Bytes v0;
  // The vector's 12 bytes and 60 zeros make up the fixed 72.
  v0.byte(0).byte(0).byte(PHYS_SHAPE).flt(1).word(SHAPE_POINT).vec(Vec(4, 5, 6)).zeros(60);
  // An ordinary part at the end acts as a probe: it reads back as a ball only if the loader
  // consumed exactly the right number of bytes for the two older records before it.
  Bytes last;
  last.shapePart(Shape(Ball(1, Vec())), 1);
  Bytes file;
  file.tag("PHYS").byte(1).flt(1).box(Box()).byte(0).byte(3).add(v3).add(v0).add(last);

  PhysBody body;
  ASSERT_TRUE(Load(body, file.b));
  ASSERT_EQ(body.parts.count(), 3);
  const PhysPart &convex = body.parts[0];
  EXPECT_EQ(convex.type, PHYS_CONVEX);
  EXPECT_FLOAT_EQ(convex.density, 2);
  ASSERT_NE(convex.mesh, nullptr);
  // Data under marker 2 is stepped over and not kept, unlike that under marker 1.
  EXPECT_EQ(convex.mesh->bulletSize, 0u);
  ASSERT_NE(convex.mesh->convex(), nullptr);
  EXPECT_EQ(convex.mesh->box, Box(Vec(-1), Vec(1)));  // versions before 4 compute it
  EXPECT_EQ(body.parts[1].shape.kind, SHAPE_POINT);
  EXPECT_EQ(body.parts[1].shape.point, Vec(4, 5, 6));
  EXPECT_EQ(body.parts[2].shape.kind, SHAPE_BALL);
}

TEST_F(PhysBodyTest, ObjectAssetsReachBodiesAndTheirBoxesThroughTheLink) {
  ASSERT_EQ(PhysBodyServices.bodies, &PhysBodies);
  ASSERT_NE(PhysBodyServices.box, nullptr);
  MeshBase *cube = Fixture::Cube(0.5f);
  PhysBody body;
  Box box;
  // A body without parts has no box to give, so the call reports false.
  EXPECT_FALSE(PhysBodyServices.box(body, Matrix(1.0f), box));
  body.parts.setNum(2);
  body.parts[0].shape = Shape(Ball(1, Vec(0, 3, 0)));
  body.parts[0].type = PHYS_SHAPE;
  ASSERT_TRUE(body.parts[1].createConvex(*cube));
  MeshBaseServices.free(cube);
  ASSERT_TRUE(PhysBodyServices.box(body, Matrix(Vec(10, 0, 0)), box));
  // In x the ball spans -1 to 1 and outreaches the cube's 0.5, giving 9 to 11 once moved by 10. In
  // y the cube starts at -0.5 and the ball ends at 3 + 1 = 4.
  EXPECT_EQ(box, Box(Vec(9, -0.5f, -1), Vec(11, 4, 1)));
}

TEST_F(PhysBodyTest, LoadAddAveragesTheDensityAndAppendsTheParts) {
  // Only the body's density varies; the part's stays 1. The chain returns a reference to the local
  // record, but its bytes are returned by value, so nothing dangles.
  auto file = [](Flt density, Flt radius) {
    Bytes b;
    return b.tag("PHYS").byte(1).flt(density).box(Box(Vec(-radius), Vec(radius))).byte(0).byte(1).shapePart(
        Shape(Ball(radius, Vec())), 1).b;
  };
  PhysBody body;
  std::vector<Byte> a = file(1, 1), b = file(3, 2), bad = {'P', 'H', 'Y', 'S', 7};
  File fa(a.data(), Int(a.size())), fb(b.data(), Int(b.size())), fbad(bad.data(), Int(bad.size()));
  ASSERT_TRUE(body.loadAdd(fa, String()));  // an empty body simply loads
  ASSERT_TRUE(body.loadAdd(fb, String()));
  // A plain mean, (1 + 3) / 2. Weighting by the balls' volumes, 1 to 8, would give about 2.78.
  EXPECT_FLOAT_EQ(body.density, 2);
  ASSERT_EQ(body.parts.count(), 2);
  EXPECT_FLOAT_EQ(body.parts[0].shape.ball.r, 1);
  EXPECT_FLOAT_EQ(body.parts[1].shape.ball.r, 2);
  EXPECT_EQ(body.box, Box(Vec(-2), Vec(2)));
  // Version 7 is refused, and a failed merge leaves the existing parts and density alone, whereas
  // a failed plain load empties the body.
  EXPECT_FALSE(body.loadAdd(fbad, String()));
  EXPECT_EQ(body.parts.count(), 2);
  EXPECT_FLOAT_EQ(body.density, 2);
}

TEST_F(PhysBodyTest, AConvexPartSavesAndReloadsByteForByte) {
  MeshBase *cube = Fixture::Cube();
  PhysBody body;
  body.parts.setNum(1);
  ASSERT_TRUE(body.parts[0].createConvex(*cube, 3, true));
  MeshBaseServices.free(cube);
  PhysMesh &mesh = *body.parts[0].mesh;
  mesh.base = Fixture::Cube();  // kept beside the kit data
  mesh.bulletData = static_cast<Byte *>(Alloc(5));
  CopyMem(mesh.bulletData, "bulle", 5);
  mesh.bulletSize = 5;
  // The body's box is stored in the file, so it is brought up to date with the part before saving.
  body.setBox();

  std::vector<Byte> saved = Saved(body);
  PhysBody again;
  ASSERT_TRUE(Load(again, saved));
  const PhysMesh &back = *again.parts[0].mesh;
  EXPECT_EQ(back.box, mesh.box);
  ASSERT_NE(back.base, nullptr);
  EXPECT_EQ(back.base->quad.num, 6);
  EXPECT_EQ(std::vector<Byte>(back.kitData, back.kitData + back.kitSize),
            std::vector<Byte>(mesh.kitData, mesh.kitData + mesh.kitSize));
  // The Bullet bytes close a convex record, and this is the only part, so they are also the last
  // five bytes of the file.
  EXPECT_EQ(std::vector<Byte>(back.bulletData, back.bulletData + back.bulletSize), std::vector<Byte>(saved.end() - 5, saved.end()));
  // Saving the reloaded body must give the same file, which also covers fields not compared one by
  // one above.
  EXPECT_EQ(Saved(again), saved);
}

TEST_F(PhysBodyTest, DamagedRecordsFailWithoutTrustingTheirCounts) {
  const std::vector<Byte> cooked = CookedCube();
  // `kit_size` is only what the record claims: any positive value is followed by the same real
  // cooked bytes, so a huge claim runs past the end. Marker 0 has no size after it; 1 and 2 do.
  auto convex = [&](Int kit_size, UInt marker, UInt bullet_size) {
    Bytes p;
    p.byte(4).byte(PHYS_CONVEX).flt(1).box(Box()).byte(0).word(UInt(kit_size));
    if (kit_size > 0) p.raw(cooked.data(), cooked.size());
    p.byte(Byte(marker));
    if (marker) p.word(bullet_size);
    return Bytes().tag("PHSP").add(p);
  };
  std::vector<Byte> damaged_kit = convex(Int(cooked.size()), 0, 0).b;
  // The terms before the last add up the tag, version, type, density, box, software mesh flag and
  // kit size: 39 bytes. The changed byte is therefore number 13 of the cooked data, counted from
  // zero.
  damaged_kit[4 + 1 + 1 + 4 + 24 + 1 + 4 + 13] ^= 0xFF;  // a vertex count past the hull limit
  struct Case {
    const char *name;
    std::vector<Byte> file;
    Bool loads;
  };
  const Case cases[] = {
      {"part count past the bytes", Bytes().tag("PHYS").byte(1).flt(1).box(Box()).byte(0).byte(0xFF).byte(0x7F).b, false},
      {"kit data past the bytes", convex(0x7FFFFFF0, 0, 0).b, false},
      {"Bullet data past the bytes", convex(Int(cooked.size()), 1, 0xFFFFFFF0).b, false},
      {"skip past the bytes", convex(Int(cooked.size()), 2, 0xFFFFFFF0).b, false},
      {"negative kit size reads as none", convex(-5, 0, 0).b, true},
      {"software mesh without a mesh library", Bytes().tag("PHSP").byte(4).byte(PHYS_MESH).flt(1).box(Box()).byte(1).b,
       false},
      {"type above 3", Bytes().tag("PHSP").byte(4).byte(4).flt(1).b, false},
      {"part version 5", Bytes().tag("PHSP").byte(5).byte(0).flt(1).b, false},
      {"unknown magic", Bytes().tag("PHYX").b, false},
      {"body version 2", Bytes().tag("PHYS").byte(2).b, false},
      {"damaged cooked bytes", damaged_kit, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without the hooks no mesh base can be created; they are linked again at the end of each
    // round, since later cases and tests need them.
    if (!std::strcmp(c.name, "software mesh without a mesh library")) Fixture::Unlink();
    PhysBody body;
    // A value other than the default makes it visible that a failed load resets the density to 1.
    body.density = 5;
    EXPECT_EQ(Load(body, c.file), c.loads);
    if (!c.loads) {
      EXPECT_EQ(body.parts.count(), 0);
      EXPECT_FLOAT_EQ(body.density, 1);
    }
    Fixture::Link();
  }
  // Damaged cooked bytes are kept, but make no kit mesh.
  PhysBody body;
  ASSERT_TRUE(Load(body, damaged_kit));
  ASSERT_NE(body.parts[0].mesh, nullptr);
  EXPECT_EQ(body.parts[0].mesh->convex(), nullptr);
  EXPECT_EQ(body.parts[0].mesh->kitSize, Int(cooked.size()));
}

// A body file of density 2 and no parts that names the material.
std::vector<Byte> BodyNaming(const Char *material) {
  // Built with the file's own writer because the name must be encoded as the loader reads it; the
  // small numbers for version and part count go through putUInt as well.
  File f;
  f.writeMem();
  const Flt density = 2;
  const Box box;
  f.put("PHYS", 4);
  f.putUInt(1);
  f.put(&density, 4);
  f.put(&box, sizeof(box));
  f.putStr(material).putUInt(0);
  return FileBytes(f);
}

TEST_F(PhysBodyTest, MaterialNamesAreRelativeToTheBodysFolder) {
  // Accepts any name without touching a file, so the test needs no material on disk. The loader
  // belongs to the shared cache and is put back at the end, or later tests would get this one.
  PhysMtrls.setLoadUser([](PhysMtrl &m, const String &, void *) {
    m.reset();
    return true;
  }, nullptr);
  const std::vector<Byte> file = BodyNaming(u"wood");
  PhysBody body;
  ASSERT_TRUE(Load(body, file, u"Bodies/"));
  ASSERT_NE(body.material.get(), nullptr);
  EXPECT_FLOAT_EQ(body.effectiveDensity(), 2);
  // Saving against the same folder has to strip it again and store plain "wood", or the bytes
  // would differ.
  EXPECT_EQ(Saved(body, u"Bodies/"), file);
  body.del();
  PhysMtrls.setLoadUser([](PhysMtrl &m, const String &name, void *) { return m.load(name); }, nullptr);
}

// A damaged or foreign file may name a material that is nowhere: the body fails, the program goes on.
TEST_F(PhysBodyTest, AMaterialThatDoesNotLoadFailsTheBody) {
  // Every material load fails from here until the loader is restored below.
  PhysMtrls.setLoadUser([](PhysMtrl &, const String &, void *) { return false; }, nullptr);
  PhysBody body;
  EXPECT_FALSE(Load(body, BodyNaming(u"="), u"Bodies/"));
  EXPECT_EQ(body.material.get(), nullptr);
  EXPECT_EQ(body.parts.count(), 0);
  PhysMtrls.setLoadUser([](PhysMtrl &m, const String &name, void *) { return m.load(name); }, nullptr);
}

TEST_F(PhysBodyTest, BodiesLoadedBesideTheMainThreadLeaveThePoolEmpty) {
  const std::vector<Byte> cooked = CookedCube();
  Bytes part;
  part.byte(4).byte(PHYS_CONVEX).flt(1).box(Box(Vec(-1), Vec(1))).byte(0).word(UInt(cooked.size()));
  part.raw(cooked.data(), cooked.size()).byte(0);
  Bytes file;
  file.tag("PHYS").byte(1).flt(1).box(Box()).byte(0).byte(4);
  // Four identical parts in each body mean that the pool is asked for the same mesh content
  // repeatedly, from both threads.
  for (Int i = 0; i < 4; ++i) file.add(part);

  // Written by the loader thread and polled by the main one, hence atomic.
  std::atomic<Bool> done{false};
  std::thread loader([&] {
    for (Int i = 0; i < 50; ++i) {
      // Created and destroyed within the round, so meshes are released on this thread too, 200
      // convex parts over the 50 rounds.
      PhysBody body;
      EXPECT_TRUE(Load(body, file.b));
    }
    done = true;
  });
  PhysBody own;
  ASSERT_TRUE(Load(own, file.b));
  // Keeps the main thread creating actors and stepping the simulation for as long as loading goes
  // on. Each actor outlives the stop of its own step.
  while (!done) {
    Actor actor;
    actor.create(own);
    Physics.startSimulation(1.0f / 60);
    Physics.stopSimulation();
  }
  loader.join();
  // The counts below reach zero only after the loader has been joined and this body has let go of
  // its meshes.
  own.del();
  EXPECT_EQ(PhysMeshes.count(), 0);
  // Checks the kit's own count as well, since an emptied pool alone would not show a convex mesh
  // left behind there.
  EXPECT_EQ(Physx.physics->getNbConvexMeshes(), 0u);
}
}  // namespace
}  // namespace Ko
