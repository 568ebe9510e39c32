// Workers: experience and levels, pay and the moods it brings, tiredness, focus, barks, the
// guards' look-out, traits, the professions table and the player's commands.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/characters/world_shows.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/guest.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/characters/wannabe_worker.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/base/world_overlays.h"
#include "game/objects/display_lookups.h"
#include "game/objects/tul_particles.h"
#include "game/base/sound_bank.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/base/notifications.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/characters/test_character.h"
#include "support/utf8_text.h"
#include "support/voice_lines.h"

namespace ChrTest {
namespace {
using Ko::Test::Text;

// Fixture for the worker tests. SetUp builds the global tables a worker reads and TearDown empties
// them again, because they outlive the fixture and would carry gold, moods' texts or scripts into
// the next test. The class name hides the global worker list in this namespace, so that list has
// to be written with a leading `::`.
class Workers : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    workerHooks = WorkerHooks();
    // Built on first need and kept from then on; TearDown leaves the registry alone, whereas the
    // professions and worker traits are cleared there and so are made anew for each test.
    if (!actionRegistry.count()) buildActionRegistry();
    voiceLines.listen();
    notificationLog.clear();
    userSettings.voiceNotifications = true;
    createProfessions();
    buildWorkerTraitCatalogue();
    // Enough gold that a payment succeeds by default; the tests about money set their own amount.
    tavernState.gold = 1000;
    w.professionKey = u"laborer1";
  }
  void TearDown() override {
    workerHooks = WorkerHooks();
    ::Workers.clear();
    notificationLog.clear();
    voiceLines.forget();
    worldShows.clear();
    bubbles.clear();
    effectList.clear();
    // Tests switch settings off in place, so the defaults are restored here.
    userSettings = UserSettings();
    tavernState.gold = 0;
    tavernState.simpleStats.clear();
    scenario.professions.clear();
    scenario.scripts.clear();
    scenario.variables.clear();
    WorkerTraitCatalogue.clear();
    langTexts.map.clear();
    scriptList.currentCharacter.clear();
    BodyTest::TearDown();
  }
  // Returns -9999 when the worker has no such mood, which keeps a missing mood apart from one
  // whose value is 0.
  Int moodValue(const Char *key) {
    Mood *m = w.findMood(String(key));
    return m ? m->value : -9999;
  }
  // Asks the worker for a fresh menu on each call, so a test can change a field and call it again
  // to see the effect at once.
  Bool hasEntry(Int action) {
    Memc<CentextMenuElem> list = w.menu();
    for (Int i = 0; i < list.count(); ++i)
      if (list[i].action == action) return true;
    return false;
  }
  // Makes the menu element that is handed to onMenuChoice as if the player had picked it. Icon and
  // label stay empty; just the action and its parameter are filled in.
  CentextMenuElem choice(Int action, const Varible &param = Varible(0)) {
    CentextMenuElem e;
    e.set(action, CacheRef<Image>(), String(), param);
    return e;
  }

  // The names of the sound bank's lines the worker asked for.
  static std::vector<std::string> voices() {
    std::vector<std::string> names;
    for (const auto &line : voiceLines.heard()) names.push_back(line.first);
    return names;
  }
  // Shared by the whole fixture class; SetUp starts the listening and TearDown drops what was
  // heard, so the counts start from zero in each test.
  static inline Ko::Test::VoiceLines voiceLines;
  // The notifications posted, text and kind, oldest first.
  static std::vector<std::pair<std::string, Int>> Notes() {
    std::vector<std::pair<std::string, Int>> posted;
    for (Int i = 0; i < notificationLog.entries.count(); ++i)
      posted.push_back({Text(notificationLog.entries[i].text), notificationLog.entries[i].kind});
    return posted;
  }
  TestWorker w;
};

// Experience and levels ---------------------------------------------------------------------------

TEST_F(Workers, ExperienceStopsAtTheCapAndLevelsOncePerGrant) {
  // The limit for a level is level x 1000 and has to be exceeded, not just reached. At level 1,
  // 1000 + 1 = 1001 passes it, and 1001 - 1000 leaves 1. A grant of 50000 still raises one level
  // and keeps the other 49000. At the tier's top level the grant is dropped and experience stays
  // 0.
  const struct {
    const Char *profession;
    Int level, experience, amount;
    const Char *trait;
    Int levelAfter, experienceAfter;
  } cases[] = {
      {u"laborer1", 10, 0, 500, nullptr, 10, 0},      // tier 1 caps at level 10
      {u"laborer3", 30, 0, 500, nullptr, 30, 0},      // tier 3 at 30
      {u"laborer3", 29, 0, 500, nullptr, 29, 500},
      {u"laborer1", 1, 999, 1, nullptr, 1, 1000},     // exactly level x 1000 stays
      {u"laborer1", 1, 1000, 1, nullptr, 2, 1},
      {u"laborer1", 1, 0, 50000, nullptr, 2, 49000},  // one level per grant
      {u"laborer1", 1, 0, 10, u"smart", 1, 11},
      {u"laborer1", 1, 0, 10, u"dull", 1, 9},
      {u"nobody", 1, 0, 10, nullptr, 1, 0},           // no profession record: nothing
  };
  for (const auto &c : cases) {
    TestWorker t;
    t.professionKey = c.profession;
    t.level = c.level;
    t.experience = c.experience;
    if (c.trait) {
      ASSERT_TRUE(t.addTrait(String(c.trait)));
    }
    // The second argument makes the grant silent, so no notes or voice lines come from this table.
    t.addExperience(c.amount, true);
    EXPECT_EQ(t.level, c.levelAfter) << Text(String(c.profession)) << " " << c.level << " +" << c.amount;
    EXPECT_EQ(t.experience, c.experienceAfter) << Text(String(c.profession)) << " " << c.level << " +" << c.amount;
  }
}

TEST_F(Workers, ALevelUpTellsThePlayerAndSpeaksWithVoiceNotificationsOn) {
  langTexts.set(String(u"notes.workerLevelUp"), String(u"#name1 is better now"), false);
  w.name_ = u"Hild";
  // From level 1 with no experience, 1001 is the smallest grant that levels up; it leaves 1 over.
  w.addExperience(1001, false);
  EXPECT_EQ(w.level, 2);
  EXPECT_FLOAT_EQ(w.loyalty, 26.0f);
  ASSERT_EQ(Notes().size(), 1u);
  EXPECT_EQ(Notes()[0].first, "Hild is better now");
  EXPECT_EQ(Notes()[0].second, 8);
  // With the level-up icon and the worker as what the note leads to.
  EXPECT_TRUE(notificationLog.entries[0].icon.is());
  EXPECT_EQ(notificationLog.entries[0].target.get(), &w);
  EXPECT_EQ(voices(), std::vector<std::string>{"VedadeL11"});

  userSettings.voiceNotifications = false;
  // The 1 left over and 2001 make 2002, past the 2000 that level 2 needs, so 2 remain for the next
  // grant.
  w.addExperience(2001, false);
  EXPECT_EQ(w.level, 3);
  // The note is still posted with the setting off; only the spoken line is left out, so the voice
  // count stays at 1.
  EXPECT_EQ(Notes().size(), 2u);
  EXPECT_EQ(voices().size(), 1u);
  // A silent level-up says nothing.
  w.addExperience(3001, true);
  EXPECT_EQ(Notes().size(), 2u);
}

// Pay, tiredness and the mood sum -------------------------------------------------------------------

TEST_F(Workers, PayGivesTheMoodOfItsLevelAndAnUnpaidSalaryHurts) {
  // Each pay shows one bubble of gold above the worker.
  auto emotes = [] {
    takeWorldShows();
    return bubbles.count();
  };
  const struct {
    Flt payLevel;
    const Char *mood;
    Int value;
  } cases[] = {{60, u"lowPayment", -20}, {140, u"hightPayment", 10}, {100, nullptr, 0}};
  for (const auto &c : cases) {
    TestWorker t;
    t.salary = 30;
    t.payLevel = c.payLevel;
    worldShows.clear();
    bubbles.clear();
    tavernState.gold = 100;
    t.paySalary();
    // The full salary of 30 leaves the till at each pay level; the level changes the mood, not the
    // sum paid.
    EXPECT_EQ(tavernState.gold, 70);
    ASSERT_EQ(emotes(), 1) << c.payLevel;
    EXPECT_EQ(bubbles[0].icon.id(), AssetIds::Image::worker_gold);
    if (c.mood) {
      ASSERT_EQ(t.moods.count(), 1) << c.payLevel;
      EXPECT_TRUE(t.moods[0].hasKey(String(c.mood)));
      EXPECT_EQ(t.moods[0].value, c.value);
      EXPECT_FLOAT_EQ(t.moods[0].timeLeft, 24.0f);
    } else {
      EXPECT_EQ(t.moods.count(), 0);
    }
  }
  // 10 gold cannot cover a salary of 30. Nothing is paid in part: the gold stays at 10, no bubble
  // rises, and the worker gets the noSalary mood for 48 hours and loses loyalty.
  tavernState.gold = 10;
  w.salary = 30;
  worldShows.clear();
  bubbles.clear();
  w.paySalary();
  EXPECT_EQ(tavernState.gold, 10);
  EXPECT_EQ(emotes(), 0);
  EXPECT_EQ(moodValue(u"noSalary"), -100);
  EXPECT_FLOAT_EQ(w.findMood(String(u"noSalary"))->timeLeft, 48.0f);
  EXPECT_FLOAT_EQ(w.loyalty, 20.0f);
}

TEST_F(Workers, TirednessSetsItsLastingMoodByBands) {
  // The rows run in order on the same worker, and the order matters. 6.9 is just under the first
  // band and 7.0 opens it. The -7 at 22 and 25 is the mood left by the row at 14, since the top
  // band does not touch it. The drop to 3 then removes the mood.
  const struct {
    Flt tiredness;
    Int mood;  // -9999: none
  } cases[] = {{6.9f, -9999}, {7.0f, -3}, {14.0f, -7}, {22.0f, -7}, {25.0f, -7}, {3.0f, -9999}};
  for (const auto &c : cases) {
    w.tiredness = c.tiredness;
    w.updateMoods();
    EXPECT_EQ(moodValue(u"tiredness"), c.mood) << c.tiredness;
  }
  // From no mood, the top band leaves it as it was.
  TestWorker t;
  // A fresh worker has no earlier mood to keep, which shows that 22 sets none itself and that the
  // -7 in the table was carried over.
  t.tiredness = 22;
  t.updateMoods();
  EXPECT_EQ(t.findMood(String(u"tiredness")), nullptr);
  // The mood lasts: hours later it is still there.
  w.tiredness = 8;
  w.updateMoods();
  gameClock.frameHours = 1000;
  w.updateMoods();
  EXPECT_EQ(moodValue(u"tiredness"), -3);
}

TEST_F(Workers, TheMoodSumClampsAndExpiredMoodsGo) {
  const struct {
    // Moods add up to a sum held between -25 and 25, so 30 and -30 are cut to the limits while 12
    // passes unchanged.
    Int value;
    Flt sum;
  } cases[] = {{30, 25}, {-30, -25}, {12, 12}};
  for (const auto &c : cases) {
    TestWorker t;
    t.moods.New().set(String(u"a"), c.value, 5, CacheRef<Image>());
    t.updateMoods();
    EXPECT_FLOAT_EQ(t.moodSum, c.sum) << c.value;
  }
  // Six hours go by in one update: the mood with 5 hours left expires and the one with 10 stays.
  // The sum of 4 shows that an expired mood's 9 is no longer counted.
  gameClock.frameHours = 6;
  TestWorker t;
  t.moods.New().set(String(u"short"), 9, 5, CacheRef<Image>());
  t.moods.New().set(String(u"long"), 4, 10, CacheRef<Image>());
  t.updateMoods();
  ASSERT_EQ(t.moods.count(), 1);
  // The key was set in lower case, so this also checks that mood keys match without regard to
  // case.
  EXPECT_TRUE(t.moods[0].hasKey(String(u"LONG")));
  EXPECT_FLOAT_EQ(t.moodSum, 4);
}

TEST_F(Workers, TheMoodIconFollowsEveryChangeOfTheSum) {
  TestWorker t;
  // Updates the moods and compares the worker's icon with the one the free function moodIcon gives
  // for the expected unclamped sum.
  auto expectIcon = [&](Flt sum, const char *step) {
    t.updateMoods();
    EXPECT_EQ(t.moodIcon.get(), moodIcon(sum).get()) << step;
  };
  expectIcon(0, "no moods");
  Mood &a = t.moods.New();
  a.set(String(u"a"), 15, 100, CacheRef<Image>());
  expectIcon(15, "a mood added");
  // The value is changed directly in the list, without a call to the worker, so the update has to
  // notice a new sum even when no mood was added or removed.
  a.value = -15;
  expectIcon(-15, "its value changed");
  a.value = 40;  // the icon is taken before the sum is clamped
  expectIcon(40, "past the clamp");
  t.moods.New().set(String(u"b"), -35, 100, CacheRef<Image>());
  expectIcon(5, "a second mood");
  // The sum stays at 5 here. An update that refreshed the icon only on a changed sum would leave
  // it empty.
  t.moodIcon.clear();
  expectIcon(5, "the icon dropped elsewhere");
  // The first two moods had 100 hours and end within these 200; the third has 1000, so the sum is
  // its -20 alone.
  gameClock.frameHours = 200;
  t.moods.New().set(String(u"c"), -20, 1000, CacheRef<Image>());
  expectIcon(-20, "the first two expired");
}

// Focus --------------------------------------------------------------------------------------------

TEST_F(Workers, FocusWeightsShareWhatOneGivesUpAndSumToOne) {
  const Flt third = 1.0f / 3;
  // Second row: raising index 1 from 0 to 0.5 takes 0.25 from each of the others, giving 0.75, 0.5
  // and -0.25. The negative share becomes 0, and dividing by the remaining sum of 1.25 gives 0.6,
  // 0.4 and 0. The chosen weight can therefore end below the value asked for.
  const struct {
    Flt from[3];
    Int index;
    Flt value;
    Flt to[3];
  } cases[] = {
      {{third, third, third}, 0, 1.0f, {1, 0, 0}},
      {{1, 0, 0}, 1, 0.5f, {0.6f, 0.4f, 0}},
      {{third, third, third}, 2, 0, {0.5f, 0.5f, 0}},
      {{third, third, third}, 1, 7.0f, {0, 1, 0}},  // clamped to 1
  };
  for (const auto &c : cases) {
    for (Int i = 0; i < 3; ++i) w.focus[i] = c.from[i];
    w.setFocus(c.index, c.value);
    for (Int i = 0; i < 3; ++i) EXPECT_NEAR(w.focus[i], c.to[i], 1e-5) << c.index << " " << c.value << " [" << i << "]";
    EXPECT_NEAR(w.focus[0] + w.focus[1] + w.focus[2], 1.0f, 1e-5);
  }
  // Written straight into the array, past setFocus, so these weights are not brought back to a sum
  // of one before the factors are read.
  w.focus[0] = 1;
  w.focus[1] = 0.5f;
  EXPECT_FLOAT_EQ(w.qualityFactor(), 1.5f);
  EXPECT_FLOAT_EQ(w.speedFactor(), 1.0f);
  EXPECT_FLOAT_EQ(w.blend.animSpeed, 1.0f);
}

// Barks and the look-out ---------------------------------------------------------------------------

TEST_F(Workers, ASecondBarkWithinFiveSecondsSaysNothing) {
  // barkNow returns 0 when the worker speaks; when it is still too early it returns the time from
  // which the next bark is allowed.
  EXPECT_EQ(w.barkNow(), 0.0f);
  ASSERT_EQ(voices().size(), 1u);
  // Only the start of the line's name is checked, because rfind from position 0 gives 0 just when
  // the text begins with it.
  EXPECT_EQ(voices()[0].rfind("Drudge", 0), 0u);
  const Flt first = Flt(Time.appTime());
  tick();
  EXPECT_NEAR(w.barkNow(), first + 5, 1e-3);
  EXPECT_EQ(voices().size(), 1u);
  // These 360 ticks carry the clock past the five seconds, so the next bark is heard again.
  for (Int i = 0; i < 6 * 60; ++i) tick();
  EXPECT_EQ(w.barkNow(), 0.0f);
  EXPECT_EQ(voices().size(), 2u);
}

// Adds a guard at the origin and an empty guest list to the worker fixture. The base SetUp has to
// run first, since it sets the profession to laborer1, which is then replaced by guard1.
class LookOut : public Workers {
 protected:
  void SetUp() override {
    Workers::SetUp();
    Guests.clear();
    w.professionKey = u"guard1";
    w.standAt(Vec(0, 0, 0));  // facing +z
  }
  void TearDown() override {
    Guests.clear();
    Workers::TearDown();
  }
  // A guest of the guest list, where the guard looks.
  static Guest &criminalAt(const Vec &at, Bool crime = true) {
    Guest &g = Guests.New();
    g.pos(at);
    // What marks a guest as a criminal is the crime flag on one of its actions, so passing false
    // gives a guest with the same action and no crime.
    g.ai.actions.New().crime = crime;
    return g;
  }
  // The guard's catch: the action it started on top of its list, or null; the list is emptied.
  const TulObject *caught() {
    const Action *top = w.ai.topAction();
    const TulObject *target = top && Text(top->key) == "CriminalCaught" ? top->target.get() : nullptr;
    w.ai.actions.clear();
    return target;
  }
};

TEST_F(LookOut, AHighLevelGuardSeesFartherAndWider) {
  // The row at (4, 0, 1) is about 4.1 away, within the base range, but about 76 degrees off the
  // look, so only the angle rules it out. (4, 0, 0.2) is about 87 degrees off, just inside the
  // wide cone of level 30.
  const struct {
    Int level;
    Vec at;
    Bool spotted;
  } cases[] = {
      {1, Vec(0, 0, 4.9f), true},    // ahead within the base range
      {1, Vec(0, 0, 9.5f), false},   // too far at level 1
      {30, Vec(0, 0, 9.5f), true},   // twice the range at level 30
      {1, Vec(4, 0, 1), false},      // outside the 45-degree half-cone
      {30, Vec(4, 0, 0.2f), true},   // inside the 90-degree one
      {30, Vec(0, 0, -4), false},    // behind
  };
  for (const auto &c : cases) {
    Guests.clear();
    w.level = c.level;
    Guest &g = criminalAt(c.at);
    w.lookForCriminals();
    EXPECT_EQ(caught(), c.spotted ? static_cast<TulObject *>(&g) : nullptr)
        << c.level << " at " << c.at.x << "," << c.at.z;
  }
}

TEST_F(LookOut, WallsAndDoorsHideCriminalsAndHonestGuestsAreLeftAlone) {
  // A slab across the look at the distance, by its collision group (0: none), with the criminal
  // 3 ahead.
  const struct {
    UInt group;
    Flt at;
    Bool spotted;
  } cases[] = {{4, 1.5f, false}, {9, 1.5f, false}, {0, 0, true}, {2, 1.5f, true},
               {3, 1.5f, true},  {4, 4.5f, true},  {1, 1.5f, true}};  // a wall behind it; a person between
  for (const auto &c : cases) {
    Guests.clear();
    // Declared inside the loop so that the slab stands during this row's look and is gone before
    // the next row.
    Actor slab;
    // The slab is 0.2 thick and reaches 2 to each side, so it fully crosses the straight line from
    // the guard to the criminal. Groups 4 and 9 block the sight; 1, 2 and 3 do not.
    if (c.group) slab.create(Box(Vec(-2, -1, c.at - 0.1f), Vec(2, 2, c.at + 0.1f)), 1, nullptr, true).group(c.group);
    criminalAt(Vec(0, 0, 3));
    w.lookForCriminals();
    EXPECT_EQ(caught() != nullptr, c.spotted) << c.group << " at " << c.at;
  }
  Guests.clear();
  criminalAt(Vec(0, 0, 3), false);
  w.lookForCriminals();
  EXPECT_EQ(caught(), nullptr);
}

TEST_F(LookOut, ACaughtGuestIsSpottedAndNoGuardRunsForItAgain) {
  Guests.clear();
  Guest &thief = criminalAt(Vec(0, 0, 3));
  w.lookForCriminals();
  EXPECT_EQ(caught(), static_cast<TulObject *>(&thief));
  EXPECT_TRUE(thief.spotted);
  // The guest is still there with its crime, and caught() has emptied the guard's list, so it is
  // the spotted mark that holds back a second catch.
  w.lookForCriminals();
  EXPECT_EQ(caught(), nullptr);
}

// Traits --------------------------------------------------------------------------------------------

TEST_F(Workers, TraitsWeighByLevelRuleEachOtherOutAndStopAtSix) {
  auto find = [](const Char *key) -> const TraitDefinition * {
    for (Int i = 0; i < WorkerTraitCatalogue.count(); ++i)
      if (Equal(WorkerTraitCatalogue[i].key, key, true)) return &WorkerTraitCatalogue[i];
    return nullptr;
  };
  ASSERT_NE(find(u"speedy"), nullptr);
  EXPECT_FLOAT_EQ(find(u"speedy")->weight(10), 37.0f);
  EXPECT_FLOAT_EQ(find(u"loyal")->weight(10), 25.0f);
  EXPECT_EQ(WorkerTraitCatalogue.count(), 23);
  buildGuestTraitCatalogue();
  EXPECT_EQ(GuestTraitCatalogue.count(), 18);
  GuestTraitCatalogue.clear();

  // Held by the fixture's worker for the removal checks after the loop.
  ASSERT_TRUE(w.addTrait(String(u"smart")));
  // An empty key adds a random trait, hence the many repeats. With smart and five random ones the
  // count has to be exactly 6, so a draw that is ruled out, such as dull beside smart, must not
  // cost the worker a slot.
  for (Int i = 0; i < 200; ++i) {
    TestWorker t;
    ASSERT_TRUE(t.addTrait(String(u"smart")));
    for (Int n = 0; n < 5; ++n) t.addTrait(String());
    EXPECT_FALSE(t.hasTrait(String(u"dull")));
    EXPECT_EQ(t.traits.count(), 6);
    EXPECT_FALSE(t.addTrait(String(u"brave")));  // a seventh is refused
    EXPECT_FALSE(t.addTrait(String()));
    EXPECT_EQ(t.traits.count(), 6);
  }
  EXPECT_FALSE(w.addTrait(String(u"nosuchtrait")));
  EXPECT_TRUE(w.removeTrait(String(u"smart")));
  // The second removal finds nothing and says so with false, as does an empty key.
  EXPECT_FALSE(w.removeTrait(String(u"smart")));
  EXPECT_FALSE(w.removeTrait(String()));
}

TEST_F(Workers, RolledTraitsAreNamedAndHiddenByChance) {
  buildGuestTraitCatalogue();
  // The roll is random, so its limits are checked over many runs: one to four traits for a guest,
  // and with a hiding chance of 0 none of them hidden.
  for (Int i = 0; i < 300; ++i) {
    Map<String, Trait> held;
    rollTraits(GuestTraitCatalogue, 1, 0, nullptr, held);
    EXPECT_GE(held.count(), 1);
    EXPECT_LE(held.count(), 4);
    for (Int k = 0; k < held.count(); ++k) {
      // The definition's key has to be copied into the rolled trait itself, not just used as the
      // map's key.
      EXPECT_TRUE(held[k].key.is());
      EXPECT_EQ(held[k].hidden, 0);
    }
  }
  const String cook(u"cook1");
  for (Int i = 0; i < 300; ++i) {
    Map<String, Trait> held;
    rollTraits(WorkerTraitCatalogue, 10, 0, &cook, held);
    // Traits that contradict each other must not come out of one roll, just as addTrait refuses
    // them one by one.
    EXPECT_FALSE(held.find(String(u"smart")) && held.find(String(u"dull")));
    EXPECT_FALSE(held.find(String(u"speedy")) && held.find(String(u"slowpoke")));
  }
  Map<String, Trait> all;
  rollTraits(GuestTraitCatalogue, 1, 100, nullptr, all);
  for (Int k = 0; k < all.count(); ++k) EXPECT_EQ(all[k].hidden, 1);
  // The worker fixture clears just the worker catalogue, so a test that builds the guest one
  // empties it itself.
  GuestTraitCatalogue.clear();
}

TEST_F(Workers, AHiddenTraitShowsTheHiddenTexts) {
  langTexts.set(String(u"worker.hidden"), String(u"Unknown"), false);
  langTexts.set(String(u"worker.smart"), String(u"Smart"), false);
  ASSERT_TRUE(w.addTrait(String(u"smart")));
  Trait &t = w.traits[0];
  EXPECT_EQ(Text(t.displayName()), "Smart");
  // Hiding changes what is shown, name and icon alike; the trait stays in the worker's list under
  // its own key.
  t.hidden = 1;
  EXPECT_EQ(Text(t.displayName()), "Unknown");
  EXPECT_EQ(t.iconImage().id(), CacheRef<Image>(AssetIds::Image::chrTrait_hidden).id());
}

// Professions ---------------------------------------------------------------------------------------

TEST_F(Workers, TheProfessionsTableHasItsSixteenRowsAndChains) {
  EXPECT_EQ(scenario.professions.count(), 16);
  const Profession *inn = findProfession(String(u"innkeeper"));
  ASSERT_NE(inn, nullptr);
  EXPECT_TRUE(inn->locked);
  EXPECT_FALSE(inn->icon.id().valid());
  EXPECT_EQ(inn->barks.count(), 5);
  const Profession *l1 = findProfession(String(u"laborer1"));
  ASSERT_NE(l1, nullptr);
  EXPECT_FALSE(l1->locked);
  // Each row names the next one by key, and the last has an empty key. The test walks this chain
  // from laborer1 to laborer3.
  EXPECT_EQ(Text(l1->nextKey), "laborer2");
  EXPECT_EQ(l1->accessories.count(), 4);
  const Profession *l2 = findProfession(l1->nextKey);
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->minLevel, 10);
  EXPECT_EQ(Text(l2->nextKey), "laborer3");
  const Profession *l3 = findProfession(l2->nextKey);
  ASSERT_NE(l3, nullptr);
  EXPECT_EQ(l3->minLevel, 20);
  EXPECT_EQ(l3->tier, 3);
  EXPECT_FALSE(l3->nextKey.is());
  EXPECT_EQ(findProfession(String(u"cook1"))->accessories[0], l1->accessories[0]);
  EXPECT_EQ(findProfession(String(u"waiter2"))->model, findProfession(String(u"waiter3"))->model);
  EXPECT_NE(findProfession(String(u"waiter2"))->model, l1->model);
  // A missing key made on demand has the defaults.
  Profession &made = professionOf(String(u"juggler"));
  EXPECT_EQ(made.wage, 50);
  EXPECT_EQ(made.tier, 1);
  EXPECT_EQ(Text(made.key), "juggler");

  // Level 10 is exactly what laborer2 asks for, so reaching the minimum is enough. The first check
  // fails for another reason: laborer3 has no next profession.
  w.level = 10;
  w.professionKey = u"laborer3";  // the top of its chain
  EXPECT_FALSE(w.canPromote());
  w.professionKey = u"laborer1";
  EXPECT_TRUE(w.canPromote());
  w.promote();
  EXPECT_EQ(Text(w.professionKey), "laborer2");
  // Promotion changes the worker's look along with the key, taking the mesh from the new
  // profession's outfits.
  EXPECT_EQ(w.lookMesh, l2->outfits[0].meshId);
  EXPECT_EQ(w.lookParts, 304);
  w.level = 19;
  EXPECT_FALSE(w.canPromote());  // laborer3 asks for level 20
}

// Hiring and the worker list ------------------------------------------------------------------------

TEST_F(Workers, AHiredApplicantBringsPayTraitsAndTheDutiesOfItsGroup) {
  WannabeWorker a;
  a.name = u"Odo";
  a.professionKey = u"cook1";
  a.salary = 40;
  a.male = false;
  *a.traits.getOrCreate(String(u"smart")) = WorkerTraitCatalogue[3].held();
  TestWorker t;
  t.setupFromApplicant(a);
  // A worker hired with a salary counts as paid; the volunteer below is given none and is marked
  // unpaid.
  EXPECT_EQ(t.unpaid, 0);
  EXPECT_EQ(t.salary, 40);
  EXPECT_FLOAT_EQ(t.baseWage, 40);
  EXPECT_EQ(Text(t.name()), "Odo");
  EXPECT_EQ(t.male, 0);
  EXPECT_EQ(Text(t.professionGroup), "cook");
  ASSERT_EQ(t.duties.count(), 5);
  EXPECT_EQ(t.duties[1].dutyCode, 11);
  EXPECT_EQ(t.traits.count(), 1);
  // The mood of a new job is worth 10 and lasts 72 hours, three days.
  EXPECT_EQ(t.findMood(String(u"newJob"))->value, 10);
  EXPECT_FLOAT_EQ(t.findMood(String(u"newJob"))->timeLeft, 72.0f);
  ASSERT_NE(t.speedFactors.find(String(u"level")), nullptr);

  WannabeWorker volunteer;
  volunteer.professionKey = u"juggler";  // unknown: made empty, no duties
  TestWorker v;
  v.setupFromApplicant(volunteer);
  EXPECT_EQ(v.unpaid, 1);
  EXPECT_EQ(v.duties.count(), 0);
  EXPECT_NE(findProfession(String(u"juggler")), nullptr);
}

TEST_F(Workers, TheWorkerListIsCountedByProfessionAndGroup) {
  ::Workers.clear();
  EXPECT_EQ(findRandomWorker(String()), nullptr);
  const char16_t *const professions[][2] = {{u"guard1", u"guard"}, {u"guard2", u"guard"}, {u"cook1", u"cook"}};
  for (const auto &p : professions) {
    // The leading `::` is needed to reach the global worker list, since plain Workers means the
    // fixture here.
    Worker &listed = ::Workers.New();
    listed.professionKey = p[0];
    listed.professionGroup = p[1];
  }
  // Taken once all three are in the list. As the only cook1, this worker has to be the result of
  // the random pick below.
  const Worker &c1 = ::Workers[2];
  // An empty key means no filter, so all three are counted.
  EXPECT_EQ(countWorkersWithProfession(String()), 3);
  EXPECT_EQ(countWorkersWithProfession(String(u"guard2")), 1);
  EXPECT_EQ(countWorkersInGroup(String(u"guard")), 2);
  EXPECT_EQ(collectWorkersInGroup(String(u"cook")).count(), 1);
  EXPECT_EQ(findRandomWorker(String(u"cook1")), &c1);
  EXPECT_EQ(findRandomWorker(String(u"laborer1")), nullptr);
}

// Duties --------------------------------------------------------------------------------------------

TEST_F(Workers, DutyPrioritiesFollowTheShiftOfTheDay) {
  // The capital letter is deliberate input: the group's duties are found whatever the case of its
  // name.
  fillGroupDuties(String(u"Cook"), w.duties);
  ASSERT_EQ(w.duties.count(), 5);
  // Entry 1 is the duty with code 11. Slot 0 is its priority while shifts are off; with shifts on,
  // the slot is the period plus one, so period 2 reads slot 3 and period 0 reads slot 1, which
  // still has its default of 2.
  w.duties[1].slots[0] = 4;
  w.duties[1].slots[3] = 0;
  EXPECT_EQ(w.dutyPriority(11), 4);
  EXPECT_FALSE(w.hasDuty(12));  // a cook keeps no watch
  w.shiftsEnabled = 1;
  gameClock.period = 2;  // 14:00 asks slot 3
  EXPECT_EQ(w.dutyPriority(11), 0);
  gameClock.period = 0;
  EXPECT_EQ(w.dutyPriority(11), 2);
  Memx<DutyEntry> none;
  fillGroupDuties(String(u"juggler"), none);
  EXPECT_EQ(none.count(), 0);
}

// The menu and the commands ----------------------------------------------------------------------------

TEST_F(Workers, PraiseAndScoldShareALockShownInHours) {
  langTexts.set(String(u"basic.praiseLocked"), String(u"praise in #name1"), false);
  langTexts.set(String(u"basic.skoldLocked"), String(u"scold in #name1"), false);
  EXPECT_TRUE(hasEntry(32));  // a new worker (-40) can be praised
  EXPECT_TRUE(hasEntry(33));
  gameClock.totalHours = 100;
  w.onMenuChoice(choice(32));
  EXPECT_EQ(moodValue(u"praise"), 5);
  EXPECT_FLOAT_EQ(w.loyalty, 25.5f);
  // The praise effect goes along with the worker.
  ASSERT_EQ(effectList.count(), 1);
  EXPECT_EQ(effectList[0].followed.get(), static_cast<TulObject *>(&w));
  Memc<CentextMenuElem> list = w.menu();
  ASSERT_GE(list.count(), 3);
  // A locked command stays in the menu with action 0, so it can be read but triggers nothing.
  // Praise at hour 100 locks both entries until 108, which is the 8 in the labels; at 108.5 they
  // are back.
  EXPECT_EQ(list[1].action, 0);
  EXPECT_EQ(Text(list[1].label), "praise in 8");
  EXPECT_EQ(list[2].action, 0);
  EXPECT_EQ(Text(list[2].label), "scold in 8");
  gameClock.totalHours = 108.5;
  EXPECT_TRUE(hasEntry(32));
}

TEST_F(Workers, ScoldingCountsSureSuccessesAndHoldsOffTraitBreaks) {
  w.onMenuChoice(choice(33));
  // Moves the clock well past the eight-hour lock before the second scolding.
  gameClock.totalHours = 50;
  w.onMenuChoice(choice(33));
  EXPECT_EQ(w.sureSuccesses, 3);
  EXPECT_FLOAT_EQ(w.loyalty, 24.5f);
  EXPECT_FLOAT_EQ(w.scoldCooldown, 32.0f);
  // Scolding writes its time to the same field as praise, and this is how the two share one lock.
  EXPECT_FLOAT_EQ(w.lastPraiseTime, 50.0f);
}

TEST_F(Workers, ASickWorkerIsOfferedBedRestAndCanBeGotUpAgain) {
  EXPECT_FALSE(hasEntry(37));
  EXPECT_FALSE(hasEntry(38));
  Sickness &cold = w.sicknesses.New();
  // The lower limit itself does not count as sick enough; the value has to be above it for bed
  // rest to be offered.
  cold.value = cold.low;  // not yet past its first stage
  EXPECT_FALSE(hasEntry(37));
  cold.value = 0.5f;
  EXPECT_TRUE(hasEntry(37));
  EXPECT_FALSE(hasEntry(38));
  // Gives the worker something to do, so that the single action left afterwards proves the list
  // was replaced and not added to.
  w.ai.pushAction();
  w.onMenuChoice(choice(37));
  ASSERT_EQ(w.ai.actions.count(), 1);  // what it did is dropped for the walk to bed
  EXPECT_EQ(Text(w.ai.topAction()->key), "goSleep");
  cold.medicated = 1;  // in bed
  EXPECT_FALSE(hasEntry(37));
  EXPECT_TRUE(hasEntry(38));
  w.defaultState = u"working";
  w.onMenuChoice(choice(38));
  EXPECT_EQ(Text(w.defaultState), "workingSick");  // back to work, sick
}

TEST_F(Workers, EntriesDependOnPayProfessionAndScriptVariables) {
  EXPECT_TRUE(hasEntry(36));
  w.unpaid = 1;
  EXPECT_FALSE(hasEntry(36));
  w.professionKey = u"cook1";
  EXPECT_FALSE(hasEntry(39));
  // Entry 39 depends on the exact profession key: cook has it and cook1 does not.
  w.professionKey = u"cook";
  EXPECT_TRUE(hasEntry(39));
  EXPECT_TRUE(hasEntry(34));
  w.onBreak = 1;
  EXPECT_TRUE(hasEntry(35));
  // The entries to start and to end a break replace each other, so only one of them is offered at
  // a time.
  EXPECT_FALSE(hasEntry(34));
  w.commands.New().set(86, CacheRef<Image>(), String(u"talk"), Varible(String(u"conv")));
  EXPECT_TRUE(hasEntry(86));

  // With the talk menu open, the topics take the place of the usual entries.
  w.talkMenuOpen = 1;
  EXPECT_EQ(w.menu().count(), 4);
  // The variable only has to exist, no value is set. It adds a fifth topic whose parameter 9 is
  // the number that the talk choice turns into rockberry.
  scenario.variables.getOrCreate(String(u"gossip_RB"));
  langTexts.set(String(u"Rockbery"), String(u"Rockbery"), false);
  Memc<CentextMenuElem> talk = w.menu();
  ASSERT_EQ(talk.count(), 5);
  EXPECT_EQ(talk[4].param.asInt(), 9);
}

TEST_F(Workers, TalkChoicesSetOrClearTheRequest) {
  const struct {
    Int topic;
    Bool request;
    const char *text;
  } cases[] = {{2, true, "economic"}, {5, true, "opinion"}, {6, true, "lore"}, {9, true, "rockberry"}, {1, false, ""}};
  for (const auto &c : cases) {
    w.talkMenuOpen = 1;
    // The request starts as set, so the row for topic 1 proves that the choice clears it and does
    // not merely leave it unset.
    w.talkRequest = 1;
    w.talkTopic.clear();
    w.onMenuChoice(choice(62, Varible(c.topic)));
    EXPECT_EQ(w.talkRequest != 0, c.request) << c.topic;
    if (c.request) {
      EXPECT_EQ(Text(w.talkTopic), c.text);
    }
    EXPECT_EQ(w.talkMenuOpen, 0);
  }
}

TEST_F(Workers, AScriptCommandRunsTheEmptyKeyScriptAndNeverItsPayload) {
  Script &script = *scenario.scripts.getOrCreate(String());
  // Counting the runs, instead of setting a flag, would also reveal a script that ran twice.
  script.source = "commandRan = (commandRan or 0) + 1";
  scriptRunner.setGlobalNumber("commandRan", 0);
  scriptRunner.setGlobalNumber("payloadRan", 0);
  // The parameter is itself valid script text. It has to be treated as data, so payloadRan stays 0
  // while the stored script runs once.
  w.onMenuChoice(choice(85, Varible(String(u"payloadRan = 1"))));
  EXPECT_EQ(scriptRunner.getGlobalInt("commandRan"), 1);
  EXPECT_EQ(scriptRunner.getGlobalInt("payloadRan"), 0);
  // The worker is made the current character, which is how a script can tell whom the command was
  // for.
  EXPECT_EQ(scriptList.currentCharacter.get(), static_cast<ChrBase *>(&w));
}

TEST_F(Workers, FiringSwitchesCountsAndRunsTheFireScript) {
  Script &script = *scenario.scripts.getOrCreate(String(u"worker.fire"));
  script.source = "fireRan = (fireRan or 0) + 1";
  scriptRunner.setGlobalNumber("fireRan", 0);
  w.fire();
  EXPECT_EQ(w.fired, 1);
  // The same entry is read again after the second firing, where it has to have grown from 1 to 2.
  const SimpleStat *stat = tavernState.simpleStats.find(String(u"workersFire"));
  ASSERT_NE(stat, nullptr);
  EXPECT_FLOAT_EQ(stat->value, 1.0f);
  EXPECT_EQ(scriptRunner.getGlobalInt("fireRan"), 1);
  EXPECT_EQ(scriptList.currentCharacter.get(), static_cast<ChrBase *>(&w));
  // Without the script the rest still happens.
  scenario.scripts.clear();
  TestWorker other;
  other.fire();
  EXPECT_FLOAT_EQ(stat->value, 2.0f);
}

TEST_F(Workers, ABonusIsGivenOnlyWhenPaid) {
  // The bonus costs 50: 60 leaves 10. The second worker then finds just those 10, so nothing is
  // taken and no mood is given.
  tavernState.gold = 60;
  w.onMenuChoice(choice(36));
  EXPECT_EQ(tavernState.gold, 10);
  EXPECT_EQ(moodValue(u"bonus"), 15);
  TestWorker poor;
  poor.onMenuChoice(choice(36));
  EXPECT_EQ(tavernState.gold, 10);
  EXPECT_EQ(poor.findMood(String(u"bonus")), nullptr);
}
}  // namespace
}  // namespace ChrTest
