// The opinions a guest forms, their sum and their stored record.
#include <vector>

#include "support/file_bytes.h"
#include "game/ai/record_io.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {
using AIRecord::Put;

// Checks how a guest's impressions add up to a mood, when one forms at all, and how one is stored.
// The first two tests work on a guest from the shared fixture, whose group's likes decide what the
// guest takes notice of. The record test needs no guest: it saves one impression, loads it from
// the bytes and saves it again, then feeds hand-written records of other versions.
class Impressions : public GuestFixture {};

TEST_F(Impressions, TheMoodAddsWholeNumbers) {
  Guest &g = Visitor();
  g.addImpression(u"foodQualityGood", 2.9f, false);
  g.addImpression(u"longWaiting", -1.5f, true);
  EXPECT_FLOAT_EQ(g.mood, 1);  // 2 + (-1)
  EXPECT_EQ(g.impressions[1].colour, Impression::Red);
  EXPECT_EQ(g.impressions[0].colour, Impression::Green);
}

// The last number given to Like is the indifference: at 100 none of 300 tries forms an impression,
// at 0 nearly all do, with five misses allowed for the roll. A matter the group has no like for
// forms nothing.
TEST_F(Impressions, IndifferenceDecidesWhetherOneForms) {
  SocialGroup &folk = Group("folk");
  Like(folk, "rats", -4, 100);
  Like(folk, "cleaness", 3, 0);
  Guest &g = Visitor(&Person("anna", "folk"));
  for (Int i = 0; i < 300; ++i) g.mayGain(u"rats", true);
  EXPECT_EQ(g.impressions.count(), 0);
  Int formed = 0;
  for (Int i = 0; i < 300; ++i) formed += g.mayGain(u"cleaness", false) ? 1 : 0;
  EXPECT_GE(formed, 295);
  EXPECT_FALSE(g.mayGain(u"unknownMatter", false));
}

TEST(ImpressionRecord, RoundTripsAndKeepsItsColour) {
  Impression bad;
  bad.set(u"staffBad", u"Taking Order", -3, true);
  bad.weight = 4;
  File f;
  f.writeMem();
  ASSERT_TRUE(bad.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  File in(bytes.data(), Int(bytes.size()));
  Impression back;
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(back.colour, Impression::Red);
  EXPECT_EQ(back.detail, String(u"Taking Order"));
  EXPECT_FLOAT_EQ(back.weight, 4);
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::RewoundBytes(again), bytes);

  // Version 1 has no negative flag: green; another version reads only its tag.
  File v1;
  v1.writeMem();
  Put(v1, Int(1));
  v1.putStr(u"rats");
  Put(v1, Flt(-2));
  Put(v1, Flt(10));
  v1.putStr(u"");
  v1.putStr(u"Impression");
  v1.pos(0);
  Impression old;
  ASSERT_TRUE(old.load(v1));
  EXPECT_EQ(old.key, String(u"rats"));
  EXPECT_EQ(old.negative, 0);
  EXPECT_EQ(old.colour, Impression::Green);
  EXPECT_EQ(v1.left(), 0);

  File v3;
  v3.writeMem();
  Put(v3, Int(3));
  // The tag's case does not matter, but another word, as in the last record, fails the load.
  v3.putStr(u"impression");
  v3.pos(0);
  Impression other;
  EXPECT_TRUE(other.load(v3));
  EXPECT_FALSE(other.key.is());

  File wrong;
  wrong.writeMem();
  Put(wrong, Int(3));
  wrong.putStr(u"LikeBase");
  wrong.pos(0);
  EXPECT_FALSE(Impression().load(wrong));
}
}  // namespace
}  // namespace GuestTest
