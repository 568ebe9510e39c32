/*
 * Pins the generator's exact output for fixed seeds, so a change to seeding, stepping or draw
 * order shows up as a different number. The vector test runs two equally seeded generators side by
 * side and rebuilds the vectors of one from single draws of the other.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include "engine/core/uid.h"

namespace Ko {
namespace {

RandomGenerator ZeroSeeded() {
  RandomGenerator r;
  r.seed(UID());
  return r;
}

TEST(Random, ZeroIdSeedsAKnownSequence) {
  RandomGenerator r = ZeroSeeded();
  // Two zero words would stay zero under a step built of xors and rotations, so s0 starts at 1.
  EXPECT_EQ(r.s0, 1u);
  EXPECT_EQ(r.s1, 0u);
  EXPECT_EQ(r.next(), 16385u);
  EXPECT_EQ(r.s0, 0x0080000000004001ull);
  EXPECT_EQ(r.s1, 0x0000001000000000ull);
  EXPECT_EQ(r.next(), 402653473u);
  EXPECT_EQ(r.next(), 272908578u);
  EXPECT_EQ(r.next(), 403293185u);

  // The byte form and the id form are one seed.
  Byte zero[16] = {};
  RandomGenerator b;
  b.seed(zero);
  EXPECT_EQ(b.next(), 16385u);
  UID id(0x0102030405060708ull, 0x1112131415161718ull);
  RandomGenerator x, y;
  x.seed(id);
  y.seed(id.b);
  EXPECT_EQ(x.s0, 0x0102030405060708ull);
  EXPECT_EQ(x.s1, 0x1112131415161718ull);
  EXPECT_EQ(x.next(), y.next());
}

TEST(Random, VectorDrawsFillFromTheLastComponent) {
  RandomGenerator a = ZeroSeeded(), b = ZeroSeeded();
  Vec2 v2 = a.randomVec2(0, 1);
  Flt first = b.unitFloat(), second = b.unitFloat();
  EXPECT_EQ(v2.y, first);
  EXPECT_EQ(v2.x, second);

  Vec v = a.randomVec(-2, 6);
  // Declarators are initialised from left to right, so z takes the first draw; call arguments
  // would have no fixed order.
  Flt z = b.unitFloat() * 8 - 2, y = b.unitFloat() * 8 - 2, x = b.unitFloat() * 8 - 2;
  EXPECT_EQ(v, Vec(x, y, z));

  Vec u = a.unitVec();
  z = b.unitFloat();
  y = b.unitFloat();
  x = b.unitFloat();
  EXPECT_EQ(u, Vec(x, y, z));
  EXPECT_EQ(a.s0, b.s0);
  EXPECT_EQ(a.s1, b.s1);

  for (int i = 0; i < 1000; ++i) {
    Vec d = a.randomVec(-1, 1);
    for (Flt c : {d.x, d.y, d.z}) {
      EXPECT_GE(c, -1);
      EXPECT_LE(c, 1);
    }
  }
  EXPECT_EQ(a.randomVec2(5, 5), Vec2(5, 5));
}

}  // namespace
}  // namespace Ko
