#pragma once
// The eight object traits (how fancy, comfortable, tidy, good, durable, fast, safe and
// economical a piece of furniture is) with an icon and a text for every level from -3 to 3. The
// objects and catalogue entries keep their own levels in ObjectTrait records.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/base/part_assets.h"

// The levels a trait has, -3 to 3; index level + 3 into the icons and texts.
constexpr Ko::Int TraitLevelMin = -3, TraitLevelMax = 3, TraitLevels = 7;

struct ObjectTraitDef {
  Ko::String name;
  Ko::Memc<Ko::UID> icons;    // per level; the zero id at level 0
  Ko::Memc<Ko::String> texts;  // per level, translated; empty at level 0
  Ko::Int kind = 0;
};

// By trait name, letter case ignored.
inline Ko::Map<Ko::String, ObjectTraitDef> objectTraitCatalogue;

// The eight entries again, their texts in the current language.
void buildObjectTraitCatalogue();
// The entries gone with their memory.
void freeObjectTraitCatalogue();

