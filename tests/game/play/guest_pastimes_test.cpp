// What guests do beyond eating and drinking, on the real start-up: the played day's tavern, built,
// furnished and staffed through the windows, with the pastime's room or furniture added as the
// player adds it, and the tavern then open at the fastest speed. A guest is given the need that
// leads to the pastime, as a scenario's script gives it; the choice, the walk, the use and the
// payment are the game's own, and each step of the chain is watched in the game's state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/ai/action.h"
#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/gui/game_windows.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/game_object.h"
#include "game/play/played_day.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// Every day's sum of the category so far, in the book of income or of costs.
Int SumOf(const Map<Int, Statistic> &book, Int category) {
  const Statistic *series = book.find(category);
  if (!series) return 0;
  Flt sum = 0;
  for (Int d = 0; d < series->values.count(); ++d) sum += series->values[d];
  return Int(sum);
}
Int IncomeOf(Int category) { return SumOf(statistics.income, category); }
Int CostOf(Int category) { return SumOf(statistics.costs, category); }

Room *RoomOfType(const Char *key) {
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Equal(Rooms[i].typeKey, key)) return &Rooms[i];
  return nullptr;
}

Bool OnAction(const Character &c, const Char *key) {
  for (Int i = 0; i < c.ai.actions.count(); ++i)
    if (Equal(c.ai.actions[i].key, key)) return true;
  return false;
}

// A character's steps as "top Action/state", written once at each change; the last 3000 characters.
struct StepTrace {
  std::string text, last;
  void look(const Character &c) {
    const Action *top = c.ai.actions.count() ? &c.ai.actions[c.ai.actions.count() - 1] : nullptr;
    const std::string step = (top ? Text(top->key) : std::string("-")) + "/" + Text(c.ai.state.currentKey);
    if (step != last) text += step + "; ";
    if (text.size() > 3000) text.erase(0, text.size() - 3000);
    last = step;
    // The character's own debug lines since the last look, kept for a failure's message after
    // it has gone.
    Int from = 0;
    for (Int i = c.log.count() - 1; i >= 0; --i)
      if (Text(c.log[i]) == lastLog) {
        from = i + 1;
        break;
      }
    for (Int i = from; i < c.log.count() && log.size() < 8000; ++i) log += Text(c.log[i]) + "\n";
    if (c.log.count()) lastLog = Text(c.log.last());
  }
  std::string log, lastLog;
};

// A guest just come, before it has chosen what to do first.
Guest *NewGuest() {
  for (Int i = 0; i < Guests.count(); ++i)
    if (!Guests[i].ai.actions.count() && Guests[i].checkedResident() && Equal(Guests[i].ai.state.currentKey, u"wonderGuest"))
      return &Guests[i];
  return nullptr;
}

// Selects the guest as the current script character; a resident's key may hold '#', which
// starts a comment in a step line, so Lua's escape stands in for it (three digits, so that
// a digit after it stays a digit).
std::string SelectGuest(const Guest &g) {
  std::string key;
  for (char c : Text(g.checkedResident()->key)) key += c == '#' ? std::string("\\035") : std::string(1, c);
  return "script SetGuest('" + key + "')";
}

// A guest in the tavern who wants to sleep goes to the counter and asks for a room; the innkeeper
// serving the counter sends it to the bed of the bedroom the player built, priced at the fee the
// player set in the rooms' window; it lies down there and, waking, pays the night into the rent
// income.
TEST(GuestPastimes, AGuestWhoWantsToSleepAsksAtTheCounterSleepsInTheBedroomAndPaysItsFee) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = PlayedDay::SetUp(), bedroom = PlayedDay::Steps("bedroom.steps");
  ASSERT_FALSE(setUp.empty() || bedroom.empty()) << "a step file is missing";
  std::string error;
  // The bed unlocked as its upgrade unlocks it: a new sandbox has no points to buy it with.
  ASSERT_TRUE(game.steps(setUp + "script FurnitureUnlock('bed')\n" + bedroom, &error)) << error;
  Room *room = RoomOfType(u"sleepRoom");
  ASSERT_TRUE(room) << "no bedroom was built";
  const Int roomId = room->id;
  GameObject *bed = nullptr;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(u"beds") && GameObjects[i].roomId() == roomId) bed = &GameObjects[i];
  ASSERT_TRUE(bed) << "the bed does not stand in the bedroom";
  ASSERT_TRUE(room->hasDoor()) << "the bedroom has no door";

  // The fee as the player sets it: the services' window, the bedroom's row, its slider dragged.
  Int row = -1;
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Rooms[i].id == roomId) row = i;
  const Int defaultFee = room->fee;
  ASSERT_TRUE(game.steps("click GUI_SideMenu services 1 30\nclick row GUI_SleepRoom beds " + std::to_string(row) +
                             " 30\nwait shown GUI_SleepRoom fee 13 30\ndrag GUI_SleepRoom fee 13 40 0 30\nclick GUI_SideMenu services 1 30\n",
                         &error))
      << error;
  room = Rooms.find(roomId);
  ASSERT_TRUE(room);
  const Int fee = room->fee;
  EXPECT_NE(fee, defaultFee) << "the slider did not change the fee";
  ASSERT_GT(fee, 0);

  // Open, at the fastest speed; the first guest who comes is sleepy and wants nothing else.
  ASSERT_TRUE(game.steps("click GUI_Hud openClose 1 30\nscript GameSpeed(4)\n", &error)) << error;
  // The script's line runs a frame or more after the guest is picked: one who gave up his first
  // wish and turned to leave meanwhile is not a sleepy guest, and the next one is given the wish.
  TulRef<Guest> guest;
  Int given = 0;
  while (!guest.get() && given < 5) {
    Guest *next = nullptr;
    ASSERT_TRUE(game.until([&] { return (next = NewGuest()) != nullptr; }, 60000)) << "no guest came in";
    guest.set(next);
    ASSERT_TRUE(game.steps(SelectGuest(*next) + " ChrClearNeeds() ChrAddNeed('Sleep')\n", &error)) << error;
    ++given;
    if (guest.get() && Equal(guest.get()->ai.state.currentKey, u"leavingGuest")) guest.clear();
  }
  Guest *first = guest.get();
  ASSERT_TRUE(first) << "every guest given the wish to sleep was leaving already";
  ASSERT_EQ(first->needs.count(), 1);

  const Int rentBefore = IncomeOf(3);
  std::string trace, last;
  Bool atCounter = false, served = false, toBed = false, inBed = false;
  Int price = -1;
  Dbl asleep = 0;
  StepTrace lines;
  const Dbl start = gameClock.totalHours;
  const bool woke = game.until(
      [&] {
        Guest *g = guest.get();
        if (!g) return true;
        lines.look(*g);
        atCounter |= OnAction(*g, u"guestFindCounter");
        // Each change of the guest's top action or state, and how far it stands from the bed.
        const Action *top = g->ai.actions.count() ? &g->ai.actions[g->ai.actions.count() - 1] : nullptr;
        const std::string step = (top ? Text(top->key) : std::string("-")) + "/" + Text(g->ai.state.currentKey) +
                                 (top && top->arrived ? " arrived" : "");
        if (step != last) {
          char at[32];
          std::snprintf(at, sizeof at, " %.1f; ", double(Dist(g->pos(), bed->pos())));
          trace += step + at;
          last = step;
        }
        for (Int i = 0; i < Workers.count(); ++i) served |= OnAction(Workers[i], u"counter");
        if (OnAction(*g, u"guestSleep")) {
          toBed = true;
          if (const Order *order = g->order.get(); order && Equal(order->name, u"Sleep")) price = order->price;
        }
        const Bool sleeping = Equal(g->ai.state.currentKey, u"sleepingGuest");
        if (sleeping && g->ai.state.object.get() == bed) {
          inBed = true;
          asleep += gameClock.frameHours;
        }
        return (inBed && !sleeping) || gameClock.totalHours - start > 30;
      },
      300000);
  ASSERT_TRUE(woke) << "the game quit";
  const Int paid = IncomeOf(3) - rentBefore;
  std::printf("fee %d (was %d); %d guests given the wish; at the counter %d, served %d, to bed %d at %d, slept %.1f game hours in the bedroom; rent paid %d after %.1f game hours\n",
              int(fee), int(defaultFee), int(given), int(atCounter), int(served), int(toBed), int(price), double(asleep),
              int(paid), double(gameClock.totalHours - start));
  std::printf("trace: %s\n", trace.substr(0, 4000).c_str());
  EXPECT_TRUE(atCounter) << "the guest never went to the counter";
  EXPECT_TRUE(served) << "nobody served the counter";
  ASSERT_TRUE(toBed) << "the guest was never sent to bed";
  EXPECT_EQ(price, fee) << "the night was not priced at the bedroom's fee";
  ASSERT_TRUE(inBed) << "the guest never slept in the bedroom's bed; its lines:\n" << lines.log;
  EXPECT_GT(asleep, 1);
  EXPECT_EQ(paid, fee) << "the night was not paid into the rent income";
  EXPECT_EQ(bed->users.count(), 0) << "the bed was not freed";
}

// A guest who asks for a room is offered one from its menu's ring: the rent window lists the
// private room the player built, the player picks it and rents it. The guest is then the room's
// tenant, lives by the renter's state, and sleeps in the room's own bed; its nights are covered
// by the tenancy, so no night is booked as rent.
// The played day's tavern with the bedroom of its step file built as a private room instead:
// the type after the bedroom in the build window's list. The room's id, or -1.
// A wider room takes two more cells on the east side.
Int BuildPrivateRoom(Play::Session &game, const std::string &more = std::string(), Bool wider = false) {
  std::string room = PlayedDay::Steps("bedroom.steps");
  const std::string lastCell = "click world -6 12\n";
  if (wider && room.find(lastCell) != std::string::npos)
    room.replace(room.find(lastCell), lastCell.size(), lastCell + "click world -4 10\nclick world -4 12\n");
  const std::string setUp = PlayedDay::SetUp(), bedroomType = "click row GUI_BuildMode \"\" 5 30";
  const size_t type = room.find(bedroomType);
  EXPECT_FALSE(setUp.empty() || type == std::string::npos) << "a step file is missing or changed";
  if (setUp.empty() || type == std::string::npos) return -1;
  room.replace(type, bedroomType.size(), "click row GUI_BuildMode \"\" 6 30");
  std::string error;
  EXPECT_TRUE(game.steps(setUp + "script FurnitureUnlock('bed')\n" + room + more, &error)) << error;
  const Room *privateRoom = RoomOfType(u"privateRoom");
  EXPECT_TRUE(privateRoom) << "no private room was built";
  return privateRoom ? privateRoom->id : -1;
}

// The guest's ring opened and its entry of the action clicked, as the player does.
void ClickRingEntry(Play::Session &game, Guest &guest, Int action, const char *what) {
  interactionRing.open(&guest, Vec2(0, 0));
  Int entry = -1;
  for (Int i = 0; i < interactionRing.entries.count(); ++i)
    if (interactionRing.entries[i].action == action) entry = i;
  ASSERT_GE(entry, 0) << "the guest's ring offers no " << what;
  ASSERT_TRUE(SideMenuPlay::ClickAt(game, interactionRing.entryPos(entry)));
}

// The player rents the private room to the tenant: its ring's "rent" entry (65) opens the rent
// window on it; the room's row, then "rent".
void RentPrivateRoom(Play::Session &game, Guest &tenant) {
  std::string error;
  ClickRingEntry(game, tenant, 65, "room");
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(game.steps("wait shown GUI_RentRoom rent 1 30\nclick row GUI_RentRoom m 0 30\nclick GUI_RentRoom rent 1 30\nframes 2\n",
                         &error))
      << error;
}

// The tavern opened at the fastest speed until that many guests are in, then the special
// resident asked for by script, as a scenario does, and the private room rented to it.
void SpecialTenant(Play::Session &game, Int guests, const char *resident, const Char *special, TulRef<Guest> &tenant) {
  std::string error;
  ASSERT_TRUE(game.steps("click GUI_Hud openClose 1 30\nscript GameSpeed(4)\n", &error)) << error;
  ASSERT_TRUE(game.until([&] { return Guests.count() >= guests; }, 120000)) << "no guests came in";
  ASSERT_TRUE(game.steps(std::string("script SpawnResident('") + resident + "')\nframes 2\n", &error)) << error;
  for (Int i = 0; i < Guests.count(); ++i)
    if (const Resident *r = Guests[i].checkedResident(); r && Equal(r->special, special)) tenant.set(&Guests[i]);
  ASSERT_TRUE(tenant.get()) << "no " << Text(String(special)) << " came";
  RentPrivateRoom(game, *tenant.get());
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(tenant.get()) << "the " << Text(String(special)) << " left while the room was rented";
}

TEST(GuestPastimes, AGuestRentsThePrivateRoomFromTheRentWindowAndSleepsInItsBed) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const Int roomId = BuildPrivateRoom(game);
  ASSERT_GE(roomId, 0);
  Room *privateRoom = Rooms.find(roomId);
  GameObject *bed = nullptr;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(u"beds") && GameObjects[i].roomId() == roomId) bed = &GameObjects[i];
  ASSERT_TRUE(bed) << "the bed does not stand in the private room";

  // Open; the first guest who comes would stay as a tenant, as a scenario's script makes it.
  std::string error;
  ASSERT_TRUE(game.steps("click GUI_Hud openClose 1 30\nscript GameSpeed(4)\n", &error)) << error;
  Guest *first = nullptr;
  ASSERT_TRUE(game.until([&] { return (first = NewGuest()) != nullptr; }, 60000)) << "no guest came in";
  TulRef<Guest> guest;
  guest.set(first);
  ASSERT_TRUE(game.steps(SelectGuest(*first) + " ChrTenant(1)\n", &error)) << error;
  RentPrivateRoom(game, *first);
  if (HasFatalFailure()) return;
  first = guest.get();
  ASSERT_TRUE(first) << "the guest left while the room was rented";
  privateRoom = Rooms.find(roomId);
  EXPECT_EQ(first->rentedRoom, roomId) << "the guest rents no room";
  EXPECT_EQ(privateRoom->renter.get(), first) << "the room has no renter";
  // A tenant who gave an order waits for it four hours at most and eats it two: the renter's state
  // is his again after it.
  const Dbl rented = gameClock.totalHours;
  const auto renting = [&] {
    const Guest *g = guest.get();
    return g && Equal(g->ai.state.currentKey, u"rent");
  };
  EXPECT_TRUE(game.until([&] { return renting() || !guest.get() || gameClock.totalHours > rented + 6.5; }, 90000) && renting())
      << (guest.get() ? Text(guest.get()->ai.state.currentKey) : std::string("the guest left"));
  first = guest.get();
  ASSERT_TRUE(first) << "the guest left while the room was rented";

  // Sleepy as a tenant is: its own need of the tenant's sleep.
  ASSERT_TRUE(game.steps(SelectGuest(*first) + " ChrAddNeed('SleepTenant')\n", &error)) << error;
  const Int rentBefore = IncomeOf(3);
  Bool toBed = false, inBed = false;
  Dbl asleep = 0;
  StepTrace trace;
  const Dbl start = gameClock.totalHours;
  const bool woke = game.until(
      [&] {
        Guest *g = guest.get();
        if (!g) return true;
        trace.look(*g);
        const Action *top = g->ai.actions.count() ? &g->ai.actions[g->ai.actions.count() - 1] : nullptr;
        toBed |= top && Equal(top->key, u"guestSleep") && top->target.get() == bed;
        const Bool sleeping = Equal(g->ai.state.currentKey, u"sleepingGuest");
        if (sleeping && g->ai.state.object.get() == bed) {
          inBed = true;
          asleep += gameClock.frameHours;
        }
        // The tenant's own pastimes come first: it may go to bed only on the next evening.
        return (inBed && !sleeping) || gameClock.totalHours - start > 50;
      },
      600000);
  ASSERT_TRUE(woke) << "the game quit";
  Guest *g = guest.get();
  std::printf("tenant of room %d: to its bed %d, slept %.1f game hours there, rent booked %d, after %.1f game hours, now %s\n", int(roomId),
              int(toBed), double(asleep), int(IncomeOf(3) - rentBefore), double(gameClock.totalHours - start),
              g ? Text(g->ai.state.currentKey).c_str() : "gone");
  std::printf("trace: %s\n", trace.text.c_str());
  ASSERT_TRUE(g) << "the tenant left";
  EXPECT_TRUE(toBed) << "the tenant was never sent to its room's bed";
  EXPECT_TRUE(inBed) << "the tenant never slept in its room's bed";
  EXPECT_EQ(IncomeOf(3), rentBefore) << "a tenant's night was booked as rent";
  EXPECT_EQ(g->rentedRoom, roomId);
  EXPECT_TRUE(Equal(g->ai.state.currentKey, u"rent")) << "the tenant is not back in the renter's state";
}
// The object of the group standing at the point; a script's furniture carries no shop key.
GameObject *Placed(const Char *group, Flt x, Flt z) {
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(group) && Dist(Vec2(GameObjects[i].pos().x, GameObjects[i].pos().z), Vec2(x, z)) < 0.2f) return &GameObjects[i];
  return nullptr;
}

Worker *HiredAs(const Char *profession) {
  for (Int i = 0; i < Workers.count(); ++i)
    if (Equal(Workers[i].professionKey, profession)) return &Workers[i];
  return nullptr;
}

// A guest who wants to gamble sits down at the game table the player put in the tavern, the
// croupier hired takes the table's task and stands at it, and the rounds are won and lost into
// the book under gambling until the guest has played enough.
TEST(GuestPastimes, AGamblerSitsAtTheGameTableAndTheCroupierRunsTheGame) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = PlayedDay::SetUp();
  ASSERT_FALSE(setUp.empty()) << "the played day's step file has no opening";
  std::string error;
  // By the west wall, with a chair on its near side facing it.
  ASSERT_TRUE(game.steps(setUp + "script FurnitureCreate('gameTable', -8.2, 0, 4.3)\nscript FurnitureCreate('nChair1', -8.2, 0, 3.5)\n"
                                 "script CreateWorker('croupier1', 1)\nframes 5\n",
                         &error))
      << error;
  GameObject *table = Placed(u"gameTables", -8.2f, 4.3f), *chair = Placed(u"seats", -8.2f, 3.5f);
  ASSERT_TRUE(table && chair);
  ASSERT_GT(chair->seats.count(), 0);
  EXPECT_EQ(chair->seats[0].seatKind, SEAT_AT_GAME_TABLE) << "the chair is not a seat at the game table";
  EXPECT_EQ(chair->roomId(), table->roomId());
  Worker *croupier = HiredAs(u"croupier1");
  ASSERT_TRUE(croupier);
  ASSERT_TRUE(game.steps("click GUI_Hud openClose 1 30\nscript GameSpeed(4)\n", &error)) << error;
  // The wish is a guest's only need, as a scenario's script makes it; one who still cannot play
  // goes, and the next one who comes is given it. Another guest may take the table's one chair
  // first: any guest gambling at it will do.
  StepTrace guestSteps, croupierSteps;
  TulRef<Guest> gambler;
  const Dbl start = gameClock.totalHours;
  Bool ran = false;
  Int given = 0;
  while (!(gambler.get() && ran) && gameClock.totalHours - start < 24) {
    Guest *next = nullptr;
    ASSERT_TRUE(game.until([&] { return (next = NewGuest()) != nullptr; }, 60000)) << "no guest came in";
    TulRef<Guest> guest;
    guest.set(next);
    ASSERT_TRUE(game.steps(SelectGuest(*next) + " ChrClearNeeds() ChrAddNeed('Gamble')\n", &error)) << error;
    ++given;
    guestSteps.text += "| ";
    const Dbl givenAt = gameClock.totalHours;
    game.until(
        [&] {
          if (Guest *g = guest.get()) guestSteps.look(*g);
          croupierSteps.look(*croupier);
          for (Int i = 0; i < Guests.count() && !gambler.get(); ++i)
            if (Equal(Guests[i].ai.state.currentKey, u"gambleGuest") && Guests[i].usedObject.get() == table) gambler.set(&Guests[i]);
          ran |= Equal(croupier->ai.state.currentKey, u"gamble") && croupier->usedObject.get() == table;
          if (gambler.get()) return ran || gameClock.totalHours - givenAt > 6;
          return !guest.get() || gameClock.totalHours - givenAt > 6;
        },
        300000);
  }
  std::printf("guests: %s\ncroupier: %s\nboth at the table after %.2f game hours and %d guests given the wish\n", guestSteps.text.c_str(),
              croupierSteps.text.c_str(), double(gameClock.totalHours - start), int(given));
  EXPECT_TRUE(gambler.get()) << "no guest sat down to gamble at the game table; the guests' lines:\n" << guestSteps.log;
  EXPECT_TRUE(ran) << "the croupier never stood at the game table; his lines:\n"
                   << croupierSteps.log << "\nthe guests' lines:\n"
                   << guestSteps.log;
  ASSERT_TRUE(gambler.get() && ran);

  const Int won = IncomeOf(5), lost = CostOf(5);
  const Dbl seated = gameClock.totalHours;
  game.until(
      [&] {
        const Guest *g = gambler.get();
        return !g || !Equal(g->ai.state.currentKey, u"gambleGuest") || gameClock.totalHours - seated > 15;
      },
      300000);
  std::printf("gambled %.2f game hours: the tavern won %d and lost %d\n", double(gameClock.totalHours - seated), int(IncomeOf(5) - won),
              int(CostOf(5) - lost));
  EXPECT_GT(IncomeOf(5) - won + CostOf(5) - lost, 0) << "no stake was won or lost";
  // A guest plays for 4 to 14 game hours.
  EXPECT_LE(gameClock.totalHours - seated, 14.5) << "the guest never got up from the game";
  // With nobody left playing at the table the croupier goes back to work.
  const auto playing = [&] {
    for (Int i = 0; i < Guests.count(); ++i)
      if (Equal(Guests[i].ai.state.currentKey, u"gambleGuest") && Guests[i].usedObject.get() == table) return true;
    return false;
  };
  const Dbl up = gameClock.totalHours;
  game.until([&] { return !Equal(croupier->ai.state.currentKey, u"gamble") || playing() || gameClock.totalHours - up > 1; }, 60000);
  if (!playing()) {
    EXPECT_FALSE(Equal(croupier->ai.state.currentKey, u"gamble")) << "the croupier stays at the empty game table";
  }
}
}  // namespace

namespace {
// A bard comes and rents the private room the player built, as a bard lives in the tavern.
// Asked to play from its ring, it walks to the podium the player put in the tavern, plays and
// sings there; the guests in the room cheer and tip into the book, and the set over it gets
// down and the podium is free again.
TEST(GuestPastimes, ABardTenantPlaysOnThePodiumWhileTheRoomCheersAndTips) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  // The podium between the tables and the counter, with room on its front (the north side, where
  // the bard steps up) before the wall; the bard's room holds what a bard asks of it: a bed, a
  // desk and a potty. A script that puts furniture makes the ways anew, as a scenario's does.
  ASSERT_GE(BuildPrivateRoom(game, "script FurnitureCreate('podium', -4.5, 0, 7.3)\nscript FurnitureCreate('desk', -5.9, 0, 10.4)\n"
                                   "script FurnitureCreate('nightPotty', -5.5, 0, 12.5)\nscript RecalcPaths()\nframes 30\n"),
            0);
  GameObject *podium = Placed(u"podiums", -4.5f, 7.3f);
  ASSERT_TRUE(podium);
  // Guests first, so that someone listens; a bard who asks no more of a room than every bard
  // does (some want a clean one, or a piece of their own).
  TulRef<Guest> bard;
  SpecialTenant(game, 3, "HubuGross", u"bard", bard);
  if (HasFatalFailure()) return;
  std::string error;
  EXPECT_GE(bard.get()->rentedRoom, 0) << "the bard rents no room";
  // The player asks it to play: its ring's "performance" entry (40). A bard that could not get
  // to the podium (a walk given up in a crowd) is asked again, as a player would.
  StepTrace steps;
  const Int tipsBefore = IncomeOf(7);
  const Dbl start = gameClock.totalHours;
  Bool played = false;
  Dbl playedAt = 0;
  Int cheering = 0, asked = 0;
  const auto performing = [&](const Guest &b) { return OnAction(b, u"performance") || Equal(b.ai.state.currentKey, u"performance"); };
  while (!played && bard.get() && gameClock.totalHours - start < 24) {
    ClickRingEntry(game, *bard.get(), 40, "performance");
    if (HasFatalFailure()) return;
    ++asked;
    {
      const Vec p = bard.get()->pos();
      std::printf("ask %d at %.2f game hours: the bard at (%.2f, %.2f) in room %d\n", int(asked), double(gameClock.totalHours - start), double(p.x),
                  double(p.z), int(bard.get()->roomId()));
    }
    const Dbl askedAt = gameClock.totalHours;
    game.until(
        [&] {
          Guest *b = bard.get();
          if (!b) return true;
          steps.look(*b);
          if (!played && Equal(b->ai.state.currentKey, u"performance") && b->usedObject.get() == podium) {
            played = true;
            playedAt = gameClock.totalHours;
          }
          // A set lasts 60 to 120 seconds of the clock's step, 2.4 to 4.8 game hours.
          if (played && gameClock.totalHours - playedAt > 5.5) return true;
          if (played)
            for (Int i = 0; i < Guests.count(); ++i)
              if (&Guests[i] != b && OnAction(Guests[i], u"cheers")) ++cheering;
          if (played) return !Equal(b->ai.state.currentKey, u"performance");
          // Given up, or still not there after two hours: asked again.
          return (!performing(*b) && gameClock.totalHours - askedAt > 0.1) || gameClock.totalHours - askedAt > 2;
        },
        300000);
  }
  std::printf("bard: %s\nplayed %d after %.2f game hours and %d asks, for %.2f; cheers seen %d, tips %d\n", steps.text.c_str(), int(played),
              played ? double(playedAt - start) : 0.0, int(asked), played ? double(gameClock.totalHours - playedAt) : 0.0, int(cheering),
              int(IncomeOf(7) - tipsBefore));
  // Why an ask came to nothing, from the bard's own lines.
  for (size_t at = steps.log.find("Failing"); at != std::string::npos; at = steps.log.find("Failing", at + 1))
    std::printf("  %s\n", steps.log.substr(at, steps.log.find('\n', at) - at).c_str());
  ASSERT_TRUE(bard.get()) << "the bard left; its lines:\n" << steps.log;
  EXPECT_TRUE(played) << "the bard never played on the podium; its lines:\n" << steps.log;
  EXPECT_GT(IncomeOf(7) - tipsBefore, 0) << "nobody tipped the bard";
  EXPECT_FALSE(Equal(bard.get()->ai.state.currentKey, u"performance")) << "the bard never stopped playing";
  EXPECT_EQ(podium->users.count(), 0) << "the podium is still taken after the song";
}

// A hostess comes and rents the private room the player furnished for her; an ordinary guest
// who wants love asks her, she escorts him into her room and serves him there, and he pays for
// the service into the book.
TEST(GuestPastimes, AGuestAsksTheHostessWhoServesHimInHerRoomAndHePays) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  // Her bed in the room's eastern part, its head to the south wall and room for two at its foot;
  // a dresser by the south wall west of the way in, and a changing screen free in the west.
  const Int roomId = BuildPrivateRoom(game,
                                      "script FurnitureCreate('bedVedeta1', -4, 0, 10.3)\nscript FurnitureCreate('dresser1', -8.2, 0, 9.4)\n"
                                      "script FurnitureCreate('changingScreen', -8.2, 0, 11.2)\nframes 30\n",
                                      true);
  ASSERT_GE(roomId, 0);
  for (const Char *group : {u"vedetaBeds", u"dressers", u"changingScreens"}) {
    Bool inRoom = false;
    for (Int i = 0; i < GameObjects.count(); ++i) inRoom |= GameObjects[i].inGroup(group) && GameObjects[i].roomId() == roomId;
    EXPECT_TRUE(inRoom) << Text(String(group)) << " does not stand in the private room";
  }
  // A hostess who asks of her room what every hostess does.
  TulRef<Guest> lady;
  SpecialTenant(game, 2, "Kii", u"lady", lady);
  if (HasFatalFailure()) return;
  std::string error;
  ASSERT_EQ(lady.get()->rentedRoom, roomId) << "the hostess rents no room";

  const Int paidBefore = IncomeOf(9);
  StepTrace ladySteps, clientSteps;
  TulRef<Guest> client;
  Bool escorted = false, settled = false;
  const Dbl start = gameClock.totalHours;
  Int given = 0;
  while (!settled && lady.get() && gameClock.totalHours - start < 24) {
    Guest *next = nullptr;
    ASSERT_TRUE(game.until([&] { return (next = NewGuest()) != nullptr; }, 60000)) << "no guest came in";
    client.set(next);
    ASSERT_TRUE(game.steps(SelectGuest(*next) + " ChrClearNeeds() ChrAddNeed('Love')\n", &error)) << error;
    ++given;
    const Dbl givenAt = gameClock.totalHours;
    game.until(
        [&] {
          Guest *l = lady.get(), *c = client.get();
          if (!l) return true;
          ladySteps.look(*l);
          if (c) clientSteps.look(*c);
          escorted |= c && Equal(c->ai.state.currentKey, u"escorted") && c->ai.state.partner.get() == l;
          settled = c && (c->findMood(String(u"vedetaService")) || c->findMood(String(u"vedetaServicePoor")));
          return settled || !c || (!escorted && gameClock.totalHours - givenAt > 6) || gameClock.totalHours - givenAt > 12;
        },
        300000);
  }
  std::printf("hostess: %s\nclient: %s\nescorted %d, settled %d, paid %d after %.2f game hours and %d guests given the wish\n", ladySteps.text.c_str(),
              clientSteps.text.c_str(), int(escorted), int(settled), int(IncomeOf(9) - paidBefore), double(gameClock.totalHours - start), int(given));
  ASSERT_TRUE(lady.get()) << "the hostess left; her lines:\n" << ladySteps.log;
  EXPECT_TRUE(escorted) << "no guest was escorted by the hostess; the last one's lines:\n" << clientSteps.log;
  ASSERT_TRUE(settled) << "no service was settled; her lines:\n" << ladySteps.log;
  // A service that scored above 2 is paid into the book; a poorer one leaves its client in a
  // bad mood and pays nothing.
  Guest *c = client.get();
  ASSERT_TRUE(c);
  if (c->findMood(String(u"vedetaService"))) EXPECT_GT(IncomeOf(9), paidBefore) << "a good service was not paid for";
  else EXPECT_EQ(IncomeOf(9), paidBefore) << "a poor service was paid for";
}
}  // namespace
