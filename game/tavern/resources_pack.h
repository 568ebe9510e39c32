#pragma once
// A portion of one resource: what a resource item holds and what a dropped pack carries.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/mesh_link.h"
#include "engine/math/vec.h"
#include "engine/world/object.h"

namespace Ko {
class File;
}
class GameObject;

struct ResourcesPack {
  // Filled from the catalogue's resource of the key, with its icon, groups, freshness, object
  // and that object's model; false, and nothing changed, when the catalogue lacks the key.
  Ko::Bool set(const Ko::String &key, Ko::Flt extra, Ko::Int amount, Ko::Int quality);
  // The other pack's description: model, key, icon, object, extra, groups and freshness; the
  // amount, quality and second model stay.
  ResourcesPack &assign(const ResourcesPack &other);
  Ko::String displayName() const;

  // Version 3 and the end tag "ResourcesPack": the amount and quality come after the object.
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 3; a model name outside the package set is logged and left out. Older
  // versions keep the pack's amount and quality.
  Ko::Bool load(Ko::File &f);

  // The pack as a world object of the group "resources" at the position, holding it in its
  // part 1; null when its object asset cannot be had.
  GameObject *spawnObject(const Ko::Vec &position) const;

  Ko::CacheRef<Ko::Image> icon;
  Ko::Int amount = 10;
  Ko::String key;
  Ko::Memc<Ko::String> groups;  // the resource's groups
  Ko::Int quality = 2;          // 1 poor, 2 ordinary, 3 good
  Ko::LinkedRef model{Ko::MeshAssetServices.meshes};
  Ko::LinkedRef model2{Ko::MeshAssetServices.meshes};
  Ko::UID objectId;
  Ko::Int extra = 0;
  Ko::Flt fresh = 0;
};

// A pack that names only its resource, amount, quality and extra, spawned at the point with the
// catalogue's description of the resource; false (nothing spawned) when the catalogue lacks it.
Ko::Bool spawnResourcesPack(const ResourcesPack &pack, const Ko::Vec &at);

// A pack of the resource dropped at the position, teaching the resource's recipe when it has
// one; false when the catalogue lacks the key.
Ko::Bool dropResourcePack(const Ko::String &key, Ko::Int amount, Ko::Int quality, const Ko::Vec &position);
