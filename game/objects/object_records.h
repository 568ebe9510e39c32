#pragma once
// Records a game object holds by value: its fire parameters, its running productions and its
// breakable part.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}
class GameObject;

// The fire parameters of an object and the time of its last fire tick (game-clock time units).
struct BurningObject {
  Ko::Flt interval = 1;
  Ko::Flt lastTick = 0;
  Ko::Flt damageRate = 2.5f;     // condition per time unit
  Ko::Flt spreadChance = 0.05f;  // per time unit
  Ko::Flt spreadRadius = 1.8f;
  Ko::Flt lossChance = 0.1f;     // per time unit, that stored goods burn

  Ko::Bool save(Ko::File &f) const;
  // Version 1; false (logged) when the end tag does not follow.
  Ko::Bool load(Ko::File &f);
};

// A running production: what it makes, how much is left of it.
struct ProductionInfo {
  Ko::String label;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Flt left = 0;
  Ko::Flt total = 0;

  ProductionInfo &set(Ko::String text, const Ko::CacheRef<Ko::Image> &image, Ko::Flt amount) {
    label = static_cast<Ko::String &&>(text);
    icon = image;
    left = total = amount;
    return *this;
  }
};

// How a destructible object stands. Its actors, piece meshes and debris join with the
// destruction Part.
enum DESTRUCT_MODE : Ko::Byte {
  DESTRUCT_WHOLE = 0,
  DESTRUCT_BREAKABLE = 1,
  DESTRUCT_PIECE = 2,
  DESTRUCT_SHATTERED = 3,
};

struct DestructibleObj {
  Ko::Byte mode = DESTRUCT_WHOLE;
  Ko::Int pieceIndex = -1;
  Ko::Flt scale = 0;
  Ko::Int meshVariation = 0;
  Ko::String text;
  GameObject *owner = nullptr;
  Ko::UID objectId;  // the owner's object asset
  Ko::Byte lift = 1;
  Ko::Byte push = 1;
  Ko::Byte prepared = 0;
};
