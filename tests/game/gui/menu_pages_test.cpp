/*
 * Drives the sandbox set-up, scenarios, credits and media windows one at a time, with each test
 * creating just the window it needs on the MenuWindows desktop. Input goes in mostly as clicks on
 * the real controls, and what a window decides is read back from shared globals: PendingState,
 * chosenStarter, chosenScenarioPath and FadeAsked. The fixture sets FadeAsked to -1 before a test,
 * so -1 afterwards means that no fade was requested. A test that looks for a second change of
 * state first puts PendingState back to pending_.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/timer.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/text.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/base/end_states.h"
#include "game/base/game_state.h"
#include "game/base/intro_states.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;
namespace fs = std::filesystem;

// A scenario file's head as the editor writes it: two numbers, a dropped text, the name and
// the description, with no picture after.
void WriteScenario(const std::string &path, const Char *name, const Char *description) {
  File f;
  f.writeMem(256);
  Int a = 3, b = 4;
  f.put(&a, 4);
  f.put(&b, 4);
  // The reader has to skip this text. If it did not, the name and description checked in the
  // scenario test would be shifted by one string.
  f.putStr(String(u"dropped"));
  f.putStr(String(name));
  f.putStr(String(description));
  // The writes left the position at the end, so it goes back to the start for the copy to take in
  // the whole head.
  f.pos(0);
  // A failed assertion returns from this helper and not from the test that called it. The test
  // then meets the failure at its own check that one row is listed.
  ASSERT_TRUE(CopyToSafe(f, String(path.c_str())));
}

using Pages = MenuTest::MenuWindows;

TEST_F(Pages, ALevelIsStoredAndStartsANewGameAtOnce) {
  create({W::GUI_SandboxSetup});
  EXPECT_FALSE(visible(guiSandboxSetup, u"bg"));
  guiSandboxSetup.open();
  frame();
  press(guiSandboxSetup.get(u"bs2", GO_BUTTON));
  // The level is kept twice, in the window and in the global sandboxDifficulty, and the two must
  // agree.
  EXPECT_EQ(guiSandboxSetup.difficulty, 2);
  EXPECT_EQ(sandboxDifficulty, 2);
  EXPECT_EQ(chosenStarter, &initializerSandbox);
  EXPECT_EQ(PendingState, &RestartState);
  EXPECT_FLOAT_EQ(MenuTest::FadeAsked, 0.3f);
  EXPECT_FALSE(visible(guiSandboxSetup, u"bg"));
}

TEST_F(Pages, TheSandboxTextsShareTheChooseLabelAndTheSecondLevelsRecipes) {
  langTexts.set(String(u"gui.SandSchoose1T"), String(u"Choose"), false);
  langTexts.set(String(u"gui.objectBasic"), String(u"Basic"), false);
  langTexts.set(String(u"gui.SandSd3FameT"), String(u"Fame 3"), false);
  create({W::GUI_SandboxSetup});
  guiSandboxSetup.open();
  // One text key feeds the labels of all four levels, so a single translation is enough.
  for (const Char *t : {u"choose1T", u"choose2T", u"choose3T", u"choose4T"}) EXPECT_EQ(text(guiSandboxSetup, t), "Choose");
  EXPECT_EQ(text(guiSandboxSetup, u"d2RecipeStatus"), "+4");
  EXPECT_EQ(text(guiSandboxSetup, u"d3RecipeStatus"), "Basic");
  EXPECT_EQ(text(guiSandboxSetup, u"d3FameT"), "Fame 3");
  // Its close frame keeps to the window's top edge.
  GuiObj &bg = guiSandboxSetup.get(u"bg", GO_WINDOW);
  // The update derives the close frame's place from the window's left edge: -1 + 1.56 = 0.56. It
  // has to run after a move, or the frame stays where it was.
  bg.moveLeftTopTo(Vec2(-1, 0.7f));
  guiSandboxSetup.update();
  EXPECT_FLOAT_EQ(guiSandboxSetup.get(u"close", GO_WINDOW).rect_.min.x, -1 + 1.56f);
}

TEST_F(Pages, AScenarioOfASubfolderIsListedAndStartsOnlyOnceChosen) {
  // The path is relative to the fixture's own current folder, so this one file accounts for the
  // single row expected below.
  fs::create_directories("Scenarios/more");
  WriteScenario("Scenarios/more/one.scenario", u"The Ford", u"A tavern by the river");
  create({W::GUI_Scenarios});
  guiScenarios.show();
  guiScenarios.open();
  frame();
  ASSERT_EQ(guiScenarios.list.visCount, 1);

  // With no row selected the button must leave both the pending state and the starter alone.
  press(guiScenarios.get(u"start", GO_BUTTON));
  EXPECT_EQ(PendingState, pending_);
  EXPECT_EQ(chosenStarter, nullptr);

  click(guiScenarios.list.elementScreenRect(0).center());
  ASSERT_NE(guiScenarios.selected, nullptr);
  EXPECT_EQ(text(guiScenarios, u"name"), "The Ford");
  EXPECT_EQ(text(guiScenarios, u"desc"), "A tavern by the river");
  press(guiScenarios.get(u"start", GO_BUTTON));
  EXPECT_EQ(PendingState, &GameState::state);
  // Unlike the sandbox start, which asks for a fade of 0.3, a scenario sets the state without
  // asking for one.
  EXPECT_EQ(MenuTest::FadeAsked, -1);
  EXPECT_EQ(chosenStarter, &initializerScenario);
  EXPECT_EQ(Text8(chosenScenarioPath), "Scenarios/more/one.scenario");

  // Opening again rebuilds the rows: the old choice goes with them.
  PendingState = pending_;
  guiScenarios.open();
  EXPECT_EQ(guiScenarios.selected, nullptr);
  press(guiScenarios.get(u"start", GO_BUTTON));
  // chosenStarter still holds the scenario starter from the first start, so the pending state is
  // what tells that this press did nothing.
  EXPECT_EQ(PendingState, pending_);
}

// German and Polish have pictures of their own; French stands for a language without one, which
// falls back to the English picture.
TEST_F(Pages, TheCreditsShowTheLanguagesPictureAndRise) {
  create({W::GUI_Credits});
  struct Case {
    const Char *language;
    const UID &picture;
  } cases[] = {{u"german", AssetIds::Image::credits_german},
               {u"polish", AssetIds::Image::credits_polish},
               {u"french", AssetIds::Image::credits_english},
               {u"", AssetIds::Image::credits_english}};
  GuiImage &image = guiCredits.get<GuiImage>(u"CreditsImage", GO_IMAGE);
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.language));
    userSettings.languageName = c.language;
    guiCredits.setImage();
    ASSERT_TRUE(image.image.is());
    EXPECT_EQ(image.image.id(), c.picture);
  }
  EXPECT_NEAR(image.rect_.max.y, D.half.y - 2.2f, 1e-5f);
  EXPECT_NEAR(image.rect_.min.x, 0.2f - D.half.x, 1e-5f);
  EXPECT_NEAR(image.rect_.h(), 19.6612f, 1e-4f);
  // Frames of 10 ms: a hundred of them are one second.
  ASSERT_NEAR(Time.step(), 0.01, 1e-6);
  // A scroll moves the picture by a speed times Time.step(). No frame runs inside the loop, so the
  // step stays at 0.01 and a hundred calls add up to one second's rise, 0.1333.
  Flt top = image.rect_.max.y;
  for (Int i = 0; i < 100; ++i) guiCredits.scroll();
  EXPECT_NEAR(image.rect_.max.y - top, 0.13333334f, 1e-4f);

  guiCredits.open();
  EXPECT_EQ(PendingState, &CreditsState);
  EXPECT_TRUE(image.visible);

  // The running credits state builds it again without asking for itself once more.
  PendingState = pending_;
  GUI_Credits::showFromCreditsState(false);
  // The image is looked up by name again, because the reference taken before the rebuild may no
  // longer point to a living control.
  EXPECT_FALSE(guiCredits.get(u"CreditsImage", GO_IMAGE).visible);
  GUI_Credits::showFromCreditsState(true);
  EXPECT_TRUE(guiCredits.get(u"CreditsImage", GO_IMAGE).visible);
  // The scrolling above had raised the picture; a rebuilt window starts it again 2.2 below the top
  // edge.
  EXPECT_NEAR(guiCredits.get(u"CreditsImage", GO_IMAGE).rect_.max.y, D.half.y - 2.2f, 1e-5f);
  EXPECT_EQ(PendingState, pending_);
}

TEST_F(Pages, AGalleryClickFillsTheScreenUntilTheNextReleaseAndAVideoRowPlays) {
  create({W::GUI_Media});
  // The clicks below use gallery element 2 and video row 1, so the lists have to be filled before
  // going on.
  ASSERT_EQ(guiMedia.videos.count(), 18);
  ASSERT_EQ(guiMedia.gallery.count(), 12);
  guiMedia.show();
  // The window's update looks at this frame's input, so it is run through frameThen, before the
  // input is cleared. After the clearing it would miss the release.
  auto update = [] { guiMedia.update(); };
  frameThen(update);
  GuiObj &display = guiMedia.get(u"gallDisplay", GO_WINDOW);
  EXPECT_FALSE(display.visible);

  // Elements count from 0, so element 2 is the third picture, gallery_3. The click takes three
  // frames (point, press, release), and the release that opens the picture must not close it as
  // well.
  clickThen(guiMedia.galleryList.elementScreenRect(2).center(), update);
  EXPECT_TRUE(display.visible);
  EXPECT_TRUE(SameRect(display.rect_, Rect(-D.half.x, -D.half.y, D.half.x, D.half.y)));
  GuiImage &shown = guiMedia.get<GuiImage>(u"ssImage", GO_IMAGE);
  ASSERT_TRUE(shown.image.is());
  EXPECT_EQ(shown.image.id(), AssetIds::Image::gallery_3);
  EXPECT_NEAR(shown.screenRect().w(), 2 * D.half.x, 1e-4f);
  EXPECT_EQ(PendingState, pending_);

  // The next release closes it, wherever it is, and starts nothing.
  clickThen(Vec2(0.9f, -0.9f), update);
  EXPECT_FALSE(display.visible);
  EXPECT_EQ(PendingState, pending_);

  clickThen(guiMedia.videoList.elementScreenRect(1).center(), update);
  EXPECT_EQ(guiMedia.videoId, AssetIds::Video::media_2);
  // The choice is also handed to endScreens, which lies outside the window, together with the
  // request for MediaState.
  EXPECT_EQ(endScreens.mediaFilm, AssetIds::Video::media_2);
  EXPECT_EQ(PendingState, &MediaState);
  EXPECT_EQ(MenuTest::FadeAsked, -1);

  // Back from the film the window shows again, without the picture.
  guiMedia.hide();
  GUI_Media::returnFromFilm();
  EXPECT_TRUE(visible(guiMedia, u"bg"));
  EXPECT_FALSE(display.visible);
}
}  // namespace
