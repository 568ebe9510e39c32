// The innkeeper's skills: the chance against a difficulty, the points every test gives and the
// levels they reach, the announced rise, and the stored "Innkeeper" list of "Skill" records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/characters/innkeeper_skills.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "support/file_bytes.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

using namespace Ko;
using AIRecord::Put;

namespace {
using Ko::Test::Text;

// Checks the innkeeper's skills through their whole life: creation, the chance of a test, the
// points and levels gained, and the stored list. A test first adds points, which may raise the
// level, and then rolls against the chance at the new level. The fixture creates the skills afresh
// and clears the shared notification log on both sides of each test, so that counted announcements
// belong to the running test. The record tests write lists by hand with PutSkill to reach versions
// and faults that saving does not produce.
class Skills : public ::testing::Test {
 protected:
  void SetUp() override {
    notificationLog.clear();
    skills.create();
  }
  void TearDown() override { notificationLog.clear(); }
  // Dereferences the found skill without a check, so it is for keys known to exist; tests of
  // unknown keys call find or the skill methods directly.
  InnkeeperSkill &Skill(const char16_t *key) { return *skills.find(String(key)); }

  Ko::Test::PlaceholderAssets assets_;
  InnkeeperSkills skills;
};

TEST_F(Skills, AFreshGameHasTheFiveSkillsAtLevelOneWithTheirIcons) {
  // The points given here must be gone after the second create, which starts over instead of
  // adding to what is there.
  skills.find(String(u"wisdom"))->points = 40;
  skills.create();
  ASSERT_EQ(skills.skills.count(), 5);
  std::vector<std::string> keys;
  for (Int i = 0; i < skills.skills.count(); ++i) {
    keys.push_back(Text(skills.skills.key(i)));
    EXPECT_EQ(skills.skills[i].level, 1);
    EXPECT_EQ(skills.skills[i].points, 0);
    EXPECT_TRUE(skills.skills[i].icon.is());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"deception", "intimidation", "oratory", "passion", "wisdom"}));
}

// Level 1 against 10 is nine points short, so 100 - 9 * 5 = 55; level 3 against 20 gives 100 - 17
// * 5 = 15. The result is cut to 0 to 100, and an unknown skill gives -1, which sets it apart from
// a chance of 0.
TEST_F(Skills, TheChanceFallsFivePercentAPointOfDifficultyAboveTheLevel) {
  struct Case {
    Int level, difficulty, chance;
  };
  for (const Case c : {Case{1, 10, 55}, Case{10, 10, 100}, Case{1, 30, 0}, Case{5, 3, 100}, Case{1, 1, 100},
                       Case{3, 20, 15}}) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.difficulty);
    Skill(u"wisdom").level = c.level;
    EXPECT_EQ(skills.chance(String(u"wisdom"), c.difficulty), c.chance);
  }
  EXPECT_EQ(skills.chance(String(u"charm"), 10), -1);
}

TEST_F(Skills, EveryTestGivesThreePointsFirstSoTestingAloneRaisesTheSkill) {
  Random.seed(UID(8, 2, 0, 6));
  // Difficulty 3 at level 2 fails only on a roll of 1.
  Int passed = 0;
  // Points go 3, 6, 9, 12 against thresholds of 3, 6, 10 and 10: the third test stays one point
  // short of level 4, so level 3 appears twice.
  const Int levels[] = {2, 3, 3, 4};
  for (Int i = 0; i < 4; ++i) {
    passed += skills.test(String(u"oratory"), 3);
    EXPECT_EQ(Skill(u"oratory").level, levels[i]) << i;
    EXPECT_EQ(Skill(u"oratory").points, 3 * (i + 1));
  }
  // Just the first test can fail: from level 3 on the chance is 100, hence at least three passes
  // out of four.
  EXPECT_GE(passed, 3);
  // An impossible difficulty never passes, whatever the roll.
  for (Int i = 0; i < 20; ++i) EXPECT_FALSE(skills.test(String(u"passion"), 40));
  EXPECT_FALSE(skills.test(String(u"charm"), 0));
  EXPECT_EQ(skills.find(String(u"charm")), nullptr);
}

TEST_F(Skills, ARiseGainsOneLevelAtMostAndIsAnnounced) {
  langTexts.set(String(u"reward.skillRise"), String(u"Your #name1 grows"), false);
  langTexts.set(String(u"gui.oratory"), String(u"Oratory"), false);
  // 100 points are past the threshold of every level up to 9, yet one call gives one level. The
  // next call adds no points and still raises the skill, because the points already held are
  // compared again.
  skills.rise(String(u"oratory"), 100);
  EXPECT_EQ(Skill(u"oratory").level, 2);
  EXPECT_EQ(Skill(u"oratory").points, 100);
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(notificationLog.entries[0].kind, 33);
  EXPECT_EQ(Text(notificationLog.entries[0].text), "Your Oratory grows");
  EXPECT_EQ(notificationLog.entries[0].target.get(), nullptr);

  // Below the next threshold (6 at level 2 is passed, so one more rise), then none at level 10.
  skills.rise(String(u"oratory"), 0);
  EXPECT_EQ(Skill(u"oratory").level, 3);
  Skill(u"wisdom").level = 10;
  skills.rise(String(u"wisdom"), 500);
  EXPECT_EQ(Skill(u"wisdom").level, 10);
  EXPECT_EQ(Skill(u"wisdom").points, 500);
  skills.rise(String(u"passion"), 2);
  EXPECT_EQ(Skill(u"passion").level, 1);
  skills.rise(String(u"charm"), 50);
  // The two rises of oratory are the two entries; wisdom at level 10, passion with 2 of 3 points
  // and the unknown skill announce nothing.
  EXPECT_EQ(notificationLog.entries.count(), 2);
  // The texts live in a shared table that the fixture does not restore, so the test takes its own
  // entries out.
  langTexts.map.removeKey(String(u"reward.skillRise"));
  langTexts.map.removeKey(String(u"gui.oratory"));
}

// The threshold at a level is (level + 1) * (level + 2) / 2: 2 * 3 / 2 = 3 at level 1 and 10 * 11
// / 2 = 55 at level 9. There is no entry for level 10, where skills stop rising.
TEST(InnkeeperSkillThresholds, AreTheTriangularNumbersFromThree) {
  const Int expected[] = {3, 6, 10, 15, 21, 28, 36, 45, 55};
  InnkeeperSkill s;
  for (Int level = 1; level <= 9; ++level) {
    s.level = level;
    EXPECT_EQ(s.threshold(), expected[level - 1]) << level;
  }
}

// Records ------------------------------------------------------------------------------------------

void PutSkill(File &f, const char16_t *key, Int version, Int level, Int points, const char16_t *tag) {
  // The key comes before the version, so it is known even for a version whose fields are not read.
  // Level, points and icon are written for version 0 alone; the tag closes the record in each
  // case.
  f.putStr(key);
  Put(f, version);
  if (version == 0) {
    Put(f, level);
    Put(f, points);
    f.putUID(UID());
  }
  f.putStr(tag);
}

TEST_F(Skills, TheListRoundTripsByteForByte) {
  Skill(u"deception").level = 4;
  Skill(u"deception").points = 13;
  Skill(u"wisdom").points = 2;
  File f;
  f.writeMem();
  ASSERT_TRUE(skills.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  // This list is not created first, so its five skills and their icons come from the record alone.
  InnkeeperSkills back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(f.left(), 0);
  ASSERT_EQ(back.skills.count(), 5);
  EXPECT_EQ(back.find(String(u"deception"))->level, 4);
  EXPECT_EQ(back.find(String(u"deception"))->points, 13);
  EXPECT_EQ(back.find(String(u"wisdom"))->icon.id(), Skill(u"wisdom").icon.id());
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::FileBytes(again), bytes);
}

TEST_F(Skills, AWrongSkillTagSkipsToTheNextRecordAndOtherVersionsReadOnlyTheirKey) {
  ScriptTest::LogCapture log;
  File f;
  f.writeMem();
  Put(f, Int(0));
  Put(f, Int(3));
  // The wrong tag is read as a whole string, so the next record starts at the right place. The
  // fields were read before the tag, which is why oratory keeps level 3 in spite of the logged
  // failure.
  PutSkill(f, u"oratory", 0, 3, 7, u"Skil");
  PutSkill(f, u"wisdom", 0, 5, 20, u"Skill");
  PutSkill(f, u"passion", 2, 0, 0, u"Skill");
  f.putStr(u"Innkeeper");
  f.pos(0);
  ASSERT_TRUE(skills.load(f));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Skill"), 1);
  ASSERT_EQ(skills.skills.count(), 3);  // the list replaces the skills there were
  EXPECT_EQ(Skill(u"oratory").level, 3);
  EXPECT_EQ(Skill(u"wisdom").points, 20);
  // Version 2 brings just the key, so passion has the level of a new skill.
  EXPECT_EQ(Skill(u"passion").level, 1);
  EXPECT_EQ(skills.find(String(u"deception")), nullptr);
}

TEST_F(Skills, DamagedListsFailAndLeaveTheSkillsAsTheyWere) {
  // A level that no written record holds: finding 6 after each load shows that the skills were
  // left alone.
  Skill(u"wisdom").level = 6;
  struct Case {
    const char *name;
    void (*write)(File &f);
    bool ok;
  };
  const Case cases[] = {
      {"a wrong list tag",
       [](File &f) {
         // The skill record itself is sound here; the list tag after it decides, so what was read
         // must not replace the skills before that tag is checked.
         Put(f, Int(0));
         Put(f, Int(1));
         PutSkill(f, u"wisdom", 0, 2, 3, u"Skill");
         f.putStr(u"Innkeep");
       },
       false},
      {"a count past the bytes left",
       [](File &f) {
         Put(f, Int(0));
         // The largest Int with one record behind it: the count has to be checked against the
         // bytes left, not taken as a size.
         Put(f, Int(0x7FFFFFFF));
         PutSkill(f, u"wisdom", 0, 2, 3, u"Skill");
         f.putStr(u"Innkeeper");
       },
       false},
      {"a negative count",
       [](File &f) {
         Put(f, Int(0));
         Put(f, Int(-1));
         f.putStr(u"Innkeeper");
       },
       false},
      {"a cut record",
       [](File &f) {
         Put(f, Int(0));
         Put(f, Int(1));
         // The record stops after the level, with no points, icon or tag.
         f.putStr(u"wisdom");
         Put(f, Int(0));
         Put(f, Int(2));
       },
       false},
      {"a later version: the tag alone",
       [](File &f) {
         // This load succeeds, but leaves the five skills in place instead of emptying the list.
         Put(f, Int(1));
         f.putStr(u"Innkeeper");
       },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScriptTest::LogCapture log;
    File f;
    f.writeMem();
    c.write(f);
    f.pos(0);
    EXPECT_EQ(skills.load(f), c.ok);
    if (!c.ok) {
      EXPECT_GE(log.count("WARRINING: Loading failed at data: Innkeeper"), 1);
    }
    ASSERT_EQ(skills.skills.count(), 5);
    EXPECT_EQ(Skill(u"wisdom").level, 6);
  }
}

TEST(InnkeeperSkillDifficulty, NamedDifficultiesAndTenForAnyOtherText) {
  const std::pair<const char16_t *, Int> cases[] = {{u"d1", 3}, {u"d2", 6}, {u"d3", 10}, {u"d4", 14},
                                                    {u"d5", 17}, {u"d6", 10}, {u"", 10}, {u"hard", 10}};
  for (const auto &[text, value] : cases) EXPECT_EQ(InnkeeperSkills::difficulty(String(text)), value);
}
}  // namespace
