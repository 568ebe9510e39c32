#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/characters/social_group.h"
#include "game/content/catalogues.h"
#include "game/content/keyed_entries.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/frame/starters.h"
#include "game/base/world_objects.h"
#include "game/base/tutorial_pointer.h"
#include "../script/script_test_support.h"
#include "support/temp_folder.h"
#include "catalogue_fixture.h"
#include "content_test_support.h"
#include "scenario_blocks.h"

namespace {
using namespace Ko;
using CatalogueTest::Text;
using ContentTest::Stream;
using ScenarioBlocks::Block;
using ScenarioBlocks::Items;

std::vector<Byte> Bytes(File &f) {
  std::vector<Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), f.size());
  return out;
}

std::vector<Byte> Saved(const Scenario &s) {
  File f;
  f.writeMem();
  EXPECT_TRUE(s.save(f));
  return Bytes(f);
}

std::vector<std::string> Keys(const auto &map) {
  std::vector<std::string> out;
  for (Int i = 0; i < map.count(); ++i) out.push_back(Text(map.key(i)));
  return out;
}

// One stored icon entry after its key.
std::function<void(File &)> Icons(std::vector<std::pair<const char *, const char *>> keysAndTags) {
  return [keysAndTags](File &f) {
    Int n = Int(keysAndTags.size());
    f.put(&n, 4);
    for (auto [key, tags] : keysAndTags) {
      f.putStr(key);
      ImageGet icon;
      icon.set(UID(1, 2, 3, 4), tags);
      icon.save(f);
    }
  };
}

class ScenarioData : public CatalogueTest::Catalogues {
 protected:
  void SetUp() override {
    installCatalogueBuilders();
    ScenarioBuildSocialGroups = [](Scenario &r) { createSocialGroups(r.socialGroups); };
  }
  // A record holding something in every stored table.
  void fill(Scenario &r) {
    r.setDefaults();
    buildFurnitureCatalogue(r);
    buildIcons(r);
    r.label = u"label";
    r.name = u"Quellmarsh";
    r.desc = u"A tavern by the marsh";
    r.ver = 7;
    r.gold = 1234;
    r.newDayScript = u"day";
    r.loadGameScript = u"00.functions";
    r.addScript(u"day")->name = u"day script";
    r.variables.getOrCreate(u"Met")->set(Int(3));
    r.variables.getOrCreate(u"Met")->name = u"Met";
    r.customWorkers.getOrCreate(u"cook")->key = u"cook";
    r.residents.getOrCreate(u"Anna")->key = u"Anna";
    r.professions.getOrCreate(u"waiter")->key = u"waiter";
    r.upgrades.getOrCreate(u"cellar")->key = u"cellar";
    r.challenges.getOrCreate(u"rich")->key = u"rich";
    r.quests.getOrCreate(u"rats")->key = u"rats";
    r.conversations.getOrCreate(u"hello")->key = u"hello";
    buildChatCatalogue(r.talks);
    r.addDefaultEvents();
    r.calendar.months[0].days = 20;
  }
};

TEST_F(ScenarioData, RoundTripGivesBackEveryStoredField) {
  // The writer's first bytes after the defaults: version 16, content version 1, three empty
  // texts and the gold.
  s.setDefaults();
  std::vector<Byte> head = Saved(s);
  ASSERT_GT(head.size(), 15u);
  EXPECT_EQ(std::vector<Byte>(head.begin(), head.begin() + 15),
            (std::vector<Byte>{0x10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x88, 0x13, 0, 0}));

  fill(s);
  s.musicTheme = u"winter";
  std::vector<Byte> saved = Saved(s);
  File f(saved.data(), Int(saved.size()));
  auto back = std::make_unique<Scenario>();
  back->lore.getOrCreate(u"kept")->key = u"kept";
  ASSERT_TRUE(back->load(f, true));
  EXPECT_EQ(f.left(), 0);
  // Written again, the record read gives the same bytes: nothing stored was lost or changed.
  EXPECT_EQ(Saved(*back), saved);
  EXPECT_EQ(Text(back->name), "Quellmarsh");
  EXPECT_EQ(back->gold, 1234);
  EXPECT_EQ(back->ver, 7);
  EXPECT_EQ(back->furniture.count(), 312);
  EXPECT_EQ(back->recipes.count(), 135);
  EXPECT_EQ(back->resources.count(), 74);
  EXPECT_EQ(Keys(back->icons), Keys(s.icons));
  EXPECT_EQ(Keys(back->scripts), std::vector<std::string>{"day"});
  EXPECT_EQ(back->variables.find(u"Met")->asInt(), 3);
  EXPECT_EQ(back->calendar.months[0].days, 20);
  // Not part of the block: kept as they were.
  EXPECT_FALSE(back->musicTheme.is());
  EXPECT_NE(back->lore.find(u"kept"), nullptr);

  // With the world left unread the reader stops before the world objects and succeeds.
  File stopped(saved.data(), Int(saved.size()));
  auto partial = std::make_unique<Scenario>();
  ASSERT_TRUE(partial->load(stopped, false));
  File world;
  world.writeMem();
  saveWorldObjects(world);
  world.putStr(u"scenario");
  EXPECT_EQ(stopped.left(), world.size());
  EXPECT_EQ(partial->talks.count(), s.talks.count());
  EXPECT_EQ(Keys(partial->quests), std::vector<std::string>{"rats"});
}

TEST_F(ScenarioData, VersionsReadTheirOwnItems) {
  // No reader for versions 0 and 17: the record stays, and the body after the version is no tag.
  for (Int v : {0, 17}) {
    ScriptTest::LogCapture log;
    Scenario r;
    r.gold = 77;
    Stream b;
    Block(b, 16);
    File &f = b.rewind();
    f.put(&v, 4);
    f.pos(0);
    EXPECT_FALSE(r.load(f, true)) << v;
    EXPECT_EQ(r.gold, 77) << v;
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: scenario"), 1) << v;
  }

  // Version 2 keeps the stored icons; version 3 rebuilds them right after reading them.
  {
    Stream b;
    Block(b, 2, {{"icons", Icons({{"resource.stored", "kept"}})}});
    Scenario r;
    ASSERT_TRUE(r.load(b.rewind(), true));
    EXPECT_EQ(Keys(r.icons), std::vector<std::string>{"resource.stored"});
    Stream b3;
    Block(b3, 3, {{"icons", Icons({{"resource.stored", "kept"}})}});
    ASSERT_TRUE(r.load(b3.rewind(), true));
    EXPECT_EQ(r.icons.find(u"resource.stored"), nullptr);
    EXPECT_NE(r.icons.find(u"null"), nullptr);
  }

  // Version 1 rebuilds the icons at its end and has no description, gold or challenges.
  {
    Scenario r;
    r.desc = u"kept";
    r.gold = 12;
    r.challenges.getOrCreate(u"rich");
    r.icons.getOrCreate(u"resource.old");
    Stream b;
    Block(b, 1, {{"name", [](File &f) { f.putStr(u"first"); }}});
    ASSERT_TRUE(r.load(b.rewind(), true));
    EXPECT_EQ(Text(r.name), "first");
    EXPECT_EQ(Text(r.desc), "kept");
    EXPECT_EQ(r.gold, 12);
    EXPECT_EQ(Keys(r.challenges), std::vector<std::string>{"rich"});
    EXPECT_EQ(r.icons.find(u"resource.old"), nullptr);
    EXPECT_NE(r.icons.find(u"null"), nullptr);
  }

  // Version 15 reads one tutorial record after the world objects; version 16 has none.
  auto pointer = [](File &f) {
    Int version = 0;
    f.put(&version, 4);
    Byte flags[2] = {1, 1};
    f.put(flags, 2);
    Flt rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    f.put(rect, 16);
    Byte more[3] = {1, 0, 0};
    f.put(more, 3);
    f.putStr(u"Tutorial");
  };
  {
    Stream b;
    Block(b, 15, {{"tutorial", pointer}});
    Scenario r;
    File &f = b.rewind();
    ASSERT_TRUE(r.load(f, true));
    EXPECT_EQ(f.left(), 0);
    EXPECT_EQ(Tutorial.rect.max.y, 0.4f);
    EXPECT_EQ(Tutorial.blocking, 1);
    EXPECT_NE(Tutorial.picture.get(), nullptr);
    // The pointer read blocks the mouse: the next test starts without it.
    Tutorial = TutorialPointer();
    Stream b16;
    Block(b16, 16, {{"tag", [&](File &f) {
                       pointer(f);
                       f.putStr(u"scenario");
                     }}});
    ScriptTest::LogCapture log;
    EXPECT_FALSE(r.load(b16.rewind(), true));
  }
}

TEST_F(ScenarioData, KeyedBlocksAndTheEndTag) {
  Scenario r;
  r.recipes.getOrCreate(u"stale");
  // A count of -1 gives an empty map; the tag matches in any case.
  Stream b;
    Block(b, 16, {{"recipes",
                         [](File &f) {
                           Int n = -1;
                           f.put(&n, 4);
                         }},
                        {"tag", [](File &f) { f.putStr(u"SCENARIO"); }}});
  ASSERT_TRUE(r.load(b.rewind(), true));
  EXPECT_EQ(r.recipes.count(), 0);

  // Keys differing only in case are one element, the second record read over the first.
  Stream twice;
    Block(twice, 2, {{"icons", Icons({{"Coin", "first"}, {"COIN", "second"}})}});
  ASSERT_TRUE(r.load(twice.rewind(), true));
  ASSERT_EQ(r.icons.count(), 1);
  EXPECT_EQ(Text(r.icons.find(u"coin")->tags), "second");
}

TEST_F(ScenarioData, DamagedInputLeavesTheRecord) {
  fill(s);
  std::vector<Byte> saved = Saved(s);

  // A write that fails fails the save, wherever it stops (the furniture's records among them).
  for (Int size : {2, 200, 2000, Int(saved.size()) - 3}) {
    File f;
    f.writeMemFixed(size);
    EXPECT_FALSE(s.save(f)) << size;
  }

  // A block cut short reads nothing into the record, logged.
  for (size_t cut : {size_t(3), size_t(30), saved.size() / 3, saved.size() / 2, saved.size() - 1}) {
    ScriptTest::LogCapture log;
    auto r = std::make_unique<Scenario>();
    r->name = u"before";
    r->recipes.getOrCreate(u"own")->key = u"own";
    std::vector<Byte> before = Saved(*r);
    File f(saved.data(), Int(cut));
    EXPECT_FALSE(r->load(f, true)) << cut;
    EXPECT_EQ(Saved(*r), before) << cut;
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: scenario"), 1) << cut;
  }

  // Counts beyond the bytes left fail at once, before anything is made for them.
  for (auto [item, count] : std::vector<std::pair<const char *, UInt>>{
           {"furniture", 0x80000000u}, {"recipes", 0x7FFFFFFFu}, {"res", 0x7FFFFFFFu}}) {
    Stream b;
    Block(b, 16, {{item, [count, item](File &f) {
                             if (std::string(item) == "furniture") f.putUInt(count);
                             else f.put(&count, 4);
                           }}});
    Scenario r;
    r.gold = 3;
    ScriptTest::LogCapture log;
    EXPECT_FALSE(r.load(b.rewind(), true)) << item;
    EXPECT_EQ(r.gold, 3) << item;
    EXPECT_EQ(r.furniture.count() + r.recipes.count(), 0) << item;
  }
  ContentMap<Recipe> recipes;
  Stream big;
  big.i32(0x7FFFFFFF).str("a");
  EXPECT_FALSE(loadKeyedEntries<&Recipe::key>(recipes, big.rewind()));
  EXPECT_FALSE(big.f.ok);
}

TEST_F(ScenarioData, SavesAndScenarioFilesReadThroughTheRecord) {
  const SaveRecordRow row = gameStateRows.scenario;
  gameStateRows.scenario = SaveRecordRow();
  installScenarioData();

  // A save's scenario row reads past its world objects even with the flag clear: the tavern's
  // record follows them.
  const Bool flag = baseContentMerged;
  baseContentMerged = false;
  File f;
  f.writeMem();
  ASSERT_TRUE(gameStateRows.scenario.save(f));
  f.putStr(u"tavern");
  f.pos(0);
  EXPECT_TRUE(gameStateRows.scenario.load(f));
  EXPECT_EQ(Text(f.getStr()), "tavern");
  baseContentMerged = flag;

  // A scenario file that does not read leaves the record and tells the player.
  fill(s);
  std::vector<Byte> saved = Saved(s);
  Ko::Test::TempFolder folder;
  {
    File out;
    ASSERT_TRUE(out.write(folder.name("cut.scenario")));
    out.put(saved.data(), Long(saved.size() / 2));
  }
  ScriptTest::LogCapture log;
  auto r = std::make_unique<Scenario>();
  r->name = u"before";
  EXPECT_FALSE(loadScenarioFile(*r, folder.name("cut.scenario")));
  EXPECT_EQ(Text(r->name), "before");
  EXPECT_EQ(log.count("WARRINING: The scenario could not be loaded: " + Text(folder.name("cut.scenario"))), 1);

  gameStateRows.scenario = row;
}

TEST(ScenarioCopy, HoldsTheMapPlacesWithItsOwnHome) {
  auto a = std::make_unique<Scenario>();
  for (const char16_t *key : {u"town", u"mill"}) a->localMap.locations.New().key = key;
  a->localMap.homeKey = u"mill";
  a->localMap.findHome();
  auto b = std::make_unique<Scenario>();
  *b = *a;
  ASSERT_EQ(b->localMap.locations.count(), 2);
  EXPECT_EQ(Text(b->localMap.locations[0].key), "town");
  ASSERT_NE(b->localMap.home, nullptr);
  EXPECT_EQ(b->localMap.home, &b->localMap.locations[1]);
}
}  // namespace
