// The favourite-food record: every stored version by hand, the owner's key kept on a mismatch,
// and damaged records failing at their tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/characters/favorite_food.h"
#include "game/characters/resident.h"
#include "tests/game/script/script_test_support.h"

using namespace Ko;
using AIRecord::Put;

namespace {
const UID Dish(7u, 8u, 9u, 10u);

// Stats 2, 3, 4 (and 5, 6 from version 2), companion values 10..50, the food value 42.
void WriteVersion(File &f, Int version, const Char *key = u"mira") {
  f.writeMem();
  Put(f, version);
  for (Flt v : {2.f, 3.f, 4.f}) Put(f, v);
  // Versions 0 and 1 go straight from the third stat to the food value.
  if (version >= 2)
    for (Flt v : {5.f, 6.f, 10.f, 20.f, 30.f, 40.f, 50.f}) Put(f, v);
  // The key sits between the companion values and the food value, so a reader that misses it
  // misreads all that follows.
  if (version == 3) f.putStr(key);
  Put(f, Int(42));
  // Version 0 holds the id as hex text, later versions as the raw UID.
  if (version == 0)
    f.putStr(Dish.toHex());
  else
    Put(f, Dish);
  // The closing tag is how a load notices that it has lost its place.
  f.putStr(u"FavoriteFood");
  f.pos(0);
}

class FavoriteFoodRecord : public ::testing::Test {
 protected:
  // The same key as WriteVersion's default, so a version 3 record matches its owner unless a test
  // passes another key.
  FavoriteFoodRecord() { mira.key = u"mira"; }
  Resident mira;
  ScriptTest::LogCapture log;
};

TEST_F(FavoriteFoodRecord, EveryVersionReadsWhatItHoldsAndLeavesTheRestAtDefaults) {
  for (Int version = 0; version <= 3; ++version) {
    SCOPED_TRACE(version);
    File f;
    WriteVersion(f, version);
    FavoriteFood food(&mira);
    ASSERT_TRUE(food.load(f));
    EXPECT_FLOAT_EQ(food.stat1, 2);
    EXPECT_FLOAT_EQ(food.stat3, 4);
    EXPECT_EQ(food.favoriteValue, 42);
    EXPECT_EQ(food.favoriteId, Dish);
    if (version >= 2) {
      EXPECT_FLOAT_EQ(food.stat5, 6);
      EXPECT_FLOAT_EQ(food.g1, 10);
      EXPECT_FLOAT_EQ(food.g5, 50);
    } else {
      // Fields a version lacks keep their defaults: 1 for a stat, 100 for a companion value.
      EXPECT_FLOAT_EQ(food.stat4, 1);
      EXPECT_FLOAT_EQ(food.stat5, 1);
      for (Flt g : {food.g1, food.g2, food.g3, food.g4, food.g5}) EXPECT_FLOAT_EQ(g, 100);
    }
    // Ending exactly at the file's size shows that each version's fields were read at their full
    // width, tag included.
    EXPECT_EQ(f.pos(), f.size());
  }
}

TEST_F(FavoriteFoodRecord, AVersionZeroIdThatIsNotHexGivesTheZeroId) {
  File f;
  f.writeMem();
  Put(f, Int(0));
  for (Flt v : {2.f, 3.f, 4.f}) Put(f, v);
  Put(f, Int(42));
  f.putStr(u"not an id at all");
  f.putStr(u"FavoriteFood");
  f.pos(0);
  FavoriteFood food(&mira);
  // Set beforehand, so a load that merely left the id alone would fail the checks below.
  food.favoriteId = Dish;
  ASSERT_TRUE(food.load(f));
  UID expected;
  expected.fromHex(u"not an id at all");
  EXPECT_EQ(food.favoriteId, expected);
  EXPECT_EQ(food.favoriteId, UID());
}

TEST_F(FavoriteFoodRecord, VersionThreeRoundTripsItsBytesWithTheOwnersKey) {
  File f;
  WriteVersion(f, 3);
  const std::vector<Byte> stored = Ko::Test::RewoundBytes(f);
  FavoriteFood food(&mira);
  ASSERT_TRUE(food.load(f));
  File back;
  back.writeMem();
  ASSERT_TRUE(food.save(back));
  // Comparing bytes also pins the order and width of the fields, and that save writes version 3.
  EXPECT_EQ(Ko::Test::RewoundBytes(back), stored);
}

TEST_F(FavoriteFoodRecord, AStoredKeyOfAnotherResidentWarnsAndKeepsTheOwnersKey) {
  File f;
  WriteVersion(f, 3, u"oswin");
  FavoriteFood food(&mira);
  ASSERT_TRUE(food.load(f));
  EXPECT_EQ(std::string(String8(mira.key)()), "mira");
  // The warning names the stored key, the one trace left of the mismatch, as the load itself
  // succeeds.
  EXPECT_NE(log.text().find("oswin"), std::string::npos);
  EXPECT_EQ(food.favoriteValue, 42);

  // Without an owner the key is kept on the record and written back.
  File g;
  WriteVersion(g, 3, u"oswin");
  const std::vector<Byte> stored = Ko::Test::RewoundBytes(g);
  // With no owner to supply a key, "oswin" has to survive in the record itself for the bytes to
  // match.
  FavoriteFood loose;
  ASSERT_TRUE(loose.load(g));
  File back;
  back.writeMem();
  loose.save(back);
  EXPECT_EQ(Ko::Test::RewoundBytes(back), stored);
}

TEST_F(FavoriteFoodRecord, DamagedRecordsFailAtTheTagAndOtherVersionsReadOnlyIt) {
  // Another version reads nothing but the tag.
  File other;
  other.writeMem();
  // 4 is one past the newest version: the fields are skipped, the load still succeeds and the food
  // value stays 0.
  Put(other, Int(4));
  other.putStr(u"FavoriteFood");
  other.pos(0);
  FavoriteFood food(&mira);
  EXPECT_TRUE(food.load(other));
  EXPECT_EQ(food.favoriteValue, 0);

  File wrong;
  wrong.writeMem();
  // Version -1 has no fields to read either, so the tag's wrong last letter alone makes this load
  // fail.
  Put(wrong, Int(-1));
  wrong.putStr(u"FavoriteFoot");
  wrong.pos(0);
  EXPECT_FALSE(FavoriteFood(&mira).load(wrong));
  EXPECT_NE(log.text().find("Loading failed at data: FavoriteFood"), std::string::npos);

  // Every cut of a whole record fails; a key length of 2^31 - 1 reads no text.
  File full;
  WriteVersion(full, 3);
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(full);
  // Cuts run from an empty file to one byte short. Even the last fails, because the tag closes the
  // record.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    File f(bytes.data(), Int(cut));
    EXPECT_FALSE(FavoriteFood(&mira).load(f)) << cut;
  }
  File huge;
  huge.writeMem();
  Put(huge, Int(3));
  // Five stats and five companion values bring the reader to the key, whose length comes next with
  // no text behind it.
  for (int i = 0; i < 10; ++i) Put(huge, 1.f);
  huge.putUInt(0x7FFFFFFFu);
  huge.pos(0);
  EXPECT_FALSE(FavoriteFood(&mira).load(huge));
}
}  // namespace
