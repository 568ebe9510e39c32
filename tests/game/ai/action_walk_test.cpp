// An Action walking its owner to the target: held attention, stuck checks, targets out of reach,
// arrival in the wrong room and a target that vanished, over ground laid for each walk. The
// owners have no physical body: their path searches start at the origin.
#include <memory>

#include "game/characters/guest.h"
#include "game/objects/floor_tile.h"
#include "tests/game/ai/ai_fixture.h"
#include "tests/support/path_floor_world.h"

namespace AITest {
namespace {
using Ko::Test::GroundRect;
// Ground from the origin past the walk point at (5, 0, 0).
constexpr GroundRect Whole{-1, -1, 6, 1};
// Ground from the origin to x = end, and an island under the walk point: the way ends there.
std::vector<GroundRect> EndsAt(Flt end) { return {{-1, -1, end + 0.16f, 1}, {4.5f, -1, 6, 1}}; }

class Walk : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    // A tenant's two needs: the Action serves the second.
    Memc<Need> &needs = owner_.requirements.needs;
    needs.clear();
    needs.New().key = u"Fun";
    needs.New().key = u"SleepTenant";
    owner_.room = 1;
    spot_.at = Vec(5, 0, 0);
    spot_.room = 1;
  }

  Action &startOn(TulObject &target) {
    Action &action = owner_.ai.pushAction();
    action.setup(kind_, owner_);
    action.setTarget(&target);
    action.setRequirement(&owner_.requirements.needs.last());
    EXPECT_TRUE(action.start(false));
    return action;
  }
  // The path manager's world over just this ground (none: no way anywhere).
  void ground(const std::vector<GroundRect> &rects) {
    if (rects.empty()) pathManager.del();
    else ASSERT_TRUE(paths_.lay(rects));
  }
  void frames(int n, Dbl hours_each) {
    for (int i = 0; i < n; ++i) {
      Advance(hours_each);
      owner_.ai.update();
    }
  }

  Person<::Guest> owner_;
  Spot spot_;
  Counting kind_;
  Ko::Test::PathFloorWorld paths_;
};

TEST_F(Walk, HeldAttentionKeepsTheOwnerUntilTheCountdownIsBelowZero) {
  // 0.1 hours of attention at 0.04 hours a frame: below zero in the third frame, free in the fourth.
  Clock(10.0, 0.04f);
  kind_.walksToTarget = 0;
  Guest entertainer;
  owner_.attention.set(&entertainer);
  owner_.attentionHours = 0.1f;
  startOn(spot_);
  for (int frame = 1; frame <= 3; ++frame) {
    owner_.ai.update();
    EXPECT_EQ(kind_.performs, 0) << "frame " << frame;
  }
  EXPECT_FALSE(owner_.attention.valid());
  owner_.ai.update();
  EXPECT_EQ(kind_.performs, 1);
}

struct WalkCase {
  const char *name;
  std::vector<GroundRect> ground;
  Vec owner;
  Int targetRoom;
  bool floorTile;
  bool vanish;
  Dbl hoursEach;
  Vec step;  // how far the owner gets each frame
  int frames;
  int fails;
  bool running;
  const char *logged;
  int loggedTimes;
  Vec target = Vec(5, 0, 0);
  bool toAndFro = false;  // the step goes back and forth, as others shove the owner
};

TEST_F(Walk, OutcomesOfTheWay) {
  const Vec o(0, 0, 0), near(4.5f, 0, 0);
  const WalkCase cases[] = {
      // Ten stuck checks re-path; the eleventh fails the Action.
      {"ten stuck", {Whole}, o, 1, false, false, 0.06, {}, 11, 0, true, "Stuck, path recalucted. Action: ", 10},
      {"eleven stuck", {Whole}, o, 1, false, false, 0.06, {}, 12, 1, false, "Stuck, path recalucted. Action: ", 11},
      // An owner that gets 0.2 or further between two checks is not stuck.
      {"moving", {Whole}, o, 1, false, false, 0.06, Vec(0.25f, 0, 0), 12, 0, true, "Stuck", 0},
      // One shoved to and fro as far between two checks, but never nearer along its way, is
      // stuck after six checks without a gain: in a doorway jam, say.
      {"shoved to and fro", {Whole}, o, 1, false, false, 0.06, Vec(0.3f, 0, 0), 13, 0, true,
       "Stuck, path recalucted. Action: ", 2, Vec(5, 0, 0), true},
      // No way found at all from where the owner stands: stuck as well, not held there for good
      // (counted from the first frame, where a walking owner starts its walk).
      {"no path, ten stuck", {}, o, 1, false, false, 0.06, {}, 10, 0, true, "Stuck, path recalucted. Action: ", 10},
      {"no path, eleven stuck", {}, o, 1, false, false, 0.06, {}, 11, 1, false, "Stuck, path recalucted. Action: ", 11},
      {"path ends short", EndsAt(3), o, 1, false, false, 0.0, {}, 1, 1, false, "Start action", 1},
      {"short of a floor tile", EndsAt(3), o, 1, true, false, 0.0, {}, 5, 0, true, "Start action", 1},
      {"other room, two points left", {Whole}, near, 2, false, false, 0.0, {}, 3, 0, true, "Error room id:-1 id2 2",
       3},
      // A target where the search starts: the way is that one point.
      {"other room, one point left", {Whole}, Vec(0.5f, 0, 0), 2, false, false, 0.0, {}, 1, 1, false, "Error room id",
       0, o},
      {"target vanished", {Whole}, o, 1, false, true, 0.0, {}, 1, 1, false, "Action failed:", 1},
  };
  for (const WalkCase &c : cases) {
    SCOPED_TRACE(c.name);
    Counting kind;
    Guest owner;
    owner.room = 1;
    owner.at = c.owner;
    ground(c.ground);
    if (HasFatalFailure()) return;
    auto tile = std::make_unique<FloorTile>();
    tile->setId(UID().makeNew());
    tile->placement.pos = c.target;
    tile->room = c.targetRoom;
    Spot spot;
    spot.at = c.target;
    spot.room = c.targetRoom;
    TulObject &target = c.floorTile ? static_cast<TulObject &>(*tile) : spot;
    Action &action = owner.ai.pushAction();
    action.setup(kind, owner);
    action.setTarget(&target);
    ASSERT_TRUE(action.start(false));
    if (c.vanish) spot.setId(UID().makeNew());
    for (int i = 0; i < c.frames; ++i) {
      Advance(c.hoursEach);
      owner.at += c.toAndFro && i % 2 ? -c.step : c.step;
      owner.ai.update();
    }
    EXPECT_EQ(kind.fails, c.fails);
    EXPECT_EQ(kind.performs, 0);
    EXPECT_EQ(Logged(owner, c.logged), c.loggedTimes);
    // A failed Action is marked finished and goes at its next update.
    ASSERT_EQ(owner.ai.actions.count(), 1);
    EXPECT_EQ(owner.ai.actions[0].finished, c.running ? 0 : 1);
    owner.ai.update();
    EXPECT_EQ(owner.ai.actions.count(), c.running ? 1 : 0);
  }
}

TEST_F(Walk, AnIdleStrollThatGetsStuckIsGivenUpAtItsFirstStuckCheck) {
  ASSERT_NO_FATAL_FAILURE(ground({Whole}));
  Action &action = startOn(spot_);
  action.interruptible = 1;
  frames(3, 0.06);
  EXPECT_EQ(Logged(owner_, "Stuck, path recalucted. Action: "), 1);
  EXPECT_EQ(kind_.fails, 1);
}

TEST_F(Walk, ABodyShovedToAndFroCountsAsStuckAndAnIdleStrollIsGivenUpThen) {
  // The body is carried 0.3 one way and back every check: it moves, but gets nowhere. After six
  // checks within a metre of one spot it is stuck: a stroll is given up, a walk to work is
  // walked again, passing through the others (and so on every six checks).
  ASSERT_NO_FATAL_FAILURE(ground({Whole}));
  for (const Byte idle : {Byte(1), Byte(0)}) {
    SCOPED_TRACE(int(idle));
    Counting kind;
    Person<::Guest> owner;
    owner.room = 1;
    Action &action = owner.ai.pushAction();
    action.setup(kind, owner);
    action.setTarget(&spot_);
    ASSERT_TRUE(action.start(false));
    action.interruptible = idle;
    Int frame = 0;
    for (; frame < 20 && !action.finished; ++frame) {
      owner.at = Vec(frame % 2 ? 0.3f : 0.0f, 0, 0);
      Advance(0.06);
      owner.ai.update();
    }
    if (idle) {
      EXPECT_EQ(kind.fails, 1);
      EXPECT_EQ(Logged(owner, "Stuck, path recalucted. Action: "), 1);
      EXPECT_EQ(Logged(owner, "Failing: Forever Stuck"), 1);
      EXPECT_EQ(frame, 8);  // its first check past six in place
    } else {
      EXPECT_EQ(kind.fails, 0);
      EXPECT_FALSE(action.finished);
      EXPECT_EQ(Logged(owner, "Stuck, path recalucted. Action: "), 2);
    }
  }
}

TEST_F(Walk, ABodyThatHaltsAtTheEndOfAWayWithinReachHasArrivedInItsRoomOnly) {
  // The path ends within reach of the target (1.0), but the body halts 0.1 short of its end, as
  // one stopping within its radius of the end does, and 1.05 from the target: as near as it can
  // come. In the target's room it has arrived; in another it is watched as a stuck one, and
  // fails after ten re-walks.
  ASSERT_NO_FATAL_FAILURE(ground(EndsAt(4.1f)));
  Memc<Vec> way;
  ASSERT_TRUE(pathManager.findPath(Vec(), spot_.at, way));
  const Vec end = way.last();
  ASSERT_GT(Dist(end, spot_.at), 0.9f);
  ASSERT_LE(Dist(end, spot_.at), 0.99f);
  for (const Int room : {1, 2}) {
    SCOPED_TRACE(room);
    Counting kind;
    Person<::Guest> owner;
    owner.room = 1;
    owner.at = end - Vec(0.1f, 0, 0);
    spot_.room = room;
    Action &action = owner.ai.pushAction();
    action.setup(kind, owner);
    action.setTarget(&spot_);
    ASSERT_TRUE(action.start(false));
    for (int frame = 0; frame < 13 && !action.finished && !action.performed; ++frame) {
      owner.stopMove();
      Advance(0.06);
      owner.ai.update();
    }
    EXPECT_EQ(kind.performs, room == 1 ? 1 : 0);
    EXPECT_EQ(kind.fails, room == 1 ? 0 : 1);
    EXPECT_EQ(Logged(owner, "Stuck"), room == 1 ? 0 : 11);
    EXPECT_EQ(Logged(owner, "Cant find path"), 0);
  }
}

TEST_F(Walk, AStandingTargetsRoomIsTheFloorItStandsOnNotTheOneItLastWalkedIn) {
  // The client stands where he was led, his room still the one of his last walk: the walker
  // that reaches him in the room he stands in has arrived.
  const Vec t(5, 0, 0), near(4.5f, 0, 0);
  for (const Vec &cell : {t, near}) FloorTiles(CellKey::fromPosition(cell))->room = 1;
  Counting kind;
  Guest owner, client;
  owner.room = 1;
  owner.at = near;
  client.at = t;
  client.room = 2;
  ASSERT_NO_FATAL_FAILURE(ground({Whole}));
  Action &action = owner.ai.pushAction();
  action.setup(kind, owner);
  action.setTarget(&client);
  ASSERT_TRUE(action.start(false));
  owner.ai.update();
  FloorTiles.clear();
  EXPECT_EQ(kind.performs, 1);
  EXPECT_EQ(kind.fails, 0);
  EXPECT_EQ(client.room, 1);
}

TEST_F(Walk, StuckForGoodDropsTheRequirementAndAFoundPathStillShortOfItAsksTheKind) {
  ASSERT_NO_FATAL_FAILURE(ground({Whole}));
  startOn(spot_);
  frames(13, 0.06);
  ASSERT_EQ(owner_.requirements.needs.count(), 1);  // the served need went, the other stays
  EXPECT_EQ(std::string(String8(owner_.requirements.needs[0].key)()), "Fun");
  EXPECT_EQ(kind_.fails, 1);
  EXPECT_EQ(kind_.interrupts, 0);

  // The kind is asked about an unreachable target, but its answer does not keep the Action.
  Counting kept;
  kept.interruptAnswer = true;
  ASSERT_NO_FATAL_FAILURE(ground(EndsAt(1)));
  owner_.stopMove();
  Action &action = owner_.ai.pushAction();
  action.setup(kept, owner_);
  action.setTarget(&spot_);
  ASSERT_TRUE(action.start(false));
  owner_.ai.update();
  owner_.ai.update();
  EXPECT_EQ(kept.interrupts, 1);
  EXPECT_EQ(kept.fails, 1);
  EXPECT_EQ(owner_.ai.actions.count(), 0);
}

TEST_F(Walk, AVanishedTargetThatTheKindReplacesKeepsTheActionAndOnePassArrives) {
  Counting kind;
  kind.interruptAnswer = true;
  owner_.at = Vec(4.8f, 0, 0);
  ASSERT_NO_FATAL_FAILURE(ground({Whole}));
  Action &action = owner_.ai.pushAction();
  action.setup(kind, owner_);
  action.setTarget(&spot_);
  ASSERT_TRUE(action.start(false));
  Spot moved;
  moved.at = spot_.at;
  moved.room = 1;
  spot_.setId(UID().makeNew());
  owner_.ai.update();
  EXPECT_EQ(kind.fails, 0);
  ASSERT_EQ(owner_.ai.actions.count(), 1);
  // What an interrupt would do: aim at another target.
  owner_.ai.actions[0].setTarget(&moved);
  owner_.ai.update();
  EXPECT_EQ(owner_.ai.actions[0].arrived, 1);
  EXPECT_EQ(kind.performs, 1);
}
}  // namespace
}  // namespace AITest
