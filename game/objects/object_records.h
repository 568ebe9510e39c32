#pragma once
// Records a game object holds by value: its fire parameters and its running productions; its
// breakable part has a header of its own.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/objects/destructible.h"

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
  Ko::Flt progress = 0;  // 0..1

  // Only the record's place is kept: version 1 and the end tag "ProductionInfo".
  Ko::Bool save(Ko::File &f) const;
  // False (logged) when the end tag does not follow; the record comes back empty.
  Ko::Bool load(Ko::File &f);

  ProductionInfo &set(Ko::String text, const Ko::CacheRef<Ko::Image> &image, Ko::Flt amount) {
    label = static_cast<Ko::String &&>(text);
    icon = image;
    left = total = amount;
    return *this;
  }
};
