#include "support/held_furniture.h"

#include "engine/core/cache.h"
#include "engine/world/object.h"
#include "game/frame/modes.h"
#include "game/objects/game_object.h"
#include "game/objects/object_base.h"

using namespace Ko;

namespace Play {
GameObject *Hold(const ObjectBase &entry, const Vec &at) {
  Mode_decorate &mode = modeDecorate;
  CacheRef<Object> object(entry.objectId);
  if (!object) return nullptr;
  mode.price = entry.price;
  GameObject &held = mode.templateObject();
  held.clearSlotLists();
  held.create(*object);
  held.objectAsset = object;
  held.actor.collision(false).group(3);
  held.setupFromTemplate(*object);
  held.setKey(entry.key);
  held.pos(at);
  return &held;
}

void PutAway() { modeDecorate.templateObject().pos(Vec(0, -100, 0)); }
}  // namespace Play
