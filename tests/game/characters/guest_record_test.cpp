// The guest part after the character record: a round trip, what each older version leaves or
// rebuilds, the entrance and resident looked up at once, a stale resident, and damaged entries.
#include <string>
#include <vector>

#include "game/ai/record_io.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/save_game.h"
#include "support/file_bytes.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

namespace ChrTest {
namespace {
using AIRecord::Put;

using Ko::Test::Text;

class GuestRecord : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    // The entrance the records name, in the list the game looks it up in.
    Portals.clear();
    portal = &Portals.New();
    portal->setId(UID().makeNew());
    Resident &r = *scenario.residents.getOrCreate(String(u"mira"));
    r.key = u"mira";
  }
  void TearDown() override {
    scenario.residents.clear();
    Portals.clear();
    BodyTest::TearDown();
  }

  Guest &filled() {
    Guest &g = make<Guest>();
    g.entrance.set(portal);
    g.kind = u"bard";
    g.timeLeft = 5.5f;
    g.mood = 12;
    g.rentedRoom = 2;
    g.defaultState = u"rent";
    g.savedInt = 7;
    g.secondKind = 1;
    g.gold = 40;
    g.resident = scenario.residents.find(String(u"mira"));
    g.residentKey = u"mira";
    g.clothesVariation = 3;
    g.thirdVariation = 2;
    g.order.id = UID(3u, 1u, 4u, 1u);
    g.fromAdvert = 1;
    g.tenancyLocked = 1;
    g.requirements.tenantValue3 = -4;
    g.requirements.needs.clear();  // the set-up's table of a new guest, for one entry
    g.requirements.needs.New().key = u"Toilet";
    g.requirements.needs[0].weight = 33;
    g.requirements.isSetUp = 1;
    g.requirements.lastComplaint = 90;  // never stored
    for (Int i = 0; i < 2; ++i) {
      Requirement &e = g.tenantEntries.New();
      e.name = i ? u"beds" : u"clean";
      e.kind = i + 1;
      e.value = 40;
    }
    return g;
  }

  std::vector<Byte> saved(Guest &g) {
    File f;
    f.writeMem();
    EXPECT_TRUE(g.save(f));
    return Ko::Test::FileBytes(f);
  }

  // The character record, then the guest part as the writer of that version wrote it.
  std::vector<Byte> fixture(Int v, const UID &entrance, UInt entries = 1, const Char *entryTag = u"Requirement") {
    Guest &src = make<Guest>();
    File f;
    f.writeMem();
    EXPECT_TRUE(src.Character::save(f));
    Put(f, v);
    Put(f, entrance);
    f.putStr(u"lady");
    Put(f, Flt(3));
    Put(f, Flt(-2));
    Put(f, Int(4));
    if (v >= 2) f.putStr(u"rent");
    Put(f, Int(9));
    Put(f, Byte(1));
    Put(f, Int(15));
    f.putStr(u"mira");
    if (v >= 3) {
      f.putUID(UID());
      Put(f, Int(5));
      f.putUID(UID());
      Put(f, Int(6));
    }
    Put(f, UID(2u, 7u, 1u, 8u));
    if (v >= 5) {  // a module record without fields
      Put(f, Int(0));
      f.putStr(u"fightingModule");
    }
    if (v >= 4) Put(f, Byte(1));
    if (v >= 9) {
      // The requirements' own record.
      Requirements r;
      r.tenantValue2 = 1.5f;
      Need &eat = r.needs.New();
      eat.key = u"Eat";
      eat.weight = 22;
      r.isSetUp = 1;
      r.lastTenantCheck = 7;
      EXPECT_TRUE(r.save(f));
    } else if (v >= 6) {
      // Earlier saves kept only a version and the tag here.
      Put(f, Int(1));
      f.putStr(u"Tenant");
    }
    if (v >= 7) Put(f, Byte(1));
    if (v >= 8) {
      f.putUInt(entries);
      if (entries == 1) {
        Put(f, Int(4));
        for (const Char *t : {u"Clean", u"clean", u""}) f.putStr(t);
        Put(f, Flt(50));
        Put(f, Int(5));
        Put(f, UID());
        f.putStr(entryTag);
      }
    }
    f.putStr(u"Guest");
    return Ko::Test::FileBytes(f);
  }

  Portal *portal = nullptr;
};

Bool Load(Guest &g, const std::vector<Byte> &bytes, Long *end = nullptr) {
  File f(bytes.data(), Int(bytes.size()));
  const Bool ok = g.load(f);
  if (end) *end = f.pos();
  return ok;
}

TEST_F(GuestRecord, ARoundTripKeepsTheVisitAndFindsTheEntranceAtOnce) {
  Guest &g = filled();
  const std::vector<Byte> bytes = saved(g);
  Guest back;
  Long end = 0;
  ASSERT_TRUE(Load(back, bytes, &end));
  EXPECT_EQ(end, Long(bytes.size()));
  EXPECT_EQ(back.entrance.get(), portal);
  EXPECT_EQ(Text(back.kind), "bard");
  EXPECT_FLOAT_EQ(back.timeLeft, 5.5f);
  EXPECT_FLOAT_EQ(back.mood, 12);
  EXPECT_EQ(back.rentedRoom, 2);
  EXPECT_EQ(Text(back.defaultState), "rent");
  EXPECT_EQ(back.savedInt, 7);
  EXPECT_EQ(back.secondKind, 1);
  EXPECT_EQ(back.gold, 40);
  EXPECT_EQ(back.validResident(), g.resident);
  EXPECT_EQ(back.clothesVariation, 3);
  EXPECT_EQ(back.thirdVariation, 2);
  EXPECT_EQ(back.order.id, g.order.id);
  EXPECT_EQ(back.order.ptr, nullptr);
  EXPECT_EQ(back.fromAdvert, 1);
  EXPECT_EQ(back.tenancyLocked, 1);
  ASSERT_EQ(back.tenantEntries.count(), 2);
  EXPECT_EQ(Text(back.tenantEntries[1].name), "beds");
  EXPECT_EQ(back.tenantEntries[1].kind, 2);
  // The stored levels, not fresh ones of a new set-up.
  EXPECT_FLOAT_EQ(back.requirements.tenantValue3, -4);
  ASSERT_EQ(back.requirements.needs.count(), 1);
  EXPECT_EQ(Text(back.requirements.needs[0].key), "Toilet");
  EXPECT_FLOAT_EQ(back.requirements.needs[0].weight, 33);
  EXPECT_EQ(back.requirements.isSetUp, 1);
  EXPECT_FLOAT_EQ(back.requirements.lastComplaint, 0);
  // The character part came along.
  EXPECT_EQ(back.id(), g.id());
}

TEST_F(GuestRecord, OlderVersionsLeaveWhatTheyLackAndRebuildTheRequirements) {
  struct Case {
    Int version;
    const char *state;
    Int clothes;
    Byte advert, locked;
    Int entries, setups;
  };
  const Case cases[] = {
      {1, "", 0, 0, 0, 0, 1},     {2, "rent", 0, 0, 0, 0, 1}, {3, "rent", 5, 0, 0, 0, 1},
      {4, "rent", 5, 1, 0, 0, 1}, {5, "rent", 5, 1, 0, 0, 1}, {6, "rent", 5, 1, 0, 0, 0},
      {7, "rent", 5, 1, 1, 0, 0}, {8, "rent", 5, 1, 1, 1, 0}, {9, "rent", 5, 1, 1, 1, 0},
  };
  for (const Case &k : cases) {
    const std::vector<Byte> bytes = fixture(k.version, portal->id());
    Guest g;
    Long end = 0;
    ASSERT_TRUE(Load(g, bytes, &end)) << k.version;
    EXPECT_EQ(end, Long(bytes.size())) << k.version;
    EXPECT_EQ(Text(g.kind), "lady") << k.version;
    EXPECT_EQ(g.gold, 15) << k.version;
    EXPECT_EQ(g.rentedRoom, 4) << k.version;
    EXPECT_EQ(g.validResident(), scenario.residents.find(String(u"mira"))) << k.version;
    // The character record's own default state stands where the part has none.
    if (k.version >= 2) {
      EXPECT_EQ(Text(g.defaultState), k.state) << k.version;
    }
    EXPECT_EQ(g.clothesVariation, k.clothes) << k.version;
    EXPECT_EQ(g.fromAdvert, k.advert) << k.version;
    EXPECT_EQ(g.tenancyLocked, k.locked) << k.version;
    EXPECT_EQ(g.tenantEntries.count(), k.entries) << k.version;
    // Only the requirements' own record brings the stored tenant needs; the oldest versions set
    // them up afresh for the resident, versions 6 to 8 leave the defaults.
    if (k.version >= 9) {
      EXPECT_EQ(g.requirements.needs.count(), 1) << k.version;
    } else if (k.setups) {
      EXPECT_EQ(g.requirements.needs.count(), 6) << k.version;  // the table for a non-bard
    } else {
      EXPECT_EQ(g.requirements.needs.count(), 0) << k.version;
    }
    EXPECT_EQ(g.requirements.isSetUp, k.version >= 9 || k.setups ? 1 : 0) << k.version;
    EXPECT_FLOAT_EQ(g.requirements.tenantValue2, k.version >= 9 ? 1.5f : 0) << k.version;
  }
}

TEST_F(GuestRecord, AnUnknownEntranceOrResidentLoadsWithoutThem) {
  scenario.residents.clear();
  ScriptTest::LogCapture log;
  Guest g;
  ASSERT_TRUE(Load(g, fixture(8, UID(7u, 7u, 7u, 7u))));
  EXPECT_FALSE(g.entrance.valid());
  EXPECT_FALSE(g.entrance.storedId().valid());
  EXPECT_EQ(g.resident, nullptr);
  EXPECT_FALSE(g.residentKey.is());
  EXPECT_EQ(log.count("WARRINING: Invalid Resident"), 1);
}

TEST_F(GuestRecord, NoEntriesStoreASingleCountByte) {
  Guest &g = filled();
  g.tenantEntries.clear();
  const std::vector<Byte> bytes = saved(g);
  // The tenancy lock, the count 0, then the tag.
  File t;
  t.writeMem();
  Put(t, Byte(1));
  Put(t, Byte(0));
  t.putStr(u"Guest");
  const std::vector<Byte> expected = Ko::Test::FileBytes(t);
  ASSERT_GT(bytes.size(), expected.size());
  EXPECT_EQ(std::vector<Byte>(bytes.end() - Long(expected.size()), bytes.end()), expected);
}

TEST_F(GuestRecord, AStaleResidentSavesAnEmptyKeyAndTheNextGuestStillReads) {
  Guest &stale = filled();
  Guest &next = filled();
  next.gold = 99;
  // The resident now holds another key: the stale guest must not bind to whoever has it.
  scenario.residents.getOrCreate(String(u"anna"))->key = u"anna";
  Resident *r = scenario.residents.find(String(u"mira"));
  r->key = u"anna";
  File f;
  f.writeMem();
  ASSERT_TRUE(stale.save(f));
  r->key = u"mira";
  ASSERT_TRUE(next.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  ScriptTest::LogCapture log;
  Guest a, b;
  File in(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(a.load(in));
  EXPECT_EQ(a.resident, nullptr);
  EXPECT_EQ(log.count("WARRINING: Invalid Resident"), 1);
  ASSERT_TRUE(b.load(in));
  EXPECT_EQ(b.gold, 99);
  EXPECT_EQ(b.validResident(), r);
  EXPECT_EQ(in.pos(), in.size());
}

TEST_F(GuestRecord, DamagedEntriesAndCutRecords) {
  {
    // An entry that fails is dropped with the rest; the guest reads.
    ScriptTest::LogCapture log;
    Guest g;
    ASSERT_TRUE(Load(g, fixture(8, portal->id(), 1, u"Requiremenx")));
    EXPECT_EQ(g.tenantEntries.count(), 0);
    EXPECT_EQ(g.gold, 15);
  }
  {
    // A count the bytes cannot hold fails before anything is made.
    ScriptTest::LogCapture log;
    Guest g;
    EXPECT_FALSE(Load(g, fixture(8, portal->id(), 0x7fffffffu)));
    EXPECT_EQ(g.tenantEntries.count(), 0);
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: Guest"), 1);
  }
  const std::vector<Byte> whole = saved(filled());
  for (Long cut : {Long(whole.size()) - 1, Long(whole.size()) - 40, Long(whole.size()) - 70}) {
    ScriptTest::LogCapture log;
    Guest g;
    EXPECT_FALSE(Load(g, std::vector<Byte>(whole.begin(), whole.begin() + cut))) << cut;
    EXPECT_GE(log.count("WARRINING: Loading failed at data: Guest"), 1) << cut;
  }
}

TEST_F(GuestRecord, TheGuestRowMakesTheListAnewAndReadsEveryGuest) {
  installGuestRecords();
  SaveListRow &row = gameStateRows.guests;
  ASSERT_TRUE(row.filled());
  Guests.clear();
  Guests.New();
  Guests.New();
  row.resize(1);
  EXPECT_EQ(row.count(), 1);
  const std::vector<Byte> bytes = saved(filled());
  File f(bytes.data(), Int(bytes.size()));
  EXPECT_TRUE(row.load(0, f));
  EXPECT_EQ(Guests[0].gold, 40);
  Guests.clear();
  gameStateRows.guests = SaveListRow();
}
}  // namespace
}  // namespace ChrTest
