// The script functions that fill the answer tip: the outcome rows and their pictures.
#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "engine/gui/controls/text.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/script/script_runner.h"
#include "menu_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;

// Runs one-line Lua sources through Script and reads the answer tip's elements back by name and
// kind. SetUp makes the tip window and registers the icon "coin", the one icon key these scripts
// can resolve. The calls in the test share one window, so each Run starts from the texts and
// pictures the previous one left, and their order matters.
class TipScript : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    create({GameWindowId::GUI_Tip});
    scenario.icons.getOrCreate(String(u"coin"))->set(AssetIds::Image::skill_workers, String());
  }
  void TearDown() override {
    scenario.icons.clear();
    scriptRunner.close();
    MenuWindows::TearDown();
  }
  static void Run(const char *source) {
    Script s;
    s.key = u"tip";
    s.source = source;
    EXPECT_TRUE(s.run()) << source << ": " << s.error();
  }
  // The characters are copied into the std::string before the String8 temporary is destroyed.
  static std::string text(const Char *name) { return std::string(String8(guiTip.get<Text>(name, GO_TEXT).text)()); }
  static bool pictured(const Char *name) { return guiTip.get<GuiImage>(name, GO_IMAGE).image.is(); }
};

TEST_F(TipScript, OutcomesShowChanceTextAndAnIconOnlyWhenGiven) {
  // The chance loses its fraction rather than being rounded: 40.9 shows as "40%".
  Run("TipSucces('coin', 40.9, 'win', 'coin') TipFailure('coin', 60, 'lose', 'coin')");
  EXPECT_TRUE(visible(guiTip, u"w1"));
  EXPECT_EQ(text(u"sc"), "40%");
  EXPECT_EQ(text(u"st"), "win");
  EXPECT_TRUE(pictured(u"s"));
  EXPECT_TRUE(pictured(u"si"));
  EXPECT_EQ(text(u"fc"), "60%");
  EXPECT_TRUE(pictured(u"fi"));
  // Three arguments clear the icon; two are not enough to change anything.
  Run("TipSucces('coin', 40, 't') TipFailure('coin', 10)");
  EXPECT_EQ(text(u"st"), "t");
  EXPECT_FALSE(pictured(u"si"));
  EXPECT_EQ(text(u"fc"), "60%");
  EXPECT_TRUE(pictured(u"fi"));
  // The key "missing" has no entry in scenario.icons, so picture ss ends up empty while the text
  // and the row still appear.
  Run("TipNeutral('missing', 'calm')");
  EXPECT_TRUE(visible(guiTip, u"w2"));
  EXPECT_EQ(text(u"sst"), "calm");
  EXPECT_FALSE(pictured(u"ss"));
  EXPECT_FALSE(pictured(u"ssi"));
  Run("TipTitle('Odds')");
  EXPECT_EQ(text(u"title"), "Odds");
  EXPECT_EQ(text(u"title2"), "Odds");
  Run("HideTip()");
  EXPECT_FALSE(visible(guiTip, u"w1"));
}
}  // namespace
