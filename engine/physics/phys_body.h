#pragma once
// Physical bodies: the collision description of an asset (a density, a box, a physics material
// and a list of parts), their "PHYS" files and the single-part files still read, and the
// "PhysBody" cache.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/physics/phys_mesh.h"
#include "engine/physics/phys_mtrl.h"

namespace Ko {
class File;

struct PhysBody {
  PhysBody() = default;
  PhysBody(const PhysBody &) = delete;
  PhysBody &operator=(const PhysBody &) = delete;

  Flt density = 1;
  Box box;
  CacheRef<PhysMtrl> material;  // none: the default material
  Mema<PhysPart> parts;

  // No parts, density 1, zero box, no material.
  PhysBody &del();
  // From the package set, else the disk, with material names relative to the file's folder; a
  // file that cannot be opened clears the body.
  Bool load(const String &name);
  Bool load(File &f, const String &path);
  // Adds the parts of a body read from the file; on failure this body stays as it was.
  Bool loadAdd(File &f, const String &path);
  Bool save(File &f, const String &path) const;
  // The union of the parts' boxes; false and the zero box without any.
  Bool setBox();
  // The density with the material's.
  Flt effectiveDensity() const;
  // The union of the parts' boxes under the matrix; false when no part has one.
  Bool boxUnder(const Matrix &matrix, Box &out) const;
};

// The "PhysBody" cache.
extern Cache<PhysBody> PhysBodies;
template <> Cache<PhysBody> &CacheOf<PhysBody>();
// Object assets reach the bodies and their boxes through the math layer's link from this call
// on; creating physics makes it.
void LinkPhysBodies();
// The mesh library reads parts' shapes and cooked meshes through the math layer's link.
void LinkPhysParts();
}  // namespace Ko
