#pragma once
// A place to walk to that is no object: a wandering spot, a script's point, a scenario marker.
// It has a name, a position, an optional icon and label and a mark, and lives in one global map
// by name; removing it makes every reference to it stop resolving.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

class VirtualTarget : public TulObject {
 public:
  VirtualTarget() = default;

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

// Every virtual target by its name. A removed target is not destroyed but retired: its id
// cleared, so that references to it stop resolving at once, and kept for a later target, so
// that a reference never reads a target that is gone.
class VirtualTargets {
 public:
  VirtualTargets() = default;
  VirtualTargets(const VirtualTargets &) = delete;
  VirtualTargets &operator=(const VirtualTargets &) = delete;

  // The target of the name; null for none.
  VirtualTarget *find(const Ko::String &name) const;
  // The target of the name, made at the origin with a fresh id when there is none.
  VirtualTarget &get(const Ko::String &name);
  // A target under a fresh unique name at the point.
  VirtualTarget &add(const Ko::Vec &at);
  void remove(const Ko::String &name);
  void clear();
  Ko::Int count() const { return byName_.count(); }
  // In the order of their names.
  VirtualTarget &operator[](Ko::Int i) { return *byName_[i]; }
  // Every target's draw.
  void draw() const;
  // Inside the tavern state's record: the count, then name and record per target. A load empties
  // the map first; a damaged one leaves it empty.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // At shut-down, once nothing refers to a target any more.
  void freeAll();

 private:
  void retire(VirtualTarget &target);

  Ko::Map<Ko::String, VirtualTarget *> byName_;
  Ko::Memb<VirtualTarget> pool_;
  Ko::Memc<VirtualTarget *> retired_;
};
inline VirtualTargets virtualTargets;
