/*
 * Exercises the scenario record through its whole life: construction, reset, defaults, copying and
 * release, then the script functions that act on the global record. Most record tests use a local
 * Scenario, while the script tests and the temporary-record test change the global one and have to
 * clear or refill it themselves. Builders and Music install function hooks in their constructors
 * and set them back to null in their destructors, so each hook reports only while its object is in
 * scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "game/content/scenario.h"
#include "game/content/calendar_defaults.h"
#include "game/base/season_music.h"
#include "game/script/script_runner.h"
#include "../script/script_test_support.h"
#include "support/utf8_text.h"

namespace {
using Ko::Test::Text;

// Turns the list into plain strings so that one comparison checks length, order and content, and a
// failure prints both sides.
std::vector<std::string> List(const Ko::Memc<Ko::String> &list) {
  std::vector<std::string> out;
  for (const Ko::String &s : list) out.push_back(Text(s));
  return out;
}

TEST(Scenario, FreshRecord) {
  Scenario s;
  EXPECT_EQ(s.ver, 1);
  EXPECT_EQ(s.gold, 5000);
  for (const Ko::String *text : {&s.label, &s.name, &s.desc, &s.newDayScript, &s.loadGameScript, &s.filePath,
                                 &s.musicTheme})
    EXPECT_FALSE(text->is());
  // Counts are added up because a sum of zero shows in one check that each list is empty.
  EXPECT_EQ(s.startingRes.count() + s.startingRec.count() + s.furniture.count(), 0);
  EXPECT_EQ(s.recipes.count() + s.resources.count() + s.socialGroups.count() + s.customWorkers.count() +
                s.scripts.count() + s.events.count() + s.lore.count() + s.professions.count() +
                s.variables.count() + s.icons.count() + s.residents.count() + s.talks.count() +
                s.conversations.count() + s.wallFinishes.count() + s.challenges.count() + s.upgrades.count() +
                s.whims.count() + s.quests.count(),
            0);
  EXPECT_EQ(s.calendar.months.count(), 8);
  // The constructor fills in the eight months but does not add up their days, so the length stays
  // 0 until computeYearLength or a reset runs.
  EXPECT_EQ(s.calendar.yearLength, 0);
}

// Records which builder hooks ran, on which record and in which order.
struct Builders {
  Builders() {
    // The hook lambdas capture nothing and find their recorder through this static pointer, so
    // only one Builders may exist at a time.
    current = this;
    ScenarioBuildResources = [](Scenario &s) { current->ran("resources", s); };
    // Besides reporting, this hook adds a recipe in mixed case, which the test later looks up in
    // lower case.
    ScenarioBuildDishes = [](Scenario &s) {
      current->ran("dishes", s);
      s.recipes.getOrCreate(u"mashBrowns")->key = u"mashBrowns";
    };
    ScenarioBuildSocialGroups = [](Scenario &s) { current->ran("groups", s); };
    ScenarioBuildIcons = [](Scenario &s) { current->ran("icons", s); };
  }
  ~Builders() {
    // The hooks go before the pointer they use, so no installed hook can meet a null recorder.
    ScenarioBuildResources = ScenarioBuildDishes = ScenarioBuildSocialGroups = ScenarioBuildIcons = nullptr;
    current = nullptr;
  }
  void ran(const char *what, Scenario &s) {
    order.push_back(what);
    // The address is kept to prove that the builders received the very record being filled, not
    // the global one or a copy.
    records.push_back(&s);
  }
  static inline Builders *current = nullptr;
  std::vector<std::string> order;
  std::vector<Scenario *> records;
};

TEST(Scenario, ResetAndDefaults) {
  Builders builders;
  Scenario s;
  s.name = u"old";
  s.desc = u"kept";
  s.gold = 12;
  s.ver = 4;
  // These stale entries tell the two steps apart: reset leaves the starting lists alone and
  // setDefaults replaces them.
  s.startingRec.New() = u"stale";
  s.startingRes.New() = u"stale";
  s.recipes.getOrCreate(u"old");
  s.resources.getOrCreate(u"old");
  s.variables.getOrCreate(u"old");
  s.customWorkers.getOrCreate(u"old");
  s.addScript(u"old");
  s.conversations.getOrCreate(u"old");
  s.events.getOrCreate(u"event");
  s.residents.getOrCreate(u"resident");
  // With the months emptied first, the eight found after the reset must have been put there by it.
  s.calendar.months.clear();
  s.localMap.name = u"map";
  s.localMap.homeKey = u"home";

  s.reset();
  EXPECT_FALSE(s.name.is());
  EXPECT_FALSE(s.localMap.name.is());
  // Reset clears the map's name but not its home key.
  EXPECT_EQ(Text(s.localMap.homeKey), "home");
  EXPECT_EQ(s.recipes.count() + s.resources.count() + s.variables.count() + s.customWorkers.count() +
                s.scripts.count() + s.conversations.count(),
            0);
  EXPECT_EQ(s.calendar.months.count(), 8);
  // Unlike the constructor, reset also computes the year length: 120 days for the eight default
  // months.
  EXPECT_EQ(s.calendar.yearLength, 120);
  EXPECT_EQ(Text(s.calendar.seasons[0].key), "spring");
  EXPECT_EQ(List(s.startingRec), std::vector<std::string>{"stale"});

  s.setDefaults();
  EXPECT_EQ(builders.order, (std::vector<std::string>{"resources", "dishes", "groups", "icons"}));
  for (Scenario *r : builders.records) EXPECT_EQ(r, &s);
  EXPECT_EQ(List(s.startingRec), (std::vector<std::string>{"oatmeal", "mashBrowns", "friedEggs", "kasha", "lager"}));
  EXPECT_EQ(List(s.startingRes), (std::vector<std::string>{"lager", "mugs", "plates", "cereals", "bread"}));
  // Neither call touches the description, gold, version, events or residents, so the values set
  // above must come through both.
  EXPECT_EQ(Text(s.desc), "kept");
  EXPECT_EQ(s.gold, 12);
  EXPECT_EQ(s.ver, 4);
  EXPECT_NE(s.events.find(u"event"), nullptr);
  EXPECT_NE(s.residents.find(u"resident"), nullptr);
  // Lookup ignores case, while the stored key keeps the spelling the builder gave it.
  const Recipe *found = s.recipes.find(u"mashbrowns");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Text(found->key), "mashBrowns");
}

TEST(Scenario, ResettingATemporaryLeavesTheRunningRecord) {
  fillDefaultCalendar();
  // The ninth month marks the global calendar as changed. It adds 15 days to the default 120,
  // giving the 135 checked below.
  scenario.calendar.months.New().name = u"Extra";
  scenario.calendar.computeYearLength();
  Scenario temporary;
  temporary.calendar.months.clear();
  temporary.reset();
  temporary.setDefaults();
  EXPECT_EQ(temporary.calendar.months.count(), 8);
  EXPECT_EQ(scenario.calendar.months.count(), 9);
  EXPECT_EQ(scenario.calendar.yearLength, 135);
  // The starting recipes went to the temporary only; this expects that nothing has filled the
  // global list before.
  EXPECT_EQ(scenario.startingRec.count(), 0);
  // Puts the global calendar back to its defaults so the extra month does not reach later tests.
  fillDefaultCalendar();
}

TEST(Scenario, DefaultEventIsLockedOnce) {
  Scenario s;
  s.addDefaultEvents();
  // The second call has to find the event made by the first instead of adding another.
  s.addDefaultEvents();
  ASSERT_EQ(s.events.count(), 1);
  EXPECT_TRUE(s.events[0].lock);
  EXPECT_EQ(Text(s.events[0].key), "learnRecipe");

  // An unlocked event of the same key in other capitals is that event; the rest of it stays.
  Scenario t;
  // The pointer is kept so the checks below read the same entry and show that it was updated in
  // place.
  EventDef *old = t.events.getOrCreate(u"LEARNRECIPE");
  old->key = u"LEARNRECIPE";
  old->c_key = u"talk";
  old->lock = 0;
  t.addDefaultEvents();
  ASSERT_EQ(t.events.count(), 1);
  EXPECT_TRUE(old->lock);
  EXPECT_EQ(Text(old->key), "learnRecipe");
  EXPECT_EQ(Text(old->c_key), "talk");
}

TEST(Scenario, CopyTakesEveryTable) {
  Scenario s;
  s.label = u"label";
  s.musicTheme = u"winter";
  s.filePath = u"a.scenario";
  s.startingRec.New() = u"kasha";
  s.recipes.getOrCreate(u"kasha")->ingredients.New() = u"cereals";
  s.scripts.getOrCreate(u"s")->source = "x = 1";
  s.furniture.New().key = u"desk";
  s.furniture.last().objectTraits.getOrCreate(u"fancy")->level = 2;
  s.talks.getOrCreate(u"hey")->setVariants(3);
  // Emptied on purpose: a copy that skipped the calendar would still show the eight months it was
  // constructed with.
  s.calendar.months.clear();
  s.quests.getOrCreate(u"q")->threats.New().key = u"str_thug";
  s.localMap.name = u"map";

  Scenario copy;
  // Assignment replaces the target's tables and does not merge them, so this event must be gone
  // afterwards.
  copy.events.getOrCreate(u"gone");
  copy = s;
  EXPECT_EQ(Text(copy.label), "label");
  EXPECT_EQ(Text(copy.musicTheme), "winter");
  EXPECT_EQ(Text(copy.filePath), "a.scenario");
  EXPECT_EQ(List(copy.startingRec), std::vector<std::string>{"kasha"});
  EXPECT_EQ(Text(copy.recipes.find(u"KASHA")->ingredients[0]), "cereals");
  EXPECT_EQ(Text(copy.scripts.find(u"s")->key), "s");
  EXPECT_EQ(copy.furniture[0].objectTraits.find(u"FANCY")->level, 2);
  EXPECT_EQ(copy.talks.find(u"hey")->variations.count(), 3);
  EXPECT_EQ(copy.calendar.months.count(), 0);
  EXPECT_EQ(Text(copy.quests.find(u"q")->threats[0].key), "str_thug");
  EXPECT_EQ(copy.events.count(), 0);
  EXPECT_EQ(Text(copy.localMap.name), "map");

  // The copy is its own: changing it leaves the source.
  copy.recipes.find(u"kasha")->ingredients.clear();
  // The recipe's inner list is copied too; if the two records shared it, clearing the copy's would
  // drop this count to 0.
  EXPECT_EQ(s.recipes.find(u"kasha")->ingredients.count(), 1);

  // Assigning through a reference avoids the compiler's self-assignment warning. An operator that
  // cleared its target before reading the source would lose everything here.
  Scenario &same = s;
  s = same;
  EXPECT_EQ(s.recipes.count(), 1);
  EXPECT_EQ(s.furniture.count(), 1);
}

// The shut-down's release: every block the record took after its construction is given back,
// and what is left is the constructed record, still working.
TEST(Scenario, DelGivesBackEveryBlockAndLeavesTheConstructedRecord) {
  Scenario s;
  // Taken after construction, so any blocks the constructor itself holds belong to the baseline
  // and are not expected back.
  Ko::Int constructed = Ko::MemBlocks();
  s.label = u"label";
  s.name = u"name";
  s.musicTheme = u"winter";
  s.gold = 7;
  s.ver = 3;
  s.startingRec.New() = u"kasha";
  s.startingRes.New() = u"lager";
  s.recipes.getOrCreate(u"kasha")->ingredients.New() = u"cereals";
  s.resources.getOrCreate(u"lager");
  s.addScript(u"s")->source = "x = 1";
  s.events.getOrCreate(u"e");
  s.variables.getOrCreate(u"v");
  s.icons.getOrCreate(u"i")->imagePath = u"Gui/icon.img";
  s.furniture.New().key = u"desk";
  s.furniture.last().objectTraits.getOrCreate(u"fancy")->level = 2;
  s.talks.getOrCreate(u"hey")->setVariants(3);
  s.quests.getOrCreate(u"q")->threats.New().key = u"str_thug";
  s.whims.getOrCreate(u"w")->text1 = u"text";
  s.localMap.name = u"map";
  s.localMap.homeKey = u"home";
  s.localMap.size = Ko::Vec2(9, 9);
  // The home pointer refers to an element of the map's own list, so del must null it when it
  // releases the list or it would dangle.
  s.localMap.home = &s.localMap.locations.New();
  fillDefaultCalendar(s.calendar);
  s.calendar.months.New().name = u"Extra";
  s.calendar.computeYearLength();
  // Makes sure blocks really were taken; otherwise the equality after del would prove nothing.
  ASSERT_GT(Ko::MemBlocks(), constructed);

  s.del();
  EXPECT_EQ(Ko::MemBlocks(), constructed);
  EXPECT_EQ(s.ver, 1);
  EXPECT_EQ(s.gold, 5000);
  EXPECT_FALSE(s.label.is() || s.name.is() || s.musicTheme.is());
  EXPECT_EQ(s.startingRec.count() + s.startingRes.count() + s.recipes.count() + s.resources.count() +
                s.scripts.count() + s.events.count() + s.variables.count() + s.icons.count() +
                s.furniture.count() + s.talks.count() + s.quests.count() + s.whims.count(),
            0);
  EXPECT_FALSE(s.localMap.name.is() || s.localMap.homeKey.is());
  EXPECT_EQ(s.localMap.home, nullptr);
  EXPECT_EQ(s.localMap.locations.count(), 0);
  EXPECT_EQ(s.localMap.size, Ko::Vec2(4, 4));
  ASSERT_EQ(s.calendar.seasons.count(), 4);
  EXPECT_FALSE(s.calendar.seasons[0].key.is());  // nameless, as constructed
  ASSERT_EQ(s.calendar.months.count(), 8);
  for (Ko::Int i = 0; i < 8; ++i) EXPECT_EQ(Text(s.calendar.months[i].name), DefaultMonthNames[i]);
  // Back to the constructor's 0, not the 120 that reset computes.
  EXPECT_EQ(s.calendar.yearLength, 0);

  // The catalogue still makes its records with their keys.
  EXPECT_EQ(Text(s.addScript(u"again")->key), "again");
  // del can be called again, and the block count returns to the same baseline after the record has
  // been reused.
  s.del();
  EXPECT_EQ(Ko::MemBlocks(), constructed);
}

// The season playlists the music was switched to.
struct Music {
  Music() {
    // The list is static and outlives the object, so each Music starts by emptying what an earlier
    // one recorded.
    played().clear();
    PlaySeasonPlaylist = [](SEASON_PLAYLIST season) { played().push_back(season); };
  }
  ~Music() { PlaySeasonPlaylist = nullptr; }
  static std::vector<int> &played() {
    static std::vector<int> list;
    return list;
  }
};

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper; the
// calling test carries on.
void RunScript(const char *source) {
  Script script;
  script.key = u"content";
  script.source = source;
  ASSERT_TRUE(script.run()) << source << ": " << script.error();
}

TEST(ScenarioScripts, MusicThemeChoosesASeason) {
  Music music;
  // Names match in any case, and 'fall' is accepted as a second name for autumn, so five calls
  // give five entries.
  RunScript("SetMusicThame('Autumn') SetMusicThame('fall') SetMusicThame('SPRING') SetMusicThame('summer') "
      "SetMusicThame('Winter')");
  EXPECT_EQ(Music::played(), (std::vector<int>{SEASON_AUTUMN, SEASON_AUTUMN, SEASON_SPRING, SEASON_SUMMER,
                                               SEASON_WINTER}));
  // An unknown name is still stored as the theme but switches no playlist, so the played list
  // stays at five.
  RunScript("SetMusicThame('foo')");
  EXPECT_EQ(Text(scenario.musicTheme), "foo");
  // Called without an argument, it clears the theme, again without a playlist switch.
  RunScript("SetMusicThame()");
  EXPECT_FALSE(scenario.musicTheme.is());
  EXPECT_EQ(Music::played().size(), 5u);
}

TEST(ScenarioScripts, LockingEvents) {
  // The event table belongs to the global record, so it is cleared here and again at the end of
  // the test.
  scenario.events.clear();
  scenario.events.getOrCreate(u"loan")->key = u"loan";
  // The result is the new lock state, 1 or 0, or -1 for an unknown key. Without a second argument
  // the event is locked.
  RunScript("a = LockEvent('LOAN') b = LockEvent('loan', false) c = LockEvent('missing')");
  EXPECT_EQ(scriptRunner.getGlobalInt("a"), 1);
  EXPECT_EQ(scriptRunner.getGlobalInt("b"), 0);
  EXPECT_EQ(scriptRunner.getGlobalInt("c"), -1);
  EXPECT_EQ(scenario.events.find(u"loan")->lock, 0);
  // Flags take Lua's truth: the number 0 locks.
  RunScript("LockEvent('loan', 0)");
  EXPECT_EQ(scenario.events.find(u"loan")->lock, 1);
  RunScript("UnlockEvent('Loan') UnlockEvent('missing')");
  EXPECT_EQ(scenario.events.find(u"loan")->lock, 0);
  // Neither function creates an entry for a missing key, so the one event is still alone.
  EXPECT_EQ(scenario.events.count(), 1);
  scenario.events.clear();
}
}  // namespace
