#pragma once
// A worker profession: title, group of work, wage, level range, promotion and looks.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/characters/outfit.h"

struct Profession {
  Ko::String key;
  Ko::String title;
  Ko::String group;  // "innkeeper", "laborer", "servant", "cook", "guard", "crupier"
  Ko::Int minLevel = 1;  // level needed to be promoted into it
  Ko::Int tier = 1;
  Ko::Int reserved1 = 0;
  Ko::String nextKey;  // the profession a worker is promoted to
  Ko::Bool locked = false;
  Ko::Int wage = 50;
  Ko::Int reserved2 = 0;
  Ko::Flt hireWeight = 1;
  Ko::CacheRef<Ko::Image> icon;
  // The built-in character model comes with the content's asset ids; until then the zero id.
  Ko::UID model;
  Ko::Memc<Ko::UID> accessories;
  Ko::Memc<Outfit> outfits;
  Ko::Memc<Ko::String> barks;
};
