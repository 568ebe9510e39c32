// Upgrades: the spiral they sit on, the built-in catalogue, buying and revealing, the scripts a
// purchase runs, the texts and the "Upgrade" record.
#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/script/script_runner.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_catalogue.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;

// Index 1 is the centre and ring r ends at (2r+1) squared, so ring 1 holds 2 to 9 and ring 2 holds
// 10 to 25. Indexes 74 and 79 lie on one edge of ring 4, five steps apart: x goes from -3 to 2
// while y stays -4.
TEST(UpgradeSpiral, PlacesIndexesOnTheirCellsAndRingTwoHoldsTenToTwentyFive) {
  const struct {
    Int index;
    VecI2 cell;
  } cases[] = {{1, {0, 0}}, {2, {1, 0}}, {9, {1, -1}}, {10, {2, -1}}, {74, {-3, -4}}, {79, {2, -4}}};
  for (const auto &c : cases) {
    const VecI2 p = spiralPoint(c.index);
    EXPECT_EQ(p.x, c.cell.x) << c.index;
    EXPECT_EQ(p.y, c.cell.y) << c.index;
  }
  // The loop starts one index before ring 2 and ends one after it, so both borders are checked: 9
  // must still be in ring 1 and 26 already outside ring 2.
  for (Int i = 9; i <= 26; ++i) {
    const VecI2 p = spiralPoint(i);
    const Int ring = std::max(std::abs(p.x), std::abs(p.y));
    EXPECT_EQ(ring == 2, i >= 10 && i <= 25) << i;
  }
}

// Every call of the recorded script functions, as "name(arg, ...)".
std::vector<std::string> &Calls() {
  // Lua calls the recorders as plain C functions that carry no test object, so the list is a
  // static shared by them and the tests. It outlives each test, which is why SetUp empties it.
  static std::vector<std::string> calls;
  return calls;
}

// The name is a template argument because lua_register takes a bare function pointer: each name
// gives a separate function that knows what to write. The name arrays need static storage to serve
// as such arguments.
template <const char *Name> int Record(lua_State *L) {
  std::string line = std::string(Name) + "(";
  for (int i = 1; i <= lua_gettop(L); ++i) {
    if (i > 1) line += ", ";
    // Booleans are handled first because lua_tostring gives null for them. Numbers and strings go
    // through lua_tostring; any other type adds no text, leaving just its comma.
    if (lua_type(L, i) == LUA_TBOOLEAN) line += lua_toboolean(L, i) ? "true" : "false";
    else if (const char *s = lua_tostring(L, i)) line += s;
  }
  Calls().push_back(line + ")");
  return 0;
}
constexpr char FurnitureUnlock[] = "FurnitureUnlock", UnlockCrops[] = "UnlockCrops", SocialGroupLock[] = "SocialGroupLock";

class Upgrades : public ::testing::Test {
 protected:
  void SetUp() override {
    tavernState.upgradePointsEarned = tavernState.upgradePointsSpent = 0;
    Calls().clear();
    // The recorders are set as globals in the runner's own state, replacing whatever held those
    // names, so a purchase's script calls them instead. They must be in place before a test buys
    // anything.
    lua_State *L = scriptRunner.state();
    lua_register(L, FurnitureUnlock, Record<FurnitureUnlock>);
    lua_register(L, UnlockCrops, Record<UnlockCrops>);
    lua_register(L, SocialGroupLock, Record<SocialGroupLock>);
    buildUpgradeCatalogue();
  }
  void TearDown() override {
    scenario.upgrades.freeAll();
    langTexts.map.clear();
    // The upgrades bought changed the tavern's factors (the travellers' speed among them).
    tavernState.resetState();
    tavernState.upgradePointsEarned = tavernState.upgradePointsSpent = 0;
    // The recorders go with the state; the next script opens one with the game's functions.
    scriptRunner.close();
  }
  // Tests that rebuild the catalogue look the entry up again after the build rather than keep a
  // reference from before it.
  static Upgrade &At(const char16_t *key) {
    Upgrade *u = scenario.upgrades.find(String(key));
    EXPECT_NE(u, nullptr) << std::string(String8(String(key))());
    return *u;
  }
  // A set of cells makes snapshots comparable whatever the catalogue's order. It is returned by
  // value, so one taken before a purchase does not change with it.
  static std::set<std::pair<Int, Int>> Revealed() {
    std::set<std::pair<Int, Int>> cells;
    for (Int i = 0; i < scenario.upgrades.count(); ++i)
      if (!scenario.upgrades[i].hidden) cells.insert({scenario.upgrades[i].cell.x, scenario.upgrades[i].cell.y});
    return cells;
  }

  // As members these are constructed before SetUp builds the catalogue and destroyed after
  // TearDown, so they cover the whole test.
  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
};

TEST_F(Upgrades, TheCatalogueHoldsSeventySevenOnDistinctCellsWithTheFirstRingRevealed) {
  ASSERT_EQ(scenario.upgrades.count(), 77);
  std::set<std::pair<Int, Int>> cells;
  std::set<std::string> revealed;
  for (Int i = 0; i < scenario.upgrades.count(); ++i) {
    const Upgrade &u = scenario.upgrades[i];
    EXPECT_FALSE(u.bought);
    EXPECT_FALSE(u.locked);
    EXPECT_EQ(u.number, 1);
    EXPECT_TRUE(u.icon && u.icon2 && u.frame && u.frameBought && u.image4) << std::string(String8(u.key)());
    EXPECT_TRUE(u.desc.is());
    cells.insert({u.cell.x, u.cell.y});
    if (!u.hidden) revealed.insert(std::string(String8(u.key)()));
  }
  EXPECT_EQ(cells.size(), 77u);
  EXPECT_EQ(revealed, (std::set<std::string>{"garden", "toolshelf", "outlaws", "beds", "axe", "foodMarge",
                                              "buildRooms", "gossiper"}));
  // The count fits the spiral: this cell is index 79, and leaving out the centre (1) and (-3, -4)
  // (74) gives 79 - 2 = 77.
  EXPECT_EQ(At(u"waitingTime2").cell, VecI2(2, -4));
  EXPECT_FALSE(cells.count({0, 0}));
  EXPECT_FALSE(cells.count({-3, -4}));
  EXPECT_EQ(At(u"garden").desc, String(u"Unlock garden to grown plants. Turnips avalible from start."));
  EXPECT_EQ(At(u"buildRooms").desc, String(u"Cost of building rooms is lowered by 50 gold."));
  // A second build starts over.
  At(u"garden").bought = 1;
  buildUpgradeCatalogue();
  EXPECT_FALSE(At(u"garden").bought);
  EXPECT_EQ(scenario.upgrades.count(), 77);
}

TEST_F(Upgrades, BuyingTheGardenRunsItsLinesSpendsAPointAndRevealsItsNeighbours) {
  tavernState.upgradePointsEarned = 1;
  const auto before = Revealed();
  At(u"garden").buy();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"FurnitureUnlock(garden)", "UnlockCrops(turnip)"}));
  EXPECT_TRUE(At(u"garden").bought);
  EXPECT_EQ(tavernState.upgradePointsSpent, 1);
  std::set<std::pair<Int, Int>> expected = before;
  // These are the eight cells around (1, 0) less the centre (0, 0), which has no entry. Four were
  // already revealed in the first ring, so the set grows from 8 cells to 11.
  for (auto c : {std::pair{2, -1}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, -1}, {1, -1}}) expected.insert(c);
  EXPECT_EQ(Revealed(), expected);
  // Bought once; with no point left a second buy does nothing.
  At(u"garden").buy();
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_EQ(tavernState.upgradePointsSpent, 1);
}

TEST_F(Upgrades, ABuyThatIsNotAllowedDoesNothing) {
  // Each row breaks one condition only. The hidden and locked rows have three points to spend, so
  // the refusal can come only from the flag.
  const struct {
    const char *what;
    Int earned, spent;
    Byte hidden, locked;
  } cases[] = {{"no point left", 3, 3, 0, 0}, {"hidden", 3, 0, 1, 0}, {"locked", 3, 0, 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    buildUpgradeCatalogue();
    Calls().clear();
    Upgrade &garden = At(u"garden");
    garden.hidden = c.hidden;
    garden.locked = c.locked;
    tavernState.upgradePointsEarned = c.earned;
    tavernState.upgradePointsSpent = c.spent;
    // Taken after the flags are set, since hiding the garden itself removes its cell from the set.
    const auto before = Revealed();
    garden.buy();
    EXPECT_FALSE(garden.bought);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(tavernState.upgradePointsSpent, c.spent);
    EXPECT_EQ(Revealed(), before);
  }
}

TEST_F(Upgrades, AnEmptyOrFailingScriptStillBuys) {
  tavernState.upgradePointsEarned = 3;
  auto expected = Revealed();
  // The gossiper sits on (1, -1). Of the cells around it these five are in ring 2 and newly
  // revealed; the others belong to the first ring or are the empty centre.
  for (auto c : {std::pair{2, -2}, {2, -1}, {2, 0}, {1, -2}, {0, -2}}) expected.insert(c);
  Upgrade &gossiper = At(u"gossiper");
  gossiper.buy();
  EXPECT_TRUE(gossiper.bought);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(tavernState.upgradePointsSpent, 1);
  EXPECT_EQ(Revealed(), expected);

  Upgrade &beds = At(u"beds");
  // The script raises a Lua error. The purchase must still count, spend its point and reveal
  // neighbours, with the error logged once under the upgrade's key.
  beds.script = u"error('no beds today')";
  beds.buy();
  EXPECT_TRUE(beds.bought);
  EXPECT_EQ(tavernState.upgradePointsSpent, 2);
  EXPECT_EQ(log_.lines("Script failed: beds: ").size(), 1u);
  EXPECT_EQ(At(u"tips").hidden, 0);  // (-2, 2) borders (-1, 1)
}

TEST_F(Upgrades, UnlockingAllAppliesEveryEntryThenEmptiesTheCatalogue) {
  // Starting with 4 spent and none earned shows that unlocking does not depend on points being
  // left, and that the totals are added to: 0 becomes 77 and 4 becomes 81.
  tavernState.upgradePointsSpent = 4;
  unlockAllUpgrades();
  EXPECT_EQ(tavernState.upgradePointsEarned, 77);
  EXPECT_EQ(tavernState.upgradePointsSpent, 4 + 77);
  EXPECT_EQ(scenario.upgrades.count(), 0);
  // Each furniture line ran once, hidden entries included.
  Int furniture = 0;
  // rfind with position 0 can match only at the start, so this tests the prefix, and each match
  // adds 1.
  for (const std::string &c : Calls()) furniture += c.rfind("FurnitureUnlock(", 0) == 0;
  EXPECT_EQ(furniture, 45);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "SocialGroupLock(Nobles, false)"), 1);
}

TEST_F(Upgrades, TextsComeFromTheLanguageAndAreEmptyWithoutIt) {
  langTexts.set(String(u"upgrades.garden@Name"), String(u"Garden"), false);
  langTexts.set(String(u"upgrades.garden@Desc"), String(u"Grow your own."), false);
  // The catalogue was built in SetUp with English descriptions, so this call has to overwrite
  // them. Only the garden has language texts here; buildRooms shows what happens to the rest.
  applyUpgradeTexts();
  EXPECT_EQ(At(u"garden").name, String(u"Garden"));
  EXPECT_EQ(At(u"garden").desc, String(u"Grow your own."));
  // The English default is replaced by nothing.
  EXPECT_FALSE(At(u"buildRooms").name.is());
  EXPECT_FALSE(At(u"buildRooms").desc.is());
}

// The record as the layout lays it out, written field by field rather than by Upgrade::save.
std::string HandWritten(Int version, Int textCount, const std::vector<std::u16string> &texts, const UID &icon) {
  File f;
  f.writeMem();
  f.put(&version, 4);
  const Int cell[2] = {-3, 4};
  f.put(cell, 8);
  // Stored order is locked, bought, hidden, one byte each; the differing middle value helps to
  // catch a swap.
  const Byte flags[3] = {1, 0, 1};
  f.put(flags, 3);
  f.putStr(u"Name");
  f.putStr(u"Desc");
  const Int number = 7;
  f.put(&number, 4);
  f.putStr(u"AddGold(5)");
  f.putUID(icon);
  // The icon is the first of six image ids; the other five are empty, so icon2 must load as null.
  for (Int i = 0; i < 5; ++i) f.putUID(UID());
  f.put(&textCount, 4);
  for (const std::u16string &t : texts) f.putStr(t.c_str());
  f.putStr(u"Upgrade");
  std::string bytes(size_t(f.size()), '\0');
  f.pos(0);
  f.get(bytes.data(), f.size());
  return bytes;
}

TEST_F(Upgrades, TheRecordReadsItsLayoutAndRoundTripsTheTextsInOrder) {
  // The texts are deliberately out of alphabetical order, so a reader or writer that sorted them
  // would fail.
  const std::string bytes = HandWritten(0, 3, {u"c", u"a", u"b"}, AssetIds::Image::upgrade_garden);
  File in(bytes.data(), Int(bytes.size()));
  Upgrade u;
  ASSERT_TRUE(u.load(in));
  EXPECT_EQ(u.cell, VecI2(-3, 4));
  EXPECT_EQ(u.locked, 1);
  EXPECT_EQ(u.bought, 0);
  EXPECT_EQ(u.hidden, 1);
  EXPECT_EQ(u.name, String(u"Name"));
  EXPECT_EQ(u.number, 7);
  EXPECT_EQ(u.script, String(u"AddGold(5)"));
  EXPECT_EQ(u.icon.id(), AssetIds::Image::upgrade_garden);
  EXPECT_FALSE(u.icon2);

  File out;
  out.writeMem();
  ASSERT_TRUE(u.save(out));
  out.pos(0);
  Upgrade again;
  // Loading must replace the list, not append to it: with this entry kept the count would be 4.
  again.texts.New() = u"stale";
  ASSERT_TRUE(again.load(out));
  ASSERT_EQ(again.texts.count(), 3);
  EXPECT_EQ(again.texts[0], String(u"c"));
  EXPECT_EQ(again.texts[1], String(u"a"));
  EXPECT_EQ(again.texts[2], String(u"b"));
  EXPECT_EQ(again.icon.id(), AssetIds::Image::upgrade_garden);
  // The bytes written are the layout's.
  std::string written(size_t(out.size()), '\0');
  out.pos(0);
  out.get(written.data(), out.size());
  // Comparing whole records also covers what is not checked field by field above, such as the
  // description and the empty image ids.
  EXPECT_EQ(written, bytes);
}

TEST_F(Upgrades, ADamagedRecordFailsAndLogs) {
  const UID unknown(1, 2, 3, 4);
  // The cut record keeps 20 bytes: 15 for version, cell and flags, then 5 that cannot hold both
  // the name and the description. A missing image is not damage: that record loads, with a null
  // icon.
  const struct {
    const char *what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"another version reads nothing", HandWritten(1, 0, {}, UID()), false},
      {"a count of 2^31", HandWritten(0, Int(0x80000000u), {}, UID()), false},
      {"more texts than bytes", HandWritten(0, 1000, {u"x"}, UID()), false},
      {"cut short", HandWritten(0, 1, {u"x"}, UID()).substr(0, 20), false},
      {"an image the package set lacks", HandWritten(0, 0, {}, unknown), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The log gathers lines across all rows, so each row compares with its own starting count and
    // allows exactly one more for a failure.
    const int before = log_.count("WARRINING: Loading failed at data: Upgrade");
    File in(c.bytes.data(), Int(c.bytes.size()));
    Upgrade u;
    EXPECT_EQ(u.load(in), c.loads);
    EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Upgrade"), before + (c.loads ? 0 : 1));
    EXPECT_FALSE(u.icon);
    // At most one text is ever supplied, so a claimed count of 1000 must not leave a list of that
    // size behind.
    EXPECT_LE(u.texts.count(), 1);
  }
}
}  // namespace
