/*
 * Drives the message box and the dice board as a player would and reads the outcome from shared
 * globals: the pending state, the clock's speed, the last fade asked for and which windows are
 * visible. The Boxes fixture builds the box from the archive, replaces the display's fade hook
 * with one that only records, and puts the globals back afterwards. Most tests show the box with
 * an action, press one of its buttons and check what changed and what did not. The last two work
 * without the fixture: one creates the box from written descriptions that each lack an element,
 * the other checks how control classes are registered and restored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/asset_ids.h"
#include "engine/app/display_link.h"
#include "engine/app/state.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/app/keyboard.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak_set.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/save_game.h"
#include "game/base/states.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "gui_test_support.h"
#include "support/placeholder_assets.h"
#include "support/temp_folder.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "support/utf8.h"

namespace {
using namespace Ko;

const auto &Text8 = Ko::Test::Utf8;

// Seconds of the last fade asked for, or -1 when none was. It lives outside the fixture because
// the fade hook is a plain function pointer, so the lambda stored there cannot capture anything.
Flt FadeAsked = -1;

// The message box and the dice board as the game's archive holds them, on a desktop fed whole
// frames of input; a box window of the decorate window stands for the other game windows.
class Boxes : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    // The table must stand before the box is created and is released in TearDown before the
    // archive is dropped.
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    pending_ = PendingState;
    speed_ = gameClock.speed;
    setFade_ = DisplayServices.setFade;
    FadeAsked = -1;
    DisplayServices.setFade = [](Flt seconds) { FadeAsked = seconds; };
    gameGui.create(GameWindowId::GUI_Alert);
    // Built from one line of description instead of the archive: its "bg" is all the tests need to
    // see whether an action hid the other windows.
    ASSERT_TRUE(GuiTest::Load(guiDecorate, "Window bg rect=-1.3,0.5,-0.9,0.9\n"));
    desktop().addObjs(guiDecorate);
  }
  void TearDown() override {
    PendingState = pending_;
    gameClock.speed = speed_;
    DisplayServices.setFade = setFade_;
    table_.reset();
    Paks.del();
    GuiFrames::TearDown();
  }
  GuiObj &yes() { return guiAlert.get(u"yes", GO_BUTTON); }
  GuiObj &bg() { return guiAlert.get(u"bg", GO_WINDOW); }
  // The box's frame, as the game's frame runs it, and a click in the middle of the control.
  void press(GuiObj &o) {
    // The update comes before the rectangle is read, since it is what moves the close frame along
    // with the box. The click goes by position, so a hidden control can be aimed at too and must
    // not answer.
    gameGui.update();
    click(o.screenRect().center());
  }

  Ko::Test::PlaceholderAssets assets;
  std::unique_ptr<GuiTest::WindowTable> table_;
  State *pending_ = nullptr;
  Int speed_ = 1;
  void (*setFade_)(Flt) = nullptr;
};

TEST_F(Boxes, CloseNeverRunsTheAction) {
  for (Int action : {GUI_Alert::CLOSE_ONLY, GUI_Alert::TO_MAIN_MENU, GUI_Alert::QUIT}) {
    SCOPED_TRACE(action);
    State *before = PendingState;
    // A stopped clock makes a wrongly run action visible: leaving for the menu would set the speed
    // to 1.
    gameClock.speed = 0;
    guiDecorate.show();
    guiAlert.show(String(u"Leave?"), action, true);
    EXPECT_TRUE(bg().visible);
    press(guiAlert.get(u"close", GO_BUTTON));
    EXPECT_FALSE(bg().visible);
    EXPECT_EQ(PendingState, before);
    EXPECT_EQ(gameClock.speed, 0);
    EXPECT_TRUE(guiDecorate.get(u"bg", GO_WINDOW).visible);
  }
  // Checked once after the loop, because nothing resets the recorded value between rounds: a fade
  // asked for in any of the three would still show.
  EXPECT_EQ(FadeAsked, -1);
}

TEST_F(Boxes, YesLeavesForTheMenuWithAFadeHidingEveryWindowAndStartingTheClock) {
  // Both starting conditions are the opposite of what is expected: the clock is stopped and
  // another window is open, so the action has to change each of them.
  gameClock.speed = 0;
  guiDecorate.show();
  guiAlert.show(String(u"Leave?"), GUI_Alert::TO_MAIN_MENU, true);
  press(yes());
  EXPECT_EQ(PendingState, &MenuState);
  EXPECT_FLOAT_EQ(FadeAsked, 1.0f);
  EXPECT_EQ(gameClock.speed, 1);
  EXPECT_FALSE(guiDecorate.get(u"bg", GO_WINDOW).visible);
  EXPECT_FALSE(bg().visible);
}

TEST_F(Boxes, YesQuitsThroughTheExitStateOrOnlyCloses) {
  guiDecorate.show();
  guiAlert.show(String(u"Quit?"), GUI_Alert::QUIT, true);
  press(yes());
  EXPECT_EQ(PendingState, &ExitState);
  // Unlike leaving for the menu, quitting asks for no fade, so the value from SetUp is still
  // there.
  EXPECT_EQ(FadeAsked, -1);
  EXPECT_FALSE(bg().visible);

  // The quit left the exit state pending. Without putting the old one back, the next check could
  // not tell a box that only closes from one that quits.
  PendingState = pending_;
  guiAlert.show(String(u"Noted"), GUI_Alert::CLOSE_ONLY, true);
  press(yes());
  EXPECT_EQ(PendingState, pending_);
  EXPECT_FALSE(bg().visible);
  // The decorate window was shown once, before the quit, and not again, so this holds for both
  // presses: neither hid it.
  EXPECT_TRUE(guiDecorate.get(u"bg", GO_WINDOW).visible);
}

TEST_F(Boxes, WithoutYesOnlyTheMessageAndCloseShowAndTheCloseFrameFollowsTheBox) {
  // The colour tags are markup: the text read back below is the bare "Old save".
  guiAlert.show(String(u"[color=FF0000FF]Old[/color] save"), GUI_Alert::TO_MAIN_MENU, false);
  EXPECT_FALSE(yes().visible);
  EXPECT_FALSE(guiAlert.get(u"cancel", GO_BUTTON).visible);
  EXPECT_EQ(Text8(guiAlert.get<Text>(u"alert", GO_TEXT).text), "Old save");
  // Where "yes" would be nothing answers.
  press(yes());
  EXPECT_TRUE(bg().visible);
  EXPECT_EQ(PendingState, pending_);
  // Dragged elsewhere, the close frame keeps to the box's top edge.
  bg().moveLeftTopTo(Vec2(-1, 0.8f));
  // Moving the box does not by itself settle the close frame; the update does. With the box's left
  // edge at -1 the frame starts at -1 + 0.73 = -0.27, and its top equals the box's top, 0.8.
  gameGui.update();
  const Rect &frame = guiAlert.get(u"close", GO_WINDOW).rect_;
  EXPECT_FLOAT_EQ(frame.min.x, -1 + 0.73f);
  EXPECT_FLOAT_EQ(frame.max.y, 0.8f);
}

TEST_F(Boxes, ASaveThatDoesNotLoadIsToldInTheBoxWhichOnlyCloses) {
  Ko::Test::TempFolder folder;
  const String path = folder.name("gone.sav");
  // Nothing was ever written under this name, so the load fails; loadSaveFile itself opens the
  // box, without "yes", and names the path in it.
  EXPECT_FALSE(loadSaveFile(path));
  EXPECT_TRUE(bg().visible);
  EXPECT_FALSE(yes().visible);
  EXPECT_EQ(Text8(guiAlert.get<Text>(u"alert", GO_TEXT).text), "The save could not be opened: " + Text8(path));
  press(guiAlert.get(u"close", GO_BUTTON));
  EXPECT_FALSE(bg().visible);
  EXPECT_EQ(PendingState, pending_);
}

// F5 in play: a save that cannot be written is told in the box, which only closes; a written
// one is not.
TEST_F(Boxes, AQuickSaveThatIsNotWrittenIsToldInTheBox) {
  GuiTest::CurrentFolder folder;
  createGameFolders();
  gameClock.speed = 0;
  // The order matters: the failing round comes last, so its box is still up for the checks after
  // the loop.
  for (Bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    guiAlert.hide();
    if (fails) FailNextFileOp(FILE_FAULT_WRITE, 100);
    Keyboard.push(116, -1);
    Keyboard.update();
    modePlay.update();
    // Disarms the fault, so that it cannot strike a later file operation.
    FailNextFileOp(FILE_FAULT_NONE);
    // Key state is shared between rounds: the key is released and the queue emptied, so the next
    // push counts as a new press.
    Keyboard.releaseAll(false);
    Keyboard.clear();
    Keyboard.update();
    Keyboard.clear();
    EXPECT_EQ(bg().visible, fails);
  }
  EXPECT_FALSE(yes().visible);
  EXPECT_EQ(Text8(guiAlert.get<Text>(u"alert", GO_TEXT).text), "The game could not be saved");
  EXPECT_EQ(guiAlert.action, GUI_Alert::CLOSE_ONLY);
  notificationLog.clear();
}

TEST_F(Boxes, TheTextsComeFromTheLanguage) {
  langTexts.map.clear();
  langTexts.set(String(u"gui.AIGalert"), String(u"Sure?"), false);
  langTexts.set(String(u"gui.AIGConfirm"), String(u"Do it"), false);
  langTexts.set(String(u"gui.AIGCancel"), String(u"Leave it"), false);
  // Setting entries in the map does not reach a box that already exists; this call hands the texts
  // over to its controls.
  gameGui.setTexts();
  EXPECT_EQ(Text8(guiAlert.get<Text>(u"alert", GO_TEXT).text), "Sure?");
  EXPECT_EQ(Text8(yes().desc), "Do it");
  EXPECT_EQ(Text8(guiAlert.get(u"cancel", GO_BUTTON).desc), "Leave it");
  langTexts.map.clear();
}

TEST_F(Boxes, FromTheArchiveEveryElementIsFoundAndTheDiceShowTheirFaces) {
  // The box's buttons are game buttons named by their keys; the toolkit's class is back after.
  auto *y = dynamic_cast<TulButton *>(&yes());
  // The cast proves the object was really built as the game's button, while the size check below
  // shows that the registration has gone back to the toolkit's class.
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(Text8(y->key), "#yes");
  EXPECT_EQ(GuiClassOf(GO_BUTTON).size, sizeof(Button));
  EXPECT_FALSE(bg().visible);
  EXPECT_EQ(bg().parent(), &desktop());

  gameGui.create(GameWindowId::GUI_DiceBoard);
  Window &board = guiDiceBoard.get<Window>(u"", GO_WINDOW);
  EXPECT_FALSE(board.visible);
  EXPECT_TRUE(board.buttons[2].visible);
  EXPECT_EQ(board.buttons[2].func_, &closeWindowCallback);
  const std::set<std::string> faces = {
      Text8(AssetIds::Image::dice_1.toText()), Text8(AssetIds::Image::dice_2.toText()),
      Text8(AssetIds::Image::dice_3.toText()), Text8(AssetIds::Image::dice_4.toText()),
      Text8(AssetIds::Image::dice_5.toText()), Text8(AssetIds::Image::dice_6.toText())};
  Int cells = 0;
  for (Int n = 1; n <= GUI_DiceBoard::Cells; ++n) {
    // Cells count from 0 but the regions' names from 1: cells[0] must lie exactly on "d1" and
    // cells[29] on "d30".
    GuiImage &cell = guiDiceBoard.cells[n - 1];
    String region(u"d");
    region += n;
    EXPECT_EQ(cell.parent(), &board);
    EXPECT_TRUE(SameRect(cell.rect_, guiDiceBoard.get(region(), GO_REGION).rect_)) << n;
    ASSERT_TRUE(cell.image.is());
    EXPECT_EQ(faces.count(Text8(cell.image.id().toText())), 1u) << n;
    ++cells;
  }
  EXPECT_EQ(cells, 30);
  // Its close button hides it.
  guiDiceBoard.show();
  board.buttons[2].call(false);
  frame();
  EXPECT_FALSE(board.visible);
}

// ------------------------------------------------------------------------------------------
// A file that lacks an element ends the program when the box is created.

TEST(AlertFile, EachMissingElementEndsTheProgramWithItsName) {
  Ko::Test::PlaceholderAssets assets;
  GuiTest::WindowTable table(true);
  struct Case {
    const char *missing;
    std::string description;
  };
  const std::string bg = "Window bg\n", frame = "Window close\n", text = "Text alert parent=bg\n",
                    yes = "Button yes parent=bg text=\"#yes\"\n", cancel = "Button cancel parent=bg\n",
                    close = "Button close parent=close\n";
  // "close" appears twice because the frame and its button share the name: one case drops the
  // window and hangs the button on the box, the other drops the button. The "bg" case also leaves
  // out the text, "yes" and "cancel", whose parent it is.
  const Case cases[] = {
      {"bg", frame + close},
      {"close", bg + text + yes + cancel + "Button close parent=bg\n"},
      {"alert", bg + frame + yes + cancel + close},
      {"yes", bg + frame + text + cancel + close},
      {"cancel", bg + frame + text + yes + close},
      {"close", bg + frame + text + yes + cancel},
  };
  GuiTest::CurrentFolder folder;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.description);
    folder.write(AssetIds::Gui::Alert, GuiTest::GuiFile(c.description));
    // The creation runs in a child process, so its exit does not stop the loop. The last argument
    // is a pattern looked for in the child's error output.
    EXPECT_EXIT(gameGui.create(GameWindowId::GUI_Alert), ::testing::ExitedWithCode(255), std::string("Can't find Gui Object \"") + c.missing + "\"");
  }
  // With every element the box comes up hidden.
  folder.write(AssetIds::Gui::Alert, GuiTest::GuiFile(bg + frame + text + yes + cancel + close));
  gameGui.create(GameWindowId::GUI_Alert);
  EXPECT_FALSE(guiAlert.get(u"bg", GO_WINDOW).visible);
}

TEST(GameControlClasses, GameClassesHoldForTheirScopeAndTheClassesBeforeComeBack) {
  GuiTest::WindowTable table;
  GuiSetClass<Window>(GO_TEXT);  // anything registered before, not only the toolkit's own
  {
    // With true the text and window classes are replaced as well as the button's. Classes are told
    // apart here by their size alone.
    GameControlClasses hud(true);
    EXPECT_EQ(GuiClassOf(GO_BUTTON).size, sizeof(TulButton));
    EXPECT_EQ(GuiClassOf(GO_TEXT).size, sizeof(VoskCustomText));
    EXPECT_EQ(GuiClassOf(GO_WINDOW).size, sizeof(VoskCustomWindow));
  }
  EXPECT_EQ(GuiClassOf(GO_BUTTON).size, sizeof(Button));
  // Window, not Text: the scope brought back what was registered on entry instead of the toolkit's
  // default.
  EXPECT_EQ(GuiClassOf(GO_TEXT).size, sizeof(Window));
  EXPECT_EQ(GuiClassOf(GO_WINDOW).size, sizeof(Window));
  {
    // Without the argument the text class stays as it was.
    GameControlClasses buttons;
    EXPECT_EQ(GuiClassOf(GO_TEXT).size, sizeof(Window));
  }
}
}  // namespace
