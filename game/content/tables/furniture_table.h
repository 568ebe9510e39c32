#pragma once
// The built-in furniture in catalogue order.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct FurnitureTrait {
  const Ko::Char8 *name;  // null: no further trait
  Ko::Int level;          // -3..-1 or 1..3
};

struct FurnitureRow {
  const Ko::Char8 *key;
  Ko::Bool locked;
  Ko::Int categories;  // room category bits 1 to 5
  Ko::Int valueB;      // 4 for counters and tables
  const Ko::Char8 *style;  // null: none
  FurnitureTrait traits[4];
  Ko::UID object;  // "Object" with the entry's name, icon, price and groups
};

extern const FurnitureRow FurnitureTable[];
extern const Ko::Int FurnitureTableCount;
