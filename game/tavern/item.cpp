/*
 * Turns an item into a dish, a resource or a tool, answers what it is, and moves it to and from a
 * file. Both stored forms share one head, written by PutHead() and read by GetHead() in the same
 * field order, so a change to one needs the same change in the other. Set-ups from a resource pack
 * fill the single pack in the contents first and then copy icon, name, key and model out of it.
 * Loading an item marked as waiting also enters it in the shared list of prepared dishes.
 */
#include "game/tavern/item.h"

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/io/file.h"
#include "game/base/part_assets.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"

using namespace Ko;

namespace {
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }

constexpr Int ItemVersion = 6;
// The least bytes of a stored pack: its version, three empty texts, the floats and the id.
constexpr Int LeastPack = 4 + 1 + 1 + 4 + 1 + 4 + 16 + 1;

void PutModel(File &f, const LinkedRef &model) { f.putUID(model.is() ? model.id() : UID()); }
void GetModel(File &f, LinkedRef &model) {
  UID id = f.getUID();
  model.clear();
  if (f.ok && id.valid()) AcquireStoredMesh(id.toText(), model);
}

void PutContents(File &f, const Memx<ResourcesPack> &contents) {
  f.putUInt(UInt(contents.count()));
  for (Int i = 0; i < contents.count(); ++i)
    if (!contents[i].save(f)) break;
}

// A count beyond the bytes left, a failing pack or a failed file empty the list.
Bool GetContents(File &f, Memx<ResourcesPack> &contents) {
  contents.clear();
  UInt n = 0;
  f.getUInt(n);
  // A pack takes at least 32 bytes, so with 100 bytes left a count of 3 passes and 4 is refused
  // before any pack is created.
  if (!f.ok || !CountFits(f, n, LeastPack)) return false;
  for (UInt i = 0; i < n; ++i)
    if (!contents.New().load(f)) {
      contents.clear();
      return false;
    }
  if (!f.ok) {
    contents.clear();
    return false;
  }
  return true;
}

void PutHead(File &f, const Item &item) {
  f.putStr(item.name);
  PutModel(f, item.model);
  f.put(&item.id, 16);
  Put(f, item.kind);
  PutImageId(f, item.icon);
  Put(f, item.value);
  PutContents(f, item.contents);
}

Bool GetHead(File &f, Item &item) {
  f.getStr(item.name);
  GetModel(f, item.model);
  f.get(&item.id, 16);
  Get(f, item.kind);
  GetImageId(f, item.icon);
  Get(f, item.value);
  return GetContents(f, item.contents);
}
}  // namespace

Bool Item::saveData(File &f) const {
  PutHead(f, *this);
  f.putUInt(0);  // no dish records
  return f.ok;
}

Bool Item::loadData(File &f) {
  const Bool read = GetHead(f, *this);
  UInt dishes = 0;
  f.getUInt(dishes);
  if (f.ok && dishes > 0) dish = DishInfo();
  // The head can fail on its contents while the file itself is still fine, so both results count.
  return read && f.ok;
}

Bool Item::save(File &f) const {
  Put(f, ItemVersion);
  PutHead(f, *this);
  Put(f, waiting);
  Put(f, number);
  f.put(&position, 12);
  Put(f, flag);
  f.putStr(dirtyKind);
  f.putStr(key);
  f.putStr(dish.recipeKey);
  Put(f, dish.quality);
  Put(f, dish.isDrink);
  f.putStr(u"");
  return f.ok;
}

Bool Item::load(File &f) {
  Int version = -1;
  Get(f, version);
  // Later versions carry more fields at the end, and each is read only as far as its number goes:
  // version 3 gives waiting, number and position, while flag, dirtyKind, key and dish keep what
  // they held.
  if (version >= 1 && version <= ItemVersion) {
    GetHead(f, *this);
    if (version >= 2) Get(f, waiting);
    if (version >= 3) {
      Get(f, number);
      f.get(&position, 12);
    }
    if (version >= 4) Get(f, flag);
    if (version >= 5) f.getStr(dirtyKind);
    if (version >= 6) {
      f.getStr(key);
      f.getStr(dish.recipeKey);
      Get(f, dish.quality);
      Get(f, dish.isDrink);
    }
  }
  if (!ReadEndTag(f, u"")) return false;
  // The entry takes the item's id, so this must follow the reading of the head. The holder is not
  // stored; an entry without one is found later by its id.
  if (waiting == 1) preparedDishes.add(*this);
  return true;
}

void Item::setDish(const Recipe &recipe) {
  kind = recipe.kind == 2 ? ITEM_DRINK : ITEM_DISH;
  key = recipe.key;
  dish.setRecipe(recipe);
  name = dish.name;
  icon = recipe.icon;
  value = 1;
}

void Item::setResourcePack(const ResourcesPack &pack, Int amount) {
  // The list is emptied before the copy, so the given pack must not be one of this item's own.
  contents.clear();
  ResourcesPack &mine = contents.New();
  mine.assign(pack);
  icon = mine.icon;
  name = mine.displayName();
  kind = ITEM_RESOURCE;
  key = mine.key;
  value = amount;
  model = mine.model;
}

Bool Item::setResource(const String &resource, Int amount, Int quality) {
  ResourcesPack pack;
  if (!pack.set(resource, 0, amount, quality)) return false;
  contents.clear();
  ResourcesPack &mine = contents.New() = pack;
  icon = mine.icon;
  name = mine.displayName();
  model = mine.model;
  kind = ITEM_RESOURCE;
  key = mine.key;
  value = amount;
  return true;
}

void Item::makeResource(const String &resource, Int amount, Int quality) {
  // After a failure name, icon and model keep their former values, as there is no catalogue entry
  // to take them from.
  if (setResource(resource, amount, quality)) return;
  kind = ITEM_RESOURCE;
  key = resource;
  value = amount;
  contents.clear();
  ResourcesPack &pack = contents.New();
  pack.key = resource;
  pack.amount = amount;
  pack.quality = quality;
}

void Item::makeTool(const String &tool) {
  kind = ITEM_TOOL;
  key = tool;
  icon.set(AssetIds::Image::item_tool);
}

Bool Item::isDishOf(const String &recipe) const { return isDish() && Equal(dish.recipeKey, recipe); }

Bool Item::isResource(const String &resource) {
  if (kind != ITEM_RESOURCE) return false;
  // The key is compared through the first pack, so an item without packs gets a blank one; that is
  // why this test is not const.
  if (!contents.count()) contents.New().key.clear();
  return Equal(contents[0].key, resource);
}

Bool Item::isTool(const String &tool) const { return kind == ITEM_TOOL && Equal(key, tool); }

CacheRef<Image> Item::qualityIcon() const {
  CacheRef<Image> mark;
  if (kind != ITEM_RESOURCE || !contents.count()) return mark;
  if (contents[0].quality == 1) mark.set(AssetIds::Image::item_quality_poor);
  if (contents[0].quality == 3) mark.set(AssetIds::Image::item_quality_good);
  return mark;
}
