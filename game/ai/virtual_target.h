#pragma once
// A place to walk to that is no object: a wandering spot, a script's point, a scenario marker.
// It has a name, a position, an optional icon and label and a mark, and lives in one global map
// by name; removing it makes every reference to it stop resolving.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/math/vec.h"
#include "game/objects/tul_object.h"

class VirtualTarget : public TulObject {
 public:
  // Empty, at the origin, with an id of its own so that references can tell it from its successor.
  VirtualTarget();

  Ko::Vec pos() const override { return position; }
  // The room at the position; -1 outside every room.
  Ko::Int roomId() const override;
  // The icon bobbing over the position and the label under it, when the position is in view.
  void draw() const;

  // Version 1 (the mark and the position) and the end tag "VirtualTarget"; a load also reads
  // version 0 (the position alone). Name, label and icon are not stored.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String name;
  Ko::Vec position;
  Ko::String label;
  Ko::Byte explored = 0;
  Ko::CacheRef<Ko::Image> image;
};

// Every virtual target by its name; elements keep their addresses.
inline Ko::Map<Ko::String, VirtualTarget> virtualTargets;

// The target of the name, made at the origin when there is none.
VirtualTarget &virtualTarget(const Ko::String &name);
// A target under a fresh unique name at the point.
VirtualTarget &newVirtualTarget(const Ko::Vec &at);
void removeVirtualTarget(const Ko::String &name);
// Every target's draw.
void drawVirtualTargets();
// The map inside the tavern state's record: the count, then name and record per target. A load
// empties the map first; a damaged one leaves it empty.
Ko::Bool saveVirtualTargets(Ko::File &f);
Ko::Bool loadVirtualTargets(Ko::File &f);
