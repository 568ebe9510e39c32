// Damaged goods records: each record cut short, with a wrong end tag or a count of 2^31 fails
// and is logged, its lists emptied, without allocating past the file.
#include <functional>

#include "game/tavern/recipe.h"
#include "tests/game/tavern/goods_fixture.h"

using namespace GoodsTest;

namespace {
// One row of the damage test. good builds a filled object and returns its saved bytes; load reads
// a file into a fresh object and hands back what its load returned. tag is the text the record
// ends with, and an empty one skips the wrong-tag step.
struct Record {
  const char *tag;
  std::function<Bytes()> good;
  std::function<Bool(File &)> load;
};

class Damaged : public Goods {
 protected:
  // The rows share no state: each lambda builds its own object, so a load that fails halfway
  // leaves nothing behind for the next attempt.
  std::vector<Record> Records() {
    std::vector<Record> r;
    r.push_back({"baseResources",
                 [] {
                   BaseResources b;
                   b.key = u"flour";
                   b.setup(5, 1, CacheRef<Image>(), UID());
                   b.addGroup(String(u"food"));
                   return Written([&](File &f) { b.save(f); });
                 },
                 [](File &f) { BaseResources b; return b.load(f); }});
    r.push_back({"ResourcesPack",
                 [] {
                   ResourcesPack p;
                   p.set(String(u"fish"), 0, 3, 1);
                   return Written([&](File &f) { p.save(f); });
                 },
                 [](File &f) { ResourcesPack p; return p.load(f); }});
    // An item has no end tag to spoil, so this row takes part only in the whole read and the three
    // cuts.
    r.push_back({"",
                 [] {
                   Item i;
                   i.setResource(String(u"fish"), 3, 1);
                   return Written([&](File &f) { i.save(f); });
                 },
                 [](File &f) {
                   Item i;
                   const Bool ok = i.load(f);
                   return ok;
                 }});
    r.push_back({"Storage",
                 [] {
                   Storage s;
                   s.accepted.add(String(u"fish"));
                   s.templates.New().name = u"All";
                   s.items.New().setResource(String(u"fish"), 4, 2);
                   return Written([&](File &f) { s.save(f); });
                 },
                 [](File &f) { Storage s; return s.load(f); }});
    r.push_back({"recipe",
                 [] {
                   Recipe rc;
                   rc.key = u"stew";
                   rc.ingredients.add(String(u"fish"));
                   return Written([&](File &f) { rc.save(f); });
                 },
                 [](File &f) { Recipe rc; return rc.load(f); }});
    r.push_back({"MenuPosition",
                 [] {
                   MenuPosition p;
                   p.key = u"stew";
                   return Written([&](File &f) { p.save(f); });
                 },
                 [](File &f) { MenuPosition p; return p.load(f); }});
    r.push_back({"statistic",
                 [] {
                   Statistics s;
                   s.guestVisits.add(3);
                   s.prices.getOrCreate(String(u"fish"))->add(2);
                   return Written([&](File &f) { s.save(f); });
                 },
                 [](File &f) { Statistics s; return s.load(f); }});
    return r;
  }
};

TEST_F(Damaged, EveryRecordReadsBackWholeAndFailsCutShortOrWithAWrongTag) {
  for (const Record &r : Records()) {
    const Bytes good = r.good();
    {
      File in(good.data(), Int(good.size()));
      EXPECT_TRUE(r.load(in)) << r.tag;
      // Nothing may be left over: records are read one after another from one file, and a leftover
      // byte would shift the start of the next one.
      EXPECT_EQ(in.left(), 0) << r.tag;
    }
    // The first cut leaves four bytes, the size of the version number, the second ends inside the
    // record and the third lacks just the last byte.
    for (size_t cut : {size_t(4), good.size() / 2, good.size() - 1}) {
      File in(good.data(), Int(cut));
      EXPECT_FALSE(r.load(in)) << r.tag << " cut at " << cut;
    }
    // The end tag is the record's last text: one letter of it changed.
    Bytes wrong = good;
    const size_t tag = std::string(r.tag).size();
    if (tag) {
      // Flipping the lowest bit changes the character but not the length, so only comparing the
      // text itself can reject the record.
      wrong[wrong.size() - 1] ^= 0x01;
      File in(wrong.data(), Int(wrong.size()));
      EXPECT_FALSE(r.load(in)) << r.tag;
      // At least one, not exactly one: the cut loads above share this log and may have written the
      // same line.
      EXPECT_GE(log_.count(std::string("WARRINING: Loading failed at data: ") + r.tag), 1) << r.tag;
    }
  }
}

TEST_F(Damaged, HugeCountsFailWithoutTheirListsFilling) {
  // Read as a signed Int this is -2147483648, so a loader that tests only an upper limit on the
  // signed value would let it pass.
  const Int huge = Int(0x80000000u);
  // A storage whose accepted list claims 2^31 texts.
  const Bytes storage = Written([&](File &f) {
    Int version = 3, v = 1;
    f.put(&version, 4);
    // Four filler numbers take the place of the part kind, priority, stack count and stack limit,
    // which come before the accepted list.
    for (Int i = 0; i < 4; ++i) f.put(&v, 4);
    f.put(&huge, 4);
    // One real text follows the count, so a loader that adds entries before it fails would leave
    // "fish" in the list.
    f.putStr(u"fish");
  });
  Storage s;
  File in1(storage.data(), Int(storage.size()));
  EXPECT_FALSE(s.load(in1));
  EXPECT_EQ(s.accepted.count(), 0);
  // An item whose contents claim 2^31 packs.
  const Bytes item = Written([](File &f) {
    Int version = 6, kind = 1, value = 1;
    f.put(&version, 4);
    f.putStr(u"fish");
    f.putUID(UID());
    UID id(1, 1, 1, 1);
    f.put(&id, 16);
    f.put(&kind, 4);
    f.putUID(UID());
    f.put(&value, 4);
    // The contents count goes through putUInt, unlike the accepted list's count above, which is
    // put as a plain four-byte Int.
    f.putUInt(0x80000000u);
    f.putStr(u"ResourcesPack");
  });
  Item it;
  File in2(item.data(), Int(item.size()));
  EXPECT_FALSE(it.load(in2));
  EXPECT_EQ(it.contents.count(), 0);
  // A recipe of 2^31 ingredients, a statistics map of 2^31 series, a chart of 2^31 points.
  const Bytes recipe = Written([&](File &f) {
    Recipe rc;
    rc.key = u"stew";
    rc.ingredients.add(String(u"fish"));
    rc.save(f);
  });
  // The search wants the bytes 1 0 0 0, then 4, the length of "fish", then its "f", so another
  // stored 1 is not taken for the count. The loop's limit keeps the furthest byte read, i + 5,
  // inside the data.
  Bytes bad = recipe;
  // The ingredient count follows the effect's text; find the count 1 before "fish".
  for (size_t i = 0; i + 8 < bad.size(); ++i)
    if (bad[i] == 1 && bad[i + 1] == 0 && bad[i + 2] == 0 && bad[i + 3] == 0 && bad[i + 4] == 4 && bad[i + 5] == 'f') {
      // The bytes 01 00 00 00 become 00 00 00 80, which is 0x80000000 with the lowest byte first.
      bad[i] = 0;
      bad[i + 3] = 0x80;
      break;
    }
  Recipe rc;
  File in3(bad.data(), Int(bad.size()));
  EXPECT_FALSE(rc.load(in3));
  EXPECT_EQ(rc.ingredients.count(), 0);
  const Bytes stats = Written([&](File &f) {
    Int version = 4;
    f.put(&version, 4);
    // The map's count follows the version directly and ends the data, so not even the first series
    // can be read.
    f.put(&huge, 4);
  });
  Statistics st;
  File in4(stats.data(), Int(stats.size()));
  EXPECT_FALSE(st.load(in4));
  EXPECT_EQ(st.prices.count(), 0);
  const Bytes res = Written([&](File &f) {
    Int version = 2;
    f.put(&version, 4);
    f.putStr(u"flour");
    f.putUID(UID());
    UID none;
    f.put(&none, 16);
    // The version variable only fills the four bytes between the object id and the price here.
    f.put(&version, 4);
    Flt p = 1;
    for (Int i = 0; i < 3; ++i) f.put(&p, 4);  // price, fresh, today's price
    Byte watched = 0;
    f.put(&watched, 1);
    f.put(&huge, 4);
  });
  BaseResources b;
  File in5(res.data(), Int(res.size()));
  EXPECT_FALSE(b.load(in5));
  EXPECT_EQ(b.chart.count(), 0);
}
}  // namespace
