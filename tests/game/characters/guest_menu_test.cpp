// The guest's interaction menu: which entries it offers when, what the commands do, and the loot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest_menu.h"
#include "game/base/lang_texts.h"
#include "game/objects/game_object.h"
#include "game/script/script_records.h"
#include "tests/game/characters/guest_fixture.h"
#include "tests/game/characters/test_character.h"
#include "tests/support/path_floor_world.h"

namespace {
using namespace Ko;
using namespace GuestTest;

// Adds to the guest fixture what the menu tests share: clean menu hooks, a bare text for locked
// entries, and two helpers, one reading a menu as its action ids and one building the entry a
// player would pick. Its `Actions` hides the fixture's function of that name, so in these tests
// `Actions(g)` means menu entries, not the AI stack.
class GuestMenu : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    guestMenuHooks = GuestMenuHooks();
    // The text is nothing but its placeholder, so a locked entry's label comes out as the bare
    // number of hours and can be compared with "2" or "0".
    langTexts.set(String(u"basic.praiseLocked"), String(u"#name1"), false);
  }
  void TearDown() override {
    guestMenuHooks = GuestMenuHooks();
    langTexts.map.clear();
    // The current character and the tasks can still refer to a guest of the test, so they are let
    // go before the base class empties the guest list.
    scriptList.currentCharacter.clear();
    taskManager.clear();
    GuestFixture::TearDown();
  }
  // Takes the guest non-const because building the menu changes it: `menu()` sets `menuMode` back
  // to 0.
  static std::vector<Int> Actions(Guest &g) {
    std::vector<Int> ids;
    Memc<CentextMenuElem> list = g.menu();
    for (Int i = 0; i < list.count(); ++i) ids.push_back(list[i].action);
    return ids;
  }
  static CentextMenuElem Choice(Int action, const Varible &param = Varible(Int(0))) {
    CentextMenuElem e;
    e.set(action, CacheRef<Image>(), String(), param);
    return e;
  }
};

TEST_F(GuestMenu, EntriesFollowArrivalRentRequestAndACrupierAtWork) {
  Resident &r = Person("r1");
  Guest &g = Visitor(&r);
  CentextMenuElem &custom = g.commands.New();
  custom.set(85, CacheRef<Image>(), String(u"Ask"), Varible(String(u"x = 1")));

  // Not arrived, no request: about, watch and the custom command only.
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 57, 85}));
  // An open request shows the rent entry; one run out does not; a period of 0 never runs out.
  r.tenant = 1;
  // The fixture's clock stands at 100. A request made at 90 for 24 hours runs until 114 and is
  // open; with 10 hours it ends at exactly 100, and that hour already counts as run out.
  r.tenantSince = 90;
  r.tenantPeriod = 24;
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 57, 65, 85}));
  r.tenantPeriod = 10;
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 57, 85}));
  r.tenantPeriod = 0;
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 57, 65, 85}));
  // Room 0 is a rented room like any other; only a negative number such as -1 means none. The rent
  // entry goes although the request itself is still open.
  g.rentedRoom = 0;
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 57, 85}));

  // Arrived and watched: kick out and vip, steal only while a crupier works.
  r.visiting = 1;
  // Being watched swaps entry 57 for 59. The guest still holds room 0, so 65 stays away here too.
  r.watched = 1;
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 59, 60, 63, 85}));
  Worker &w = Workers.New();
  w.setId(UID().makeNew());
  // The cook comes first to show that having a worker is not enough: the profession group decides.
  w.professionGroup = u"cook";
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 59, 60, 63, 85}));
  w.professionGroup = u"crupier";
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 59, 60, 63, 66, 85}));
}

TEST_F(GuestMenu, AStaleResidentLeavesOnlyAboutAndTheCustomCommands) {
  Resident &r = Person("r1");
  r.visiting = 1;
  Guest &g = Visitor(&r);
  g.commands.New().set(85, CacheRef<Image>(), String(u"Ask"), Varible(Int(0)));
  // The guest was bound while the record's key was "r1". Changing the key makes the binding stale,
  // so even `visiting`, which would otherwise bring the kick out and vip entries, no longer
  // counts.
  r.key = u"someone else";
  EXPECT_EQ(Actions(g), (std::vector<Int>{3, 85}));
}

TEST_F(GuestMenu, ABardsLockIncludesItsEndAndShowsTheWholeHoursLeft) {
  Resident &r = Person("bard");
  Guest &g = Visitor(&r);
  g.kind = u"bard";
  r.lastPerformance = 99;
  r.performanceLock = 3;
  struct Case {
    Dbl now;
    // The lock runs from 99 for 3 hours, to 102. At 100 two hours are left; at 101.5 the half hour
    // is cut down to 0, yet the entry stays locked (action 0), as it does at 102 itself. Just
    // after that the entry becomes 40.
    Int action;
    const char *label;
  } cases[] = {{100, 0, "2"}, {101.5, 0, "0"}, {102, 0, "0"}, {102.01, 40, nullptr}};
  for (const Case &c : cases) {
    Clock(c.now, 0);
    Memc<CentextMenuElem> list = g.menu();
    ASSERT_EQ(list.count(), 3) << c.now;
    EXPECT_EQ(list[2].action, c.action) << c.now;
    if (c.label) {
      EXPECT_EQ(Text(list[2].label), c.label) << c.now;
    }
  }
}

TEST_F(GuestMenu, PerformingNotesTheTimeOnlyForABard) {
  Resident &r = Person("bard");
  Guest &g = Visitor(&r);
  r.lastPerformance = -1;
  g.onMenuChoice(Choice(40));
  EXPECT_EQ(r.lastPerformance, -1);
  g.kind = u"bard";
  g.onMenuChoice(Choice(40));
  EXPECT_EQ(r.lastPerformance, 100);
}

TEST_F(GuestMenu, CommandsWatchToggleVipAndPostTasksAboutTheGuest) {
  // The fixture's set-up builds only the action registry; the posted tasks need their prototypes
  // as well, which are checked below.
  buildTaskRegistry();
  Resident &r = Person("r1");
  Guest &g = Visitor(&r);
  g.onMenuChoice(Choice(57));
  EXPECT_EQ(r.watched, 1);
  g.onMenuChoice(Choice(59));
  EXPECT_EQ(r.watched, 0);
  g.onMenuChoice(Choice(63));
  EXPECT_EQ(g.vip, 1);
  g.onMenuChoice(Choice(63));
  EXPECT_EQ(g.vip, 0);
  for (const Char *key : {u"kickOut", u"gossip", u"stealFromGuest"}) {
    // Emptied each round, so that `tasks[0]` can only be the task this choice posted.
    taskManager.clear();
    g.onMenuChoice(Choice(Equal(key, u"kickOut") ? 60 : Equal(key, u"gossip") ? 61 : 66));
    ASSERT_EQ(taskManager.tasks.count(), 1) << Text(key);
    const Task &task = taskManager.tasks[0];
    ASSERT_NE(task.prototype, nullptr);
    EXPECT_EQ(Text(task.prototype->key), Text(key));
    EXPECT_EQ(task.character.get(), static_cast<Character *>(&g));
  }
}

TEST_F(GuestMenu, AScriptCommandRunsTheEmptyKeyScriptAndNeverItsPayload) {
  Script &script = *scenario.scripts.getOrCreate(String());
  // Counts its runs instead of setting a flag, so the expected 1 also rules out a second run.
  script.source = "guestCommandRan = (guestCommandRan or 0) + 1";
  scriptRunner.setGlobalNumber("guestCommandRan", 0);
  scriptRunner.setGlobalNumber("payloadRan", 0);
  Guest &g = Visitor(&Person("r1"));
  g.onMenuChoice(Choice(85, Varible(String(u"payloadRan = 1"))));
  EXPECT_EQ(scriptRunner.getGlobalInt("guestCommandRan"), 1);
  EXPECT_EQ(scriptRunner.getGlobalInt("payloadRan"), 0);
  EXPECT_EQ(scriptList.currentCharacter.get(), static_cast<ChrBase *>(&g));
}

TEST_F(GuestMenu, ChoosingALadyWhoRentsNoRoomChangesNothing) {
  Guest &client = Visitor(&Person("client"));
  Guest &lady = Visitor(&Person("lady"));
  lady.kind = u"lady";
  lady.rentedRoom = -1;
  // Mode 1 is the list of ladies. A lady who is found but has no room leaves it at 1, while a name
  // that matches nobody sets it to 0, so the two refusals can be told apart.
  client.menuMode = 1;
  const std::string clientState = Text(client.ai.state.currentKeyText());
  const std::string ladyState = Text(lady.ai.state.currentKeyText());
  client.onMenuChoice(Choice(42, Varible(lady.name())));
  EXPECT_EQ(client.menuMode, 1);
  EXPECT_EQ(Text(client.ai.state.currentKeyText()), clientState);
  EXPECT_EQ(Text(lady.ai.state.currentKeyText()), ladyState);
  EXPECT_FALSE(lady.ai.state.partner.valid());
  // An unknown name sets the mode back.
  client.onMenuChoice(Choice(42, Varible(String(u"nobody"))));
  EXPECT_EQ(client.menuMode, 0);
}

TEST_F(GuestMenu, ChoosingALadyWhoCanReachHerChangingAreaStartsTheEscort) {
  Guest &client = Visitor(&Person("client"));
  Resident &her = Person("lady");
  Guest &lady = Visitor(&her);
  lady.kind = u"lady";
  lady.rentedRoom = 2;
  Rooms.getOrCreate(2)->id = 2;
  // Her room holds a changing screen and a bed.
  for (const char16_t *group : {u"changingScreens", u"vedetaBeds"}) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.groups.add(String(group));
    o.room = 2;
  }
  her.hostess.lastServiceTime = -1;
  Clock(120, 0);

  // Without a path to her changing area (no path world yet) nothing happens.
  Ko::Test::PathFloorWorld paths;
  const std::string before = Text(client.ai.state.currentKeyText());
  client.onMenuChoice(Choice(42, Varible(lady.name())));
  EXPECT_EQ(Text(client.ai.state.currentKeyText()), before);
  EXPECT_FALSE(lady.ai.state.partner.valid());
  EXPECT_EQ(her.hostess.lastServiceTime, -1);

  // Ground where she and her room's objects stand.
  ASSERT_TRUE(paths.lay({{-2, -2, 2, 2}}));
  // Both get an action first; otherwise the empty stacks expected below would prove nothing about
  // the escort clearing them.
  client.ai.pushAction();
  lady.ai.pushAction();
  client.onMenuChoice(Choice(42, Varible(lady.name())));
  EXPECT_EQ(client.ai.actions.count(), 0);
  EXPECT_EQ(lady.ai.actions.count(), 0);
  EXPECT_EQ(Text(lady.ai.state.currentKeyText()), "escorting");
  EXPECT_EQ(lady.ai.state.partner.get(), &client);
  EXPECT_EQ(Text(client.ai.state.currentKeyText()), "escorted");
  // The escort replaces the default state too, which `Visitor` had set to "wonderGuest".
  EXPECT_EQ(Text(client.defaultState), "escorted");
  EXPECT_EQ(client.ai.state.partner.get(), &lady);
  // Her charm is locked from now.
  EXPECT_EQ(her.hostess.lastServiceTime, 120);
  EXPECT_EQ(lady.moveState, MOVE_IDLE);
}

TEST_F(GuestMenu, ALadysEntryIsDisabledWhileHerCharmLockRunsEvenWhenNotBusy) {
  Guest &client = Visitor(&Person("client"));
  Resident &her = Person("lady");
  Guest &lady = Visitor(&her);
  lady.kind = u"lady";
  lady.rentedRoom = 2;
  // The charm entry appears for a client while some lady rents a room.
  EXPECT_EQ(Actions(client), (std::vector<Int>{3, 57, 41}));
  // Locked from 98 for 4 hours, to 102: at 100 the label shows 2, and at 103 the entry can be
  // chosen.
  her.hostess.lastServiceTime = 98;
  her.hostess.cooldownHours = 4;
  her.hostess.menuIconA = AssetIds::Image::guest_charm;  // busy
  her.hostess.menuIconB = AssetIds::Image::guest_rent;   // available
  // Has to be set again before each call, since `menu()` drops back to mode 0 once it has built
  // the list.
  client.menuMode = 1;
  Memc<CentextMenuElem> list = client.menu();
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0].action, 0);
  EXPECT_EQ(Text(list[0].label), "2");
  EXPECT_EQ(list[0].icon.id(), AssetIds::Image::guest_charm);
  EXPECT_EQ(client.menuMode, 0);
  Clock(103, 0);
  client.menuMode = 1;
  list = client.menu();
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0].action, 42);
  // The entry carries her name, because command 42 finds the lady by it.
  EXPECT_EQ(list[0].param.toText(), lady.name());
  EXPECT_EQ(list[0].icon.id(), AssetIds::Image::guest_rent);
  // Busy with a service: offered as busy; without her images, her portrait shows.
  her.hostess.busy = 1;
  // Only the busy image is removed. `menuIconB` is still set, so the expected portrait shows that
  // a busy lady never borrows the available image.
  her.hostess.menuIconA.zero();
  her.portrait = CacheRef<Image>(AssetIds::Image::guest_about);
  client.menuMode = 1;
  list = client.menu();
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0].action, 43);
  EXPECT_EQ(list[0].icon.id(), AssetIds::Image::guest_about);
}

TEST_F(GuestMenu, TheCharmEntryIsLeftOutForTheClientALadyHoldsAlready) {
  Guest &client = Visitor(&Person("client"));
  Resident &her = Person("lady");
  Guest &lady = Visitor(&her);
  lady.kind = u"lady";
  lady.rentedRoom = 2;
  // She rents a room, which alone would bring entry 41; being held as her client is what takes it
  // away.
  her.hostess.client.set(&client);
  EXPECT_EQ(Actions(client), (std::vector<Int>{3, 57}));
  her.hostess.client.clear();
  EXPECT_EQ(Actions(client), (std::vector<Int>{3, 57, 41}));
}

TEST_F(GuestMenu, LootIsEmptyNearFourInSevenAndNeverHoldsMoreThanThree) {
  Guest &g = Visitor(&Person("r1"));
  const int rolls = 7000;
  int empty = 0;
  std::vector<int> sizes(4, 0);
  for (int i = 0; i < rolls; ++i) {
    // Each roll replaces the loot of the one before. If it added to it, the count would soon pass
    // three.
    g.rollLoot();
    // Must stop the test rather than just note a failure, because the count is used next as an
    // index into four slots.
    ASSERT_LE(g.loot.count(), 3);
    ++sizes[size_t(g.loot.count())];
    for (Int k = 0; k < g.loot.count(); ++k) {
      const LootItem &item = g.loot[k];
      bool known = false;
      for (Int roll = 1; roll <= 11; ++roll) known |= Text(lootItem(roll).key) == Text(item.key);
      EXPECT_TRUE(known) << Text(item.key);
    }
  }
  empty = sizes[0];
  // Of 7000 rolls about 4000 should be empty and about 1000 each hold one, two or three items. The
  // fixture seeds the generator with a fixed value, so the tolerances do not make the test fail
  // now and then.
  EXPECT_NEAR(double(empty) / rolls, 4.0 / 7, 0.03);
  for (int n = 1; n <= 3; ++n) EXPECT_NEAR(double(sizes[size_t(n)]) / rolls, 1.0 / 7, 0.02) << n;
  EXPECT_EQ(Text(lootItem(1).key), "gold1");
  EXPECT_EQ(Text(lootItem(11).name), "Large Baggage");
}
}  // namespace
