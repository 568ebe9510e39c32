// The tip's two level pictures: a skill level of up to ten split into a first picture of at most
// five and a second of the rest.
#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/script/script_runner.h"
#include "menu_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace {
using namespace Ko;

class TipSkillLevels : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    create({GameWindowId::GUI_Tip});
  }
  void TearDown() override {
    scriptRunner.close();
    MenuWindows::TearDown();
  }
  static void Run(const std::string &source) {
    Script s;
    s.key = u"tipSkill";
    s.source = source.c_str();
    EXPECT_TRUE(s.run()) << source << ": " << s.error();
  }
  static GuiImage &picture(const Char *name) { return guiTip.get<GuiImage>(name, GO_IMAGE); }
  // The level a picture shows: -1 for none, 99 for a picture of no level.
  static int level(const Char *name) {
    static const UID levels[11] = {AssetIds::Image::level_0, AssetIds::Image::level_1, AssetIds::Image::level_2,
                                   AssetIds::Image::level_3, AssetIds::Image::level_4, AssetIds::Image::level_5,
                                   AssetIds::Image::level_6, AssetIds::Image::level_7, AssetIds::Image::level_8,
                                   AssetIds::Image::level_9, AssetIds::Image::level_10};
    const CacheRef<Image> &image = picture(name).image;
    if (!image.is()) return -1;
    for (int i = 0; i < 11; ++i)
      if (image.id() == levels[i]) return i;
    return 99;
  }
};

TEST_F(TipSkillLevels, UpToFiveGoFirstAndTheRestSecond) {
  constexpr int kept = 99;  // the second picture as it was before the call
  const struct {
    const char *call;
    int first, second;
  } cases[] = {
      {"TipSkillV(7)", 5, 2},     {"TipSkillV(3)", 3, -1},     {"TipSkillV(10)", 5, 5},
      {"TipSkillV(5)", 5, 0},     {"TipSkillV(6.9)", 5, 1},    {"TipSkillV(16)", 5, -1},
      {"TipSkillV(0)", 0, kept},  {"TipSkillV(-2)", -1, kept}, {"TipSkillV(2147483647)", 5, -1},
      {"TipSkillV()", kept, kept}, {"TipSkillV('x')", 0, kept},
  };
  for (const auto &c : cases) {
    picture(u"s1").image = CacheRef<Image>(AssetIds::Image::skill_workers);
    picture(u"s2").image = CacheRef<Image>(AssetIds::Image::skill_workers);
    Run(c.call);
    EXPECT_EQ(level(u"s1"), c.first) << c.call;
    EXPECT_EQ(level(u"s2"), c.second) << c.call;
  }
}
}  // namespace
