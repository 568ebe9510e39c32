// The storage list, the stain card, the statistics chart, the upgrades panel, the gambling stand
// and the sandbox start buttons, made from the game's archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/display_link.h"
#include "engine/app/state.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "game/base/intro_states.h"
#include "game/frame/starters.h"
#include "game/frame/world_modes.h"
#include "game/objects/object_hooks.h"
#include "game/objects/stain.h"
#include "game/tavern/storage.h"
#include "game/tavern/upgrade.h"
#include "game/objects/display_lookups.h"
#include "room_fixture.h"
#include "tests/engine/graphics/draw_fixtures.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using RoomTest::RoomWindows;
using W = GameWindowId;

// The storage list ------------------------------------------------------------------------------

class StorageList : public RoomWindows {
 protected:
  void SetUp() override {
    RoomWindows::SetUp();
    create({W::GUI_StorageList});
    for (const Char *key : {u"wood", u"stone", u"salt"}) resource(key);
    GameObject &o = GameObjects.New();
    part = o.storages(GUI_StorageList::Part);
    // The part allows "unknown", but no resource was made for it, so it gets no row.
    for (const Char *key : {u"wood", u"unknown", u"stone", u"salt"}) part->allowed.New() = key;
    object = &o;
  }
  // Reads the state from the pictures the rows show, in row order. A row with neither picture
  // fails the test, so a missing one is not taken for unticked.
  static std::vector<std::string> ticked() {
    std::vector<std::string> out;
    const CacheRef<Image> tick(AssetIds::Image::storage_accepted), box(AssetIds::Image::storage_notAccepted);
    for (const ListElm &row : guiStorageList.rows) {
      EXPECT_TRUE(row.image2.get() == tick.get() || row.image2.get() == box.get());
      if (row.image2.get() == tick.get()) out.push_back(Text8(row.key));
    }
    return out;
  }
  // The keys as the part holds them, in the order they were accepted, which may differ from the
  // row order that ticked gives.
  std::vector<std::string> accepted() const {
    std::vector<std::string> out;
    for (const String &k : part->accepted) out.push_back(Text8(k));
    return out;
  }
  // Points into the object's own storages, so it must not be used once a test has cleared them.
  Storage *part = nullptr;
  GameObject *object = nullptr;
};

TEST_F(StorageList, APartAcceptingNothingShowsEveryKnownAllowedResourceUnticked) {
  GUI_StorageList::openFor(*object);
  EXPECT_TRUE(visible(guiStorageList, u""));
  ASSERT_EQ(guiStorageList.rows.count(), 3);  // the key without a resource is left out
  // Stone is third among the allowed keys but second here, because the unknown one before it has
  // no row.
  EXPECT_EQ(Text8(guiStorageList.rows[1].key), "stone");
  EXPECT_TRUE(ticked().empty());
}

TEST_F(StorageList, AllTicksEverythingAndAgainClearsEverythingFromOneKeyOnward) {
  GUI_StorageList::openFor(*object);
  call(guiStorageList, u"all");
  // The button accepts the key without a row too, so the part holds four keys while three rows are
  // ticked.
  EXPECT_EQ(accepted(), (std::vector<std::string>{"wood", "unknown", "stone", "salt"}));
  EXPECT_EQ(ticked(), (std::vector<std::string>{"wood", "stone", "salt"}));
  call(guiStorageList, u"all");
  EXPECT_TRUE(accepted().empty());
  EXPECT_TRUE(ticked().empty());
  // A single accepted key is cleared as well.
  part->accepted.New() = u"stone";
  // With one of the four keys accepted the button clears and does not fill up the rest: it ticks
  // everything only when nothing is accepted.
  call(guiStorageList, u"all");
  EXPECT_TRUE(accepted().empty());
}

TEST_F(StorageList, AClickOnATickedRowRemovesItsKeyAndOnAnUntickedOneAppendsIt) {
  // Accepted in the reverse of the row order. After the clicks, "salt", "stone" shows that a key
  // is appended, as row order would put stone first.
  part->accepted.New() = u"salt";
  part->accepted.New() = u"wood";
  GUI_StorageList::openFor(*object);
  frame();
  auto clickRow = [&](Int row) {
    clickThen(guiStorageList.list.elementScreenRect(row).center(), [] { guiStorageList.update(); });
  };
  clickRow(0);  // wood, ticked
  EXPECT_EQ(accepted(), std::vector<std::string>{"salt"});
  clickRow(1);  // stone, not ticked
  EXPECT_EQ(accepted(), (std::vector<std::string>{"salt", "stone"}));
  EXPECT_EQ(ticked(), (std::vector<std::string>{"stone", "salt"}));
  // Without the part nothing changes and the list is empty.
  object->storages.clear();
  guiStorageList.fill();
  EXPECT_EQ(guiStorageList.rows.count(), 0);
  // Nothing is checked after this: with no part, the call only has to return.
  call(guiStorageList, u"all");
}

// The stain card --------------------------------------------------------------------------------

class StainCard : public RoomWindows {
 protected:
  void SetUp() override {
    RoomWindows::SetUp();
    card_ = objectHooks.openStainCard;
    objectRoom_ = objectHooks.openRoomWindow;
    upgrades_ = upgradeWindowHooks.show;
    // Emptied first, so that a card opening in the test is owed to installRoomWindowHooks and not
    // to a hook set before.
    objectHooks.openStainCard = nullptr;
    installRoomWindowHooks();
    create({W::GUI_Stains});
  }
  // The hooks are globals that outlive the test, so the saved ones are put back.
  void TearDown() override {
    objectHooks.openStainCard = card_;
    objectHooks.openRoomWindow = objectRoom_;
    upgradeWindowHooks.show = upgrades_;
    RoomWindows::TearDown();
  }

 private:
  void (*card_)(Stain &) = nullptr;
  void (*objectRoom_)(Room &) = nullptr;
  void (*upgrades_)(Bool) = nullptr;
};

TEST_F(StainCard, TheInfoEntryOfAStainInAKnownRoomShowsItsKindByName) {
  Stain stain;
  stain.kind = 3;
  CentextMenuElem info;
  info.action = 3;
  stain.room = 9;  // no such room: no card
  stain.onMenuChoice(info);
  EXPECT_FALSE(visible(guiStains, u"bg"));
  // Room 2 now exists, so the same menu entry that did nothing for room 9 opens the card.
  room(2, 4);
  stain.room = 2;
  stain.onMenuChoice(info);
  EXPECT_TRUE(visible(guiStains, u"bg"));
  EXPECT_EQ(guiStains.stain, &stain);
  EXPECT_EQ(text(guiStains, u"name"), "Beer stain");
  // A kind without a name keeps the one shown.
  stain.kind = 6;
  guiStains.open(stain);
  EXPECT_EQ(text(guiStains, u"name"), "Beer stain");
  // The window outlives the local stain it points to, so the pointer is cleared here.
  guiStains.stain = nullptr;
}

// The statistics chart --------------------------------------------------------------------------

class StatsChart : public RoomWindows {
 protected:
  // The chart's image needs a device: the null one, with the screen kept as the frames map it.
  void SetUp() override {
    RoomWindows::SetUp();
    Paks.addExeResources();
    MainApp.window = nullptr;
    D.asked = VecI2(320, 180);
    D.fullScreen = false;
    Display::useNullDevice = true;
    ShadersInstall();
    // These two are saved before D.create and put back after it, so that pointing at controls goes
    // on using the tests' mapping.
    const auto pixelToScreen = DisplayServices.pixelToScreen;
    const VecI2 resolution = DisplayServices.resolution;
    ASSERT_TRUE(D.create());
    D.half = Vec2(4.0f / 3, 1);
    DisplayServices.pixelToScreen = pixelToScreen;
    DisplayServices.resolution = resolution;
    create({W::GUI_Stats});
    // 0.6 wide, its left edge on a pixel's border.
    GuiObj &chart = guiStats.get(u"chart", GO_IMAGE);
    const Rect local = chart.rect_;
    chart.rect(Rect(local.min.x, local.min.y, local.min.x + 0.6f, local.max.y));
    GuiObj &frame = guiStats.get(u"", GO_WINDOW);
    // Shifts the frame so that the chart's left edge comes to -0.3; being 0.6 wide, the chart then
    // spans -0.3 to 0.3. The members left and y are read after the move, since hover counts from
    // them.
    frame.moveLeftTopTo(Vec2(frame.rect_.min.x - (chart.screenRect().min.x + 0.3f), frame.rect_.max.y));
    left = chart.screenRect().min.x;
    y = chart.screenRect().center().y;
  }
  void TearDown() override {
    // The series is a member of the fixture and goes with it, so the window has to let go of the
    // pointer.
    guiStats.series = nullptr;
    // Freed before the drawing is dropped, because the chart's image needs the device.
    gameGui.free(W::GUI_Stats);
    EXPECT_FALSE(guiStats.chart.is());  // freed with the window
    Ko::Test::DropDrawing();
    RoomWindows::TearDown();
  }
  // The mouse the distance right of the chart's left edge.
  void hover(Flt x) {
    pointAt(Vec2(left + x, y));
    // The day and value texts change in the window's update, so it is run with the frame that has
    // the new mouse place.
    frameThen([] { guiStats.update(); });
  }
  Statistic series;
  Flt left = 0, y = 0;
};

TEST_F(StatsChart, ASeriesShorterThanTheChartFillsItsFirstBarsAndNamesEachDay) {
  for (Int i = 0; i < 10; ++i) series.values.add(Flt(i) + 0.5f);
  guiStats.openFor(&series);
  ASSERT_EQ(guiStats.chart.columns.count(), 90);
  // Days past the end of the series are charted as 0, so ten values still give 90 bars.
  for (Int i = 0; i < 90; ++i) EXPECT_EQ(guiStats.chart.columns[i].value, i < 10 ? Flt(i) + 0.5f : 0.0f) << i;
  EXPECT_NE(guiStats.chart.columns[0].colour, guiStats.chart.columns[1].colour);
  EXPECT_EQ(guiStats.get<GuiImage>(u"chart", GO_IMAGE).image.get(), &guiStats.chart);
  // 50.5 bars in is the middle of bar 50. The series ends at day 9, so the day is named but the
  // value stays blank.
  hover(0.6f * 50.5f / 90);
  EXPECT_EQ(text(guiStats, u"day"), "Day: 50");
  EXPECT_EQ(text(guiStats, u"v"), "Value: ");
  // 0.3 / 0.6 * 90 is exactly 45, the left border of bar 45, which is why SetUp places the chart's
  // edge so carefully.
  hover(0.3f);  // 0.3 into a chart 0.6 wide
  EXPECT_EQ(text(guiStats, u"day"), "Day: 45");
  hover(0.6f * 2.5f / 90);
  EXPECT_EQ(text(guiStats, u"day"), "Day: 2");
  EXPECT_EQ(text(guiStats, u"v"), "Value: 2.500");
  // Outside the chart nothing changes.
  hover(0.8f);
  EXPECT_EQ(text(guiStats, u"day"), "Day: 2");
}

TEST_F(StatsChart, ALongerSeriesChartsItsLast90Days) {
  for (Int i = 0; i < 100; ++i) series.values.add(Flt(i));
  guiStats.openFor(&series);
  // 100 - 90 = 10, so bar i stands for day 10 + i and the last bar for day 99.
  EXPECT_EQ(guiStats.firstDay(), 10);
  EXPECT_EQ(guiStats.chart.columns[0].value, 10.0f);
  EXPECT_EQ(guiStats.chart.columns[89].value, 99.0f);
  hover(0.6f * 0.5f / 90);  // the first bar
  EXPECT_EQ(text(guiStats, u"day"), "Day: 10");
  EXPECT_EQ(text(guiStats, u"v"), "Value: 10.000");
  // A 90-day series is charted from its first day, as before.
  series.values.setNum(90);
  // The series was cut from outside the window, so it has to be charted again.
  guiStats.showSeries();
  EXPECT_EQ(guiStats.firstDay(), 0);
  EXPECT_EQ(guiStats.chart.columns[0].value, 0.0f);
}

// The upgrades panel ----------------------------------------------------------------------------

TEST_F(RoomWindows, TheUpgradesPanelShowsTheFreePointsAndTheTreesSwitch) {
  create({W::GUI_Upgrades});
  // The free points are the earned less the spent: 3 - 3 = 0 here, and 5 - 3 = 2 further down.
  tavernState.upgradePointsEarned = 3;
  tavernState.upgradePointsSpent = 3;
  upgradeManager.showAll = 0;
  guiUpgrades.open();
  EXPECT_EQ(text(guiUpgrades, u"points"), "0");
  EXPECT_TRUE(guiUpgrades.get(u"yes", GO_BUTTON).isDisabled());
  CheckBox &all = guiUpgrades.get<CheckBox>(u"showAll", GO_CHECKBOX);
  EXPECT_FALSE(all.on);
  tavernState.upgradePointsEarned = 5;
  guiUpgrades.fill();
  EXPECT_EQ(text(guiUpgrades, u"points"), "2");
  // Free points alone do not enable the button; no upgrade has been chosen yet.
  EXPECT_TRUE(guiUpgrades.get(u"yes", GO_BUTTON).isDisabled());
  all.set(true);
  // The switch reaches the manager in the next frame, not in set itself.
  frame();
  EXPECT_EQ(upgradeManager.showAll, 1);
  // Hiding every window goes through its close, which forgets a selection.
  Upgrade some;
  // The pointer is to a local, so the test also relies on the close to clear it before that local
  // ends.
  guiUpgrades.selected = &some;
  gameGui.hideAll();
  EXPECT_FALSE(visible(guiUpgrades, u""));
  EXPECT_EQ(guiUpgrades.selected, nullptr);
}

// The gambling stand ----------------------------------------------------------------------------

TEST_F(RoomWindows, TheHiddenGamblingStandKeepsItsSideRegionBesideItsFrameEveryFrame) {
  create({W::GUI_Gambling});
  ASSERT_FALSE(visible(guiGambling, u"bg"));
  guiGambling.get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(0.1f, 0.7f));
  gameGui.update();
  const Rect sm = guiGambling.get(u"sm", GO_REGION).rect_;
  // The region's left edge lies 0.299 left of the frame's and its top 0.62 below the frame's,
  // which gives -0.199 and 0.08. It follows the move although the window is hidden.
  EXPECT_FLOAT_EQ(sm.min.x, 0.1f - 0.299f);
  EXPECT_FLOAT_EQ(sm.max.y, 0.7f - 0.62f);
  // The stake slider writes the stand's variable and shows it.
  GameObject &stand = GameObjects.New();
  guiGambling.stand = &stand;
  guiGambling.get<Slider>(u"bid", GO_SLIDER).set(0.5f);
  EXPECT_EQ(stand.var(String(u"bid")).asInt(), 30);
  EXPECT_EQ(text(guiGambling, u"bid"), "30");
  guiGambling.stand = nullptr;
}

// The sandbox start buttons ---------------------------------------------------------------------

inline Int FadesAsked = 0;

TEST_F(RoomWindows, TwoSandboxButtonsWithinOneFadeSwitchOnceAndKeepTheLaterChoice) {
  DisplayServices.setFade = [](Flt) { ++FadesAsked; };
  FadesAsked = 0;
  create({W::GUI_SandboxSetup});
  guiSandboxSetup.open();
  frame();
  call(guiSandboxSetup, u"bs1");
  // Comes while the first press's change of state is still pending. The later difficulty, 4,
  // replaces the earlier choice, but no second fade is asked for.
  call(guiSandboxSetup, u"bs4");
  EXPECT_EQ(PendingState, &RestartState);
  EXPECT_EQ(FadesAsked, 1);
  EXPECT_EQ(guiSandboxSetup.difficulty, 4);
  EXPECT_EQ(sandboxDifficulty, 4);
  EXPECT_EQ(chosenStarter, &initializerSandbox);
  sandboxDifficulty = 2;  // the game's default, which later sandbox starts assume
}
}  // namespace

// The social groups ----------------------------------------------------------------------------

namespace {
TEST_F(RoomWindows, TheSocialGroupsAreCopiedLastFirstWithTheirFavoursPicture) {
  for (const auto &g : {std::pair{u"nobles", 95.0f}, {u"outlaws", 0.0f}}) {
    SocialGroup &s = *scenario.socialGroups(String(g.first));
    s.key = g.first;
    s.favor = g.second;
  }
  // The groups are filled in before this, since the window takes its copies when it is made.
  // Nobles was added first, so outlaws heads the copy.
  create({W::GUI_SocialGroups});
  ASSERT_EQ(guiSocialGroups.groups.count(), 2);
  EXPECT_EQ(Text8(guiSocialGroups.groups[0].key), "outlaws");
  EXPECT_EQ(guiSocialGroups.groups[0].favorIcon.get(), levelIconOfValue(0).get());
  EXPECT_EQ(guiSocialGroups.groups[1].favorIcon.get(), levelIconOfValue(95).get());
  // If both values gave the same picture, the two checks above could not tell the groups apart.
  EXPECT_NE(levelIconOfValue(0).get(), levelIconOfValue(95).get());
  // The catalogue's own records keep no picture.
  EXPECT_EQ(scenario.socialGroups.find(String(u"nobles"))->favorIcon.get(), nullptr);
}
}  // namespace
