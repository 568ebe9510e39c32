#pragma once
// A place on the world map.
#include "game/objects/tul_object.h"

class Location : public TulObject {
 public:
  // The map places have no position in the tavern until the map's Parts give them one.
  Ko::Vec pos() const override { return Ko::Vec(); }
  Ko::Int roomId() const override { return -1; }
};
