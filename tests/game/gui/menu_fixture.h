#pragma once
// The menu windows as the game's archive holds them, on a desktop fed whole frames of input, in
// a current folder of their own (the settings file and "Save/" land there); the settings, the
// shortcut table, the display's modes, the chosen starter and the pending state come back as
// they were.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/asset_ids.h"
#include "engine/app/display_link.h"
#include "engine/app/state.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/io/pak_set.h"
#include "engine/io/text_data.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/save_list.h"
#include "game/base/settings.h"
#include "game/base/shortcuts.h"
#include "game/frame/starters.h"
#include "game/gui/game_gui.h"
#include "gui_test_support.h"
#include "support/placeholder_assets.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace MenuTest {
inline std::string Text8(const Ko::String &s) { return std::string(Ko::String8(s)()); }

inline Ko::Flt FadeAsked = -1;

class MenuWindows : public Ko::Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    folder_ = std::make_unique<GuiTest::CurrentFolder>();
    ASSERT_TRUE(Ko::Paks.addFile(Ko::String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    pending_ = Ko::PendingState;
    setFade_ = Ko::DisplayServices.setFade;
    FadeAsked = -1;
    Ko::DisplayServices.setFade = [](Ko::Flt seconds) { FadeAsked = seconds; };
    setTexts_ = frameHooks.setTexts;
    frameHooks.setTexts = [] { gameGui.setTexts(); };
    settings_ = userSettings;
    options_ = gameOptions;
    resolution_ = Ko::DisplayServices.resolution;
    fullScreenWanted_ = Ko::DisplayServices.fullScreenWanted;
    // The display's mode is only asked for: what a display would answer stays out.
    fullScreen_ = Ko::DisplayServices.fullScreen;
    applyMode_ = Ko::DisplayServices.applyMode;
    Ko::DisplayServices.fullScreen = nullptr;
    Ko::DisplayServices.applyMode = nullptr;
    modes_ = Ko::D.resolutions;
    modeCount_ = Ko::D.resolutionCount;
    Ko::D.resolutions = nullptr;
    Ko::D.resolutionCount = 0;
    shortcuts.reset();
  }
  void TearDown() override {
    table_.reset();
    Ko::PendingState = pending_;
    Ko::DisplayServices.setFade = setFade_;
    Ko::DisplayServices.resolution = resolution_;
    Ko::DisplayServices.fullScreenWanted = fullScreenWanted_;
    Ko::DisplayServices.fullScreen = fullScreen_;
    Ko::DisplayServices.applyMode = applyMode_;
    frameHooks.setTexts = setTexts_;
    userSettings = settings_;
    gameOptions = options_;
    Ko::D.resolutions = modes_;
    Ko::D.resolutionCount = modeCount_;
    chosenStarter = nullptr;
    chosenScenarioPath.free();
    saveList.del();
    shortcuts.del();
    langTexts.map.clear();
    Ko::Paks.del();
    folder_.reset();
    GuiFrames::TearDown();
  }

  static void create(std::initializer_list<GameWindowId> ids) {
    for (GameWindowId id : ids) gameGui.create(id);
  }
  // The display lists these (width, height) modes, sorted and each once as the device gives them.
  void setModes(std::initializer_list<Ko::VecI2> modes) {
    modeList_.assign(modes.begin(), modes.end());
    Ko::D.resolutions = modeList_.data();
    Ko::D.resolutionCount = Ko::Int(modeList_.size());
  }
  // A frame that runs `then` after the GUI's update, while this frame's input is still there
  // (where the menu state runs the main menu's update).
  void frameThen(const std::function<void()> &then) {
    Ko::Test::FakeMs += 10;
    Ko::Time.update();
    Ko::Keyboard.update();
    Ko::Mouse.update();
    Ko::TouchUpdate();
    Ko::GUI.update();
    then();
    Ko::Keyboard.clear();
    Ko::Mouse.clear();
    Ko::TouchClear();
  }
  // A click at the point whose frames all run `then`.
  void clickThen(const Ko::Vec2 &at, const std::function<void()> &then) {
    pointAt(at);
    frameThen(then);
    button(true);
    frameThen(then);
    button(false);
    frameThen(then);
  }
  // A control clicked in its middle, after a frame of the open windows.
  void press(Ko::GuiObj &o) { click(o.screenRect().center()); }
  // A button's callback run as a click runs it, through the queue of the next frame.
  void call(Ko::GuiObjs &window, const Ko::Char *button) {
    window.get<Ko::Button>(button, Ko::GO_BUTTON).call(false);
    frame();
  }
  static std::string text(Ko::GuiObjs &window, const Ko::Char *name) {
    return Text8(window.get<Ko::Text>(name, Ko::GO_TEXT).text);
  }
  static std::string buttonText(Ko::GuiObjs &window, const Ko::Char *name) {
    return Text8(window.get<Ko::Button>(name, Ko::GO_BUTTON).text);
  }
  static bool visible(Ko::GuiObjs &window, const Ko::Char *name, Ko::Byte kind = Ko::GO_WINDOW) {
    Ko::GuiObj *o = window.find(name, kind);
    return o && o->visible;
  }
  // A value of the settings file as written.
  static std::string setting(const Ko::Char *key) {
    Ko::TextData data;
    if (!data.load(Ko::String(SettingsFileName))) return "<no file>";
    const Ko::TextNode *n = data.findNode(key);
    return n ? Text8(n->value) : "<no key>";
  }

  Ko::Test::PlaceholderAssets assets;
  Ko::State *pending_ = nullptr;

 private:
  std::unique_ptr<GuiTest::CurrentFolder> folder_;
  std::unique_ptr<GuiTest::WindowTable> table_;
  void (*setFade_)(Ko::Flt) = nullptr;
  void (*setTexts_)() = nullptr;
  UserSettings settings_;
  GameOptions options_;
  Ko::VecI2 resolution_;
  Ko::Bool fullScreenWanted_ = false;
  Ko::Bool (*fullScreen_)() = nullptr;
  void (*applyMode_)(Ko::Int, Ko::Int, Ko::Bool) = nullptr;
  Ko::VecI2 *modes_ = nullptr;
  Ko::Int modeCount_ = 0;
  std::vector<Ko::VecI2> modeList_;
};
}  // namespace MenuTest
