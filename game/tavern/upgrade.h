#pragma once
// A tavern upgrade: a node of the upgrade grid, bought with upgrade points, whose script runs once.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/math/vec_int.h"

struct Upgrade {
  Ko::String key;
  Ko::CacheRef<Ko::Image> icon;   // drawn once bought
  Ko::CacheRef<Ko::Image> icon2;  // drawn while not bought
  Ko::CacheRef<Ko::Image> image3, image4;
  Ko::CacheRef<Ko::Image> frame, frameBought;  // node backgrounds
  Ko::String name;
  Ko::String desc;
  Ko::Memc<Ko::String> texts;
  Ko::VecI2 cell;  // grid cell of the node
  Ko::Byte locked = 0;
  Ko::Byte bought = 0;
  Ko::Byte hidden = 1;  // not yet revealed
  Ko::Byte blocked = 0;
  Ko::Int number = 1;
  Ko::String script;  // Lua source run when bought
};
