/*
 * Tests the built-in chat lines, the random choice among their variants and the stored form of
 * both. The catalogue is a map from key to talk, and each talk holds a list of variations whose
 * text keys derive from its name. Records written by hand show how loading treats older versions,
 * unknown versions and damage, at three levels: the variation list, the single talk and the block
 * that holds the whole map. Where damage is involved, the tests look at the return value, at what
 * is left in memory and at the number of warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.h"
#include "engine/math/random.h"
#include "game/content/chat_catalogue.h"
#include "../script/script_test_support.h"
#include "support/utf8_text.h"

namespace {
using ContentTest::Stream;

using Ko::Test::Text;

// Gives the text keys in list order, so that tests can check the numbering as well as the set.
std::vector<std::string> Variants(const SingleTalk &talk) {
  std::vector<std::string> keys;
  for (const ChatVariation &v : talk.variations) keys.push_back(Text(v.textKey));
  return keys;
}

TEST(ChatCatalogue, BuiltInKeysAndTheirVariants) {
  TalkMap talks;
  buildChatCatalogue(talks);
  talks.getOrCreate(u"extra")->name = u"extra";
  buildChatCatalogue(talks);  // the map is emptied first, so nothing doubles
  EXPECT_EQ(talks.count(), 41);
  EXPECT_EQ(talks.find(u"extra"), nullptr);

  const SingleTalk *nobles = talks.find(u"nobles");
  ASSERT_NE(nobles, nullptr);
  std::vector<std::string> keys = Variants(*nobles);
  // Variants are numbered downwards from their count, so index 15 of 25 holds number 25 - 15 = 10.
  // A talk with a single variant uses its bare name, without a number, as the loop below checks.
  ASSERT_EQ(keys.size(), 25u);
  EXPECT_EQ(keys.front(), "nobles25");
  EXPECT_EQ(keys[15], "nobles10");
  EXPECT_EQ(keys.back(), "nobles1");
  EXPECT_EQ(Variants(*talks.find(u"waiting")).front(), "waiting9");
  for (const char16_t *key : {u"rats", u"bawk", u"quitGamble"}) {
    const SingleTalk *talk = talks.find(key);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(Variants(*talk), std::vector<std::string>{Text(key)});
  }
  int total = 0;
  for (int i = 0; i < talks.count(); ++i) {
    // The name inside a talk must equal the key it is filed under.
    EXPECT_TRUE(talks[i].name == talks.key(i));
    total += talks[i].variations.count();
  }
  EXPECT_EQ(total, 208);
  for (const char16_t *key : {u"HELLO", u"Hello"}) {
    // Lookup ignores letter case, but the name keeps the spelling it was built with.
    const SingleTalk *hello = talks.find(key);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(Text(hello->name), "hello");
    EXPECT_EQ(Text(hello->pickVariant()), "hello");
  }
}

TEST(ChatCatalogue, PickingDrawsOnceOnlyWhenThereAreVariants) {
  SingleTalk empty;
  // A copy of the shared generator's state. Comparing with it shows whether a pick drew a number:
  // the empty talk must leave the state alone, while a talk with one variant advances it by one
  // step although there is nothing to choose.
  Ko::RandomGenerator before = Ko::Random;
  EXPECT_FALSE(empty.pickVariant().is());
  EXPECT_EQ(Ko::Random.s0, before.s0);
  EXPECT_EQ(Ko::Random.s1, before.s1);

  SingleTalk one;
  one.name = u"hey";
  one.setVariants(1);
  EXPECT_EQ(Text(one.pickVariant()), "hey");
  before.next();
  EXPECT_EQ(Ko::Random.s0, before.s0);

  SingleTalk many;
  many.name = u"flee";
  many.setVariants(5);
  std::vector<bool> seen(5);
  // With an even choice among five, the chance that 200 draws miss any one of them is far below
  // one in a billion, so this does not depend on the seed.
  for (int i = 0; i < 200; ++i) {
    std::string key = Text(many.pickVariant());
    ASSERT_EQ(key.substr(0, 4), "flee");
    // The number after the four letters of the name counts from 1, so flee3 marks index 2.
    seen[std::stoi(key.substr(4)) - 1] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>(5, true));
}

TEST(ChatCatalogue, VersionTwoKeepsEveryStoredField) {
  SingleTalk talk;
  talk.name = u"odd \u0141";
  talk.topic = u"topic";
  talk.extraFloat = -2.5f;
  talk.extraInt = 77;
  talk.extraFlag1 = false;
  talk.extraFlag2 = true;
  for (int i = 0; i < 3; ++i) {
    ChatVariation &v = talk.variations.New();
    v.label = u"label";
    v.textKey = Ko::String(u"k") + i;
    v.extraText1 = Ko::String(u"a") + i;
    v.extraText2 = Ko::String(u"b") + i;
  }
  Stream s;
  ASSERT_TRUE(talk.save(s.f));
  SingleTalk back;
  ASSERT_TRUE(back.load(s.rewind()));
  EXPECT_EQ(s.f.left(), 0);
  EXPECT_EQ(Text(back.name), Text(talk.name));
  EXPECT_EQ(Text(back.topic), "topic");
  // Exact comparison works because -2.5 has an exact binary form and is stored as its four bytes.
  EXPECT_EQ(back.extraFloat, -2.5f);
  EXPECT_EQ(back.extraInt, 77);
  EXPECT_FALSE(back.extraFlag1);
  EXPECT_TRUE(back.extraFlag2);
  ASSERT_EQ(back.variations.count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(back.variations[i].textKey), "k" + std::to_string(i));
    EXPECT_EQ(Text(back.variations[i].extraText1), "a" + std::to_string(i));
    EXPECT_EQ(Text(back.variations[i].extraText2), "b" + std::to_string(i));
    // The label was set above but is not stored, so it comes back empty.
    EXPECT_FALSE(back.variations[i].label.is());
  }
}

TEST(ChatCatalogue, OlderAndUnknownRecords) {
  // Version 1: a dropped text, no variants and no float.
  Stream v1;
  v1.i32(1).str("old").str("dropped").str("t").i32(5).u8(0).u8(1).str("SINGLETALK");
  SingleTalk a;
  ASSERT_TRUE(a.load(v1.rewind()));
  EXPECT_EQ(Text(a.name), "old");
  EXPECT_EQ(Text(a.topic), "t");
  EXPECT_EQ(a.extraInt, 5);
  EXPECT_FALSE(a.extraFlag1);
  EXPECT_TRUE(a.extraFlag2);
  EXPECT_EQ(a.variations.count(), 0);
  // Version 1 has no field for this value, so the talk ends up with 8.
  EXPECT_EQ(a.extraFloat, 8.0f);

  // A variation of another version has only its tag; another talk version only the tag.
  Stream v2;
  // The order of a version 2 record is name, variations, topic, integer, two flags, float, tag.
  // Each variation carries a version and a tag of its own, so one of an unknown version can be
  // passed over and still takes its place in the list, with empty texts.
  v2.i32(2).str("n").var(2).i32(1).str("x").str("").str("").str("Chat").i32(2).str("chat");
  v2.str("").i32(0).u8(1).u8(0).f32(8).str("SingleTalk");
  v2.i32(9).str("SingleTalk");
  SingleTalk b;
  ASSERT_TRUE(b.load(v2.rewind()));
  ASSERT_EQ(b.variations.count(), 2);
  EXPECT_EQ(Text(b.variations[0].textKey), "x");
  EXPECT_FALSE(b.variations[1].textKey.is());
  SingleTalk c;
  c.name = u"kept";
  // Read without rewinding: the second record starts where the first one ended. Its version is
  // unknown, so the fields of c stay as they were.
  EXPECT_TRUE(c.load(v2.f));
  EXPECT_EQ(Text(c.name), "kept");
}

TEST(ChatCatalogue, DamagedVariationsEmptyTheList) {
  ScriptTest::LogCapture log;
  // A wrong variation tag: the list goes, the record reads on and still ends well.
  Stream tag;
  // The wrong tag belongs to the last variation and its bytes have been consumed, so the topic is
  // read from the right place. One bad variation still empties the whole list, the good one
  // included.
  tag.i32(2).str("n").var(2).i32(1).str("x").str("").str("").str("Chat").i32(1).str("y").str("").str("").str("Chit");
  tag.str("topic").i32(3).u8(1).u8(1).f32(1).str("SingleTalk");
  SingleTalk a;
  EXPECT_TRUE(a.load(tag.rewind()));
  EXPECT_EQ(a.variations.count(), 0);
  EXPECT_EQ(Text(a.topic), "topic");
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Chat"), 1);

  // Data that ends inside the list empties it without a message of its own.
  Stream cut;
  // One variation is announced, but the data stops after its second text, before the third text
  // and the tag.
  cut.var(1).i32(1).str("abc").str("def");
  SingleTalk b;
  b.variations.New();
  EXPECT_FALSE(b.loadVariations(cut.rewind()));
  EXPECT_EQ(b.variations.count(), 0);
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Chat"), 1);

  // A count beyond the bytes left allocates nothing.
  Stream big;
  big.var(0x7FFFFFFFu).i32(1);
  SingleTalk c;
  c.setVariants(3);
  EXPECT_FALSE(c.loadVariations(big.rewind()));
  EXPECT_EQ(c.variations.count(), 0);
  EXPECT_FALSE(big.f.ok);
}
TEST(TalkBlock, ReplacesTheCatalogue) {
  TalkMap talks;
  buildChatCatalogue(talks);
  talks.find(u"rats")->topic = u"vermin";
  Stream s;
  ASSERT_TRUE(saveTalkBlock(talks, s.f));
  TalkMap back;
  // An entry that is not in the stored block, to show that loading replaces the map and does not
  // merge into it.
  back.getOrCreate(u"stale");
  ASSERT_TRUE(loadTalkBlock(back, s.rewind()));
  EXPECT_EQ(s.f.left(), 0);
  ASSERT_EQ(back.count(), 41);
  EXPECT_EQ(back.find(u"stale"), nullptr);
  EXPECT_EQ(Text(back.find(u"rats")->topic), "vermin");
  EXPECT_EQ(Variants(*back.find(u"noFood")), Variants(*talks.find(u"noFood")));

  // A count of zero or less is a valid empty block: the map is emptied and the load succeeds. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (int count : {0, -1, -2147483647 - 1}) {
    Stream none;
    none.i32(count).str("junk");
    TalkMap t;
    buildChatCatalogue(t);
    EXPECT_TRUE(loadTalkBlock(t, none.rewind())) << count;
    EXPECT_EQ(t.count(), 0) << count;
  }
}

TEST(TalkBlock, DamagedEntries) {
  ScriptTest::LogCapture log;
  // A record with a wrong end tag is logged; the next entry reads on from where it stopped.
  Stream s;
  s.i32(2).str("a").i32(7).str("SingleTalc").str("b").i32(7).str("SingleTalk");
  TalkMap talks;
  // Damage inside one record does not fail the block: both entries are kept and only the log tells
  // of it.
  EXPECT_TRUE(loadTalkBlock(talks, s.rewind()));
  EXPECT_EQ(talks.count(), 2);
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: SingleTalk"), 1);
  // Version 7 is unknown and its record holds no name, so this one comes from the entry's key.
  EXPECT_EQ(Text(talks.find(u"B")->name), "b");

  // A count beyond the bytes left reads nothing.
  Stream big;
  big.i32(100000).str("a").i32(7).str("SingleTalk");
  TalkMap t;
  buildChatCatalogue(t);
  EXPECT_FALSE(loadTalkBlock(t, big.rewind()));
  // The map was filled before the load, so a block that fails this way still empties it.
  EXPECT_EQ(t.count(), 0);
}
}  // namespace
