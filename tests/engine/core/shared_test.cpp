#include "engine/core/shared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Ko {
namespace {
std::u16string Units(const String &s) { return std::u16string(s.data() ? s.data() : u"", size_t(s.length())); }

TEST(FltToByte, Rounding) {
  const struct {
    Flt x;
    Byte one, two;  // FltToByte, FltToByte2
  } cases[] = {
      {0.0f, 0, 0},
      {-1.0f, 0, 0},
      {1.0f / 256, 0, 0},
      {2.0f / 256, 1, 0},
      {0.5f, 127, 63},
      {1.0f, 255, 127},
      {2.0f, 255, 255},
      {1e30f, 255, 255},
      {std::numeric_limits<Flt>::infinity(), 255, 255},
      {-std::numeric_limits<Flt>::infinity(), 0, 0},
      {std::nanf(""), 0, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(FltToByte(c.x), c.one) << c.x;
    EXPECT_EQ(FltToByte2(c.x), c.two) << c.x;
  }
}

TEST(PowerOfTwo, NearestPow2) {
  const struct {
    UInt n, p;
  } cases[] = {
      {0, 0},           {1, 1},           {2, 2},           {3, 2},           {4, 4},
      {6, 4},           {7, 8},           {12, 8},          {13, 16},         {0x60000000u, 0x40000000u},
      {0x60000001u, 0x80000000u},         {0x80000000u, 0x80000000u},         {0xFFFFFFFFu, 0x80000000u},
  };
  for (const auto &c : cases) EXPECT_EQ(NearestPow2(c.n), c.p) << c.n;
}

TEST(PowerOfTwo, CeilLog2) {
  const struct {
    ULong n;
    Int k;
  } cases[] = {
      {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {8, 3}, {9, 4},
      {1ull << 32, 32}, {(1ull << 32) + 1, 33}, {1ull << 63, 63}, {(1ull << 63) + 1, 64}, {~0ull, 64},
  };
  for (const auto &c : cases) EXPECT_EQ(CeilLog2(c.n), c.k) << c.n;
}

TEST(IdPool, TakesReturnedIdsFirst) {
  IdPool pool;
  EXPECT_EQ(pool.take(), 0u);
  EXPECT_EQ(pool.take(), 1u);
  EXPECT_EQ(pool.take(), 2u);
  pool.giveBack(1);
  EXPECT_EQ(pool.take(), 1u);
  EXPECT_EQ(pool.take(), 3u);
  pool.giveBack(7);  // never handed out
  EXPECT_EQ(pool.next, 4u);
  EXPECT_EQ(pool.returned.count(), 0);
}

TEST(IdPool, LastIdBackEmptiesThePool) {
  IdPool pool;
  for (int i = 0; i < 3; ++i) pool.take();
  pool.giveBack(1);  // kept in returned
  pool.giveBack(2);  // the newest: next drops to 2
  EXPECT_EQ(pool.next, 2u);
  ASSERT_EQ(pool.returned.count(), 1);
  pool.giveBack(0);  // now every id is back
  EXPECT_EQ(pool.next, 0u);
  EXPECT_EQ(pool.returned.count(), 0);
  EXPECT_EQ(pool.take(), 0u);
}

TEST(DecodeXmlEntities, OnePassOverTheFiveEntities) {
  const struct {
    const Char *in, *out;
  } cases[] = {
      {u"", u""},
      {u"a &lt; b &gt; c", u"a < b > c"},
      {u"&apos;&quot;&amp;", u"'\"&"},
      {u"&amp;lt;", u"&lt;"},          // the decoded '&' is not decoded again
      {u"&#65; &#x41;", u"&#65; &#x41;"},  // numeric references stay
      {u"&LT; &nbsp;", u"&LT; &nbsp;"},    // case-sensitive, unknown names stay
      {u"&lt", u"&lt"},                // cut at the end
      {u"&", u"&"},
      {u"&&amp;", u"&&"},
  };
  for (const auto &c : cases) EXPECT_EQ(Units(DecodeXmlEntities(c.in)), std::u16string(c.out));
}

TEST(StringBytes, PairsOfBytesPerCharacter) {
  const Byte bytes[] = {0x41, 0x00, 0x00, 0x42, 0x7F};
  String s = StringFromBytes(bytes, 3);
  ASSERT_EQ(s.length(), 2);
  EXPECT_EQ(s.data()[0], Char(0x0041));
  EXPECT_EQ(s.data()[1], Char(0x0000));  // the odd byte with a zero high half

  Byte out[5] = {9, 9, 9, 9, 9};
  EXPECT_TRUE(StringToBytes(s, out, 3));
  EXPECT_EQ(out[0], 0x41);
  EXPECT_EQ(out[1], 0x00);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[3], 9);  // nothing past the count
  EXPECT_TRUE(StringToBytes(s, nullptr, 4));
  EXPECT_FALSE(StringToBytes(s, out, 5));
  EXPECT_FALSE(StringToBytes(s, out, 2));
  EXPECT_FALSE(StringToBytes(s, out, -1));

  String four = StringFromBytes(bytes, 5);
  ASSERT_EQ(four.length(), 3);
  EXPECT_EQ(four.data()[1], Char(0x4200));
  EXPECT_EQ(four.data()[2], Char(0x007F));

  EXPECT_EQ(StringFromBytes(bytes, 0).length(), 0);
  EXPECT_EQ(StringFromBytes(bytes, -3).length(), 0);
  EXPECT_EQ(StringFromBytes(nullptr, 4).length(), 0);
  EXPECT_TRUE(StringToBytes(String(), nullptr, 0));
}
}  // namespace
}  // namespace Ko
