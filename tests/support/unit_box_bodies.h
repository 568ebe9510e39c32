#pragma once
// Every physical body a record names loads as one solid unit box, so that records placing bodies
// reach the physics without body files.
#include "engine/physics/phys_body.h"

namespace Ko::Test {
inline void BodiesAsUnitBoxes() {
  PhysBodies.setLoadUser(
      [](PhysBody &body, const String &, void *) {
        body.parts.setNum(1);
        body.parts[0].type = PHYS_SHAPE;
        body.parts[0].density = 1;
        body.parts[0].shape = Shape(Box(Vec(-0.5f), Vec(0.5f)));
        body.setBox();
        return true;
      },
      nullptr);
}
}  // namespace Ko::Test
