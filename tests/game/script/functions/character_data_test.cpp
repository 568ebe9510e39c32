// The current character's data as scripts read and set it: resident texts, kind, position,
// level, flags, drunkenness and injury, named values and the adventurer attributes.
#include <gtest/gtest.h>

#include "character_functions_support.h"
#include "game/objects/game_object.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;

// Reads and sets the data of the selected character through scripts and compares the typed results
// with the fields behind them. Select chooses a guest, a worker or nobody, and Results lists what
// a call returned, with f:, i:, b: or s: for its type. Where a function does not serve the
// selected kind, it answers with a default, hands its argument back or returns nothing, and the
// tests pin which.
class ScriptData : public Fixture {};

TEST_F(ScriptData, EachFunctionAnswersForTheCharacterKindsItServes) {
  Resident &twin = *first->resident;
  twin.nation = u"Sambria";
  twin.homePlace = u"mill";
  // One number and one string, so that ChrVar has to answer with the type that was stored.
  first->variables.getOrCreate(u"coins")->set(Flt(4.5f));
  first->variables.getOrCreate(u"said")->set(String(u"hello"));
  static_cast<ChrBase *>(first)->male = 0;
  cook->level = 3;
  // The rows run in order and build on each other: ChrHurtLevel() reads the 0.5 set one row
  // before. ChrSpecial gives a single space for nobody or a worker, but an empty text for a guest
  // with nothing special. ChrData hands an unknown name back as a string, and 'X' gives 2, the
  // guest's x position.
  struct Case {
    ChrBase *who;
    const char *call;
    Strings results;
  } cases[] = {
      {nullptr, "ChrName()", {"s:"}},
      {nullptr, "ChrSpecial()", {"s: "}},
      {nullptr, "ChrData('foo')", {}},
      {nullptr, "getChrRoomId()", {"i:-1"}},
      {nullptr, "WorkerLevel()", {"i:-1"}},
      {nullptr, "ChrDrunkLevel()", {"f:0"}},
      {nullptr, "ChrTenant(true)", {"b:true"}},
      {first, "ChrName()", {"s:Tam"}},
      {first, "ChrIcon()", {"s:portrait.default"}},
      {first, "ChrNation()", {"s:Sambria"}},
      {first, "ChrHomeLocation()", {"s:mill"}},
      {first, "ChrResidentKey()", {"s:twin"}},
      {first, "ChrSocialGroup()", {"s:folk"}},
      {first, "ChrSpecial()", {"s:"}},
      {tenant, "ChrSpecial()", {"s:lady"}},
      {cook, "ChrSpecial()", {"s: "}},
      {cook, "ChrNation()", {"s:"}},
      {first, "ChrData('foo')", {"s:foo"}},
      {first, "ChrData('X')", {"f:2"}},
      {first, "ChrData('male')", {"b:false"}},
      {first, "ChrData('level')", {"s:level"}},  // not a worker: the name back
      {cook, "ChrData('level')", {"f:3"}},
      {cook, "WorkerLevel()", {"i:3"}},
      {first, "WorkerLevel()", {"i:-1"}},
      {tenant, "getChrRoomId()", {"i:" + std::to_string(room->id)}},
      {first, "getChrRoomId()", {"i:-1"}},
      {first, "ChrVar('coins')", {"f:4.5"}},
      {first, "ChrVar('said')", {"s:hello"}},
      {first, "ChrVar('none')", {}},
      {first, "ChrTenant()", {"b:false"}},
      {first, "ChrTenant(1)", {"b:true"}},
      {cook, "ChrTenant(true)", {"b:true"}},  // not a guest: the argument back
      {cook, "WorkerEternal(true)", {"b:true"}},
      {cook, "WorkerEternal()", {"b:true"}},
      {first, "WorkerEternal()", {"b:false"}},
      {first, "ChrDrunkLevel(0.25)", {"f:0.25"}},
      {first, "ChrHurtLevel(0.5)", {"f:0.5"}},
      {first, "ChrHurtLevel()", {"f:0.5"}},
  };
  for (const Case &c : cases) {
    Select(c.who);
    EXPECT_EQ(Results(c.call), c.results) << c.call;
  }
  // Setting the tenant flag on a guest is stored in the resident, not in the guest.
  EXPECT_EQ(twin.tenant, 1);
  EXPECT_EQ(cook->eternal, 1);
  EXPECT_EQ(first->hurtLevel, 0.5f);
}

TEST_F(ScriptData, NoCharacterOrNoArgumentLeavesNothingOnTheStack) {
  Select(nullptr);
  EXPECT_EQ(Count("ChrPos()"), 0);
  EXPECT_EQ(Count("IsChrSitting(1)"), 0);
  Select(first);
  // The position comes back as three separate values, x, y and z.
  EXPECT_EQ(Results("ChrPos()"), (Strings{"f:2", "f:0", "f:2"}));
  EXPECT_EQ(Count("IsChrSitting()"), 0);
  // The argument has to be there but its value does not matter: 1 here and 'x' below are both
  // accepted.
  EXPECT_EQ(Results("IsChrSitting(1)"), (Strings{"i:0"}));
  GameObject &bench = tavern->object(Vec(2, 0, 2), {u"Seats"});
  // Using an object tagged as a seat is what counts as sitting, and the answer turns from 0 to 1.
  first->usedObject.set(&bench);
  EXPECT_EQ(Results("IsChrSitting('x')"), (Strings{"i:1"}));
}

TEST_F(ScriptData, TheTwoAttributeSettersStoreInDifferentOrders) {
  Resident &lady = *tenant->resident;
  Select(tenant);
  Run("ChrSetAttributes(1, 2, 3, 4, 5)");
  // A reference, so the later checks see what the second setter writes.
  const FavoriteFood &s = lady.stats;
  // The first argument goes to stat5, the fourth to stat1 and the fifth to stat4; the second and
  // third keep their places. SetAdventurerAttr stores its numbers in plain order and finds the
  // resident by key.
  EXPECT_EQ((std::vector<Flt>{s.stat1, s.stat2, s.stat3, s.stat4, s.stat5}), (std::vector<Flt>{4, 2, 3, 5, 1}));
  Run("SetAdventurerAttr('lady1', 1, 2, 3, 4, 5)");
  EXPECT_EQ((std::vector<Flt>{s.stat1, s.stat2, s.stat3, s.stat4, s.stat5}), (std::vector<Flt>{1, 2, 3, 4, 5}));
  // Too few numbers, or an unknown key, change nothing.
  Run("ChrSetAttributes(9, 9, 9, 9) SetAdventurerAttr('lady1', 9, 9, 9, 9) SetAdventurerAttr('nobody', 9, 9, 9, 9, 9)");
  EXPECT_EQ((std::vector<Flt>{s.stat1, s.stat2, s.stat3, s.stat4, s.stat5}), (std::vector<Flt>{1, 2, 3, 4, 5}));
}

TEST_F(ScriptData, AGuestWithoutAResidentIsLoggedAndCountsAsNoGuest) {
  ScriptTest::LogCapture log;
  first->resident = nullptr;
  Select(first);
  EXPECT_EQ(Results("ChrSpecial()"), (Strings{"s: "}));
  EXPECT_EQ(Results("ChrTenant(true)"), (Strings{"b:true"}));
  // One line for each of the two calls; the text is matched exactly as the game spells it.
  EXPECT_EQ(log.count("WARRINING: NULL POINTER ERROR"), 2);
  // A resident whose key changed is stale, yet still a guest's.
  Select(second);
  second->resident->key = u"moved";
  // An empty text and not the single space, because the character still counts as a guest.
  EXPECT_EQ(Results("ChrSpecial()"), (Strings{"s:"}));
  EXPECT_EQ(Results("ChrResidentKey()"), (Strings{"s:"}));
}
}  // namespace
