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

namespace {
// An effect of the asset at the point, owned by the object; null when the asset is missing.
TulParticles *EffectAt(const UID &asset, const Vec &at, TulObject &owner) {
  CacheRef<Object> object(asset);
  if (!object) return nullptr;
  return &effectList.New().createOwned(*object, at, &owner);
}

void RemoveStatusEffect(Character &who) {
  if (TulParticles *effect = who.statusEffect.get()) effectList.removeElement(effect, true);
  who.statusEffect.clear();
}
}  // namespace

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
  CharacterHooks &c = characterHooks;
  if (!c.showStatusEffect)
    c.showStatusEffect = [](Character &who, const UID &asset) {
      RemoveStatusEffect(who);
      who.statusEffect.set(EffectAt(asset, who.pos() + Vec(0, 1.5f, 0), who));
    };
  if (!c.moveStatusEffect)
    c.moveStatusEffect = [](Character &who, const Vec &at) {
      if (TulParticles *effect = who.statusEffect.get()) effect->pos(at);
    };
  if (!c.removeStatusEffect) c.removeStatusEffect = RemoveStatusEffect;
  if (!sleepActionHooks.spawnSleepEffect)
    sleepActionHooks.spawnSleepEffect = [](Character &sleeper, GameObject &bed) {
      EffectAt(AssetIds::Object::effect_sleep, sleeper.pos() + Vec(0, 1.2f, 0), bed);
    };
  installGuestHooks();
  installAnimalHooks();
}
