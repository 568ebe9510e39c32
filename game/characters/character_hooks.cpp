/*
 * Installs the hook through which actions switch a character's state, passing it on to the state
 * holder in the character's AI.
 */
#include "game/characters/character_hooks.h"

#include "game/ai/action.h"
#include "content/asset_ids.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/objects/slots.h"

using namespace Ko;

void installCharacterHooks() {
  // False for keepAnimation, so the switch also clears busy.
  Fill(actionHooks.switchState, [](Character &c, const Char *state) { c.ai.state.switchTo(String(state), false); });
}
