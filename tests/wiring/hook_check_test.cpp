// The check itself, on a small struct of its own.
#include <gtest/gtest.h>

#include "wiring/hook_check.h"

namespace {
// Two functions that do nothing, for filling hooks: the tests compare the pointers and never call
// them.
void One() {}
void Two() {}

struct PairHooks {
  void (*first)() = nullptr;
  void (*second)() = nullptr;
};
// The order given here is the order in which Collect meets the members, and the tests index the
// result by it.
KO_HOOKS(PairHooks, first, second)

struct GroupHooks {
  PairHooks inner;
  void (*last)() = nullptr;
};
// inner is a hooks struct itself, so Collect goes down into it and puts "inner." before its
// members' names.
KO_HOOKS(GroupHooks, inner, last)

TEST(HookCheck, CollectNamesEveryMemberAndAGroupsMembersByPath) {
  GroupHooks h;
  h.inner.second = One;
  Wiring::Members m;
  Wiring::Collect(h, m);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].name, "GroupHooks::inner.first");
  EXPECT_EQ(m[1].name, "GroupHooks::inner.second");
  EXPECT_EQ(m[2].name, "GroupHooks::last");
  EXPECT_FALSE(m[0].filled);
  EXPECT_TRUE(m[1].filled);
  // The address is that of the field, not of the function in it, which is what lets a conflict be
  // traced to a name.
  EXPECT_EQ(m[1].address, &h.inner.second);
}

TEST(HookCheck, AFillKeepsTheFirstFunctionAndRecordsADifferentSecond) {
  PairHooks h;
  // The conflicts are counted across the whole process, so the test measures from the count it
  // finds and does not expect zero.
  Ko::Int before = Ko::HookFillConflicts();
  Ko::Fill(h.first, One);
  Ko::Fill(h.first, One);  // the same function again is no conflict
  EXPECT_EQ(Ko::HookFillConflicts(), before);
  Ko::Fill(h.first, Two);
  EXPECT_EQ(h.first, &One);
  // An assertion, because the index before is valid only once a new conflict has been recorded
  // there.
  ASSERT_EQ(Ko::HookFillConflicts(), before + 1);
  EXPECT_EQ(Ko::HookFillConflictAt(before), &h.first);
  // A lambda without captures converts to a plain function pointer, so it can fill a hook.
  Ko::Fill(h.second, [] {});
  EXPECT_NE(h.second, nullptr);
}

// pending and empty are the texts of the two lists, and faults is the full result expected, in
// order.
struct Case {
  const char *what;
  bool firstFilled, secondFilled;
  const char *pending, *empty;
  bool conflictOnFirst;
  std::vector<std::string> faults;
};

TEST(HookCheck, EachFaultIsNamedWithItsMember) {
  const char *title = "Some work";
  const Case cases[] = {
      {"all filled, nothing listed", true, true, "", "", false, {}},
      {"a null member unlisted", true, false, "", "", false,
       {"PairHooks::second is null but listed in neither pending.txt nor empty.txt"}},
      {"a null member pending", true, false, "PairHooks::second  Some work\n", "", false, {}},
      {"a null member empty on purpose", true, false, "", "PairHooks::second  nothing to do there\n", false, {}},
      {"filled but pending", true, true, "PairHooks::second  Some work\n", "", false,
       {"PairHooks::second is filled but listed in pending.txt"}},
      {"filled but empty", true, true, "", "PairHooks::first  why\n", false,
       {"PairHooks::first is filled but listed in empty.txt"}},
      {"pending for unknown work", true, false, "PairHooks::second  Other work\n", "", false,
       {"PairHooks::second in pending.txt names no known work: \"Other work\""}},
      {"listed twice", true, false, "PairHooks::second  Some work\nPairHooks::second  Some work\n", "", false,
       {"pending.txt:2: PairHooks::second is listed twice"}},
      {"in both lists", true, false, "PairHooks::second  Some work\n", "PairHooks::second  why\n", false,
       {"PairHooks::second is listed in both pending.txt and empty.txt"}},
      {"no such member", true, true, "PairHooks::third  Some work\n", "", false,
       {"PairHooks::third is listed in pending.txt but is no hook member"}},
      {"a line without a reason", true, true, "", "PairHooks::first\n", false,
       {"empty.txt:1: PairHooks::first gives no reason"}},
      {"filled by two installs", true, true, "", "", true,
       {"PairHooks::first was filled by two installs with different functions"}},
      {"filled while the mode runs", true, false, "", "PairHooks::second  while mode: the mode fills it\n", false,
       {"PairHooks::second is listed in empty.txt as filled while mode, but is null there"}},
      {"a point the test does not reach", true, false, "", "PairHooks::second  while nowhere: no\n", false,
       {"PairHooks::second in empty.txt names the point \"nowhere\", which the test does not reach",
        "PairHooks::second is listed in empty.txt as filled while nowhere, but is null there"}},
  };
  for (const Case &c : cases) {
    PairHooks h;
    if (c.firstFilled) h.first = One;
    if (c.secondFilled) h.second = Two;
    Wiring::Point play{"play", {}};
    Wiring::Collect(h, play.members);
    // The second point has both members null, so whatever a case fills is filled at play alone.
    // That is why a reason beginning "while mode:" is a fault here.
    PairHooks empty;
    Wiring::Point mode{"mode", {}};
    Wiring::Collect(empty, mode.members);
    // The mode's point sees the same members at the same addresses.
    for (size_t i = 0; i < mode.members.size(); ++i) mode.members[i].address = play.members[i].address;
    Wiring::Lists lists;
    // The name passed in is only a label for messages such as "pending.txt:2: "; no file is
    // opened.
    lists.pending = Wiring::ReadList(c.pending, "pending.txt");
    lists.empty = Wiring::ReadList(c.empty, "empty.txt");
    lists.titles = {title};
    std::vector<const void *> conflicts;
    // Stands in for a conflict that Fill would record: the address of the field, which Check looks
    // up among the collected members.
    if (c.conflictOnFirst) conflicts.push_back(&h.first);
    // The whole vector is compared, so an extra fault or a different order fails a case too. A
    // point that is not reached gives two faults: one for the unknown name and one for the member
    // being null there.
    EXPECT_EQ(Wiring::Check({play, mode}, lists, conflicts), c.faults) << c.what;
  }
}

TEST(HookCheck, AMemberFilledWhileItsModeRunsPasses) {
  // Two structs stand for the same hooks at two moments. second is null in play and filled in
  // darts, and since its reason names darts, the null in play is accepted. first needs no listing
  // because it is filled.
  PairHooks inPlay, inMode;
  inPlay.first = inMode.first = One;
  inMode.second = Two;
  Wiring::Point play{"play", {}}, mode{"darts", {}};
  Wiring::Collect(inPlay, play.members);
  Wiring::Collect(inMode, mode.members);
  Wiring::Lists lists;
  lists.empty = Wiring::ReadList("PairHooks::second  while darts: the board fills it\n", "empty.txt");
  EXPECT_TRUE(Wiring::Check({play, mode}, lists, {}).empty());
}
}  // namespace
