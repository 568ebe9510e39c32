/*
 * Finds, holds, shows and stores the items a character carries, and fills the catalogue of props.
 * The item in use is a reference kept beside the item list, so code that removes it first checks
 * that the item is still in the list. acquireModelMesh() turns ids into meshes for the hands, the
 * food slot and the carried dishes and drinks, while the Inventory methods for hands and
 * attachment just record ids. When an item is put away, its goods are passed on before it is
 * removed.
 */
#include "game/characters/inventory.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/core/log.h"
#include "engine/world/object.h"
#include "game/ai/record_io.h"
#include "game/base/game_helpers.h"
#include "game/base/game_log.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/resources_pack.h"
#include "game/tavern/storage.h"

using namespace Ko;
using namespace AIRecord;

Map<String, PropEntry> PropCatalogue;

namespace {
// The least bytes of an item record: its version and an empty tag.
constexpr Int LeastItem = 4 + LeastText;

// The search runs from the end, so of several matches the one added last wins. The result points
// into the list and must not be used after that item is removed.
template <typename Match> Item *FindLast(Memx<Item> &items, Match match) {
  for (Int i = items.count() - 1; i >= 0; --i)
    if (match(items[i])) return &items[i];
  return nullptr;
}
// The first pack alone decides, and a resource item without packs matches no key. The third
// argument of Equal makes letter case count.
Bool IsResource(const Item &item, const String &key) {
  return item.kind == ITEM_RESOURCE && item.contents.count() && Equal(item.contents[0].key, key, true);
}
}  // namespace

Item *Inventory::findBook() {
  return FindLast(items, [](const Item &i) { return i.kind == ITEM_BOOK; });
}
Item *Inventory::findDish(const String &key) {
  return FindLast(items, [&](const Item &i) {
    return (i.kind == ITEM_DISH || i.kind == ITEM_DRINK) && Equal(i.key, key, true);
  });
}
Item *Inventory::find(const String &resource) {
  return FindLast(items, [&](const Item &i) { return IsResource(i, resource); });
}
Item *Inventory::findTool(const String &tool) {
  return FindLast(items, [&](const Item &i) { return i.kind == ITEM_TOOL && Equal(i.key, tool, true); });
}

void Inventory::holdItem(Item *item, Bool skip) {
  if (skip) return;
  heldItem.set(item);
  if (!item) return;
  // giveCarriedMesh() takes a resource's model from contents[0] and leaves the item's earlier
  // model in place when there is no pack, so one is added before the call.
  if (item->kind == ITEM_RESOURCE && !item->contents.count()) item->contents.New();
  giveCarriedMesh(*item);
}

Bool acquireModelMesh(const UID &id, LinkedRef &out) {
  // Cleared before the first return, so a failed call cannot leave the previous mesh on show.
  out.clear();
  if (!id.valid()) return false;
  if (_Cache *meshes = MeshAssetServices.meshes)
    if (void *mesh = meshes->acquire(id, nullptr, true)) {
      out.set(mesh);
      // The reference gained from acquire() is given back after out has been set; the other way
      // round the mesh could be left without a holder in between.
      meshes->releaseRef(mesh);
      return true;
    }
  CacheRef<Object> object;
  if (!acquireOptional(object, id)) {
    LogWarning(String(u"No mesh or object ") + id.toText());
    return false;
  }
  // An object without a mesh shows nothing.
  out = object->mesh;
  return out.is();
}

void giveCarriedMesh(Item &item) {
  namespace O = AssetIds::Object;
  switch (item.kind) {
    case ITEM_RESOURCE:
      if (item.contents.count()) item.model = item.contents[0].model;
      break;
    case ITEM_DISH: acquireModelMesh(O::item_carriedDish, item.model); break;
    case ITEM_DRINK: acquireModelMesh(O::prop_tray, item.model); break;
    default: break;
  }
}

void Character::holdInHand(const UID &mesh, Int hand, Int bit) {
  if (hand != 1 && hand != 2) return;
  Item &held = hand == 1 ? rightHand : leftHand;
  HandMask &mask = hand == 1 ? rightHandMask : leftHandMask;
  if (!mesh.valid()) {
    held.model.clear();
    held.shown = 0;
    mask = HandMask();
    return;
  }
  acquireModelMesh(mesh, held.model);
  // Without a bit the whole mesh shows: a mask of part 31 alone would hide nearly every mesh.
  mask.parts = 1u << UInt(bit & 31);
  // Bit 3 gives parts 8 and a mask in use. Bit -1 gives part 31, since -1 & 31 is 31, and used =
  // false marks that value as not meant.
  mask.used = bit >= 0;
  if (bit >= 0) held.shown = 1;
}

void Character::placeFoodMesh(const UID &mesh, const Vec &point) {
  if (!mesh.valid()) {
    foodSlot.model.clear();
    foodSlot.position = Vec();
    return;
  }
  acquireModelMesh(mesh, foodSlot.model);
  foodSlot.shown = 1;
  foodSlot.position = point;
}

void Inventory::releaseHeld() {
  // The reference may name an item that is no longer in this list, hence the index check. It is
  // cleared after the removal, because the item is reached through it.
  if (Item *item = heldItem.get())
    if (items.validIndex(item) >= 0) items.removeElement(item, true);
  heldItem.clear();
  hand1 = BodyMesh();
  hand2 = BodyMesh();
}

void Inventory::holdInHand(const UID &object, Int hand, Int bit) {
  if (hand != 1 && hand != 2) return;
  BodyMesh &m = hand == 1 ? hand1 : hand2;
  if (!object.valid()) {
    // A zero object already means that no mesh is there, so the parts mask may keep its old value.
    m.object.zero();
    m.shown = 0;
    return;
  }
  m.object = object;
  m.parts = Int(1u << UInt(bit & 31));
  if (bit >= 0) m.shown = 1;
}

void Inventory::attachMesh(const UID &object, const Vec &offset, Int slot) {
  attachment.object = object;
  // A zero id detaches the mesh; slot and offset then keep their last values, which mean nothing
  // without an object.
  if (!object.valid()) return;
  attachmentSlot = slot;
  attachmentOffset = offset;
}

Bool Inventory::save(File &f) const {
  f.putUInt(UInt(items.count()));
  for (Int i = 0; i < items.count(); ++i)
    if (!items[i].save(f)) return false;
  // The id is stored rather than a position, and load() looks it up among the items it has just
  // read.
  Put(f, heldItem.id);
  return f.ok;
}

Bool Inventory::load(File &f) {
  UInt count = 0;
  f.getUInt(count);
  if (!CountFits(f, Long(count), LeastItem)) {
    f.ok = false;
    LogWarning(String(u"Loading failed at data: Inventory"));
    return false;
  }
  // The list and the held reference go together, once the count is accepted, so that the reference
  // cannot outlive the items it was set from.
  items.clear();
  heldItem.clear();
  for (UInt i = 0; i < count; ++i)
    if (!items.New().load(f)) {
      items.clear();
      // Marks the stream as failed even if the item was refused for its content, so that the check
      // after the held id returns false.
      f.ok = false;
      break;
    }
  if (!f.ok) items.clear();
  const UID held = GetId(f);
  if (!f.ok) return false;
  // An id that no loaded item has leaves nothing held, and the load still succeeds.
  if (held.valid())
    for (Int i = items.count() - 1; i >= 0; --i)
      if (items[i].id == held) {
        heldItem.set(&items[i]);
        break;
      }
  return true;
}

void createPropCatalogue() {
  namespace O = AssetIds::Object;
  struct Row {
    const Char *key;
    UID model;
  };
  const Row rows[] = {{u"tray", O::prop_tray},     {u"mug", O::prop_mug},       {u"axe", O::prop_axe},
                      {u"pan", O::prop_pan},       {u"broom", O::prop_broom},   {u"hammer", O::prop_hammer},
                      {u"log", O::prop_log},       {u"torch", O::prop_torch},   {u"sword", O::prop_sword}};
  // Every call starts from an empty map, so entries added under other keys do not outlast it.
  PropCatalogue.clear();
  for (const Row &r : rows) PropCatalogue.getOrCreate(String(r.key))->set(r.model, r.key);
}

String heldToolKey(const Character &character) {
  const Item *item = character.carried.get();
  return item && item->kind == ITEM_TOOL ? item->key : String();
}

namespace {
// What is put away is not lost. Goods go back to a store. A dish or drink that was not served
// stands ready on the nearest counter for the next order of it; with no counter it is thrown away
// but not its mug or plate, which goes back dirty. Else every failed order would cost a mug.
void KeepGoods(Character &character, const Item &item) {
  if (item.isDish()) {
    if (GameObject *counter = findNearestUsableObject(character.pos(), String(u"counters"), false, nullptr, true, true, -1)) {
      Item &ready = counter->storagePart(STORAGE_OUTPUT).items.New();
      // A copy is made because putAwayHeld() removes the original right afterwards. The holder is
      // set after the copy, which would otherwise overwrite it with the original's holder, and
      // before the dish is registered as prepared.
      ready = item;
      ready.holder.set(counter);
      preparedDishes.add(ready);
      return;
    }
    if (item.dirtyKind.is()) stockResource(item.dirtyKind, 1, 2, character.pos());
  } else if (item.kind == ITEM_RESOURCE && item.contents.count() && item.value > 0) {
    // The whole amount goes back under the key and quality of the first pack; an item with no pack
    // or with a value of 0 or less returns nothing.
    stockResource(item.contents[0].key, item.value, item.contents[0].quality, character.pos());
  }
}
}  // namespace

void putAwayHeld(Character &character) {
  if (Item *item = character.carried.get())
    if (character.inventory.validIndex(item) >= 0) {
      // Must come before the removal, since KeepGoods() still reads the item.
      KeepGoods(character, *item);
      character.inventory.removeElement(item, true);
    }
  // Reference and hand meshes are cleared even if the item was not in the inventory, so the hands
  // do not go on showing it.
  character.carried.clear();
  character.rightHand.model.clear();
  character.leftHand.model.clear();
}

Bool holdsResource(const Character &character, const String &resource) {
  for (Int i = character.inventory.count() - 1; i >= 0; --i) {
    const Item &item = character.inventory[i];
    if (item.kind == ITEM_RESOURCE && item.contents.count() && Equal(item.contents[0].key, resource, true))
      return true;
  }
  return false;
}
