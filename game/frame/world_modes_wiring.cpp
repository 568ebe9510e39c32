/*
 * Offers one setup call, which does its work by handing straight on to wireNotificationMessages.
 */
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_gui.h"
#include "game/base/notification_messages.h"
#include "game/base/tutorial_pointer.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void wireNotificationsAndTutorialPointer() {
  wireNotificationMessages();
}
