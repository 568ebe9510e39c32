#include "game/characters/worker_hooks.h"

#include "engine/graphics/image.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/ai.h"
#include "game/characters/character.h"
#include "game/characters/inventory.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/base/game_hooks.h"

using namespace Ko;

void installWorkerHooks() {
  ActionHooks &a = actionHooks;
  Fill(a.gainExperience, [](Worker &w, Int points) { w.addExperience(points, false); });
  Fill(a.heldTool, [](Character &c) {
    const Item *item = c.carried.get();
    return item && item->kind == ITEM_TOOL ? item->key : String();
  });
  Fill(a.putAwayHeld, [](Character &c) {
    if (Item *item = c.carried.get())
      if (c.inventory.validIndex(item) >= 0) c.inventory.removeElement(item, true);
    c.carried.clear();
    c.rightHand.model.clear();
    c.leftHand.model.clear();
  });
  Fill(a.holdsResource, [](Character &c, const String &resource) {
    for (Int i = c.inventory.count() - 1; i >= 0; --i) {
      const Item &item = c.inventory[i];
      if (item.kind == ITEM_RESOURCE && item.contents.count() && Equal(item.contents[0].key, resource, true))
        return true;
    }
    return false;
  });
  Fill(aiHooks.lookForCriminals, [](Character &c) {
    if (Worker *w = asWorker(&c)) w->lookForCriminals();
  });
  // The catalogues take their icons from the archive.
  if (!ImageFileReader) return;
  InitSteps &s = initSteps;
  if (!s.createProfessions) s.createProfessions = createProfessions;
  if (!s.createWorkerTraits) s.createWorkerTraits = buildWorkerTraitCatalogue;
  if (!s.createGuestTraits) s.createGuestTraits = buildGuestTraitCatalogue;
  if (!s.buildProps) s.buildProps = createPropCatalogue;
}

void freeWorkerCatalogues() {
  GuestTraitCatalogue.freeAll();
  WorkerTraitCatalogue.freeAll();
  PropCatalogue.freeAll();
}
