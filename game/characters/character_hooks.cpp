#include "game/characters/character_hooks.h"

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/object_hooks.h"
#include "game/objects/slots.h"

using namespace Ko;

void installCharacterHooks() {
  ActionHooks &a = actionHooks;
  if (!a.switchState) a.switchState = [](Character &c, const Char *state) { c.ai.state.switchTo(String(state), false); };
  if (!a.dropCarried) a.dropCarried = [](Character &c) { c.dropCarried(); };
  if (!a.leavePlaces) a.leavePlaces = [](Character &c) { c.releaseTargets(true); };
  if (!a.carriesPerson) a.carriesPerson = [](Character &c) { return c.isCarryingPerson(); };
  if (!a.isStuckForever) a.isStuckForever = [](Character &c) { return c.portalsUnreachable(); };
  if (!a.pushAction) a.pushAction = [](Character &c) -> Action * { return &c.ai.pushAction(); };
  ObjectHooks &o = objectHooks;
  if (!o.relinkSlot) o.relinkSlot = [](Character &c, SlotSeat &seat) { c.relinkSlot(seat); };
  installGuestHooks();
  installAnimalHooks();
}
