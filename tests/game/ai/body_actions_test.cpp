// The kinds around bodies and blows: the attack a fighter throws, carrying a body out, dying and
// dropping a body at once.
#include <vector>

#include "engine/graphics/material.h"
#include "engine/physics/physics.h"
#include "game/ai/fighting_module.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/stain.h"
#include "tests/game/characters/guest_fixture.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/test_character.h"

namespace GuestTest {
namespace {

// Fixture that gives a test the task registry, default materials and one worker, carrier_, to do
// the carrying. The tests fill process-wide lists of tasks, targets, objects and tiles, so
// TearDown empties them before the base fixture goes.
class Bodies : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    buildTaskRegistry();
    // The stains' materials as default ones, as the manifest's images stand in.
    Materials.setLoadUser(
        [](Material &m, const String &name, void *) {
          // The result tells the cache whether a placeholder of that name exists, so an unknown
          // material name still counts as a failed load.
          m = Material();
          return Ko::Test::PlaceholderAssets::Find("Material", name) != nullptr;
        },
        nullptr);
    carrier_.setId(UID().makeNew());
    carrier_.ai.bindOwner(&carrier_);
    carrier_.setDefaultState(String(u"working"));
  }
  void TearDown() override {
    taskManager.clear();
    virtualTargets.clear();
    GameObjects.clear();
    FloorTiles.clear();
    Materials.lock();
    Materials.freeAll();
    Materials.unlock();
    // The material cache outlives the fixture. Without this loader, which reads by name, later
    // tests would still be handed default materials.
    Materials.setLoadUser([](Material &m, const String &name, void *) { return m.load(name); }, nullptr);
    GuestFixture::TearDown();
  }
  // An Action of the key on the character, set up and started.
  static Action &Started(Character &who, const char16_t *key, Bool *begun = nullptr) {
    // The action is returned even when its start fails, so begun is how a caller learns of a
    // refusal. The reference points into the character's own action list and must not be used once
    // that list is cleared.
    Action &action = who.ai.pushAction();
    action.setup(*findAction(String(key)), who);
    const Bool ok = action.start(true);
    if (begun) *begun = ok;
    return action;
  }
  // Finds the first pickup task in the body's own list, passing over references whose task is
  // gone, and gives null when there is none.
  static Task *PickupOf(Character &body) {
    for (Int i = 0; i < body.tasks.count(); ++i)
      if (Task *t = body.tasks[i].get(); t && Equal(t->prototype->key, u"pickupBody")) return t;
    return nullptr;
  }
  static std::string State(const Character &c) { return Text(c.ai.state.currentKeyText()); }
  TestWorker carrier_;
};

TEST_F(Bodies, TheDeadAreCarriedFartherOutThanTheUnconscious) {
  for (Bool dead : {true, false}) {
    Guest &body = Visitor(&Person("body"));
    body.dead = dead;
    // The spot to carry the body to may differ from one start to the next, so twenty starts are
    // held against the allowed box.
    for (int i = 0; i < 20; ++i) {
      carrier_.carriedPerson.set(&body);
      Bool begun = false;
      Action &carry = Started(carrier_, u"carryBody", &begun);
      ASSERT_TRUE(begun);
      const Vec at = carry.target.get()->pos();
      EXPECT_FLOAT_EQ(at.y, 0);
      EXPECT_FLOAT_EQ(carry.reach, 0.4f);
      // The two boxes do not overlap: a dead body goes at least 8 out along negative z, an
      // unconscious one at most 6.
      if (dead) {
        EXPECT_TRUE(at.x >= -5 && at.x <= -3 && at.z >= -10 && at.z <= -8) << at.x << " " << at.z;
      } else {
        EXPECT_TRUE(at.x >= -2 && at.x <= 2 && at.z >= -6 && at.z <= -2) << at.x << " " << at.z;
      }
      carrier_.ai.actions.clear();
    }
    Guests.clear();
  }
  // Nobody in the arms: nothing to carry.
  carrier_.carriedPerson.clear();
  // Starts as true, so that the false below must have been written by the refused start.
  Bool begun = true;
  Started(carrier_, u"carryBody", &begun);
  EXPECT_FALSE(begun);
}

TEST_F(Bodies, ALaidDownBodyPassesOutAndAGuestLeavesOrGoesBackToItsRoom) {
  // One kind of body and the default state it should end with: a guest without a room (-1) leaves,
  // a guest renting room 2 goes back to it, and a worker keeps its work.
  struct Row {
    bool guest;
    Int rentedRoom;
    const char *defaultState;
  } rows[] = {{true, -1, "leavingGuest"}, {true, 2, "rent"}, {false, -1, "working"}};
  for (const Row &row : rows) {
    TestWorker workerBody;
    workerBody.setId(UID().makeNew());
    workerBody.ai.bindOwner(&workerBody);
    workerBody.setDefaultState(String(u"working"));
    // The worker stands in unless the row asks for a guest.
    Character *body = &workerBody;
    if (row.guest) {
      Guest &g = Visitor(&Person("carried"));
      g.rentedRoom = row.rentedRoom;
      // One entry to begin with, so that the count of 0 at the end shows that it was removed.
      g.tenantEntries.New();
      body = &g;
    }
    // The carrying is recorded on both sides, as the body's partner and as the carrier's
    // carriedPerson. Laying the body down has to undo both, or one would still point at the other.
    body->ai.state.switchTo(String(u"carried"), false);
    body->ai.state.partner.set(&carrier_);
    carrier_.carriedPerson.set(body);
    Task &pickup = taskManager.post(**taskRegistry.find(String(u"pickupBody")));
    Action &carry = Started(carrier_, u"carryBody");
    // The task is tied to the action after the start and before perform, which is the step that
    // closes it.
    carry.setTask(&pickup);
    ASSERT_TRUE(carry.prototype->perform(carry));
    // Checked before finish runs: the pickup is already over once the body is being laid down,
    // while the body changes its state in finish.
    EXPECT_TRUE(pickup.finished && pickup.blocked);
    EXPECT_FLOAT_EQ(carry.waitTimer, 2.4f);
    carry.prototype->finish(carry);
    EXPECT_EQ(State(*body), "passedOut") << row.defaultState;
    EXPECT_EQ(Text(body->defaultState), row.defaultState);
    EXPECT_FALSE(carrier_.carriedPerson.valid());
    EXPECT_FALSE(body->ai.state.partner.valid());
    // A worker gives null here and has no tenant entries to check.
    if (Guest *g = asGuest(body)) {
      EXPECT_EQ(g->tenantEntries.count(), 0);
    }
    carrier_.ai.actions.clear();
    Guests.clear();
  }
}

TEST_F(Bodies, ADroppedBodyGetsAFreshPickupTask) {
  Guest &g = Visitor(&Person("dropped"));
  // A rented room makes "rent" the default state expected after the drop.
  g.rentedRoom = 4;
  g.ai.state.switchTo(String(u"carried"), false);
  g.ai.state.partner.set(&carrier_);
  carrier_.carriedPerson.set(&g);
  Bool begun = false;
  Action &drop = Started(carrier_, u"dropBody", &begun);
  ASSERT_TRUE(begun);
  ASSERT_TRUE(drop.prototype->perform(drop));
  EXPECT_FLOAT_EQ(drop.waitTimer, 2.4f);
  EXPECT_TRUE(drop.prototype->finish(drop));
  // Unlike carrying a body out, which closes its pickup task, a drop leaves the body with an open
  // one, so that it can be picked up again.
  Task *pickup = PickupOf(g);
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->character.get(), &g);
  EXPECT_FALSE(pickup->finished);
  EXPECT_EQ(State(g), "passedOut");
  EXPECT_EQ(Text(g.defaultState), "rent");
  EXPECT_FALSE(carrier_.carriedPerson.valid());
  // With empty arms a drop never begins.
  carrier_.ai.actions.clear();
  // begun is still true from the first drop, so the false below comes from this start.
  Started(carrier_, u"dropBody", &begun);
  EXPECT_FALSE(begun);
}

TEST_F(Bodies, AWaiterWalkingToADyingGuestFailsAndTheOrderTaskIsFinished) {
  Guest &g = Visitor(&Person("victim"));
  TestWorker waiter;
  waiter.setId(UID().makeNew());
  waiter.ai.bindOwner(&waiter);
  Task &order = taskManager.post(*findTaskClass("Task_Geust_Order"));
  // The order and the guest know each other: the task names its character and the guest lists the
  // task. The death has to cut both links.
  order.character.set(&g);
  order.assignedWorker.set(&waiter);
  g.tasks.New().set(&order);
  // This action is set up but not started, so what marks it finished is the death of its target.
  Action &walk = waiter.ai.pushAction();
  walk.setup(*findAction(String(u"doNothing")), waiter);
  walk.setTarget(&g);
  walk.setTask(&order);
  Action &other = waiter.ai.pushAction();  // aimed elsewhere: untouched
  other.setup(*findAction(String(u"doNothing")), waiter);
  // A single need, so that the empty list below means something.
  g.needs.New();

  Bool begun = false;
  // Starting to die is enough for everything checked below; perform and finish are not run.
  Started(g, u"die", &begun);
  ASSERT_TRUE(begun);
  EXPECT_TRUE(g.dead);
  EXPECT_TRUE(walk.finished);
  EXPECT_FALSE(other.finished);
  EXPECT_TRUE(order.finished);
  EXPECT_FALSE(order.character.valid());
  EXPECT_EQ(g.tasks.count(), 0);
  EXPECT_EQ(g.needs.count(), 0);
}

TEST_F(Bodies, OnlyBleedingLeavesTwoOrThreeStains) {
  // The stains are trigger boxes of the physics.
  Physics.create(u"Bin", 1, false);
  Room &room = *Rooms.getOrCreate(3);
  room.id = 3;
  for (const char16_t *cause : {u"", u"Poison", u"Bleed"}) {
    // The room's entries refer to stains that ownedStains holds, so the entries go first. Emptying
    // both lets the next cause start from a room without stains.
    room.stains.clear();
    room.ownedStains.clear();
    Guest &g = Visitor(&Person("bleeder"));
    g.room = 3;
    // The guest and the tile under it both get room 3, the room that the stains are expected to
    // name.
    const CellKey cell = CellKey::fromPosition(static_cast<const TulObject &>(g).pos());
    FloorTiles(cell)->room = 3;
    Action &die = g.ai.pushAction();
    die.setup(*findAction(String(u"die")), g);
    // The cause has to be in place between setup and start, which is why Started is not used here.
    die.extra.text = cause;
    ASSERT_TRUE(die.start(true));
    ASSERT_TRUE(die.prototype->perform(die));
    // The wait is the same 4 whatever the cause; the stains are what differs.
    EXPECT_FLOAT_EQ(die.waitTimer, 4.0f);
    if (Equal(String(cause), u"Bleed", true)) {
      ASSERT_GE(room.ownedStains.size(), 2u);
      EXPECT_LE(room.ownedStains.size(), 3u);
      for (const auto &s : room.ownedStains) {
        EXPECT_EQ(s->kind, 1);
        EXPECT_EQ(s->room, 3);
        EXPECT_GE(s->size, 0.7f);
      }
    } else {
      EXPECT_TRUE(room.ownedStains.empty()) << Text(String(cause));
    }
    Guests.clear();
  }
  // The stains go before Physics.del, since their trigger boxes belong to the physics that it
  // takes down.
  room.stains.clear();
  room.ownedStains.clear();
  Physics.del();
}

TEST_F(Bodies, ASeatedGuestThatDiesIsReleasedAndEndsDeadWithAPickupTask) {
  const ActionBase &dying = *findAction(String(u"die"));
  // keepsTargets belongs to the prototype shared by all deaths, while releaseTargets belongs to
  // one action. The test watches that a seated death changes the second and leaves the first
  // alone.
  ASSERT_EQ(dying.keepsTargets, 1);
  GameObject &stool = GameObjects.New();
  stool.setId(UID().makeNew());
  Guest &seated = Visitor(&Person("seated"));
  // The seat is linked from both ends, and the start of the death must clear both.
  seated.usedObject.set(&stool);
  stool.users.New().set(&seated);
  Action &die = Started(seated, u"die");
  EXPECT_EQ(die.releaseTargets, 1);
  EXPECT_FALSE(seated.usedObject.valid());
  EXPECT_EQ(stool.users.count(), 0);
  // The prototype keeps its settings for the next death.
  EXPECT_EQ(dying.keepsTargets, 1);
  // A guest without a seat gets 0, so the 1 above comes from having been seated.
  Guest &standing = Visitor(&Person("standing"));
  EXPECT_EQ(Started(standing, u"die").releaseTargets, 0);

  ASSERT_TRUE(die.prototype->perform(die));
  // Finishing empties the guest's action list, die included, so die must not be read after this.
  die.prototype->finish(die);  // the action goes with the others
  EXPECT_EQ(State(seated), "dead");
  EXPECT_EQ(seated.ai.actions.count(), 0);
  Task *pickup = PickupOf(seated);
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->character.get(), &seated);
}

TEST_F(Bodies, AnAttackTickStartsABlowThatArmsTheAttackingState) {
  Guest &a = Visitor(&Person("hitter"));
  Guest &b = Visitor(&Person("hit"));
  // Half a unit away, which is inside the blow's reach of 0.7 checked below.
  b.skeleton.root.matrix.pos = Vec(0.5f, 0, 0);
  for (Guest *g : {&a, &b}) {
    g->fightingModule()->initGuest(*g, false);
    g->ai.state.switchTo(String(u"fightingGuest"), false);
  }
  FightingModule &m = *a.fightingModule(), &o = *b.fightingModule();
  // The tick needs just the attacker's side of the pairing; o is not pointed back at m.
  m.opponent.set(&o);
  gameClock.timeUnits += 10;
  m.attackTick();
  ASSERT_EQ(a.ai.actions.count(), 1);
  Action &attack = a.ai.actions[0];
  EXPECT_EQ(Text(attack.prototype->key), "attack");
  EXPECT_EQ(attack.attackerModule, &m);
  EXPECT_EQ(attack.opponentModule, &o);
  EXPECT_EQ(attack.target.get(), static_cast<TulObject *>(&b));
  EXPECT_EQ(attack.extra.number, 5);
  EXPECT_FLOAT_EQ(attack.reach, 0.7f);
  ASSERT_TRUE(attack.prototype->perform(attack));
  attack.prototype->finish(attack);
  // The blow reaches the fighting module in finish, which makes attacking its current state.
  EXPECT_EQ(m.current, &m.attacking);
  ASSERT_NE(m.attacking.attack, nullptr);
  // An index of 0 or more shows that the chosen attack comes from the module's own list.
  EXPECT_GE(m.attacks.index(m.attacking.attack), 0);

  // An opponent that left the fight between begin and perform stops the blow there.
  m.current = &m.defending;
  a.ai.actions.clear();
  gameClock.timeUnits += 10;
  m.attackTick();
  ASSERT_EQ(a.ai.actions.count(), 1);
  // The opponent drops out after the tick has started the blow and before it is performed.
  o.setFightable(false);
  EXPECT_FALSE(a.ai.actions[0].prototype->perform(a.ai.actions[0]));
  // finish is called although perform refused, and it must leave the module's state as it was.
  a.ai.actions[0].prototype->finish(a.ai.actions[0]);
  EXPECT_EQ(m.current, &m.defending);
}
}  // namespace
}  // namespace GuestTest
