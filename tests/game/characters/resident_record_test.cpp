// The stored resident in the current and the older layouts, and damaged records.
#include <gtest/gtest.h>

#include <vector>

#include "support/file_bytes.h"
#include "game/ai/record_io.h"
#include "game/characters/resident.h"

using namespace Ko;
using AIRecord::Put;

namespace {
void Empty(File &f, const Char *tag) {
  Put(f, Int(-1));
  f.putStr(tag);
}

// The stats and repertoire as the current save writes them: one stat and one song set.
void WriteStats(File &f) {
  Resident owner;
  owner.key = u"ana";
  FavoriteFood food(&owner);
  food.stat2 = 3;
  food.save(f);
}

void WriteRepertoire(File &f) {
  BardRepertoire bard;
  bard.songs.New().set(u"jig", u"Jig", 0.5f, u"", 0);
  bard.save(f);
}

void WriteHostess(File &f) {
  Vedeta hostess;
  hostess.id = UID(1, 2, 3, 4);
  hostess.buildDefaultServices();
  hostess.score = 2;
  hostess.save(f);
}

// The list whose count is written past the bytes left; the record ends after it.
enum class Huge { none, dishes, songs, barks, requirements };

// A record as the older versions wrote it, one dish "stew" and the barks "x", "y" stored last first.
// With `real` the stats, repertoire and hostess are full records, else the empty ones saves once
// held.
void WriteOld(File &f, Int v, Huge huge = Huge::none, Bool real = false) {
  constexpr UInt Big = 1u << 30;
  Put(f, v);
  f.putStr(String(u"Ana"));
  if (v >= 5)
    f.putStr(String(u"a farmer"));
  else
    Put(f, Int(7));
  Put(f, Byte(0));  // a woman
  Put(f, Byte(1));
  f.putUID(UID());
  if (huge == Huge::dishes) {
    f.putUInt(Big);
    return;
  }
  f.putUInt(1);
  f.putStr(String(u"stew"));
  f.putStr(String(u"Stew"));
  f.putUID(UID());
  Put(f, Byte(0));
  if (v >= 3) f.putStr(String(u"bard"));
  Put(f, Byte(1));
  Put(f, Int(4));
  Put(f, Flt(0.5f));
  Put(f, Byte(1));
  f.putStr(String(u"Townfolks"));
  if (v >= 1)
    f.putStr(String(u"mill"));
  else
    Put(f, Int(9));
  UID id;
  id.b[0] = 5;
  if (v >= 4) Put(f, id);
  if (v >= 7) {
    Put(f, UID());
    Put(f, UID());
  }
  if (v >= 9) Put(f, Byte(1));
  if (v >= 6) {
    Put(f, Byte(1));
    Put(f, Flt(10));
    Put(f, Flt(58));
    Put(f, Int(3));
  }
  if (v >= 22) {
    Put(f, Int(4));
    Put(f, Int(2));
    Put(f, Int(1));
  }
  if (v >= 10) Put(f, Byte(0));
  if (v >= 8) {
    if (real)
      WriteStats(f);
    else
      Empty(f, u"FavoriteFood");
  }
  if (v >= 11 && v <= 14) Put(f, UID());
  if (v >= 12 && v <= 14) Put(f, Byte(0));
  if (v == 13) f.putRaw(std::vector<Byte>(24, 0xAB).data(), 24);
  if (v == 14) {
    if (huge == Huge::songs) {
      f.putUInt(Big);
      return;
    }
    f.putUInt(2);
    Put(f, Int(0));
    for (const Char *t : {u"ballad", u"Ballad", u""}) f.putStr(t);
    Put(f, Flt(1));
    Put(f, Byte(0));
    Put(f, Int(2));
    f.putStr(u"bardsong");  // the song's tag is compared without case
    Put(f, Int(1));
    Put(f, UID());
    for (const Char *t : {u"jig", u"Jig", u""}) f.putStr(t);
    Put(f, Flt(0.5f));
    Put(f, Byte(1));
    Put(f, Int(0));
    f.putStr(u"BardSong");
    Put(f, UID());
  }
  if (v >= 15) {
    if (real)
      WriteRepertoire(f);
    else
      Empty(f, u"Bard");
  }
  if (v >= 17) {
    if (real)
      WriteHostess(f);
    else
      Empty(f, u"Vedeta");
  }
  if (v >= 16) {
    if (huge == Huge::barks) {
      Put(f, Int(Big));
      return;
    }
    Put(f, Int(2));
    f.putStr(String(u"y"));
    f.putStr(String(u"x"));
  }
  if (v >= 18) {
    if (huge == Huge::requirements) {
      f.putUInt(Big);
      return;
    }
    f.putUInt(1);
    Requirement r;
    r.name = u"beds";
    r.kind = 1;
    r.save(f);
  }
  if (v >= 19) {
    Put(f, Flt(5));
    Put(f, Flt(12));
  }
  if (v >= 20) {
    f.putStr(String(u"hello"));
    f.putStr(String(u"bye"));
  }
  if (v >= 21) Put(f, Byte(1));
  f.putStr(u"Resident");
}

TEST(ResidentRecord, EveryVersionReadsWhatItStored) {
  for (Int v = 0; v <= 22; ++v) {
    SCOPED_TRACE(v);
    File f;
    f.writeMem();
    WriteOld(f, v);
    f.pos(0);
    Resident r;
    ASSERT_TRUE(r.load(f));
    EXPECT_EQ(r.name, String(u"Ana"));
    EXPECT_EQ(r.desc, String(v >= 5 ? u"a farmer" : u""));
    EXPECT_EQ(r.isMale, 0);
    ASSERT_EQ(r.favouriteDishes.count(), 1);
    EXPECT_EQ(r.favouriteDishes[0].name, String(u"Stew"));
    EXPECT_EQ(r.favouriteDishes[0].hidden, 0);
    EXPECT_EQ(r.special, String(v >= 3 ? u"bard" : u""));
    EXPECT_EQ(r.visits, 4);
    EXPECT_EQ(r.socialGroup, String(u"Townfolks"));
    EXPECT_EQ(r.homePlace, String(v >= 1 ? u"mill" : u""));
    EXPECT_EQ(r.customModel.b[0], v >= 4 ? 5 : 0);
    EXPECT_EQ(r.tenant, v >= 9 ? 1 : 0);
    EXPECT_FLOAT_EQ(r.returnUntil, v >= 6 ? 58 : 0);
    EXPECT_EQ(r.appearance, v >= 22 ? 4 : 0);
    EXPECT_EQ(r.barks.count(), v >= 16 ? 2 : 0);
    EXPECT_EQ(r.requirements.count(), v >= 18 ? 1 : 0);
    EXPECT_FLOAT_EQ(r.tenantPeriod, v >= 19 ? 12 : 24);
    EXPECT_EQ(r.goodbye, String(v >= 20 ? u"bye" : u""));
    EXPECT_EQ(r.locked, v >= 21 ? 1 : 0);
    EXPECT_FLOAT_EQ(r.stats.stat2, 1);  // the empty records leave the defaults
    EXPECT_EQ(r.bardRepertoire.songs.count(), 0);
    EXPECT_EQ(f.left(), 0);
  }
}

TEST(ResidentRecord, RoundTripsByteForByteWithTheBarksInTheirOrder) {
  File old;
  old.writeMem();
  WriteOld(old, 22, Huge::none, true);
  old.pos(0);
  Resident r;
  r.key = u"ana";
  ASSERT_TRUE(r.load(old));
  EXPECT_FLOAT_EQ(r.stats.stat2, 3);
  ASSERT_EQ(r.bardRepertoire.songs.count(), 1);
  EXPECT_EQ(r.bardRepertoire.songs[0].key, String(u"jig"));
  EXPECT_EQ(r.stats.owner, nullptr);
  EXPECT_EQ(r.hostess.services.count(), 5);
  EXPECT_FLOAT_EQ(r.hostess.score, 2);
  ASSERT_EQ(r.barks.count(), 2);
  // Stored last first, read back into their order.
  EXPECT_EQ(r.barks[0], String(u"x"));
  EXPECT_EQ(r.barks[1], String(u"y"));
  // The save of a load gives the stored bytes back.
  File a;
  a.writeMem();
  ASSERT_TRUE(r.save(a));
  a.pos(0);
  Resident again;
  again.key = u"ana";
  ASSERT_TRUE(again.load(a));
  File twice;
  twice.writeMem();
  ASSERT_TRUE(again.save(twice));
  EXPECT_EQ(Ko::Test::RewoundBytes(twice), Ko::Test::RewoundBytes(old));

  Resident b;
  b.barks.add(String(u"a"));
  b.barks.add(String(u"b"));
  b.barks.add(String(u"c"));
  File c;
  c.writeMem();
  ASSERT_TRUE(b.save(c));
  c.pos(0);
  Resident back;
  ASSERT_TRUE(back.load(c));
  ASSERT_EQ(back.barks.count(), 3);
  EXPECT_EQ(back.barks[0], String(u"a"));
  EXPECT_EQ(back.barks[2], String(u"c"));
}

TEST(ResidentRecord, TheStatsCarryTheResidentsOwnKey) {
  File ana;
  ana.writeMem();
  WriteOld(ana, 22, Huge::none, true);
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(ana);

  // Read into another resident the stored key is dropped; read before the key is set it is kept.
  File one(bytes.data(), Int(bytes.size()));
  Resident bob;
  bob.key = u"bob";
  ASSERT_TRUE(bob.load(one));
  EXPECT_EQ(bob.stats.ownerKey, String(u"bob"));
  File two(bytes.data(), Int(bytes.size()));
  Resident unkeyed;
  ASSERT_TRUE(unkeyed.load(two));
  EXPECT_EQ(unkeyed.stats.ownerKey, String(u"ana"));

  // A copy saves with its own key even after the first resident is gone.
  Resident copy;
  {
    Resident first = bob;
    copy = first;
  }
  copy.key = u"cid";
  File out;
  out.writeMem();
  ASSERT_TRUE(copy.save(out));
  out.pos(0);
  Resident back;
  ASSERT_TRUE(back.load(out));
  EXPECT_EQ(back.stats.ownerKey, String(u"cid"));
}

TEST(ResidentRecord, AShortOrForeignRecordFails) {
  File full;
  full.writeMem();
  WriteOld(full, 22);
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(full);
  // Cut before the welcome script: what was read stays, the rest keeps its defaults.
  File cut(bytes.data(), Int(bytes.size()) - 20);
  Resident r;
  EXPECT_FALSE(r.load(cut));
  EXPECT_EQ(r.name, String(u"Ana"));
  EXPECT_EQ(r.locked, 0);

  File unknown;
  unknown.writeMem();
  Put(unknown, Int(23));
  unknown.putStr(u"Resident");
  unknown.pos(0);
  Resident u;
  EXPECT_TRUE(u.load(unknown));  // reads nothing but its tag
  EXPECT_EQ(u.name, String());

  File v13;
  v13.writeMem();
  WriteOld(v13, 13);
  std::vector<Byte> b13 = Ko::Test::RewoundBytes(v13);
  File short13(b13.data(), Int(b13.size()) - 9 - 1);  // the tag and one ignored byte gone
  Resident s;
  EXPECT_FALSE(s.load(short13));
}

TEST(ResidentRecord, ACountPastTheBytesLeftFailsAndKeepsTheLists) {
  struct Case {
    Huge huge;
    Int version;
  };
  for (const Case &c : {Case{Huge::dishes, 0}, Case{Huge::songs, 14}, Case{Huge::barks, 16},
                        Case{Huge::requirements, 22}}) {
    SCOPED_TRACE(Int(c.huge));
    File f;
    f.writeMem();
    WriteOld(f, c.version, c.huge);
    f.putStr(u"Resident");
    f.pos(0);
    Resident r;
    r.favouriteDishes.New().key = u"kept";
    r.barks.add(String(u"kept"));
    r.requirements.New().name = u"kept";
    EXPECT_FALSE(r.load(f));
    EXPECT_FALSE(f.ok);
    // The lists read before the damaged one are replaced; the damaged one stays as it was.
    if (c.huge == Huge::dishes) {
      ASSERT_EQ(r.favouriteDishes.count(), 1);
      EXPECT_EQ(r.favouriteDishes[0].key, String(u"kept"));
    }
    if (c.huge == Huge::barks) {
      ASSERT_EQ(r.barks.count(), 1);
      EXPECT_EQ(r.barks[0], String(u"kept"));
    }
    ASSERT_EQ(r.requirements.count(), 1);
    EXPECT_EQ(r.requirements[0].name, String(u"kept"));
  }
}
}  // namespace
