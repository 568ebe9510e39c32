/*
 * Checks what fire and wear do to objects: growing flames, damage, spreading, repair, breaking,
 * spills, cooking accidents and sitters driven from their seats. changeCondition() is the way in
 * for both wear and repair, and reaching zero or the maximum sets off further effects. Two globals
 * matter throughout: tavernState.fireFactor scales the damage and can hold fire back, and
 * tavernFire is switched on by setOnFire() and off again when the last burning object goes out.
 * Neighbours are put in ObjectGroups so that a spreading fire can find them. Stains end up in the
 * room whose number the object carries.
 */
#include "game/ai/actions/action_registry.h"
#include "game/objects/object_groups.h"
#include "game/tavern/tavern_fire.h"
#include "object_work_fixture.h"
#include "tests/game/characters/test_character.h"

namespace FurnitureTest {
namespace {

class Fire : public Working {
 protected:
  void SetUp() override {
    Working::SetUp();
    // tavernFire is global, so it is reset before and after each test; a fire left active would
    // carry over.
    tavernFire.reset();
  }
  void TearDown() override {
    tavernFire.reset();
    Working::TearDown();
  }
  // A burning object and a flammable neighbour within reach, both in the group registry.
  GameObject &burning(const char16_t *groups = u"flammable") {
    GameObject &g = setUp(groups, nullptr, {}, Vec(0, 0, 0));
    ObjectGroups::add(g);
    // Sets the variable directly instead of calling setOnFire(), so no particle slots are made and
    // tavernFire stays inactive.
    g.var(String(u"onFire")).set(true);
    return g;
  }
  GameObject &neighbour(const Vec &at = Vec(1, 0, 0)) {
    GameObject &n = setUp(u"flammable", nullptr, {}, at);
    ObjectGroups::add(n);
    return n;
  }
  static Flt Flames(GameObject &g) { return g.var(String(u"flames")).asFloat(); }
};

TEST_F(Fire, WithoutTheMultiplierOnlyTheFlamesGrow) {
  // A factor of 0 stops the damage, the spread and the loss of stock, while the flames still grow.
  tavernState.fireFactor = 0;
  GameObject &g = burning();
  GameObject &n = neighbour();
  Put(g, STORAGE_STOCK, u"wine", 50);
  const Flt before = g.condition;
  Flt last = 0;
  for (Int tick = 0; tick < 40; ++tick) {
    // A step of 1.5 is more than the interval of 1, so each pass is one tick. At 4 or more a tick,
    // 40 ticks are enough to reach 100.
    gameClock.timeUnits += 1.5;
    g.updateFire();
    const Flt now = Flames(g);
    if (last < 100) {
      // Growth stays under 8, so the cap at 100 can cut it short only above 92: from 97, a growth
      // of 5 shows as 3. That is why the lower bound drops to 0 there.
      EXPECT_GE(now - last, last > 92 ? 0.0f : 4.0f) << tick;
      EXPECT_LT(now - last, 8.0f) << tick;
    }
    EXPECT_LE(now, 100.0f);
    last = now;
  }
  EXPECT_EQ(last, 100.0f);
  EXPECT_EQ(g.condition, before);
  EXPECT_FALSE(n.varBool(u"onFire"));
  EXPECT_EQ(Amount(*g.storages.find(STORAGE_STOCK)), 50);
}

TEST_F(Fire, TicksComeOncePerIntervalAndDamageAtTheMultiplier) {
  tavernState.fireFactor = 2;
  GameObject &g = burning();
  // Spread and loss are chance events; with both at 0 the damage is the one effect left to
  // measure.
  g.burning.spreadChance = 0;
  g.burning.lossChance = 0;
  const Flt before = g.condition;
  // The interval must be exceeded, not just reached: 1.0 after a last tick at 0 does nothing, 1.01
  // does.
  gameClock.timeUnits = 1.0;  // not past the interval yet
  g.updateFire();
  EXPECT_EQ(g.condition, before);
  gameClock.timeUnits = 1.01;
  g.updateFire();
  // One tick costs 2.5 times the factor of 2, so 5 points of condition.
  EXPECT_FLOAT_EQ(g.condition, before - 1 * 2.5f * 2);
  EXPECT_FLOAT_EQ(g.burning.lastTick, 1.01f);
}

TEST_F(Fire, ASureSpreadLightsTheNearestUnbrokenNeighbourOnly) {
  GameObject &g = burning();
  GameObject &broken = neighbour(Vec(0.5f, 0, 0));
  // The closest object, at 0.5, counts as broken with this condition and is passed over. The fire
  // takes the one at 1.5 and leaves the one at 2.5.
  broken.condition = 0.5f;
  GameObject &far = neighbour(Vec(2.5f, 0, 0));
  GameObject &near = neighbour(Vec(1.5f, 0, 0));
  g.spreadFire(1, true);
  EXPECT_TRUE(near.varBool(u"onFire"));
  EXPECT_EQ(near.switchedOn, 1);
  EXPECT_EQ(near.particleSlots.count(), 2);  // flames and smoke
  EXPECT_FALSE(broken.varBool(u"onFire"));
  EXPECT_FALSE(far.varBool(u"onFire"));
}

TEST_F(Fire, RepairToTheMaximumClearsTheFireJustBelowKeepsTheTint) {
  GameObject &g = burning();
  g.var(String(u"flames")).set(50.0f);
  g.drawTints.New().value = Vec4(0.5f, 0.5f, 0.5f, 1);
  g.condition = 10;
  // Brings the condition from 10 to 0.01 short of the maximum. Repair short of the full value
  // leaves flames, onFire and tint as they were.
  g.changeCondition(g.maxCondition - 10 - 0.01f, false);
  EXPECT_EQ(Flames(g), 50.0f);
  EXPECT_TRUE(g.varBool(u"onFire"));
  ASSERT_EQ(g.drawTints.count(), 1);
  EXPECT_EQ(g.drawTints[0].value, Vec4(0.5f, 0.5f, 0.5f, 1));

  // The missing 0.01 reaches the maximum, and flames, onFire and tint are all reset by the same
  // call.
  g.changeCondition(0.01f, false);
  EXPECT_EQ(g.condition, g.maxCondition);
  EXPECT_EQ(Flames(g), 0.0f);
  EXPECT_FALSE(g.varBool(u"onFire"));
  ASSERT_EQ(g.drawTints.count(), 1);
  EXPECT_EQ(g.drawTints[0].value, Vec4(1, 1, 1, 1));
  // A set colour wins over the cleared tint.
  g.colour = Vec4(1, 0, 0, 1);
  // The fire is already out, yet a repair that ends at the maximum still writes the tint again,
  // this time from the set colour.
  g.changeCondition(5, false);
  EXPECT_EQ(g.drawTints[0].value, Vec4(1, 0, 0, 1));
}

TEST_F(Fire, WearPostsOneRepairTaskThenHurriesItButNeverForTheUnfixable) {
  GameObject &worn = setUp(u"decor");
  // A loss of 30 percent posts the repair as not urgent. The next loss finds that task and marks
  // it urgent instead of adding a second.
  worn.changeCondition(-worn.maxCondition * 0.3f, false);
  EXPECT_EQ(TaskKeys(worn), std::vector<std::string>{"repair"});
  EXPECT_EQ(worn.tasks[0]->urgent, 0);
  worn.changeCondition(-1, false);
  EXPECT_EQ(TaskKeys(worn).size(), 1u);
  EXPECT_EQ(worn.tasks[0]->urgent, 1);

  GameObject &fixed = setUp(u"cantBeFixed");
  // Even wear down to zero posts no repair for this group.
  fixed.changeCondition(-fixed.maxCondition, false);
  EXPECT_TRUE(TaskKeys(fixed).empty());
  EXPECT_EQ(fixed.condition, 0.0f);  // clamped after breaking
}

TEST_F(Fire, BreakingEmptiesTheStoragesAndPutsOutANonDestructibleFire) {
  GameObject &g = burning(u"flammable, storageBoxes");
  // burning() leaves this at 0, so it is set by hand; otherwise the check for 0 below would prove
  // nothing.
  tavernFire.active = 1;
  Put(g, STORAGE_STOCK, u"eggs", 4);
  // Twice the maximum would take the condition far below zero, but it has to end at exactly 0.
  g.changeCondition(-2 * g.maxCondition, false);
  EXPECT_EQ(g.condition, 0.0f);
  EXPECT_FALSE(g.varBool(u"onFire"));
  EXPECT_EQ(tavernFire.active, 0);  // the tavern fire ends with its last burning object
  EXPECT_EQ(g.storages.find(STORAGE_STOCK)->items.count(), 0);
}

TEST_F(Fire, CookingAccidentsByDanger) {
  Room &kitchen = MakeRoomAt(3, Vec());
  struct Case {
    const char16_t *groups;
    Int danger;  // 99: no trait
    Bool mess, fire;
  } cases[] = {
      {u"stoves", 99, true, false},   // d = 25: always a mess, never a fire
      {u"stoves", -2, false, true},   // d = 1: always a fire
      {u"ovens", 99, true, false},    // the name set-up uses
      {u"owens", 99, true, false},
      {u"cauldrons", 99, true, false},
      {u"tables", 99, false, false},  // not a cooking station
  };
  for (const Case &c : cases) {
    // Accidents involve chance, so each outcome called sure has to hold in all 20 rounds.
    for (Int round = 0; round < 20; ++round) {
      GameObjects.clear();
      ObjectGroups::clear();
      // Takes away stains left by the round before, so that the limit of three applies to one
      // accident alone.
      TakeStains(kitchen);
      GameObject &g = setUp(c.groups);
      // Has to match the kitchen's number, because the stains are looked for in that room.
      g.room = 3;
      if (c.danger != 99) g.traits.getOrCreate(String(u"danger"))->level = c.danger;
      GameObject &n = neighbour(Vec(1, 0, 0));
      g.cookingAccident();
      // A mess is one to three food stains of at least 0.6 in the kitchen.
      const std::vector<SpawnedStain> mess = TakeStains(kitchen);
      EXPECT_EQ(!mess.empty(), c.mess) << Text(String(c.groups)) << c.danger;
      EXPECT_LE(mess.size(), 3u);
      for (const SpawnedStain &s : mess) {
        EXPECT_EQ(s.room, 3);
        EXPECT_EQ(s.kind, 0);
        EXPECT_GE(s.size, 0.6f);
      }
      // The neighbour shows whether a fire broke out: the accident sets light to a flammable
      // object nearby.
      EXPECT_EQ(n.varBool(u"onFire"), c.fire) << Text(String(c.groups)) << c.danger;
    }
  }
  // Below the full multiplier the sure fire does not start.
  tavernState.fireFactor = 0.9f;
  GameObjects.clear();
  ObjectGroups::clear();
  GameObject &g = setUp(u"stoves");
  g.traits.getOrCreate(String(u"danger"))->level = -2;
  GameObject &n = neighbour();
  g.cookingAccident();
  EXPECT_FALSE(n.varBool(u"onFire"));
}

TEST_F(Fire, ABarrelSpillsItsLargestLiquid) {
  Room &cellar = MakeRoomAt(5, Vec());
  GameObject &barrel = setUp(u"barrels");
  barrel.room = 5;
  // Wine has the largest amount, 7, and goes in second, so a pick of the first or the last entry
  // would give the wrong liquid.
  Put(barrel, STORAGE_STOCK, u"water", 3);
  Put(barrel, STORAGE_STOCK, u"wine", 7);
  Put(barrel, STORAGE_STOCK, u"lager", 5);
  barrel.changeCondition(-barrel.maxCondition, false);
  // One to four wine stains of at least 0.9, and the cellar's cleaning posted.
  const std::vector<SpawnedStain> spill = TakeStains(cellar);
  ASSERT_GE(spill.size(), 1u);
  EXPECT_LE(spill.size(), 4u);
  for (const SpawnedStain &s : spill) {
    EXPECT_EQ(s.room, 5);
    EXPECT_EQ(s.kind, 5);
    EXPECT_GE(s.size, 0.9f);
  }
  EXPECT_TRUE(HasCleaningTask(cellar));
}

TEST_F(Fire, PuttingOutStopsTheParticlesAndChecksTheTavernFire) {
  GameObject &g = neighbour();
  GameObject &other = neighbour(Vec(-1, 0, 0));
  g.setOnFire();
  other.setOnFire();
  ASSERT_EQ(g.particleSlots.count(), 2);
  EXPECT_EQ(tavernFire.active, 1);
  // Taken after both fires are lit, so that only effects added by extinguish() are counted.
  const Int effects = effectList.count();
  g.extinguish();
  EXPECT_FALSE(g.varBool(u"onFire"));
  EXPECT_EQ(g.particleSlots.count(), 0);
  EXPECT_EQ(effectList.count(), effects + 1);  // the smoke puff
  EXPECT_EQ(tavernFire.active, 1);  // the other one still burns
  other.extinguish();
  EXPECT_EQ(tavernFire.active, 0);
}

TEST_F(Fire, SettingAlightStartsTheTavernFireAndBreakingUnseatsItsSitters) {
  // The registry has to be built before findAction() can return the prototype that the sitters'
  // actions are compared with.
  buildActionRegistry();
  const ActionBase *startle = findAction(String(u"reactToDestruction"));
  ASSERT_NE(startle, nullptr);
  GameObject &table = setUp(u"tables, flammable");
  EXPECT_EQ(tavernFire.active, 0);
  table.setOnFire();
  EXPECT_EQ(tavernFire.active, 1);

  TestCharacter sitter, neighbour;
  sitter.setId(UID(3, 0, 0, 0));
  neighbour.setId(UID(4, 0, 0, 0));
  GameObject &own = chair(Vec(1, 0, 0));
  // A sitter is recorded twice, in the seat and in the chair's user list. Breaking has to clear
  // both.
  own.seats[0].user.set(&sitter);
  own.users.New().set(&sitter);
  GameObject &linked = chair(Vec(-1, 0, 0));
  linked.seats[0].user.set(&neighbour);
  linked.users.New().set(&neighbour);
  // The link goes both ways: the table lists the chair and the chair names its table. The other
  // chair is not linked, so the table's breaking is tested on this one.
  table.linkedChairs.New() = &linked;
  linked.table = &table;
  own.changeCondition(-own.maxCondition, false);
  ASSERT_EQ(sitter.ai.actions.count(), 1);
  EXPECT_EQ(sitter.ai.actions[0].prototype, startle);
  // The first chair broke alone, so the sitter on the linked chair is not disturbed yet.
  EXPECT_EQ(neighbour.ai.actions.count(), 0);
  EXPECT_EQ(own.users.count(), 0);
  EXPECT_FALSE(own.seats[0].user.get());
  // A breaking table sends the sitters of its chairs off too.
  table.changeCondition(-table.maxCondition, false);
  ASSERT_EQ(neighbour.ai.actions.count(), 1);
  EXPECT_EQ(neighbour.ai.actions[0].prototype, startle);
  EXPECT_EQ(linked.users.count(), 0);
}

}  // namespace
}  // namespace FurnitureTest
