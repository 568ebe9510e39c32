// The states of a visit: impatience while waiting, the next need while wondering, what renters
// do, eating and fleeing.
#include <set>

#include "content/asset_ids.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {

// Each test puts a guest into one state by hand, updates the state holder and reads back the
// actions pushed, so a decision is checked without its action being carried out.
class VisitStates : public GuestFixture {
 protected:
  // Gives -1 when the guest has no such variable, so a missing counter can't pass for an
  // impatience of 0.
  static Int Impatient(Guest &g) {
    const Varible *v = g.ai.variables.find(String(u"impatient"));
    return v ? v->asInt() : -1;
  }
  // Frames of the holder alone, as the AI runs it while no Action is on top.
  static void Frames(Guest &g, int n) {
    // The timers move before the update, so each update judges the time that includes its own
    // frame. Pushed actions are not run here and stay where Actions(g) can list them.
    for (int i = 0; i < n; ++i) {
      g.ai.state.advanceTimers();
      g.ai.state.update();
    }
  }
  // Looks through the whole list, since the action sought may have others before or after it.
  static bool Started(const Guest &g, const char *key) {
    for (const std::string &k : Actions(g))
      if (k == key) return true;
    return false;
  }
};

// Each 4 hours of waiting add one impatience, and the guest goes only when the count is greater
// than the patience. With a patience of 3 the count has to reach 4, which takes 4 x 4 = 16 hours;
// with 0 the first step at 4 hours is enough.
TEST_F(VisitStates, AnUnservedGuestGivesUpOnceItsImpatienceIsPastThePatience) {
  struct Case {
    Flt patience;
    Int impatient;  // when it goes
    Flt hours;      // of waiting by then
  };
  for (const Case c : {Case{3.0f, 4, 16.0f}, Case{0.0f, 1, 4.0f}}) {
    SCOPED_TRACE(c.patience);
    Guests.clear();
    tavernState.guestPatience = c.patience;
    Guest &g = Visitor(&Person("anna"));
    g.ai.state.switchTo(String(u"waitingGuest"), false);
    Clock(100, 0.01f);
    Flt waited = 0;
    // The 40 hours lie well past the longest expected wait of 16 and end the loop if the guest
    // never leaves.
    while (!Started(g, "guestLeave") && waited < 40) {
      Frames(g, 1);
      waited += 0.01f;
    }
    EXPECT_TRUE(Started(g, "guestLeave"));
    EXPECT_EQ(Impatient(g), c.impatient);
    // The tolerance is ten frames of 0.01 hours, room for the limit having to be exceeded and for
    // the rounding of the summed steps.
    EXPECT_NEAR(waited, c.hours, 0.1f);
    // Then it is back in its default state.
    EXPECT_EQ(Text(g.ai.state.currentKeyText()), "wonderGuest");
  }
}

TEST_F(VisitStates, AWaitThatRunsOutComplainsAndAnImpatientGroupMemberRemembersIt) {
  SocialGroup &nobles = Group("nobles");
  Like(nobles, "longWaiting", -4, 0);
  tavernState.guestPatience = 0;
  Guest &g = Visitor(&Person("anna", "nobles"));
  g.ai.state.switchTo(String(u"waitingGuest"), false);
  // The time is written directly and no timer is advanced, so the update compares exactly 4.0 with
  // the limit.
  g.ai.state.timeInState = 4.0f;
  g.ai.state.update();
  // Exactly the limit is still waiting.
  EXPECT_EQ(Impatient(g), 0);
  g.ai.state.timeInState = 4.01f;
  g.ai.state.update();
  // The single update past the limit does it all: a line of chat, the group's -4 for "longWaiting"
  // on the mood, and a negative impression.
  EXPECT_EQ(g.chat.queue.count(), 1);
  EXPECT_FLOAT_EQ(g.mood, -4);
  ASSERT_EQ(g.impressions.count(), 1);
  EXPECT_EQ(g.impressions[0].negative, 1);
}

TEST_F(VisitStates, ATenantWhoseWaitRunsOutRentsOnInsteadOfLeaving) {
  tavernState.guestPatience = 0;
  // Both forms of tenancy are tried: first a rented room without the lock, then the lock without a
  // room. Either one alone must keep the guest from leaving.
  for (int locked = 0; locked < 2; ++locked) {
    Guests.clear();
    Guest &g = Visitor(&Person("anna"));
    if (locked) g.tenancyLocked = 1;
    else g.rentedRoom = 2;
    g.setDefaultState(String(u"rent"));
    g.ai.state.switchTo(String(u"waitingGuest"), false);
    // 5 hours are past the limit of 4, and with a patience of 0 this one expiry would send an
    // ordinary guest away.
    g.ai.state.timeInState = 5;
    g.ai.state.update();
    EXPECT_FALSE(Started(g, "guestLeave"));
    EXPECT_GE(Logged(g, "State Start: rent"), 1);
    EXPECT_EQ(Text(g.ai.state.currentKeyText()), "rent");
  }
}

// Going is decided before needs are looked at. The guest wants to go from an impatience of 9,
// below 0 hours left, or when the tavern is closed; a tenant explores instead. Only the row with 8
// gets as far as its need, whose action here is doNothing. A rented value of 0 is a room like any
// other; -1 means none.
TEST_F(VisitStates, AWonderingGuestGoesOrExploresOnceItWantsToGo) {
  struct Case {
    const char *name;
    Flt timeLeft;
    Int impatient;
    Byte open;
    Int rented;
    Byte locked;
    const char *action;
  };
  const Case cases[] = {
      {"impatient 9 with time left", 5, 9, 1, -1, 0, "guestLeave"},
      {"impatient 8 stays", 5, 8, 1, -1, 0, "doNothing"},
      {"time is up", -0.1f, 0, 1, -1, 0, "guestLeave"},
      {"closed", 5, 0, 0, -1, 0, "guestLeave"},
      {"closed but must stay", 5, 0, 0, -1, 1, "guestExplorePlace"},
      {"time is up for a tenant", -1, 0, 1, 0, 0, "guestExplorePlace"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Guests.clear();
    tavernState.tavernOpen = c.open;
    Guest &g = Visitor(&Person("anna"));
    NeedOn(g, "Eat");
    g.timeLeft = c.timeLeft;
    g.rentedRoom = c.rented;
    g.tenancyLocked = c.locked;
    g.ai.state.switchTo(String(u"wonderGuest"), false);
    // Set after the switch, so the update sees the row's value whatever entering the state does to
    // the variable.
    g.ai.variables.getOrCreate(String(u"impatient"))->set(c.impatient);
    g.ai.state.update();
    EXPECT_EQ(Actions(g), std::vector<std::string>{c.action});
  }
}

TEST_F(VisitStates, ExploringIsAWalkThroughThePlaceWithoutExhibits) {
  tavernState.tavernOpen = 0;
  std::set<std::string> seen[2];
  // The pass without exhibits has to come first, because the statue added in the second pass
  // remains for all of its 40 guests.
  for (Int exhibits = 0; exhibits < 2; ++exhibits) {
    if (exhibits) {
      GameObject &statue = GameObjects.New();
      statue.setId(UID().makeNew());
      statue.groups.add(String(u"Exhibits"));
      ObjectGroups::add(statue);
    }
    for (int i = 0; i < 40; ++i) {
      Guests.clear();
      Guest &g = Visitor(&Person("anna"));
      // A closed tavern makes the guest want to go and the lock forbids it, which leaves exploring
      // as the outcome for each guest.
      g.tenancyLocked = 1;
      g.ai.state.switchTo(String(u"wonderGuest"), false);
      g.ai.state.update();
      seen[exhibits].insert(Actions(g).at(0));
    }
  }
  EXPECT_EQ(seen[0], std::set<std::string>{"guestExplorePlace"});
  EXPECT_EQ(seen[1], (std::set<std::string>{"guestExplore", "guestExplorePlace"}));
}

// Dropping needs covers the whole list, not just the entries ahead of the one served: Drink with 2
// failures stands before Eat and the unknown Dance after it, and both are gone after one update.
TEST_F(VisitStates, WonderingServesTheFirstNeedAndDropsTheOnesThatCannotBe) {
  Resident &r = Person("anna");
  Guest &g = Visitor(&r);
  g.timeLeft = 5;
  NeedOn(g, "Drink").failures = 2;
  NeedOn(g, "Eat", "guestTakeOrder");
  UnknownNeedOn(g, "Dance");
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  g.ai.state.update();
  EXPECT_EQ(NeedKeys(g), std::vector<std::string>{"Eat"});
  EXPECT_EQ(Logged(g, "Couldn't find need :Dance"), 1);
  // The order begins with a seat search, which finds no seat here and sends the guest off.
  EXPECT_EQ(Actions(g), (std::vector<std::string>{"guestTakeOrder", "guestFindPlace", "guestLeave"}));
  // Serving a need is the arrival.
  EXPECT_EQ(r.visiting, 1);
  EXPECT_EQ(r.visits, 1);

  // A need that cannot be served now gives a walk, one more impatience and goes.
  Guests.clear();
  Guest &h = Visitor(&Person("bert"));
  h.timeLeft = 5;
  // The disabled Eat is removed, yet Drink behind it is not served in the same update; the guest
  // takes a walk first and Drink stays on the list.
  NeedOn(h, "Eat").disabled = 1;
  NeedOn(h, "Drink");
  h.ai.state.switchTo(String(u"wonderGuest"), false);
  h.ai.state.update();
  EXPECT_EQ(Actions(h), std::vector<std::string>{"guestExplorePlace"});
  EXPECT_EQ(Impatient(h), 1);
  EXPECT_EQ(NeedKeys(h), std::vector<std::string>{"Drink"});

  // A need already met stays on the list and is passed over.
  Guests.clear();
  Guest &k = Visitor(&Person("cleo"));
  k.timeLeft = 5;
  NeedOn(k, "Drink").satisfied = 1;
  NeedOn(k, "Eat", "guestTakeOrder");
  k.ai.state.switchTo(String(u"wonderGuest"), false);
  k.ai.state.update();
  EXPECT_EQ(Actions(k), (std::vector<std::string>{"guestTakeOrder", "guestFindPlace", "guestLeave"}));
  EXPECT_EQ(NeedKeys(k), (std::vector<std::string>{"Drink", "Eat"}));
}

TEST_F(VisitStates, ASadLadyRentingAlwaysRestsAndOtherRentersPickTheirPastimes) {
  Resident &sad = Person("sad");
  sad.special = u"ladySad";
  Guest &g = Visitor(&sad);
  g.rentedRoom = 1;
  std::set<std::string> picked;
  for (int i = 0; i < 40; ++i) {
    // Without clearing, the first entry could be the pick of an earlier round instead of this one.
    g.ai.actions.clear();
    g.ai.state.switchTo(String(u"rent"), false);
    g.ai.state.update();
    picked.insert(Actions(g).at(0));
  }
  EXPECT_EQ(picked, std::set<std::string>{"tenantRest"});

  Resident &bard = Person("bard");
  bard.special = u"bard";
  Guest &b = Visitor(&bard);
  b.rentedRoom = 1;
  picked.clear();
  for (int i = 0; i < 200; ++i) {
    b.ai.actions.clear();
    b.ai.state.switchTo(String(u"rent"), false);
    b.ai.state.update();
    picked.insert(Actions(b).at(0));
  }
  // The sets must be equal, so a pastime that never turns up in the 200 draws fails the test just
  // as an unexpected one does.
  EXPECT_EQ(picked, (std::set<std::string>{"tenantWriteSong", "tenantBardPractice", "tenantChatWithGuests",
                                           "tenantRest", "tenantRead", "guestGame", "guestMirror"}));
}

// The lowest score goes first. Fun has the smallest weight, 1, but its factor2 lifts it to 21, so
// Drink with a weight of 5 comes before it and before Toilet with 30.
TEST_F(VisitStates, ARenterServesItsNeediestNeedFirst) {
  Guest &g = Visitor(&Person("anna"));
  g.rentedRoom = 1;
  NeedOn(g, "Toilet", "sicknessToilet").weight = 30;
  Need &fun = NeedOn(g, "Fun");
  fun.factor2 = 2;  // 10 x 2 + 1
  fun.weight = 1;
  NeedOn(g, "Drink", "moveTo").weight = 5;  // a kind whose begin asks for nothing
  g.ai.state.switchTo(String(u"rent"), false);
  g.ai.state.update();
  EXPECT_EQ(Actions(g), std::vector<std::string>{"moveTo"});
}

TEST_F(VisitStates, ADissatisfiedTenantReviewsItsTenancyOnlyWhenTheReviewIsDue) {
  Rooms.getOrCreate(4)->id = 4;
  Guest &g = Visitor(&Person("anna"));
  g.rentedRoom = 4;
  // One tenant need at 0: a satisfaction of -25, which gives the room up in a quarter of its
  // reviews; no warning is due (one was posted this hour), and no review for a long while.
  g.requirements.needs.New().weight = 0;
  // The two times use different units: the last complaint is kept in total hours, the last check
  // in the clock's time units.
  g.requirements.lastComplaint = Flt(gameClock.totalHours);
  g.requirements.lastTenantCheck = Flt(gameClock.timeUnits);
  g.requirements.tenantCheckInterval = 1e6f;
  g.ai.state.switchTo(String(u"rent"), false);
  // If these frames did review, a quarter chance each time would leave the room rented after 100
  // of them with odds of only 0.75^100, about 3 in 10^13. Keeping it therefore shows that no
  // review took place.
  for (int i = 0; i < 100; ++i) {
    g.ai.actions.clear();
    g.ai.state.update();
  }
  EXPECT_EQ(g.rentedRoom, 4);
  g.requirements.tenantCheckInterval = 0;  // a review at every frame
  int reviews = 0;
  // The bound of 200 reviews ends the loop if the room is never given up; by chance alone that
  // happens with odds of 0.75^200, about 1 in 10^25.
  while (g.rentedRoom == 4 && reviews < 200) {
    g.ai.actions.clear();
    g.ai.state.update();
    ++reviews;
  }
  EXPECT_EQ(g.rentedRoom, -1);
  EXPECT_EQ(Text(g.ai.state.currentKeyText()), "wonderGuest");
  // The default state has to change along with the current one, or the guest would fall back to
  // renting without a room.
  EXPECT_EQ(Text(g.defaultState), "wonderGuest");
  // Only the notice of the move reached the player; the tenant need stays.
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].kind, 32);
  EXPECT_EQ(g.requirements.needs.count(), 1);
}

// The guest's order of a drink of ale, on the order list.
void DrinkOrdered(Guest &g) {
  // The order gets its id before the guest's reference is set to it.
  Order &o = orderList.New();
  o.id.makeNew();
  o.dishKey = u"ale";
  o.category = 1;
  g.order.set(&o);
}

// Two hours at 0.01 a frame are 200 frames, and one more takes the time past the limit, hence 201.
// A start of 0 ends at 40; a start of 30 would come to 70 and is held at 40.
TEST_F(VisitStates, EatingADrinkFillsTheTenantsDrinkBy40OverTwoHoursAndNoFurther) {
  RecipeOf("ale", 2);
  for (const float start : {0.0f, 30.0f}) {
    SCOPED_TRACE(start);
    Guests.clear();
    orderList.clear();
    Guest &g = Visitor(&Person("anna"));
    DrinkOrdered(g);
    for (const auto &[key, level] : {std::pair<const char16_t *, float>{u"Drink", start}, {u"Eat", 0}}) {
      Need &tenant = g.requirements.needs.New();
      tenant.key = key;
      tenant.weight = level;
    }
    // The lookup's result is used unchecked, which holds because both keys were added just above.
    auto level = [&g](const char16_t *key) { return g.requirements.find(String(key))->weight; };
    g.ai.state.switchTo(String(u"eatingGuest"), false);
    Clock(100, 0.01f);
    Flt top = 0;
    int frames = 0;
    while (Text(g.ai.state.currentKeyText()) == "eatingGuest" && frames < 1000) {
      Frames(g, 1);
      // The highest level of any frame is kept, since an overshoot corrected by the last frame
      // would not show in the final value.
      top = Max(top, level(u"Drink"));
      ++frames;
    }
    EXPECT_NEAR(frames, 201, 2);
    EXPECT_NEAR(level(u"Drink"), Min(start + 40, 40.0f), 0.5f);
    EXPECT_LE(top, 40.0f);
    // Ale raises only the drink need; a tenant's hunger is untouched by it.
    EXPECT_EQ(level(u"Eat"), 0);
  }
}

TEST_F(VisitStates, AMealPutsCutleryInBothHandsADrinkAMugAndNeitherStaysAfterwards) {
  Recipe &stew = RecipeOf("stew", 1);
  // The two values are bit positions in the cutlery's part mask: 0 gives 1 << 0 = 1 for the right
  // hand, and 3 gives 1 << 3 = 8 for the left.
  stew.extra.eatBit1 = 0;
  stew.extra.eatBit2 = 3;
  RecipeOf("ale", 2);
  LinkedRef cutlery{MeshAssetServices.meshes}, mug{MeshAssetServices.meshes};
  cutlery.set(AssetIds::Mesh::guest_cutlery, nullptr);
  mug.set(AssetIds::Mesh::guest_mug, nullptr);
  for (const char *dish : {"stew", "ale"}) {
    SCOPED_TRACE(dish);
    Guests.clear();
    orderList.clear();
    Guest &g = Visitor(&Person("anna"));
    Order &o = orderList.New();
    o.id.makeNew();
    o.dishKey = dish;
    g.order.set(&o);
    g.ai.state.switchTo(String(u"eatingGuest"), false);
    if (std::string(dish) == "stew") {
      EXPECT_EQ(g.rightHand.model.get(), cutlery.get());
      EXPECT_EQ(g.leftHand.model.get(), cutlery.get());
      // Each hand shows only the part the dish names.
      EXPECT_TRUE(g.rightHandMask.used && g.rightHandMask.parts == 1u);
      EXPECT_TRUE(g.leftHandMask.used && g.leftHandMask.parts == 8u);
    } else {
      EXPECT_EQ(g.rightHand.model.get(), mug.get());
      // The mug is shown whole, so its hand must have no part mask in use.
      EXPECT_FALSE(g.rightHandMask.used);
      EXPECT_FALSE(g.leftHand.model.is());
    }
    g.ai.state.switchTo(String(u"wonderGuest"), false);
    EXPECT_FALSE(g.rightHand.model.is());
    EXPECT_FALSE(g.leftHand.model.is());
    EXPECT_FALSE(g.foodSlot.model.is());
  }
}

TEST_F(VisitStates, TheEmptyMugGoesOntoTheTableTheGuestsChairStandsAt) {
  RecipeOf("ale", 2);
  GameObject &table = GameObjects.New();
  table.storagePart(STORAGE_OUTPUT);
  GameObject &chair = GameObjects.New();
  // This link is how the table is found from the guest: its slot names the seat, the seat its
  // owner, and the chair its table.
  chair.table = &table;
  SlotSeat &seat = chair.seats.New();
  seat.owner = &chair;
  Guest &g = Visitor(&Person("anna"));
  DrinkOrdered(g);
  Item &mug = g.inventory.New();
  mug.kind = ITEM_RESOURCE;
  mug.key = u"dirtyMugs";
  mug.value = 1;
  g.slot = &seat;
  // No update runs between the two switches, so the mug moves by entering and leaving the state
  // alone.
  g.ai.state.switchTo(String(u"eatingGuest"), false);
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  g.slot = nullptr;
  EXPECT_EQ(g.inventory.count(), 0) << "the guest kept the mug";
  Storage *onTable = table.storages.find(STORAGE_OUTPUT);
  ASSERT_EQ(onTable->items.count(), 1);
  EXPECT_EQ(Text(onTable->items[0].key), "dirtyMugs");
  EXPECT_EQ(onTable->items[0].value, 1);
  // The chair must not even have gained an output storage, which shows the mug was never put there
  // first.
  EXPECT_FALSE(chair.storages.find(STORAGE_OUTPUT));
}

TEST_F(VisitStates, AFleeingGuestKeepsFleeingAndATenantHides) {
  for (int tenant = 0; tenant < 2; ++tenant) {
    Guests.clear();
    Guest &g = Visitor(&Person("anna"));
    if (tenant) g.rentedRoom = 3;
    // An action already under way must be gone after the switch, as the list below holds the
    // flight alone.
    Action &old = g.ai.pushAction();
    old.setup(*findAction(String(u"doNothing")), g);
    g.ai.state.switchTo(String(u"fleeingGuest"), false);
    // Fleeing makes itself the default state, so a guest whose action ends goes on fleeing instead
    // of returning to its visit.
    EXPECT_EQ(Text(g.defaultState), "fleeingGuest");
    EXPECT_EQ(g.running, 1);
    EXPECT_EQ(Actions(g), std::vector<std::string>{tenant ? "guestFleeHide" : "guestFlee"});
    // The level is raised by hand so that the 0 below can only come from leaving the state.
    g.hurtLevel = 3;
    g.ai.state.switchTo(String(u"wonderGuest"), false);
    EXPECT_EQ(g.running, 0);
    EXPECT_EQ(g.hurtLevel, 0);
  }
}
}  // namespace
}  // namespace GuestTest
