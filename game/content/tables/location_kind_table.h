#pragma once
// The built-in kinds of places on the world map, in build order.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct LocationKindRow {
  const Ko::Char *key;
  const Ko::Char *name;  // English, for the editor
  Ko::UID icon;
  Ko::Byte town, shop;
  Ko::Flt labelMinZoom;
  Ko::Flt iconScale;
};
extern const LocationKindRow LocationKindTable[];
extern const Ko::Int LocationKindTableCount;
