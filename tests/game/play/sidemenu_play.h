#pragma once
// What the side menu's played games share: a sandbox game reached as a player reaches it, the
// window system's buttons pressed by the GUI tree (the press reaches the button's own update on
// the next frame, as a click does) and the game windows' state read back.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/mouse.h"
#include "engine/app/window.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_objs.h"
#include "engine/platform/os/system_linux.h"
#include "engine/graphics/renderer/camera.h"
#include "game/characters/character.h"
#include "game/base/game_camera.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"
#include "game/world/location.h"
#include "game/world/map/map_screen.h"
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

// A left click at the screen point through the window system's queue, as the driver's click
// step makes it: the cursor first, the push a frame after the game saw it, the release after.
inline ::testing::AssertionResult ClickAt(Play::Session &game, const Ko::Vec2 &at) {
  Ko::Mouse.setPosition(at);
  if (!game.frames(2) || !Ko::PostMouseButtonMessage(0, true) || !game.frames(2) ||
      !Ko::PostMouseButtonMessage(0, false) || !game.frames(3))
    return ::testing::AssertionFailure() << "the click did not reach the game";
  return ::testing::AssertionSuccess();
}

// A screen point inside the list's visible row, found by the list's own hit test; false when
// the row is not on screen.
inline bool RowPoint(Ko::_List &list, Ko::Int row, Ko::Vec2 &at) {
  const Ko::Rect r = list.screenRect();
  const Ko::Vec2 c = r.center();
  for (Ko::Flt y = r.max.y - 0.005f; y > r.min.y; y -= 0.005f)
    if (list.indexAtScreen(Ko::Vec2(c.x, y)) == row) {
      at = Ko::Vec2(c.x, y - 0.01f);
      return list.indexAtScreen(at) == row;
    }
  return false;
}

// The map screen panned so the place stands at the screen's middle, then the place clicked: its
// action ring opens.
inline ::testing::AssertionResult OpenPlaceMenu(Play::Session &game, Location &place) {
  modeMap.panX = -place.mapPos.x;
  modeMap.panY = -place.mapPos.y;
  if (!game.frames(2)) return ::testing::AssertionFailure() << "the game quit";
  if (auto r = ClickAt(game, modeMap.mapToScreen(place.mapPos)); !r) return r;
  if (!mapActionRing.open || mapActionRing.target.get() != &place)
    return ::testing::AssertionFailure() << "the click opened no ring on " << Utf8(place.key);
  return ::testing::AssertionSuccess();
}

// The ring's entry of the action clicked; fails when the ring lacks it.
inline ::testing::AssertionResult ChooseAction(Play::Session &game, Ko::Int action) {
  for (Ko::Int i = 0; i < mapActionRing.actions.count(); ++i)
    if (mapActionRing.actions[i].action == action) return ClickAt(game, mapActionRing.iconPoint(i));
  return ::testing::AssertionFailure() << "the ring has no action " << action;
}

// The camera brought over the object, then a click where it shows on the screen: on a
// character's body (goods lying or carried at his feet would take a click on the ground), on the
// ground under a piece of furniture. The click of a player who picks it, which opens its ring.
inline ::testing::AssertionResult OpenRing(Play::Session &game, TulObject &object) {
  const Ko::Vec at = static_cast<const TulObject &>(object).pos();
  gameCamera.jumpTo(at);
  if (!game.frames(2)) return ::testing::AssertionFailure() << "the game quit";
  std::string error;
  if (auto *character = dynamic_cast<Character *>(&object)) {
    // Aimed at the body where it stands when the button goes down; a player whose click fell
    // beside a body that had just moved clicks it once more.
    for (int attempt = 0; attempt < 2 && !(interactionRing.isOpen && interactionRing.target.get() == &object);
         ++attempt) {
      Ko::Mouse.setPosition(Ko::PosToScreen(character->controller.actor.pos()));
      if (!game.frames(2)) return ::testing::AssertionFailure() << "the game quit";
      if (auto r = ClickAt(game, Ko::PosToScreen(character->controller.actor.pos())); !r) return r;
    }
    if (!interactionRing.isOpen || interactionRing.target.get() != &object) {
      const Ko::Vec2 at2 = Ko::PosToScreen(character->controller.actor.pos());
      const Ko::GuiObj *over = Ko::GUI.objectAt(at2);
      return ::testing::AssertionFailure()
             << "two clicks on the body opened no ring on it (ring " << (interactionRing.isOpen ? "open on another" : "closed")
             << ", the body at " << at2.x << " " << at2.y << (over && over != Ko::GUI.desktop ? ", under a window" : ", no window over it") << ")";
    }
    return ::testing::AssertionSuccess();
  } else if (!game.steps("click world " + std::to_string(at.x) + " " + std::to_string(at.z) + "\n", &error)) {
    return ::testing::AssertionFailure() << error;
  }
  if (!interactionRing.isOpen || interactionRing.target.get() != &object)
    return ::testing::AssertionFailure() << "the click opened no ring on the object";
  return ::testing::AssertionSuccess();
}

// The open interaction ring's entry of the action clicked; fails when the ring lacks it.
inline ::testing::AssertionResult ChooseEntry(Play::Session &game, Ko::Int action) {
  if (!interactionRing.isOpen) return ::testing::AssertionFailure() << "no ring is open";
  for (Ko::Int i = 0; i < interactionRing.entries.count(); ++i)
    if (interactionRing.entries[i].action == action) return ClickAt(game, interactionRing.entryPos(i));
  return ::testing::AssertionFailure() << "the ring has no entry " << action;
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
