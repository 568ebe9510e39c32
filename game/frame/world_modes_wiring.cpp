#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_gui.h"
#include "game/base/notification_messages.h"
#include "game/base/tutorial_pointer.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void installWorldModeHooks() {
  wireNotificationMessages();
  wireTutorialPointer();
  NotificationHooks &n = notificationHooks;
  Fill(n.guestResident, [](Character &c, CacheRef<Image> &portrait, String &name) {
    Guest *g = asGuest(&c);
    Resident *r = g ? g->validResident() : nullptr;
    if (!r) return false;
    portrait = r->portrait;
    name = r->name;
    return true;
  });
}
