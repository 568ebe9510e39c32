/*
 * Offers the builders of professions, traits and props to the shared start-up steps, and empties
 * the trait and prop catalogues again.
 */
#include "game/characters/worker_hooks.h"

#include "engine/graphics/image.h"
#include "game/ai/ai.h"
#include "game/characters/character.h"
#include "game/characters/inventory.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/base/game_hooks.h"

using namespace Ko;

void installWorkerHooks() {
  // The catalogues take their icons from the archive.
  if (!ImageFileReader) return;
  InitSteps &s = initSteps;
  // A step that is already filled keeps its function, so a repeated call changes nothing and an
  // earlier install wins.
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
