#pragma once
// The permits a tavern keeper can hold, shown in the tavern window: display content only.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

struct Concession {
  Ko::String name;  // shown as it stands, not a language key
  Ko::CacheRef<Ko::Image> icon;
  Ko::Int cost = 0;
  Ko::Flt time = 0;
};
extern Ko::Memc<Concession> permitCatalogue;

// Empties the catalogue and adds the built-in permits in their order.
void buildPermitCatalogue();
