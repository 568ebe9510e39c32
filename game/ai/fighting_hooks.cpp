// What the characters ask of the fight: whose module a character fights with.
#include "game/ai/fighting_module.h"
#include "game/characters/character.h"
#include "game/characters/character_hooks.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/worker_hooks.h"

namespace {
// A worker owns its module, while a guest uses the one of its valid resident; for other
// characters, or a guest without a resident, the result is null.
FightingModule *ModuleOf(Character &character) {
  FightingModule *module = nullptr;
  if (Worker *worker = asWorker(&character))
    module = &worker->fightingData;
  else if (Guest *guest = asGuest(&character))
    if (Resident *resident = guest->validResident()) module = &resident->fightingModule;
  // The owner is bound on each request, so a resident's module follows the guest now asking for
  // it.
  if (module) module->owner.set(&character);
  return module;
}
}  // namespace

void installFightingHooks() {
  CharacterHooks &c = characterHooks;
  Ko::Fill(c.fightingModule, ModuleOf);
  Ko::Fill(c.isDefending, [](const FightingModule &m) { return m.opponent.valid() && m.current == &m.defending; });
  Ko::Fill(workerHooks.initFighting, [](Worker &w) { w.fightingData.initWorker(w); });
}
