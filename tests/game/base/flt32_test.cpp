// The named float record: both versions read, the flag written, a wrong tag refused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/file.h"
#include "game/base/flt32.h"
#include "tests/game/script/script_test_support.h"
#include "tests/support/file_bytes.h"

namespace {
using namespace Ko;

std::vector<Byte> Record(Int version, Bool withFlag, Byte flag, const Char *tag) {
  File f;
  f.writeMem();
  f.put(&version, 4);
  f.putStr(u"sneaking");
  const Flt value = 0.6f;
  f.put(&value, 4);
  if (withFlag) f.put(&flag, 1);
  f.putStr(tag);
  return Ko::Test::FileBytes(f);
}

TEST(Flt32Record, BothVersionsReadAndTheCurrentOneWritesBackTheSame) {
  struct Case {
    Int version;
    Byte flag;
    Bool read;  // the flag as read
  };
  for (const Case &c : {Case{1, 0, false}, Case{1, 1, true}, Case{0, 0, true}}) {
    SCOPED_TRACE(c.version);
    std::vector<Byte> bytes = Record(c.version, c.version == 1, c.flag, u"Flt32");
    File f(bytes.data(), Int(bytes.size()));
    Flt32 v;
    ASSERT_TRUE(v.load(f));
    EXPECT_EQ(f.pos(), f.size());
    EXPECT_TRUE(v.name == u"sneaking");
    EXPECT_EQ(v.value, 0.6f);
    EXPECT_EQ(v.flag, c.read);
    File out;
    out.writeMem();
    EXPECT_TRUE(v.save(out));
    EXPECT_EQ(Ko::Test::FileBytes(out), Record(1, true, c.read ? 1 : 0, u"Flt32"));
  }
  // A new record's flag is set.
  EXPECT_TRUE(Flt32().flag);
}

TEST(Flt32Record, AWrongTagOrACutRecordFailsLogged) {
  ScriptTest::LogCapture log;
  std::vector<Byte> bad = Record(1, true, 1, u"Flt");
  File f(bad.data(), Int(bad.size()));
  Flt32 v;
  EXPECT_FALSE(v.load(f));
  EXPECT_EQ(v.value, 0.6f);  // what was read stays
  std::vector<Byte> good = Record(1, true, 1, u"flt32");  // the tag's letter case does not count
  File g(good.data(), Int(good.size() - 2));
  EXPECT_FALSE(Flt32().load(g));
  File h(good.data(), Int(good.size()));
  EXPECT_TRUE(Flt32().load(h));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Flt32"), 2);
}
}  // namespace
