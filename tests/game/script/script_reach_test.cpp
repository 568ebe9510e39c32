// The script functions reach what they report on and post to in the landed game: the bank's
// loans and the notification panel's rows.
#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "content/asset_ids.h"
#include "game/characters/innkeeper_skills.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/modes.h"
#include "game/base/notification_messages.h"
#include "game/base/modes.h"
#include "game/base/notification_messages.h"
#include "game/tavern/bank.h"
#include "script_test_support.h"
#include "support/placeholder_assets.h"
#include "tests/game/frame/wired_start_up.h"

namespace {
using namespace Ko;

// Runs script functions inside a fully wired game and checks that they read and write the game's
// own global records. The fixture builds the game before each test. Run then executes Lua source
// through a throwaway record, and the tests compare the globals or panel rows it leaves with the
// records behind them. The bank, the panel and the icon catalogue are shared, so a test measures
// from the count it found and takes its own additions out again.
class ScriptReach : public ::testing::Test {
 protected:
  void SetUp() override { wired_ = std::make_unique<FrameTest::WiredStartUp>(); }
  void TearDown() override {
    // The Lua state closes while the wired game still stands; only then is the game taken down.
    scriptRunner.close();
    wired_.reset();
  }
  std::unique_ptr<FrameTest::WiredStartUp> wired_;
  static void Run(const char *source) {
    Script s;
    s.key = u"hooks";
    s.source = source;
    EXPECT_TRUE(s.run()) << source << ": " << s.error();
  }
};

TEST_F(ScriptReach, GetLoanSumsWhatTheLoansStillOwe) {
  const Int before = bank.loans.count();
  Run("before = getLoan()");
  bank.loans.New().init(1100, String(u"Reedwick"));
  Loan &part = bank.loans.New();
  part.init(2200, String(u"Mirefold"));
  part.left = 700;
  Run("after = getLoan()");
  // The first loan owes its full 1100 and the second the 700 left of its 2200, so the sum grows by
  // 1100 + 700 = 1800. Taking the difference keeps loans that were already there out of the
  // result.
  EXPECT_EQ(scriptRunner.getGlobalInt("after") - scriptRunner.getGlobalInt("before"), 1800);
  while (bank.loans.count() > before) bank.loans.removeElement(&bank.loans[bank.loans.count() - 1], true);
}

// Outside a conversation a skill test's two lines become rows of the panel's first filter, with
// the skill's icon.
TEST_F(ScriptReach, SkillTestLinesGoToTheNotificationList) {
  Ko::Test::PlaceholderAssets assets;
  Mode *mode = currentMode;
  currentMode = nullptr;
  innkeeperSkills.skills.clear();  // a skill the innkeeper lacks fails its test
  scenario.icons.getOrCreate(String(u"skill.deception"))->set(AssetIds::Image::skill_deception, String());
  const Int before = notificationMessages.entries.count();
  const Ko::CacheRef<Ko::Image> skillIcon = scenario.icons.find(String(u"skill.deception"))->image();
  ASSERT_TRUE(skillIcon.is());
  Run("TestSkill('deception')");
  ASSERT_EQ(notificationMessages.entries.count(), before + 2);
  for (Int i = before; i < before + 2; ++i) {
    const NotificationMessage &row = notificationMessages.entries[i];
    EXPECT_EQ(row.category, 0);
    EXPECT_EQ(row.actionKind, 0);
    EXPECT_EQ(row.icon.get(), skillIcon.get());
  }
  // Searching backwards from position 0 can match only at the very start, so the result is 0 just
  // when the text begins with the colour tag.
  EXPECT_EQ(std::string(String8(notificationMessages.entries[before].text)()).rfind("[col=300000]", 0), 0u);
  // Rows go from the end, so the ones that were there before keep their places.
  while (notificationMessages.entries.count() > before)
    notificationMessages.entries.remove(notificationMessages.entries.count() - 1, true);
  notificationMessages.refresh();
  scenario.icons.clear();
  innkeeperSkills.skills.clear();
  currentMode = mode;
}
}  // namespace
