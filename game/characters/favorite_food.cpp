/*
 * Keeps a resident's food record readable across four layouts: save writes version 3, and load
 * takes only the fields the stored version has, then checks the end tag.
 */
#include "game/characters/favorite_food.h"

#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/characters/resident.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char Tag[] = u"FavoriteFood";
}

FavoriteFood::FavoriteFood(Resident *owner_resident) : owner(owner_resident) {
  if (owner) ownerKey = owner->key;
}

Bool FavoriteFood::save(File &f) const {
  const Int version = 3;
  Put(f, version);
  for (Flt v : {stat1, stat2, stat3, stat4, stat5}) Put(f, v);
  for (Flt v : {g1, g2, g3, g4, g5}) Put(f, v);
  // The live owner's key wins; the copy in ownerKey serves only when there is no owner.
  f.putStr(owner ? owner->key : ownerKey);
  Put(f, favoriteValue);
  Put(f, favoriteId);
  f.putStr(Tag);
  return f.ok;
}

Bool FavoriteFood::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version >= 0 && version <= 3) {
    Get(f, stat1);
    Get(f, stat2);
    Get(f, stat3);
    // Versions 0 and 1 hold three stats, so stat4, stat5 and the g values keep what the object
    // had.
    if (version >= 2) {
      Get(f, stat4);
      Get(f, stat5);
      for (Flt *v : {&g1, &g2, &g3, &g4, &g5}) Get(f, *v);
    }
    if (version == 3) {
      const String key = f.getStr();
      // A mismatch means a stale or re-pointed owner; renaming the resident would break the
      // lookups that go by its key.
      if (!owner) ownerKey = key;
      else if (f.ok && !Equal(key, owner->key))
        LogWarning(String(u"Favourite food stored for \"") + key + u"\" read into \"" + owner->key + u"\"");
    }
    Get(f, favoriteValue);
    // Version 0 stored the id as hex text; later versions store it directly.
    if (version == 0) {
      favoriteId = UID();
      favoriteId.fromHex(f.getStr());
    } else {
      Get(f, favoriteId);
    }
  }
  return ReadEndTag(f, Tag);
}
