// The prototype table and the registry that finds prototypes by key.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "game/ai/actions/action_registry.h"
#include "tests/game/characters/test_character.h"

namespace {
// Compares addresses, so the answer is the class of the row that now serves the prototype. A
// pointer outside the table and a null pointer get texts of their own, which lets a failed
// expectation print a readable name instead of an address.
std::string ClassOf(const ActionBase *proto) {
  for (Ko::Int i = 0; i < ActionPrototypeCount; ++i)
    if (&actionPrototype(i) == proto) return ActionTable[i].className;
  return proto ? "(not a table prototype)" : "(none)";
}

// The class names of the rows whose prototype satisfies the test.
template <typename F> std::set<std::string> ClassesWhere(F test) {
  // A set, so the order of the rows does not matter, and an expected list has to match exactly: a
  // row that gains or loses the setting fails the test.
  std::set<std::string> names;
  for (Ko::Int i = 0; i < ActionPrototypeCount; ++i)
    if (test(actionPrototype(i))) names.insert(ActionTable[i].className);
  return names;
}

TEST(ActionPrototypes, IconsComeInSharedGroups) {
  std::map<Ko::Int, Ko::UID> groups;
  std::set<std::string> ids;
  Ko::Int with_icon = 0;
  for (Ko::Int i = 0; i < ActionPrototypeCount; ++i) {
    const ActionRow &row = ActionTable[i];
    const ActionBase &proto = actionPrototype(i);
    // Checked both ways: group 0 must go with an invalid icon, any other group with a valid one.
    EXPECT_EQ(proto.icon.valid(), row.iconGroup != 0) << row.className;
    if (!row.iconGroup) continue;
    ++with_icon;
    // emplace leaves an existing entry alone, so `it` holds the icon of the group's first row and
    // each later row is compared with that one.
    auto [it, added] = groups.emplace(row.iconGroup, proto.icon);
    EXPECT_TRUE(it->second == proto.icon) << row.className << " differs from its group's icon";
    // The raw bytes of the id are the set's key, taken once per group. 46 groups with 46 different
    // byte strings mean that no two groups share an icon.
    if (added) ids.insert(std::string(reinterpret_cast<const char *>(&proto.icon), sizeof(Ko::UID)));
  }
  EXPECT_EQ(ActionPrototypeCount, 164);
  // 100 of the 164 rows carry an icon, so the other 64 have group 0. These counts change with the
  // table.
  EXPECT_EQ(with_icon, 100);
  EXPECT_EQ(groups.size(), 46u);
  EXPECT_EQ(ids.size(), 46u);  // one image per group
}

TEST(ActionPrototypes, SettingsThatSingleKindsChange) {
  EXPECT_EQ(ClassesWhere([](const ActionBase &p) { return p.duration == 0.0f; }),
            (std::set<std::string>{"Action_GoToMap", "Action_GuestGoToMap", "Action_Vanish", "Action_Vomit"}));
  EXPECT_EQ(ClassesWhere([](const ActionBase &p) { return p.runsWhileDown != 0; }), (std::set<std::string>{"Action_Die"}));
  EXPECT_EQ(ClassesWhere([](const ActionBase &p) { return p.runsWhileInactive != 0; }),
            (std::set<std::string>{"Action_PassOutGettingUp"}));
  // Class names are compared as the table spells them, "Geust" included, so a spelling changed on
  // one side alone fails here.
  EXPECT_EQ(ClassesWhere([](const ActionBase &p) { return p.noStuckPass != 0; }),
            (std::set<std::string>{"ActionGeust_FindCounter"}));
  std::set<std::string> no_retry;
  for (Ko::Int i = 0; i < ActionPrototypeCount; ++i) {
    const ActionBase &p = actionPrototype(i);
    EXPECT_EQ(p.experience, 25);
    EXPECT_FLOAT_EQ(p.value, 0.45f);
    EXPECT_EQ(p.dropsCarried, 0);
    // Rows without a retry are collected by key, not by class name. Every other row must hold 2,
    // so a third value fails as well.
    if (p.retryLimit == 0) {
      std::string key;
      // Narrowing character by character is enough because the expected keys are plain ASCII.
      for (Ko::Int c = 0; c < p.key.length(); ++c) key += char(p.key()[c]);
      no_retry.insert(key);
    } else {
      EXPECT_EQ(p.retryLimit, 2) << ActionTable[i].className;
    }
  }
  EXPECT_EQ(no_retry, (std::set<std::string>{"complateOrder", "entertain", "getOrder", "gossip"}));
  // A row that sets a few fields keeps the defaults for the rest.
  const ActionBase *put = findActionClass("Action_PutDown");
  // ASSERT rather than EXPECT: a missing row ends the test here, before the null pointer is read.
  ASSERT_NE(put, nullptr);
  EXPECT_FLOAT_EQ(put->duration, 0.001f);
  EXPECT_EQ(put->walksToTarget, 0);
  EXPECT_FALSE(put->icon.valid());
  const ActionBase *repair = findActionClass("Action_Repair");
  ASSERT_NE(repair, nullptr);
  EXPECT_TRUE(Ko::Equal(repair->toolName, u"hammer", true));
  EXPECT_FLOAT_EQ(repair->duration, 48.0f);
}

// A second build must start over or replace entries, not add to them. The map holds 141 entries
// for 164 prototypes, so not every row has an entry of its own: "cheers" below has none.
TEST(ActionRegistry, BuildsTheSameMapTwice) {
  buildActionRegistry();
  buildActionRegistry();
  EXPECT_EQ(actionRegistry.count(), 141);
  // Several keys may lead to one prototype, as "Smoke" and "guestSmoke" do. A key without an entry
  // must give null, not some default kind.
  const struct {
    const Ko::Char *key;
    const char *expected;  // null: no entry
  } cases[] = {
      {u"Vanish", "Action_Vanish"},
      {u"vanish", "Action_Vanish"},
      {u"BeingCaught", "Action_CriminalWaitForGettingCaught"},
      {u"", "Action_DoNothing"},
      {u"doNothing", "Action_DoNothing"},
      {u"beeTakeCare", "Action_BeeTakeCare"},
      {u"putDown", "Action_PutDown"},
      {u"Smoke", "ActionGeust_Smoke"},
      {u"guestSmoke", "ActionGeust_Smoke"},
      {u"leave", "ActionGuest_Leave"},
      {u"massage", "ActionVedeta_Massage"},
      {u"cheers", nullptr},
      {u"dying", nullptr},
      {u"reactDestr", nullptr},
  };
  for (const auto &c : cases) {
    const ActionBase *found = findAction(Ko::String(c.key));
    if (c.expected)
      EXPECT_EQ(ClassOf(found), c.expected) << "key " << Ko::String8(Ko::String(c.key))();
    else
      EXPECT_EQ(found, nullptr) << "key " << Ko::String8(Ko::String(c.key))();
  }
}

// A row whose kind never registered keeps its placeholder, which logs and fails.
TEST(ActionRegistry, AnUnbuiltKindLogsAndFails) {
  UnbuiltAction unbuilt;
  // The placeholder made here belongs to no row, so its class name is set by hand. The logged line
  // ends with that name.
  unbuilt.className = ActionTable[0].className;
  TestCharacter chr;
  chr.setId(Ko::UID().makeNew());
  Action action;
  action.owner.set(&chr);
  action.prototype = &unbuilt;
  // The failure is reported twice: by the return value and by one line in the owner's log. finish
  // still answers true.
  EXPECT_FALSE(unbuilt.perform(action));
  ASSERT_EQ(chr.log.count(), 1);
  EXPECT_TRUE(Ko::Equal(chr.log[0], Ko::String(u"Action not built: ") + Ko::String(Ko::String8(ActionTable[0].className)), true));
  EXPECT_TRUE(unbuilt.finish(action));
}

// A kind registered over a row takes the row's settings at once, and the row serves it.
class BuiltKind : public ActionBase {
 public:
  Ko::Bool perform(Action &) const override { return true; }
  Ko::Bool finish(Action &) const override { return true; }
};

TEST(ActionRegistry, ABuiltKindTakesOverItsRow) {
  buildActionRegistry();
  const ActionRow &row = ActionTable[1];
  // The row points at this very object, as the address checks below show, so it must live as long
  // as it is registered. Static storage sees to that.
  static BuiltKind kind;
  // Taken before the new kind is registered, since afterwards the row no longer leads to the old
  // one.
  const ActionBase *before = findActionClass(row.className);
  // Registering writes the row's settings into `kind`, whose own fields were never set here. The
  // duration, key and walking flag below can only have come from the row.
  registerActionKind(row.className, kind);
  EXPECT_EQ(findActionClass(row.className), &kind);
  EXPECT_EQ(&actionPrototype(1), &kind);
  EXPECT_FLOAT_EQ(kind.duration, row.duration);
  EXPECT_TRUE(Ko::Equal(kind.key, row.key, true));
  EXPECT_EQ(kind.walksToTarget, row.walksToTarget);
  // Back to the game's own kind for the other tests.
  registerActionKind(row.className, const_cast<ActionBase &>(*before));
  buildActionRegistry();
  EXPECT_EQ(findActionClass(row.className), before);
}
}  // namespace
