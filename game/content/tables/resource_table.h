#pragma once
// The built-in resources in build order.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct ResourceRow {
  const Ko::Char8 *key;
  Ko::Flt price;
  Ko::Flt fresh;               // whole numbers; the record keeps them truncated
  const Ko::Char8 *groups[3];  // in the order added; null after the last
  const Ko::Char8 *uRec;       // recipe learned from a dropped pack; null for none
  Ko::UID icon;                // "Image"
  Ko::UID object;              // "Object" of a dropped pack; rows of one kind of pack share it
};

extern const ResourceRow ResourceTable[];
extern const Ko::Int ResourceTableCount;
