// Actors: what each creation makes of its shape, part or body, their filter data and flags, the
// material rules, the state record and the failure reports.
#include "engine/physics/actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/file_bytes.h"

namespace Ko {
namespace {
using Test::FileBytes;
using namespace Platform;

constexpr Flt kPi = 3.14159265f;

class ActorTest : public Test::MeshPhysicsTest {
 protected:
  // Asks for the count first and sizes the list to match, so `getShapes` can fill it in one call.
  // The pointers still refer to the actor's own shapes and must not be used after it is deleted or
  // created again.
  static std::vector<KitShape *> Shapes(const Actor &a) {
    std::vector<KitShape *> shapes(size_t(a.actor->getNbShapes()));
    a.actor->getShapes(shapes.data(), Int(shapes.size()));
    return shapes;
  }
  // Writes the state record to memory and returns its bytes, so that tests can compare, damage or
  // shorten them. It uses EXPECT because gtest's ASSERT macros need a function that returns void.
  static std::vector<Byte> Saved(const Actor &a) {
    File f;
    f.writeMem();
    EXPECT_TRUE(a.save(f));
    return FileBytes(f);
  }
};

// Runs one ball through the combinations that matter: density 0 makes a static actor without a
// body unless it is kinematic, and a kinematic one always gets a body.
TEST_F(ActorTest, DensityDecidesStaticDynamicAndKinematic) {
  struct Case {
    Flt density;
    Bool kinematic;
    Bool rigid;
    Flt mass;  // of a ball of radius 1
  };
  const Flt unit = 4.0f / 3 * kPi;
  // A kinematic ball with density 0 or -2 weighs as if its density were 1, that is 4/3 * Pi, about
  // 4.19. Density 2 gives twice that.
  const Case cases[] = {{0, false, false, 0}, {0, true, true, unit}, {-2, true, true, unit}, {2, false, true, 2 * unit}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.density << " " << c.kinematic);
    Actor a;
    a.create(Ball(1, Vec(0, 3, 0)), c.density, nullptr, c.kinematic);
    ASSERT_TRUE(a.is());
    EXPECT_EQ(a.body != nullptr, c.rigid);
    EXPECT_EQ(a.kinematic(), c.kinematic);
    EXPECT_NEAR(a.mass(), c.mass, 1e-3f);
    EXPECT_EQ(a.pos(), Vec(0, 3, 0));
    EXPECT_EQ(Shapes(a)[0]->getFlags(), KIT_SHAPE_SIMULATION | KIT_SHAPE_SCENE_QUERY | KIT_SHAPE_VISUALIZATION);
    EXPECT_FLOAT_EQ(Shapes(a)[0]->getContactOffset(), Physics.skin);
  }
}

TEST_F(ActorTest, AnAnchorHoldsTheActorAndOffsetsTheShape) {
  Actor a;
  const Vec anchor(1, 0, 0);
  a.create(Box(Vec(2, 0, 0), Vec(4, 2, 2)), 1, &anchor);
  EXPECT_EQ(a.pos(), anchor);
  // The box centre (3, 1, 1) less the anchor (1, 0, 0). The shape is stored relative to the
  // anchor, while `shape(false)` adds the actor's pose back and returns world coordinates.
  EXPECT_EQ(FromKit(Shapes(a)[0]->getLocalPose().p), Vec(2, 1, 1));
  EXPECT_EQ(FromKit(Shapes(a)[0]->getGeometry().halfExtents), Vec(1));
  Shape world = a.shape(false);
  ASSERT_EQ(world.kind, SHAPE_OBOX);
  EXPECT_EQ(world.center(), Vec(3, 1, 1));
  EXPECT_EQ(a.shape(true).center(), Vec(2, 1, 1));

  Actor capsule;
  capsule.create(Capsule(0.5f, 3, Vec(0, 5, 0), Vec(0, 1, 0)));
  const KitGeometry &g = Shapes(capsule)[0]->getGeometry();
  // The engine's height 3 includes both round ends, while the physics shape counts half of the
  // straight part: (3 - 2 * 0.5) / 2 = 1. Reading the shape back must undo this.
  EXPECT_FLOAT_EQ(g.halfHeight, 1);
  Shape back = capsule.shape(false);
  EXPECT_FLOAT_EQ(back.capsule.h, 3);
  EXPECT_NEAR(back.capsule.up.y, 1, 1e-5f);
}

TEST_F(ActorTest, ShapeKindsWithoutAnActorForm) {
  Actor a;
  a.create(Ball(1, Vec()), 1);
  // Creating over an existing actor replaces it, so an empty shape leaves none behind.
  a.create(Shape());  // none: deletes and succeeds
  EXPECT_FALSE(a.is());
  // EXPECT_EXIT runs the call in a child process, because the failure report ends the process. The
  // text is a regular expression, hence the escaped brackets and star.
  EXPECT_EXIT(a.create(Shape(Vec(1, 2, 3))), ::testing::ExitedWithCode(255),
              "Can't create actor:\nActor.create\\(C Shape &shape, Flt density, C Vec \\*anchor, Bool "
              "kinematic\\);\nshape = Point.*\ndensity = 1.000\nkinematic = 0");

  Actor plane;
  // Asks for both a density and kinematic movement, to show that neither gives a plane a body.
  plane.create(Shape(Plane(Vec(0, 2, 0), Vec(0, 1, 0))), 5, nullptr, true);  // never dynamic
  EXPECT_EQ(plane.body, nullptr);
  EXPECT_EQ(plane.shape(false).kind, SHAPE_PLANE);
}

// Uses plain TEST without the fixture, and first asserts that no physics exists, since the failure
// is reported only in that state.
TEST(ActorNoPhysicsTest, CreatingBeforePhysicsIsFatal) {
  ASSERT_FALSE(Physics.created());
  Actor a;
  EXPECT_EXIT(a.create(Ball(1, Vec())), ::testing::ExitedWithCode(255),
              "Attempting to create an actor without creating Physics first.");
  // The empty shape is handled before the check for physics, so this call returns normally.
  Actor none;
  none.create(Shape());  // nothing to create needs no physics
  EXPECT_FALSE(none.is());
}

// Four boxes with a square cross-section stand in for the round one. A square looks the same after
// a quarter turn, so steps of Pi / 8 spread the four evenly and put 16 corners on the circle.
TEST_F(ActorTest, ATubeIsFourTurnedBoxesThatWeighWhatItWould) {
  Actor a;
  a.create(Shape(Tube(1, 2, Vec(0, 4, 0), Vec(0, 1, 0))), 1);
  std::vector<KitShape *> shapes = Shapes(a);
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(a.pos(), Vec(0, 4, 0));
  for (Int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    Vec half = FromKit(shapes[size_t(k)]->getGeometry().halfExtents);
    // The half side of a square whose corners lie on the circle of radius 1 is sqrt(0.5), about
    // 0.7071.
    EXPECT_NEAR(half.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(half.y, 1, 1e-5f);
    EXPECT_NEAR(half.z, 0.7071f, 1e-4f);
    // Each turned by pi/8 more about the tube's axis.
    Matrix3 first = FromKit(shapes[0]->getLocalPose().q), turned = FromKit(shapes[size_t(k)]->getLocalPose().q);
    // The angle between the x axes of box k and box 0 is k * Pi / 8, so for k = 2 the dot product
    // is cos(45 degrees), about 0.707.
    EXPECT_NEAR(Dot(turned.x, first.x), std::cos(Flt(k) * kPi / 8), 1e-4f);
    EXPECT_NEAR(turned.y.y, 1, 1e-5f);
  }
  // The boxes overlap, so their full volumes would count too much. Each is 1.4142 * 1.4142 * 2 =
  // 4; weighted by 0.3927, which is Pi / 8, the four add up to 2 * Pi, the mass of the real
  // cylinder checked next.
  EXPECT_NEAR(a.mass(), 4 * 0.3927f * (2 * 0.70710678f) * (2 * 0.70710678f) * 2, 1e-3f);
  EXPECT_NEAR(a.mass(), kPi * 1 * 1 * 2, 2e-3f);

  Actor heavy;
  heavy.create(Shape(Tube(1, 2, Vec(), Vec(0, 1, 0))), 3);
  EXPECT_NEAR(heavy.mass(), 3 * a.mass(), 1e-3f);
}

TEST_F(ActorTest, ConvexPartsAreDynamicAndWeighTheirHull) {
  MeshBase *cube = Fixture::Cube();
  // One corner of a unit cube, with volume 1/6. It fills so little of its bounding box that a mass
  // or centre taken from the box would be clearly wrong.
  MeshBase *tetra = Fixture::New({Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)});
  PhysPart cube_part, tetra_part;
  ASSERT_TRUE(cube_part.createConvex(*cube));
  ASSERT_TRUE(tetra_part.createConvex(*tetra));
  Actor a, b;
  a.create(cube_part);
  EXPECT_NE(a.body, nullptr);
  EXPECT_NEAR(a.mass(), 8, 1e-3f);
  EXPECT_EQ(a.meshes.count(), 1);
  // The hull's volume and centre, not its box's.
  b.create(tetra_part, 1, Vec(2));
  // Scaling by 2 multiplies the volume by 8, giving 8/6; the bounding box would weigh 8.
  EXPECT_NEAR(b.mass(), 8.0f / 6, 1e-3f);
  // The centre of a tetrahedron is the mean of its four corners, 0.25 on x, and doubles with the
  // scale. The box centre would be at 1.
  EXPECT_NEAR(b.body->getCMassLocalPose().p.x, 0.5f, 1e-4f);
  MeshBaseServices.free(cube);
  MeshBaseServices.free(tetra);
}

TEST_F(ActorTest, ATriangleMeshKeepsABodyStaticUnlessKinematic) {
  // In the order 0, 3, 2, 1 the corners wind so that the cross product of the first two edges
  // points to +y, the side the ball lands on later.
  MeshBase *floor = Fixture::New({Vec(-5, 0, -5), Vec(5, 0, -5), Vec(5, 0, 5), Vec(-5, 0, 5)}, {}, {VecI4(0, 3, 2, 1)});
  PhysBody body;
  // The mesh comes first here and the box second, the reverse of the order expected among the
  // actor's shapes below.
  body.parts.setNum(2);
  body.parts[0].createMesh(*floor);
  body.parts[1].shape = Shape(Box(Vec(-1, 0, -1), Vec(1, 1, 1)));
  body.parts[1].type = PHYS_SHAPE;
  body.parts[1].density = 1;
  // The part keeps what it needs from the source, so the mesh can be freed before any actor is
  // made.
  MeshBaseServices.free(floor);
  Actor a;
  a.create(body, 5);
  ASSERT_TRUE(a.is());
  // The density of 5 asks for a dynamic actor, but the one mesh part makes the whole actor static.
  EXPECT_EQ(a.body, nullptr);
  EXPECT_EQ(Shapes(a).size(), 2u);
  EXPECT_EQ(Shapes(a)[0]->getGeometryType(), KIT_GEOMETRY_BOX);  // analytic entries first
  // One reference belongs to the body's part and one to the actor. This is checked before the
  // second actor is created from the same body.
  EXPECT_EQ(body.parts[0].mesh->references.load(), 2);
  Actor k;
  k.create(body, 5, Vec(1), true);
  EXPECT_NE(k.body, nullptr);
  EXPECT_TRUE(k.kinematic());

  // A ball falls onto the mesh and stays on it.
  Actor ball;
  // Starts at (2, 3, 2), beside the box that covers -1..1 on x and z, so it can only land on the
  // mesh. A radius of 0.5 then puts the centre at y = 0.5.
  ball.create(Ball(0.5f, Vec(2, 3, 2)), 1);
  Frames(120);
  EXPECT_NEAR(ball.pos().y, 0.5f, 0.03f);
}

TEST_F(ActorTest, BodiesOfOnlyUnsupportedShapesMakeNoActor) {
  PhysBody points;
  points.parts.setNum(2);
  for (PhysPart &p : points.parts) {
    p.type = PHYS_SHAPE;
    p.shape = Shape(Vec(1, 0, 0));
  }
  Actor a;
  a.create(points);
  // Two points are skipped quietly and leave no actor. With a single part, below, the same shape
  // ends the process with a report of the call's arguments.
  EXPECT_FALSE(a.is());
  points.parts.setNum(1);
  EXPECT_EXIT(a.create(points, 2), ::testing::ExitedWithCode(255),
              "Can't create actor:\nActor.create\\(C PhysBody &phys, Flt density, C Vec &scale, Bool "
              "kinematic\\);\ndensity = 2.000\nscale = 1.000, 1.000, 1.000\nkinematic = 0\nphys = \"\"");
  // A convex part without any mesh, so the report names its type and lists each kind of data as
  // not available.
  PhysPart empty_mesh;
  empty_mesh.type = PHYS_CONVEX;
  EXPECT_EXIT(a.create(empty_mesh), ::testing::ExitedWithCode(255),
              "Can't create actor from PHYS_CONVEX physical body.\nPhysics Engine Used: PhysX\nUniversal Data "
              "Available: No\nPhysX Data Available: No\nBullet Data Available: No\nPhysX Mesh Available: No\n"
              "PhysBody file: \"\"");
}

TEST_F(ActorTest, GroupsWriteTheFilterDataOfEveryShape) {
  Actor a;
  a.create(Shape(Tube(1, 2, Vec(), Vec(0, 1, 0))), 1);
  a.group(5);
  // Groups run from 0 to 31. A number outside that range leaves the previous group in place, so 5
  // is still expected after both calls.
  a.group(32);  // ignored
  a.group(-1);
  EXPECT_EQ(a.group(), 5);
  for (KitShape *s : Shapes(a)) {
    EXPECT_EQ(s->getSimulationFilterData().word0, 5u);
    EXPECT_EQ(s->getSimulationFilterData().word2, 0u);
    // The simulation data holds the group number itself, but the query data holds it as a bit: 1
    // << 5 = 32. That is why a group has to stay below 32.
    EXPECT_EQ(s->getQueryFilterData().word0, 32u);
  }
  a.group(3);
  // Group and continuous collision share one filter record, so turning the latter on must keep
  // group 3 in its first word, and turning it off clears the third.
  a.ccd(true);
  for (KitShape *s : Shapes(a)) {
    EXPECT_EQ(s->getSimulationFilterData().word0, 3u);
    EXPECT_EQ(s->getSimulationFilterData().word2, 0x800u);
  }
  a.ccd(false);
  EXPECT_EQ(Shapes(a)[0]->getSimulationFilterData().word2, 0u);
}

TEST_F(ActorTest, CollisionTriggerAndRayFlags) {
  Actor a;
  a.create(Box(Vec(-1), Vec(1)), 1);
  a.trigger(true);
  EXPECT_TRUE(a.trigger());
  // The two states exclude each other: turning one on turns the other off, in both directions.
  EXPECT_FALSE(a.collision());  // a trigger does not collide
  a.collision(true);
  EXPECT_TRUE(a.collision());
  EXPECT_FALSE(a.trigger());
  a.ray(false);
  EXPECT_FALSE(a.ray());
  a.gravity(false);
  EXPECT_FALSE(a.gravity());
  EXPECT_TRUE(a.actor->getActorFlags() & KIT_ACTOR_DISABLE_GRAVITY);
  // The locks add up: freezing the rotation sets the three angular bits and leaves the x lock that
  // was set just before.
  a.freezePosX(true).freezeRot(true);
  EXPECT_EQ(a.body->getLockFlags(), KIT_LOCK_LINEAR_X | KIT_LOCK_ANGULAR_X | KIT_LOCK_ANGULAR_Y | KIT_LOCK_ANGULAR_Z);
}

TEST_F(ActorTest, MaterialsSetTheDampingsAndScaleTheMass) {
  PhysMtrl light, heavy;
  // Declared before the actor, so they are destroyed after it and stay valid for as long as it
  // refers to them.
  light.reset();
  heavy.reset();
  // Builds a material record in memory and reads it back, which is how the test gets a material
  // with chosen values. The file is static because the lambda returns its address.
  EXPECT_TRUE(heavy.load(*[] {
    static File f;
    // The last three values return in the checks below: 2 as the mass factor, 0.3 as the linear
    // damping and 0.7 as the angular damping.
    static const Flt values[6] = {0.1f, 0.5f, 0.4f, 2, 0.3f, 0.7f};
    static const Byte modes[3] = {0, 0, 0};
    f.writeMem();
    f.put("PHMT", 4);
    f.putUInt(0);
    f.put(values, sizeof(values));
    f.put(modes, sizeof(modes));
    // Rewinds to the start; otherwise loading would begin at the end of what was just written.
    f.pos(0);
    return &f;
  }()));
  Actor a;
  a.create(Box(Vec(-1), Vec(1)), 1);
  Flt mass = a.mass();
  a.material(&light);
  EXPECT_FLOAT_EQ(a.body->getAngularDamping(), light.angularDamping());
  // Set by hand to a value the material does not have, so applying the material again would be
  // noticed.
  a.adamping(3);
  a.material(&light);  // the same material changes nothing, not even the damping
  EXPECT_FLOAT_EQ(a.body->getAngularDamping(), 3);
  a.material(&heavy);
  EXPECT_EQ(a.material(), &heavy);
  EXPECT_EQ(Shapes(a)[0]->getMaterial(), heavy.kit());
  EXPECT_NEAR(a.mass(), 2 * mass, 1e-4f);
  EXPECT_FLOAT_EQ(a.body->getLinearDamping(), 0.3f);
  EXPECT_FLOAT_EQ(a.body->getAngularDamping(), 0.7f);
  a.material(nullptr);  // the default
  EXPECT_EQ(a.material(), &Physics.defaultMaterial);
  // The mass comes back down from twice its value, so the factors of successive materials replace
  // each other and do not pile up.
  EXPECT_NEAR(a.mass(), mass, 1e-4f);
}

TEST_F(ActorTest, TheStateRecord) {
  Actor absent;
  std::vector<Byte> none = Saved(absent);
  // One version byte, 32 bytes of state and a matrix of twelve 4-byte floats: 1 + 32 + 48 = 81. An
  // absent actor still writes a full record.
  ASSERT_EQ(none.size(), 81u);
  EXPECT_EQ(none[0], 0);  // version
  EXPECT_EQ(none[1], 0);  // group
  EXPECT_EQ(none[2], 0);  // dominance
  // The flags take two bytes, low byte first; without an actor just bit 7 is set.
  EXPECT_EQ(none[3] | none[4] << 8, 1 << 7);
  Matrix identity(1.0f);
  // The matrix starts at 1 + 32 = 33 and is the identity when there is no actor.
  EXPECT_EQ(std::memcmp(none.data() + 33, &identity, 48), 0);

  Actor a;
  a.create(Ball(1, Vec(1, 2, 3)), 1);
  // The user pointer is stored as a bare value and never followed here, so any number serves to
  // show that it survives.
  a.group(7).dominance(2).user(reinterpret_cast<void *>(std::uintptr_t(0x1234)));
  a.vel(Vec(1, 0, 0)).angVel(Vec(0, 2, 0)).freezePosZ(true).ccd(true);
  std::vector<Byte> saved = Saved(a);
  Actor b;
  b.create(Ball(1, Vec()), 1);
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(b.load(f));
  EXPECT_EQ(b.group(), 7);
  EXPECT_EQ(b.dominance(), 2);
  EXPECT_EQ(b.user(), reinterpret_cast<void *>(std::uintptr_t(0x1234)));
  EXPECT_EQ(b.pos(), Vec(1, 2, 3));
  EXPECT_EQ(b.vel(), Vec(1, 0, 0));
  EXPECT_EQ(b.angVel(), Vec(0, 2, 0));
  EXPECT_TRUE(b.ccd());
  EXPECT_EQ(b.body->getLockFlags(), KIT_LOCK_LINEAR_Z);
  // Saving the loaded actor must reproduce the record byte for byte, which also covers fields not
  // compared one by one above.
  EXPECT_EQ(Saved(b), saved);

  // Another version, a short record, or a number that is not finite: nothing applied.
  struct Case {
    const char *name;
    std::vector<Byte> bytes;
  };
  std::vector<Byte> nan = saved;
  const Flt bad = NAN;
  // Puts a NaN behind the group byte, so a loader that applied fields while reading would already
  // have changed the group when it met the bad number.
  std::memcpy(nan.data() + 1 + 8, &bad, 4);
  std::vector<Byte> version = saved;
  version[0] = 1;
  const Case cases[] = {{"not finite", nan}, {"version 1", version}, {"short", {saved.begin(), saved.end() - 1}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Actor d;
    d.create(Ball(1, Vec(9, 9, 9)), 1);
    File g(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_FALSE(d.load(g));
    EXPECT_EQ(d.pos(), Vec(9, 9, 9));
    // The records carry group 7 and position (1, 2, 3). Keeping group 0 and the old position shows
    // that a record is checked in full before anything is applied.
    EXPECT_EQ(d.group(), 0);
  }
}
TEST_F(ActorTest, ARecordWhosePoseTheBodyCannotHoldIsRefusedAndLeavesThePose) {
  // A capsule far below its anchor: a position near the float range, moved by the body's centre,
  // would come back infinite, and the record written after it would not read.
  const Vec origin;
  Actor a;
  // The anchor keeps the actor at the origin while the capsule sits 1e38 below it, so the body's
  // centre of mass is far from the actor's position.
  a.create(Capsule(0.3f, 1.8f, Vec(0, -1.0e38f, 0), Vec(0, 1, 0)), 1, &origin);
  std::vector<Byte> saved = Saved(a);
  // Each number fits a float, whose limit is about 3.4e38, but their sum of -4e38 does not.
  // Checking the position alone for being finite would let this record through.
  const Flt low = -3.0e38f;  // with the capsule's -1e38, past the float range
  // The matrix stores its three axes as nine floats before the position, so float 9 is the
  // position's x and float 10 its y.
  std::memcpy(&saved[1 + 32 + 4 * 10], &low, 4);  // the position's y
  Actor b;
  b.create(Capsule(0.3f, 1.8f, Vec(0, -1.0e38f, 0), Vec(0, 1, 0)), 1, &origin);
  // Moved away from the origin, so a refused load that still reset or replaced the pose would be
  // noticed.
  b.pos(Vec(0, -1.0e38f, 0));
  const Vec was = b.pos();
  ASSERT_TRUE(std::isfinite(was.y));
  File f(saved.data(), Int(saved.size()));
  EXPECT_FALSE(b.load(f));
  EXPECT_EQ(b.pos(), was);
}
TEST_F(ActorTest, ARecordWithADamagedMatrixLeavesAPoseOfNumbers) {
  // Finite, but far from a rotation: its quaternion's squares overflow a float.
  Actor a;
  a.create(Ball(1, Vec(0, 3, 0)), 1);
  std::vector<Byte> saved = Saved(a);
  // Its square is about 2.6e64, far beyond the float range, though the number itself is finite and
  // passes a plain check.
  const Flt huge = 1.6e32f;
  // Float 7 of the matrix: x takes 0 to 2, y takes 3 to 5 and z takes 6 to 8.
  std::memcpy(&saved[1 + 32 + 4 * 7], &huge, 4);  // the matrix's z axis, y
  Actor b;
  b.create(Ball(1, Vec()), 1);
  File f(saved.data(), Int(saved.size()));
  // Unlike the position out of range above, this record is accepted, so the pose it leaves must be
  // usable.
  ASSERT_TRUE(b.load(f));
  Matrix m = b.matrix();
  for (Flt v : {m.x.x, m.x.y, m.x.z, m.y.x, m.y.y, m.y.z, m.z.x, m.z.y, m.z.z, m.pos.x, m.pos.y, m.pos.z})
    EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace Ko
