/*
 * Builds the main, in-game and end-of-game menus and connects their buttons to the pages and game
 * states they lead to. The pages are shared global windows: a menu hides those that would lie
 * under the new one, sets flags such as inGame, mainMenu or saveMode on it, and only then opens
 * it. The two menus of a running or finished game share one helper for saving and loading and one
 * for the question before leaving. The menu state drives the main menu through three functions
 * that create, update and hide it. The end-of-game state works through a single function that
 * creates and shows its menu or hides it.
 */
#include <cstring>

#include "content/asset_ids.h"
#include "engine/app/application.h"
#include "engine/app/keyboard.h"
#include "engine/core/path.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/settings.h"
#include "game/base/states.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"

// The community pages of the link buttons, settings of the build.
#ifndef KO_LINK_SOCIAL
#define KO_LINK_SOCIAL "https://quellmarsh.example/social"
#endif
#ifndef KO_LINK_VIDEOS
// Whatever a build puts in place of an address must begin with one of the two web schemes OpenPage
// accepts, or the button does nothing.
#define KO_LINK_VIDEOS "https://quellmarsh.example/videos"
#endif
#ifndef KO_LINK_CHAT
#define KO_LINK_CHAT "https://quellmarsh.example/chat"
#endif
#ifndef KO_LINK_BLOG
#define KO_LINK_BLOG "https://quellmarsh.example/news"
#endif

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The name must be that of a button in the layout; the key is looked up in the language texts at
// each call, so calling again after a change of language renews the caption.
void SetButtonText(GuiObjs &w, const Char *name, const Char *key) { w.get<Button>(name, GO_BUTTON).setText(Lang(key)); }

// The main menu's pages; each page's button closes the others.
enum Page : unsigned { OPTIONS = 1, SANDBOX = 2, SCENARIOS = 4, MEDIA = 8, PANEL = 16, SAVE_LOAD = 32 };
// Each page has a bit of its own, so one number can name any set of them: OPTIONS | MEDIA is 9 and
// hides just those two.
void HidePages(unsigned pages) {
  if (pages & OPTIONS) guiOptions.hide();
  if (pages & SANDBOX) guiSandboxSetup.hide();
  if (pages & SCENARIOS) guiScenarios.hide();
  if (pages & MEDIA) guiMedia.hide();
  if (pages & PANEL) guiMenuPanel.hide();
  if (pages & SAVE_LOAD) guiSaveLoad.hide();
}

// The address goes to the opener as one argument; only web pages are opened.
void OpenPage(const char *address) {
  // The counts 8 and 7 are the lengths of the prefixes and must change with them. The comparison
  // respects case, and an address that fails it is dropped without a message.
  if (std::strncmp(address, "https://", 8) != 0 && std::strncmp(address, "http://", 7) != 0) return;
  Run(String(address));
}

Bool Visible(GuiObjs &w, const Char *name) {
  // find gives null where there is no such control, so a window that was not built counts as not
  // visible.
  GuiObj *o = w.find(name, GO_WINDOW);
  return o && o->visible;
}

constexpr Byte KeyEscape = 27;

// saveMode is set before open, so the page opens in the right mode: 1 from the button that saves,
// 0 from those that load.
void OpenSaveLoad(Int saveMode) {
  guiOptions.hide();
  guiSaveLoad.show();
  guiSaveLoad.saveMode = saveMode;
  guiSaveLoad.open();
}
// Nothing is left here: the action goes to the message box along with the question.
void AskToLeave(Int action) { guiAlert.show(Lang(u"gui.quit"_tk), action, true); }
}  // namespace

// ------------------------------------------------------------------------------------------
// The main menu.

void GUI_MainMenu::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::MainMenu);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // The helper captures by reference and is used only inside create. The callbacks bound through
  // it capture nothing and reach the windows through their globals, so they stay valid after
  // create returns.
  auto bind = [&](const Char *name, GuiCallback f) { get<Button>(name, GO_BUTTON).func(f, this); };
  bind(u"Campaign", [](void *) {
    HidePages(OPTIONS | SANDBOX | SCENARIOS | MEDIA | PANEL | SAVE_LOAD);
    // campaignIntro may be null; then the press only closes the open pages.
    if (campaignIntro) campaignIntro->set(0.3f);
  });
  bind(u"Sandbox", [](void *) {
    // The first press only recommends starting with the campaign.
    if (userSettings.firstRun) {
      // The flag is cleared before the return, so the second press goes on to the sandbox setup.
      userSettings.firstRun = false;
      guiAlert.show(Lang(u"basic.recom"_tk), GUI_Alert::CLOSE_ONLY, true);
      return;
    }
    HidePages(OPTIONS | SCENARIOS | MEDIA | PANEL | SAVE_LOAD);
    guiSandboxSetup.open();
  });
  bind(u"Scenarios", [](void *) {
    HidePages(OPTIONS | SANDBOX | MEDIA | PANEL | SAVE_LOAD);
    guiScenarios.show();
    guiScenarios.open();
  });
  bind(u"Load", [](void *) {
    HidePages(OPTIONS | SANDBOX | SCENARIOS | MEDIA | PANEL);
    // The shared helper does not set mainMenu, so this button prepares the page itself, with each
    // flag in place before open.
    guiSaveLoad.mainMenu = 1;
    guiSaveLoad.saveMode = 0;
    guiSaveLoad.show();
    guiSaveLoad.open();
  });
  bind(u"options", [](void *) {
    HidePages(SANDBOX | SCENARIOS | MEDIA | PANEL);
    // The button works as a switch: a press while the options are visible closes them. The flag
    // inGame tells the page which menu opened it, 0 here and 1 in the in-game menu.
    if (Visible(guiOptions, u"options")) {
      guiOptions.hide();
      return;
    }
    guiOptions.inGame = 0;
    guiOptions.open();
  });
  bind(u"media", [](void *) {
    HidePages(OPTIONS | SANDBOX | SCENARIOS | PANEL | SAVE_LOAD);
    guiMedia.show();
  });
  bind(u"credits", [](void *) {
    HidePages(OPTIONS | SANDBOX | SCENARIOS | MEDIA | SAVE_LOAD);
    guiCredits.open();
  });
  bind(u"exit", [](void *) { ExitState.set(); });
  bind(u"mainFB", [](void *) { OpenPage(KO_LINK_SOCIAL); });
  bind(u"mainYT", [](void *) { OpenPage(KO_LINK_VIDEOS); });
  bind(u"mainDS", [](void *) { OpenPage(KO_LINK_CHAT); });
  bind(u"mainTW", [](void *) { OpenPage(KO_LINK_BLOG); });
  get(u"right", GO_IMAGE);
  // Turns an opacity from 0 to 1 into a byte, rounded to the nearest: 0.5 gives 127.5 and, with
  // the half added, 128. A value outside that range would not fit the byte.
  get<GuiImage>(u"gradient", GO_IMAGE).color = Color(255, 255, 255, Byte(gradientAlpha * 255 + 0.5f));
  get(u"w", GO_WINDOW).hide();
  guiOptions.applyLanguage();
}

void GUI_MainMenu::setTexts() {
  SetButtonText(*this, u"Campaign", u"gui.MainMenuCampaign"_tk);
  SetButtonText(*this, u"Sandbox", u"gui.MainMenuSand"_tk);
  SetButtonText(*this, u"Scenarios", u"gui.MainMenuScnrs"_tk);
  SetButtonText(*this, u"load", u"gui.MainMenuLoad"_tk);
  SetButtonText(*this, u"options", u"gui.MainMenuOpt"_tk);
  SetButtonText(*this, u"media", u"gui.MainMenuMedia"_tk);
  SetButtonText(*this, u"credits", u"gui.MainMenuCrdt"_tk);
  SetButtonText(*this, u"exit", u"gui.MainMenuExit"_tk);
}

void GUI_MainMenu::update() {
  // Escape closes what the menu opened, the message box before the page under it.
  if (Keyboard.bp(KeyEscape)) {
    // The press is used up here, and one press closes one layer: with a message box over a page,
    // the first closes the box and the second the page.
    Keyboard.eat(KeyEscape);
    if (Visible(guiAlert, u"bg")) {
      guiAlert.hide();
    } else {
      // The options are written when they close; closed already, there is nothing to write.
      unsigned pages = SANDBOX | SCENARIOS | MEDIA | PANEL | SAVE_LOAD;
      if (Visible(guiOptions, u"options")) pages |= OPTIONS;
      HidePages(pages);
    }
  }
  if (Visible(guiMedia, u"bg")) guiMedia.update();
  if (Visible(guiMenuPanel, u"bg")) guiMenuPanel.update();
  if (Visible(guiSandboxSetup, u"bg")) guiSandboxSetup.update();
}

void GUI_MainMenu::openFromMenuState() {
  // The main menu is created and laid out before the windows it opens; the setup pages are made
  // here because closeFromMenuState frees them.
  gameGui.create(GameWindowId::GUI_MainMenu);
  gameGui.relayout();
  gameGui.create(GameWindowId::GUI_Scenarios);
  gameGui.create(GameWindowId::GUI_SandboxSetup);
  gameGui.create(GameWindowId::GUI_StartingItems);
}

void GUI_MainMenu::updateFromMenuState() {
  guiMainMenu.update();
  gameGui.place();
}

void GUI_MainMenu::closeFromMenuState() {
  guiMainMenu.hide();
  // The settings go to disk whenever the main menu is left. The menu itself is only hidden, while
  // the three setup windows are freed and have to be created again on the next entry.
  writeSettings(SettingsFileName);
  for (GameWindowId id : {GameWindowId::GUI_Scenarios, GameWindowId::GUI_SandboxSetup, GameWindowId::GUI_StartingItems})
    gameGui.free(id);
}

// ------------------------------------------------------------------------------------------
// The in-game menu.

void GUI_GameMenu::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::GameMenu);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  auto bind = [&](const Char *name, GuiCallback f) { get<Button>(name, GO_BUTTON).func(f, this); };
  bind(u"return", [](void *) {
    // GUI_GameMenu::show hid every game window, so going back to play has to show the side menu,
    // the HUD and the notifications again.
    setMode(ModeId::Play);
    guiSideMenu.show();
    guiHud.show();
    guiNotifications.show();
  });
  bind(u"options", [](void *) {
    guiSaveLoad.hide();
    // The options are refreshed and marked as opened from the game before they open.
    guiOptions.refresh();
    guiOptions.inGame = 1;
    guiOptions.open();
  });
  bind(u"saveGame", [](void *) { OpenSaveLoad(1); });
  bind(u"load", [](void *) { OpenSaveLoad(0); });
  bind(u"menu", [](void *) { AskToLeave(GUI_Alert::TO_MAIN_MENU); });
  bind(u"exit", [](void *) { AskToLeave(GUI_Alert::QUIT); });
  get(u"gradient", GO_IMAGE);
  get(u"right", GO_IMAGE);
  get(u"w", GO_WINDOW);
  hide();
}

void GUI_GameMenu::setTexts() {
  SetButtonText(*this, u"return", u"gui.MainMenuReturn"_tk);
  SetButtonText(*this, u"menu", u"gui.MainMenuBackToMenu"_tk);
  SetButtonText(*this, u"saveGame", u"gui.MainMenuSave"_tk);
  SetButtonText(*this, u"load", u"gui.MainMenuLoad"_tk);
  SetButtonText(*this, u"options", u"gui.MainMenuOpt"_tk);
  SetButtonText(*this, u"exit", u"gui.MainMenuExit"_tk);
}

void showGameMenu() {
  if (gameWindow(GameWindowId::GUI_GameMenu).created) guiGameMenu.show();
}

void GUI_GameMenu::show() {
  // The captions are renewed at each opening, so a language chosen in the meantime takes effect.
  // The menu shows itself after hideAll, which could otherwise hide it along with the rest.
  setTexts();
  gameGui.hideAll();
  GuiObjs::show();
  get(u"w", GO_WINDOW).hide();
}

// ------------------------------------------------------------------------------------------
// The end-of-game menu.

void GUI_EndGameMenu::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::EndGameMenu);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"load", GO_BUTTON).func([](void *) { OpenSaveLoad(0); }, this);
  get<Button>(u"menu", GO_BUTTON).func([](void *) { AskToLeave(GUI_Alert::TO_MAIN_MENU); }, this);
  // The game is over: nothing is lost by leaving.
  get<Button>(u"exit", GO_BUTTON).func([](void *) { MainApp.close(); }, this);
  get(u"w", GO_WINDOW);
  hide();
}

void GUI_EndGameMenu::show() {
  // This menu has no setTexts of its own, so its captions are written each time it is shown.
  SetButtonText(*this, u"menu", u"gui.MainMenuBackToMenu"_tk);
  SetButtonText(*this, u"load", u"gui.MainMenuLoad"_tk);
  SetButtonText(*this, u"exit", u"gui.MainMenuExit"_tk);
  gameGui.hideAll();
  GuiObjs::show();
  get(u"w", GO_WINDOW).hide();
}

// Inside this function the name show means the parameter, so the window is shown through its
// global object. Creating comes first, as showing needs the loaded controls; leaving the state
// only hides the window.
void GUI_EndGameMenu::showFromEndGameState(Bool show) {
  if (!show) {
    guiEndGameMenu.hide();
    return;
  }
  gameGui.create(GameWindowId::GUI_EndGameMenu);
  guiEndGameMenu.show();
}
