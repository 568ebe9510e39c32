// A lady's services: their weights by score, the choice, and the stored "Vedeta" and
// "VedetaAction" records in their versions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/characters/vedeta.h"

using namespace Ko;
using AIRecord::Put;

namespace {
// Drives Vedeta through in-memory files and direct calls: services are filled, weighted by score
// and drawn, then whole records are saved, reloaded and compared. Older and damaged records are
// written by hand, value by value, so the order of the writes has to match the order in which load
// reads. Tests reach services by index, so the order of the default list matters too. Choices are
// compared by name, with a null choice turned into "none", so that a missing service shows as
// readable text and not as a crash.
std::string Name(const VedetaAction *a) { return a ? std::string(String8(a->name)()) : "none"; }

TEST(VedetaServices, WeightsFollowTheScore) {
  Vedeta v;
  v.buildDefaultServices();
  v.buildDefaultServices();  // only while empty
  ASSERT_EQ(v.services.count(), 5);
  const Flt low[] = {0.4f, 0.7f, 0.7f, 0, 0.5f}, high[] = {6, 0.3f, 0.4f, 0, 3};
  v.updateWeights();
  for (Int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(v.services[i].weight, low[i]) << i;
  v.score = 9;
  v.updateWeights();
  for (Int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(v.services[i].weight, high[i]) << i;
  // Halfway up the ramp: 0.4 + 2.5 * 5.6 / 5 = 3.2. The weight moves in a straight line from its
  // low to its high value over five points of score, and the 9 above gives no more than the high
  // value.
  v.score = 2.5f;
  v.updateWeights();
  EXPECT_FLOAT_EQ(v.services[0].weight, 0.4f + 2.5f * (6 - 0.4f) / 5);
  EXPECT_EQ(v.services[0].sideBySide, 0);
  EXPECT_EQ(v.services[0].ownerId, v.id);
}

TEST(VedetaServices, FlirtIsNeverDrawnAndAMurderAlwaysTakesSex) {
  Random.seed(UID(5, 6, 7, 8));
  Vedeta v;
  EXPECT_EQ(v.pickService(), nullptr);
  v.buildDefaultServices();
  v.score = 3;
  v.updateWeights();
  std::map<std::string, int> drawn;
  // At score 3 the weights are 3.76, 0.46, 0.52, 0 and 2, so a draw in proportion to them picks
  // even the rarest about 136 times in 2000. A null choice would add the key "none" and break the
  // size check.
  for (Int i = 0; i < 2000; ++i) ++drawn[Name(v.pickService())];
  EXPECT_EQ(drawn.count("Flirt"), 0u);
  EXPECT_EQ(drawn.size(), 4u);
  v.murder = 1;
  for (Int i = 0; i < 50; ++i) EXPECT_EQ(Name(v.pickService()), "Sex");
}

TEST(VedetaRecord, RoundTripsByteForByteAndFindsTheCurrentServiceByName) {
  Vedeta v;
  v.buildDefaultServices();
  v.score = 4;
  v.updateWeights();
  // Index 2 is "Dance" in the default order; the reloaded record has to arrive at the same
  // service.
  v.currentService = 2;
  v.groupFactors(String(u"Distressed"))->value = 1.5f;
  v.client.setId(UID(9, 9, 9, 9));
  v.menuIconA = UID(1, 0, 0, 1);
  v.murder = 1;
  File f;
  f.writeMem();
  ASSERT_TRUE(v.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  File in(bytes.data(), Int(bytes.size()));
  Vedeta back;
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(back.id, v.id);
  EXPECT_EQ(Name(back.current()), "Dance");
  EXPECT_EQ(back.client.storedId(), UID(9, 9, 9, 9));
  // The id survives the load, but no character with that id exists here, so the reference resolves
  // to nothing.
  EXPECT_EQ(back.client.pointer(), nullptr);
  File again;
  again.writeMem();
  // Saving the reloaded object again covers the fields that have no check of their own, such as
  // the menu icon and the murder flag.
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::RewoundBytes(again), bytes);
}

// A version 0 or 1 record: the cooldown, one group factor, and for 1 the engagement with one
// service of version 0.
void WriteOld(File &f, Int version) {
  Put(f, version);
  Put(f, Flt(3));  // last service time
  Put(f, Flt(8));
  Put(f, Int(1));
  f.putStr(u"Nobles");
  Flt32 factor;
  factor.value = 2;
  factor.save(f);
  if (version >= 1) {
    Put(f, Byte(1));
    Put(f, Byte(0));
    for (Int i = 0; i < 3; ++i) Put(f, UID());
    for (Int i = 0; i < 3; ++i) Put(f, Byte(0));
    for (Flt x : {2.f, 1.f, 7.f}) Put(f, x);
    // One service follows, itself starting with a version (0) and ending with its own
    // "VedetaAction" tag; the name after that tag selects the current service.
    f.putUInt(1);
    Put(f, Int(0));
    f.putStr(u"Massage");
    for (Flt x : {0.5f, 0.7f, 0.3f}) Put(f, x);
    Put(f, UID());
    for (Int i = 0; i < 8; ++i) Put(f, Byte(0xEE));
    Put(f, Byte(1));
    f.putStr(u"VedetaAction");
    f.putStr(u"Massage");
    Put(f, Int(3));
    Put(f, Int(1));
    Put(f, Byte(0));
    Put(f, UID(4, 4, 4, 4));  // the second menu icon
  }
  f.putStr(u"Vedeta");
}

TEST(VedetaRecord, OlderVersionsReadWhatTheyHold) {
  for (Int version : {0, 1}) {
    SCOPED_TRACE(version);
    File f;
    f.writeMem();
    WriteOld(f, version);
    f.pos(0);
    Vedeta v;
    const UID fresh = v.id;
    ASSERT_TRUE(v.load(f));
    // Nothing may be left over: a field skipped or read at the wrong width would shift all that
    // follows.
    EXPECT_EQ(f.left(), 0);
    EXPECT_EQ(v.id, fresh);  // no id before version 4
    EXPECT_FLOAT_EQ(v.cooldownHours, 8);
    // Stored as "Nobles" and found as "nobles", so the lookup ignores case.
    ASSERT_NE(v.groupFactors.find(String(u"nobles")), nullptr);
    EXPECT_FLOAT_EQ(v.groupFactors.find(String(u"nobles"))->value, 2);
    EXPECT_EQ(v.engaged, version >= 1 ? 1 : 0);
    EXPECT_FLOAT_EQ(v.score, version >= 1 ? 7 : 0);
    EXPECT_EQ(Name(v.current()), version >= 1 ? "Massage" : "none");
    EXPECT_EQ(v.ladySlot, version >= 1 ? 3 : 0);
    EXPECT_EQ(v.menuIconB, version >= 1 ? UID(4, 4, 4, 4) : UID());
  }
}

TEST(VedetaRecord, DamagedRecordsFail) {
  // A service count past the bytes left fails before allocating; the services stay.
  File huge;
  huge.writeMem();
  Put(huge, Int(1));
  Put(huge, Flt(0));
  Put(huge, Flt(6));
  Put(huge, Int(0));
  Put(huge, Byte(0));
  Put(huge, Byte(0));
  for (Int i = 0; i < 3; ++i) Put(huge, UID());
  for (Int i = 0; i < 3; ++i) Put(huge, Byte(0));
  for (Int i = 0; i < 3; ++i) Put(huge, Flt(0));
  huge.putUInt(1u << 30);
  huge.pos(0);
  Vedeta v;
  v.buildDefaultServices();
  EXPECT_FALSE(v.load(huge));
  EXPECT_FALSE(huge.ok);
  EXPECT_EQ(v.services.count(), 5);

  File wrong;
  wrong.writeMem();
  Put(wrong, Int(9));
  wrong.putStr(u"VedetaAction");
  wrong.pos(0);
  EXPECT_FALSE(Vedeta().load(wrong));
  File other;
  other.writeMem();
  // A service of version 2 with no fields, only its tag, loads successfully and leaves the name
  // empty.
  Put(other, Int(2));
  other.putStr(u"VedetaAction");
  other.pos(0);
  VedetaAction a;
  EXPECT_TRUE(a.load(other));
  EXPECT_FALSE(a.name.is());
}
}  // namespace
