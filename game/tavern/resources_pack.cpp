/*
 * Makes portions of catalogue resources, stores them in files and places them in the world as
 * objects that hold the goods. A pack is filled by set, which looks the key up, and spawnObject
 * then turns the filled pack into a game object with one item in its output part. The two free
 * functions at the end run both steps on a pack of their own, so an unknown key stops them before
 * anything is spawned.
 */
#include "game/tavern/resources_pack.h"

#include "engine/core/log.h"
#include "game/base/game_log.h"
#include "engine/io/file.h"
#include "game/tavern/tavern_state.h"
#include "game/objects/game_object.h"
#include "game/base/part_assets.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/item.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
const Char Tag[] = u"ResourcesPack";

template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }
template <typename T> void Get(File &f, T &v) { f.get(&v, sizeof(T)); }

void PutModel(File &f, const LinkedRef &model) {
  const Char *name = model.is() ? model.name() : nullptr;
  f.putStr(String(name ? name : u""));
}
}  // namespace

Bool ResourcesPack::set(const String &new_key, Flt new_extra, Int new_amount, Int new_quality) {
  const BaseResources *r = findResource(new_key);
  if (!r) {
    LogWarning(String(u"Unknown resource: ") + new_key);
    return false;
  }
  // The fraction is cut off, so 2.9 is kept as 2.
  extra = Int(new_extra);
  // The resource's own key is preferred to the one asked for, which serves only when the resource
  // has none.
  key = r->key.is() ? r->key : new_key;
  amount = new_amount;
  groups = r->groups;
  quality = new_quality;
  icon = r->icon;
  fresh = Flt(r->fresh);
  objectId = r->objectId;
  // Cleared first, so a resource whose object is absent or cannot be loaded leaves no model of an
  // earlier resource; set still succeeds then.
  model.clear();
  CacheRef<Object> asset;
  if (objectId.valid() && AcquireStoredObject(objectId.toText(), asset) && asset.is()) model = asset->mesh;
  return true;
}

ResourcesPack &ResourcesPack::assign(const ResourcesPack &other) {
  if (this == &other) return *this;
  model = other.model;
  key = other.key;
  icon = other.icon;
  objectId = other.objectId;
  extra = other.extra;
  groups = other.groups;
  fresh = other.fresh;
  return *this;
}

String ResourcesPack::displayName() const { return resourceDisplayName(key); }

Bool ResourcesPack::save(File &f) const {
  Put(f, Int(3));
  PutModel(f, model);
  f.putStr(key);
  Put(f, fresh);
  f.putUInt(UInt(groups.count()));
  for (Int i = 0; i < groups.count() && f.ok; ++i) f.putStr(groups[i]);
  Put(f, extra);
  f.put(&objectId, 16);
  Put(f, amount);
  Put(f, quality);
  f.putStr(Tag);
  return f.ok;
}

Bool ResourcesPack::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version >= 1 && version <= 3) {
    String modelName = f.getStr();
    f.getStr(key);
    Get(f, fresh);
    // Version 1 has a single number in place of the groups, and the pack's present groups stay.
    if (version == 1) {
      Int skipped = 0;
      Get(f, skipped);
    } else {
      groups.clear();
      UInt n = 0;
      f.getUInt(n);
      if (f.ok && CountFits(f, n, 1))
        for (UInt i = 0; i < n && f.ok; ++i) f.getStr(groups.New());
      if (!f.ok) groups.clear();
    }
    Get(f, extra);
    f.get(&objectId, 16);
    if (version == 3) {
      Get(f, amount);
      Get(f, quality);
    }
    // The model is looked up only after the fields have been read, so a failed file leaves the
    // present one alone.
    if (!f.ok) return ReadEndTag(f, Tag);
    AcquireStoredMesh(modelName, model);
  }
  return ReadEndTag(f, Tag);
}

GameObject *ResourcesPack::spawnObject(const Vec &position) const {
  CacheRef<Object> asset;
  // Decided before GameObjects.New, so a failure leaves no half-built object in the list. A pack
  // without a valid object id goes on with an empty asset.
  if (objectId.valid() && !AcquireStoredObject(objectId.toText(), asset)) return nullptr;
  GameObject &g = GameObjects.New();
  Object o;
  if (asset.is()) {
    o.setBase(asset.get());
    g.create(o);
    if (g.actor.is()) g.actor.collision(false);
  } else {
    // A resource without an object of its own still leaves its goods to be carried away, from
    // a point of its own.
    g.setId(UID().makeNew());
    g.actionPoints.New().position = position;
  }
  g.groups.add(String(u"resources"));
  g.pos(position);
  g.key = key;
  // This is -1 where the position has no floor tile.
  g.room = roomIdAt(position);
  Item &item = g.storagePart(STORAGE_OUTPUT).items.New();
  item.setResourcePack(*this, amount);
  // The item points back to the object that holds it.
  item.holder.set(&g);
  g.setupFromTemplate(o);
  g.registerTasks();
  return &g;
}

Bool spawnResourcesPack(const ResourcesPack &pack, const Vec &at) {
  ResourcesPack full;
  if (!full.set(pack.key, Flt(pack.extra), pack.amount, pack.quality)) return false;
  full.spawnObject(at);
  return true;
}

Bool dropResourcePack(const String &key, Int amount, Int quality, const Vec &position) {
  ResourcesPack pack;
  if (!pack.set(key, 0, amount, quality)) return false;
  pack.spawnObject(position);
  // The recipe is learned from the key alone, whatever spawnObject returned.
  const BaseResources *r = findResource(key);
  if (r && r->uRec.is()) tavernState.knownRecipes.learn(r->uRec);
  return true;
}
