/*
 * Keeps a material's values on the engine side and passes them to a kit material while one exists.
 * The setters clamp, store and forward, and reset and load both work through them. reset also
 * creates the kit material when physics exists, so it has to run before settings can reach the
 * kit.
 */
#include "engine/physics/phys_mtrl.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"

namespace Ko {
using namespace Platform;

namespace {
// Engine mode numbers to the kit's combine modes; false for numbers without one.
Bool KitMode(Int mode, KIT_COMBINE &kit) {
  switch (mode) {
    case PHYS_MTRL_AVERAGE: kit = KIT_COMBINE_AVERAGE; return true;
    case PHYS_MTRL_MULTIPLY: kit = KIT_COMBINE_MULTIPLY; return true;
    case PHYS_MTRL_MINIMUM: kit = KIT_COMBINE_MIN; return true;
    case PHYS_MTRL_MAXIMUM: kit = KIT_COMBINE_MAX; return true;
    default: return false;
  }
}

Flt NotBelowZero(Flt value) { return value > 0 ? value : 0; }  // NaN fails the test too
// 1.5 becomes 1 and -0.2 becomes 0; NaN fails both comparisons and also ends as 0.
Flt ZeroToOne(Flt value) { return value > 1 ? 1 : NotBelowZero(value); }
}  // namespace

KitMaterial *PhysMtrl::kit() const {
  return kit_ && generation_ == Physx.generation && Physx.physics ? kit_ : nullptr;
}

PhysMtrl &PhysMtrl::reset() {
  // A pointer from an earlier physics object is forgotten, not released, and a new material takes
  // its place below.
  if (!kit()) kit_ = nullptr;
  if (!kit_ && Physx.physics) {
    Physics.lock.enterWrite();
    if (!kit_ && Physx.physics) {
      // Created with zeros to match the setters below, which skip the kit when the stored value is
      // already 0.
      kit_ = Physx.physics->createMaterial(0, 0, 0);
      generation_ = Physx.generation;
      if (kit_) kit_->userData = this;
    }
    Physics.lock.leaveWrite();
  }
  bounciness(0);
  frictionStatic(0);
  frictionDynamic(0);
  bouncinessMode(PHYS_MTRL_AVERAGE);
  frictionMode(PHYS_MTRL_AVERAGE);
  density_ = 1;
  damping_ = 0.05f;
  angular_damping_ = 0.05f;
  return *this;
}

PhysMtrl &PhysMtrl::bounciness(Flt value) {
  value = ZeroToOne(value);
  if (value != bounciness_) {
    bounciness_ = value;
    if (KitMaterial *k = kit()) k->setRestitution(value);
  }
  return *this;
}

PhysMtrl &PhysMtrl::frictionStatic(Flt value) {
  value = NotBelowZero(value);
  if (value != friction_static_) {
    friction_static_ = value;
    if (KitMaterial *k = kit()) k->setStaticFriction(value);
  }
  return *this;
}

PhysMtrl &PhysMtrl::frictionDynamic(Flt value) {
  value = NotBelowZero(value);
  if (value != friction_dynamic_) {
    friction_dynamic_ = value;
    if (KitMaterial *k = kit()) k->setDynamicFriction(value);
  }
  return *this;
}

// The mode is not stored here: without a kit material the call has no effect, and an unknown
// number leaves the kit's mode as it was.
PhysMtrl &PhysMtrl::bouncinessMode(Int mode) {
  KIT_COMBINE kit;
  KitMaterial *k = this->kit();
  if (k && KitMode(mode, kit)) k->setRestitutionCombineMode(kit);
  return *this;
}

PhysMtrl &PhysMtrl::frictionMode(Int mode) {
  KIT_COMBINE kit;
  KitMaterial *k = this->kit();
  if (k && KitMode(mode, kit)) k->setFrictionCombineMode(kit);
  return *this;
}

Bool PhysMtrl::load(File &f) {
  reset();
  Byte magic[4];
  UInt version = 0;
  f.get(magic, 4);
  if (f.ok && magic[0] == 'P' && magic[1] == 'H' && magic[2] == 'M' && magic[3] == 'T') {
    f.getUInt(version);
    if (f.ok && version == 0) {
      Flt values[6];
      Byte modes[3];
      f.get(values, sizeof(values));
      f.get(modes, sizeof(modes));
      if (f.ok) {
        bounciness(values[0]);
        frictionStatic(values[1]);
        frictionDynamic(values[2]);
        density_ = NotBelowZero(values[3]);
        damping_ = NotBelowZero(values[4]);
        angular_damping_ = NotBelowZero(values[5]);
        bouncinessMode(modes[0]);
        frictionMode(modes[1]);
        // A nonzero third byte announces 20 more bytes, which are read but not used; if they are
        // cut short the load fails.
        if (modes[2]) {
          Byte extra[20];
          f.get(extra, sizeof(extra));
        }
        if (f.ok) return true;
      }
    }
  }
  WriteLogLine(u"Can't load physics material: not a valid \"PHMT\" record");
  // The values may already have been applied when the extra bytes fail, so the defaults are set
  // again.
  reset();
  return false;
}

Bool PhysMtrl::load(const String &name) {
  File f;
  if (!f.read(name)) {
    reset();
    return false;
  }
  return load(f);
}

void PhysMtrl::del() {
  // The default material keeps its kit material through this call.
  if (this == &Physics.defaultMaterial || !kit_) return;
  Bool locked = Physics.alive();
  if (locked) Physics.lock.enterWrite();
  if (KitMaterial *k = kit()) {
    // Clears the link back to this object before the kit material is released.
    k->userData = nullptr;
    k->release();
  }
  if (locked) Physics.lock.leaveWrite();
  kit_ = nullptr;
}
}  // namespace Ko
