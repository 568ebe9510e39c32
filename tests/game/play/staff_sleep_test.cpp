// Workers sleep in the staff room's beds, on the real start-up: the played day's tavern with a
// staff room of two beds built behind it through the windows, then every worker sent on a break
// from the ring of his menu, as the player sends him. A worker on a break now and then lies
// down: he must do so in a bed of the staff room, one worker to a bed, and every one of them is
// back at work when the break is over.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/play/played_day.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/room.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

Bool InStaffRoom(const GameObject &object) {
  const Room *room = roomById(object.roomId());
  return room && room->access == ROOM_STAFF;
}

Memc<GameObject *> StaffBeds() {
  Memc<GameObject *> beds;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(u"beds") && InStaffRoom(GameObjects[i])) beds.add(&GameObjects[i]);
  return beds;
}

// Back in the working state: a worker who caught a sickness works in its sick form.
Bool AtWork(const Worker &w) {
  return Equal(w.ai.state.currentKey, u"working") || Equal(w.ai.state.currentKey, u"workingSick");
}

// The bed a sleeping worker lies on, when it stands in the staff room.
Bool SleepsInStaffBed(Worker &w) {
  const GameObject *bed = w.ai.state.object.get();
  return bed && bed->inGroup(u"beds") && InStaffRoom(*bed);
}

Bool HoldsBed(const GameObject &bed, const Worker &w) {
  for (Int i = 0; i < bed.users.count(); ++i)
    if (bed.users[i].get() == &w) return true;
  return false;
}

// The worker's ring opened where a click on him opens it, and its entry of the action clicked.
::testing::AssertionResult Choose(Play::Session &game, Worker &w, Int action) {
  interactionRing.open(&w, Vec2(0, 0));
  return SideMenuPlay::ChooseEntry(game, action);
}

TEST(StaffSleep, WorkersOnABreakSleepInTheStaffRoomsBedsOneToABedAndGoBackToWork) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = PlayedDay::SetUp(), room = PlayedDay::Steps("staff_room.steps");
  ASSERT_FALSE(setUp.empty() || room.empty()) << "a step file is missing";
  std::string error;
  // The bed unlocked as its upgrade unlocks it: a new sandbox has no points to buy it with.
  ASSERT_TRUE(game.steps(setUp + "script FurnitureUnlock('bed')\n" + room, &error)) << error;
  const Memc<GameObject *> beds = StaffBeds();
  ASSERT_EQ(beds.count(), 2) << "the staff room's beds were not placed";

  // Every worker as tired as a worker gets, then on a break by the ring's "start break" (34):
  // the break runs until the tiredness is spent, ten game hours.
  ASSERT_TRUE(game.steps("script GameSpeed(4)\nframes 2\n", &error)) << error;
  const Int staff = Workers.count();
  ASSERT_GE(staff, 3);
  for (Int i = 0; i < staff; ++i) {
    Workers[i].tiredness = 25;
    ASSERT_TRUE(Choose(game, Workers[i], 34));
    ASSERT_TRUE(Workers[i].onBreak) << "worker " << i << " did not start the break";
  }

  const size_t n = static_cast<size_t>(staff);
  std::vector<Dbl> inBed(n), elsewhere(n);
  Int mostAsleep = 0, mostOnABed = 0, sharing = 0;
  const Dbl start = gameClock.totalHours;
  const bool over = game.until(
      [&] {
        Int asleep = 0, back = 0;
        for (Int i = 0; i < staff; ++i) {
          Worker &w = Workers[i];
          if (Equal(w.ai.state.currentKey, u"sleeping")) {
            (SleepsInStaffBed(w) ? inBed : elsewhere)[size_t(i)] += gameClock.frameHours;
            // A sleeper who has let go of his bed is getting up; one whose bed holds another
            // lies on it with him.
            const GameObject *bed = w.ai.state.object.get();
            if (bed && HoldsBed(*bed, w)) ++asleep;
            else if (bed && bed->users.count()) ++sharing;
          }
          back += !w.onBreak && AtWork(w);
        }
        mostAsleep = Max(mostAsleep, asleep);
        for (const GameObject *bed : beds) mostOnABed = Max(mostOnABed, bed->users.count());
        // After the break and a night's sleep begun at its very end.
        return back == staff || gameClock.totalHours - start > 20;
      },
      200000);
  ASSERT_TRUE(over) << "the game quit";

  std::printf("slept (game hours in a staff bed / elsewhere):");
  Dbl slept = 0;
  for (Int i = 0; i < staff; ++i) {
    std::printf(" %.1f/%.1f", double(inBed[size_t(i)]), double(elsewhere[size_t(i)]));
    slept += inBed[size_t(i)];
    EXPECT_EQ(elsewhere[size_t(i)], 0) << "worker " << i << " slept outside the staff room's beds";
  }
  std::printf("; at most %d asleep; all back after %.1f game hours\n", int(mostAsleep), double(gameClock.totalHours - start));
  EXPECT_GT(slept, 0) << "nobody lay down in the staff room's beds";
  EXPECT_LE(mostAsleep, beds.count());
  EXPECT_LE(mostOnABed, 1) << "two workers on one bed";
  EXPECT_EQ(sharing, 0) << "a worker slept on a bed another held";
  for (Int i = 0; i < staff; ++i) {
    EXPECT_FALSE(Workers[i].onBreak) << "worker " << i << " is still on the break";
    EXPECT_TRUE(AtWork(Workers[i]))
        << "worker " << i << " is not back at work: state " << String8(Workers[i].ai.state.currentKey)() << ", action "
        << (Workers[i].ai.actions.count() && Workers[i].ai.actions.last().prototype
                ? String8(Workers[i].ai.actions.last().prototype->key)()
                : "none")
        << " at " << static_cast<const TulObject &>(Workers[i]).pos().x << ", " << static_cast<const TulObject &>(Workers[i]).pos().z;
  }
}
}  // namespace
