/*
 * Checks a value that carries a type tag and keeps its content either in 16 raw bytes or in a
 * text: setting it, adding to it, reading it as another type, and storing it. Small helpers build
 * the values, one of them by writing the tag and the bytes directly. The storing tests share a
 * helper that saves to a memory file, rewinds it and loads into a fresh value. The damaged records
 * are then made by cutting such bytes short or by writing a version and a tag by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/vec.h"
#include "game/base/varible.h"
#include "game/script/script_test_support.h"
#include "support/file_bytes.h"

namespace {
using Ko::Flt;
using Ko::Int;

Varible Float(Flt f) {
  Varible v;
  v.set(f);
  return v;
}
// Bypasses the setters, so nothing checks that the tag fits the bytes. T must be trivially
// copyable and at most 16 bytes long; bytes past sizeof(T) stay as the default constructor left
// them.
template <typename T> Varible Raw(Int type, const T &value) {
  Varible v;
  v.type = type;
  std::memcpy(v.value, &value, sizeof(T));
  return v;
}
Varible Text(const char16_t *t) { return Varible(Ko::String(t)); }

bool ValueIsZeroFrom(const Varible &v, int from) {
  for (int i = from; i < 16; ++i)
    if (v.value[i]) return false;
  return true;
}

TEST(Varible, SettersKeepTheNameAndOneKindOfValue) {
  Varible v(Ko::String(u"text"));
  v.name = u"onFire";
  EXPECT_EQ(v.type, VARIBLE_TEXT);

  v.set(Ko::Int(-7));
  EXPECT_EQ(v.type, VARIBLE_INT);
  EXPECT_FALSE(v.text.is());
  Ko::Int i = 0;
  std::memcpy(&i, v.value, 4);
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(ValueIsZeroFrom(v, 4));
  EXPECT_TRUE(v.name == u"onFire");

  // Filling all 16 bytes first makes leftovers visible: a bool uses one byte, so set() must clear
  // the other 15 itself.
  std::memset(v.value, 0xFF, 16);
  v.set(true);
  EXPECT_EQ(v.type, VARIBLE_BOOL);
  EXPECT_EQ(v.value[0], 1);
  EXPECT_TRUE(ValueIsZeroFrom(v, 1));

  Ko::String moved(u"moved");
  // The cast selects the overload that takes over the string, which is why the source is expected
  // to be empty afterwards.
  v.set(static_cast<Ko::String &&>(moved));
  EXPECT_EQ(v.type, VARIBLE_TEXT);
  EXPECT_TRUE(v.text == u"moved");
  EXPECT_FALSE(moved.is());
  EXPECT_TRUE(ValueIsZeroFrom(v, 0));
}

TEST(Varible, AddsByTypeAndReadsWithoutParsingText) {
  struct Case {
    const char *what;
    Varible v;
    // Takes and returns the value by copy, so the const table entry stays as it was. The lambdas
    // capture nothing, which lets them convert to this plain function pointer.
    Varible (*change)(Varible);
    Int type;
    const char16_t *text;  // toText(3) afterwards
  };
  // Integer sums drop the fraction: 2 + 1.7 = 3.7 gives 3, and -2 + 0.5 = -1.5 gives -1, where
  // rounding down would give -2. The "1.9" case gives 3 whether the text is cut before the sum or
  // after it.
  const Case cases[] = {
      {"int + float truncates", Varible(Int(2)), [](Varible v) { return v.add(1.7f); }, VARIBLE_INT, u"3"},
      {"negative int + float truncates toward zero", Varible(Int(-2)), [](Varible v) { return v.add(0.5f); }, VARIBLE_INT, u"-1"},
      {"int + int", Varible(Int(2)), [](Varible v) { return v.add(Int(5)); }, VARIBLE_INT, u"7"},
      {"int + text parses it", Varible(Int(2)), [](Varible v) { return v.add(Ko::String(u"1.9")); }, VARIBLE_INT, u"3"},
      {"float + int", Float(1.5f), [](Varible v) { return v.add(Int(2)); }, VARIBLE_FLOAT, u"3.500"},
      {"bool ignores adds", Varible(true), [](Varible v) { return v.add(Int(5)).add(2.5f).add(Ko::String(u"3")); }, VARIBLE_BOOL, u"1"},
      {"id ignores adds", Raw(VARIBLE_UID, Ko::UID(1, 0, 0, 0)), [](Varible v) { return v.add(Int(5)).add(2.5f); }, VARIBLE_UID, nullptr},
      {"typeless ignores adds", Varible(), [](Varible v) { return v.add(Int(5)).add(2.5f).add(Ko::String(u"x")); }, VARIBLE_NONE, u""},
      {"text + int appends it", Text(u"n="), [](Varible v) { return v.add(Int(5)); }, VARIBLE_TEXT, u"n=5"},
      {"text + float appends 3 decimals", Text(u"n="), [](Varible v) { return v.add(1.5f); }, VARIBLE_TEXT, u"n=1.500"},
      {"vec2 + float adds to both", Raw(VARIBLE_VEC2, Ko::Vec2(0.5f, 1)), [](Varible v) { return v.add(1.0f); }, VARIBLE_VEC2, u"1.500, 2.000"},
      {"vec + int adds to all three", Raw(VARIBLE_VEC, Ko::Vec(0, 1, 2)), [](Varible v) { return v.add(Int(1)); }, VARIBLE_VEC, u"1.000, 2.000, 3.000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Varible after = c.change(c.v);
    EXPECT_EQ(after.type, c.type);
    // A null text skips this check; the id's text is compared after the loop.
    if (c.text) {
      EXPECT_TRUE(after.toText(3) == c.text) << Ko::String8(after.toText(3))();
    }
  }
  // The id is not changed by the adds.
  Varible id = Raw(VARIBLE_UID, Ko::UID(1, 0, 0, 0));
  // The result is dropped and id itself is read next, so this covers the object in place and not a
  // returned copy.
  id.add(Int(5));
  EXPECT_TRUE(id.toText() == Ko::UID(1, 0, 0, 0).toText());
}

TEST(Varible, ReadersConvertNumbersOnly) {
  EXPECT_EQ(Float(-2.7f).asInt(), -2);
  EXPECT_FLOAT_EQ(Float(-2.7f).asFloat(), -2.7f);
  EXPECT_TRUE(Float(-2.7f).asBool());
  // NaN compares unequal to zero, so a bare "not zero" test would call it true.
  EXPECT_FALSE(Float(std::numeric_limits<Flt>::quiet_NaN()).asBool());
  EXPECT_FALSE(Float(0).asBool());
  EXPECT_EQ(Float(1e20f).asInt(), 0);  // no integer holds it
  EXPECT_EQ(Text(u"12").asInt(), 0);
  EXPECT_FALSE(Text(u"12").asBool());
  EXPECT_EQ(Text(u"12").asFloat(), 0);
  EXPECT_EQ(Varible(true).asInt(), 1);
  EXPECT_FLOAT_EQ(Varible(Int(-3)).asFloat(), -3);
  // A vector read as a number gives its first component: 3.9 is cut to 3.
  EXPECT_EQ(Raw(VARIBLE_VEC2, Ko::Vec2(3.9f, 1)).asInt(), 3);
  EXPECT_TRUE(Raw(VARIBLE_VEC2, Ko::Vec2(0.5f, 1)).toText(2) == u"0.50, 1.00");
  // 0.25 lies exactly halfway between 0.2 and 0.3, so either rounding is accepted.
  EXPECT_TRUE(Float(0.25f).toText(1) == u"0.3" || Float(0.25f).toText(1) == u"0.2");
  EXPECT_TRUE(Raw(VARIBLE_UID, Ko::UID(7, 8, 9, 10)).toText() == Ko::UID(7, 8, 9, 10).toText());
  Varible second = Text(u"kept");
  // Only the tag changes here; the text stays in place, and toText() has to return it for this
  // type as well.
  second.type = VARIBLE_TEXT2;
  EXPECT_TRUE(second.toText() == u"kept");
  EXPECT_TRUE(Raw(Int(99), Int(5)).toText() == u"");
}

// The value written and read back.
Varible RoundTrip(const Varible &v, std::vector<Ko::Byte> *bytes = nullptr) {
  Ko::File f;
  f.writeMem();
  EXPECT_TRUE(v.save(f));
  if (bytes) *bytes = Ko::Test::FileBytes(f);
  f.pos(0);
  Varible back;
  // The ASSERT macros return without a value and cannot be used in a function that returns one,
  // hence EXPECT.
  EXPECT_TRUE(back.load(f));
  return back;
}

TEST(Varible, RecordsRoundTripEveryTypeAndTypeEightComesBackEmpty) {
  const Varible values[] = {Varible(true), Varible(Int(-9)), Float(2.5f), Text(u"\u0142\u00f3d\u017a"),
                            Raw(VARIBLE_VEC2, Ko::Vec2(1, 2)), Raw(VARIBLE_VEC, Ko::Vec(1, 2, 3)),
                            Raw(VARIBLE_UID, Ko::UID(1, 2, 3, 4)), Varible()};
  for (const Varible &v : values) {
    Varible named = v;
    named.name = u"flames";
    Varible back = RoundTrip(named);
    EXPECT_EQ(back.type, named.type);
    EXPECT_TRUE(back.name == u"flames");
    EXPECT_TRUE(back.text == named.text);
    // All 16 bytes are compared, so the unused ones behind a short value must match too.
    EXPECT_EQ(std::memcmp(back.value, named.value, 16), 0);
  }
  Varible eight = Text(u"lost");
  eight.type = VARIBLE_TEXT2;
  std::vector<Ko::Byte> bytes;
  Varible back = RoundTrip(eight, &bytes);
  EXPECT_EQ(back.type, VARIBLE_TEXT2);
  EXPECT_FALSE(back.text.is());
  // Version, empty name, type, then straight to the tag.
  EXPECT_EQ(bytes.size(), 4u + 1 + 4 + 1 + 7);
}

TEST(Varible, DamagedRecordsFailWithTheWarning) {
  ScriptTest::LogCapture log;
  Varible v = Float(2.5f);
  v.name = u"quality";
  std::vector<Ko::Byte> bytes;
  RoundTrip(v, &bytes);

  // Cut inside the value: typeless and empty, and the tag is missing.
  Ko::File cut(bytes.data(), Int(bytes.size()) - 8 - 2);
  // Starts with a text so that the checks below show the failed load clearing old content, not
  // merely leaving a new value empty.
  Varible back = Text(u"old");
  EXPECT_FALSE(back.load(cut));
  EXPECT_EQ(back.type, VARIBLE_NONE);
  EXPECT_FALSE(back.text.is());
  EXPECT_TRUE(ValueIsZeroFrom(back, 0));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: varible"), 1);

  // Another version reads only the tag.
  std::vector<Ko::Byte> other = {1, 0, 0, 0};
  Ko::File tagged;
  tagged.writeMem();
  tagged.put(other.data(), 4);
  tagged.putStr(u"VARIBLE");
  tagged.pos(0);
  // With a version it does not know, load() leaves the value alone but still requires the right
  // tag, so the 4 survives and the call succeeds.
  Varible kept = Varible(Int(4));
  EXPECT_TRUE(kept.load(tagged));
  EXPECT_EQ(kept.asInt(), 4);

  Ko::File wrong;
  wrong.writeMem();
  wrong.put(other.data(), 4);
  wrong.putStr(u"object");
  wrong.pos(0);
  EXPECT_FALSE(kept.load(wrong));
  // The count runs over the whole test: one for the cut record, one for the wrong tag, and none
  // for the good load between them.
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: varible"), 2);
}
}  // namespace
