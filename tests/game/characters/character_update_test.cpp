// A character's frame with a body: the grounds, rooms by the floor under it, idle sounds by mood,
// what stands while the game is paused, stepping aside, and the stuck characters' controller.
#include <vector>

#include "game/base/cell_key.h"
#include "game/objects/floor_tile.h"
#include "game/objects/slots.h"
#include "game/objects/wall.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {
using ChrTest::kFrame;

// A guest that notes every room change it is told of.
class RoomGuest : public Guest {
 public:
  void onRoomChanged(Int previous) override { changes.push_back(previous); }
  std::vector<Int> changes;
};

class Frames : public ChrTest::BodyTest, public GuestTools {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    Reset();
    buildActionRegistry();
    InstallStandIns();
    runClock();
  }
  void TearDown() override {
    FloorTiles.clear();
    Reset();
    BodyTest::TearDown();
  }
  // One frame of the engine's and the game's clocks, then the character's own.
  static Bool Step(Character &c) {
    tick();
    return c.update();
  }
  static Matrix Facing(const Vec &at, const Vec &forward) {
    Matrix m;
    m.setPosDirUp(at, forward, Vec(0, 1, 0));
    return m;
  }
  // A guest of the world's list, as the tavern keeps them.
  Guest &listed(const Matrix &at) {
    Object o;
    ChrAssets::MakeObject(o, &mesh, at);
    Guest &g = Guests.New();
    g.create(o);
    return g;
  }
};

TEST_F(Frames, TheGroundsHoldTheCharacterInside) {
  Guest &g = make<Guest>();
  struct Case {
    Vec from;
    Vec to;
  };
  const Case cases[] = {{Vec(3, -11, 4), Vec(3, 1, 4)},   {Vec(40, 0, 0), Vec(31, 0, 0)},
                        {Vec(-33, 0, 0), Vec(-31, 0, 0)}, {Vec(0, 0, 32.5f), Vec(0, 0, 31)},
                        {Vec(0, 0, -40), Vec(0, 0, -31)}, {Vec(32, 0, -32), Vec(32, 0, -32)}};
  for (const Case &c : cases) {
    g.pos(c.from);
    Step(g);
    const Vec at = g.pos();
    EXPECT_NEAR(at.x, c.to.x, 0.05f) << c.from.x;
    EXPECT_NEAR(at.z, c.to.z, 0.05f) << c.from.z;
    if (c.from.y < -10) {
      EXPECT_NEAR(at.y, 1.0f, 0.05f);
    }
  }
}

TEST_F(Frames, TheRoomChangesOnlyBetweenTilesAndIsToldFromOutside) {
  RoomGuest &g = make<RoomGuest>();
  const Vec inside(1, 0, 1), outside(9, 0, 9), next(3.5f, 0, 1);
  FloorTiles.getOrCreate(CellKey::fromPosition(inside))->room = 3;
  FloorTiles.getOrCreate(CellKey::fromPosition(next))->room = 4;
  auto walkTo = [&](const Vec &at) {
    g.pos(at);
    g.moveState = MOVE_FOLLOWING;
    Step(g);
  };
  walkTo(outside);
  EXPECT_EQ(g.roomId(), -1);
  walkTo(inside);
  EXPECT_EQ(g.roomId(), 3);
  walkTo(next);
  EXPECT_EQ(g.roomId(), 4);
  walkTo(outside);
  EXPECT_EQ(g.roomId(), -1);
  walkTo(inside);
  // Leaving tells nothing; entering tells where the guest came from.
  EXPECT_EQ(g.changes, (std::vector<Int>{-1, 3, -1}));
  // Standing still, the room is not looked at.
  g.pos(next);
  g.moveState = MOVE_IDLE;
  Step(g);
  EXPECT_EQ(g.roomId(), 3);
}

// The next wait counts from where the timer ran out.
TEST_F(Frames, AMoodOfExactlyFivePlaysNoIdleSoundYetTheTimerStartsAgain) {
  Guest &g = make<Guest>();
  // The idle step is the frame's first draw: a sound takes one before the timer's.
  for (const Flt mood : {5.0f, 6.0f, 4.0f}) {
    SCOPED_TRACE(mood);
    g.mood = mood;
    g.idleSoundTimer = 0.001f;
    Random.seed(UID(5, 6, 7, 8));
    RandomGenerator probe;
    probe.seed(UID(5, 6, 7, 8));
    if (mood != 5) probe(20u);
    const Int timer = probe(15, 45);
    Step(g);
    EXPECT_FLOAT_EQ(g.idleSoundTimer, 0.001f - gameClock.frameTime + Flt(timer));
  }
}

TEST_F(Frames, WhilePausedTheGameTimersStandAndThePullAndFadeGoOn) {
  Guest &g = make<Guest>();
  // Led by a script: its own state starts nothing (a leave would end the follow).
  g.ai.customAI = 1;
  g.pos(Vec(0, 0, 0));
  g.following = 1;
  g.followPoint = Vec(1, 0, 0);
  g.fade = 0;
  g.idleSoundTimer = 10;
  g.sidestepTimer = -1;
  g.countdown = 0.5f;
  runClock(0);
  for (int i = 0; i < 30; ++i) Step(g);
  EXPECT_EQ(g.idleSoundTimer, 10);
  EXPECT_EQ(g.sidestepTimer, -1);
  EXPECT_EQ(g.countdown, 0.5f);
  EXPECT_NEAR(g.pos().x, 30 * kFrame, 0.02f);
  EXPECT_NEAR(g.fade, 30 * kFrame, 1e-4f);
  // Running again, they count.
  runClock(1);
  Step(g);
  EXPECT_LT(g.idleSoundTimer, 10);
  EXPECT_LT(g.sidestepTimer, -1);
  EXPECT_LT(g.countdown, 0.5f);
  // The pull puts it on the point once within a frame's reach, and fading out goes down.
  g.pos(Vec(0.97f, 0, 0));
  g.fadingOut = 1;
  const Flt fade = g.fade;
  Step(g);
  EXPECT_NEAR(g.pos().x, 1, 1e-3f);
  EXPECT_LT(g.fade, fade);
}

TEST_F(Frames, WalkersSidestepEachOtherAtMostOnceInTheirTime) {
  // Two walkers face each other: each steps aside once, and from the same one again only after
  // its timer has fallen below -5.
  Guest &a = make<Guest>(Facing(Vec(0, 0, 0), Vec(0, 0, 1)));
  Guest &b = make<Guest>(Facing(Vec(0, 0, 0.45f), Vec(0, 0, -1)));
  for (Guest *g : {&a, &b}) {
    g->sidestepTimer = -0.01f;
    g->path.clear();
  }
  std::vector<int> aSteps;
  for (int frame = 0; frame < 7 * 60; ++frame) {
    const Int before = a.path.count();
    a.sidestep();
    b.sidestep();
    if (a.path.count() > before) aSteps.push_back(frame);
  }
  ASSERT_EQ(aSteps.size(), 2u);
  EXPECT_EQ(aSteps[0], 0);
  EXPECT_NEAR((aSteps[1] - aSteps[0]) * kFrame, 5.55f, 2 * kFrame);
  EXPECT_EQ(b.path.count(), 2);
  EXPECT_EQ(a.lastAvoided, &b);
  // The step goes to the right of the way and ahead.
  const Vec right = a.path[0];
  EXPECT_NEAR(right.z, 0.25f, 0.02f);
  EXPECT_NEAR(Abs(right.x), 0.25f, 0.02f);

  // With a third in the way, the two are taken in turn, never sooner than 0.55 s apart.
  Guest &c = make<Guest>(Facing(Vec(0.1f, 0, 0.4f), Vec(1, 0, 0)));
  a.sidestepTimer = -0.01f;
  a.lastAvoided = nullptr;
  aSteps.clear();
  for (int frame = 0; frame < 120; ++frame) {
    const Int before = a.path.count();
    a.sidestep();
    if (a.path.count() > before) aSteps.push_back(frame);
  }
  ASSERT_EQ(aSteps.size(), 4u);
  for (size_t i = 1; i < aSteps.size(); ++i) EXPECT_NEAR((aSteps[i] - aSteps[i - 1]) * kFrame, 0.55f, 2 * kFrame);
  EXPECT_EQ(c.path.count(), 0);

  // A seated person is passed over.
  Guest &d = make<Guest>(Facing(Vec(5, 0, 0), Vec(0, 0, 1)));
  Guest &e = make<Guest>(Facing(Vec(5, 0, 0.45f), Vec(0, 0, -1)));
  SlotSeat seat;
  e.slot = &seat;
  d.sidestepTimer = -0.01f;
  d.path.clear();
  d.sidestep();
  EXPECT_EQ(d.path.count(), 0);
  e.slot = nullptr;
}

TEST_F(Frames, ListedWalkersSeeWhoeverStandsAheadHoweverItCameThere) {
  // With every character in the world's lists the look ahead goes by a record of where the
  // capsules stand: facing another, a walker steps aside, facing empty floor it does not, and
  // one put in front of it after it looked is seen at once.
  Guest &a = listed(Facing(Vec(0, 0, 0), Vec(0, 0, 1)));
  Guest &b = listed(Facing(Vec(0, 0, 0.45f), Vec(0, 0, -1)));
  Guest &lone = listed(Facing(Vec(6, 0, 0), Vec(0, 0, 1)));
  Guest &late = listed(Facing(Vec(-6, 0, 0), Vec(0, 0, 1)));
  ASSERT_EQ(Character::alive, Guests.count());
  for (Guest *g : {&a, &b, &lone, &late}) {
    g->sidestepTimer = -0.01f;
    g->path.clear();
  }
  a.sidestep();
  b.sidestep();
  lone.sidestep();
  EXPECT_EQ(a.path.count(), 1);
  EXPECT_EQ(b.path.count(), 1);
  EXPECT_EQ(lone.path.count(), 0);
  EXPECT_EQ(a.lastAvoided, &b);
  late.pos(Vec(6, 0, 0.45f));
  lone.sidestep();
  ASSERT_EQ(lone.path.count(), 1);
  EXPECT_EQ(lone.lastAvoided, &late);
}

TEST_F(Frames, AStepAsideNeverGoesIntoAWall) {
  // Two meet in a doorway: a wall on the walker's right sends it left, walls on both sides hand
  // it to the stuck controller, and a wall farther off than the step leaves the right free.
  Guest &a = make<Guest>(Facing(Vec(0, 0, 0), Vec(0, 0, 1)));
  make<Guest>(Facing(Vec(0, 0, 0.45f), Vec(0, 0, -1)));
  const Vec side = a.matrix().x, ahead = a.matrix().z;
  auto wallAt = [](Wall &wall, const Vec &centre) {
    wall.actor.create(Box(centre - Vec(0.1f, 0, 0.1f), centre + Vec(0.1f, 2.5f, 0.1f)), 1, nullptr, true).obj(&wall);
    wall.actor.group(GROUP_WALL);
  };
  auto step = [&]() -> Int {
    a.sidestepTimer = -0.01f;
    a.lastAvoided = nullptr;
    a.path.clear();
    a.sidestep();
    return a.path.count();
  };
  {
    Wall far;
    wallAt(far, a.pos() + side * 0.9f + ahead * 0.25f);
    ASSERT_EQ(step(), 1);
    EXPECT_GT(Dot(a.path[0] - a.pos(), side), 0.1f);
  }
  Wall right, left;
  wallAt(right, a.pos() + (side + ahead) * 0.25f);
  ASSERT_EQ(step(), 1);
  EXPECT_LT(Dot(a.path[0] - a.pos(), side), -0.1f);
  EXPECT_FALSE(stuckCharacters.contains(a));
  wallAt(left, a.pos() + (ahead - side) * 0.25f);
  EXPECT_EQ(step(), 0);
  EXPECT_TRUE(stuckCharacters.contains(a));
}

TEST_F(Frames, ABlockedCharacterIsStuckUntilNobodyStandsClose) {
  Guest &a = make<Guest>(Facing(Vec(0, 0, 0), Vec(0, 0, 1)));
  Guest &b = make<Guest>(Facing(Vec(0.1f, 0, 0), Vec(0, 0, 1)));
  gameClock.timeUnits = 10;
  stuckCharacters.add(a);
  stuckCharacters.add(a);
  ASSERT_EQ(stuckCharacters.entries.count(), 1);
  EXPECT_EQ(stuckCharacters.entries[0].added, 10);
  EXPECT_EQ(a.controller.actor.group(), Int(GROUP_CHARACTER_STUCK));

  // B stays close for a while, then walks off: A is let go at the next try.
  std::vector<double> tries;
  double released = -1;
  for (int frame = 0; frame < 200 && released < 0; ++frame) {
    gameClock.timeUnits = 10 + frame * 0.05;
    if (frame == 32) b.pos(Vec(1.5f, 0, 0));
    const Flt lastTry = stuckCharacters.entries.count() ? stuckCharacters.entries[0].lastTry : 0;
    stuckCharacters.update();
    if (!stuckCharacters.contains(a)) released = gameClock.timeUnits;
    else if (stuckCharacters.entries[0].lastTry != lastTry) tries.push_back(gameClock.timeUnits);
    // Whatever else sets its group, it walks with the stuck ones while registered.
    if (released < 0) a.controller.actor.group(GROUP_CHARACTER);
  }
  ASSERT_GE(tries.size(), 2u);
  EXPECT_NEAR(tries[0], 10.5, 1e-3);
  for (size_t i = 1; i < tries.size(); ++i) EXPECT_GE(tries[i] - tries[i - 1], 0.5 - 1e-3);
  EXPECT_GT(released, 10 + 32 * 0.05);
  EXPECT_LE(released, 10 + 32 * 0.05 + 0.5 + 1e-3);
  EXPECT_EQ(a.controller.actor.group(), Int(GROUP_CHARACTER));
}

TEST_F(Frames, ACharacterLookingForTheCounterIsNeverStuckAndAGoneOneDropsOut) {
  Guest &a = make<Guest>();
  Action &find = a.ai.pushAction();
  find.setup(*findAction(String(u"guestFindCounter")), a);
  const Int group = a.controller.actor.group();
  stuckCharacters.add(a);
  EXPECT_EQ(stuckCharacters.entries.count(), 0);
  EXPECT_EQ(a.controller.actor.group(), group);

  Guest &b = make<Guest>();
  stuckCharacters.add(b);
  ASSERT_EQ(stuckCharacters.entries.count(), 1);
  b.setId(UID().makeNew());  // as at a visit's end
  stuckCharacters.update();
  EXPECT_EQ(stuckCharacters.entries.count(), 0);
}
}  // namespace
}  // namespace GuestTest
