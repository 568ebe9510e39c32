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
#include "game/objects/tul_object.h"
#include "game/tavern/resources_pack.h"

class GameObject;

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
  // The dish record (recipe, quality, reservation) joins with the prepared-dish Part.
  Ko::Byte waiting = 0;
  Ko::Memx<ResourcesPack> contents{32};
  Ko::String dirtyKind;
};
