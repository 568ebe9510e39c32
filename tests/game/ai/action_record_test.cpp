// The stored form of a running action: the current version written and read back, the oldest
// version read, and the faults a damaged record shows.
#include <gtest/gtest.h>

#include "engine/io/file.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"

namespace {
// Loading an Action looks its kind up by key, so the registry must be built before each test. The
// log capture lives for one whole test, so its counts cover every record that test loads.
class ActionRecord : public ::testing::Test {
 protected:
  void SetUp() override { buildActionRegistry(); }
  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
};

TEST_F(ActionRecord, TheCurrentVersionReadsBackItsFields) {
  Action a;
  a.task.id.makeNew();
  a.requirementId.makeNew();
  Ko::UID target = Ko::UID().makeNew(), other = Ko::UID().makeNew(), order = Ko::UID().makeNew();
  a.target.setId(target);
  a.useTargetPoint = 1;
  a.extra.name = u"flour";
  a.extra.index = 3;
  a.extra.number = -7;
  a.extra.id.makeNew();
  a.extra.other.setId(other);
  a.extra.order.id = order;
  a.extra.text = u"note";
  // `finished` alone stays 0, so that a reader that sets every flag is caught too.
  a.finished = 0, a.performed = 1, a.arrived = 1, a.walkToTarget = 1, a.crime = 1, a.interruptible = 1;
  a.fullDuration = 12.5f, a.waitTimer = 4.25f, a.attempts = 2;
  a.checkPos = Ko::Vec(1, 2, 3), a.startPos = Ko::Vec(-4, 5, 6);
  a.checkTime = 30.5f;
  a.key = u"Vanish";
  a.timeLimit = 5, a.timeLimitStart = 10;
  Ko::File f;
  f.writeMem();
  ASSERT_TRUE(a.save(f));
  // Saving leaves the position at the end of the record, so it goes back to the start before
  // reading.
  f.pos(0);
  Action b;
  ASSERT_TRUE(b.load(f));
  EXPECT_TRUE(b.task.id == a.task.id);
  // Only the task's id is stored. The pointer stays null after loading.
  EXPECT_EQ(b.task.ptr, nullptr);
  EXPECT_TRUE(b.requirementId == a.requirementId);
  // storedId gives the id as it was read. No object with this id exists in the test, so it can't
  // be checked through a pointer.
  EXPECT_TRUE(b.target.storedId() == target);
  EXPECT_EQ(b.useTargetPoint, 1);
  EXPECT_TRUE(Ko::Equal(b.extra.name, u"flour", true));
  EXPECT_EQ(b.extra.index, 3);
  EXPECT_EQ(b.extra.number, -7);
  EXPECT_TRUE(b.extra.id == a.extra.id);
  EXPECT_TRUE(b.extra.other.storedId() == other);
  EXPECT_TRUE(b.extra.order.id == order);
  EXPECT_TRUE(Ko::Equal(b.extra.text, u"note", true));
  // Five flags were written as 1, so a single lost one makes the sum 4.
  EXPECT_EQ(b.performed + b.arrived + b.walkToTarget + b.crime + b.interruptible, 5);
  EXPECT_EQ(b.finished, 0);
  EXPECT_FLOAT_EQ(b.fullDuration, 12.5f);
  EXPECT_FLOAT_EQ(b.waitTimer, 4.25f);
  EXPECT_EQ(b.attempts, 2);
  EXPECT_FLOAT_EQ(b.startPos.x, -4.0f);
  EXPECT_FLOAT_EQ(b.checkPos.z, 3.0f);
  EXPECT_FLOAT_EQ(b.checkTime, 30.5f);
  EXPECT_FLOAT_EQ(b.timeLimit, 5.0f);
  EXPECT_FLOAT_EQ(b.timeLimitStart, 10.0f);
  // `a` had a key but no prototype, so load found the kind from the key. "Vanish" and "vanish"
  // lead to the same one.
  EXPECT_EQ(b.prototype, findAction(Ko::String(u"vanish")));
  EXPECT_NE(b.icon.get(), nullptr);
}

// A version-1 record: no walking flag, crime mark, start position or time limit.
void WriteVersion1(Ko::File &f, const Ko::Char *key, const Ko::Char *tag) {
  Ko::Int v = 1;
  f.put(&v, 4);
  Ko::UID zero;
  for (int i = 0; i < 3; ++i) f.put(&zero, 16);
  Ko::Byte b = 0;
  f.put(&b, 1);
  ActionExtra().save(f);
  Ko::Byte flags[4] = {0, 1, 1, 1};  // finished, performed, arrived, interruptible
  f.put(flags, 4);
  Ko::Flt full = 3, wait = 2;
  Ko::Int attempts = 1;
  f.put(&full, 4);
  f.put(&wait, 4);
  f.put(&attempts, 4);
  Ko::Vec check(1, 1, 1);
  f.put(&check, 12);
  Ko::Flt time = 7;
  f.put(&time, 4);
  f.putStr(key);
  f.putStr(tag);
}

// Reading a field that version 1 lacks would shift everything behind it. The wait of 2 and the key
// "sweep" come out right only if the reader took exactly the bytes written.
TEST_F(ActionRecord, TheOldestVersionLeavesLaterFieldsAsConstructed) {
  Ko::File f;
  f.writeMem();
  WriteVersion1(f, u"sweep", u"Action");
  f.pos(0);
  Action a;
  ASSERT_TRUE(a.load(f));
  EXPECT_EQ(a.walkToTarget, 0);
  EXPECT_EQ(a.crime, 0);
  EXPECT_EQ(a.interruptible, 1);
  EXPECT_FLOAT_EQ(a.startPos.x, 0.0f);
  EXPECT_FLOAT_EQ(a.timeLimit, 0.0f);
  EXPECT_FLOAT_EQ(a.waitTimer, 2.0f);
  EXPECT_EQ(a.prototype, findAction(Ko::String(u"sweep")));
}

TEST_F(ActionRecord, AnUnknownKeyOrAWrongTagIsReported) {
  {
    Ko::File f;
    f.writeMem();
    WriteVersion1(f, u"noSuchKind", u"Action");
    f.pos(0);
    Action a;
    // An unknown key is no damage: the record loads and is logged, but the Action has no
    // prototype. The wrong tag below makes load fail instead.
    EXPECT_TRUE(a.load(f));
    EXPECT_EQ(a.prototype, nullptr);
  }
  {
    Ko::File f;
    f.writeMem();
    WriteVersion1(f, u"sweep", u"Actoin");
    f.pos(0);
    Action a;
    EXPECT_FALSE(a.load(f));
  }
  {
    // Cut short in the middle of the extra record.
    Ko::File full;
    full.writeMem();
    WriteVersion1(full, u"sweep", u"Action");
    // The version takes 4 bytes, the three ids 48 and the flag 1, so the extra record starts at
    // byte 53. A cut at 60 leaves 7 bytes of it.
    std::vector<Ko::Byte> bytes(60);
    full.pos(0);
    full.get(bytes.data(), 60);
    Ko::File f(bytes.data(), 60);
    Action a;
    EXPECT_FALSE(a.load(f));
  }
  // One count for each block above. The cut record is reported as "extra data" and not as "Action"
  // too, or the second count would be 2.
  EXPECT_EQ(log_.count("WARRINING: Missing action link:noSuchKind"), 1);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Action"), 1);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: extra data"), 1);
}
}  // namespace
