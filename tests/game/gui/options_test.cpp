#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "game/frame/menu_states.h"
#include "game/base/modes.h"
#include "game/base/states.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

class Options : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    create({W::GUI_Alert, W::GUI_SaveLoad, W::GUI_Options});
  }
  Slider &slider(const Char *name) { return guiOptions.get<Slider>(name, GO_SLIDER); }
  Bool disabled(const Char *button) { return guiOptions.get(button, GO_BUTTON).isDisabled(); }
};

TEST_F(Options, TheLanguageButtonLoadsTheLanguageAndRetextsEveryWindow) {
  create({W::GUI_MainMenu});
  userSettings.languageId = 0;
  guiOptions.open();
  // A text the file replaces, and the main menu that shows it.
  langTexts.set(String(u"gui.MainMenuSand"), String(u"stale"), false);
  gameGui.setTexts();
  ASSERT_EQ(buttonText(guiMainMenu, u"Sandbox"), "stale");

  call(guiOptions, u"lang_n");
  EXPECT_EQ(userSettings.languageId, 1);
  EXPECT_EQ(Text8(userSettings.languageName), "polish");
  EXPECT_EQ(text(guiOptions, u"lang"), "Polish");
  const std::string loaded = Text8(langTexts.get(String(u"gui.MainMenuSand"), false));
  EXPECT_NE(loaded, "stale");
  EXPECT_FALSE(loaded.empty());
  EXPECT_EQ(buttonText(guiMainMenu, u"Sandbox"), loaded);
  guiOptions.hide();
  EXPECT_EQ(setting(u"Language"), "polish");

  // A name the game has no language for reads as English and is written back empty.
  setLanguageName(String(u"french"));
  EXPECT_EQ(userSettings.languageId, 0);
  guiOptions.applyLanguage();
  EXPECT_EQ(text(guiOptions, u"lang"), "English");
  guiOptions.hide();
  EXPECT_EQ(setting(u"Language"), "");
}

TEST_F(Options, SlidersStoreTheirSettings) {
  struct Case {
    const Char *slider;
    Flt *setting;
    Flt expected;
  } cases[] = {
      {u"viewR", &userSettings.viewRange, 225},
      {u"icon_size", &userSettings.iconSize, 0.15f},
      {u"screen_speed", &userSettings.screenSpeed, 1.25f},
  };
  guiOptions.open();
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.slider));
    slider(c.slider).set(0.5f);
    EXPECT_NEAR(*c.setting, c.expected, 1e-5f);
  }
  EXPECT_NEAR(gameOptions.viewRange.value, 225, 1e-3f);
  slider(u"g_mus").set(0.25f);
  EXPECT_FLOAT_EQ(gameOptions.volumeMusic.current(), 0.25f);
}

TEST_F(Options, AViewRangeBeyondTheSliderShowsAtItsEndAndStaysUntilItMoves) {
  // The window was built with the default range of 600, past the slider's 75..375.
  EXPECT_FLOAT_EQ(userSettings.viewRange, 600);
  guiOptions.open();
  guiOptions.open();
  EXPECT_FLOAT_EQ(slider(u"viewR").value, 1);
  EXPECT_FLOAT_EQ(userSettings.viewRange, 600);
  slider(u"viewR").set(0.5f);
  EXPECT_NEAR(userSettings.viewRange, 225, 1e-3f);
}

TEST_F(Options, SelectorsWrapAndApply) {
  struct Case {
    const Char *button;
    Int *level;
    Int from, to;
  } cases[] = {
      {u"shd_p", &userSettings.shadowQuality, 0, 4}, {u"shd_n", &userSettings.shadowQuality, 4, 0},
      {u"aa_p", &userSettings.antialiasQuality, 0, 4}, {u"tex_n", &userSettings.textureQuality, 3, 0},
      {u"light_p", &userSettings.lightsQuality, 0, 4}, {u"set_n", &userSettings.preset, 3, 0},
  };
  guiOptions.open();
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.button));
    *c.level = c.from;
    call(guiOptions, c.button);
    EXPECT_EQ(*c.level, c.to);
  }
  // The level is applied and its name shown.
  userSettings.shadowQuality = 0;
  call(guiOptions, u"shd_p");
  EXPECT_EQ(gameOptions.shadowMapSize.value, 2048);
  EXPECT_EQ(text(guiOptions, u"shd"), Text8(langTexts.get(String(u"options.ultra"), false)));
  // A level only the file can hold shows no name of another level, and steps back into range.
  userSettings.shadowQuality = 5;
  guiOptions.refresh();
  call(guiOptions, u"shd_n");
  EXPECT_EQ(userSettings.shadowQuality, 0);
}

TEST_F(Options, TheOptionsModeShowsTheGameMenuAndEveryWayOutClosesTheOptions) {
  create({W::GUI_GameMenu});
  ASSERT_FALSE(visible(guiGameMenu, u"return", GO_BUTTON));
  modeOptions.enter();
  EXPECT_TRUE(visible(guiGameMenu, u"return", GO_BUTTON));
  guiOptions.open();
  ASSERT_TRUE(visible(guiOptions, u"options"));
  modeOptions.leave();
  EXPECT_FALSE(visible(guiOptions, u"options"));
  currentMode = nullptr;
  // The campaign's film left by a key starts the campaign without them.
  guiOptions.open();
  ASSERT_TRUE(CampaignVideoState.init());
  for (bool key : {false, true}) {
    if (key) Keyboard.push('A', -1);
    Keyboard.update();
    CampaignVideoState.update();
    Keyboard.releaseAll(false);
    Keyboard.update();
    Keyboard.clear();
  }
  EXPECT_EQ(PendingState, &CampaignPictureState);
  EXPECT_FALSE(visible(guiOptions, u"options"));
  CampaignVideoState.shut();
}

TEST_F(Options, TheLanguageChangesOnlyFromTheMainMenu) {
  create({W::GUI_GameMenu, W::GUI_MainMenu});
  call(guiGameMenu, u"options");
  EXPECT_EQ(guiOptions.inGame, 1);
  EXPECT_TRUE(disabled(u"lang_n"));
  EXPECT_TRUE(disabled(u"lang_p"));
  guiOptions.hide();
  call(guiMainMenu, u"options");
  EXPECT_EQ(guiOptions.inGame, 0);
  EXPECT_FALSE(disabled(u"lang_n"));
  EXPECT_FALSE(disabled(u"lang_p"));
}

TEST_F(Options, OnlyWideModesAreOfferedAndTheDisplayChangesOnlyOnConfirm) {
  setModes({{1024, 768}, {1280, 1024}, {1920, 1080}, {2560, 1600}});
  DisplayServices.resolution = VecI2(2560, 1600);
  create({W::GUI_Options});
  ASSERT_EQ(guiOptions.resolutions.count(), 2);
  EXPECT_EQ(guiOptions.resolutions[0], VecI2(1920, 1080));
  EXPECT_EQ(guiOptions.resolutions[1], VecI2(2560, 1600));
  EXPECT_EQ(userSettings.resolutionIndex, 1);  // the display's own
  guiOptions.open();
  EXPECT_EQ(text(guiOptions, u"res"), "2560, 1600");

  call(guiOptions, u"res_n");
  EXPECT_EQ(userSettings.resolutionIndex, 0);
  EXPECT_EQ(text(guiOptions, u"res"), "1920, 1080");
  EXPECT_EQ(DisplayServices.resolution, VecI2(2560, 1600));
  call(guiOptions, u"conRes");
  EXPECT_EQ(DisplayServices.resolution, VecI2(1920, 1080));
}

TEST_F(Options, WithoutAWideModeNothingChanges) {
  setModes({{1024, 768}, {1280, 1024}});
  DisplayServices.resolution = VecI2(1280, 1024);
  create({W::GUI_Options});
  guiOptions.open();
  EXPECT_EQ(guiOptions.resolutions.count(), 0);
  const std::string shown = text(guiOptions, u"res");
  for (const Char *button : {u"res_n", u"res_p", u"conRes"}) {
    SCOPED_TRACE(Text8(button));
    call(guiOptions, button);
    EXPECT_EQ(userSettings.resolutionIndex, 0);
    EXPECT_EQ(text(guiOptions, u"res"), shown);
    EXPECT_EQ(DisplayServices.resolution, VecI2(1280, 1024));
  }
}

TEST_F(Options, TheShortcutTableFollowsTheFixedRowsAndSetPicksTheCursorRow) {
  Shortcut &s = *shortcuts.map(String(u"zzProbe"));
  s.name = u"zzProbe";
  s.key = 116;  // F5
  s.modifiers = SHORTCUT_CTRL | SHORTCUT_SHIFT;
  guiOptions.fillShortcuts();
  const Memc<ListElm> &rows = guiOptions.shortcutRows;
  ASSERT_EQ(rows.count(), 21 + shortcuts.map.count());
  for (Int i = 0; i < 21; ++i) EXPECT_EQ(Text8(rows[i].key), "key") << i;
  // The table from its last entry to its first.
  for (Int i = 0; i < shortcuts.map.count(); ++i)
    EXPECT_EQ(Text8(rows[21 + i].key), Text8(shortcuts.map[shortcuts.map.count() - 1 - i].name)) << i;
  Int probe = -1;
  for (Int i = 0; i < rows.count(); ++i)
    if (Equal(rows[i].key, u"zzProbe")) probe = i;
  ASSERT_GE(probe, 21);
  EXPECT_EQ(Text8(rows[probe].text2), "Ctrl + Shift + F5");

  // Without a cursor row nothing is pending; with one, its shortcut is, and "test" shows it.
  shortcuts.waiting.clear();
  guiOptions.shortcutList.cursor = -1;
  call(guiOptions, u"set");
  EXPECT_FALSE(shortcuts.waiting.is());
  guiOptions.shortcutList.cursor = guiOptions.shortcutList.absToVis(probe);
  call(guiOptions, u"set");
  EXPECT_EQ(Text8(shortcuts.waiting), "zzProbe");
  guiOptions.showPendingShortcut();
  EXPECT_EQ(text(guiOptions, u"test"), "zzProbe");
}

TEST_F(Options, CloseAndMenuWriteTheSettingsAndMenuLeavesWithAFade) {
  namespace fs = std::filesystem;
  guiOptions.open();
  userSettings.censorship = true;
  fs::remove("Settings.txt");
  call(guiOptions, u"close");
  EXPECT_FALSE(visible(guiOptions, u"options"));
  EXPECT_EQ(setting(u"Censorship"), "1");
  EXPECT_EQ(PendingState, pending_);

  guiOptions.open();
  userSettings.censorship = false;
  fs::remove("Settings.txt");
  call(guiOptions, u"menu");
  EXPECT_FALSE(visible(guiOptions, u"options"));
  EXPECT_EQ(setting(u"Censorship"), "0");
  EXPECT_EQ(PendingState, &MenuState);
  EXPECT_FLOAT_EQ(MenuTest::FadeAsked, 1.0f);
}

TEST_F(Options, TheCheckBoxesStoreTheirSettingsAndTheWindowBoxIsTheFullScreenSwitch) {
  guiOptions.open();
  DisplayServices.resolution = VecI2(1280, 720);
  DisplayServices.fullScreenWanted = true;
  guiOptions.refresh();
  CheckBox &windowed = guiOptions.get<CheckBox>(u"win", GO_CHECKBOX);
  EXPECT_FALSE(windowed.on);
  windowed.set(true);
  frame();
  EXPECT_FALSE(DisplayServices.fullScreenWanted);
  EXPECT_EQ(DisplayServices.resolution, VecI2(1280, 720));
  userSettings.snapToGrid = true;
  guiOptions.get<CheckBox>(u"snap", GO_CHECKBOX).set(false);
  frame();
  EXPECT_FALSE(userSettings.snapToGrid);
}
}  // namespace
