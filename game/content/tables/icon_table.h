#pragma once
// The icon dictionary's fixed keys in build order.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct IconRow {
  const Ko::Char8 *key;
  const Ko::Char8 *tags;
  Ko::UID image;  // zero: no image
};

extern const IconRow IconTable[];
extern const Ko::Int IconTableCount;
