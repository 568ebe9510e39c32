// Sandbox challenges at play: the built-in table, the timed checks, completion and unlocking,
// the shown challenge, and conditions that fail.
#include <string>
#include <vector>

#include "challenge_test_support.h"
#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/io/pak_set.h"
#include "game/ai/brawl_fights.h"
#include "game/tavern/tavern_fire.h"

namespace {
using namespace ChallengeTest;

std::vector<std::string> Keys(const Ko::Memc<Ko::String> &list) {
  std::vector<std::string> out;
  for (const Ko::String &s : list) out.push_back(Text(s));
  return out;
}

TEST_F(Challenges, BuiltTableHasEveryChallengeWithItsSub) {
  Challenge::buildTable();
  const auto &table = scenario.challenges;
  ASSERT_EQ(table.count(), 74);
  std::vector<std::string> unlocked_top;
  int unlocked_subs = 0;
  for (Ko::Int i = 0; i < table.count(); ++i) {
    const Challenge &c = table[i];
    const std::string key = Text(table.key(i));
    EXPECT_EQ(Text(c.key), key);
    if (c.isSub) {
      ASSERT_GE(key.size(), 2u);
      EXPECT_EQ(key.substr(key.size() - 2), "_Q");
      EXPECT_TRUE(c.condition.is()) << key;
      EXPECT_EQ(c.subChallenges.count(), 0) << key;
      EXPECT_EQ(c.unlocks.count(), 0) << key;
      EXPECT_FALSE(c.rewardScript.is()) << key;
      if (!c.locked) ++unlocked_subs;
      continue;
    }
    EXPECT_EQ(Keys(c.subChallenges), std::vector<std::string>{key + "_Q"});
    EXPECT_TRUE(c.rewardScript.is()) << key;
    EXPECT_TRUE(c.title.is()) << key;
    EXPECT_TRUE(c.showReward && c.showNotification && c.autoFocus) << key;
    if (!c.locked) unlocked_top.push_back(key);
  }
  EXPECT_EQ(unlocked_subs, 37);
  EXPECT_EQ(unlocked_top, (std::vector<std::string>{"sandbox_dreamTeam", "sandbox_letsStart", "sandbox_setMenu",
                                                    "sandbox_springCleaning", "sandbox_tradeRoad"}));

  // Scripts and conditions as stored, down to their trailing spaces.
  const std::string five = "CreateJobSeeker() \nCreateJobSeeker() \nCreateJobSeeker() \nCreateJobSeeker() \n"
                           "CreateJobSeeker() ";
  EXPECT_EQ(Text(Get("sandbox_fireStaff").rewardScript), five);
  EXPECT_EQ(Text(Get("sandbox_dreamTeam").rewardScript), five);
  EXPECT_EQ(Text(Get("sandbox_dreamTeam_Q").condition),
            "WorkersNumber(\"laborer1\") > 0 and WorkersNumber(\"waiter1\") > 0 and WorkersNumber(\"cook1\")> 0  ");
  EXPECT_EQ(Text(Get("sandbox_yorevale_Q").condition),
            "ResourcesNumber(\"cheese\") > 0 and ResourcesNumber(\"grapes\") > 0  and ResourcesNumber(\"Venison\") > 0 "
            " and ResourcesNumber(\"beans\") > 0 ");
  EXPECT_EQ(Text(Get("sandbox_getFame").condition), "Fame() >= 13");
  EXPECT_FALSE(Get("sandbox_kitchen").condition.is());
  EXPECT_EQ(Text(Get("sandbox_setMenu_Q").title), "First Guest");
  EXPECT_FALSE(Get("sandbox_kitchen_Q").title.is());
  EXPECT_FALSE(Get("sandbox_fullCleaning").rewardText.is());
  EXPECT_EQ(Get("sandbox_gossipGirl").rewardIcon, AssetIds::Image::challenge_gossipGirl);
  EXPECT_FALSE(Get("sandbox_ratExtermination").rewardIcon.valid());
}

// The game's own English texts, from the archive the build writes, cover every built-in
// challenge and name no other.
TEST_F(Challenges, TheGamesEnglishTextsNameEveryBuiltInChallenge) {
  ASSERT_TRUE(Ko::Paks.addFile(Ko::String(KO_PROJECT_PAK)));
  const Ko::Bool loaded = langTexts.load(AssetIds::Language::English);
  Ko::Paks.del();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(langTexts.get(u"basic.completed", false).is());
  Challenge::buildTable();
  Challenge::translateAll();
  for (Ko::Int i = 0; i < scenario.challenges.count(); ++i) {
    const Challenge &c = scenario.challenges[i];
    const std::string key = Text(c.key);
    // A part is a row of the journal's parts list under its challenge: it reads by a name too.
    if (c.isSub) {
      EXPECT_TRUE(c.title.is()) << key;
      continue;
    }
    EXPECT_TRUE(c.title.is() && c.rewardText.is()) << key;
    const std::string desc = Text(c.description);
    if (key == "sandbox_firstGuest" || key == "sandbox_letsStart") EXPECT_FALSE(desc.empty()) << key;
    else EXPECT_NE(desc.find("Condition: "), std::string::npos) << key;
  }
  for (Ko::Int i = 0; i < langTexts.map.count(); ++i) {
    const std::string key = Text(langTexts.map.key(i));
    if (key.rfind("challanges.", 0) != 0) continue;
    const std::string name = key.substr(11, key.find('@') - 11);
    EXPECT_NE(scenario.challenges.find(Ko::String(name.c_str())), nullptr) << key;
  }
}

TEST_F(Challenges, CompletingTheFirstRoomUnlocksItsFollowersOnly) {
  Challenge::buildTable();
  Challenge::complete(Get("sandbox_letsStart"));
  for (const char *key : {"sandbox_kitchen", "sandbox_firstGuest", "sandbox_getFame"})
    EXPECT_FALSE(Get(key).locked) << key;
  // Its list also names "counterBar", which no challenge has: skipped, the others still unlock.
  EXPECT_TRUE(Get("sandbox_counterBar").locked);
  EXPECT_TRUE(Get("sandbox_smallCrowd").locked);
  // The followers are unlocked from the last to the first, each making itself shown.
  EXPECT_EQ(tavernState.currentChallenge, &Get("sandbox_kitchen"));
  EXPECT_EQ(Text(tavernState.currentChallengeKey), "sandbox_kitchen");
}

TEST_F(Challenges, FameConditionRunsAsItsSourceOnceASecond) {
  Challenge::buildTable();
  Stubs::values["Fame"] = 13;
  challengeProgress.reset();
  Challenge::tick(challengeProgress, 0.6);
  EXPECT_EQ(Stubs::calls["Fame"], 0);
  EXPECT_FALSE(Get("sandbox_getFame_Q").completed);
  Challenge::tick(challengeProgress, 0.6);
  EXPECT_EQ(Stubs::calls["Fame"], 1);
  EXPECT_TRUE(Get("sandbox_getFame_Q").completed);
  EXPECT_EQ(Stubs::sources["Fame"], "if Fame() >= 13 then result = 1 else result = 0 end ");
  // Its parent is still locked, so it waits for its unlock.
  EXPECT_FALSE(Get("sandbox_getFame").completed);
  Check();
  EXPECT_FALSE(Get("sandbox_getFame").completed);
  Challenge::unlock(u"sandbox_getFame");
  EXPECT_FALSE(Get("sandbox_getFame").completed);
  Check();
  EXPECT_TRUE(Get("sandbox_getFame").completed);
  // A completed condition is not run again.
  EXPECT_EQ(Stubs::calls["Fame"], 1);
}

TEST_F(Challenges, ChallengeWithoutConditionOrSubsCompletesAtItsFirstCheck) {
  Add("plain");
  Check();
  EXPECT_TRUE(Get("plain").completed);
}

TEST_F(Challenges, ParentOfAnOptionalSubCompletesAndLocksIt) {
  Challenge &parent = Add("parent");
  parent.subChallenges.New() = u"parent_Q";
  parent.subChallenges.New() = u"missing_Q";  // names nothing, so it does not block
  Add("parent_Q", "Fame() > 1").optional = 1;
  Get("parent_Q").isSub = 1;
  Check();
  EXPECT_TRUE(Get("parent").completed);
  EXPECT_FALSE(Get("parent_Q").completed);
  EXPECT_TRUE(Get("parent_Q").locked);
}

TEST_F(Challenges, ChallengeUnlockedDuringACheckIsFirstTestedAtTheNext) {
  Add("a_first").unlocks.New() = u"b_next";
  Add("b_next", "", true);
  Check();
  EXPECT_TRUE(Get("a_first").completed);
  EXPECT_FALSE(Get("b_next").locked);
  EXPECT_FALSE(Get("b_next").completed);
  Check();
  EXPECT_TRUE(Get("b_next").completed);
}

// The tick the world tick calls follows the engine's game step: nothing while paused, three
// checks a real second at triple speed.
TEST_F(Challenges, ChecksFollowTheGameSpeed) {
  static Ko::ULong fake_us = 0;
  Ko::Time.setClock(Ko::TimeClock{[] { return fake_us; }, 1000000});
  for (const auto &[speed, checks] : {std::pair{0.0f, 0}, {1.0f, 10}, {3.0f, 30}}) {
    fake_us = 0;
    Ko::Time.create();
    Ko::Time.setSpeed(speed);
    for (int frame = 0; frame < 10; ++frame) {  // the frame step settles
      fake_us += 16667;
      Ko::Time.update();
    }
    Add("counter", "Count() > 1000");
    challengeProgress.reset();
    Stubs::calls.clear();
    for (int frame = 0; frame < 600; ++frame) {  // ten real seconds at 60 frames a second
      fake_us += 16667;
      Ko::Time.update();
      Challenge::tick();
    }
    EXPECT_NEAR(Stubs::calls["Count"], checks, checks ? 1 : 0) << "speed " << speed;
  }
  Ko::Time.setSpeed(1);
  Ko::Time.setClock(Ko::SystemClock());
  Ko::Time.create();
}

TEST_F(Challenges, UnlockRunsItsScriptsOnlyForALockedChallenge) {
  AddScript("onUnlock", "Ping()");
  AddScript("every", "Count()");
  Challenge &c = Add("later", "", true);
  c.unlockScript = u"onUnlock";
  c.repeatScript = u"every";
  Challenge::unlock(u"later");
  EXPECT_FALSE(c.locked);
  EXPECT_EQ(Stubs::calls["Ping"], 1);
  ASSERT_EQ(scriptList.scripts.count(), 1);
  EXPECT_EQ(scriptList.scripts[0], scenario.scripts.find(Ko::String(u"every")));
  Challenge::unlock(u"later");
  EXPECT_EQ(Stubs::calls["Ping"], 1);
  Challenge::unlock(u"nobody");  // a missing key changes nothing

  // Completing it runs its completion script and takes its repeat script off the per-frame list.
  AddScript("onDone", "Ping()");
  c.completionScript = u"onDone";
  Challenge::complete(c);
  EXPECT_EQ(Stubs::calls["Ping"], 2);
  EXPECT_TRUE(scenario.scripts.find(Ko::String(u"every"))->locked);
  EXPECT_EQ(scriptList.scripts.count(), 0);
}

TEST_F(Challenges, CompletionAnnouncesItselfAndRaisesTheRewardMark) {
  langTexts.set(u"basic.completed", u"Challenge completed", false);
  Challenge &c = Add("goal");
  c.title = u"Forge of Taste";
  Challenge::complete(c);
  EXPECT_TRUE(c.completed);
  // Posted to the notification panel.
  ASSERT_EQ(notificationLog.entries.count(), 1);
  const Notification &note = notificationLog.entries[0];
  EXPECT_EQ(Text(note.text), "Challenge completed\nForge of Taste");
  EXPECT_EQ(note.kind, 4);
  EXPECT_EQ(note.icon.id(), AssetIds::Image::challenge_completed);
  EXPECT_EQ(Recorded::sounds.heard(), (std::vector<Ko::Test::VoiceLines::Line>{{"sfxQuest", -1}}));
  EXPECT_EQ(Recorded::marks, 1);
  EXPECT_EQ(Recorded::refreshes, 1);

  // A sub raises no mark; without showNotification nothing is posted or played.
  Challenge &quiet = Add("quiet");
  quiet.isSub = 1;
  quiet.showNotification = 0;
  Challenge::complete(quiet);
  EXPECT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(Recorded::sounds.heard().size(), 1u);
  EXPECT_EQ(Recorded::marks, 1);

  // Clearing it makes it open again and refreshes the window.
  Challenge::clearCompleted(c);
  EXPECT_FALSE(c.completed);
  EXPECT_EQ(Recorded::refreshes, 3);
}

TEST_F(Challenges, SubsAutoFocusShowsItsFirstParentInKeyOrder) {
  for (const char *key : {"b_parent", "a_parent", "c_other"}) Add(key, "", true);
  Get("b_parent").subChallenges.New() = u"SUB";
  Get("a_parent").subChallenges.New() = u"Sub";
  Get("c_other").subChallenges.New() = u"else";
  Challenge::show(u"c_other");
  Challenge &sub = Add("sub", "", true);
  sub.isSub = 1;
  Challenge::unlock(u"sub");
  EXPECT_EQ(tavernState.currentChallenge, &Get("a_parent"));
  EXPECT_EQ(Text(tavernState.currentChallengeKey), "a_parent");
  int shown = 0;
  for (Ko::Int i = 0; i < scenario.challenges.count(); ++i) shown += scenario.challenges[i].shown;
  EXPECT_EQ(shown, 1);
  // Showing a key that names nothing changes nothing; locking is by key.
  Challenge::show(u"nobody");
  EXPECT_EQ(tavernState.currentChallenge, &Get("a_parent"));
  Challenge::lock(u"sub");
  EXPECT_TRUE(sub.locked);
}

// A condition that fails never counts as met, whatever an earlier condition left in "result".
TEST_F(Challenges, FailedConditionKeepsItsChallengeOpen) {
  for (const char *bad : {"Fame( >", "io.open(\"challenge.txt\", \"w\") ~= nil", "os.execute(\"true\") == 0",
                          "os.remove(\"x\") == nil"}) {
    Clear();
    Add("a_bad", bad);
    Add("z_met", "Fame() >= 0");  // checked first, leaving result = 1
    Check();
    EXPECT_TRUE(Get("z_met").completed) << bad;
    EXPECT_FALSE(Get("a_bad").completed) << bad;
  }
}

TEST_F(Challenges, TavernResetEmptiesTheProgressTheFightsAndTheFire) {
  brawlController.fightActive = 1;
  brawlController.fightDay = 4;
  tavernFire.active = 1;
  tavernFire.noWater = 1;
  Add("open");
  challengeProgress.rebuild();
  challengeProgress.timer = 0.25f;
  ASSERT_GT(challengeProgress.checkList.count(), 0);
  tavernState.resetState();
  EXPECT_EQ(brawlController.fightActive + brawlController.fightDay, 0);
  EXPECT_EQ(tavernFire.active + tavernFire.noWater, 0);
  EXPECT_EQ(challengeProgress.checkList.count(), 0);
  EXPECT_FLOAT_EQ(challengeProgress.timer, 1.0f);
}
}  // namespace
