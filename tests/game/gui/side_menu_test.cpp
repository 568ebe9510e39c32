// The side menu from the game's archive: its buttons by mode, the windows they open and close,
// the office star, the return to play, and the clock's dial, marker and slide.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/controls/button.h"
#include "guest_windows_fixture.h"

namespace {
using namespace Ko;
using GuestWindowsTest::GuestWindows;
using MenuTest::Text8;

class SideMenu : public GuestWindows {
 protected:
  // Frames of the GUI, each followed by the side menu's own.
  void menuFrames(Int n) {
    for (Int i = 0; i < n; ++i) {
      frame();
      guiSideMenu.update();
    }
  }
};

TEST_F(SideMenu, GossipSwitchesToPlayOpensTheListAndASecondPressClosesIt) {
  for (Int mode : {2, 5, 3}) {
    SCOPED_TRACE(mode);
    setMode(mode);
    guiSideMenu.onWindowButton(u"gossip");
    EXPECT_EQ(currentModeId(), 1);
    EXPECT_TRUE(shows(guiGuestList, u"bg", GO_WINDOW));
    EXPECT_TRUE(lit(u"gossip"));
    guiSideMenu.onWindowButton(u"gossip");
    EXPECT_FALSE(shows(guiGuestList, u"bg", GO_WINDOW));
    // After the second press none of these is lit, not even the button for play.
    for (const Char *b : {u"gossip", u"play", u"stats", u"cookbook", u"wrks"}) EXPECT_FALSE(lit(b)) << Text8(String(b));
  }
}

// Of the modes tried, only 2 survives the cookbook button; 3, 4 and 12 give way to play, mode 1.
// The gossip button, by contrast, goes to play from 2 as well.
TEST_F(SideMenu, WindowButtonsLeaveOnlyTheToolModesForPlay) {
  gameGui.create(GameWindowId::GUI_ServiceMenu);
  const struct {
    Int mode, after;
  } cases[] = {{2, 2}, {4, 1}, {3, 1}, {12, 1}, {1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    setMode(c.mode);
    // Hidden before each press, so that the window being shown is this press's doing and not the
    // last round's.
    guiServiceMenu.hide();
    guiSideMenu.onWindowButton(u"cookbook");
    EXPECT_EQ(currentModeId(), c.after);
    EXPECT_TRUE(shows(guiServiceMenu, u"bg", GO_WINDOW));
    EXPECT_TRUE(lit(u"cookbook"));
  }
  // "stats" always goes to play, page 1 opening.
  setMode(2);
  guiSideMenu.onWindowButton(u"stats");
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(shows(guiNewDayPage1, u"w1", GO_WINDOW));
}

TEST_F(SideMenu, TheOfficeClearsTheStarWhichTheChallengesRaise) {
  setMode(1);
  // An empty hook must not be called, so it is checked first.
  ASSERT_TRUE(challengeHooks.raiseRewardMark);
  challengeHooks.raiseRewardMark();
  // The star's picture follows the mark in the menu's update, so one is run after each change
  // before looking at it.
  guiSideMenu.update();
  EXPECT_TRUE(shows(guiSideMenu, u"star", GO_IMAGE));
  guiSideMenu.onOffice();
  EXPECT_EQ(currentModeId(), 12);
  EXPECT_TRUE(lit(u"office"));
  guiSideMenu.update();
  EXPECT_FALSE(shows(guiSideMenu, u"star", GO_IMAGE));
  // A page opened from elsewhere keeps the star.
  challengeHooks.raiseRewardMark();
  setMode(1);
  guiSideMenu.openOfficePage(2);
  EXPECT_EQ(currentModeId(), 12);
  EXPECT_EQ(guiSideMenu.star, 1);
  EXPECT_TRUE(shows(guiJournalTaverns, u"", GO_WINDOW));
}

TEST_F(SideMenu, AnOfficePageAskedForInTheOfficeGoesBackToPlay) {
  setMode(12);
  // With this page hidden first, the loop at the end checks that the call opens none of the four
  // pages.
  guiJournalQuests.hide();
  guiSideMenu.openOfficePage(2);
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(lit(u"play"));
  for (GuiObjs *page : std::initializer_list<GuiObjs *>{&guiJournalQuests, &guiJournalInnkeeper, &guiJournalTaverns,
                                                        &guiJournalGuide})
    EXPECT_FALSE(shows(*page, u"", GO_WINDOW));
}

TEST_F(SideMenu, PlayBringsTheCameraBackOnlyFromFarAway) {
  tavernState.origin = Vec(10, 0, 10);
  const struct {
    Vec at;
    Vec after;
  } cases[] = {{Vec(10, 0, 84), Vec(10, 0, 84)}, {Vec(10, 0, 86), Vec(10, 0, 10)}, {Vec(-70, 0, 10), Vec(10, 0, 10)}};
  // Distances from the origin: 74 stays, while 76 and 80 come back, so the limit lies between 74
  // and 76. The last case shows that x counts as well as z.
  for (const auto &c : cases) {
    Cam.at = VecD(c.at);
    setMode(4);
    guiSideMenu.onPlay();
    EXPECT_EQ(currentModeId(), 1);
    EXPECT_NEAR(Flt(Cam.at.x), c.after.x, 1e-4);
    EXPECT_NEAR(Flt(Cam.at.z), c.after.z, 1e-4);
  }
}

TEST_F(SideMenu, TheDialTurnsOnceADayAndTheMarkerTwice) {
  const Rect face(-0.1f, -0.1f, 0.1f, 0.1f);
  const Flt pi = 3.14159265f;
  const struct {
    Flt hour, dial, x, y;
  } cases[] = {{0, pi, 0, 0.1f}, {3, pi * 0.75f, 0.1f, 0}, {6, pi * 0.5f, 0, -0.1f}, {12, 0, 0, 0.1f}};
  // The dial's angle is pi * (1 - hour / 12), so hour 3 gives 0.75 pi. The marker moves like an
  // hour hand, 0.1 from the centre: top at 0, right at 3, bottom at 6 and top again at 12.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hour);
    const GUI_SideMenu::ClockPose p = GUI_SideMenu::clockPose(face, c.hour);
    EXPECT_NEAR(p.dialAngle, c.dial, 1e-5);
    EXPECT_NEAR(p.marker.x, c.x, 1e-5);
    EXPECT_NEAR(p.marker.y, c.y, 1e-5);
  }
}

TEST_F(SideMenu, TheClockPanelSlidesWithTheGameTimeUnlessLocked) {
  guiSideMenu.show();
  pointAt(Vec2(0, 0));  // away from the right edge
  // Taken before any slide, as the base for how far the clock has moved.
  const Flt x0 = guiSideMenu.get(u"clock", GO_IMAGE).rect_.min.x;
  guiSideMenu.locked = 0;
  Time.setSpeed(0);
  menuFrames(10);
  EXPECT_EQ(guiSideMenu.slide, 0);
  Time.setSpeed(1);
  menuFrames(10);
  // About 0.01 a frame while time runs; the tolerance allows a little over one frame's step.
  EXPECT_NEAR(guiSideMenu.slide, 0.1f, 0.012f);
  EXPECT_NEAR(guiSideMenu.get(u"clock", GO_IMAGE).rect_.min.x - x0, guiSideMenu.slide, 1e-4);
  guiSideMenu.locked = 1;
  // Locking takes the slide back to 0 within one frame, not step by step.
  menuFrames(1);
  EXPECT_EQ(guiSideMenu.slide, 0);
}
}  // namespace
