#pragma once
// A label on the world map with an optional bobbing picture, placed by the map editor.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/math/vec.h"

namespace Ko {
class File;
}

struct Marker {
  // A random phase of the picture's motion.
  Marker();

  // The editor's new marker: its text and place, the fixed picture, symbol and style.
  void place(const Ko::Vec2 &position, const Ko::String &text);

  // The record in its newest version; true.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 and 1 read their fields, others only the end tag; then the symbol, style and a
  // new phase as placing gives them. False (logged) for a wrong end tag.
  Ko::Bool load(Ko::File &f);

  // The map screen's label, faded outside its zoom range, and the picture bobbing beside it
  // over its shadow; a map point p is drawn at (p + offset) x scale.
  void draw(const Ko::Vec2 &offset, Ko::Flt scale);
  // The editor's symbol, red when selected or hovered, with the label above it.
  void drawEditor(const Ko::Vec2 &offset, Ko::Flt scale, Ko::Bool selected = false);

  Ko::String name;
  Ko::Color color{177, 170, 114, 255};
  Ko::Vec2 position;   // map units
  Ko::Vec2 screenPos;  // where it was last drawn
  Ko::String text = u"Marker";  // drawn as it stands
  Ko::UID imageId;
  Ko::CacheRef<Ko::Image> picture;
  Ko::Flt showFrom = 0, showTo = 0.75f;  // the zoom range of a fully shown label
  Ko::Flt size = 1.0f;
  Ko::Flt phase = 0;  // 0..1
  Ko::CacheRef<Ko::Image> frame;  // the editor's symbol
  Ko::TextStyle style;
};

// The least bytes of a stored marker: its version and end tag.
inline constexpr Ko::ULong MarkerMinBytes = 4 + 7;
