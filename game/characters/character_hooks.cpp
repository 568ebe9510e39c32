#include "game/characters/character_hooks.h"

#include "game/ai/action.h"
#include "content/asset_ids.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/ai/work_hooks.h"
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
  Fill(a.switchState, [](Character &c, const Char *state) { c.ai.state.switchTo(String(state), false); });
  Fill(a.dropCarried, [](Character &c) { c.dropCarried(); });
  Fill(a.leavePlaces, [](Character &c) { c.releaseTargets(true); });
  Fill(a.carriesPerson, [](Character &c) { return c.isCarryingPerson(); });
  Fill(a.isStuckForever, [](Character &c) { return c.portalsUnreachable(); });
  // A worker's tool in hand 1 (or the hand emptied): the mesh shows whole.
  Fill(workHooks.holdInHand, [](Character &c, const UID &object, Int hand) { c.holdInHand(object, hand, -1); });
  Fill(a.pushAction, [](Character &c) -> Action * { return &c.ai.pushAction(); });
  CharacterHooks &c = characterHooks;
  Fill(c.showStatusEffect, [](Character &who, const UID &asset) {
    RemoveStatusEffect(who);
    who.statusEffect.set(EffectAt(asset, who.pos() + Vec(0, 1.5f, 0), who));
  });
  Fill(c.moveStatusEffect, [](Character &who, const Vec &at) {
    if (TulParticles *effect = who.statusEffect.get()) effect->pos(at);
  });
  Fill(c.removeStatusEffect, RemoveStatusEffect);
  Fill(sleepActionHooks.spawnSleepEffect, [](Character &sleeper, GameObject &bed) {
    EffectAt(AssetIds::Object::effect_sleep, sleeper.pos() + Vec(0, 1.2f, 0), bed);
  });
  installGuestHooks();
  installAnimalHooks();
}
