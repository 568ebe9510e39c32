#pragma once
// Where a resource comes from on the world map: a soft disc with the resource's icon. Every
// place inside its radius offers the resource on its market.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
}

struct Zone {
  // The record; true.
  Ko::Bool save(Ko::File &f) const;
  // Version 0 reads its fields and takes the icon of the resource from the catalogue (none when
  // the catalogue lacks it); other versions only the end tag. False (logged) for a wrong tag.
  Ko::Bool load(Ko::File &f);

  // 32 overlapping discs, denser toward the centre; a map point p is drawn at (p + offset) x
  // scale.
  void drawArea(const Ko::Vec2 &offset, Ko::Flt scale);
  // The discs with the area flag, then the icon.
  void draw(const Ko::Vec2 &offset, Ko::Flt scale, Ko::Bool withArea);
  void drawIcon(Ko::Flt sizeFactor, Ko::Flt scale);

  Ko::Color color{55, 155, 44, 5};  // drawing sets the alpha
  Ko::String resource;  // key of the resource catalogue
  Ko::Vec2 position;
  Ko::Vec2 screenPos;
  Ko::Flt radius = 1.0f;  // map units
  Ko::CacheRef<Ko::Image> icon;
};

// The least bytes of a stored zone: its version and end tag.
inline constexpr Ko::ULong ZoneMinBytes = 4 + 5;
