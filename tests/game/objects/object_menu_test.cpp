/*
 * Checks the context menu of a placed object from both ends: which entries menu() offers for its
 * groups and state, and what onMenuChoice does with the entry picked. Entries are compared by
 * their action numbers, in order. Most choices end as tasks on the object, while others change its
 * storage or variables, or call out through objectHooks and the global game modes. The hooks are
 * replaced by lambdas without captures, so what they record is kept in static variables.
 */
#include "game/characters/character.h"
#include "game/base/game_hooks.h"
#include "game/base/modes.h"
#include "game/base/settings.h"
#include "game/content/scenario.h"
#include "object_work_fixture.h"
#include "support/voice_lines.h"

namespace FurnitureTest {
namespace {

class Menu : public Working {
 protected:
  // Keeps the order of the entries, so comparing against a full list also checks where an entry
  // stands in the menu.
  static std::vector<Int> Actions(const Memc<CentextMenuElem> &menu) {
    std::vector<Int> out;
    for (const CentextMenuElem &e : menu) out.push_back(e.action);
    return out;
  }
  // For menus where just one kind of entry matters, so that the rest of the list need not be
  // spelled out.
  static Int Count(const std::vector<Int> &actions, Int action) {
    Int n = 0;
    for (Int a : actions) n += a == action;
    return n;
  }
  // Skips the menu itself: a choice can be sent even when the object's current menu would not
  // offer it.
  static void Choose(GameObject &g, Int action, Int param = 0) {
    CentextMenuElem e;
    e.action = action;
    e.param.set(param);
    g.onMenuChoice(e);
  }
};

TEST_F(Menu, MainEntriesFollowGroupsAndState) {
  GameObject &worn = setUp(u"decor");
  // Entry 52, the repair, comes with condition 0 and is gone again at 50. An object in cantBeFixed
  // never gets it, even at 0.
  worn.condition = 0;
  EXPECT_EQ(Actions(worn.menu()), (std::vector<Int>{3, 52}));
  worn.condition = 50;
  EXPECT_EQ(Actions(worn.menu()), std::vector<Int>{3});
  GameObject &fixedNever = setUp(u"cantBeFixed");
  fixedNever.condition = 0;
  EXPECT_EQ(Actions(fixedNever.menu()), std::vector<Int>{3});

  // One cleaning entry for a bed that is also a table; the bed's priority entry opens page 3.
  const std::vector<Int> bedTable = Actions(setUp(u"beds, tables").menu());
  EXPECT_EQ(Count(bedTable, 6), 1);
  EXPECT_EQ(Count(bedTable, 67), 1);

  GameObject &garden = setUp(u"gardens");
  EXPECT_EQ(Actions(garden.menu()), (std::vector<Int>{3, 23, 28, 27}));
  // Planting replaces entries 23 and 28 with the single entry 25.
  garden.var(String(u"planted")).set(Int(1));
  EXPECT_EQ(Actions(garden.menu()), (std::vector<Int>{3, 25, 27}));

  GameObject &lamp = setUp(u"lights");
  EXPECT_EQ(Actions(lamp.menu()), (std::vector<Int>{3, 9}));
  // Two changes at once: the fire adds 53, and being off turns entry 9 into 8.
  lamp.switchedOn = 0;
  lamp.var(String(u"OnFire")).set(true);
  EXPECT_EQ(Actions(lamp.menu()), (std::vector<Int>{3, 53, 8}));

  // The secret note waits for the script's word.
  GameObject &board = setUp(u"boards");
  EXPECT_EQ(Actions(board.menu()), (std::vector<Int>{3, 87}));
  // Three cases in turn: the variable missing, present as 0, and 1. Only the last brings entry 45.
  Varible &sent = *scenario.variables.getOrCreate(String(u"zorevSend"));
  sent.set(Int(0));
  EXPECT_EQ(Actions(board.menu()), (std::vector<Int>{3, 87}));
  sent.set(Int(1));
  EXPECT_EQ(Actions(board.menu()), (std::vector<Int>{3, 45, 87}));
  scenario.variables.clear();

  // The innkeeper's own games.
  EXPECT_EQ(Actions(setUp(u"darts").menu()), (std::vector<Int>{3, 92}));
  EXPECT_EQ(Actions(setUp(u"gameTables").menu()), (std::vector<Int>{3, 93}));

  GameObject &dugout = setUp(u"dugouts");
  // Taken before the crop is unlocked, to show that ice adds entry 94 without touching the number
  // of 67 entries.
  const Int stock = Count(Actions(dugout.menu()), 67);
  EXPECT_EQ(Count(Actions(dugout.menu()), 94), 0);
  tavernState.unlockedCrops.New() = u"ice";
  EXPECT_EQ(Count(Actions(dugout.menu()), 94), 1);
  EXPECT_EQ(Count(Actions(dugout.menu()), 67), stock);
}

TEST_F(Menu, PlantingOpensItsPageAtOnceAndThePageShowsOnlyUnlockedCrops) {
  static Int opened;
  opened = 0;
  objectHooks.openContextMenu = [](TulObject &) { ++opened; };
  GameObject &garden = setUp(u"gardens");
  // The parameter 4 is the page to open, the same number that is put into menuPage further down.
  Choose(garden, 23, 4);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Actions(garden.menu()), std::vector<Int>{62});  // nothing unlocked
  // Building a page also returns the object to page 0, so a second menu() call gives the main
  // entries again.
  EXPECT_EQ(garden.menuPage, 0);
  EXPECT_EQ(Actions(garden.menu()), (std::vector<Int>{3, 23, 28, 27}));

  tavernState.unlockedCrops.New() = u"cereals";
  tavernState.unlockedCrops.New() = u"Turnip";
  // The page has to be set anew, since the menu() calls above went back to page 0.
  garden.menuPage = 4;
  const Memc<CentextMenuElem> page = garden.menu();
  ASSERT_EQ(Actions(page), (std::vector<Int>{62, 24, 24}));
  // The parameters are crop indices and set the order: cereals is 8 and so comes after Turnip,
  // though it was unlocked first.
  EXPECT_EQ(page[1].param.asInt(), 1);
  EXPECT_EQ(page[2].param.asInt(), 8);

  // Picking a crop stores both its key and its index on the garden, besides posting the task.
  Choose(garden, 24, 8);
  EXPECT_EQ(TaskKeys(garden), std::vector<std::string>{"plantCrop"});
  EXPECT_EQ(Text(garden.var(String(u"crop")).toText()), "cereals");
  EXPECT_EQ(garden.var(String(u"cropsIndex")).asInt(), 8);
  // Cancelling at the page does nothing.
  Choose(garden, 62, 1);
  EXPECT_EQ(TaskKeys(garden).size(), 1u);
}

TEST_F(Menu, ChoicesPostOrHurryTheirTasks) {
  GameObject &lamp = setUp(u"lights");
  Choose(lamp, 8);
  // The repeated choice finds the task already there, so the object still has one, and it is
  // urgent.
  Choose(lamp, 8);
  ASSERT_EQ(TaskKeys(lamp), std::vector<std::string>{"onObject"});
  EXPECT_EQ(lamp.tasks[0]->urgent, 1);

  // Putting out hurries a repair that is already coming, else asks for the fire to be put out.
  GameObject &fire = setUp(u"decor");
  Choose(fire, 53);
  EXPECT_EQ(TaskKeys(fire), std::vector<std::string>{"extinguish"});
  Choose(fire, 52);
  // A repair now exists, so this choice marks it urgent and posts no second extinguish task.
  Choose(fire, 53);
  EXPECT_EQ(TaskKeys(fire), (std::vector<std::string>{"extinguish", "repair"}));
  EXPECT_EQ(fire.tasks[1]->urgent, 1);

  // Cleaning only hurries what is there.
  GameObject &bed = setUp(u"decor");
  Choose(bed, 6);
  EXPECT_TRUE(TaskKeys(bed).empty());

  GameObject &quern = setUp(u"querns");
  // Built by hand because the parameter is a text, the product's key, and Choose passes whole
  // numbers only.
  CentextMenuElem craft;
  craft.action = 50;
  craft.param.set(String(u"flour"));
  quern.onMenuChoice(craft);
  EXPECT_EQ(TaskKeys(quern), std::vector<std::string>{"Quern"});
}

TEST_F(Menu, StorageAccessAndDugoutStages) {
  GameObject &box = setUp(u"storageBoxes");
  Storage &stock = box.storagePart(STORAGE_STOCK);
  // One choice writes two places: the priority of the stock and the object's own accessLevel.
  Choose(box, 69, 3);
  EXPECT_EQ(stock.priority, 3);
  EXPECT_EQ(box.accessLevel, 3);
  // Action 10 sets the priority to 0 but keeps the old value in savedPriority, from which action
  // 11 restores it: 3, 0, 3.
  Choose(box, 10);
  EXPECT_EQ(stock.priority, 0);
  EXPECT_EQ(stock.savedPriority, 3);
  Choose(box, 11);
  EXPECT_EQ(stock.priority, 3);

  GameObject &dugout = setUp(u"dugouts");
  Choose(dugout, 95);
  EXPECT_EQ(dugout.switchedOn, 1);
  EXPECT_EQ(dugout.var(String(u"stage")).asInt(), 2);
  // Switches the dugout off again and selects template 1 for its stock; action 96 goes back to
  // template 0.
  Choose(dugout, 94);
  EXPECT_EQ(dugout.switchedOn, 0);
  EXPECT_EQ(dugout.storagePart(STORAGE_STOCK).templateIndex, 1);
  Choose(dugout, 96);
  EXPECT_EQ(dugout.storagePart(STORAGE_STOCK).templateIndex, 0);

  // A guard post leaves on the tavern's removal list.
  GameObject &post = setUp(u"guardPosts");
  Choose(post, 74);
  ASSERT_EQ(tavernState.scheduledRemovals.count(), 1);
  EXPECT_EQ(tavernState.scheduledRemovals[0].object, &post);
}

TEST_F(Menu, RemovalWindowsAndGamesReachTheirOwners) {
  static std::vector<std::string> calls;
  calls.clear();
  langTexts.set(u"suggestions.rubble", u"Rubble", false);
  Ko::Test::VoiceLines voices;
  voices.listen();
  objectHooks.openObjectWindow = [](TulObject &) { calls.push_back("window"); };
  objectHooks.openQuestWindow = [] { calls.push_back("quests"); };
  // A foreman is a labourer of the third tier.
  Workers.New().professionGroup = u"cook";
  userSettings.voiceNotifications = true;

  GameObject &junk = setUp(u"removable");
  // Without a foreman the task is still posted, but the player gets a note and a voice line.
  Choose(junk, 20);
  EXPECT_EQ(TaskKeys(junk), std::vector<std::string>{"removeObject"});
  EXPECT_EQ(Notes(), std::vector<std::string>{"Rubble/22"});
  EXPECT_EQ(voices.heard(), (std::vector<Ko::Test::VoiceLines::Line>{{"VedadeL22", -1}}));
  EXPECT_TRUE(calls.empty());
  Worker &foreman = Workers.New();
  foreman.professionKey = u"laborer3";
  foreman.professionGroup = u"laborer";
  // With a foreman the existing task is hurried, not doubled, and the note count stays at 1.
  Choose(junk, 20);
  EXPECT_EQ(TaskKeys(junk).size(), 1u);
  EXPECT_EQ(junk.tasks[0]->urgent, 1);
  EXPECT_EQ(Notes().size(), 1u);

  Choose(junk, 3);
  Choose(junk, 87);
  EXPECT_EQ(calls, (std::vector<std::string>{"window", "quests"}));
  GameObject &dice = setUp(u"gamblingEquips");
  Choose(dice, 93);
  EXPECT_EQ(modeDice.table.get(), &dice);
  EXPECT_EQ(currentMode, &modeDice);
  // The mode is global and holds this test's object, so it is left, unset and cleared before the
  // object goes away.
  currentMode->leave();
  currentMode = nullptr;
  modeDice.table.clear();
  // The stakes, the dishes and the patrol are offered but do nothing here.
  for (Int action : {55, 56, 73, 78}) Choose(dice, action, 1);
  EXPECT_TRUE(TaskKeys(dice).empty());
  Workers.clear();
}

}  // namespace
}  // namespace FurnitureTest
