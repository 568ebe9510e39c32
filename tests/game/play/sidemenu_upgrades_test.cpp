// The upgrade tree of the journal's taverns page in a played sandbox game: a node clicked in the
// tree is selected with its name and text shown, and "yes" buys it with a point, once.
#include <gtest/gtest.h>

#include "game/content/scenario.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_manager.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

TEST(SideMenuUpgrades, ANodeClickedInTheTreeIsSelectedAndBoughtOnce) {
  Play::Session game;
  ASSERT_TRUE(ToSandbox(game));
  std::string err;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &err)) << err;
  ASSERT_TRUE(Press(game, guiSideMenu, u"office"));
  ASSERT_TRUE(Press(game, guiJournalQuests, u"tavern"));
  ASSERT_TRUE(Shown(W::GUI_JournalTaverns));
  EXPECT_EQ(guiJournalTaverns.selectedUpgrade, nullptr);

  // A node open to buy whose centre lies inside the tree's frame.
  const Rect frame = guiJournalTaverns.get(u"rect", GO_CUSTOM).screenRect();
  Upgrade *node = nullptr;
  for (Int i = 0; i < scenario.upgrades.count() && !node; ++i) {
    Upgrade &u = scenario.upgrades[i];
    const Vec2 at = upgradeManager.nodeCentre(u.cell);
    if (!u.hidden && !u.locked && !u.bought && at.x > frame.min.x + 0.02f && at.x < frame.max.x - 0.02f &&
        at.y > frame.min.y + 0.02f && at.y < frame.max.y - 0.02f)
      node = &u;
  }
  ASSERT_NE(node, nullptr) << "no open node stands in the tree's frame";
  tavernState.upgradePointsEarned = tavernState.upgradePointsSpent + 1;

  ASSERT_TRUE(ClickAt(game, upgradeManager.nodeCentre(node->cell)));
  ASSERT_EQ(guiJournalTaverns.selectedUpgrade, node);
  EXPECT_EQ(TextOf(guiJournalTaverns, u"nameU"), Utf8(node->name));
  EXPECT_EQ(TextOf(guiJournalTaverns, u"textU"), Utf8(node->desc));
  EXPECT_FALSE(guiJournalTaverns.get(u"yes", GO_BUTTON).isDisabled());
  // The upgrades panel follows the same selection.
  EXPECT_EQ(guiUpgrades.selected, node);

  const Int spent = tavernState.upgradePointsSpent;
  ASSERT_TRUE(Press(game, guiJournalTaverns, u"yes"));
  EXPECT_TRUE(node->bought);
  EXPECT_EQ(tavernState.upgradePointsSpent, spent + 1);
  EXPECT_TRUE(guiJournalTaverns.get(u"yes", GO_BUTTON).isDisabled());
  // Bought: a second point is not spent on it.
  tavernState.upgradePointsEarned = tavernState.upgradePointsSpent + 1;
  ASSERT_TRUE(ClickAt(game, upgradeManager.nodeCentre(node->cell)));
  ASSERT_TRUE(Press(game, guiJournalTaverns, u"yes"));
  EXPECT_EQ(tavernState.upgradePointsSpent, spent + 1);
}
