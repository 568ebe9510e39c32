// The new-day report's first page with its social groups and the side menu with its clock,
// drawn on the OpenGL device from the game's archive and written as a picture into the test
// output folder to be looked at.
#include "gui_picture_fixture.h"

#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;

class ReportPicture : public Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    createWindows({GameWindowId::GUI_NewDayPage1, GameWindowId::GUI_SideMenu});
    layOut();
    clock_ = gameClock;
  }
  void TearDown() override {
    gameClock = clock_;
    scenario.socialGroups.clear();
    statistics.clear();
    GuiPicture::TearDown();
  }
  // The GUI, then the clock as the game state's draw adds it.
  std::vector<Byte> drawWithClock(Bool clock) {
    D.clear(Color(0, 0, 0, 255));
    GUI.draw();
    if (clock) guiSideMenu.drawClock();
    Batcher.end();
    return pixels();
  }

 private:
  GameClock clock_;
};

TEST_F(ReportPicture, PageOneWithItsGroupsAndTheClockShowOverTheScreen) {
  const std::vector<Byte> empty = drawWithClock(false);
  const Flt favours[5] = {37.26f, 20, 12.5f, 18, 12.24f};
  const Char *const keys[5] = {u"Distressed", u"Townfolks", u"Nobles", u"Outlaws", u"Travelers"};
  for (Int i = 0; i < 5; ++i) {
    SocialGroup &g = *scenario.socialGroups.getOrCreate(String(keys[i]));
    g.setKey(String(keys[i]));
    g.favorShare = favours[i];
    statistics.visitsByGroup.getOrCreate(String(keys[i]))->values.add(Flt(3 + i));
  }
  statistics.income.getOrCreate(1)->values.add(120.5f);
  statistics.costs.getOrCreate(1)->values.add(40);
  for (const char16_t *key : {u"gui.NDP1title", u"gui.NDP1income", u"gui.NDP1outcome", u"gui.NDP1total", u"gui.NDP1favor",
                              u"gui.NDP1visitors", u"gui.NDP1day"})
    langTexts.map(String(key))->text = String(key) + u" text";
  guiNewDayPage1.setTexts();
  gameClock.hourOfDay = 3;
  guiSideMenu.show();
  guiSideMenu.update();
  guiNewDayPage1.show();
  guiNewDayPage1.update();
  const std::vector<Byte> page = drawWithClock(false);
  const std::vector<Byte> shown = drawWithClock(true);
  writePicture(shown, "report_page1_side_menu_clock.png");

  EXPECT_EQ(std::string(String8(guiNewDayPage1.get<Text>(u"f1", GO_TEXT).text)()), "37.3%");
  const Vec2 emblem = guiNewDayPage1.get(u"distress", GO_IMAGE).screenRect().center();
  EXPECT_NE(brightness(at(empty, emblem)), brightness(at(page, emblem)));
  // The dial and the marker lie on the face's rectangle, which the clock's draw alone fills.
  const Rect face = guiSideMenu.get(u"clock", GO_IMAGE).screenRect();
  const GUI_SideMenu::ClockPose pose = GUI_SideMenu::clockPose(face, 3);
  for (const Vec2 &p : {face.center(), pose.marker})
    EXPECT_NE(at(page, p), at(shown, p)) << p.x << ", " << p.y;
}
}  // namespace
