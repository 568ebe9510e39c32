// What a social group gives its guests on arrival, its list row and the scripted favor change.
#include <set>
#include <string>
#include <vector>

#include "game/ai/need.h"
#include "game/content/list_elm.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {
// Checks how a social group equips an arriving guest with needs and gold, how it fills its list
// row, and how a favor change spreads to the other groups. The need catalogue is shared state that
// SetUp builds after the base fixture, with just Eat and Drink unlocked here, so that needs such
// as Gamble can be shown to be skipped.
class GroupGuests : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    buildNeedCatalogue();
    for (const Char *key : {u"Eat", u"Drink"}) needCatalogue.find(String(key))->notUnlocked = 0;
  }
};

TEST_F(GroupGuests, FirstNeedsComeFromTheActiveOnesOneToSixAtATime) {
  SocialGroup &folk = Group("folk");
  folk.needs.New().set(u"Eat", 50);
  folk.needs.New().set(u"Drink", 50);
  // Its weight is 500 of 600, so it would turn up almost at once if locked needs were not left
  // out.
  folk.needs.New().set(u"Gamble", 500);  // not yet unlocked
  Guest &g = Visitor();
  std::set<size_t> counts;
  for (Int i = 0; i < 300; ++i) {
    g.needs.clear();
    // A count of 0 asks for a random number of needs, while a positive one is taken as it is. Six
    // needs from two active keys also mean that a key may repeat.
    folk.rollInitialNeeds(g, 0);
    counts.insert(size_t(g.needs.count()));
    for (const std::string &k : NeedKeys(g)) EXPECT_TRUE(k == "Eat" || k == "Drink") << k;
  }
  EXPECT_EQ(*counts.begin(), 1u);
  EXPECT_EQ(*counts.rbegin(), 6u);
  g.needs.clear();
  folk.rollInitialNeeds(g, 3);
  EXPECT_EQ(g.needs.count(), 3);

  SocialGroup &idle = Group("idle");
  idle.needs.New().set(u"Gamble", 10);
  g.needs.clear();
  idle.rollInitialNeeds(g, 2);
  EXPECT_EQ(NeedKeys(g), (std::vector<std::string>{"", ""}));  // no candidate: the empty key
  EXPECT_FALSE(g.needs[0].base);
}

TEST_F(GroupGuests, ArrivalGivesGoldInTheBudgetAndNeedsUnlessAtTheBoard) {
  SocialGroup &folk = Group("folk");
  folk.budgetMin = 5;
  folk.budgetMax = 9;
  folk.needs.New().set(u"Eat", 50);
  Guest &g = Visitor();
  std::set<Int> gold;
  for (Int i = 0; i < 200; ++i) {
    folk.initGuest(g, false);
    gold.insert(g.gold);
  }
  // Both ends of the budget can be drawn.
  EXPECT_EQ(gold, (std::set<Int>{5, 6, 7, 8, 9}));
  EXPECT_GT(g.needs.count(), 0);
  g.needs.clear();
  for (Int i = 0; i < 50; ++i) folk.initGuest(g, true);
  EXPECT_EQ(g.needs.count(), 0);
}

TEST_F(GroupGuests, TheListRowAndTheFavorChange) {
  ListElm row;
  EXPECT_FALSE(SocialGroup::toListElement(row, nullptr));
  SocialGroup &a = Group("a");
  a.title = u"Alphas";
  ASSERT_TRUE(SocialGroup::toListElement(row, &a));
  EXPECT_EQ(row.text, String(u"Alphas"));
  EXPECT_EQ(row.key, String(u"a"));

  SocialGroup &b = Group("b");
  SocialGroup &c = Group("c");
  SocialGroup &d = Group("d");
  d.locked = 1;
  SocialGroup &s = Group("s");
  s.special = 1;
  struct Case {
    const Char *group;
    Flt amount, a, b, c;
  } cases[] = {
      {u"a", 6, 16, 7, 7},       // the two other open groups share the loss
      {u"a", 200, 100, 7, 7},    // clamped: nothing else changes
      {u"b", -10, 100, 1, 7},    // clamped at 1
      {u"c", -2, 100, 2, 5},     // the others gain 1 each, kept within 1..100
      {u"s", 50, 100, 2, 5},     // special groups do not take part
      {u"nobody", 5, 100, 2, 5},
  };
  // The cases build on each other, starting from a favor of 10. Raising a by 6 costs b and c 3
  // each; later c loses 2, so a and b gain 1 each, which takes b from 1 to 2 and leaves a at its
  // cap of 100.
  for (const Case &k : cases) {
    changeFavor(k.group, k.amount);
    EXPECT_FLOAT_EQ(a.favor, k.a) << Text(k.group);
    EXPECT_FLOAT_EQ(b.favor, k.b) << Text(k.group);
    EXPECT_FLOAT_EQ(c.favor, k.c) << Text(k.group);
  }
  EXPECT_FLOAT_EQ(d.favor, 10);
  EXPECT_FLOAT_EQ(s.favor, 10);
}
}  // namespace
}  // namespace GuestTest
