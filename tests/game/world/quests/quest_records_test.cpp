// The stored quest records: definitions, active quests with their lists, the manager, the
// campaign's definitions built again, and damaged input.
#include <gtest/gtest.h>

#include <functional>

#include "game/content/scenario.h"
#include "quest_test_support.h"
#include "support/file_bytes.h"

namespace {
using namespace QuestTest;
using Ko::File;
using Ko::Int;
using Ko::String;
using Bytes = std::vector<Ko::Byte>;

// The log line written when a quest record fails to read, spelt exactly as the game writes it
// because the log is searched for the text.
const std::string QuestFailed = "WARRINING: Loading failed at data: QuestAdventurer";

// Every shorter prefix of the bytes fails to read, and the whole reads.
void EveryCutFails(const Bytes &bytes, const std::function<bool(File &)> &read) {
  // Starts at zero bytes, so empty input is covered too. A fresh File is made per cut, so no read
  // position carries over.
  for (size_t n = 0; n < bytes.size(); ++n) {
    File f(bytes.data(), Int(n));
    EXPECT_FALSE(read(f)) << "cut at " << n << " of " << bytes.size();
  }
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_TRUE(read(f));
}

// Fills the quest with values that differ from one another and mostly from the defaults, so a
// field that is skipped or read out of order shows up in the comparison.
QuestAdventurer &Sample(QuestAdventurer &q) {
  q.id.makeNew();
  q.baseKey = u"act1campA";
  q.scriptFinishF = u"fail";
  q.location = u"cave1";
  q.level = 4;
  q.name = u"Camp";
  q.assigned = q.arrived = 1;
  q.result = 0;
  q.rewards.add(*questRewardCatalogue.find(u"rew_money2"));
  for (const Ko::Char *k : {u"str_thug", u"dex_dark"}) q.threats.add(*questThreatCatalogue.find(k));
  // Changed after the copy from the catalogue and kept within that threat's range of 5 to 10, so
  // the test can tell the stored difficulty from the limits.
  q.threats[1].difficulty = 7;
  q.journal.New().text = u"prep";
  q.journal.New().text = u"arrive";
  q.stepTimer = 1.5f;
  q.currentThreat = 1;
  q.attemptsLeft = 3;
  // No guest has this id, so the link can carry it through a save but has nobody to point to.
  q.adventurer.setId(Ko::UID().makeNew());
  return q;
}

TEST_F(Quests, AQuestReadsBackWhatItWrote) {
  QuestAdventurer q;
  Sample(q);
  ContentTest::Stream s;
  q.save(s.f);
  QuestAdventurer back;
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(back.id, q.id);
  EXPECT_EQ(Text(back.baseKey), "act1campA");
  EXPECT_EQ(Text(back.scriptFinishF), "fail");
  EXPECT_EQ(back.level, 4);
  EXPECT_EQ(back.result, 0);
  ASSERT_EQ(back.threats.count(), 2);
  EXPECT_EQ(Text(back.threats[1].key), "dex_dark");
  EXPECT_EQ(back.threats[1].difficulty, 7);
  EXPECT_EQ(back.threats[1].minDifficulty, 5);
  EXPECT_EQ(back.threats[1].maxDifficulty, 10);
  ASSERT_EQ(back.rewards.count(), 1);
  EXPECT_EQ(Text(back.rewards[0].name), "Medium amout of money");
  EXPECT_EQ(back.rewards[0].icon.get(), q.rewards[0].icon.get());
  EXPECT_EQ(back.journal.count(), 2);
  EXPECT_FLOAT_EQ(back.stepTimer, 1.5f);
  EXPECT_EQ(back.attemptsLeft, 3);
  EXPECT_EQ(back.adventurer.storedId(), q.adventurer.storedId());
  // Loading stores the id alone; the pointer stays null until the quest is relinked.
  EXPECT_EQ(back.adventurer.pointer(), nullptr);
  EveryCutFails(Ko::Test::FileBytes(s.f), [](File &f) {
    QuestAdventurer r;
    return bool(r.load(f));
  });
}

TEST_F(Quests, AVersion9QuestKeepsFiveThreatsAndItsStepWithinThem) {
  QuestAdventurer q;
  Sample(q);
  // Sample gives two threats and this adds five, seven in all. Reading keeps the first five, and
  // the current step of 6 is pulled back to 4, the last valid index.
  for (int i = 0; i < 5; ++i) q.threats.add(*questThreatCatalogue.find(u"end_fall"));
  q.currentThreat = 6;
  ContentTest::Stream s;
  q.save(s.f);
  QuestAdventurer back;
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(back.threats.count(), 5);
  EXPECT_EQ(back.currentThreat, 4);
}

TEST_F(Quests, ABadJournalTagEmptiesTheJournalAndTheQuestReadsOn) {
  QuestAdventurer q;
  Sample(q);
  ContentTest::Stream s;
  q.save(s.f);
  Bytes bytes = Ko::Test::FileBytes(s.f);
  // The second line's tag: "QuestJournalLog" becomes "QuestJournalLug".
  const std::string tag = "QuestJournalLog";
  auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  // Searching again from one byte past the first match finds the second entry's tag, so the first
  // journal line stays intact.
  at = std::search(at + 1, bytes.end(), tag.begin(), tag.end());
  ASSERT_NE(at, bytes.end());
  // Index 13 is the o of Log. The tag keeps its length, so the bytes after it do not shift.
  at[13] = 'u';
  File f(bytes.data(), Int(bytes.size()));
  QuestAdventurer back;
  EXPECT_TRUE(back.load(f));
  // The intact first line is dropped with the damaged one, yet the fields stored after the journal
  // still read correctly, so one bad line costs the journal and not the quest.
  EXPECT_EQ(back.journal.count(), 0);
  EXPECT_EQ(back.attemptsLeft, 3);
  EXPECT_EQ(Text(back.baseKey), "act1campA");
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: QuestJournalLog"), 1);
}

TEST_F(Quests, ALoadedFinishedQuestCountsItsDayFromTheLoad) {
  QuestAdventurer q;
  Sample(q);
  q.finished = 1;
  q.assigned = q.arrived = 0;
  ContentTest::Stream s;
  q.save(s.f);
  Ko::Memx<QuestAdventurer> &list = tavernState.adventurerQuests;
  ASSERT_TRUE(list.New().load(s.rewind()));
  // Set after loading. A finish time counted from hour zero would be long past by now, and the
  // quest would vanish on the first tick.
  gameClock.totalHours = 500;
  tick(1);
  EXPECT_EQ(list.count(), 1);
  // The clock has gone from 501 to 524.5. The quest is still there, so its 24 hours run from the
  // first tick after loading and end at 525, which the next tick passes.
  tick(23.5f);
  EXPECT_EQ(list.count(), 1);
  tick(1);
  EXPECT_EQ(list.count(), 0);
}

TEST_F(Quests, OlderQuestVersionsReadTheirOwnFields) {
  const Ko::UID id = Ko::UID().makeNew();
  // Version 5: the id, a dropped int32 and the location.
  ContentTest::Stream v5;
  v5.i32(5);
  v5.f.put(&id, 16);
  // The 77 must be read and thrown away; were it skipped, the location would be read from the
  // wrong place.
  v5.i32(77).str("cave2").str("QuestAdventurer");
  QuestAdventurer a;
  ASSERT_TRUE(a.load(v5.rewind()));
  EXPECT_EQ(a.id, id);
  EXPECT_EQ(Text(a.location), "cave2");
  // A field the old record does not hold keeps its default, here a single attempt.
  EXPECT_EQ(a.attemptsLeft, 1);
  // Version 1: no fields, the tag only; an unknown one the same.
  for (Int version : {1, 10}) {
    ContentTest::Stream s;
    s.i32(version).str("QuestAdventurer");
    QuestAdventurer b;
    EXPECT_TRUE(b.load(s.rewind()));
    EXPECT_FALSE(b.id.valid());
  }
}

TEST_F(Quests, CountsPastTheFileFailWithoutGrowingTheList) {
  // A quest list, a threat list and a journal claiming 2^31 entries.
  ContentTest::Stream list;
  // The count is all the stream holds, so a reader that trusted it would reserve room for entries
  // that cannot exist.
  list.var(0x80000000u);
  Ko::Memx<QuestAdventurer> quests;
  EXPECT_FALSE(QuestAdventurer::loadList(list.rewind(), quests));
  EXPECT_EQ(quests.count(), 0);
  ContentTest::Stream threats;
  threats.var(0x80000000u);
  Ko::Memc<QuestThreat> t;
  EXPECT_FALSE(QuestThreat::loadList(threats.rewind(), t));
  ContentTest::Stream journal;
  journal.var(0x7FFFFFFFu);
  Ko::Memc<QuestJournalLog> j;
  EXPECT_FALSE(QuestJournalLog::loadList(j, journal.rewind()));
  EXPECT_EQ(j.count(), 0);
  ContentTest::Stream defs;
  defs.i32(0x7FFFFFFF);
  Ko::Map<String, QuestBase> d;
  EXPECT_FALSE(QuestBase::loadList(defs.rewind(), d));
  EXPECT_GE(log.count(QuestFailed), 1);
}

TEST_F(Quests, DefinitionsReadEveryVersion) {
  QuestBase def;
  def.name = u"Camp";
  def.scriptFinishF = u"fail";
  def.questLocation = u"cave1";
  def.repeat = 5;
  def.addThreat(u"str_thug", 4);
  // A key that the catalogue does not know adds nothing, so one threat, not two, is expected after
  // reading back.
  def.addThreat(u"no_such", 4);
  def.addReward(u"rew_thx");
  ContentTest::Stream s;
  def.save(s.f);
  QuestBase back;
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(Text(back.scriptFinishF), "fail");
  EXPECT_EQ(back.repeat, 5);
  ASSERT_EQ(back.threats.count(), 1);
  EXPECT_EQ(back.threats[0].difficulty, 4);
  ASSERT_EQ(back.rewards.count(), 1);
  EveryCutFails(Ko::Test::FileBytes(s.f), [](File &f) {
    QuestBase r;
    return bool(r.load(f));
  });

  // Version 2 drops ten int32 values after its arrival script; version 4 has no failure script.
  ContentTest::Stream v2;
  v2.i32(2).u8(1).str("succ").f32(1).f32(2).i32(3).str("arr");
  // Counting values instead of zeros make a misaligned read visible in the fields checked below.
  for (int i = 0; i < 10; ++i) v2.i32(i);
  v2.str("QuestBase");
  QuestBase b2;
  ASSERT_TRUE(b2.load(v2.rewind()));
  EXPECT_EQ(Text(b2.scriptArrival), "arr");
  EXPECT_EQ(b2.repeat, 3);
  ContentTest::Stream v4;
  // Two locations are stored one after the other; questLocation is the second, and the completions
  // are the 4 that follows the repeat count of 3.
  v4.i32(4).u8(0).str("T").str("succ").str("arr").str("loc").str("qloc").f32(1).f32(2).i32(3).i32(4).u8(1).str("x");
  v4.var(0).var(0).str("QuestBase");
  QuestBase b4;
  ASSERT_TRUE(b4.load(v4.rewind()));
  EXPECT_EQ(Text(b4.scriptFinishF), "");
  EXPECT_EQ(Text(b4.questLocation), "qloc");
  EXPECT_EQ(b4.completions, 4);
}

TEST_F(Quests, TheCampaignBuiltTwiceKeepsItsRowsThreats) {
  createCampaignQuests();
  // Popularity and repeat change during play, so a second build over existing definitions has to
  // leave them alone while it refills the lists.
  scenario.quests.find(u"act2guineC")->popular = 5;
  scenario.quests.find(u"act2guineC")->repeat = 7;
  createCampaignQuests();
  EXPECT_EQ(scenario.quests.count(), 11);
  for (Int i = 0; i < scenario.quests.count(); ++i) {
    const QuestBase &q = scenario.quests[i];
    // One reward after two builds shows that the lists are emptied before they are filled;
    // appending would give two.
    EXPECT_EQ(q.rewards.count(), 1) << Text(q.key);
    EXPECT_TRUE(q.noExpiry);
    EXPECT_GE(q.threats.count(), 2);
    EXPECT_LE(q.threats.count(), 4);
  }
  const QuestBase &c = *scenario.quests.find(u"act2guineC");
  ASSERT_EQ(c.threats.count(), 4);
  // The same threat stands twice in a row by design, so duplicates must not be merged when the
  // threats are rebuilt.
  EXPECT_EQ(Text(c.threats[1].key), "str_door");
  EXPECT_EQ(Text(c.threats[2].key), "str_door");
  EXPECT_FLOAT_EQ(c.popular, 5);
  EXPECT_EQ(c.repeat, 7);
  EXPECT_EQ(scenario.quests.find(u"act1campB")->repeat, 1);
  EXPECT_EQ(Text(scenario.quests.find(u"act1campB")->scriptFinishF), "q.act1camp.fail");
}

TEST_F(Quests, ARewardWhoseImageIsMissingReadsWithoutIt) {
  const Ko::UID missing = Ko::UID().makeNew();
  ContentTest::Stream s;
  // An image that cannot be found is not a damaged record: the load succeeds, the icon stays empty
  // and one warning names the id.
  s.i32(1).str("rew_x").str("Gold").uid(missing).str("").u8(1).str("QuestReward");
  QuestReward r;
  ASSERT_TRUE(r.load(s.rewind()));
  EXPECT_EQ(Text(r.name), "Gold");
  EXPECT_FALSE(r.icon.is());
  EXPECT_EQ(log.count("WARRINING: Image not found: " + Text(missing.toText())), 1);
}

TEST_F(Quests, TheManagerAndLegacyRecordsRead) {
  questManager.countdown = 33;
  ContentTest::Stream s;
  questManager.save(s.f);
  // Overwritten between saving and loading, so the 33 can only come from the stream.
  questManager.countdown = 1;
  ASSERT_TRUE(questManager.load(s.rewind()));
  EXPECT_FLOAT_EQ(questManager.countdown, 33);
  ContentTest::Stream bad;
  // The fields are complete and only the closing tag is wrong, so the tag check alone has to make
  // the load fail.
  bad.i32(1).f32(2).str("QuestManagr");
  EXPECT_FALSE(questManager.load(bad.rewind()));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: QuestManager"), 1);

  // Two legacy records of version 0.
  ContentTest::Stream legacy;
  legacy.var(2);
  for (int i = 0; i < 2; ++i) {
    legacy.i32(0).str("old").f32(1).i32(2).u8(3);
    // Eight raw bytes that the reader has to step over. Two records in a row prove the length
    // right, as a wrong one would spoil the second key.
    legacy.f.put("12345678", 8);
    legacy.str("Quest");
  }
  Ko::Memc<LegacyQuest> old;
  ASSERT_TRUE(LegacyQuest::loadList(legacy.rewind(), old));
  EXPECT_EQ(old.count(), 2);
  EXPECT_EQ(Text(old[1].key), "old");
}
}  // namespace
