/*
 * Gives objects their mesh box and effect slots, and installs and clears the shared tables and
 * lists. AddParticleSlot builds on MeshBox, which in turn builds on DrawnMesh. Clean-up has two
 * steps: shutObjectWork first runs clearObjectWork, then frees the memory.
 */
#include "game/objects/object_work.h"

#include "engine/graphics/mesh.h"
#include "engine/world/game_obj.h"
#include "game/ai/task_manager.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/objects/stain.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/crops.h"

using namespace Ko;

// The cast to Mesh holds only for meshes of the engine's own cache, hence the address test before
// it.
Mesh *DrawnMesh(const GameObject &object) {
  return object.mesh.is() && MeshAssetServices.meshes == &Meshes ? static_cast<Mesh *>(object.mesh.get()) : nullptr;
}

Bool MeshBox(const GameObject &object, Box &box) {
  const Mesh *m = DrawnMesh(object);
  if (!m) return false;
  // A scale of 0 or below counts as 1, so the box cannot collapse or turn inside out.
  const Flt s = object.scale > 0 ? object.scale : 1;
  box = Box(m->extent);
  box.min *= s;
  box.max *= s;
  return true;
}

SlotParticle &AddParticleSlot(GameObject &object, const UID &asset, Flt life, Flt raiseTop) {
  CacheRef<Object> effect(asset);
  Game::ObjParticles made;
  made.create(*effect);
  SlotParticle &slot = object.particleSlots.New();
  slot.emitter = made.particles;
  slot.image.set(made.image.get());
  slot.paletteImage.set(made.paletteImage.get());
  slot.emitter.emitterLife = life;
  Box box;
  if (MeshBox(object, box)) {
    box.max.y += raiseTop;
    const Vec c = box.center();
    // Scaled about the centre: a half size of 1 becomes 1.1. Without a mesh the source from the
    // asset stays.
    slot.emitter.source = Shape(Box(c + (box.min - c) * 1.1f, c + (box.max - c) * 1.1f));
  }
  return slot;
}

void installObjectWorkHooks() {
  // A step already set is kept.
  if (!initSteps.buildCrops) initSteps.buildCrops = buildCropCatalogue;
}

void clearObjectWork() {
  // Tasks refer to the objects they are bound to: they go first.
  taskManager.clear();
  effectList.clear();
  GameObjects.clear();
  Stain::forgetContacts();
}

void shutObjectWork() {
  clearObjectWork();
  effectList.freeAll();
  cropCatalogue.freeAll();
}
