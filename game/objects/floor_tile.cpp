/*
 * Runs a floor tile from its building to its dirt decal, menu and saved record. place starts a
 * timer that update counts down; when it has run out, update plays the finish effect and picks the
 * decal, and until then drawPrepare swaps in the construction mesh. Menu choices come back through
 * onMenuAction, which either changes the room or sets submenu and has the menu opened again. Only
 * the room id is stored beyond the part's own record, so the decal's look is picked anew on each
 * load.
 */
#include "game/objects/floor_tile.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/math/draw_shapes.h"
#include "engine/math/random.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/text_keys.h"
#include "game/objects/object_hooks.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
constexpr Flt FullTurn = 6.2831855f;

CentextMenuElem &AddEntry(Memc<CentextMenuElem> &menu, Int action, const UID &icon, const Char *label, Int value) {
  return menu.New().set(action, CacheRef<Image>(icon), langTexts.get(String(label), false), Varible(value));
}

void *ObjectMesh(const UID &object) {
  CacheRef<Object> asset(object);
  return asset->mesh.get();
}

// The decal's box on the tile: flat, turned about the vertical axis.
Matrix DecalMatrix(const Vec &at, Flt angle) {
  Matrix m(Vec(1, 0.1f, 1), at);
  // The cast turns the axes only, so the decal stays centred on the tile.
  static_cast<Matrix3 &>(m).rotateY(angle);
  return m;
}
}  // namespace

FloorTile::~FloorTile() {
  constructionMesh.clear();
  spareMesh.clear();
  spareMaterial.clear();
  decal.reset();
}

Room *FloorTile::findRoom() const { return room == -1 ? nullptr : Rooms.find(room); }

Memc<CentextMenuElem> FloorTile::menu() {
  Memc<CentextMenuElem> menu;
  // submenu works for one call: choosing the priority entry sets it to 1 and reopens the menu,
  // this branch builds the priority list, and the reset makes the following call give the main
  // menu again.
  if (submenu) {
    AddEntry(menu, FLOOR_MENU_CANCEL, AssetIds::Image::building_menuCancel, u"basic.cancel"_tk, 1);
    if (submenu == 1) {
      AddEntry(menu, FLOOR_MENU_PRIORITY, AssetIds::Image::building_menuLock, u"basic.lock"_tk, 0);
      AddEntry(menu, FLOOR_MENU_PRIORITY, AssetIds::Image::building_menuLowPriority, u"basic.lowPriority"_tk, 1);
      AddEntry(menu, FLOOR_MENU_PRIORITY, AssetIds::Image::building_menuMediumPriority, u"basic.mediumPriority"_tk, 2);
      AddEntry(menu, FLOOR_MENU_PRIORITY, AssetIds::Image::building_menuHighPriority, u"basic.highPriority"_tk, 3);
      // The highest priority is 5; there is no 4.
      AddEntry(menu, FLOOR_MENU_PRIORITY, AssetIds::Image::building_menuVeryHighPriority, u"basic.veryHighPriority"_tk, 5);
    }
    submenu = 0;
    return menu;
  }
  submenu = menuState = 0;
  if (!findRoom()) return menu;
  AddEntry(menu, FLOOR_MENU_ABOUT, AssetIds::Image::building_menuAbout, u"basic.about"_tk, 0);
  AddEntry(menu, FLOOR_MENU_SUBMENU, AssetIds::Image::building_menuCleanPriority, u"basic.cleanPriority"_tk, 1);
  return menu;
}

void FloorTile::onMenuAction(Int action, Int value) {
  switch (action) {
    case FLOOR_MENU_STATE:
      menuState = value;
      if (objectHooks.openContextMenu) objectHooks.openContextMenu(*this);
      menuState = 0;
      break;
    case FLOOR_MENU_ABOUT:
      if (Room *r = findRoom())
        if (objectHooks.openRoomWindow) objectHooks.openRoomWindow(*r);
      break;
    case FLOOR_MENU_SUBMENU:
      submenu = value;
      if (objectHooks.openContextMenu) objectHooks.openContextMenu(*this);
      break;
    case FLOOR_MENU_PRIORITY:
      // The value is the one its menu entry carried, 0 for the lock entry up to 5; without a room
      // the choice does nothing.
      if (Room *r = findRoom()) r->cleaningPriority = value;
      menuState = 0;
      break;
    default: break;
  }
}

void FloorTile::place(const Object &object, Bool instant) {
  Static::create(object);
  if (!instant) {
    static const UID looks[3] = {AssetIds::Object::building_floorConstruction1,
                                 AssetIds::Object::building_floorConstruction2,
                                 AssetIds::Object::building_floorConstruction3};
    // Clearing effectDone arms the finish step in update. A new tile placed with instant set keeps
    // it at 1, so update plays no effect for it.
    buildTimer = 1;
    constructionMesh.set(ObjectMesh(looks[Random(3u)]));
    effectDone = 0;
  }
  actor.group(5);
}

Bool FloorTile::update() {
  if (buildTimer > 0) {
    // The finish step waits for the update after the timer runs out: at 0.4 hours a frame it goes
    // 1, 0.6, 0.2, -0.2, and the fourth update plays the effect.
    buildTimer -= gameClock.frameHours;
  } else if (!effectDone) {
    effectDone = 1;
    addEffectAt(AssetIds::Object::building_floorFinishEffect, placement.pos, 1);
    refreshDecoration();
  }
  return true;
}

UInt FloorTile::drawPrepare() {
  Int mode = currentModeId();
  if (buildTimer <= 0 || mode == ModeId::Decorate || mode == ModeId::Build) return Static::drawPrepare();
  Mesh *look = MeshOf(constructionMesh);
  // This path bypasses Static::drawPrepare, so it has to test the storey, the hidden flag and the
  // view itself.
  if (MeshOf(mesh) && look && onShownStorey() && !hidden && inView()) look->draw(scaled);
  return 0;
}

void FloorTile::drawShadow() {
  if (!hidden) Static::drawShadow();
}

void FloorTile::drawOverlay() {
  // Built again at each draw because refreshDecoration changes decalAngle after setting the
  // matrix; this is where the final angle takes effect.
  decal.matrix = DecalMatrix(placement.pos, decalAngle);
  decal.drawStatic(dirt);
}

void FloorTile::refreshDecoration() {
  static const UID dirt_looks[5] = {AssetIds::Material::building_floorDirt1, AssetIds::Material::building_floorDirt2,
                                    AssetIds::Material::building_floorDirt3, AssetIds::Material::building_floorDirt4,
                                    AssetIds::Material::building_floorDirt5};
  CacheRef<Material> look(dirt_looks[Random(5u)]);
  decalAngle = Random.randomFloat(FullTurn);
  decal.matrix = DecalMatrix(placement.pos, decalAngle);
  decal.material(look.get());
  dirtThreshold = Random.randomFloat(0.4f);
  // The second turn is the one that stays.
  decalAngle = Random.randomFloat(FullTurn);
}

// Hiding switches off collisions and ray hits and puts the actor to sleep as kinematic; showing
// reverses all four settings.
void FloorTile::setActorHidden(Bool flag) { actor.collision(!flag).ray(!flag).kinematic(flag).sleep(flag); }

void FloorTile::setHidden(Bool flag) {
  hidden = flag;
  setActorHidden(flag);
}

void FloorTile::drawRoomHighlight() {
  Room *r = findRoom();
  if (!r) return;
  if (r->id == modeBuild.roomId && currentModeId() == ModeId::Build && modeBuild.tool == 1) {
    const Vec &p = placement.pos;
    // The sine swings the alpha between 80 and 120, and the factor 5 makes one pulse last about
    // 1.26 seconds.
    Byte alpha = Byte(Int(std::sin(Flt(Time.appTime()) * 5) * 20 + 100));
    Draw(Box(Vec(p.x - 1, p.y + 0.0675f, p.z - 1), Vec(p.x + 1, p.y + 0.1325f, p.z + 1)), Color(50, 150, 0, alpha),
         true);
  }
  // A flash asked of the tile becomes the room's.
  if (flash > 0) {
    r->flash = flash;
    // Marks the request as handed over, so the tile does not start the room's flash again on the
    // next draw.
    flash = -1;
  }
  if (r->flash > 0) r->flash -= 2 * Flt(Time.gameStep());
}

Bool FloorTile::save(File &f) {
  Static::save(f);
  Int version = 0;
  f.put(&version, 4);
  f.put(&room, 4);
  return f.ok;
}

Bool FloorTile::load(File &f) {
  Bool ok = Static::load(f);
  Int version = 0;
  f.get(&version, 4);
  f.get(&room, 4);
  if (!ok || !f.ok) return false;
  // Must follow Static::load, since the decal's matrix is built from the placement read there.
  refreshDecoration();
  setActorHidden(hidden);
  return true;
}

Bool FloorTile::loadOld(File &f) {
  Bool ok = Static::loadOld(f);
  f.get(&room, 4);
  if (!ok || !f.ok) return false;
  refreshDecoration();
  // The older layout keeps no hidden byte: the actor collides and is found, as a new tile's is.
  setActorHidden(false);
  return true;
}
