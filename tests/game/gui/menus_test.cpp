/*
 * Puts the main menu, the game menu and the pages they open on one desktop, so that a button's
 * effect on the other windows can be seen. Menus builds the windows on top of the MenuWindows
 * set-up and afterwards puts back what its tests change besides: the current mode, the close
 * callback and the shell opener. The tests mostly press buttons by name, then read the visibility
 * of windows, the alert's action, PendingState or the written Settings.txt. Windows stay open from
 * one press to the next within a test, so the order of the presses matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/platform/os/shell_posix.h"
#include "game/base/mode.h"
#include "game/base/states.h"
#include "game/gui/game_controls.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;
namespace fs = std::filesystem;

class Menus : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal assertion in the base set-up returns from that function alone. Without this check
    // the windows would be created from an archive that did not load.
    if (HasFatalFailure()) return;
    create({W::GUI_Alert, W::GUI_Media, W::GUI_MenuPanel, W::GUI_Credits, W::GUI_Options, W::GUI_MainMenu,
            W::GUI_GameMenu, W::GUI_SaveLoad, W::GUI_Scenarios, W::GUI_SandboxSetup});
    guiSaveLoad.hide();  // as the start-up leaves it
    gameGui.created = 1;
    gameGui.relayout();
    closeCallback_ = MainApp.closeCallback;
  }
  // The mode is left first, while the windows still exist, and the base goes last because it takes
  // away the window table, the settings and the archive.
  void TearDown() override {
    if (currentMode) currentMode->leave();
    currentMode = nullptr;
    MainApp.closeCallback = closeCallback_;
    Platform::SetShellOpener(nullptr);
    MenuWindows::TearDown();
  }
  // This is a real click at the button's middle and not a call of its callback, so the button has
  // to be visible and uncovered. The frame before it lets the desktop take in what the test
  // changed directly.
  void pressButton(GuiObjs &window, const Char *name) {
    frame();
    press(window.get(name, GO_BUTTON));
  }
  bool alertShown() { return visible(guiAlert, u"bg"); }

  void (*closeCallback_)() = nullptr;
};

// The first press clears firstRun and shows the recommendation instead of the set-up; the second
// finds the flag cleared and goes through.
TEST_F(Menus, TheFirstSandboxOnlyRecommendsAndTheSecondOpensTheSetUp) {
  userSettings.firstRun = true;
  pressButton(guiMainMenu, u"Sandbox");
  EXPECT_TRUE(alertShown());
  EXPECT_EQ(text(guiAlert, u"alert"), Text8(langTexts.get(String(u"basic.recom"), false)));
  EXPECT_TRUE(guiAlert.get(u"yes", GO_BUTTON).visible);
  // With this action the yes button has nothing to start; it just closes the box.
  EXPECT_EQ(guiAlert.action, GUI_Alert::CLOSE_ONLY);
  EXPECT_FALSE(visible(guiSandboxSetup, u"bg"));
  EXPECT_FALSE(userSettings.firstRun);

  guiAlert.hide();
  pressButton(guiMainMenu, u"Sandbox");
  EXPECT_TRUE(visible(guiSandboxSetup, u"bg"));
  EXPECT_FALSE(alertShown());
  // Closing the options on the way wrote the settings: the box does not come back.
  EXPECT_EQ(setting(u"Virgin"), "0");
}

TEST_F(Menus, OptionsTogglesAndEachPageClosesTheOthers) {
  pressButton(guiMainMenu, u"options");
  EXPECT_TRUE(visible(guiOptions, u"options"));
  EXPECT_EQ(guiOptions.inGame, 0);
  pressButton(guiMainMenu, u"media");
  EXPECT_FALSE(visible(guiOptions, u"options"));
  EXPECT_TRUE(visible(guiMedia, u"bg"));
  EXPECT_FALSE(visible(guiMedia, u"gallDisplay"));
  pressButton(guiMainMenu, u"options");
  EXPECT_TRUE(visible(guiOptions, u"options"));
  EXPECT_FALSE(visible(guiMedia, u"bg"));
  // Earlier presses may already have written the file. With it removed, its return shows that this
  // closing of the options wrote it.
  fs::remove("Settings.txt");
  pressButton(guiMainMenu, u"options");
  EXPECT_FALSE(visible(guiOptions, u"options"));
  EXPECT_TRUE(fs::exists("Settings.txt"));

  pressButton(guiMainMenu, u"Load");
  EXPECT_TRUE(visible(guiSaveLoad, u""));
  EXPECT_EQ(guiSaveLoad.saveMode, 0);
  EXPECT_EQ(guiSaveLoad.mainMenu, 1);
  pressButton(guiMainMenu, u"Scenarios");
  EXPECT_FALSE(visible(guiSaveLoad, u""));
  EXPECT_TRUE(visible(guiScenarios, u"bg"));
}

// Leaving from the main menu loses no game, so ExitState is set at once; from the game menu the
// alert keeps the intended action and the pending state waits for the answer.
TEST_F(Menus, TheMainMenuQuitsAtOnceWhileTheGameMenuAsks) {
  pressButton(guiMainMenu, u"exit");
  EXPECT_EQ(PendingState, &ExitState);
  EXPECT_FALSE(alertShown());

  PendingState = pending_;
  guiGameMenu.show();
  EXPECT_FALSE(visible(guiMainMenu, u"w"));
  struct Case {
    const Char *button;
    Int action;
  } cases[] = {{u"exit", GUI_Alert::QUIT}, {u"menu", GUI_Alert::TO_MAIN_MENU}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.button));
    // The alert of the previous case is hidden, so that seeing one after the press proves that
    // this button opened it.
    guiAlert.hide();
    pressButton(guiGameMenu, c.button);
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(text(guiAlert, u"alert"), Text8(langTexts.get(String(u"gui.quit"), false)));
    EXPECT_EQ(guiAlert.action, c.action);
    EXPECT_TRUE(guiAlert.get(u"yes", GO_BUTTON).visible);
    EXPECT_EQ(PendingState, pending_);
  }

  // The end of a game asks nothing.
  static Int closes = 0;
  // The callback is a plain function pointer, so its lambda cannot capture and the counter is
  // static. A static keeps its value when the test is repeated in one process, hence the reset.
  closes = 0;
  MainApp.closeCallback = [] { ++closes; };
  guiAlert.hide();
  GUI_EndGameMenu::showFromEndGameState(true);
  EXPECT_TRUE(guiEndGameMenu.get(u"exit", GO_BUTTON).visible);
  EXPECT_FALSE(visible(guiEndGameMenu, u"w"));
  pressButton(guiEndGameMenu, u"exit");
  // This exit goes through the application's close callback, where the main menu's exit sets
  // PendingState.
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(alertShown());
  GUI_EndGameMenu::showFromEndGameState(false);
  EXPECT_FALSE(guiEndGameMenu.get(u"exit", GO_BUTTON).visible);
}

TEST_F(Menus, ReturnPlaysAgainWithTheHudTheSideMenuAndTheNotifications) {
  GuiObjs *bars[] = {&guiHud, &guiSideMenu, &guiNotifications};
  for (GuiObjs *w : bars) {
    // The fixture did not create these three windows, so a single-element description stands in
    // for them; showing and hiding needs no more than a bg.
    ASSERT_TRUE(GuiTest::Load(*w, "Window bg rect=1,0.5,1.3,0.9\n"));
    desktop().addObjs(*w);
    w->show();
  }
  guiGameMenu.show();
  for (GuiObjs *w : bars) EXPECT_FALSE(visible(*w, u"bg")) << GuiTest::NameOf(*w);
  pressButton(guiGameMenu, u"return");
  // Return switches the current mode, which is why TearDown has to leave it.
  EXPECT_EQ(currentModeId(), 1);
  for (GuiObjs *w : bars) EXPECT_TRUE(visible(*w, u"bg")) << GuiTest::NameOf(*w);
}

TEST_F(Menus, ALinkButtonGivesItsOneAddressToTheOpener) {
  const fs::path script = fs::absolute("opener.sh"), out = fs::absolute("opened.txt");
  {
    // The inner block closes the stream before the script is run; an open one might hold unwritten
    // text, and a file still open for writing can be refused for execution.
    std::ofstream s(script);
    // The script writes the number of its arguments and then the arguments, one to a line. It
    // writes to a .part file and renames it at the end, so the waiting loop cannot find a
    // half-written result.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".part'\nmv '" << out.string() << ".part' '"
      << out.string() << "'\n";
  }
  ::chmod(script.c_str(), 0755);
  Platform::SetShellOpener(script.c_str());
  pressButton(guiMainMenu, u"mainFB");
  // The opener runs as a process of its own, so the test polls for the file, up to 300 times 10
  // ms, about 3 seconds.
  for (Int i = 0; i < 300 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::string count, address, rest;
  std::getline(in, count);
  std::getline(in, address);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  // No third line may follow: the address must arrive as one argument, not split by the shell.
  EXPECT_FALSE(std::getline(in, rest));
  EXPECT_EQ(PendingState, pending_);
}

TEST_F(Menus, FromTheArchiveEveryWindowHasItsElementsAndTheMenusHugTheEdges) {
  // Every text and opening reaches its elements; a missing one would end the program here.
  gameGui.setTexts();
  guiGameMenu.setTexts();
  guiSandboxSetup.open();
  guiScenarios.open();
  guiSaveLoad.open();
  guiOptions.open();
  guiOptions.showPendingShortcut();
  guiMedia.showPicture();
  GUI_EndGameMenu::showFromEndGameState(true);
  guiCredits.setImage();
  guiMenuPanel.update();

  // The menus' buttons are game buttons named by their keys; the options' are the toolkit's.
  struct Key {
    const Char *button, *key;
  } keys[] = {{u"Campaign", u"Campaign"}, {u"Sandbox", u"Sandbox"}, {u"Scenarios", u"Scenarios"},
              {u"Load", u"Load Game"},    {u"options", u"Options"}, {u"media", u"Media"},
              {u"credits", u"Credits"},   {u"exit", u"Exit"},       {u"mainFB", u"#mainFB"}};
  for (const Key &k : keys) {
    // The cast tells the game's own button class from the toolkit's Button; a plain one gives
    // null, as the options' close button does below.
    auto *b = dynamic_cast<TulButton *>(&guiMainMenu.get(k.button, GO_BUTTON));
    ASSERT_NE(b, nullptr) << Text8(k.button);
    EXPECT_EQ(Text8(b->key), Text8(k.key));
  }
  EXPECT_NE(dynamic_cast<TulButton *>(&guiGameMenu.get(u"saveGame", GO_BUTTON)), nullptr);
  EXPECT_EQ(dynamic_cast<TulButton *>(&guiOptions.get(u"close", GO_BUTTON)), nullptr);
  EXPECT_EQ(buttonText(guiMainMenu, u"load"), Text8(langTexts.get(String(u"gui.MainMenuLoad"), false)));

  // After a display change the edge images move with the edges.
  for (Flt half : {Flt(4.0f / 3), Flt(16.0f / 9)}) {
    D.half.x = half;
    gameGui.relayout();
    // The right image begins one unit inside the right edge: at 0.333 for a half width of 4/3 and
    // at 0.778 for 16/9.
    EXPECT_NEAR(guiMainMenu.get(u"right", GO_IMAGE).rect_.min.x, half - 1, 1e-5f);
    EXPECT_NEAR(guiGameMenu.get(u"gradient", GO_IMAGE).rect_.min.x, -half, 1e-5f);
    EXPECT_NEAR(guiGameMenu.get(u"right", GO_IMAGE).rect_.max.y, D.half.y, 1e-5f);
  }
  // D is global and outlives the test, so the width goes back to 4:3.
  D.half.x = 4.0f / 3;
}

TEST_F(Menus, TheMenuStateRebuildsTheMenuAndItsPagesAndFreesThemAtItsEnd) {
  fs::remove("Settings.txt");
  GUI_MainMenu::closeFromMenuState();
  EXPECT_FALSE(guiMainMenu.get(u"Campaign", GO_BUTTON).visible);
  EXPECT_TRUE(fs::exists("Settings.txt"));
  // The pages' elements are gone and not merely hidden, while the main menu's button above still
  // exists. find returns null for a missing name, where get would end the program.
  EXPECT_EQ(guiScenarios.find(u"start", GO_BUTTON), nullptr);
  EXPECT_EQ(guiSandboxSetup.find(u"bs1", GO_BUTTON), nullptr);
  GUI_MainMenu::openFromMenuState();
  EXPECT_TRUE(guiMainMenu.get(u"Campaign", GO_BUTTON).visible);
  EXPECT_NE(guiScenarios.find(u"start", GO_BUTTON), nullptr);
  // Rebuilding must not open the pages; they wait hidden for their buttons.
  EXPECT_FALSE(visible(guiScenarios, u"bg"));
  EXPECT_FALSE(visible(guiSandboxSetup, u"bg"));
  // Its frame runs the open pages' frames.
  guiSandboxSetup.open();
  guiSandboxSetup.get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(-1.2f, 0.6f));
  GUI_MainMenu::updateFromMenuState();
  // The close frame has followed the moved window, -1.2 + 1.56 = 0.36, although the test did not
  // call the page's update itself.
  EXPECT_FLOAT_EQ(guiSandboxSetup.get(u"close", GO_WINDOW).rect_.min.x, -1.2f + 1.56f);
}
}  // namespace
