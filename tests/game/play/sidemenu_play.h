#pragma once
// What the side menu's played games share: a sandbox game reached as a player reaches it, the
// window system's buttons pressed by the GUI tree (the press reaches the button's own update on
// the next frame, as a click does) and the game windows' state read back.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui_objs.h"
#include "engine/platform/os/system_linux.h"
#include "game/gui/game_gui.h"
#include "support/play_session.h"

namespace SideMenuPlay {
inline std::string Utf8(const Ko::String &s) { return Ko::Platform::ToUtf8(s()); }

// The element of the window, or null.
inline Ko::GuiObj *Element(Ko::GuiObjs &window, const Ko::Char *name, Ko::Byte kind) { return window.find(name, kind); }

// The button pressed through its own update: a toggle turns and runs its callback, a push
// button runs it, then the frames for what it opened to settle.
inline ::testing::AssertionResult Press(Play::Session &game, Ko::GuiObjs &window, const Ko::Char *name, int frames = 3) {
  auto *b = static_cast<Ko::Button *>(window.find(name, Ko::GO_BUTTON));
  if (!b) return ::testing::AssertionFailure() << "no button " << Ko::Platform::ToUtf8(name);
  b->push();
  if (!game.frames(frames)) return ::testing::AssertionFailure() << "the game quit";
  return ::testing::AssertionSuccess();
}

// Whether any top-level object of the game window shows.
inline bool Shown(GameWindowId id) {
  GameWindow &w = gameWindow(id);
  if (!w.created || !w.window) return false;
  for (const Ko::GuiObjs::Entry &e : w.window->entries) {
    if (e.parentKind != Ko::GO_NONE) continue;
    Ko::GuiObj *o = w.window->objectByIndex(e.kind, e.index, -1);
    if (o && o->visible) return true;
  }
  return false;
}

inline std::string TextOf(Ko::GuiObjs &window, const Ko::Char *name) {
  auto *t = static_cast<Ko::Text *>(window.find(name, Ko::GO_TEXT));
  return t ? Utf8(t->text) : std::string("<no text>");
}

// The real start-up, the splashes passed and the sandbox started from the main menu.
inline ::testing::AssertionResult ToSandbox(Play::Session &game) {
  if (!game.started()) return ::testing::AssertionFailure() << "the game did not start";
  if (!game.toMenu()) return ::testing::AssertionFailure() << "the main menu did not show";
  if (!game.startSandbox()) return ::testing::AssertionFailure() << "no sandbox game";
  if (!game.frames(5)) return ::testing::AssertionFailure() << "the game quit";
  return ::testing::AssertionSuccess();
}
}  // namespace SideMenuPlay
