// Stored challenges of every version, challenge tables, the check progress, damaged input and
// the exported texts.
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "../content/content_test_support.h"
#include "challenge_test_support.h"
#include "engine/io/file.h"
#include "engine/io/text_data.h"
#include "support/temp_folder.h"

namespace {
using namespace ChallengeTest;
using ContentTest::Stream;

const std::string Failed = "WARRINING: Loading failed at data: Challenge";

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (const auto &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The fields each stored version holds, numbered as they are stored: 2 title, 3 description,
// 4 reward script, 5 condition, 6 locked, 7 showReward, 8 showNotification, 9 optional, 10 isSub,
// 11 reward text, 12 reward icon, 13 claimed, 14 completed, 15 completion script, 16 unlock
// script, 17 repeat script, 18 unlocks, 19 sub-challenges, 20 auto focus.
const std::vector<std::vector<int>> VersionFields = {
    {},
    {2, 4, 5, 6, 18},
    {2, 3, 4, 5, 6, 18},
    {2, 3, 4, 5, 6, 11, 12, 18},
    Join({Range(2, 6), {11, 12, 13, 14, 18}}),
    Join({Range(2, 6), Range(11, 15), {18}}),
    Join({Range(2, 6), Range(11, 16), {18}}),
    Join({Range(2, 7), Range(11, 16), {18}}),
    Join({Range(2, 7), Range(10, 16), {18, 19}}),
    Join({Range(2, 7), Range(9, 16), {18, 19}}),
    Join({Range(2, 16), {18, 19}}),
    Range(2, 19),
    Range(2, 20),
};

const Ko::UID OldIcon(9, 9, 9, 9), NewIcon(0x11223344u, 2, 3, 0x55667788u);

// Each field's text as the record would show it, in stored order.
std::vector<std::string> Fields(const Challenge &c) {
  auto list = [](const Ko::Memc<Ko::String> &l) {
    std::string s;
    for (const Ko::String &e : l) s += Text(e) + ";";
    return s;
  };
  return {Text(c.title),
          Text(c.description),
          Text(c.rewardScript),
          Text(c.condition),
          std::to_string(c.locked),
          std::to_string(c.showReward),
          std::to_string(c.showNotification),
          std::to_string(c.optional),
          std::to_string(c.isSub),
          Text(c.rewardText),
          Text(c.rewardIcon.toHex()),
          std::to_string(c.claimed),
          std::to_string(c.completed),
          Text(c.completionScript),
          Text(c.unlockScript),
          Text(c.repeatScript),
          list(c.unlocks),
          list(c.subChallenges),
          std::to_string(c.autoFocus)};
}

Challenge Old() {
  Challenge c;
  c.key = u"k";
  c.title = u"old title";
  c.description = u"old desc";
  c.rewardScript = u"old reward";
  c.condition = u"old cond";
  c.locked = 1;
  c.showReward = c.showNotification = 1;
  c.optional = c.isSub = 0;
  c.rewardText = u"old text";
  c.rewardIcon = OldIcon;
  c.claimed = c.completed = 0;
  c.completionScript = u"old done";
  c.unlockScript = u"old unlock";
  c.repeatScript = u"old repeat";
  c.unlocks.New() = u"old";
  c.subChallenges.New() = u"old sub";
  c.autoFocus = 1;
  return c;
}

// The new value of every field, as Fields shows it.
const std::vector<std::string> NewFields = {
    "new title", "new desc", "AddGold(1)", "Fame() > 2", "0", "0", "0", "1", "1", "new text",
    Text(NewIcon.toHex()), "1", "1", "done", "unlock", "repeat", "u1;u2;", "s1;", "0"};

// A record of the version with the new value of every field it holds, as bytes are stored.
void WriteRecord(Stream &s, int version, const char *tag = "Challenge") {
  s.i32(version);
  std::set<int> has;
  if (version >= 0 && version < int(VersionFields.size()))
    has.insert(VersionFields[version].begin(), VersionFields[version].end());
  const char *texts[] = {"new title", "new desc", "AddGold(1)", "Fame() > 2"};
  for (int f = 2; f <= 5; ++f)
    if (has.count(f)) s.str(texts[f - 2]);
  const Ko::Byte flags[] = {0, 0, 0, 1, 1};
  for (int f = 6; f <= 10; ++f)
    if (has.count(f)) s.u8(flags[f - 6]);
  if (has.count(11)) s.str("new text");
  if (has.count(12)) s.f.put(&NewIcon, 16);
  if (has.count(13)) s.u8(1);
  if (has.count(14)) s.u8(1);
  const char *scripts[] = {"done", "unlock", "repeat"};
  for (int f = 15; f <= 17; ++f)
    if (has.count(f)) s.str(scripts[f - 15]);
  if (has.count(18)) s.i32(2).str("u1").str("u2");
  if (has.count(19)) s.i32(1).str("s1");
  if (has.count(20)) s.u8(0);
  s.str(tag);
}

TEST_F(Challenges, EveryVersionReadsItsFieldsAndKeepsTheRest) {
  langTexts.set(u"challanges.k@Name", u"lang title", false);
  langTexts.set(u"challanges.k@Desc", u"lang desc", false);
  langTexts.set(u"challanges.k@Reward", u"lang text", false);
  const std::vector<std::string> old = Fields(Old());
  for (int version = 1; version <= 12; ++version) {
    Stream s;
    WriteRecord(s, version);
    Challenge c = Old();
    ASSERT_TRUE(c.load(s.rewind())) << "version " << version;
    EXPECT_EQ(s.f.left(), 0) << "version " << version;
    std::vector<std::string> expected = old;
    for (int f : VersionFields[version]) expected[f - 2] = NewFields[f - 2];
    // From version 7 on the texts come from the language texts.
    if (version >= 7) {
      expected[0] = "lang title";
      expected[1] = "lang desc";
      expected[9] = "lang text";
    }
    EXPECT_EQ(Fields(c), expected) << "version " << version;
  }
  EXPECT_EQ(log.count(Failed), 0);

  // The writer stores the newest version field for field; the end tag compares in any case.
  langTexts.set(u"challanges.k@Name", u"new title", false);
  langTexts.set(u"challanges.k@Desc", u"new desc", false);
  langTexts.set(u"challanges.k@Reward", u"new text", false);
  Stream stored;
  WriteRecord(stored, 12);
  Challenge c = Old();
  ASSERT_TRUE(c.load(stored.rewind()));
  Stream written;
  EXPECT_TRUE(c.save(written.f));
  EXPECT_EQ(Ko::Test::FileBytes(written.f), Ko::Test::FileBytes(stored.f));
  Stream upper;
  WriteRecord(upper, 3, "CHALLENGE");
  EXPECT_TRUE(Old().load(upper.rewind()));
}

TEST_F(Challenges, UnknownVersionReadsNoFieldAndFails) {
  for (int version : {13, 0, -1}) {
    Stream s;
    s.i32(version).str("a title").str("Challenge");
    Challenge c = Old();
    EXPECT_FALSE(c.load(s.rewind())) << version;
    EXPECT_EQ(Fields(c), Fields(Old())) << version;
  }
  // Even followed by a proper end tag.
  Stream s;
  s.i32(13).str("Challenge");
  EXPECT_FALSE(Old().load(s.rewind()));
  EXPECT_EQ(log.count(Failed), 4);
}

TEST_F(Challenges, TableReadBackKeepsItsFlagsAndTakesItsTexts) {
  Ko::Map<Ko::String, Challenge> table;
  Challenge &a = *table.getOrCreate(Ko::String(u"alpha"));
  a.key = u"alpha";
  a.title = u"Stored title";
  a.claimed = 1;
  a.completed = 1;
  a.locked = 0;
  Challenge &b = *table.getOrCreate(Ko::String(u"beta"));
  b.key = u"beta";
  b.title = u"Untranslated";
  b.unlocks.New() = u"alpha";
  Stream s;
  ASSERT_TRUE(Challenge::saveTable(s.f, table));

  langTexts.set(u"challanges.alpha@Name", u"First Room", false);
  langTexts.set(u"challanges.alpha@Reward", u"500 gold", false);
  Ko::Map<Ko::String, Challenge> back;
  back.getOrCreate(Ko::String(u"stale"));  // emptied by the read
  ASSERT_TRUE(Challenge::loadTable(s.rewind(), back));
  ASSERT_EQ(back.count(), 2);
  const Challenge &ra = back[0], &rb = back[1];
  EXPECT_EQ(Text(back.key(0)), "alpha");
  EXPECT_EQ(Text(ra.key), "alpha");
  EXPECT_TRUE(ra.claimed && ra.completed && !ra.locked);
  EXPECT_EQ(Text(ra.title), "First Room");
  EXPECT_EQ(Text(ra.rewardText), "500 gold");
  EXPECT_FALSE(rb.claimed || rb.completed);
  EXPECT_FALSE(rb.title.is());
  ASSERT_EQ(rb.unlocks.count(), 1);
  EXPECT_EQ(Text(rb.unlocks[0]), "alpha");
}

TEST_F(Challenges, DamagedTablesFailWithoutReadingOn) {
  Challenge::buildTable();
  Stream whole;
  ASSERT_TRUE(Challenge::saveTable(whole.f, scenario.challenges));
  const std::vector<Ko::Byte> bytes = Ko::Test::FileBytes(whole.f);
  // Cut anywhere: false, logged, and no more challenges made than the bytes read could hold.
  for (size_t n = 0; n < bytes.size(); n += (n < 64 ? 1 : 37)) {
    Ko::File f(bytes.data(), Ko::Int(n));
    Ko::Map<Ko::String, Challenge> table;
    EXPECT_FALSE(Challenge::loadTable(f, table)) << n;
    EXPECT_LE(size_t(table.count()), n / 15 + 1) << n;
  }
  EXPECT_GT(log.count(Failed), 0);

  // Counts no file of this size can hold, of the table and of a record's lists.
  for (Ko::UInt count : {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu, 3u}) {
    Stream s;
    s.i32(Ko::Int(count)).str("k");
    Ko::Map<Ko::String, Challenge> table;
    EXPECT_FALSE(Challenge::loadTable(s.rewind(), table)) << count;
    EXPECT_EQ(table.count(), 0) << count;
  }
  for (Ko::Int count : {Ko::Int(0x80000000u), -1, 1000}) {
    Stream s;
    s.i32(1).str("k").i32(1).str("t").str("r").str("c").u8(1).i32(count).str("x").str("Challenge");
    Ko::Map<Ko::String, Challenge> table;
    EXPECT_FALSE(Challenge::loadTable(s.rewind(), table)) << count;
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table[0].unlocks.count(), 0);
  }

  // The first record that fails ends the table: the ones after it are not read.
  Stream s;
  s.i32(3).str("a");
  WriteRecord(s, 2);
  s.str("b");
  WriteRecord(s, 13);
  s.str("c");
  WriteRecord(s, 2);
  Ko::Map<Ko::String, Challenge> table;
  EXPECT_FALSE(Challenge::loadTable(s.rewind(), table));
  EXPECT_NE(table.find(Ko::String(u"a")), nullptr);
  EXPECT_EQ(Text(table.find(Ko::String(u"a"))->title), "new title");
  EXPECT_EQ(table.find(Ko::String(u"c")), nullptr);
}

TEST_F(Challenges, ProgressKeepsItsListAndTimer) {
  ChallengeProgress p;
  p.checkList.New() = u"sandbox_letsStart";
  p.checkList.New() = u"sandbox_letsStart_Q";
  p.timer = 0.375f;
  Stream s;
  p.save(s.f);
  EXPECT_EQ(Ko::Test::FileBytes(s.f).size(), 4u + 4 + 2 * 1 + 17 + 19 + 4);
  ChallengeProgress back;
  back.checkList.New() = u"stale";
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(Text(back.checkList[0]), "sandbox_letsStart");
  EXPECT_EQ(back.checkList.count(), 2);
  EXPECT_FLOAT_EQ(back.timer, 0.375f);

  // A stored version of any value is read; bad counts, a cut record or a timer that is no
  // number fail, logged.
  Stream other;
  other.i32(7).i32(1).str("x").f32(0.5f);
  EXPECT_TRUE(back.load(other.rewind()));
  const std::string failed = "WARRINING: Loading failed at data: ChallengeProgress";
  Stream negative, huge, cut, nan;
  negative.i32(0).i32(-1);
  huge.i32(0).i32(0x7FFFFFFF).str("x").f32(1);
  cut.i32(0).i32(1).str("x");
  nan.i32(0).i32(0).f32(std::numeric_limits<float>::quiet_NaN());
  for (Stream *bad : {&negative, &huge, &cut, &nan}) {
    ChallengeProgress q;
    q.timer = 0.75f;
    EXPECT_FALSE(q.load(bad->rewind()));
    EXPECT_FLOAT_EQ(q.timer, 0.75f);
  }
  EXPECT_EQ(log.count(failed), 4);
}

TEST_F(Challenges, ExportedTextsNameTheirKeysWithoutThePrefix) {
  Add("alpha").title = u"First";
  Get("alpha").description = u"Go on";
  Challenge &b = Add("beta");
  b.title = u"Second";
  b.rewardText = u"500 gold";
  Add("gamma");  // no texts: no nodes
  Ko::Test::TempFolder folder("ko_challenge_texts_");
  ASSERT_TRUE(Challenge::exportTexts(folder.name("chalanges.txt")));
  Ko::TextData data;
  ASSERT_TRUE(data.load(folder.name("chalanges.txt")));
  std::vector<std::string> names;
  for (const Ko::TextNode &n : data.nodes) names.push_back(Text(n.name) + "=" + Text(n.value));
  // From the last challenge to the first.
  EXPECT_EQ(names, (std::vector<std::string>{"beta@Name=Second", "beta@Reward=500 gold", "alpha@Name=First",
                                             "alpha@Desc=Go on"}));
  std::vector<Ko::Byte> head(3);
  Ko::File f;
  ASSERT_TRUE(f.read(folder.name("chalanges.txt")));
  f.get(head.data(), 3);
  EXPECT_EQ(head, (std::vector<Ko::Byte>{0xEF, 0xBB, 0xBF}));

  // Publishing stores the same texts under the language keys.
  Challenge::publishTexts();
  EXPECT_EQ(Text(langTexts.get(u"challanges.beta@Reward", false)), "500 gold");
  EXPECT_FALSE(langTexts.has(u"challanges.beta@Desc"));
}
}  // namespace
