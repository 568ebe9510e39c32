#pragma once
// A resident's five stats, five companion values and favourite food, stored with the resident
// as a record of its own (end tag "FavoriteFood").
#include "engine/core/string.h"
#include "engine/core/uid.h"

namespace Ko {
class File;
}
struct Resident;

struct FavoriteFood {
  // Copies the owner's key; a null owner leaves it empty.
  explicit FavoriteFood(Resident *owner_resident = nullptr);

  // Version 3: stats, companion values, the owner's key, the food value and id, the tag.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 3; any other reads only the tag. A version-3 key that differs from the owner's
  // is logged and dropped: the owner keeps its key. False when the tag does not follow.
  Ko::Bool load(Ko::File &f);

  Resident *owner = nullptr;  // not owned; re-pointed by whoever copies the resident
  Ko::String ownerKey;
  Ko::Int favoriteValue = 0;
  Ko::UID favoriteId;
  Ko::Int spare = 0;
  Ko::Flt stat1 = 1, stat2 = 1, stat3 = 1, stat4 = 1, stat5 = 1;
  Ko::Flt g1 = 100, g2 = 100, g3 = 100, g4 = 100, g5 = 100;
  Ko::String note;  // copied with the resident, never stored here
};
