// The developer's resource list and the object group tip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/content/scenario.h"
#include "game/gui/object_group_tip.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

// Fills the global scenario with a few entries and checks what two developer-side views make of
// them. The tip tests call objectGroupTipIcons directly and compare the returned entries and
// squares. The resource tests create the real window and read its rows after refresh. Since both
// fixtures write to the shared scenario, each TearDown empties what its SetUp added.
class ObjectGroupTip : public ::testing::Test {
 protected:
  void SetUp() override {
    add(u"stool", u"Seats", 0);
    add(u"bench", u" tables , Seats ", 0);
    add(u"throne", u"seats", 1);  // offered by a location
    add(u"barrel", u"storage", 0);
    add(u"chair", u"Seats,tables", 0);
  }
  void TearDown() override { scenario.furniture.clear(); }
  static void add(const Char *key, const Char *groups, Byte locked) {
    ObjectBase &o = scenario.furniture.New();
    o.key = key;
    o.groups = groups;
    o.locked = locked;
  }
  static std::vector<std::string> keys(const Memc<ObjectGroupTipIcon> &icons) {
    std::vector<std::string> out;
    for (const ObjectGroupTipIcon &t : icons) out.push_back(Text8(t.entry->key));
    return out;
  }
  Memc<ObjectGroupTipIcon> icons;
};

TEST_F(ObjectGroupTip, MatchesTrimmedGroupNamesInReverseCatalogueOrder) {
  struct Case {
    const Char *group;
    Bool skipSpecial;
    std::vector<std::string> keys;
  };
  // Expected keys run from the last entry added to the first. With skipSpecial true the throne
  // drops out because its locked byte is 1, while the barrel is in neither group asked for.
  const Case cases[] = {
      {u"seats", false, {"chair", "throne", "bench", "stool"}},
      {u"Seats", true, {"chair", "bench", "stool"}},
      {u"TABLES", true, {"chair", "bench"}},
      {u"kitchen", false, {}},
      {u"", false, {}},
  };
  for (const Case &c : cases) {
    // The one icons container serves every case, so the "kitchen" case also shows that a call
    // discards the two icons left by "TABLES".
    objectGroupTipIcons(Vec2(0, 0), String(c.group), c.skipSpecial, icons);
    EXPECT_EQ(keys(icons), c.keys) << Text8(String(c.group));
  }
}

TEST_F(ObjectGroupTip, SquaresSitInARowCentredUnderTheCursor) {
  scenario.furniture.clear();
  add(u"a", u"g", 0);
  add(u"b", u"g", 0);
  add(u"c", u"g", 0);
  const Vec2 cursor(0.5f, -0.25f);
  objectGroupTipIcons(cursor, String(u"g"), true, icons);
  ASSERT_EQ(icons.count(), 3);
  // Three touching squares 0.2 wide span x 0.1 to 0.7, and their middle, 0.4, is half a square
  // left of the cursor's 0.5. The centres sit 0.2 lower than the cursor: -0.25 - 0.2 = -0.45.
  const Flt xs[] = {0.2f, 0.4f, 0.6f};
  for (Int j = 0; j < 3; ++j) {
    const Rect &r = icons[j].square;
    EXPECT_NEAR((r.min.x + r.max.x) / 2, xs[j], 1e-5f) << j;
    EXPECT_NEAR((r.min.y + r.max.y) / 2, -0.45f, 1e-5f) << j;
    EXPECT_NEAR(r.max.x - r.min.x, 0.2f, 1e-5f);
    EXPECT_NEAR(r.max.y - r.min.y, 0.2f, 1e-5f);
  }
}

class DevResources : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so this one has to
    // stop by itself.
    if (HasFatalFailure()) return;
    for (const Char *key : {u"beer", u"bread", u"cheese"}) scenario.resources.getOrCreate(String(key))->key = key;
    create({W::GUI_DevResources});
  }
  void TearDown() override {
    scenario.resources.clear();
    MenuWindows::TearDown();
  }
};

TEST_F(DevResources, RefreshListsTheCatalogueInReverseOrderHidden) {
  EXPECT_FALSE(visible(guiDevResources, u""));
  EXPECT_EQ(guiDevResources.list.absCount, 0);
  guiDevResources.refresh();
  std::vector<std::string> keys;
  for (Int i = 0; i < guiDevResources.rows.count(); ++i) keys.push_back(Text8(guiDevResources.rows[i].key));
  EXPECT_EQ(keys, (std::vector<std::string>{"cheese", "bread", "beer"}));
  EXPECT_EQ(guiDevResources.list.absCount, 3);
  // A second refresh replaces the rows.
  scenario.resources.getOrCreate(String(u"wine"))->key = u"wine";
  guiDevResources.refresh();
  // Three old rows plus wine make 4; appending to the earlier rows would have given 7.
  EXPECT_EQ(guiDevResources.list.absCount, 4);
  EXPECT_EQ(Text8(guiDevResources.rows[0].key), "wine");
}
}  // namespace
