/*
 * Checks that setting a new value switches the type and clears what the former kind left behind,
 * while the name stays.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/objects/varible.h"

namespace {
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

  // Filling all 16 bytes first exposes leftovers: after set(true) byte 0 must be 1 and the other
  // fifteen zero.
  std::memset(v.value, 0xFF, 16);
  v.set(true);
  EXPECT_EQ(v.type, VARIBLE_BOOL);
  EXPECT_EQ(v.value[0], 1);
  EXPECT_TRUE(ValueIsZeroFrom(v, 1));

  Ko::String moved(u"moved");
  v.set(static_cast<Ko::String &&>(moved));
  EXPECT_EQ(v.type, VARIBLE_TEXT);
  EXPECT_TRUE(v.text == u"moved");
  EXPECT_FALSE(moved.is());
  EXPECT_TRUE(ValueIsZeroFrom(v, 0));
}
}  // namespace
