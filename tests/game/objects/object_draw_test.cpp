/*
 * Checks what an object shows: status and progress icons, the tint from flames, whether it is on
 * the viewed level, its particle slots and the outline of a flash. Tests set an object's fields
 * directly, then ask that object for its icons or call its draw methods. Outline drawing goes
 * through the global hook OutlineMeshDraw, which SetUp replaces with a recorder, so drawOutline()
 * leaves its colours in a shared list. What counts as the viewed level comes from
 * tavernState.viewedStorey.
 */
#include <functional>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer/frustum.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_work.h"
#include "object_work_fixture.h"

namespace FurnitureTest {
namespace {

// Stands in for the system clock's counter. At 1000 ticks a second, adding 10 moves time on by
// 0.01 s.
ULong fakeTicks = 0;
ULong FakeTicks() { return fakeTicks; }

class Drawing : public Working {
 protected:
  void SetUp() override {
    Working::SetUp();
    savedFrustum = ViewFrustum;
    ViewFrustum = Frustum();  // one that sees everything, whatever view a test before left
    outlines.clear();
    OutlineMeshDraw = [](Mesh &, const Matrix &, const Vec4 &colour) { outlines.push_back(colour); };
  }
  void TearDown() override {
    // The hook and the frustum are global and outlive the fixture, so both are put back before the
    // next test.
    OutlineMeshDraw = nullptr;
    ViewFrustum = savedFrustum;
    Working::TearDown();
  }
  // The images of the icons shown now.
  static std::vector<const Image *> Icons(const GameObject &g, Bool force = false) {
    std::vector<const Image *> out;
    const Memc<StatusIcon> icons = g.statusIcons(force);
    for (const StatusIcon &i : icons) out.push_back(i.image.get());
    return out;
  }
  static const Image *Of(const UID &id) { return CacheRef<Image>(id).get(); }

  Frustum savedFrustum;
  // Static because the recording lambda captures nothing and so has no fixture object to write to.
  inline static std::vector<Vec4> outlines;
};

TEST_F(Drawing, IconsOfTheOwnLevelAndOfEveryLevel) {
  using namespace AssetIds::Image;
  const Image *broken = Of(status_broken), *noSupply = Of(status_noSupply), *ready = Of(status_ready),
              *locked = Of(status_locked), *unreachable = Of(status_unreachable);
  // anyLevel marks the icons that show even when another level than the object's own is viewed.
  const struct {
    const char *name;
    std::function<void(Working &, GameObject &)> state;
    const Image *shown;
    Bool anyLevel;
  } cases[] = {
      {"broken", [](Working &, GameObject &g) { g.condition = 19; }, broken, false},
      {"no supply", [](Working &, GameObject &g) { g.storagePart(STORAGE_SUPPLY); }, noSupply, false},
      {"ready", [](Working &, GameObject &g) { Put(g, STORAGE_OUTPUT, u"eggs"); }, ready, false},
      {"locked", [](Working &, GameObject &g) { g.storagePart(STORAGE_STOCK).priority = 0; }, locked, true},
      {"unreachable", [](Working &, GameObject &g) { g.reachable = 0; }, unreachable, true},
  };
  for (const auto &c : cases) {
    GameObject &g = setUp(u"decor");
    g.floor = 1;
    c.state(*this, g);
    // The object is on floor 1. Viewing 1 shows every case's icon; viewing 2 leaves just locked
    // and unreachable.
    tavernState.viewedStorey = 1;
    EXPECT_EQ(Icons(g, true), std::vector<const Image *>{c.shown}) << c.name;
    tavernState.viewedStorey = 2;
    EXPECT_EQ(Icons(g, true), c.anyLevel ? std::vector<const Image *>{c.shown} : std::vector<const Image *>{})
        << c.name;
    // Being invisible beats both the force flag and the icons meant for any level.
    g.visible = 0;
    EXPECT_TRUE(Icons(g, true).empty()) << c.name;
  }
  // Ready and locked show only when forced: no screen offers to show every object's icons.
  tavernState.viewedStorey = 0;
  GameObject &box = setUp(u"decor");
  Put(box, STORAGE_OUTPUT, u"eggs");
  EXPECT_TRUE(Icons(box).empty());
  EXPECT_EQ(Icons(box, true), std::vector<const Image *>{ready});
}

TEST_F(Drawing, TheProgressIconFollowsTheTimer) {
  GameObject &hive = setUp(u"beehives");
  // The icon shows the share already passed, not the share left: 1 - 12 / 48 = 0.75.
  SetFloat(hive, u"update", 12);
  SetFloat(hive, u"updateMax", 48);
  tavernState.viewedStorey = 3;  // any level
  ASSERT_EQ(Icons(hive).size(), 1u);
  EXPECT_EQ(Icons(hive)[0], progressIcon(0.75f).get());
  hive.switchedOn = 0;
  EXPECT_TRUE(Icons(hive).empty());
}

TEST_F(Drawing, FlamesDarkenTheTint) {
  GameObject &g = setUp(u"decor");
  g.drawTints.New().value = Vec4(1, 0, 0, 1);
  g.applyBurnTint();
  EXPECT_EQ(g.drawTints[0].value, Vec4(1, 0, 0, 1));  // no flames: untouched
  // The tint is a grey of 1 - flames / 100, so 25 gives 0.75 and 100 gives black. It replaces the
  // red set above in the same entry, and alpha stays 1.
  for (const auto &c : {std::pair<Flt, Flt>{100, 0}, {25, 0.75f}}) {
    g.var(String(u"flames")).set(c.first);
    g.applyBurnTint();
    ASSERT_EQ(g.drawTints.count(), 1);
    EXPECT_EQ(g.drawTints[0].value, Vec4(c.second, c.second, c.second, 1)) << c.first;
  }
}

TEST_F(Drawing, AViewedFloorBelowHidesTheObject) {
  PointMesh &m = mesh({});
  GameObject &g = setUp(u"decor", &m);
  // On floor 1 the object is off level while 0 is viewed and on level once 1 is viewed.
  g.floor = 1;
  tavernState.viewedStorey = 0;
  EXPECT_FALSE(g.onLevel());
  tavernState.viewedStorey = 1;
  EXPECT_TRUE(g.onLevel());
}

TEST_F(Drawing, WithoutAnActorNothingDrawsButTheParticlesRun) {
  PointMesh &m = mesh({});
  GameObject &g = setUp(u"decor", &m);
  g.actor.del();
  g.switchedOn = 1;
  g.flash = 2;
  g.particleSlots.New().emitter.emitterLife = 0;
  g.drawPrepare();
  g.drawOutline(true);
  EXPECT_TRUE(outlines.empty());
  // Without an actor drawOutline() leaves the flash alone, so it does not run down unseen.
  EXPECT_EQ(g.flash, 2.0f);
  g.drawBlend();
  EXPECT_EQ(g.particleSlots[0].started, 1);
  // Switched off, or with an empty supply, the slots stand.
  GameObject &off = setUp(u"decor", &m);
  off.particleSlots.New();
  off.switchedOn = 0;
  off.drawBlend();
  EXPECT_EQ(off.particleSlots[0].started, 0);
  off.switchedOn = 1;
  // Asking for the supply part creates it empty, and that alone keeps the slot from starting
  // although the object is switched on again.
  off.storagePart(STORAGE_SUPPLY);
  off.drawBlend();
  EXPECT_EQ(off.particleSlots[0].started, 0);
}

TEST_F(Drawing, AFlashOutlinesOpaqueThenFadesInHalfASecond) {
  PointMesh &m = mesh({});
  GameObject &g = setUp(u"decor", &m);
  g.flash = 3;
  // The clock is set before create(), so that the timer starts from the fake counter. The same
  // order puts the system clock back after the loop.
  Time.setClock(TimeClock{FakeTicks, 1000});
  Time.create();
  for (Int i = 0; i < 200; ++i) fakeTicks += 10, Time.update();  // a steady step of 0.01 s
  ASSERT_NEAR(Time.step(), 0.01, 1e-6);
  // The flash falls by 2 a second, or 0.02 a frame. From 3 to 1 that takes 100 opaque frames, and
  // from 1 to 0 another 50 fading ones.
  Int opaque = 0, fading = 0;
  // The cap of 400 frames ends the loop even if the flash never runs out.
  for (Int frame = 0; frame < 400 && g.flash > 0; ++frame) {
    outlines.clear();
    g.drawOutline(false);
    ASSERT_EQ(outlines.size(), 1u) << frame;
    EXPECT_EQ(Vec(outlines[0].x, outlines[0].y, outlines[0].z), Vec(1, 1, 1));
    if (outlines[0].w == 1) {
      EXPECT_EQ(fading, 0) << "opaque again after fading, frame " << frame;
      ++opaque;
    } else {
      ++fading;
    }
  }
  Time.setClock(SystemClock());
  Time.create();
  EXPECT_NEAR(opaque, 100, 1);   // 1 s from 3 down to 1
  EXPECT_NEAR(fading, 50, 1);    // then half a second
  // The list is emptied first, since it still holds the last frame's colour; a spent flash must
  // add nothing.
  outlines.clear();
  g.drawOutline(false);
  EXPECT_TRUE(outlines.empty());
}

}  // namespace
}  // namespace FurnitureTest
