// The tavern state's record in the save game: the fields and nested records come back, every
// old version keeps its reader, and damaged records fail without taking the game with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/renderer/camera.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/need.h"
#include "game/ai/record_io.h"
#include "game/ai/virtual_target.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/threats.h"
#include "game/content/keyed_entries.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/save_game.h"
#include "game/script/script_timer.h"
#include "game/script/scripted_event.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/transport.h"
#include "game/base/quest_adventurer.h"
#include "game/base/challenge_progress.h"
#include "game/base/quest_manager.h"
#include "support/file_bytes.h"
#include "tests/game/tavern/old_tavern_records.h"
#include "support/placeholder_assets.h"
#include "support/temp_folder.h"
#include "tests/game/script/script_test_support.h"

using namespace Ko;
using AIRecord::Put;

namespace {
using TavernTest::OldRecord;
using TavernTest::WriteOld;
// Reads a tavern record from plain bytes and returns the reader's own verdict, so a test can
// expect failure as well as success. What was read lands in the global tavernState, where the test
// then checks it.
Bool Load(const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return tavernState.load(f);
}

// Writes the current tavernState to a memory file and returns the bytes, so two states can be
// compared by what they store. The check is an EXPECT because a gtest ASSERT can't be used in a
// function that returns a value.
std::vector<Byte> Saved() {
  File f;
  f.writeMem();
  EXPECT_TRUE(tavernState.save(f));
  return Ko::Test::FileBytes(f);
}

// The tavern state, the bank and the hooks are globals that outlive a test, so the fixture resets
// them both before and after.
class TavernRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before anything else, so that TearDown can put back whatever a test installed.
    hooks_ = tavernHooks;
    tavernState.resetProgress();
    bank.loans.clear();
    buildNeedCatalogue();
  }
  void TearDown() override {
    // Put back ahead of the reset, so any hook the reset may call is the original one.
    tavernHooks = hooks_;
    bank.loans.clear();
    tavernState.resetProgress();
  }

  Ko::Test::PlaceholderAssets assets_;
  // gtest builds a new fixture object per test, so the warnings counted here start from none in
  // each test.
  ScriptTest::LogCapture log_;
  TavernHooks hooks_;
  TavernState &t = tavernState;
};

// Sets the fields, saves, resets, loads and compares. A field added to the record needs a line in
// both halves: one value set before the save and one check after the load.
TEST_F(TavernRecord, ARoundTripGivesEverySavedFieldBack) {
  t.reservedText = u"note";
  t.origin = Vec(1, 2, 3);
  t.verminLevel = 4;
  t.minX = -20;
  t.maxZ = 24;
  // After this call cell (2, 1) holds 0 while (3, 1) still holds 1. The two checks below sit on
  // both sides of that edge, so a grid that came back shifted would show.
  t.setLandRect(0, 0, 0, 3, 2);
  t.viewedStorey = 1;
  t.gold = 1234;
  t.effectiveFame = 2.5f;
  t.fame = 3.25f;
  t.gossipAdventure = 11;
  t.gossipEconomic = 12;
  t.gossipPolitical = 13;
  t.tavernOpen = 0;
  t.maxStorey = 2;
  t.scenarioName = u"Marsh";
  t.scenarioId.makeNew();
  t.praiseCooldown = 6;
  t.minResalePercent = 40;
  t.simpleStats.getOrCreate(String(u"criersHired"))->value = 2;
  t.menuPositions.New().price = 9;
  t.letters.New() = String(u"letter.first");
  t.fameLimit = 80;
  t.goldLimit = 5000000;
  t.tileCost = 300;
  t.shiftsUnlocked = t.tipsUnlocked = t.ratMeatUnlocked = 1;
  t.gossipLimit = 70;
  t.cargoLimit = 12;
  t.advertPriceFactor = 3;
  t.travellerSpeed = 0.2f;
  t.unlockedCrops.add(String(u"turnip"));
  t.unlockedSpecialGuests.add(String(u"bard"));
  t.upgradePointsEarned = 5;
  t.upgradePointsSpent = 3;
  t.extraGossipChance = 7;
  t.bonusFoodMargin = 0.5f;
  t.guestPatience = 4;
  t.sicknessFactor = 1.5f;
  t.questsRatio = 0.5f;
  t.patronThreshold = 12;
  t.outhouseFeeUnlocked = 1;
  t.advertsLocked = 1;
  Advert &advert = t.adverts.New();
  advert.locationKey = u"mill";
  advert.guestsLeft = 4;
  bank.loans.New().init(1100, String(u"bank1"));
  const std::vector<Byte> bytes = Saved();
  // makeNew gives an id the test can't know beforehand, so it is copied before the reset to
  // compare with later.
  const UID id = t.scenarioId;

  // Without this reset the values set above would still be there, and the checks would pass even
  // if the reader skipped them. The loans belong to the bank and are cleared separately.
  t.resetProgress();
  bank.loans.clear();
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(std::string(String8(t.reservedText)()), "note");
  EXPECT_EQ(t.origin, Vec(1, 2, 3));
  EXPECT_EQ(t.verminLevel, 4);
  EXPECT_EQ(t.minX, -20);
  EXPECT_EQ(t.maxZ, 24);
  EXPECT_EQ(t.landCell(2, 1), 0);
  EXPECT_EQ(t.landCell(3, 1), 1);
  EXPECT_EQ(t.viewedStorey, 1);
  EXPECT_EQ(t.gold, 1234);
  EXPECT_EQ(t.effectiveFame, 2.5f);
  EXPECT_EQ(t.fame, 3.25f);
  // Packs three pools into one number: 11 + 12 * 100 + 13 * 10000 = 131211. Two pools swapped by
  // the reader would give a different sum.
  EXPECT_EQ(t.gossipAdventure + t.gossipEconomic * 100 + t.gossipPolitical * 10000, 131211);
  EXPECT_EQ(t.tavernOpen, 0);
  EXPECT_EQ(t.maxStorey, 2);
  EXPECT_TRUE(Equal(t.scenarioName, u"Marsh"));
  EXPECT_EQ(t.scenarioId, id);
  EXPECT_EQ(t.praiseCooldown, 6);
  EXPECT_EQ(t.minResalePercent, 40);
  ASSERT_NE(t.simpleStats.find(String(u"criersHired")), nullptr);
  EXPECT_EQ(t.simpleStats.find(String(u"criersHired"))->value, 2);
  ASSERT_EQ(t.menuPositions.count(), 1);
  EXPECT_EQ(t.menuPositions[0].price, 9);
  ASSERT_EQ(t.letters.count(), 1);
  EXPECT_TRUE(Equal(t.letters[0].key, u"letter.first"));
  EXPECT_EQ(t.fameLimit, 80);
  EXPECT_EQ(t.goldLimit, 5000000);
  EXPECT_EQ(t.tileCost, 300);
  EXPECT_EQ(t.shiftsUnlocked + t.tipsUnlocked + t.ratMeatUnlocked, 3);
  EXPECT_EQ(t.gossipLimit, 70);
  EXPECT_EQ(t.cargoLimit, 12);
  EXPECT_EQ(t.advertPriceFactor, 3);
  EXPECT_EQ(t.travellerSpeed, 0.2f);
  ASSERT_EQ(t.unlockedCrops.count(), 1);
  EXPECT_TRUE(Equal(t.unlockedCrops[0], u"turnip"));
  ASSERT_EQ(t.unlockedSpecialGuests.count(), 1);
  EXPECT_EQ(t.upgradePointsEarned, 5);
  EXPECT_EQ(t.upgradePointsSpent, 3);
  EXPECT_EQ(t.extraGossipChance, 7);
  // The test sets no value for this one, so 100 is what the state holds without its help.
  EXPECT_EQ(t.reservedNumber, 100);
  EXPECT_EQ(t.bonusFoodMargin, 0.5f);
  EXPECT_EQ(t.guestPatience, 4);
  EXPECT_EQ(t.sicknessFactor, 1.5f);
  EXPECT_EQ(t.questsRatio, 0.5f);
  EXPECT_EQ(t.patronThreshold, 12);
  // The flags the scripts set come back too, so a bought fee still charges.
  EXPECT_EQ(t.outhouseFeeUnlocked, 1);
  EXPECT_EQ(t.advertsLocked, 1);
  ASSERT_EQ(t.adverts.count(), 1);
  EXPECT_TRUE(Equal(t.adverts[0].locationKey, u"mill"));
  EXPECT_EQ(t.adverts[0].guestsLeft, 4);
  ASSERT_EQ(bank.loans.count(), 1);
  EXPECT_EQ(bank.loans[0].left, 1100);
  EXPECT_TRUE(Equal(bank.loans[0].key, u"bank1"));
  // Written again, the record is the same bytes.
  EXPECT_EQ(Saved(), bytes);
}

TEST_F(TavernRecord, TheEndTagDecidesIgnoringCaseOnly) {
  OldRecord r;
  r.tag = u"Tavern";
  EXPECT_TRUE(Load(WriteOld(28, r)));
  r.tag = u"tavernX";
  EXPECT_FALSE(Load(WriteOld(28, r)));
  // The log covers both loads, so a count of one also shows that the accepted tag "Tavern" gave no
  // warning.
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: tavern"), 1);
}

// Of the four menus, the first keeps its two prices in order (1, 2) and the second follows from
// last to first (5, 4, 3). That makes 2 + 3 = 5 positions; the single entries of the third and
// fourth menus don't appear.
TEST_F(TavernRecord, VersionZeroAppendsItsFirstExtraMenuReversed) {
  OldRecord r;
  r.menus = {2, 3, 1, 1};
  ASSERT_TRUE(Load(WriteOld(0, r)));
  std::vector<Int> prices;
  for (Int i = 0; i < t.menuPositions.count(); ++i) prices.push_back(t.menuPositions[i].price);
  EXPECT_EQ(prices, (std::vector<Int>{1, 2, 5, 4, 3}));
}

TEST_F(TavernRecord, OldVersionsLeaveWhatTheyDidNotStore) {
  // Version 8 has neither the fame nor the gossip pools: the reset's fame, the pools as they were.
  t.gossipAdventure = t.gossipEconomic = t.gossipPolitical = 42;
  ASSERT_TRUE(Load(WriteOld(8, OldRecord())));
  EXPECT_EQ(t.gold, 77);
  EXPECT_FLOAT_EQ(t.fame, 0.1f);
  EXPECT_EQ(t.gossipAdventure, 42);
  EXPECT_EQ(t.gossipPolitical, 42);
  EXPECT_EQ(gameClock.day, 3);
  // Every version reads its own layout (the legacy gossips and quests of the oldest included).
  for (Int v = 0; v <= 28; ++v) {
    SCOPED_TRACE(v);
    t.resetProgress();
    // Version 27 has a test of its own, which makes the record from version 25's layout.
    if (v == 27) continue;
    OldRecord r;
    // One position in the first menu and none in the extra ones, so the reversed order of version
    // 0 plays no part here.
    if (v == 0) r.menus = {1, 0, 0, 0};
    EXPECT_TRUE(Load(WriteOld(v, r)));
    EXPECT_EQ(t.gold, 77);
    // Fame is in the record from version 9 on. For versions 0 to 8 the reset's 0.1 has to remain.
    EXPECT_EQ(t.fame, v >= 9 ? 4.5f : 0.1f);
    // What an old record gives is written as the newest and reads back to the same bytes.
    const std::vector<Byte> first = Saved();
    // The second load must start from a fresh state, or values left by the old record could hide
    // something the newest record fails to store.
    t.resetProgress();
    ASSERT_TRUE(Load(first));
    const std::vector<Byte> second = Saved();
    // Must hold before the comparison: std::mismatch with three iterators reads as many bytes from
    // the second range as the first one has.
    ASSERT_EQ(first.size(), second.size());
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_EQ(differ.first, first.end()) << "first difference at byte " << (differ.first - first.begin());
  }
}

TEST_F(TavernRecord, VersionTwentySevenIsReadAsTwentyFive) {
  std::vector<Byte> bytes = WriteOld(25, OldRecord());
  const Int v = 27;
  // The version number is the record's first four bytes. Overwriting them in place turns the 25
  // into 27 and leaves the layout behind them as version 25 wrote it.
  std::copy_n(reinterpret_cast<const Byte *>(&v), 4, bytes.begin());
  ASSERT_TRUE(Load(bytes));
  EXPECT_EQ(t.gold, 77);
  EXPECT_EQ(t.fame, 4.5f);
  // The script flags are version 28's: older records leave the reset's values.
  t.outhouseFeeUnlocked = 0;
  ASSERT_TRUE(Load(WriteOld(26, OldRecord())));
  EXPECT_EQ(t.outhouseFeeUnlocked, 0);
  ASSERT_TRUE(Load(WriteOld(28, OldRecord())));
  EXPECT_EQ(t.outhouseFeeUnlocked, 1);
}

// A grid of the wrong width doesn't fail the load: the grid is replaced by one of full size and a
// warning is logged. Cell (63, 63) is the last of 64 x 64, so it proves that the new grid reaches
// its far corner.
TEST_F(TavernRecord, ALandGridOfAnotherSizeIsMadeAnewWithAWarning) {
  OldRecord r;
  r.gridWidth = 32;
  ASSERT_TRUE(Load(WriteOld(28, r)));
  EXPECT_EQ(t.landGrid.size.x, LandGridSize);
  EXPECT_EQ(t.landGrid.size.y, LandGridSize);
  EXPECT_EQ(t.landCell(63, 63), 1);
  EXPECT_NE(log_.text().find("The land grid of the tavern was not 64 x 64 cells"), std::string::npos);
}

// One name climbs out of its folder and the other is an absolute path. Both are refused with a
// warning and leave the image empty, while the rest of the record still loads.
TEST_F(TavernRecord, TheReservedImageResolvesOnlyInsideThePackageSet) {
  for (const Char *name : {u"../outside.img", u"/etc/passwd"}) {
    OldRecord r;
    r.image = name;
    ASSERT_TRUE(Load(WriteOld(28, r)));
    EXPECT_EQ(t.reservedImage.get(), nullptr);
    // The log gathers over both rounds, but the warning contains the name, so each name is counted
    // once.
    EXPECT_EQ(log_.count(std::string("WARRINING: Icon name refused: ") + String8(String(name))()), 1);
  }
}

TEST_F(TavernRecord, AHugeCountOrACutRecordFailsWithoutReadingPastTheFile) {
  // One menu position and one loan give the record nested entries, so some of the cuts fall inside
  // them.
  t.menuPositions.New();
  bank.loans.New().init(1100, String(u"bank1"));
  const std::vector<Byte> bytes = Saved();
  // Every cut, at any byte, fails.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<Byte> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    // A cut record may have filled part of the state before it failed, so each round starts anew.
    t.resetProgress();
    EXPECT_FALSE(Load(cut)) << "cut at " << n << " of " << bytes.size();
  }
  // The simple statistics' count made 2^31 - 1 and the menu's 2^31: both refused.
  std::vector<Byte> huge = WriteOld(28, OldRecord());
  // The edit finds its place by the scenario name in the bytes. The search takes the first match,
  // so this text must not occur earlier in the record.
  const std::string fifty = "Old Inn";
  auto at = std::search(huge.begin(), huge.end(), fifty.begin(), fifty.end());
  ASSERT_NE(at, huge.end());
  // After the name: the 16-byte id, the praise cooldown and the resale percent.
  const size_t count = size_t(at - huge.begin()) + fifty.size() + 16 + 4 + 4;
  // The two damaged records are separate copies of the same good one, so each fails for its own
  // count alone.
  std::vector<Byte> stats = huge;
  const Int big = 0x7FFFFFFF;
  std::copy_n(reinterpret_cast<const Byte *>(&big), 4, stats.begin() + std::ptrdiff_t(count));
  EXPECT_FALSE(Load(stats));
  EXPECT_EQ(t.simpleStats.count(), 0);
  std::vector<Byte> menu = huge;
  // A varint carries seven bits per byte, lowest first, and a set top bit means that more follow.
  // The fifth byte adds 8 * 2^28 = 2^31, one more than a signed 32-bit number can hold.
  const Byte varint[] = {0x80, 0x80, 0x80, 0x80, 0x08};
  // Adding 4 steps over the statistics' count. The menu's count follows directly because this old
  // record holds no statistics.
  menu.erase(menu.begin() + std::ptrdiff_t(count + 4));  // the one position's count
  // The position is worked out again from begin() because erase made the earlier iterators
  // invalid.
  menu.insert(menu.begin() + std::ptrdiff_t(count + 4), std::begin(varint), std::end(varint));
  EXPECT_FALSE(Load(menu));
  EXPECT_EQ(t.menuPositions.count(), 0);
}

TEST_F(TavernRecord, ABrokenNestedRecordStopsTheSaveGameAndTellsThePlayer) {
  // The fixture restores only tavernHooks, so this test keeps and puts back these two globals
  // itself.
  const SaveRecordRow kept = gameStateRows.tavern;
  const MapHooks map = mapHooks;
  installTavernRecordHooks();
  Ko::Test::TempFolder folder;
  const String path = folder.name("broken.sav");
  // The regular writer makes the file, so the one byte changed below is the only thing wrong with
  // it.
  ASSERT_TRUE(writeSaveFile(path, String(u"Broken")));
  File in;
  ASSERT_TRUE(in.read(path));
  std::vector<Byte> bytes = Ko::Test::FileBytes(in);
  // Closed before the same path is opened again for writing.
  in.close();
  const std::string tag = "TavernFireController";
  // Looks for the end tag of the fire record nested in the tavern's. Its first letter becomes X, a
  // change that ignoring case doesn't cover.
  auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  ASSERT_NE(at, bytes.end());
  *at = 'X';
  File disk;
  ASSERT_TRUE(disk.write(path));
  disk.put(bytes.data(), Long(bytes.size()));
  // The changed file must be completely written before loadSaveFile opens it.
  ASSERT_TRUE(disk.close());

  EXPECT_FALSE(loadSaveFile(path));
  // The player's alert says it too (the box itself is the alert box's test).
  EXPECT_EQ(log_.count("WARRINING: The save could not be loaded: " + std::string(String8(path)())), 1);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: tavern"), 2);
  gameStateRows.tavern = kept;
  mapHooks = map;
}
}  // namespace
