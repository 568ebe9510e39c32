/*
 * Holds a map placeholder until the world is loaded, then makes the real object. create() makes
 * entrances at once and stores a copy of river, removable and furniture assets;
 * convertPlaceholders() later has each stored copy turned into a GameObject that is created, set
 * up and given its tasks.
 */
#include "game/objects/load_obj.h"

#include "content/asset_ids.h"
#include "engine/core/hook_list.h"
#include "engine/world/obj_param.h"
#include "game/base/game_hooks.h"
#include "game/characters/portal.h"
#include "game/base/loading.h"
#include "game/base/game_session.h"
#include "game/objects/game_object.h"
#include "game/objects/object_work.h"
#include "game/tavern/storage.h"

using namespace Ko;

void LoadObj::create(const Object &object) {
  matrix_ = object.matrix;
  const ObjParam *p = object.findParam(u"type");
  type = p ? Max(0, p->asInt()) : LOAD_OBJ_NONE;
  hasSource = 0;
  source.del();
  if (type == LOAD_OBJ_ENTRANCE) {
    Portals.New().set(matrix_.pos, true, String());
  } else if (type >= LOAD_OBJ_RIVER && type <= LOAD_OBJ_FURNITURE) {
    // The world may drop its area's objects before the conversion: the placeholder keeps its own.
    source = object;
    hasSource = 1;
  }
}

GameObject *LoadObj::convert() {
  if (!hasSource) return nullptr;
  // Returning here leaves the placeholder unconverted, so it keeps its copy.
  if (type == LOAD_OBJ_REMOVABLE && !placeholderFurnitureEnabled) return nullptr;
  if (type < LOAD_OBJ_RIVER || type > LOAD_OBJ_FURNITURE) return nullptr;
  GameObject &g = GameObjects.New();
  g.create(source);
  g.bought = 0;
  if (type == LOAD_OBJ_RIVER) {
    g.pos(source.matrix.pos);
    g.groups.add(String(u"waters"));
    g.groups.add(String(u"storages"));
  } else if (type == LOAD_OBJ_REMOVABLE) {
    g.groups.add(String(u"removable"));
    g.canSell = 0;
  }
  // The river and removable groups are added before this call, because the setup reads the groups,
  // and after create(), which refills them from the asset.
  g.setupFromTemplate(source);
  g.registerTasks();
  if (type == LOAD_OBJ_RIVER) g.registerGroupRoles();
  g.fixedInPlace = 1;
  if (type == LOAD_OBJ_RIVER) {
    g.name_ = u"river";
    g.icon.set(AssetIds::Image::object_river);
    for (Int part : {STORAGE_OUTPUT, STORAGE_STOCK}) {
      Storage &s = g.storagePart(part);
      s.waterSource = 1;
      s.addResource(String(u"water"), 100, 2);
    }
  }
  // update() now returns false so that the world deletes the placeholder, and a second convert()
  // gives null.
  converted = 1;
  hasSource = 0;
  source.del();
  return &g;
}

void registerLoadObjType(Game::World &world) { world.setObjType(LoadObjs, OBJ_TYPE_LOAD); }

void convertPlaceholders() {
  for (Int i = LoadObjs.count() - 1; i >= 0; --i) LoadObjs.map[i].convert();
}
