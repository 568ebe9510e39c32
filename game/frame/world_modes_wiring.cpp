#include "game/frame/game_hooks.h"
#include "game/frame/notifications.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void installWorldModeHooks() {
  GameStateHooks &g = gameStateHooks;
  if (!g.updateNotifications)
    g.updateNotifications = [] {
      pumpNotificationPopup();
      ageOpinionMessages();
    };
  if (!g.drawResourceBar) g.drawResourceBar = drawResourceBar;
  if (!tavernHooks.resetNotifications) tavernHooks.resetNotifications = [] { notificationLog.clear(); };
  WorldModeHooks &h = worldModeHooks;
  if (!h.alert)
    h.alert = [](const String &text) {
      if (gameWindow(GameWindowId::GUI_Alert).created) guiAlert.show(text, GUI_Alert::CLOSE_ONLY, false);
    };
  if (!h.showWindow)
    h.showWindow = [](const Char *name) {
      for (GameWindow &w : gameWindows)
        if (w.created && String(w.name) == String(name)) w.window->show();
    };
}
