#pragma once
// The built-in names in groups of one part, gender and region, in database order.
#include "engine/core/types.h"

struct NameTableGroup {
  const Ko::Char8 *part;    // "firstName" or "surName"
  const Ko::Char8 *gender;  // "male", "female", or null for surnames
  const Ko::Char8 *region;
  const Ko::Char8 *const *names;
  Ko::Int count;
};

extern const NameTableGroup NameTable[];
extern const Ko::Int NameTableGroups;
