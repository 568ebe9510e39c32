// A place's interaction menu: which entries it offers in which state and in what order, and
// what choosing one does (through the windows' hooks, recorded here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../world_test_support.h"
#include "game/characters/character.h"
#include "game/base/game_hooks.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/location_menu.h"
#include "game/base/quest_adventurer.h"
#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/script/scripted_event.h"

namespace {
using namespace WorldTest;
using Ko::Bool;
using Ko::Int;
using Ko::String;
using Actions = std::vector<Int>;

// The log that the recording hooks write to, in call order, so a test can compare both which
// windows opened and in what sequence. A test that checks twice clears it in between.
std::vector<std::string> Opened;

// Fixture that swaps the global locationMenuHooks for recorders and puts the old ones back
// afterwards, so choosing an entry leaves a line in Opened where a window would open. The helpers
// build places, workers and events in the shared scenario state, which the destructor clears.
class PlaceMenu : public World {
 protected:
  PlaceMenu() {
    Location::buildCatalogue();
    Workers.clear();
    // Has to be saved before the reset below, or the destructor would restore the recorders.
    savedHooks_ = locationMenuHooks;
    LocationMenuHooks &h = locationMenuHooks;
    // Starts from the default set, so a hook not assigned below is not carried over from before
    // the test.
    h = LocationMenuHooks();
    h.openTrade = [](Location &p) { Opened.push_back("trade " + Text(p.key)); };
    h.emptyShoppingList = [] { Opened.push_back("empty cart"); };
    h.openTradeRoad = [](Location &p) { Opened.push_back("road " + Text(p.key)); };
    h.alert = [](const String &t) { Opened.push_back("alert " + Text(t)); };
    h.openQuestLog = [](QuestAdventurer &) { Opened.push_back("quest log"); };
    h.openQuestOffer = [](QuestAdventurer &) { Opened.push_back("quest offer"); };
    h.sendOnMission = [](Location &p, const String &key) { Opened.push_back("mission " + Text(key) + " at " + Text(p.key)); };
  }
  ~PlaceMenu() override {
    locationMenuHooks = savedHooks_;
    Workers.clear();
    Opened.clear();
    tavernState.adverts.clear();
    tavernState.adventurerQuests.clear();
    scenario.localMap.del();
    locationKinds.clear();
    scriptedEvents.clear();
    scenario.events.clear();
    // Removes just the one icon this fixture's tests add and leaves the rest of the catalogue
    // alone.
    scenario.icons.removeKey(IconKey);
  }
  // Sets the kind as bare text without setFromCatalogue, so flags such as town and shop keep their
  // defaults until a test sets them.
  static Location &place(const Ko::Char *key, const Ko::Char *kind) {
    Location &p = AddPlace(scenario.localMap, key, Ko::Vec2());
    p.kind = kind;
    return p;
  }
  // Builds the menu anew on each call. That is not a pure read: menu() may clear the place's
  // advertRunning flag.
  static Actions actions(Location &p) {
    Actions out;
    for (const CentextMenuElem &e : p.menu()) out.push_back(e.action);
    return out;
  }
  static Bool offers(Location &p, Int action) {
    for (Int a : actions(p))
      if (a == action) return true;
    return false;
  }
  // Fills in the action alone. An entry that depends on its param, such as an errand's, has to be
  // passed on as menu() returned it.
  static void choose(Location &p, Int action) {
    CentextMenuElem e;
    e.action = action;
    p.onMenuChoice(e);
  }
  // Shared by the test that registers the icon and the destructor that removes it, so the two
  // cannot drift apart.
  inline static const String IconKey = u"icon.menuTestMission";
  // A live occurrence of the definition attached to the place.
  static ScriptedEvent &attach(Location &p, const Ko::Char *key) {
    ScriptedEvent &e = scriptedEvents.New();
    e.key = key;
    ScriptedEventRef &ref = p.events.New();
    ref.event = &e;
    // The id stands beside the pointer so that a reference can be recognised as stale even while
    // the pointer still leads to an occurrence.
    ref.id = e.id;
    return e;
  }
  static Worker &worker(Int sicknesses) {
    Worker &w = Workers.New();
    for (Int i = 0; i < sicknesses; ++i) w.sicknesses.New();
    return w;
  }

 private:
  LocationMenuHooks savedHooks_;
};

TEST_F(PlaceMenu, AVillageBehindATradeRoadOffersTheRoadUntilItOpensThenTheTrade) {
  Location &v = place(u"mill", u"village");
  v.merchandise.New();
  v.shop = 1;
  // The link is what puts the road before the trade: linked and closed gives 76, linked and open
  // gives 75, and no links gives 75 whatever tradeRoadOpen says.
  v.linkedLocations.add(String(u"farm"));
  EXPECT_EQ(actions(v), (Actions{3, 76}));
  v.tradeRoadOpen = 1;
  EXPECT_EQ(actions(v), (Actions{3, 75}));
  // Without links the goods are for sale at once; without goods or a shop there is no trade.
  v.linkedLocations.clear();
  v.tradeRoadOpen = 0;
  EXPECT_EQ(actions(v), (Actions{3, 75}));
  v.shop = 0;
  EXPECT_EQ(actions(v), (Actions{3}));
}

TEST_F(PlaceMenu, UnlockedLessonsComeRecipeFirstAndEveryLabelIsTranslated) {
  // Set before menu() is called, because the labels are looked up while the entries are built.
  langTexts.set(String(u"basic.sendWorker"), String(u"Send a worker"), false);
  langTexts.set(String(u"basic.about"), String(u"About"), false);
  Location &v = place(u"mill", u"village");
  v.recipe = u"stew";
  v.furniture = u"bench";
  EXPECT_EQ(actions(v), (Actions{3}));  // both start locked
  v.recipeLocked = v.furnitureLocked = 0;
  Ko::Memc<CentextMenuElem> m = v.menu();
  ASSERT_EQ(m.count(), 3);
  EXPECT_EQ(m[0].action, 3);
  EXPECT_EQ(Text(m[0].label), "About");
  // The recipe's entry is 79 and the furniture's 82, and both follow the general entry 3.
  EXPECT_EQ(m[1].action, 79);
  EXPECT_EQ(m[2].action, 82);
  EXPECT_EQ(Text(m[2].label), "Send a worker");
  EXPECT_EQ(m[1].param.asInt(), 0);
  EXPECT_TRUE(m[1].icon.id().valid());
}

TEST_F(PlaceMenu, APhysicianIsOfferedOnlyInATownOrCityWithASickWorker) {
  const struct {
    const Ko::Char *kind;
    Int sicknesses;
    Bool offered;
  } cases[] = {{u"town", 0, false}, {u"town", 1, true}, {u"city", 2, true}, {u"village", 1, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(String(c.kind)) + " " + std::to_string(c.sicknesses));
    Workers.clear();
    // A healthy worker comes first, so the check has to look past the first one to find the sick
    // one.
    worker(0);
    worker(c.sicknesses);
    Location &p = place(u"spot", c.kind);
    EXPECT_EQ(offers(p, 80), c.offered);
  }
}

TEST_F(PlaceMenu, ChoosingAQuestThatIsGoneClearsItsIdAndTheNextMenuLacksIt) {
  Location &p = place(u"cave", u"cave");
  p.questId = Ko::UID(1, 2, 3, 4);
  // A valid id is enough for the entry to appear; whether the quest still exists is found out only
  // on choosing it.
  ASSERT_TRUE(offers(p, 87));
  choose(p, 87);
  EXPECT_FALSE(p.questId.valid());
  EXPECT_FALSE(offers(p, 87));
  EXPECT_TRUE(Opened.empty());
  // A quest still there opens its offer, or its log once assigned.
  QuestAdventurer &q = tavernState.adventurerQuests.New();
  q.id = Ko::UID(5, 6, 7, 8);
  p.questId = q.id;
  choose(p, 87);
  q.assigned = 1;
  choose(p, 87);
  EXPECT_EQ(Opened, (std::vector<std::string>{"quest offer", "quest log"}));
  EXPECT_TRUE(p.questId.valid());
}

TEST_F(PlaceMenu, ABlockedRoadOnlyShowsTheAlertAndAnOpenOneTheRoadWindow) {
  langTexts.set(String(u"gui.tradeRoadBlocked"), String(u"Blocked"), false);
  Location &p = place(u"mill", u"village");
  // Pins the default the test rests on: a new place starts with its trade road locked.
  ASSERT_TRUE(p.tradeRoadLocked);
  // The menu offers 76 even while the lock is on, as the village test above shows, so onMenuChoice
  // has to decide between the alert and the window.
  choose(p, 76);
  p.tradeRoadLocked = 0;
  choose(p, 76);
  EXPECT_EQ(Opened, (std::vector<std::string>{"alert Blocked", "road mill"}));
}

TEST_F(PlaceMenu, TradingOpensTheTradeWindowAndEmptiesTheCart) {
  Location &p = place(u"mill", u"village");
  choose(p, 75);
  // The order counts: the trade window opens first and the cart is emptied after it.
  EXPECT_EQ(Opened, (std::vector<std::string>{"trade mill", "empty cart"}));
  Opened.clear();
  choose(p, 999);  // an action no place knows
  EXPECT_TRUE(Opened.empty());
}

TEST_F(PlaceMenu, TheKindsExtraEntriesComeLastABanksLoanAndAnAdvertPlacesCrier) {
  Location &bank = place(u"bank1", u"bank");
  EXPECT_EQ(actions(bank).back(), 77);
  Location &crier = place(u"board", u"advert");
  // Without the town flag the 44 below can only come from the kind's extra entries, not from the
  // entry a town has of its own.
  ASSERT_FALSE(crier.town);
  EXPECT_EQ(actions(crier), (Actions{3, 44}));
  // A town with crier offers has the entry of its own while no advert runs there.
  Location &town = place(u"sedge", u"town");
  town.town = 1;
  EXPECT_TRUE(offers(town, 44));
  town.advertRunning = 1;
  // The flag alone would not hold: menu() keeps advertRunning only while some advert carries this
  // place's key.
  tavernState.adverts.New().locationKey = u"sedge";
  EXPECT_FALSE(offers(town, 44));
}

TEST_F(PlaceMenu, WithAdvertsRunningAtTwoPlacesEachKeepsItsFlag) {
  Location &a = place(u"sedge", u"town"), &b = place(u"reed", u"town");
  a.town = b.town = 1;
  a.advertRunning = b.advertRunning = 1;
  // Each place matches a different advert, so the search must go through the whole list; judging
  // by one advert alone would clear the other place's flag.
  tavernState.adverts.New().locationKey = u"sedge";
  tavernState.adverts.New().locationKey = u"reed";
  EXPECT_FALSE(offers(a, 44));
  EXPECT_FALSE(offers(b, 44));
  EXPECT_EQ(a.advertRunning, 1);
  EXPECT_EQ(b.advertRunning, 1);
  // A flag no running advert answers for is cleared, and the advert is offered again.
  tavernState.adverts.clear();
  // Building the menu is what clears the flag, so the check of advertRunning has to come after
  // this call.
  EXPECT_TRUE(offers(a, 44));
  EXPECT_EQ(a.advertRunning, 0);
}
TEST_F(PlaceMenu, EachAttachedEventWithADefinitionSendsAWorkerOnItsErrandLastFirst) {
  Location &p = place(u"cave", u"cave");
  EventDef &hunt = *scenario.events.getOrCreate(String(u"hunt"));
  hunt.key = u"hunt";
  hunt.swIcon = IconKey;
  scenario.icons.getOrCreate(IconKey)->set(AssetIds::Image::locationMenu_quest, String(u"icon"));
  scenario.events.getOrCreate(String(u"herbs"))->key = u"herbs";  // no picture
  attach(p, u"herbs");
  attach(p, u"ghost");  // its definition is not in the catalogue
  attach(p, u"hunt");
  ScriptedEventRef &stale = p.events.New();  // its occurrence is gone
  // Points at the live herbs occurrence but with a foreign id. If only the pointer were checked,
  // herbs would appear a second time, ahead of hunt.
  stale.event = &scriptedEvents[0];
  stale.id = Ko::UID(9, 9, 9, 9);
  Ko::Memc<CentextMenuElem> m = p.menu();
  // The general entry plus two errands: of the four references, ghost and the stale one drop out,
  // and the rest come in reverse order of attaching, hunt before herbs.
  ASSERT_EQ(m.count(), 3);
  EXPECT_EQ(m[1].action, 81);
  EXPECT_EQ(Text(m[1].param.toText()), "hunt");
  EXPECT_EQ(m[1].icon.id(), AssetIds::Image::locationMenu_quest);
  EXPECT_EQ(m[2].action, 81);
  EXPECT_EQ(Text(m[2].param.toText()), "herbs");
  EXPECT_FALSE(m[2].icon.id().valid());
  // Passes the menu's own element, because its param carries the event key that the mission hook
  // receives.
  p.onMenuChoice(m[1]);
  EXPECT_EQ(Opened, (std::vector<std::string>{"mission hunt at cave"}));
}
}  // namespace
