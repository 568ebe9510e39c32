// Delayed actions start one a tick in the order they come due; virtual targets are places an
// Action walks to until they are removed.
#include <string>
#include <vector>

#include "game/objects/floor_tile.h"
#include "game/tavern/room.h"
#include "tests/game/ai/ai_fixture.h"

namespace AITest {
namespace {
// A kind that notes the extra text of every Action that starts.
class Noting : public Counting {
 public:
  // Notes the text before the base begin runs, so the list shows the order in which starts were
  // made.
  Bool begin(Action &action) const override {
    started.push_back(Text(action.extra.text));
    return ActionBase::begin(action);
  }
  // Shared by the class because begin is const; it outlives a test, so SetUp has to empty it.
  static inline std::vector<std::string> started;
};

class Delayed : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    Noting::started.clear();
  }
  // Runs the controller at that many base-speed seconds.
  void runAt(Dbl seconds) {
    // Sets the clock outright and runs the controller once, so one call is one tick, and two calls
    // with the same time are two ticks at the same moment.
    gameClock.timeUnits = seconds;
    delayedActionController.run();
  }
  Noting kind_;
};

TEST_F(Delayed, RequestsStartInTheOrderTheyComeDueOneATick) {
  Guest guest;
  gameClock.timeUnits = 0;
  // Added out of order on purpose: 20, 10, 15.
  delayedActionController.add(kind_, guest, 20, false, nullptr, String(u"twenty"));
  delayedActionController.add(kind_, guest, 10, false, nullptr, String(u"ten"));
  delayedActionController.add(kind_, guest, 15, false, nullptr, String(u"fifteen"));
  const struct {
    Dbl at;
    std::vector<std::string> started;
  } ticks[] = {
      {9.9, {}},
      {10, {"ten"}},
      {14, {"ten"}},
      {15, {"ten", "fifteen"}},
      {20, {"ten", "fifteen", "twenty"}},
  };
  // The expected lists are cumulative. At 14 nothing new starts, because the next request is due
  // at 15.
  for (const auto &t : ticks) {
    runAt(t.at);
    EXPECT_EQ(Noting::started, t.started) << t.at;
  }
  EXPECT_EQ(guest.ai.actions.count(), 3);
  EXPECT_EQ(delayedActionController.entries.count(), 0);
}

TEST_F(Delayed, TwoDueInOneTickStartInConsecutiveTicksLaterOnesAfterEarlierOnes) {
  Guest guest;
  gameClock.timeUnits = 0;
  delayedActionController.add(kind_, guest, 5, false, nullptr, String(u"first"));
  delayedActionController.add(kind_, guest, 5, false, nullptr, String(u"second"));
  delayedActionController.add(kind_, guest, 0, false, nullptr, String(u"now"));
  runAt(0);
  // Both requests for 5 are overdue at 6, yet one tick starts just the one added first. The second
  // waits for the next tick, though the clock stands still.
  runAt(6);
  EXPECT_EQ(Noting::started, (std::vector<std::string>{"now", "first"}));
  runAt(6);
  EXPECT_EQ(Noting::started, (std::vector<std::string>{"now", "first", "second"}));
}

TEST_F(Delayed, ARequestWhoseCharacterCannotActIsDropped) {
  Guest alive, dead, gone, cancelled;
  dead.dead = 1;
  gameClock.timeUnits = 0;
  delayedActionController.add(kind_, dead, 1, false, nullptr, String(u"dead"));
  delayedActionController.add(kind_, gone, 2, false, nullptr, String(u"gone"));
  delayedActionController.add(kind_, cancelled, 3, false, nullptr, String(u"cancelled"));
  // The one request here that passes true; its guest is the one whose walk must be stopped when
  // the action starts.
  delayedActionController.add(kind_, alive, 4, true, nullptr, String(u"alive"));
  // A new id after the request was made leaves the request without its character.
  gone.setId(UID().makeNew());
  delayedActionController.cancelFor(cancelled);
  // Cancelling removes its entry at once, from four to three. The dead and the gone keep theirs
  // until they come due.
  ASSERT_EQ(delayedActionController.entries.count(), 3);
  alive.moveState = MOVE_FOLLOWING;
  alive.path.add(Vec(1, 0, 0));
  // One tick for each entry left: the dead at 1, the gone at 2, and the living guest, who starts,
  // at 4.
  for (Dbl at : {1.0, 2.0, 4.0}) runAt(at);
  EXPECT_EQ(Noting::started, (std::vector<std::string>{"alive"}));
  EXPECT_EQ(dead.ai.actions.count(), 0);
  EXPECT_EQ(alive.moveState, MOVE_IDLE);
  EXPECT_EQ(alive.path.count(), 0);
  EXPECT_EQ(delayedActionController.entries.count(), 0);
}

TEST_F(Delayed, RemovingAVirtualTargetInvalidatesTheActionAimedAtIt) {
  VirtualTarget &spot = virtualTargets.add(Vec(3, 0, 4));
  // Copied, because the target and its own name are gone after remove.
  const String name = spot.name;
  EXPECT_EQ(name.length(), 24);
  EXPECT_EQ(virtualTargets.find(name), &spot);
  EXPECT_FLOAT_EQ(spot.pos().z, 4.0f);
  EXPECT_EQ(spot.roomId(), -1);
  // A room over its cell (4, 0, 4) holds it.
  Rooms.getOrCreate(7)->id = 7;
  FloorTiles(CellKey(4, 0, 4))->room = 7;
  EXPECT_EQ(spot.roomId(), 7);
  Rooms.clear();
  FloorTiles.clear();
  Guest guest;
  Action &action = guest.ai.pushAction();
  action.setup(kind_, guest);
  action.setTarget(&spot);
  EXPECT_TRUE(action.target.valid());
  virtualTargets.remove(name);
  EXPECT_FALSE(action.target.valid());
  // Another target made in the same place is not the one the Action aimed at.
  VirtualTarget &again = virtualTargets.get(name);
  EXPECT_FALSE(action.target.valid());
  EXPECT_EQ(Text(again.name), Text(name));
}
}  // namespace
}  // namespace AITest
