#pragma once
// Physics materials: bounciness, friction, density and damping of actors, mirrored into a kit
// material that is made on first need, and loaded from "PHMT" files through the cache.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
namespace Platform {
class KitMaterial;
}

// How the coefficients of two touching materials combine.
enum PHYS_MTRL_MODE : Byte {
  PHYS_MTRL_AVERAGE = 0,
  PHYS_MTRL_MULTIPLY = 1,
  PHYS_MTRL_MINIMUM = 2,
  PHYS_MTRL_MAXIMUM = 3,
};

class PhysMtrl {
 public:
  PhysMtrl() = default;
  PhysMtrl(const PhysMtrl &) = delete;
  PhysMtrl &operator=(const PhysMtrl &) = delete;
  // A material that goes away gives its kit material back, so no contact reads a dead material.
  ~PhysMtrl() { del(); }

  // Makes the kit material when it is missing and physics exists, then the defaults: no
  // bounce, no friction, average combining, density 1, damping 0.05.
  PhysMtrl &reset();

  Flt bounciness() const { return bounciness_; }
  Flt frictionStatic() const { return friction_static_; }
  Flt frictionDynamic() const { return friction_dynamic_; }
  Flt density() const { return density_; }
  Flt damping() const { return damping_; }
  Flt angularDamping() const { return angular_damping_; }
  // Clamped to 0..1; NaN becomes 0.
  PhysMtrl &bounciness(Flt value);
  // Not below 0; NaN becomes 0.
  PhysMtrl &frictionStatic(Flt value);
  PhysMtrl &frictionDynamic(Flt value);
  // PHYS_MTRL_MODE; other values, and a material without a kit material, change nothing.
  PhysMtrl &bouncinessMode(Int mode);
  PhysMtrl &frictionMode(Int mode);

  // The kit material, null until physics exists and the material was reset or loaded. A kit
  // material of an earlier physics object is gone with it and counts as none.
  Platform::KitMaterial *kit() const;

  // A "PHMT" record. On any failure the material ends with the defaults of reset.
  Bool load(File &f);
  // From the package set, else the disk.
  Bool load(const String &name);
  // Gives the kit material back; the default material of physics keeps its own.
  void del();

 private:
  friend class Physics;

  Flt bounciness_ = -1, friction_static_ = -1, friction_dynamic_ = -1;
  Flt density_ = -1, damping_ = -1, angular_damping_ = -1;
  Platform::KitMaterial *kit_ = nullptr;
  UInt generation_ = 0;  // of the physics object that made kit_
};

// The "Physics Material" cache.
extern Cache<PhysMtrl> PhysMtrls;
template <> Cache<PhysMtrl> &CacheOf<PhysMtrl>();
}  // namespace Ko
