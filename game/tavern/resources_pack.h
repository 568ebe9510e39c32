#pragma once
// A portion of one resource: what a resource item holds and what a dropped pack carries.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/mesh_link.h"
#include "engine/world/object.h"

struct ResourcesPack {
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
