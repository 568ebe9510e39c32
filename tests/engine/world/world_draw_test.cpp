// The world's draw passes against a recording renderer: which area lists each stage uses, the
// prepare pass of an area with its queues, mesh instances, batched instances by density and
// range, and mesh group parts, the shadow pass, water and overlays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/world/graphics_fill.h"
#include "tests/engine/world/world_fixture.h"

namespace Ko::Game {
namespace {
using namespace Ko::Test;
using Calls = std::vector<std::string>;

class FlaggedData : public Area::Data {
 public:
  using Area::Data::Data;
  UInt drawFlags() override { return RENDER_BLEND | RENDER_PALETTE; }
  void afterShadow() override { FakeRenderer::Get().log("after shadow"); }
};

class WorldDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    UseTestMeshes();
    UseTestObjects();
    FillGraphics();
    FillDraw();
    MeshFiles()[Key(kMesh)] = FakeMesh{Box(Vec(-0.5f), Vec(0.5f)), true, {0, 5, 0}};
    ObjectFiles()[Key(kBase)] = [](Object &o) {
      o.mesh.set(kMesh, nullptr);
      o.flags |= OBJ_OWN_MESH;
    };
    MaterialFiles()[Key(kMaterial)] = FakeMaterial{true, false};

    Chunks file;
    Memc<Box> parts;
    parts.add(Box(Vec(1, 0, 1), Vec(3, 1, 3)));
    parts.add(Box(Vec(500, 0, 500), Vec(501, 1, 501)));  // outside every view below
    PutMeshGroup(file.chunk(u"Mesh", 0), parts);
    File &o = file.chunk(u"Object", 1);
    Object single = Placed(kTypeStatic, Vec(10, 0, 10), OBJ_PLACE_STATIC);
    CacheRef<Object> base(kBase);
    single.setBase(base.get());
    PutRecord(o, UID(1, 0, 0, 2), single);
    for (Int i = 0; i < 10; ++i) {
      Object grass = Placed(kTypeStatic, Vec(Flt(i + 1), 0, i == 1 ? 25.0f : 5.0f), OBJ_PLACE_INSTANCE);
      grass.mesh.set(kMesh, nullptr);
      grass.variation = 5;
      grass.flags |= OBJ_OWN_MESH | OBJ_OWN_VARIATION;
      PutRecord(o, UID(10 + i, 0, 0, 2), grass);
    }
    PutRecord(o, UID(99, 0, 0, 2), Placed(kTypeChr, Vec(16, 0, 16)));  // a walker
    File &d = file.chunk(u"Decal", 0);
    for (Int v : {1, 5}) d.put(&v, 4);
    File &w = file.chunk(u"Water", 0);
    for (Int v : {2, 6, 7}) w.put(&v, 4);
    File &m = file.chunk(u"Mesh Overlay", 0);
    Int one = 1;
    m.put(&one, 4);
    m.putUInt(0);
    m.put(&one, 4);
    const Vec reference(16, 0, 16);
    const Box box(Vec(0), Vec(32, 1, 32));
    const Matrix matrix(1.0f);
    m.put(&reference, 12);
    m.put(&box, 24);
    m.put(&matrix, 48);
    m.putUID(kMaterial);
    const Flt distance = 0;
    const Int level = 3;
    m.put(&distance, 4);
    m.put(&level, 4);
    world_.area(VecI2(0, 0), file.bytes());

    TheWorld.dataFactory = [](Area &a) -> Area::Data * { return new FlaggedData(*a.world); };
    TheWorld.setViewRange(0);
    ASSERT_TRUE(TheWorld.init(world_.path()));
    TheWorld.update(16, 16);
    ASSERT_TRUE(QueueEmptied());
    ASSERT_EQ(StateAt(VecI2(0, 0)), Area::ACTIVE);

    FakeRenderer &r = FakeRenderer::Get();
    r.current.box = Box(Vec(0.5f, -100, 0.5f), Vec(31, 100, 31));  // area (0, 0) only
    r.grassRange = 20;
    r.grassDensity = 0.5f;
    ActiveView.camPos = VecD(0, 0, 0);
    ActiveView.farZ = 500;
  }
  void TearDown() override {
    // The world's own frustum goes back through the hooks that made it.
    Game::TheWorld.del();
    ResetWorld();
    Game::TheWorld.del();  // its frustum goes through the fake's delete while that is there
    UnfillGraphics();
    ActiveView = ActiveViewState();
  }
  static Calls Draw(Int stage, Bool defaultPass) {
    FakeRenderer &r = FakeRenderer::Get();
    r.calls.clear();
    r.stage = stage;
    r.defaultPass = defaultPass;
    TheWorld.draw();
    return r.calls;
  }

  static inline const UID kMesh{21, 0, 0, 7}, kBase{22, 0, 0, 7}, kMaterial{23, 0, 0, 7};
  WorldFolder world_;
};

TEST_F(WorldDrawTest, PrepareStage) {
  // The default pass makes the world's own frustum, lists the visible areas and prepares them,
  // so the stages after it (overlays, water) have the areas in view.
  const Calls main = Draw(RS_PREPARE, true);
  ASSERT_GE(main.size(), 3u);
  EXPECT_EQ(Calls(main.begin(), main.begin() + 3),
            (Calls{"world frustum 20", "areas option 0", "queue 1 kind 5 at 16,16"}));
  EXPECT_EQ(FakeRenderer::Get().count("solid part 0"), 1);
  EXPECT_EQ(Draw(RS_OVERLAY, false), (Calls{"overlay t0 level 3 0.8 1", "decal 5 1"}));

  // Otherwise the visible areas are prepared: instances in view, the batched ones by density
  // (n = 128: instances 4 down to 0 of 10, one of them beyond the grass range), then the parts.
  const Calls expected = {"areas option 0",      "state 4",
                          "variation 0",         "solid mesh at 10,10",
                          "variation 1",         "solid mesh at 5,5",
                          "solid mesh at 4,5",   "solid mesh at 3,5",
                          "solid mesh at 1,5",   "variation 0",
                          "solid part 0",        "state 0"};
  EXPECT_EQ(Draw(RS_PREPARE, false), expected);

  // Without grass range nothing batched is drawn; at full density every instance is considered.
  FakeRenderer::Get().grassRange = 0.01f;
  EXPECT_EQ(FakeRenderer::Get().count("solid mesh"), 5);
  Draw(RS_PREPARE, false);
  EXPECT_EQ(FakeRenderer::Get().count("solid mesh"), 1);
  FakeRenderer::Get().grassRange = 1000;
  FakeRenderer::Get().grassDensity = 1;
  Draw(RS_PREPARE, false);
  EXPECT_EQ(FakeRenderer::Get().count("solid mesh"), 11);
}

TEST_F(WorldDrawTest, AnAreasQueuesInTheDefaultPass) {
  Area &a = TheWorld.area(VecI2(0, 0));
  FakeRenderer &r = FakeRenderer::Get();
  r.defaultPass = true;
  r.calls.clear();
  a.draw();
  const Calls queues(r.calls.begin(), r.calls.begin() + 3);
  EXPECT_EQ(queues, (Calls{"queue 1 kind 5 at 16,16", "queue 128 kind 6 at 16,16", "queue 4096 kind 6 at 16,16"}));
  EXPECT_EQ(r.calls[3], "state 4");
}

TEST_F(WorldDrawTest, ShadowStage) {
  const Calls plain = {"areas option 0", "variation 0", "shadow mesh at 10,10", "variation 0", "shadow part 0",
                       "after shadow"};
  EXPECT_EQ(Draw(RS_SHADOW, false), plain);
  FakeRenderer::Get().grassShadow = true;
  Draw(RS_SHADOW, false);
  EXPECT_EQ(FakeRenderer::Get().count("shadow mesh"), 5);
}

TEST_F(WorldDrawTest, WaterAndOverlayStages) {
  FakeRenderer &r = FakeRenderer::Get();
  EXPECT_TRUE(Draw(RS_WATER, false).empty());  // mode 0 with no water areas
  EXPECT_TRUE(Draw(RS_OVERLAY, false).empty());

  // Mode 2 takes the visible areas as the water areas and draws the camera area's bodies from
  // the last; the camera is over area (0, 0).
  r.waterMode = 2;
  ActiveView.camPos = VecD(16, 0, 16);
  EXPECT_EQ(Draw(RS_WATER, false), (Calls{"areas option 1", "water 7", "water 6"}));
  ASSERT_EQ(TheWorld.waterAreas.count(), 1);

  r.waterMode = 0;
  EXPECT_EQ(Draw(RS_WATER, false), (Calls{"water 6", "water 7"}));
  r.waterMode = 1;
  r.waterFlag = true;
  r.waterIndex = 0;
  EXPECT_TRUE(Draw(RS_WATER, false).empty());
  r.waterIndex = -1;
  EXPECT_EQ(Draw(RS_WATER, false), (Calls{"water 6", "water 7"}));

  EXPECT_EQ(Draw(RS_OVERLAY, false), (Calls{"overlay t0 level 3 0.8 1", "decal 5 1"}));
  r.current.box = Box(Vec(100), Vec(200));  // the overlay's box out of view; decals are drawn anyway
  EXPECT_EQ(Draw(RS_OVERLAY, false), (Calls{"decal 5 1"}));

  // A view of kind 1 reuses the list the last default pass made, here with the area out of view.
  r.current.box = Box(Vec(100), Vec(200));
  Draw(RS_PREPARE, true);
  EXPECT_EQ(TheWorld.waterAreas.count(), 0);
  r.current.box = Box(Vec(0.5f, -100, 0.5f), Vec(31, 100, 31));
  r.viewKind = 1;
  EXPECT_TRUE(Draw(RS_PREPARE, false).empty());
  r.viewKind = 0;
}

TEST_F(WorldDrawTest, NothingWithoutAWorld) {
  TheWorld.clear();
  EXPECT_TRUE(Draw(RS_PREPARE, false).empty());
  Memc<Area *> list;
  list.add(nullptr);
  TheWorld.getVisibleAreas(list, 0);
  EXPECT_EQ(list.count(), 1);  // untouched
}
}  // namespace
}  // namespace Ko::Game
