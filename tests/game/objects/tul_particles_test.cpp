/*
 * Checks where a particle effect sits, when it is drawn, how long it lives and who can remove it.
 * Effects come from addEffect or straight from the shared effectList, and the tests of following,
 * lifetime and ownership step them with update(), whose false result marks the end. Time has to
 * advance before each update(), through Frame() or a fake clock, so the expected results rest on
 * fixed steps.
 */
#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "object_work_fixture.h"

namespace FurnitureTest {
namespace {

ULong fakeTicks = 0;
ULong FakeTicks() { return fakeTicks; }

class PlacedEffects : public Working {
 protected:
  static TulParticles &Effect() { return addEffect(AssetIds::Object::effect_smoke); }
};

TEST_F(PlacedEffects, OnlyEffectsBelowTheViewedStoreyAreDrawn) {
  // The limit is exclusive and lies at 2 * (storey + 1): storey 0 draws 1.99 but not 2.0, and
  // storey 1 stops at 4.0. The -3 row shows that depth alone does not hide an effect.
  const struct {
    Int storey;
    Flt height;
    Bool drawn;
  } cases[] = {{0, 1.99f, true}, {0, 2.0f, false}, {0, -3, true}, {1, 3.99f, true}, {1, 4.0f, false}};
  for (const auto &c : cases) {
    tavernState.viewedStorey = c.storey;
    TulParticles &e = Effect();
    e.pos(Vec(1, c.height, 1));
    EXPECT_EQ(e.belowViewedFloor(), c.drawn) << c.storey << " " << c.height;
  }
}

TEST_F(PlacedEffects, AFollowedObjectThatGoesLeavesTheEffectWhereItWas) {
  GameObject &g = setUp(u"decor", nullptr, {}, Vec(1, 0, 1));
  CacheRef<Object> asset(AssetIds::Object::effect_smoke);
  TulParticles &e = effectList.New().createFollowing(&g, *asset, 6, Vec(0, 1, 0), 1);
  EXPECT_EQ(e.pos(), Vec(1, 1, 1));
  g.pos(Vec(3, 0, 3));
  Frame(0.1f);
  EXPECT_TRUE(e.update());
  EXPECT_EQ(e.pos(), Vec(3, 1, 3));
  // Removed, and its place taken by another object.
  GameObject *place = &g;
  GameObjects.removeElement(&g);
  GameObject &next = GameObjects.New();
  // The new object must reuse the old address, or the checks below prove little: an effect that
  // kept only a bare pointer would now jump to (9, 1, 9).
  ASSERT_EQ(&next, place);
  next.setId(UID(7, 7, 7, 7));
  next.pos(Vec(9, 0, 9));
  EXPECT_TRUE(e.update());
  EXPECT_EQ(e.pos(), Vec(3, 1, 3));
  EXPECT_EQ(effectList.count(), 1);
}

TEST_F(PlacedEffects, WithoutAnEmitterLifeItOnlyStopsEmittingUntilItsOwnerRemovesIt) {
  GameObject &owner = setUp(u"decor");
  GameObject &other = setUp(u"decor");
  CacheRef<Object> asset(AssetIds::Object::effect_smoke);
  TulParticles &e = effectList.New().createOwned(*asset, Vec(), &owner);
  ASSERT_EQ(e.particles.emitterLife, 0.0f);
  // A life of 1 outlasts the first step of 0.5, so reborn stays set. The hundred later steps run
  // past it and clear reborn, yet update() keeps returning true.
  e.life = 1;
  e.particles.reborn = true;
  Frame(0.5f);
  EXPECT_TRUE(e.update());
  EXPECT_TRUE(e.particles.reborn);
  for (Int i = 0; i < 100; ++i) {
    Frame(1);
    EXPECT_TRUE(e.update());
  }
  EXPECT_FALSE(e.particles.reborn);
  // Only the owner's reference removes it, and one that no longer resolves removes nothing.
  removeEffectOf(TulRef<TulObject>(&other));
  EXPECT_EQ(effectList.count(), 1);
  TulRef<TulObject> stale(&owner);
  const UID kept = owner.id();
  // Changing the id leaves the reference taken above with nothing to resolve to. The id is put
  // back afterwards so that a fresh reference matches the effect again.
  owner.setId(UID(1, 1, 1, 1));
  removeEffectOf(stale);
  EXPECT_EQ(effectList.count(), 1);
  owner.setId(kept);
  removeEffectOf(TulRef<TulObject>(&owner));
  EXPECT_EQ(effectList.count(), 0);
}

TEST_F(PlacedEffects, AnEmitterLifeEndsTheEffectOnceItsTimeIsUp) {
  Time.setClock(TimeClock{FakeTicks, 1000});
  Time.create();
  for (Int i = 0; i < 200; ++i) fakeTicks += 10, Time.update();  // a steady step of 0.01 s
  CacheRef<Object> asset(AssetIds::Object::effect_smoke);
  TulParticles &e = effectList.New().createAtPos(*asset, Vec());
  e.particles.emitterLife = 0.045f;
  Int frames = 0;
  while (frames < 100 && e.update()) ++frames;
  // Time is shared with other tests, so the system clock is restored before the result is checked.
  Time.setClock(SystemClock());
  Time.create();
  EXPECT_EQ(frames, 4);  // the fifth step reaches 0.05
}

TEST_F(PlacedEffects, CreatedAtAPlaceScaledAndFacing) {
  CacheRef<Object> asset(AssetIds::Object::effect_smoke);
  TulParticles &plain = effectList.New().createAt(*asset, Vec(1, 2, 3), 2, 7, Vec(), Vec(0, 0, 1), false);
  EXPECT_EQ(plain.pos(), Vec(1, 2, 3));
  EXPECT_EQ(plain.life, 7.0f);
  EXPECT_FLOAT_EQ(plain.particles.matrix.x.length(), 2);  // the asset's axes, scaled
  TulParticles &facing = effectList.New().createAt(*asset, Vec(1, 2, 3), 2, 7, Vec(0, 1, 0), Vec(1, 0, 0), false);
  EXPECT_NEAR(Dot(facing.particles.matrix.z, Vec(1, 0, 0)), 1, 1e-5);
  EXPECT_EQ(facing.particles.matrix.pos, Vec(1, 2, 3));
}

}  // namespace
}  // namespace FurnitureTest
