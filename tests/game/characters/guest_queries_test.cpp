// The guests as a whole: counts, picks, the fight partner set against someone, the tavern's need
// multipliers and the reader of tenant entries.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/io/file.h"
#include "game/ai/fighting_module.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {

class Queries : public GuestFixture {
 protected:
  // A guest of its own resident, whose module stands ready (a brawler's defending, which may
  // attack) or at rest.
  static Guest &Fighting(const char *key, const Vec &at, bool brawler = false) {
    Guest &g = Visitor(&Person(key));
    g.skeleton.root.matrix.pos = at;
    Stance(g, brawler);
    return g;
  }
  static void Stance(Guest &g, bool brawler) {
    FightingModule &m = *g.fightingModule();
    m.current = brawler ? static_cast<FightingState *>(&m.defending) : &m.none;
    m.current->active = 1;
    m.current->canAttack = brawler ? 1 : 0;
  }
  // A worker of the profession at the point.
  static Worker &Staff(const char *profession, const Vec &at) {
    Worker &w = Workers.New();
    w.setId(UID().makeNew());
    w.professionKey = profession;
    w.skeleton.root.matrix.pos = at;
    return w;
  }
};

TEST_F(Queries, AGuardCloseByIsPreferredToAFartherBrawler) {
  Guest &target = Fighting("target", Vec(0, 0, 0));
  Guest &brawler = Fighting("brawler", Vec(4.5f, 0, 0), true);  // 10 - 4.5 + 1
  Worker &guard = Staff("guard", Vec(0, 0, 4));                 // 10 - 4 + 1
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), &guard);
  // A plain worker at 4 (weight 6) loses to the brawler.
  guard.professionKey = u"waiter";
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), &brawler);
  // The excluded one and the target itself are never chosen; the brawler's partner bonus counts.
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(&brawler), false), &guard);
  // The brawler's opponent fights the brawler back.
  Stance(brawler, false);
  FightingModule partner;
  brawler.fightingModule()->opponent.set(&partner);
  partner.opponent.set(brawler.fightingModule());  // 10 - 4.5 + 3
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), &brawler);
  // Only brawlers wanted: a plain guest weighs nothing, and the best guest at 0 gives none.
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), true), nullptr);
}

TEST_F(Queries, AWorkerTargetNeverGetsAWorker) {
  Worker &target = Staff("waiter", Vec(0, 0, 0));
  Staff("guard", Vec(0.5f, 0, 0));
  Guest &plain = Fighting("plain", Vec(1, 0, 0));
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), nullptr);
  // Only a brawler takes on a worker.
  Guest &brawler = Fighting("brawler", Vec(8, 0, 0), true);
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), &brawler);
  (void)plain;
}

TEST_F(Queries, GuestsOutOfTheFightAreSkipped) {
  Guest &target = Fighting("target", Vec(0, 0, 0));
  struct Case {
    const char *name;
    void (*set)(Guest &);
  };
  const Case cases[] = {
      {"asleep", [](Guest &g) { g.ai.state.switchTo(String(u"sleepingGuest"), false); }},
      {"fleeing", [](Guest &g) { g.ai.state.switchTo(String(u"fleeingGuest"), false); }},
      {"second kind", [](Guest &g) { g.secondKind = 1; }},
      {"knocked down", [](Guest &g) { g.awake = 0; }},
      {"down", [](Guest &g) {
         FightingModule &m = *g.fightingModule();
         m.current = &m.down;
         m.down.active = 0;
       }},
      {"stale resident", [](Guest &g) { g.resident->key = u"renamed"; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Guest &g = Fighting(c.name, Vec(1, 0, 0));
    EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), &g);
    c.set(g);
    EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), nullptr);
    g.secondKind = 1;  // out of the way of the next case
  }
  // A partner farther than 10 weighs nothing.
  Fighting("far", Vec(11, 0, 0));
  EXPECT_EQ(Guest::chooseFightPartner(TulRef<Character>(&target), TulRef<Character>(), false), nullptr);
}

TEST_F(Queries, CountsTakeOnlyGuestsWithAValidResident) {
  Group("folk");
  Guest &inside = Visitor(&Person("a", "folk"));
  inside.room = 2;
  Guest &tenant = Visitor(&Person("b", "folk"));
  tenant.rentedRoom = 1;  // between rooms
  Guest &outside = Visitor(&Person("c"));
  Guest &stale = Visitor(&Person("d", "folk"));
  stale.room = 2;
  for (Guest *g : {&inside, &tenant, &outside, &stale}) g->resident->visiting = 1;
  stale.resident->key = u"renamed";

  EXPECT_EQ(Guest::count(), 4);
  EXPECT_EQ(Guest::countPresent(String()), 2);
  EXPECT_EQ(Guest::countVisiting(String()), 1);
  EXPECT_EQ(Guest::countPresent(String(u"folk")), 2);
  EXPECT_EQ(Guest::countPresent(String(u"nobles")), 0);
  // Not yet arrived: not present.
  tenant.resident->visiting = 0;
  EXPECT_EQ(Guest::countPresent(String()), 1);

  EXPECT_EQ(Guest::randomGuest(String(u"nobles")), nullptr);
  for (int i = 0; i < 30; ++i) {
    Guest *g = Guest::randomGuest(String(u"folk"));
    EXPECT_TRUE(g == &inside || g == &tenant);
  }
  Guests.clear();
  EXPECT_EQ(Guest::randomGuest(String()), nullptr);
}

TEST_F(Queries, PatronsAreCountedAndPickedWhenFreeToVisit) {
  Resident &home = Person("a");
  home.patron = 1;
  home.returnUntil = 200;
  Resident &here = Person("b");
  here.patron = 1;
  here.visiting = 1;
  here.returnUntil = 200;
  Person("c");
  EXPECT_EQ(Guest::patronCount(), 2);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Guest::randomFreePatron(), &home);
  here.patron = 0;
  home.locked = 1;
  EXPECT_EQ(Guest::randomFreePatron(), nullptr);
}

TEST_F(Queries, TheTavernsMultipliersScaleTheNeedWeights) {
  Memc<WeightedName> needs;
  needs.New().name = u"Eat";
  needs[0].weight = 3;
  needs.New().name = u"Drink";
  needs[1].weight = 0.5f;
  Guest::applyTavernMultipliers(needs);
  EXPECT_FLOAT_EQ(needs[0].weight, 3 * tavernState.advertFactor(String(u"Eat")));
  EXPECT_FLOAT_EQ(needs[1].weight, 0.5f * tavernState.advertFactor(String(u"Drink")));
}

// Tenant entry lists --------------------------------------------------------------------------------

Requirement Entry(const char *name, Int kind) {
  Requirement r;
  r.text = u"wants";
  r.name = name;
  r.kind = kind;
  r.value = 2.5f;
  return r;
}

// A count and the entries as their writer puts them; a broken entry has its end tag cut.
void WriteList(File &f, UInt count, const std::vector<Requirement> &entries, int broken = -1) {
  f.writeMem();
  f.putUInt(count);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (int(i) != broken) {
      entries[i].save(f);
      continue;
    }
    File one;
    one.writeMem();
    entries[i].save(one);
    std::vector<Byte> bytes(size_t(one.size()));
    one.pos(0);
    one.get(bytes.data(), Long(bytes.size()));
    bytes[bytes.size() - 2] ^= 0x55;  // the end tag no longer matches
    f.put(bytes.data(), Long(bytes.size()));
  }
  f.pos(0);
}

TEST_F(Queries, ATenantListReadsBackAndAnyBrokenEntryEmptiesIt) {
  const std::vector<Requirement> three = {Entry("beds", 0), Entry("bath", 1), Entry("quiet", 4)};
  Memc<Requirement> list;
  File f;
  WriteList(f, 3, three);
  ASSERT_TRUE(Guest::readTenantEntries(list, f));
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(Text(list[2].name), "quiet");
  EXPECT_EQ(list[1].kind, 1);
  EXPECT_FLOAT_EQ(list[0].value, 2.5f);

  struct Case {
    const char *name;
    UInt count;
    int broken;
  };
  const Case cases[] = {
      {"a failing second entry", 3, 1},
      {"fewer entries than counted", 4, -1},
      {"a count of 2^31 - 1", 0x7fffffffu, -1},
      {"the largest count", 0xffffffffu, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteList(f, c.count, three, c.broken);
    list.New() = Entry("left over", 0);
    EXPECT_FALSE(Guest::readTenantEntries(list, f));
    EXPECT_EQ(list.count(), 0);
  }
  // A huge count fails before the list grows at all.
  WriteList(f, 0x7fffffffu, three);
  Memc<Requirement> fresh;
  EXPECT_FALSE(Guest::readTenantEntries(fresh, f));
  EXPECT_EQ(fresh.capacity(), 0u);
  // Nothing at all is no list either.
  File empty;
  empty.writeMem();
  empty.pos(0);
  EXPECT_FALSE(Guest::readTenantEntries(list, empty));
}
}  // namespace
}  // namespace GuestTest
