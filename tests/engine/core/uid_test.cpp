#include "engine/core/uid.h"

#include "engine/core/thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Ko {
namespace {

std::u16string Text(const String &s) { return std::u16string(s(), size_t(s.length())); }

const UID kSample(0x01234567u, 0x89ABCDEFu, 0xFFFFFFFFu, 0x00000029u);

TEST(UID, ZeroIdIsEmptyAndWritesItsForms) {
  UID id;
  EXPECT_FALSE(id.valid());
  EXPECT_EQ(Text(id.toText()), std::u16string(24, u'!'));
  EXPECT_EQ(Text(id.toUidText()), u"UID(0, 0, 0, 0)");
  EXPECT_EQ(Text(id.toHex()), std::u16string(32, u'0'));
  id.b[15] = 1;
  EXPECT_TRUE(id.valid());
}

TEST(UID, WordsAreSixDigitsLeastSignificantFirst) {
  // 4294967295 has the digits 36, 12, 10, 38, 2, 37; 41 has the digits 0, 1.
  EXPECT_EQ(Text(UID(0xFFFFFFFFu, 0, 0, 0).toText()), u"v75x^w!!!!!!!!!!!!!!!!!!");
  EXPECT_EQ(Text(UID(0, 41u, 0, 1u).toText()), u"!!!!!!!#!!!!!!!!!!#!!!!!");

  Char buffer[25];
  for (Char &c : buffer) c = u'*';
  EXPECT_EQ(kSample.toText(buffer), buffer);
  EXPECT_EQ(buffer[24], 0);
  EXPECT_EQ(std::u16string(buffer), Text(kSample.toText()));
}

TEST(UID, RoundTripsThroughEveryTextForm) {
  UID ids[3] = {kSample, UID(), UID()};
  ids[2].makeNew();
  for (const UID &id : ids) {
    UID back(1, 1, 1, 1);
    EXPECT_TRUE(back.fromText24(id.toText()())) << "24";
    EXPECT_EQ(back, id);
    back = UID(1, 1, 1, 1);
    EXPECT_TRUE(back.fromHex(id.toHex())) << "hex";
    EXPECT_EQ(back, id);
    back = UID(1, 1, 1, 1);
    EXPECT_TRUE(back.fromUidText(id.toUidText()())) << "UID(";
    EXPECT_EQ(back, id);
    for (const String &form : {id.toText(), id.toHex(), id.toUidText()}) {
      back = UID(1, 1, 1, 1);
      EXPECT_TRUE(back.fromText(form));
      EXPECT_EQ(back, id);
    }
  }
}

TEST(UID, HexFormIsByteZeroFirstInUpperCase) {
  UID id;
  for (Int k = 0; k < 16; ++k) id.b[k] = Byte(k * 17);
  EXPECT_EQ(Text(id.toHex()), u"00112233445566778899AABBCCDDEEFF");
  UID back;
  EXPECT_TRUE(back.fromHex(String(u"00112233445566778899aabbccddeeff")));
  EXPECT_EQ(back, id);
  back = id;
  EXPECT_FALSE(back.fromHex(String(u"00112233445566778899AABBCCDDEE")));  // 30 digits
  EXPECT_FALSE(back.valid());
  back = id;
  EXPECT_FALSE(back.fromHex(String(u"00112233445566778899AABBCCDDEEFG")));
  EXPECT_FALSE(back.valid());
}

TEST(UID, TwentyFourCharacterReaderAcceptsUpperCaseOnly24Digits) {
  String text = kSample.toText();
  String upper;
  for (Int k = 0; k < text.length(); ++k) {
    Char c = text[k];
    upper += (c >= 'a' && c <= 'z') ? Char(c - 'a' + 'A') : c;
  }
  UID id;
  EXPECT_TRUE(id.fromText24(upper()));
  EXPECT_EQ(id, kSample);

  std::u16string good(text(), 24);
  const std::u16string bad[] = {
      good.substr(0, 23),                // 23 characters
      good + u"!",                       // 25
      good.substr(0, 10) + u" " + good.substr(11),
      good.substr(0, 5) + u"." + good.substr(6),
      good.substr(0, 5) + u"\u00e9" + good.substr(6),  // beyond ASCII
      good.substr(0, 5) + u"\u0121" + good.substr(6),  // above 255, low byte is '!'
      u"",
  };
  for (const std::u16string &t : bad) {
    id = kSample;
    EXPECT_FALSE(id.fromText24(t.c_str())) << t.size();
    EXPECT_FALSE(id.valid());
  }
  id = kSample;
  EXPECT_FALSE(id.fromText24(nullptr));
  EXPECT_FALSE(id.valid());
}

TEST(UID, UidTextForms) {
  struct Case {
    const Char *text;
    Bool result;
    UID id;
  };
  const Case cases[] = {
      {u"UID(1, 2, 3, 4)", true, UID(1, 2, 3, 4)},
      {u"UID(1,2,3,4)", true, UID(1, 2, 3, 4)},
      {u" uid (1 , 2 , 3, 4 ) ", true, UID(1, 2, 3, 4)},
      {u"(1, 2, 3, 4)", true, UID(1, 2, 3, 4)},
      {u"UID(4294967295, -1, 0x10, 2.5)", true, UID(0xFFFFFFFFu, 0xFFFFFFFFu, 16, 3)},
      {u"UID(1, 18446744073709551615)", true, UID(ULong(1), ~ULong(0))},
      // Without its closing parenthesis the form fails but keeps what it read.
      {u"UID(1, 2, 3, 4", false, UID(1, 2, 3, 4)},
      {u"UID(1, 2, 3, 4]", false, UID(1, 2, 3, 4)},
      {u"UID(1, 2, 3)", false, UID()},
      {u"UID(1, 2, 3, 4, 5)", false, UID()},
      {u"UID(1, , 3, 4)", false, UID()},
      {u"UID 1, 2, 3, 4)", false, UID()},
      {u"UIX(1, 2, 3, 4)", false, UID()},
      {u"UID(1; 2, 3, 4, 5)", false, UID()},
      {u"UID(1.5, 2)", false, UID()},  // the halves take integers only
      {u"", false, UID()},
  };
  for (const Case &c : cases) {
    UID id(9, 9, 9, 9);
    EXPECT_EQ(id.fromUidText(c.text), c.result) << std::u16string(c.text).size();
    EXPECT_EQ(id, c.id);
  }
  UID id(9, 9, 9, 9);
  EXPECT_FALSE(id.fromUidText(nullptr));
  EXPECT_FALSE(id.valid());
}

TEST(UID, SixteenByteUidTextRoundsAndKeepsLowBits) {
  String text(u"UID(");
  for (Int k = 0; k < 16; ++k) {
    if (k) text += u", ";
    text += k == 3 ? String(u"255.6") : k == 4 ? String(u"257") : String(k);
  }
  text += u")";
  UID id;
  ASSERT_TRUE(id.fromUidText(text()));
  EXPECT_EQ(id.b[3], 0);  // 255.6 rounds to 256
  EXPECT_EQ(id.b[4], 1);  // 257
  EXPECT_EQ(id.b[15], 15);
}

TEST(UID, FromTextFindsFormsInPastedText) {
  String name = kSample.toText(), hex = kSample.toHex();
  const String pasted[] = {
      String(u"  UID(19088743, 2309737967, 4294967295, 41) trailing, text"),
      String(u"UID(19088743, 2309737967, 4294967295, 41)\nnext line"),
      String(u"\"") + name + u"\", next",
      String(u" \t") + name + u"\r\n",
      String(u"\"") + hex + u"\"",
      hex + u"\nmore",
  };
  for (const String &t : pasted) {
    UID id;
    EXPECT_TRUE(id.fromText(t)) << Text(t).size();
    EXPECT_EQ(id, kSample);
  }
  const String bad[] = {String(u"id UID(1, 2, 3, 4)"), String(u""), String(u"\"\""), name + u"x"};
  for (const String &t : bad) {
    UID id = kSample;
    EXPECT_FALSE(id.fromText(t));
    EXPECT_FALSE(id.valid());
  }
  // A cut-off "UID(" form does not count as read.
  UID id = kSample;
  EXPECT_FALSE(id.fromText(String(u"UID(1, 2, 3, 4")));
  EXPECT_FALSE(id.valid());
}

TEST(UID, FileNameToUID) {
  String name = kSample.toText();
  EXPECT_EQ(FileNameToUID(name), kSample);
  EXPECT_EQ(FileNameToUID(String(u"Data\\Images\\") + name), kSample);
  EXPECT_EQ(FileNameToUID(String(u"/data/mixed\\path/") + name), kSample);
  EXPECT_FALSE(FileNameToUID(name + u".png").valid());
  EXPECT_FALSE(FileNameToUID(String(u"Data/") + name + u"/").valid());
  EXPECT_FALSE(FileNameToUID(String()).valid());
  EXPECT_FALSE(FileNameToUID(String(u"Data/readme.txt")).valid());
}

TEST(UID, EncodeBytesLengthsAndDigits) {
  Byte bytes[16];
  for (Int k = 0; k < 16; ++k) bytes[k] = Byte(0xF0 + k);
  struct Case {
    Int count, length;
  };
  for (Case c : {Case{1, 2}, Case{2, 3}, Case{3, 5}, Case{4, 6}, Case{5, 8}, Case{7, 11}, Case{16, 24}})
    EXPECT_EQ(EncodeBytes(bytes, c.count).length(), c.length) << c.count;
  EXPECT_EQ(EncodeBytes(bytes, 0).length(), 0);
  EXPECT_EQ(EncodeBytes(bytes, -3).length(), 0);
  EXPECT_EQ(EncodeBytes(nullptr, 4).length(), 0);

  // The tails take the fewest digits of their largest value: 255 is 9 + 6 * 41.
  const Byte ff[3] = {0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Text(EncodeBytes(ff, 1)), u"41");     // 255: 9, 6
  EXPECT_EQ(Text(EncodeBytes(ff, 2)), u"czx");    // 65535: 17, 40, 38
  EXPECT_EQ(Text(EncodeBytes(ff, 3)), u"afcx0");  // 16777215: 15, 20, 17, 38, 5
  UID id;
  std::memcpy(id.b, bytes, 16);
  EXPECT_EQ(Text(EncodeBytes(bytes, 16)), Text(id.toText()));
}

TEST(UID, NewIdsAreValidAndDiffer) {
  UID a, b;
  a.makeNew();
  b.makeNew();
  EXPECT_TRUE(a.valid());
  EXPECT_TRUE(b.valid());
  EXPECT_NE(a, b);
  // The generator shapes its bytes as a version-4 UUID.
  EXPECT_EQ(a.b[6] >> 4, 4);
  EXPECT_EQ(a.b[8] >> 6, 2);
}

// Every thread draws its own generator's key from the kernel: ids made at once on several
// threads, many from each, never repeat and are never the zero id.
TEST(UID, IdsFromSeveralThreadsNeverRepeat) {
  constexpr int kThreads = 8, kEach = 50000;
  std::vector<std::vector<UID>> made(kThreads, std::vector<UID>(kEach));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&made, t] {
      for (UID &id : made[size_t(t)]) id.makeNew();
    });
  for (std::thread &t : threads) t.join();
  // And the main thread's, whose generator is older than the others.
  std::vector<UID> all(kEach);
  for (UID &id : all) id.makeNew();
  for (const std::vector<UID> &ids : made) all.insert(all.end(), ids.begin(), ids.end());
  auto less = [](const UID &a, const UID &b) { return Compare(a, b) < 0; };
  std::sort(all.begin(), all.end(), less);
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const UID &id) { return id.valid(); }));
}

// Ids are not a visible count: the bytes of consecutive ids change about half their bits.
TEST(UID, ConsecutiveIdsShareNoPattern) {
  UID previous;
  previous.makeNew();
  int changed = 0;
  constexpr int kIds = 1000;
  for (int i = 0; i < kIds; ++i) {
    UID id;
    id.makeNew();
    changed += __builtin_popcountll(id.l[0] ^ previous.l[0]) + __builtin_popcountll(id.l[1] ^ previous.l[1]);
    previous = id;
  }
  // 122 free bits: about 61 change per id.
  EXPECT_GT(changed, kIds * 55);
  EXPECT_LT(changed, kIds * 67);
}

// A seed makes the ids repeat: each thread's stream starts again from the seed and the thread's
// place among the threads started, so a run that draws in the same order gets the same ids, and
// threads keep apart from each other.
TEST(UID, SeededIdsRepeatPerThreadAndTheKernelsComeBack) {
  struct Run {
    std::vector<UID> main, thread;
  };
  auto run = [](ULong seed) {
    Run r;
    UID::seedIds(seed);
    for (int i = 0; i < 4; ++i) r.main.push_back(UID().makeNew());
    // A program thread draws from the stream of its ordinal: the same one for the same place.
    static std::vector<UID> *drawn = nullptr;
    drawn = &r.thread;
    Thread t;
    UID::setThreadOrdinal(0);
    t.start([](Thread &) {
      for (int i = 0; i < 4; ++i) drawn->push_back(UID().makeNew());
      return false;
    });
    while (t.active()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t.kill();
    return r;
  };
  const Run a = run(7), b = run(7), other = run(8);
  UID::kernelIds();
  EXPECT_EQ(a.main, b.main);
  EXPECT_NE(a.main, other.main);
  ASSERT_EQ(a.thread.size(), 4u);
  // The second run's thread came later among the threads started: a stream of its own.
  for (const UID &id : a.thread) EXPECT_EQ(std::find(a.main.begin(), a.main.end(), id), a.main.end());
  EXPECT_NE(a.thread, b.thread);
  for (const Run *r : {&a, &b, &other})
    for (const UID &id : r->main) EXPECT_TRUE(id.valid());
  // Back on the kernel's keys, two runs no longer meet.
  EXPECT_NE(UID().makeNew(), a.main[0]);
}

TEST(UID, OrderPutsTheLastWordFirst) {
  EXPECT_LT(Compare(UID(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1), UID(0, 0, 0, 2)), 0);
  EXPECT_GT(Compare(UID(0, 0, 2, 1), UID(0xFFFFFFFFu, 0xFFFFFFFFu, 1, 1)), 0);
  EXPECT_GT(Compare(UID(2, 0, 0, 0), UID(1, 0, 0, 0)), 0);
  EXPECT_EQ(Compare(kSample, kSample), 0);
}

}  // namespace
}  // namespace Ko
