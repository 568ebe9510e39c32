// What the frame, the modes and the scripts reach of the play screen's windows.
#include "content/asset_ids.h"
#include "game/characters/social_group.h"
#include "game/base/game_hooks.h"
#include "game/base/world_overlays.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"

using namespace Ko;

namespace {
Bool Created(GameWindowId id) { return gameWindow(id).created != 0; }
}  // namespace

// Needs a created HUD with tasksRemembered set, and otherwise does nothing. tasksOpen is set
// before refreshTasks() so that the refresh already finds the panel open.
void reopenHudTaskPanel() {
  if (!Created(GameWindowId::GUI_Hud) || !guiHud.tasksRemembered) return;
  guiHud.tasksOpen = 1;
  guiHud.refreshTasks();
}

void showAlertBox(const String &text) {
  if (Created(GameWindowId::GUI_Alert)) guiAlert.show(text, GUI_Alert::CLOSE_ONLY, false);
}

// An unknown name gives an empty optional and is ignored, as is a window not created yet.
void showCreatedWindow(const Char *name) {
  const std::optional<GameWindowId> id = findGameWindowId(name);
  if (id && Created(*id)) gameWindow(*id).window->show();
}

// The HUD and the side menu are shown through their own objects, so a show() declared in their
// classes is the one called. The remaining panel goes through the general window pointer.
void showPlayPanels() {
  for (GameWindowId id : {GameWindowId::GUI_SideMenu, GameWindowId::GUI_Hud, GameWindowId::GUI_Notifications})
    if (!Created(id)) continue;
    else if (id == GameWindowId::GUI_Hud) guiHud.show();
    else if (id == GameWindowId::GUI_SideMenu) guiSideMenu.show();
    else gameWindow(id).window->show();
}

// The build and decorate modes open their windows; other windows only show.
void showGameWindow(const Char *name) {
  const std::optional<GameWindowId> id = findGameWindowId(name);
  if (!id || !Created(*id)) return;
  if (*id == GameWindowId::GUI_BuildMode) guiBuildMode.open();
  else if (*id == GameWindowId::GUI_Decorate) guiDecorate.open();
  else gameWindow(*id).window->show();
}

void installPlayScreenHooks() {
  // A hook that is already set is kept, so calling this twice is harmless.
  if (!initSteps.loadGuiRecordImages)
    initSteps.loadGuiRecordImages = [] {
      InteractionRing::loadImages();
      // loadRewardFanImages is tested when the hook runs, not when it is installed, so it may be
      // set in between.
      if (loadRewardFanImages) loadRewardFanImages();
    };
}
