/*
 * Derives an object's appearance from its storages, variables, users and groups, and decides
 * whether a character may use it. updateLook writes the slot meshes, the part mask, the mesh
 * variation and, for outhouses, the switch; nothing recomputes them by itself, so it has to run
 * again after those inputs change, as a menu choice and the record reader do. The group tests are
 * not exclusive: for an object in several groups, the last one to write a field wins.
 */
#include "content/asset_ids.h"
#include "engine/graphics/mesh.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
// Minus one has every bit set, so no part is hidden.
constexpr Int AllParts = -1;

// Without({1}) clears bit 1 of a full mask and gives -3. Part numbers must lie between 0 and 31,
// the width of the shift.
constexpr Int Without(std::initializer_list<Int> parts) {
  UInt mask = ~0u;
  for (Int p : parts) mask &= ~(1u << p);
  return Int(mask);
}

// Only({0, 3}) gives 1 + 8 = 9.
constexpr Int Only(std::initializer_list<Int> parts) {
  UInt mask = 0;
  for (Int p : parts) mask |= 1u << p;
  return Int(mask);
}

// A null storage holds nothing, so the result of storages.find can be passed in unchecked.
Bool Holds(const Storage *s, const Char *resource) {
  if (!s) return false;
  for (Int i = 0; i < s->items.count(); ++i)
    if (Equal(s->items[i].key, resource)) return true;
  return false;
}

// The model an item slot shows for what is left on a table: the mesh of that object asset.
void ShowModel(SlotItem &slot, const UID &model) {
  Object *object = Objects.acquireOrExit(model);
  // The mesh is handed to the slot while the object's reference is still held, before the release
  // below.
  slot.shownMesh.set(object->mesh.get());
  Objects.releaseRef(object);
}
}  // namespace

void GameObject::updateLook() {
  if (const Storage *stock = storages.find(STORAGE_STOCK)) {
    for (Int i = 0; i < items.count(); ++i) {
      // Slot i shows stock item i: with five slots and two items, slots 2 to 4 are cleared.
      if (i < stock->items.count()) items[i].shownMesh.set(stock->items[i].model.get());
      else items[i].shownMesh.clear();
    }
  }
  if (inGroup(u"tables")) {
    const Storage &output = storagePart(STORAGE_OUTPUT);
    if (items.count() > 0) {
      if (Holds(&output, u"dirtyPlates")) ShowModel(items[0], AssetIds::Object::model_dirtyPlates);
      else items[0].shownMesh.clear();
    }
    if (items.count() > 1) {
      if (Holds(&output, u"dirtyMugs")) ShowModel(items[1], AssetIds::Object::model_dirtyMugs);
      else items[1].shownMesh.clear();
    }
  }
  if (inGroup(u"larders") || inGroup(u"fireplaces")) {
    const Storage *supply = storages.find(STORAGE_SUPPLY);
    // An object without a supply storage keeps all its parts; only an existing, empty one hides
    // part 1.
    partsMask = supply && supply->isEmpty() ? Without({1}) : AllParts;
  }
  if (inGroup(u"gardens")) {
    partsMask = Only({0});
    // Later lines override earlier ones, so a planted garden shows part 8 even when it is also
    // fertilized.
    if (var(String(u"fertilize")).asFloat() > 1) partsMask = Only({9});
    if (var(String(u"planted")).asFloat() > 0) partsMask = Only({8});
    meshVariation = var(String(u"water")).asFloat() > 10 ? 1 : 0;
  }
  const Mesh *drawn = mesh.is() && MeshAssetServices.meshes == &Meshes ? static_cast<const Mesh *>(mesh.get()) : nullptr;
  // The default look counts as the first variation.
  const Int variations = drawn ? drawn->variations.count() + 1 : 0;
  if (inGroup(u"podiums") && variations > 1 && users.count() > 0) {
    Bool performer = false;
    // A guest's resident performs when its performer byte (the one bard practice reads) is set.
    if (const Guest *guest = asGuest(users[0].get())) {
      const Resident *resident = guest->validResident();
      if (!resident) LogWarning(String(u"NULL POINTER ERROR"));
      performer = resident && resident->bardAtSlot;
    }
    meshVariation = performer ? 1 : 0;
  }
  if (inGroup(u"dressers")) meshVariation = variations >= 2 && users.count() > 0 ? 1 : 0;
  if (inGroup(u"dishwashers")) partsMask = Holds(storages.find(STORAGE_SUPPLY), u"water") ? AllParts : Without({1});
  if (inGroup(u"beds") || inGroup(u"vedetaBeds")) {
    if (users.count() < capacity) partsMask = var(String(u"dirtness")).asFloat() > 10 ? Only({0, 4}) : Only({0, 3});
    else partsMask = Only({0, 6});
  }
  if (inGroup(u"baths")) partsMask = Holds(&storagePart(STORAGE_BATH_WATER), u"water") ? AllParts : Without({1});
  if (inGroup(u"ratTraps")) partsMask = var(String(u"catch")).asFloat() > 0.5f ? AllParts : Without({1});
  if (inGroup(u"brewery")) partsMask = var(String(u"flames")).asFloat() > 0 ? Without({7, 8}) : Without({4, 8});
  if (inGroup(u"outhouse")) switchedOn = var(String(u"dirtness")).asFloat() > 50;
}

// The reachability update comes last, so an object that fails an earlier test skips it.
Bool GameObject::canBeUsedBy(const Character *character) {
  if (!(condition > 0)) return false;
  if (varBool(u"OnFire")) return false;
  if (users.count() >= capacity) return false;
  // A missing variable does not block use, and a value of exactly 75 still passes.
  if (const Varible *dirt = vars.find(String(u"dirtness")); dirt && dirt->asFloat() > 75) return false;
  if (character && !canUseInRoom(*character)) return false;
  if (!hasSupply()) return false;
  updateReachable();
  return reachable;
}
