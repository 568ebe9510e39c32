// World objects: the update stamp and order, area membership and moves, the base record, and
// the particle and point-light objects built from their Objects.
#include <gtest/gtest.h>

#include <vector>

#include "asset_fixture.h"
#include "engine/core/shared.h"
#include "engine/io/chunk_file.h"
#include "engine/io/file.h"
#include "engine/math/color_link.h"
#include "engine/world/world.h"

namespace Ko::Game {
namespace {
using namespace Ko::Test;

// A world object that records what the world does to it.
class Walker : public Obj {
 public:
  // Shared by all walkers, so updates in different areas land in one sequence. It holds bare
  // pointers: SetUp empties it because walkers of an earlier test are gone by then.
  static inline std::vector<Walker *> order;
  Vec at;
  // What reliesOn() answers; null means this walker waits for nobody.
  Obj *first = nullptr;
  // The answer of update(): false asks the world to delete this walker.
  Bool keep = true;
  Int updates = 0, activations = 0, deactivations = 0;

  // Only the position is taken from the Object, so matrix() later gives back a matrix built from
  // that position alone.
  void create(const Object &o) override { at = o.matrix.pos; }
  Obj *reliesOn() override { return first; }
  void pos(const Vec &p) override { at = p; }
  Vec pos() override { return at; }
  void matrix(const Matrix &m) override { at = m.pos; }
  Matrix matrix() override { return Matrix(at); }
  // The walker enters itself before it answers. One that answers false is deleted while its entry
  // stays, so entries may be compared but not followed after such an update.
  Bool update() override {
    ++updates;
    order.push_back(this);
    return keep;
  }
  UInt drawPrepare() override { return 0; }
  void activate() override {
    Obj::activate();
    ++activations;
  }
  void deactivate() override { ++deactivations; }
};

// A parameter of that name, in its place.
void Add(Object &o, const char16_t *name, const ObjParam &value) {
  // The value arrives const and without its name, so the name goes onto a copy.
  ObjParam p = value;
  p.name = name;
  o.addParam(p);
}

// They count the Element calls in TestObjTypes from 0: OBJ_NONE 0, OBJ_STATIC 1, OBJ_CHR 2, up to
// LIGHT 5. A type inserted before one of these shifts its index.
constexpr Int kLightType = 5, kWalkerType = 2;  // indices in the test object-type enum

// TheWorld and the service links are global while the two maps live for one test, so each test
// registers its own maps on the way in and drops them on the way out. Tests that set a hook need
// not restore it.
class WorldObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestObjTypes();
    TheWorld.clearAreas();
    TheWorld.objTypes.clear();
    TheWorld.settings.reset();
    TheWorld.stamp = 0;
    TheWorld.setObjType(lights, kLightType).setObjType(walkers, kWalkerType);
    Walker::order.clear();
    WorldRenderServices = WorldRenderLink();
    ColorServices = ColorLink();
  }
  // Runs before the fixture's members are destroyed, so the world lets go of its areas and of the
  // pointers to lights and walkers while those maps still exist.
  void TearDown() override {
    TheWorld.clearAreas();
    TheWorld.objTypes.clear();
    WorldRenderServices = WorldRenderLink();
    ColorServices = ColorLink();
  }
  // Sets the state by hand instead of loading anything. Only an ACTIVE area joins the active list;
  // with another state the area exists for its cell but is not in the list.
  Area &Active(const VecI2 &cell, Int state = Area::ACTIVE) {
    Area &a = TheWorld.area(cell);
    a.state = state;
    if (state == Area::ACTIVE) TheWorld.active.add(&a);
    return a;
  }
  // The map makes and owns the walker under a random id. The area is the caller's choice and is
  // not worked out from the position, so the two must fit. activate() is called whatever the
  // area's state, so activations starts at 1.
  Walker &NewWalker(Area &a, const Vec &at) {
    Walker *w = walkers.map(UID().randomize());
    w->at = at;
    w->setArea(a);
    w->activate();
    return *w;
  }

  ObjMap<ObjLightPoint> lights;
  ObjMap<Walker> walkers;
};

TEST_F(WorldObjTest, ANewObjectWaitsForTheNextUpdate) {
  // Close to the top of a byte so that the sum wraps: 250 + 128 = 378, which is 122 as a Byte. A
  // new object's stamp is thus half the range away from the world's.
  TheWorld.stamp = 250;
  // Built outside any map, yet it finds its type index and container, because both are registered
  // for the class and not for the single object.
  ObjLightPoint light;
  EXPECT_EQ(light.updateStamp, Byte(250 + 128));
  EXPECT_EQ(light.typeIndex(), kLightType);
  EXPECT_EQ(light.container(), &lights);

  Area &a = Active(VecI2(0, 0));
  Walker &w = NewWalker(a, Vec(1, 0, 1));
  TheWorld.beginUpdate();
  TheWorld.updateObjs();
  TheWorld.updateObjs();  // the same world update reaches nobody twice
  EXPECT_EQ(w.updates, 1);
  // A new stamp makes the walker due again, so the count goes from 1 to 2.
  TheWorld.beginUpdate();
  TheWorld.updateObjs();
  EXPECT_EQ(w.updates, 2);
}

TEST_F(WorldObjTest, AnObjectItReliesOnGoesFirstWhenActive) {
  Area &here = Active(VecI2(0, 0));
  Area &there = Active(VecI2(1, 0));
  Area &asleep = Active(VecI2(2, 0), Area::INACTIVE);
  Walker &follower = NewWalker(here, Vec(1, 0, 1));
  Walker &leader = NewWalker(there, Vec(33, 0, 1));
  // The follower's area joined the active list ahead of the leader's, so the leader can only come
  // first through this link.
  follower.first = &leader;
  TheWorld.beginUpdate();
  TheWorld.updateObjs();
  ASSERT_EQ(Walker::order.size(), 2u);
  EXPECT_EQ(Walker::order[0], &leader);
  EXPECT_EQ(leader.updates, 1);  // not again in its own area's turn

  // The sleeper's area is not active. The follower must not wake it, and must not be held up by it
  // either: its own count still rises to 2, one for each round.
  Walker &sleeper = NewWalker(asleep, Vec(65, 0, 1));
  follower.first = &sleeper;
  Walker::order.clear();
  TheWorld.beginUpdate();
  TheWorld.updateObjs();
  EXPECT_EQ(sleeper.updates, 0);
  EXPECT_EQ(follower.updates, 2);
}

TEST_F(WorldObjTest, AFalseUpdateDeletesTheObject) {
  Area &a = Active(VecI2(0, 0));
  Walker &w = NewWalker(a, Vec(1, 0, 1));
  w.keep = false;
  TheWorld.beginUpdate();
  TheWorld.updateObjs();
  // The reference w is dead by now, so only the counts of the map and of the area may be looked
  // at.
  EXPECT_EQ(walkers.count(), 0);
  EXPECT_EQ(a.objects.count(), 0);
}

// An area's list does not keep its order. Removing w1 from w0, w1, w2 leaves w0, w2; setting it
// again gives w0, w2, w1; deleting w0 then moves w1 to the front. Code that removes while walking
// the list has to expect another object at the same index.
TEST_F(WorldObjTest, RemovingFromTheMiddleMovesTheLastIn) {
  Area &a = Active(VecI2(0, 0));
  Walker &w0 = NewWalker(a, Vec()), &w1 = NewWalker(a, Vec()), &w2 = NewWalker(a, Vec());
  w1.unsetArea();
  ASSERT_EQ(a.objects.count(), 2);
  EXPECT_EQ(a.objects[0], &w0);
  EXPECT_EQ(a.objects[1], &w2);
  EXPECT_EQ(w1.area, nullptr);
  w1.setArea(a);
  w1.setArea(a);  // already there
  EXPECT_EQ(a.objects.count(), 3);
  TheWorld.deleteObj(w0);
  EXPECT_EQ(a.objects[0], &w1);
}

// The fixture registers maps for lights and walkers only, so the particle class shows the answers
// for a class the world does not know.
TEST_F(WorldObjTest, AnUnregisteredClassHasNoTypeOrContainer) {
  ObjParticles p;
  EXPECT_EQ(p.typeIndex(), -1);
  EXPECT_EQ(p.container(), nullptr);
}

// updateArea() compares the area of the current position with the one the object is in. True means
// the object lives on, in the same or another area; false means it was saved and its owner has to
// delete it.
TEST_F(WorldObjTest, MovingBetweenAreas) {
  Area &start = Active(VecI2(0, 0));
  Area &next = Active(VecI2(1, 0));
  Area &loaded = Active(VecI2(0, 1), Area::INACTIVE);
  Walker &w = NewWalker(start, Vec(1, 0, 1));
  EXPECT_TRUE(w.updateArea());
  EXPECT_EQ(w.area, &start);

  // Written straight to the field, so nothing but the updateArea() call can move the walker.
  w.at = Vec(40, 0, 1);
  EXPECT_TRUE(w.updateArea());
  EXPECT_EQ(w.area, &next);
  EXPECT_EQ(start.objects.count(), 0);
  EXPECT_EQ(w.activations, 1);  // same state: no new activation

  // This target exists but is INACTIVE: the walker moves in and is deactivated, not saved away.
  w.at = Vec(1, 0, 40);
  EXPECT_TRUE(w.updateArea());
  EXPECT_EQ(w.area, &loaded);
  EXPECT_EQ(w.deactivations, 1);

  // Into an area without live objects: saved there, and the world deletes it.
  const UID id = w.id;
  // Negative positions round down to a cell: -10 belongs to cell -1. Rounding toward zero would
  // give cell 0, where live areas are.
  w.at = Vec(-10, 0, 1);
  EXPECT_FALSE(w.updateArea());
  Area &outside = TheWorld.area(VecI2(-1, 0));
  EXPECT_EQ(outside.state, Area::UNLOADED);
  // Saving left the position behind the written data, so it goes back to the start before the
  // chunks are read.
  outside.savedObjects.pos(0);
  ChunkReader chunks;
  ASSERT_TRUE(chunks.read(outside.savedObjects));
  File *chunk = chunks();
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(chunks.version(), 1u);
  EXPECT_EQ(chunks.name(), StringFromBytes(kTypeChr.b, 16));  // the walkers' type id
  // The chunk carries the type's id as its name, while loadObj takes the index in the enum, so the
  // caller has to pass the index that fits.
  ASSERT_TRUE(TheWorld.loadObj(loaded, false, kWalkerType, *chunk));
  EXPECT_NE(walkers.map.find(id), nullptr);
}

TEST_F(WorldObjTest, BaseRecords) {
  ObjLightPoint light;
  const UID id = light.id;
  File f;
  f.writeMem();
  // The qualified call goes past the light's own save(), so the file holds the base record alone:
  // one version byte and the 16 bytes of the id, 17 in all.
  ASSERT_TRUE(static_cast<Obj &>(light).Obj::save(f));
  EXPECT_EQ(f.size(), 17);
  f.pos(0);
  ObjLightPoint back;
  EXPECT_TRUE(back.Obj::load(f));
  EXPECT_EQ(back.id, id);

  // Full length but with 1 as its version byte, so it is the version that is refused, not the
  // size.
  Byte versionOne[17] = {1};
  File bad(versionOne, 17);
  EXPECT_FALSE(back.Obj::load(bad));
  EXPECT_FALSE(back.id.valid());
  // An accepted version with only 8 of the 16 id bytes behind it.
  Byte shortRecord[9] = {0};
  File cut(shortRecord, 9);
  // The failed load before has already cleared the id. A fresh valid one is needed to show that
  // this failure clears it too.
  back.id.randomize();
  EXPECT_FALSE(back.Obj::load(cut));
  EXPECT_FALSE(back.id.valid());
}

TEST_F(WorldObjTest, CreatingAndLoadingObjectsOfTheTypes) {
  Area &a = Active(VecI2(0, 0));
  Object record;
  record.flags = OBJ_OWN_TYPE;
  record.type = kTypeLight;
  // The scale comes first and the position second; the scale of 3 is what the light takes as its
  // range.
  record.matrix = Matrix(Vec(3, 3, 3), Vec(4, 1, 4));
  const UID id(42, 0, 0, 1);
  ASSERT_TRUE(TheWorld.createObj(a, true, record, id, true));
  ObjLightPoint *light = lights.map.find(id);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->constant, 1);
  EXPECT_EQ(light->area, &a);
  EXPECT_FLOAT_EQ(light->range, 3);
  EXPECT_EQ(TheWorld.newObjects.count(), 1);

  // The type is in the enum, but no map is set for its index, so createObj has nowhere to make the
  // object and answers false.
  record.type = kTypeDoor;  // nothing registered there
  EXPECT_FALSE(TheWorld.createObj(a, true, record, UID(43, 0, 0, 1), false));

  // Too short for a base record and with a version byte of 9, so the load fails after the light
  // was already made in its map.
  Byte garbage[4] = {9, 9, 9, 9};
  File f(garbage, 4);
  EXPECT_FALSE(TheWorld.loadObj(a, true, kLightType, f));
  EXPECT_EQ(lights.count(), 1);  // the half-made light went again
}

TEST_F(WorldObjTest, APointLightKeepsItsRecordButNotItsVolume) {
  // Squaring stands in for the real conversion and makes it visible: 0.5 becomes 0.25, while 1 and
  // 0 stay as they are.
  ColorServices.gammaToLinear = [](const Vec &c) { return Vec(c.x * c.x, c.y * c.y, c.z * c.z); };
  Object o;
  o.flags = OBJ_OWN_SCALE | OBJ_OWN_ALIGNMENT;
  o.alignment = 0;
  o.matrix = Matrix(Vec(6, 6, 6), Vec(1, 2, 3));
  // One scratch value for all the parameters; Add stores a copy, so setting it again does not
  // touch the earlier ones.
  ObjParam p;
  Add(o, u"cast shadows", ObjParam(p.setBool(false)));
  Add(o, u"volumetric", ObjParam(p.setFloat(0.75f)));
  Add(o, u"color", ObjParam(p.setVec(Vec(0.5f, 1, 0))));
  ObjLightPoint light;
  light.create(o);
  EXPECT_FALSE(light.castShadows);
  EXPECT_FLOAT_EQ(light.range, 6);
  EXPECT_FLOAT_EQ(light.volumetric, 0.75f);
  EXPECT_EQ(light.position, Vec(1, 2, 3));
  EXPECT_EQ(light.color, Vec(0.25f, 1, 0));

  File f;
  f.writeMem();
  ASSERT_TRUE(light.save(f));
  // 47 bytes: the 17 of the base record and 30 of the light's own. The volumetric value is not
  // among them, which is why it reads 0 after loading.
  EXPECT_EQ(f.size(), 17 + 1 + 1 + 4 + 12 + 12);
  f.pos(0);
  ObjLightPoint back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.id, light.id);
  EXPECT_FALSE(back.castShadows);
  EXPECT_FLOAT_EQ(back.range, 6);
  EXPECT_EQ(back.position, Vec(1, 2, 3));
  // The color is stored already converted. Converting it again on load would give 0.0625 here.
  EXPECT_EQ(back.color, Vec(0.25f, 1, 0));
  EXPECT_FLOAT_EQ(back.volumetric, 0);

  // A negative volume gives none; without parameters the defaults stay.
  Object plain;
  Add(plain, u"volumetric", ObjParam(p.setFloat(-2)));
  ObjLightPoint other;
  other.create(plain);
  EXPECT_FLOAT_EQ(other.volumetric, 0);
  EXPECT_TRUE(other.castShadows);
  EXPECT_EQ(other.color, Vec(1, 1, 1));
}

// The arguments of one addPointLight call. The owner is kept only to compare addresses.
struct LightCall {
  Flt range, volumetric, third, shadow;
  VecD pos;
  Vec color;
  const void *owner;
};
// The hook captures nothing, so the calls need a place that outlives it. That place also outlives
// the test, which therefore clears it first.
std::vector<LightCall> &Lights() {
  static std::vector<LightCall> calls;
  return calls;
}

TEST_F(WorldObjTest, APointLightAddsItselfToTheFrame) {
  Lights().clear();
  WorldRenderServices.addPointLight = [](Flt range, Flt volumetric, Flt third, const VecD &pos, const Vec &color,
                                         Flt shadow, const void *owner) {
    Lights().push_back({range, volumetric, third, shadow, pos, color, owner});
  };
  ObjLightPoint light;
  light.range = 8;
  light.position = Vec(1, 2, 3);
  // The light hands itself to the renderer directly and asks for no render stage, hence 0.
  EXPECT_EQ(light.drawPrepare(), 0u);
  light.castShadows = false;
  // The matrix moves the light for this call only: 1 + 10 gives 11 in the frame, and the light's
  // own position is still 1 afterwards.
  light.drawPrepare(Matrix(Vec(10, 0, 0)));
  ASSERT_EQ(Lights().size(), 2u);
  EXPECT_FLOAT_EQ(Lights()[0].range, 8);
  EXPECT_FLOAT_EQ(Lights()[0].third, 0.5f);
  EXPECT_FLOAT_EQ(Lights()[0].shadow, 1);
  EXPECT_EQ(Lights()[0].owner, &light);
  EXPECT_DOUBLE_EQ(Lights()[1].pos.x, 11);
  EXPECT_FLOAT_EQ(Lights()[1].shadow, 0);
  EXPECT_EQ(light.matrix().pos, Vec(1, 2, 3));
}

// With no parameters and no scale, each setting shows its default. SetUp has also emptied the
// render link, so creating and drawing must manage without hooks.
TEST_F(WorldObjTest, ABareParticleObject) {
  Object o;
  ObjParticles p;
  p.create(o);
  const ParticleSettings &s = p.particles;
  EXPECT_EQ(s.elements, 40);
  EXPECT_FLOAT_EQ(s.radius, 0.048f);
  EXPECT_FLOAT_EQ(s.life, 1.31f);
  EXPECT_EQ(s.source.kind, SHAPE_BALL);
  EXPECT_FLOAT_EQ(s.source.ball.r, 0.5f);
  EXPECT_TRUE(s.inside);
  EXPECT_EQ(s.color, VecB4(158, 0, 0, 0));
  EXPECT_EQ(s.imageFrames, VecI2(1, 1));
  EXPECT_TRUE(s.reborn && s.paletteMode && !s.paletteIndex);
  EXPECT_FLOAT_EQ(s.fadeIn, 1);
  EXPECT_EQ(s.image, nullptr);
  EXPECT_EQ(p.drawPrepare(), UInt(RENDER_BLEND));  // the palette effect is off
}

TEST_F(WorldObjTest, ParticleParametersAreHeld) {
  // Flt serves as the common type for whole and fractional settings; the largest expected values,
  // 65535 and 1048576, are exact in it.
  struct Case {
    const char16_t *name;
    Flt value;
    Flt (*read)(const ParticleSettings &);
    Flt expected;
  } cases[] = {
      {u"Image Frames X", 0, [](const ParticleSettings &s) { return Flt(s.imageFrames.x); }, 1},
      {u"Image Frames X", -3, [](const ParticleSettings &s) { return Flt(s.imageFrames.x); }, 1},
      {u"Image Frames X", 300, [](const ParticleSettings &s) { return Flt(s.imageFrames.x); }, 300},
      {u"Image Frames X", 70000, [](const ParticleSettings &s) { return Flt(s.imageFrames.x); }, 65535},
      {u"Image Frames Y", 1, [](const ParticleSettings &s) { return Flt(s.imageFrames.y); }, 1},
      {u"Elements", -5, [](const ParticleSettings &s) { return Flt(s.elements); }, 0},
      // More than a stored effect may ask for would save but never load back.
      {u"Elements", 3000000, [](const ParticleSettings &s) { return Flt(s.elements); }, 1 << 20},
      {u"Glow", 400, [](const ParticleSettings &s) { return Flt(s.glow); }, 255},
      {u"Glue", 3, [](const ParticleSettings &s) { return s.glue; }, 1},
      {u"Velocity Damping", -1, [](const ParticleSettings &s) { return s.velocityDamping; }, 0},
      {u"Fade Out Time", -1, [](const ParticleSettings &s) { return s.fadeOut; }, 0},
      {u"Life", 0, [](const ParticleSettings &s) { return s.life; }, 0},
      {u"Emitter Life", 5, [](const ParticleSettings &s) { return s.emitterLife; }, 5},
      {u"Radius Growth", -2, [](const ParticleSettings &s) { return s.radiusGrowth; }, 0},
      {u"Offset Speed", -2, [](const ParticleSettings &s) { return s.offsetSpeed; }, -2},
  };
  // A new Object for each case, so that one parameter is tested with all others at their defaults.
  // The value goes in as an Int even for Flt settings, which also covers that conversion.
  for (const Case &c : cases) {
    Object o;
    Add(o, c.name, ObjParam().setInt(Int(c.value)));
    ObjParticles p;
    p.create(o);
    // The index tells cases apart, since several share a parameter name.
    EXPECT_FLOAT_EQ(c.read(p.particles), c.expected) << "case " << (&c - cases);
  }
}

TEST_F(WorldObjTest, SourceShapes) {
  // The numbers 1 to 12 name the shapes in order. A value below or above that range falls back to
  // the ball.
  struct Case {
    Int value;
    Byte kind;
  } cases[] = {{1, SHAPE_POINT}, {2, SHAPE_EDGE},     {3, SHAPE_RECT},   {4, SHAPE_BOX},
               {5, SHAPE_OBOX},  {6, SHAPE_CIRCLE},   {7, SHAPE_BALL},   {8, SHAPE_CAPSULE},
               {9, SHAPE_TUBE},  {10, SHAPE_TORUS},   {11, SHAPE_CONE},  {12, SHAPE_PYRAMID},
               {0, SHAPE_BALL},  {13, SHAPE_BALL},    {-4, SHAPE_BALL}};
  for (const Case &c : cases) {
    Object o;
    Add(o, u"Source Shape", ObjParam().setInt(c.value));
    ObjParticles p;
    p.create(o);
    EXPECT_EQ(p.particles.source.kind, c.kind) << c.value;
  }
  Object o;
  Add(o, u"Source Shape", ObjParam().setInt(10));
  ObjParticles torus;
  torus.create(o);
  EXPECT_FLOAT_EQ(torus.particles.source.torus.R, 0.3f);
  EXPECT_FLOAT_EQ(torus.particles.source.torus.r, 0.1f);
}

TEST_F(WorldObjTest, ParticlesFollowTheScaleAndTurnOfTheirObject) {
  Object o;
  o.flags = OBJ_OWN_SCALE | OBJ_OWN_ALIGNMENT;
  o.alignment = 0;
  // Turned a quarter about y (x onto -z) and scaled by 2.
  o.matrix.x = Vec(0, 0, -2);
  o.matrix.y = Vec(0, 2, 0);
  o.matrix.z = Vec(2, 0, 0);
  o.matrix.pos = Vec(5, 0, 5);
  // Lengths follow the scale: the radius goes from 0.1 to 0.2, the offset range from 1 to 2, and
  // the random velocity from 3 to 6.
  Add(o, u"Radius", ObjParam().setFloat(0.1f));
  Add(o, u"Offset Range", ObjParam().setFloat(1));
  Add(o, u"Random Velocity", ObjParam().setFloat(3));
  Add(o, u"Initial Velocity X", ObjParam().setFloat(1));
  Add(o, u"Acceleration Y", ObjParam().setFloat(-9.8f));
  ObjParticles p;
  p.create(o);
  EXPECT_FLOAT_EQ(p.particles.radius, 0.2f);
  EXPECT_FLOAT_EQ(p.particles.offsetRange, 2);
  EXPECT_FLOAT_EQ(p.particles.randomVelocity, 6);
  // Initial velocity and acceleration are turned but not scaled: x 1 becomes z -1, not -2, and the
  // acceleration along y, the axis of the turn, stays -9.8. The turn leaves rounding errors, hence
  // the tolerance.
  EXPECT_NEAR(p.particles.initialVelocity.z, -1, 1e-6f);
  EXPECT_NEAR(p.particles.initialVelocity.x, 0, 1e-6f);
  EXPECT_NEAR(p.particles.acceleration.y, -9.8f, 1e-5f);
  EXPECT_EQ(p.pos(), Vec(5, 0, 5));
  p.pos(Vec(1, 1, 1));
  EXPECT_EQ(p.matrix().pos, Vec(1, 1, 1));
}

TEST_F(WorldObjTest, ParticleStagesAndLife) {
  // Static so that the hook can read it without a capture; the test flips it between draws.
  static Bool palette = false;
  WorldRenderServices.paletteEffect = [] { return palette; };
  WorldRenderServices.createParticles = [](const ParticleSettings &) {
    // Only the address matters: it makes a non-null effect that the hooks here never look into.
    static Byte live;
    return reinterpret_cast<Particles *>(&live);
  };
  WorldRenderServices.updateParticles = [](Particles &, const ParticleSettings &, Flt) { return false; };
  Object o;
  ObjParticles p;
  p.create(o);
  ASSERT_NE(p.effect, nullptr);
  EXPECT_TRUE(p.update());  // kept after its emitter life
  // drawPrepare() asks the hook at each call, so the stage changes without creating the object
  // anew. paletteIndex picks between the two palette stages; with paletteMode off it has no say
  // and the result is the blend stage.
  palette = true;
  EXPECT_EQ(p.drawPrepare(), UInt(RENDER_PALETTE));
  p.particles.paletteIndex = true;
  EXPECT_EQ(p.drawPrepare(), UInt(RENDER_PALETTE1));
  p.particles.paletteMode = false;
  EXPECT_EQ(p.drawPrepare(), UInt(RENDER_BLEND));
  palette = false;
  WorldRenderServices.createParticles = nullptr;
}

TEST_F(WorldObjTest, AStoredEffectReplacesTheParameters) {
  static FakeMesh stored;  // any element of the effects' cache
  static Cache<FakeMesh> effects("Particles", 4, [](FakeMesh &, const String &name) { return Equal(name, u"Sparks"); });
  WorldRenderServices.particles = &effects;
  // Writes just two settings, so the rest keep the values they had before the call.
  WorldRenderServices.particleSettings = [](const void *, ParticleSettings &out) {
    out.elements = 7;
    out.life = 3;
  };
  Object o;
  Add(o, u"particles", ObjParam().setText(u"Sparks"));
  Add(o, u"Elements", ObjParam().setInt(99));
  Add(o, u"Radius", ObjParam().setFloat(0.5f));
  o.flags = OBJ_OWN_SCALE;
  o.matrix = Matrix(2.0f);
  ObjParticles p;
  p.create(o);
  // 7 from the stored effect and not 99 from the parameter. The radius likewise ignores the 0.5:
  // it is the default 0.048 times the scale of 2, so 0.096.
  EXPECT_EQ(p.particles.elements, 7);
  EXPECT_FLOAT_EQ(p.particles.life, 3);
  EXPECT_FLOAT_EQ(p.particles.radius, 0.048f * 2);  // the stored radius, scaled
  (void)stored;
}

// A stored effect is its radius and image name; loading hands over one counted image reference,
// as the renderer's hook does.
Cache<FakeMesh> &FakeImages() {
  static Cache<FakeMesh> images("Image", 4, [](FakeMesh &, const String &name) { return Equal(name, u"Flame"); });
  return images;
}
void UseFakeEffectStore() {
  WorldRenderServices.images = &FakeImages();
  WorldRenderServices.saveParticles = [](const ParticleSettings &s, File &f) {
    f.put(&s.radius, 4);
    f.putStr(s.image ? FakeImages().nameOf(s.image) : u"");
    return f.ok;
  };
  // Reads the whole record before it touches the settings, so a cut file leaves them as they were
  // and takes no image reference.
  WorldRenderServices.loadParticles = [](ParticleSettings &s, File &f) {
    Flt radius = 0;
    f.get(&radius, 4);
    const String name = f.getStr();
    if (!f.ok) return false;
    s.radius = radius;
    s.image = name.length() ? FakeImages().acquire(name(), nullptr, true) : nullptr;
    return true;
  };
}

TEST_F(WorldObjTest, AParticleObjectLoadsBackItsEffectAndHoldsItsImageOnce) {
  UseFakeEffectStore();
  Object o;
  ObjParticles p;
  p.create(o);
  p.particles.radius = 0.25f;
  // The object's image member holds the counted reference, while the settings carry a bare pointer
  // to the same element. Both have to be set, since saveParticles takes the name from the
  // settings.
  p.image.set(String(u"Flame"), nullptr);
  p.particles.image = p.image.get();
  void *flame = p.image.get();
  File f;
  f.writeMem();
  ASSERT_TRUE(p.save(f));
  const Long size = f.size();
  {
    ObjParticles q;
    f.pos(0);
    ASSERT_TRUE(q.load(f));
    // The load must end exactly where the save did, or whatever follows in a file would be read
    // from the wrong place.
    EXPECT_EQ(f.pos(), size);
    EXPECT_FLOAT_EQ(q.particles.radius, 0.25f);
    EXPECT_EQ(q.image.get(), flame);
    EXPECT_EQ(q.particles.image, flame);
    EXPECT_EQ(FakeImages().references(flame), 2);  // p's and q's
    // Loading again over the same image keeps one reference for q.
    f.pos(0);
    ASSERT_TRUE(q.load(f));
    EXPECT_EQ(FakeImages().references(flame), 2);
  }
  // q is gone at the end of its block and has given back its one reference.
  EXPECT_EQ(FakeImages().references(flame), 1);

  // Cut inside the effect: the load fails and holds nothing more.
  std::vector<Byte> bytes(static_cast<size_t>(size));
  // The second load left the position at the end.
  f.pos(0);
  f.get(bytes.data(), size);
  File cut(bytes.data(), Int(size - 3));
  ObjParticles r;
  EXPECT_FALSE(r.load(cut));
  EXPECT_EQ(r.image.get(), nullptr);
  EXPECT_EQ(FakeImages().references(flame), 1);
  // The cache is static and outlives the test, so p gives up its reference before all elements are
  // freed.
  p.image.clear();
  FakeImages().freeAll();
}
}  // namespace
}  // namespace Ko::Game
