// The stored conversation and dialogue-line records of every version, and what a line does on
// its own: its start line, its condition through Lua and its text in the current language.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/settings.h"
#include "game/content/conversation.h"
#include "game/content/list_elm.h"
#include "game/script/script_runner.h"
#include "support/file_bytes.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Bytes = std::vector<Byte>;

std::string Text8(const Ko::String &s) { return Ko::Test::Text(s); }

// A hand-written record, as older builds of the game wrote them.
class Writer {
 public:
  Writer() { f_.writeMem(); }
  // The integer goes in as its four raw bytes, with no tag or padding, so the order of the calls
  // is the layout of the record.
  Writer &i32(Int v) {
    f_.put(&v, 4);
    return *this;
  }
  Writer &byte(Byte v) {
    f_.put(&v, 1);
    return *this;
  }
  // Strings are written by the file class itself, so a test spells out only the order of the
  // fields and not the string encoding.
  Writer &str(const Char *s) {
    f_.putStr(s);
    return *this;
  }
  Writer &strs(std::initializer_list<const Char *> list) {
    for (const Char *s : list) str(s);
    return *this;
  }
  Writer &bytes(const Bytes &b) {
    f_.put(b.data(), Long(b.size()));
    return *this;
  }
  Bytes done() { return Test::FileBytes(f_); }

 private:
  File f_;
};

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed save is
// reported and the bytes written so far are still returned.
template <typename T> Bytes Saved(const T &record) {
  File f;
  f.writeMem();
  EXPECT_TRUE(record.save(f));
  return Test::FileBytes(f);
}
// The result of load is handed back unchecked, since several tests expect it to be false.
template <typename T> Bool Read(T &record, const Bytes &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return record.load(f);
}

// Loading and text lookup use the global scenario and settings, so TearDown empties what the tests
// put there. Lua globals are not reset here, so a test sets the ones it reads.
class ConversationRecords : public ::testing::Test {
 protected:
  void TearDown() override {
    scenario.scripts.clear();
    userSettings.languageName.clear();
  }
  ScriptTest::LogCapture log;
};

// Each string is different, so two fields swapped in saving or loading would show. The key is left
// unset for the caller to fill in.
DialogueLine FullLine() {
  DialogueLine l;
  l.text = u"Welcome, stranger.";
  l.answer = 1;
  l.tries = 3;
  l.condition = u"x > 1";
  // Added out of alphabetical order on purpose: answers must come back as added, while the
  // variants below come back sorted by key.
  l.answers.add(String(u"zeta"));
  l.answers.add(String(u"alpha"));
  l.scriptKey = u"s";
  l.imageKey = u"img";
  l.infoIconKey = u"info";
  l.reservedText1 = u"r1";
  l.reservedText2 = u"r2";
  *l.variants.getOrCreate(String(u"polish")) = u"Witaj";
  *l.variants.getOrCreate(String(u"german")) = u"Willkommen";
  l.comment = u"note";
  l.displayedName = u"Innkeeper";
  l.tipScript = u"TipTitle('x')";
  return l;
}

TEST_F(ConversationRecords, AConversationReadsBackWithItsLinesInKeyOrder) {
  Conversation c;
  c.name = u"Greeting";
  c.reserved = 7;
  c.startLineKey = u"mid";
  for (const Char *key : {u"zed", u"Alpha", u"mid"}) {
    DialogueLine &l = *c.lines.getOrCreate(String(key));
    l = FullLine();
    // Set after the assignment above, which overwrites the whole line including its key.
    l.key = key;
  }
  // Only "mid" gets 0 tries, so the check for index 1 also proves that each line kept its own
  // values.
  c.lines.find(String(u"mid"))->tries = 0;

  Conversation back;
  ASSERT_TRUE(Read(back, Saved(c)));
  EXPECT_EQ(Text8(back.name), "Greeting");
  EXPECT_EQ(back.reserved, 7);
  EXPECT_EQ(Text8(back.startLineKey), "mid");
  ASSERT_EQ(back.lines.count(), 3);
  const char *order[] = {"Alpha", "mid", "zed"};
  for (Int i = 0; i < 3; ++i) {
    SCOPED_TRACE(order[i]);
    const DialogueLine &l = back.lines[i];
    EXPECT_EQ(Text8(l.key), order[i]);
    EXPECT_EQ(l.tries, i == 1 ? 0 : 3);
    ASSERT_EQ(l.answers.count(), 2);
    EXPECT_EQ(Text8(l.answers[0]), "zeta");
    EXPECT_EQ(Text8(l.answers[1]), "alpha");
    ASSERT_EQ(l.variants.count(), 2);
    EXPECT_EQ(Text8(l.variants.key(0)), "german");
    EXPECT_EQ(Text8(l.variants[1]), "Witaj");
    EXPECT_EQ(l.answer, 1);
    for (auto [got, want] : {std::pair{&l.text, "Welcome, stranger."}, {&l.condition, "x > 1"}, {&l.scriptKey, "s"},
                             {&l.imageKey, "img"}, {&l.infoIconKey, "info"}, {&l.reservedText1, "r1"},
                             {&l.reservedText2, "r2"}, {&l.comment, "note"}, {&l.displayedName, "Innkeeper"},
                             {&l.tipScript, "TipTitle('x')"}})
      EXPECT_EQ(Text8(*got), want);
  }
  // Written again, the bytes are the same.
  EXPECT_EQ(Saved(back), Saved(c));
}

TEST_F(ConversationRecords, OlderConversationsKeepTheirNameAndStartButNoLines) {
  // Version 2 holds the name, the reserved number, the start key, a count and that many line keys,
  // then the end tag. Version 1 is the same without the reserved number, which then reads as 0.
  // The keys "a" and "b" are read past and make no lines.
  const Bytes v2 = Writer().i32(2).str(u"Old").i32(9).str(u"start").i32(2).strs({u"a", u"b"}).str(u"Conversation").done();
  const Bytes v1 = Writer().i32(1).str(u"Older").str(u"first").i32(1).str(u"a").str(u"Conversation").done();
  for (const Bytes *bytes : {&v2, &v1}) {
    Conversation c;
    ASSERT_TRUE(Read(c, *bytes));
    EXPECT_EQ(Text8(c.name), bytes == &v2 ? "Old" : "Older");
    EXPECT_EQ(Text8(c.startLineKey), bytes == &v2 ? "start" : "first");
    EXPECT_EQ(c.reserved, bytes == &v2 ? 9 : 0);
    EXPECT_EQ(c.lines.count(), 0);
  }
}

TEST_F(ConversationRecords, OlderLinesLackWhatTheirVersionDidNotStore) {
  // Versions 4 and 5 share these ten strings in this order. The second is the text, the fifth the
  // info icon and the eighth the tip script.
  auto tenStrings = [](Writer &w) -> Writer & {
    return w.strs({u"", u"hello", u"", u"img", u"icon", u"", u"Bob", u"tip", u"", u""});
  };
  Writer v5;
  // After the version come the answer flag, 2 tries, and one answer key.
  v5.i32(5).byte(0).i32(2).i32(1).str(u"next");
  tenStrings(v5).str(u"dialogue");
  Writer v4;
  // Version 4 has no tries: the answer count follows the flag directly, and tries must then read
  // as -1.
  v4.i32(4).byte(1).i32(0);
  tenStrings(v4).str(u"dialogue");

  DialogueLine five, four;
  ASSERT_TRUE(Read(five, v5.done()));
  EXPECT_EQ(five.tries, 2);
  EXPECT_EQ(five.variants.count(), 0);
  EXPECT_EQ(Text8(five.text), "hello");
  EXPECT_EQ(Text8(five.infoIconKey), "icon");
  ASSERT_EQ(five.answers.count(), 1);
  ASSERT_TRUE(Read(four, v4.done()));
  EXPECT_EQ(four.tries, -1);
  EXPECT_EQ(four.answer, 1);
  EXPECT_EQ(Text8(four.tipScript), "tip");
}

TEST_F(ConversationRecords, AVersionOneTipKeyBecomesItsScriptsSource) {
  // The script has to exist before the line is read, because the tip key is resolved during
  // loading.
  scenario.scripts.getOrCreate(String(u"known"))->source = "TipTitle('a')";
  // The eighth string is a script key here, where later versions hold the tip script itself.
  // Condition and script key come last.
  auto v1 = [](const Char *tipKey) {
    return Writer()
        .i32(1).byte(0).i32(77).i32(0)
        .strs({u"", u"text", u"", u"comment", u"drop1", u"drop2", u"Ann", tipKey, u"cond", u"script"})
        .str(u"dialogue")
        .done();
  };
  DialogueLine known, missing;
  ASSERT_TRUE(Read(known, v1(u"known")));
  EXPECT_EQ(Text8(known.tipScript), "TipTitle('a')");
  EXPECT_EQ(Text8(known.displayedName), "Ann");
  EXPECT_EQ(Text8(known.condition), "cond");
  EXPECT_EQ(Text8(known.scriptKey), "script");
  EXPECT_EQ(Text8(known.comment), "comment");

  // An unknown key does not fail the load. It leaves the tip empty and adds an empty script under
  // that key to the scenario.
  ASSERT_TRUE(Read(missing, v1(u"absent")));
  EXPECT_EQ(Text8(missing.tipScript), "");
  const Script *made = scenario.scripts.find(String(u"absent"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->source.length(), 0);
}

TEST_F(ConversationRecords, TheEndTagIgnoresLetterCaseOnly) {
  const Bytes upper = Writer().i32(1).str(u"n").str(u"s").i32(0).str(u"CONVERSATION").done();
  Conversation c;
  EXPECT_TRUE(Read(c, upper));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Conversation"), 0);

  Bytes line = Saved(FullLine());
  // Nine bytes are the eight letters of the tag and its length byte, so all the fields before it
  // stay valid and only the tag can cause the failure.
  line.resize(line.size() - 9);  // "dialogue" and its length byte
  // "dialog" is a prefix of the right tag, which shows that the whole word is compared.
  const Bytes wrong = Writer().bytes(line).str(u"dialog").done();
  DialogueLine l;
  EXPECT_FALSE(Read(l, wrong));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: dialogue"), 1);
}

TEST_F(ConversationRecords, CountsTheFileCannotHoldFailAtOnce) {
  // The count claims 2147483647 lines while a single key follows it.
  const Bytes lines = Writer().i32(3).str(u"n").i32(0).str(u"s").i32(0x7fffffff).str(u"k").done();
  Conversation c;
  EXPECT_FALSE(Read(c, lines));
  EXPECT_EQ(c.lines.count(), 0);

  const Bytes keys = Writer().i32(6).byte(0).i32(-1).i32(0x7fffffff).strs({u"a", u"b", u"c"}).done();
  DialogueLine l;
  EXPECT_FALSE(Read(l, keys));
  EXPECT_EQ(l.answers.count(), 0);
  // Three keys are present, but none is kept. The small capacity shows that no room was reserved
  // for the claimed count.
  EXPECT_LT(l.answers.capacity(), 64);
}

TEST_F(ConversationRecords, ARecordCutAnywhereFails) {
  Conversation c;
  c.name = u"Cut";
  for (const Char *key : {u"a", u"b"}) *c.lines.getOrCreate(String(key)) = FullLine();
  const Bytes whole = Saved(c);
  // Runs from an empty file to one that lacks only the last byte. The complete record is left out
  // because it would load.
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    Bytes part(whole.begin(), whole.begin() + Long(n));
    Conversation back;
    EXPECT_FALSE(Read(back, part));
    // Lines read before the cut may remain after a failure, but never more than the two that were
    // saved.
    EXPECT_LE(back.lines.count(), 2);
  }
}

TEST_F(ConversationRecords, TheStartLineIsTheStartKeyOrElseTheFirstInKeyOrder) {
  Conversation c;
  // With neither a start key nor lines, the current key stays empty and there is no current line.
  c.resetToStart();
  EXPECT_EQ(Text8(c.currentLineKey), "");
  EXPECT_EQ(c.currentLine(), nullptr);
  for (const Char *key : {u"b", u"C", u"a"}) c.lines.getOrCreate(String(key))->key = key;
  // A conversation already under way must be moved back, so the current key starts on another
  // line.
  c.currentLineKey = u"C";
  c.resetToStart();
  // Key order ignores letter case: "a" comes before "b" and "C", whereas plain character codes
  // would put "C" first.
  EXPECT_EQ(Text8(c.currentLineKey), "a");
  c.startLineKey = u"b";
  c.resetToStart();
  EXPECT_EQ(Text8(c.currentLineKey), "b");
}

TEST_F(ConversationRecords, TheTextFollowsTheLanguageWhenTheLineHasIt) {
  DialogueLine l;
  l.text = u"Hello";
  *l.variants.getOrCreate(String(u"german")) = u"Hallo";
  // The language name is the key looked up among the variants.
  userSettings.languageName = u"german";
  EXPECT_EQ(Text8(l.localizedText()), "Hallo");
  // The language is still German but only Polish is left, so the line falls back to its own text.
  // An empty language name does the same.
  l.variants.clear();
  *l.variants.getOrCreate(String(u"polish")) = u"Czesc";
  EXPECT_EQ(Text8(l.localizedText()), "Hello");
  userSettings.languageName.clear();
  EXPECT_EQ(Text8(l.localizedText()), "Hello");
}

TEST_F(ConversationRecords, AConditionHoldsOnlyWhenItRunsAndIsTrue) {
  struct Case {
    const Char *condition;
    bool holds;
  } cases[] = {
      {u"gold > 10", true},
      {u"gold < 10", false},
      {u"gold >", false},                // does not compile
      {u"nothing.field == 1", false},    // fails while running
      {u"Greeting == 'Hi'", true},
  };
  // One Lua assignment sets both globals, gold to 50 and Greeting to 'Hi', for the conditions
  // below to read.
  Script setUp;
  setUp.source = "gold, Greeting = 50, 'Hi'";
  ASSERT_TRUE(scriptRunner.runSource(setUp));
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(String(c.condition)));
    // An earlier condition left the result standing at 1.
    scriptRunner.setGlobalNumber("result", 1);
    DialogueLine l;
    l.condition = c.condition;
    EXPECT_EQ(l.conditionHolds(), c.holds);
  }
}

TEST_F(ConversationRecords, AnEmptyConditionRunsNoLua) {
  // The 5 is a marker: finding it unchanged afterwards shows that the empty condition held without
  // touching the result.
  scriptRunner.setGlobalNumber("result", 5);
  DialogueLine l;
  EXPECT_TRUE(l.conditionHolds());
  EXPECT_EQ(scriptRunner.getGlobalInt("result"), 5);
}

TEST_F(ConversationRecords, TheEditorsListRowNamesTheConversation) {
  ListElm row;
  // Without a conversation the function reports false, so the caller knows the row was not filled.
  EXPECT_FALSE(conversationListEntry(row, nullptr));
  Conversation c;
  c.key = u"talk1";
  c.name = u"First talk";
  ASSERT_TRUE(conversationListEntry(row, &c));
  EXPECT_EQ(Text8(row.text), "First talk");
  EXPECT_EQ(Text8(row.key), "talk1");
}
}  // namespace
