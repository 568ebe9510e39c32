// The world map's windows made from the game's archive: the trade road with its price and its
// two ways to pay, the caravan card, the tavern panel, and the two send windows with their lists
// and the trips they start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/script/event_def.h"
#include "game/tavern/tavern_records.h"
#include "game/world/local_map.h"
#include "game/world/location.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/transport.h"
#include "game/world/quests/quest_hooks.h"
#include "game/gui/interaction_ring.h"
#include "staff_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

// What the trip's begin saw: its target and its errand.
struct TripSeen {
  // Compared by address with the place the window was opened for; it is not read through.
  TulObject *target = nullptr;
  std::string errand;
  // Counts the calls of begin(), so that a test can tell that a second send started nothing.
  Int begun = 0;
};
// begin() is const and one recording object serves all the tests, so what it saw is kept outside
// it. SetUp puts a fresh value here for each test.
TripSeen Seen;
// Takes the place of Action_GoToMap while a test runs. begin() notes the target and the errand and
// reports success, so a test can check what a send window handed over without running the game's
// own trip.
class RecordingTrip : public ActionBase {
 public:
  Bool begin(Action &a) const override {
    Seen.target = a.target.get();
    Seen.errand = Text8(a.extra.text);
    ++Seen.begun;
    return true;
  }
  Bool perform(Action &) const override { return false; }
  Bool finish(Action &) const override { return true; }
};

// The game's own fills of the place menu's hooks, for one test; the hooks as they were after it.
struct GameMenuHooks {
  // The members below have initializers, which run before this body. They therefore hold the hooks
  // as they were before the game's own are installed; assigning them after the install call would
  // save the wrong ones.
  GameMenuHooks() { installLocationMenuHooks(); }
  ~GameMenuHooks() {
    locationMenuHooks = menu;
    mapHooks = map;
    questHooks = quest;
    loadRewardFanImages = fan;
  }
  const LocationMenuHooks menu = locationMenuHooks;
  const MapHooks map = mapHooks;
  const QuestHooks quest = questHooks;
  void (*const fan)() = loadRewardFanImages;
};

// Keeps the tavern values that the tests change, makes the five windows, and adds one place, the
// mill, for them to work on. Tests call the windows' handlers directly and then read the tavern,
// the place or the worker's queue.
class MapWindows : public StaffTest::StaffWindows {
 protected:
  void SetUp() override {
    StaffWindows::SetUp();
    create({W::GUI_SendWorker, W::GUI_SendToPhysician, W::GUI_TradeRoad, W::GUI_Transport, W::GUI_Concessions});
    economic_ = tavernState.gossipEconomic;
    open_ = tavernState.tavernOpen;
    fame_ = tavernState.fame;
    place_ = &scenario.localMap.locations.New();
    place_->key = u"mill";
    // The registered action is looked up before the recording one replaces it, since TearDown has
    // to put it back.
    trip_ = findActionClass("Action_GoToMap");
    // Static, because the object has to outlive SetUp: trips begin later, in the test's body.
    static RecordingTrip recording;
    registerActionKind("Action_GoToMap", recording);
    Seen = TripSeen();
  }
  void TearDown() override {
    // The lookup result is kept as a pointer to const, while registering takes a non-const
    // reference, hence the cast.
    registerActionKind("Action_GoToMap", const_cast<ActionBase &>(*trip_));
    // The windows hold plain pointers to places and to a test's local caravan, so they are cleared
    // before localMap.del() removes the places.
    guiTradeRoad.location = nullptr;
    guiTransport.transport = nullptr;
    guiSendWorker.target = guiSendToPhysician.target = nullptr;
    guiSendWorker.filter.free();
    tavernState.gossipEconomic = economic_;
    tavernState.tavernOpen = open_;
    tavernState.fame = fame_;
    // The road test expects the count of open roads to start from nothing, so no purchase may stay
    // in the statistics.
    tavernState.simpleStats.clear();
    statistics.clear();  // a bought road books its cost
    scenario.localMap.del();
    StaffWindows::TearDown();
  }
  // Gives the id of the picture an image control holds; an id that is not valid() means that it
  // shows none.
  static UID imageOf(GuiObjs &w, const Char *name) { return w.get<GuiImage>(name, GO_IMAGE).image.id(); }

  Location *place_ = nullptr;
  const ActionBase *trip_ = nullptr;
  Int economic_ = 0;
  Byte open_ = 1;
  Flt fame_ = 0;
};

TEST_F(MapWindows, EachIsMadeFromTheArchiveHiddenWithItsTwinNamesApart) {
  const struct {
    W id;
    GuiObjs *window;
    const Char *root;
  } windows[] = {{W::GUI_SendWorker, &guiSendWorker, u"bg"},
                 {W::GUI_SendToPhysician, &guiSendToPhysician, u"bg"},
                 {W::GUI_TradeRoad, &guiTradeRoad, u"bg"},
                 {W::GUI_Transport, &guiTransport, u""},
                 {W::GUI_Concessions, &guiConcessions, u""}};
  for (const auto &w : windows) {
    SCOPED_TRACE(GuiTest::NameOf(*w.window));
    EXPECT_TRUE(gameWindow(w.id).created);
    EXPECT_FALSE(w.window->get(w.root, GO_WINDOW).visible);
  }
  // Names are unique only together with their type: "close" is both a window and a button. The
  // addresses differ, so neither control has replaced the other.
  EXPECT_NE(&guiTradeRoad.get(u"close", GO_WINDOW), &guiTradeRoad.get(u"close", GO_BUTTON));
  EXPECT_NE(&guiTradeRoad.get(u"gossip", GO_BUTTON), &guiTradeRoad.get(u"gossip", GO_TEXT));
  EXPECT_NE(&guiTransport.get(u"help", GO_TEXT), &guiTransport.get(u"help", GO_IMAGE));
}

TEST_F(MapWindows, TheRoadCostsFiftyAStepOfTheRouteAndNeverLessThanAHundred) {
  const struct {
    Flt length;
    // At fifty a step, 1100 is 22 steps and 2250 is 45. Lengths 0 and 0.1 both end at the floor of
    // 100.
    Int gold;
  } cases[] = {{0.1f, 100}, {1.0f, 1100}, {0, 100}, {2.0f, 2250}};
  for (const auto &c : cases) EXPECT_EQ(GUI_TradeRoad::costOf(c.length), c.gold) << c.length;
  // Opened for a place one map unit from home, with no road between: the straight route.
  Location &home = scenario.localMap.locations.New();
  home.key = u"home";
  place_->mapPos = Vec2(1, 0);
  scenario.localMap.home = &home;
  // The graph is built after both positions and the home are set, since the route it gives depends
  // on them.
  scenario.localMap.buildRouteGraph();
  guiTradeRoad.open(place_);
  EXPECT_EQ(guiTradeRoad.cost, 1100);
  EXPECT_EQ(text(guiTradeRoad, u"cost"), "1100");
  // The price in gossip for the same road: 44 points against 1100 gold, or 25 gold a point.
  EXPECT_EQ(text(guiTradeRoad, u"gossip"), "44");
}

TEST_F(MapWindows, ThreeMarketGoodsFillTheFirstThreeImagesOnly) {
  const Char *keys[] = {u"clay", u"fish", u"wood"};
  const UID icons[] = {AssetIds::Image::rating_r1, AssetIds::Image::rating_r2, AssetIds::Image::rating_r3};
  for (Int i = 0; i < 3; ++i) place_->market.getOrCreate(String(keys[i]))->icon.set(icons[i]);
  guiTradeRoad.open(place_);
  for (Int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    // Builds the control names tl1 to tl6. The place has three goods, so tl4 to tl6 must hold no
    // picture.
    const UID shown = imageOf(guiTradeRoad, (String(u"tl") + n)());
    if (n <= 3) EXPECT_EQ(shown, icons[n - 1]);
    else EXPECT_FALSE(shown.valid());
  }
}

TEST_F(MapWindows, PayingTheRoadWithExactlyItsGossipLeavesNoneAndCountsOneRoad) {
  guiTradeRoad.location = place_;
  guiTradeRoad.cost = 1100;
  guiTradeRoad.show();
  // One point short of the 44 that a cost of 1100 asks for, so nothing may change; with exactly 44
  // the road opens and 0 is left.
  tavernState.gossipEconomic = 43;
  GUI_TradeRoad::onGossip(&guiTradeRoad);
  EXPECT_EQ(place_->tradeRoadOpen, 0) << "too few points leave the road closed";
  EXPECT_TRUE(guiTradeRoad.get(u"bg", GO_WINDOW).visible);
  tavernState.gossipEconomic = 44;
  GUI_TradeRoad::onGossip(&guiTradeRoad);
  EXPECT_EQ(tavernState.gossipEconomic, 0);
  EXPECT_EQ(place_->tradeRoadOpen, 1);
  EXPECT_FLOAT_EQ(tavernState.simpleStats.find(String(u"tradeRoadsOpen"))->value, 1);
  EXPECT_FALSE(guiTradeRoad.get(u"bg", GO_WINDOW).visible);
  // Gold pays only when there is enough of it.
  Location &other = scenario.localMap.locations.New();
  // The mill's road is open by now, so paying in gold is tried on a second place. The cost of 1100
  // set above still stands, which makes 1099 one coin too few.
  guiTradeRoad.location = &other;
  tavernState.gold = 1099;
  GUI_TradeRoad::onCreate(&guiTradeRoad);
  EXPECT_EQ(other.tradeRoadOpen, 0);
  tavernState.gold = 1100;
  GUI_TradeRoad::onCreate(&guiTradeRoad);
  EXPECT_EQ(other.tradeRoadOpen, 1);
  EXPECT_EQ(tavernState.gold, 0);
  // Both ways of paying add to the same count: one road by gossip and one by gold.
  EXPECT_FLOAT_EQ(tavernState.simpleStats.find(String(u"tradeRoadsOpen"))->value, 2);
}

TEST_F(MapWindows, TheCaravanCardCountsWholeHoursToArrival) {
  Transport caravan;
  caravan.speed = 0.1f;
  caravan.cargo.New().name = u"Fish (x10)";
  const struct {
    Flt remaining;
    const char *status;
  } cases[] = {{0.35f, "Will Arrive in 3h"}, {0.05f, "Will Arrive in 0h"}};
  // The hours are the remaining way divided by the speed, cut down to a whole number: 0.35 / 0.1
  // is 3.5 and shows 3h, while 0.05 / 0.1 is 0.5 and shows 0h.
  for (const auto &c : cases) {
    caravan.remaining = c.remaining;
    guiTransport.open(caravan);
    EXPECT_EQ(text(guiTransport, u"status"), c.status);
  }
  // A caravan standing still has no hours to count.
  caravan.speed = 0;
  // With speed 0 that division has no usable result, so the card has to treat this case apart and
  // show 0h.
  guiTransport.open(caravan);
  EXPECT_EQ(text(guiTransport, u"status"), "Will Arrive in 0h");
  EXPECT_EQ(guiTransport.list.absCount, 1);
  EXPECT_FALSE(guiTransport.get(u"yes", GO_BUTTON).visible);
  EXPECT_FALSE(guiTransport.get(u"help", GO_IMAGE).visible);
  EXPECT_FALSE(guiTransport.get(u"costHelp", GO_TEXT).visible);
}

TEST_F(MapWindows, TheTavernPanelShowsFameOnTwoBarsAndTheSwitchComesBack) {
  const struct {
    Flt fame;
    UID bar1, bar2;
    const char *text;
  } cases[] = {{7.5f, AssetIds::Image::rating_r8, AssetIds::Image::rating_none, "Fame: 7.500"},
               {15.0f, AssetIds::Image::rating_r10, AssetIds::Image::rating_r5, "Fame: 15.000"}};
  // The first bar covers fame up to ten and the second what lies above it. Fame 7.5 shows as 8
  // with the second bar empty; 15 fills the first and leaves 5 for the second.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    tavernState.fame = c.fame;
    guiConcessions.fill();
    EXPECT_EQ(imageOf(guiConcessions, u"fame1"), c.bar1);
    EXPECT_EQ(imageOf(guiConcessions, u"fame2"), c.bar2);
    EXPECT_EQ(text(guiConcessions, u"fame"), c.text);
  }
  // Both labels are given known words, so the checks do not depend on the game's own texts.
  langTexts.set(String(u"gui.open"), String(u"Open"), false);
  langTexts.set(String(u"gui.close"), String(u"Closed"), false);
  tavernState.tavernOpen = 1;
  guiConcessions.fill();
  const std::string before = buttonText(guiConcessions, u"open");
  EXPECT_EQ(before, "Open");
  GUI_Concessions::onOpenToggle(&guiConcessions);
  EXPECT_EQ(tavernState.tavernOpen, 0);
  // The label tells the present state, not what a press would do: it reads "Closed" once
  // tavernOpen is 0.
  EXPECT_EQ(buttonText(guiConcessions, u"open"), "Closed");
  GUI_Concessions::onOpenToggle(&guiConcessions);
  EXPECT_EQ(tavernState.tavernOpen, 1);
  EXPECT_EQ(buttonText(guiConcessions, u"open"), before);
}

TEST_F(MapWindows, TheSendListHoldsWorkersInTheTavernWhoseProfessionStartsWithTheFilter) {
  Worker &assistant = worker(u"cookAssistant", u"Ada");
  worker(u"laborer", u"Bo");
  Worker &away = worker(u"cook", u"Cy");
  away.hidden = 1;
  // Upper case on purpose: "COOK" must still match the start of "cookAssistant". Cy's profession
  // matches too, but he is hidden, so Ada's is the single row.
  guiSendWorker.filter = u"COOK";
  guiSendWorker.openFor(place_);
  ASSERT_EQ(guiSendWorker.list.visCount, 1);
  EXPECT_EQ(guiSendWorker.list.visToData(0), &assistant);
  EXPECT_FALSE(guiSendWorker.get(u"any", GO_TEXT).visible);
  // Workers none of whom match keep "any" hidden; only a tavern without workers shows it.
  guiSendWorker.filter = u"guard";
  guiSendWorker.openFor(place_);
  EXPECT_EQ(guiSendWorker.list.visCount, 0);
  EXPECT_FALSE(guiSendWorker.get(u"any", GO_TEXT).visible);
  // This also removes the worker behind `assistant`, which must not be used after it.
  Workers.clear();
  guiSendWorker.openFor(place_);
  EXPECT_TRUE(guiSendWorker.get(u"any", GO_TEXT).visible);
}

TEST_F(MapWindows, ThePhysicianListsOnlySickWorkersInTheTavern) {
  worker(u"laborer", u"Ada");
  Worker &sick = worker(u"cook", u"Bo");
  sick.sicknesses.New();
  Worker &awaySick = worker(u"cook", u"Cy");
  awaySick.sicknesses.New();
  awaySick.hidden = 1;
  // Each of the other two fails one condition: Ada is in the tavern but well, and Cy is sick but
  // away.
  guiSendToPhysician.openFor(place_);
  ASSERT_EQ(guiSendToPhysician.list.visCount, 1);
  EXPECT_EQ(guiSendToPhysician.list.visToData(0), &sick);
  EXPECT_TRUE(guiSendToPhysician.get(u"bg", GO_WINDOW).visible);
}

TEST_F(MapWindows, APhysicianTripIsDoneNextAndASendWorkerTripAfterTheQueue) {
  Worker &w = worker(u"cook", u"Ada");
  w.sicknesses.New();
  // A waiting action gives the two trips something to be placed around. The queue is worked from
  // its end, so the last index is what the worker does next.
  Action &queued = w.ai.pushAction();
  queued.setup(*findActionClass("Action_Vanish"), w);

  guiSendToPhysician.openFor(place_);
  // send() acts on the row under the cursor, so the test picks the first row itself after opening.
  guiSendToPhysician.list.cursor = 0;
  GUI_SendToPhysician::send(&guiSendToPhysician);
  ASSERT_EQ(w.ai.actions.count(), 2);
  // The physician trip went in behind the waiting action, at index 1, and so comes before it in
  // time. Comparing addresses also shows that the waiting action was not moved or copied.
  EXPECT_EQ(&w.ai.actions[0], &queued);
  EXPECT_EQ(Text8(w.ai.actions[1].extra.text), "goToPhysician");
  EXPECT_FALSE(guiSendToPhysician.get(u"bg", GO_WINDOW).visible);

  guiSendWorker.filter = u"cook";
  guiSendWorker.errand = u"learnRecipe";
  // The filter is set before opening, because openFor() builds the list from it.
  guiSendWorker.openFor(place_);
  guiSendWorker.list.cursor = 0;
  GUI_SendWorker::send(&guiSendWorker);
  ASSERT_EQ(w.ai.actions.count(), 3);
  // The second trip is put at index 0, which gives learnRecipe, the waiting action, goToPhysician:
  // it will be done last.
  EXPECT_EQ(Text8(w.ai.actions[0].extra.text), "learnRecipe");
  EXPECT_EQ(&w.ai.actions[1], &queued);
  EXPECT_EQ(guiWorker.worker, &w) << "the card's worker";
}

TEST_F(MapWindows, TheTripsBeginSeesThePlaceAndTheErrand) {
  worker(u"cook", u"Ada");
  guiSendWorker.filter = u"cook";
  guiSendWorker.errand = u"learnRecipe";
  guiSendWorker.openFor(place_);
  guiSendWorker.list.cursor = 0;
  GUI_SendWorker::send(&guiSendWorker);
  // The worker had nothing queued, so the trip begins within send(), with no frame run in between.
  EXPECT_EQ(Seen.begun, 1);
  EXPECT_EQ(Seen.target, place_);
  EXPECT_EQ(Seen.errand, "learnRecipe");
  // No chosen worker: nothing starts and the window stays.
  guiSendWorker.openFor(place_);
  // A cursor of -1 stands for no chosen row.
  guiSendWorker.list.cursor = -1;
  GUI_SendWorker::send(&guiSendWorker);
  EXPECT_EQ(Seen.begun, 1);
  EXPECT_TRUE(guiSendWorker.get(u"bg", GO_WINDOW).visible);
}

TEST_F(MapWindows, ThePlacesMenuOpensTheWindowsForItsOffers) {
  // Installed for this test alone; without the game's hooks the menu choices would not reach these
  // windows.
  const GameMenuHooks installed;
  worker(u"laborer", u"Ada");
  place_->furniture = u"bench";
  CentextMenuElem choice;
  choice.action = LocationTradeRoad;
  place_->tradeRoadLocked = 0;
  place_->onMenuChoice(choice);
  EXPECT_TRUE(guiTradeRoad.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(guiTradeRoad.location, place_);
  // No home is set here, so there is no way to measure and the price is the floor of 100.
  EXPECT_EQ(guiTradeRoad.cost, 100);
  choice.action = LocationPhysician;
  place_->onMenuChoice(choice);
  EXPECT_TRUE(guiSendToPhysician.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(guiSendToPhysician.target, place_);
  EXPECT_EQ(Text8(guiSendToPhysician.actionKey), "goToPhysician");
}
TEST_F(MapWindows, AnEventsErrandFillsTheSendWindowFromItsDefinition) {
  const GameMenuHooks installed;
  worker(u"hunter", u"Ada");
  worker(u"cook", u"Bert");
  EventDef &hunt = *scenario.events.getOrCreate(String(u"hunt"));
  hunt.key = u"hunt";
  // The word serves both as the errand and as the filter: "hunter" starts with "hunt" and "cook"
  // does not, which leaves one row below.
  hunt.extra = u"hunt";
  hunt.swName = u"The boar";
  hunt.swDesc = u"Bring back a boar";
  hunt.swIcon = u"icon.noSuchPicture";
  // A recipe offer shown before leaves nothing of itself under the errand.
  guiSendWorker.get<GuiImage>(u"icon", GO_IMAGE).image = CacheRef<Image>(AssetIds::Image::locationMenu_quest);
  guiSendWorker.get<GuiImage>(u"i3", GO_IMAGE).image = CacheRef<Image>(AssetIds::Image::locationMenu_quest);
  guiSendWorker.get<Text>(u"descT", GO_TEXT).set(String(u"old recipe"));
  CentextMenuElem choice;
  // The choice carries the event's key as its parameter, and the place looks the definition up by
  // it.
  choice.set(LocationMission, CacheRef<Image>(), String(), Varible(String(u"hunt")));
  place_->onMenuChoice(choice);
  EXPECT_TRUE(guiSendWorker.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(guiSendWorker.target, place_);
  EXPECT_EQ(Text8(guiSendWorker.errand), "hunt");
  EXPECT_EQ(Text8(guiSendWorker.filter), "hunt");
  EXPECT_EQ(Text8(guiSendWorker.get<Text>(u"name", GO_TEXT).text), "The boar");
  EXPECT_EQ(Text8(guiSendWorker.get<Text>(u"desc", GO_TEXT).text), "Bring back a boar");
  EXPECT_EQ(Text8(guiSendWorker.get<Text>(u"descT", GO_TEXT).text), "");
  EXPECT_FALSE(imageOf(guiSendWorker, u"icon").valid());  // the picture is not in the catalogue
  EXPECT_FALSE(imageOf(guiSendWorker, u"i3").valid());
  ASSERT_EQ(guiSendWorker.list.visCount, 1);  // the hunter, not the cook
  // An errand whose definition is gone only lifts the filter.
  guiSendWorker.hide();
  choice.param = Varible(String(u"gone"));
  place_->onMenuChoice(choice);
  EXPECT_TRUE(guiSendWorker.get(u"bg", GO_WINDOW).visible);
  EXPECT_EQ(Text8(guiSendWorker.filter), "");
  // The errand is left from the choice before, since there was no definition to take a new one
  // from.
  EXPECT_EQ(Text8(guiSendWorker.errand), "hunt");
  scenario.events.clear();
  // TearDown resets the filter but not the errand, so the test drops the errand itself.
  guiSendWorker.errand.free();
}
}  // namespace
