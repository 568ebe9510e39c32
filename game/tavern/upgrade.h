#pragma once
// A tavern upgrade: a node of the upgrade grid, bought with upgrade points, whose script runs once.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec_int.h"

namespace Ko {
class File;
}

struct Upgrade {
  Ko::String key;
  Ko::CacheRef<Ko::Image> icon;   // drawn once bought
  Ko::CacheRef<Ko::Image> icon2;  // drawn while not bought
  Ko::CacheRef<Ko::Image> image3, image4;
  Ko::CacheRef<Ko::Image> frame, frameBought;  // node backgrounds
  Ko::String name;
  Ko::String desc;
  Ko::Memc<Ko::String> texts;
  Ko::VecI2 cell;  // grid cell of the node
  Ko::Byte locked = 0;
  Ko::Byte bought = 0;
  Ko::Byte hidden = 1;  // not yet revealed
  Ko::Byte blocked = 0;
  Ko::Int number = 1;
  Ko::String script;  // Lua source run when bought

  // The two icons (the game's own ids: a missing one ends the program), the cell, and the
  // shared frames.
  Upgrade &setup(const Ko::UID &boughtIcon, const Ko::UID &dimIcon, const Ko::VecI2 &at);
  // Applies the upgrade when it is revealed, not locked and a point is left to spend; nothing
  // otherwise.
  void buy();
  // Bought without any test: the script runs once, one point is spent and the catalogue's
  // neighbours of the cell are revealed. A failing script is logged by the runner; the
  // upgrade stays bought all the same.
  void applyNow();

  // Version 0 and the end tag "Upgrade". A load reads version 0's fields (an image id the
  // package set lacks is logged and left empty; a text count larger than the bytes left fails
  // the read), any other version none, then checks the tag. key and blocked are not stored.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// Every catalogue entry's name and description from the language texts "upgrades.<key>@Name"
// and "upgrades.<key>@Desc"; a missing text leaves it empty.
void applyUpgradeTexts();
