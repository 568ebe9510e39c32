#pragma once
// A thing a character carries or a storage part holds: a resource pack, a dish or drink, a
// tool or a book. Items live by value in the lists that own them.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/mesh_link.h"
#include "engine/math/vec.h"
#include "engine/world/object.h"
#include "game/base/tul_object.h"
#include "game/tavern/dish_info.h"
#include "game/tavern/resources_pack.h"

class GameObject;
struct Recipe;
namespace Ko {
class File;
}

enum ITEM_KIND : Ko::Int {
  ITEM_NONE = 0,
  ITEM_RESOURCE = 1,
  ITEM_DISH = 2,
  ITEM_DRINK = 3,
  ITEM_TOOL = 4,
  ITEM_BOOK = 5,
};

class Item {
 public:
  Item() { id.makeNew(); }
  virtual ~Item() = default;

  // The stored forms: the older one without version or tag (what old storages hold), and the
  // versioned one, version 6 with the key and the dish record after dirtyKind. A failing pack
  // empties the contents and fails the read.
  virtual Ko::Bool saveData(Ko::File &f) const;
  virtual Ko::Bool loadData(Ko::File &f);
  virtual Ko::Bool save(Ko::File &f) const;
  virtual Ko::Bool load(Ko::File &f);

  // Set-ups; each changes only what it names. A resource item also carries the resource key in
  // key, where the furniture and the characters look for it.
  void setDish(const Recipe &recipe);
  void setResourcePack(const ResourcesPack &pack, Ko::Int amount);
  // False, and the item unchanged, when the catalogue lacks the resource.
  Ko::Bool setResource(const Ko::String &resource, Ko::Int amount, Ko::Int quality);
  // As setResource; a resource the catalogue lacks keeps the key, amount and quality alone.
  void makeResource(const Ko::String &resource, Ko::Int amount, Ko::Int quality);
  void makeTool(const Ko::String &tool);

  Ko::Bool isDish() const { return kind == ITEM_DISH || kind == ITEM_DRINK; }
  Ko::Bool isDishOf(const Ko::String &recipe) const;
  Ko::Bool isResource(const Ko::String &resource);
  Ko::Bool isTool(const Ko::String &tool) const;
  // The mark of the first pack's quality 1 or 3; none otherwise.
  Ko::CacheRef<Ko::Image> qualityIcon() const;

  Ko::UID id;
  Ko::String name;
  Ko::String key;
  Ko::Byte shown = 1;  // not stored
  Ko::LinkedRef model{Ko::MeshAssetServices.meshes};
  Ko::Int number = -1;
  Ko::Byte flag = 0;
  Ko::Vec position;
  Ko::Int kind = ITEM_NONE;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Int value = 0;  // the amount
  ObjRef<GameObject> holder;
  DishInfo dish;
  Ko::Byte waiting = 0;
  Ko::Memx<ResourcesPack> contents{32};
  Ko::String dirtyKind;
};
