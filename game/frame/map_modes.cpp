// The world map as a flat picture to pan and zoom, with the simulation running; and the 3D view
// of the whole tavern with every storey and the roof, which no switch reaches.
#include <algorithm>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "game/editor/editor_windows.h"
#include "game/content/scenario.h"
#include "game/base/game_lookups.h"
#include "game/base/game_hooks.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/roof.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/world/map/map_screen.h"
#include "game/world/map/transport.h"

using namespace Ko;

namespace {
constexpr Byte KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyA = 65, KeyD = 68, KeyS = 83, KeyW = 87,
               KeyNumpad3 = 99, KeyPlus = 187, KeyMinus = 189;

// Turns a signed step into a factor, so that opposite steps undo each other: 0.1 gives 1.1 and
// -0.1 gives 1 / 1.1, about 0.909. The factor stays above zero for any negative step, so the zoom
// cannot change sign.
Flt ZoomStep(Flt a) { return a >= 0 ? 1 + a : 1 / (1 - a); }

void HideWindows(std::initializer_list<const Char *> names) {
  for (const Char *name : names) hideWindowByName(name);
}

// The wheel belongs to the map when no GUI object takes it, or when the taker is just the desktop;
// otherwise scrolling a window would zoom the map too.
Bool WheelFree() { return !GUI.wheelObject || GUI.wheelObject == static_cast<GuiObj *>(GUI.desktop); }

LocalMap &WorldMap() { return scenario.localMap; }
}  // namespace

// Undoes the view's transform, screen = (map + pan) * zoom. With zoom 2, pan 0.1 and the mouse at
// 0.5 it gives 0.5 / 2 - 0.1 = 0.15, and (0.15 + 0.1) * 2 is 0.5 again.
Vec2 Mode_map::mouseToMap() const { return Vec2(Mouse.position.x / zoom - panX, Mouse.position.y / zoom - panY); }

void Mode_map::enter() {
  unfreezeCharacters();
  modeId = ModeId::Map;
  hideGameWindows();
  showCreatedWindow(u"GUI_MapLists");
  LocalMap &map = WorldMap();
  map.giveBackground(AssetIds::Image::MapBackground);
  map.setSize(4.0f, true);
}

void Mode_map::leave() {
  HideWindows({u"GUI_Market", u"GUI_LocationTrade", u"GUI_LocationAbout", u"GUI_MapLists", u"GUI_ShoppingList",
               u"GUI_HireOffers", u"GUI_WorkerHire"});
}

void Mode_map::update() {
  updatePresentation();
  mapActionRing.click();
  worldTick();

  Flt wheel = Mouse.wheel.y;
  if (wheel != 0 && WheelFree()) {
    // Zooming in moves the view towards the mouse, until the zoom reaches its top.
    if (zoom < zoomMax && wheel > 0) {
      // Pan is in map units, so the mouse's screen position is divided by the zoom. A larger
      // zoomToMouse makes a weaker pull: mouse at 0.4, zoom 2 and zoomToMouse 4 shift the view by
      // 0.05.
      panX -= Mouse.position.x / (zoom * zoomToMouse);
      panY -= Mouse.position.y / (zoom * zoomToMouse);
    }
    zoom *= ZoomStep(wheel * 0.1f);
  }
  if (zoom < zoomMin) zoom = zoomMin;
  else if (zoom > zoomMax) zoom = zoomMax;

  if (Mouse.br(MOUSE_LEFT) && guiFreeUnderMouse()) {
    LocalMap &map = WorldMap();
    // The reach grows with the zoom, so a location keeps the same clickable size on the map: 0.05
    // on screen at zoom 1, 0.1 at zoom 2.
    Flt reach = zoom * 0.05f;
    for (Int i = map.locations.count() - 1; i >= 0; --i) {
      Location &l = map.locations[i];
      // A location that is not visible can still be clicked while it has a valid quest. The loop
      // runs on after a hit, so where locations overlap the one with the lowest index is opened
      // last.
      if (Dist(mapToScreen(l.mapPos), Mouse.position) >= reach || !(l.visible || l.questId.valid())) continue;
      HideWindows({u"GUI_Market", u"GUI_LocationAbout", u"GUI_LocationTrade", u"GUI_ShoppingList", u"GUI_TradeRoad",
                   u"GUI_SendWorker"});
      l.unmark();
      mapActionRing.openOn(l, Vec2(panX, panY), zoom);
      Mouse.eat();
    }
  }

  if (Mouse.b(MOUSE_MIDDLE)) {
    panX += Mouse.delta.x;
    panY += Mouse.delta.y;
  }

  Flt dt = Flt(Time.step());
  if (Keyboard.b(KeyNumpad3)) {
    panX -= 0.2f * dt / zoom;
    panY += 0.2f * dt / zoom;
  }
  // Dividing by the zoom keeps the speed on screen the same at every zoom. Pan moves the picture,
  // so the view goes the other way: the left key raises panX.
  if (Keyboard.b(KeyUp) || Keyboard.b(KeyW)) panY -= dt / zoom;
  if (Keyboard.b(KeyDown) || Keyboard.b(KeyS)) panY += dt / zoom;
  if (Keyboard.b(KeyLeft) || Keyboard.b(KeyA)) panX += dt / zoom;
  if (Keyboard.b(KeyRight) || Keyboard.b(KeyD)) panX -= dt / zoom;
  // The zoom keys are clamped with the wheel's zoom of the next frame.
  if (Keyboard.b(KeyPlus)) zoom *= ZoomStep(0.2f * dt);
  if (Keyboard.b(KeyMinus)) zoom *= ZoomStep(-0.2f * dt);

  // The limits widen with the zoom: a half width of 1.6 allows 1.44 either way at zoom 1 and 2.88
  // at zoom 2. std::clamp needs low <= high, which holds while the zoom is positive.
  Flt maxX = 0.9f * zoom * D.half.x, maxY = 0.9f * zoom * D.half.y;
  panX = std::clamp(panX, -maxX, maxX);
  panY = std::clamp(panY, -maxY, maxY);
  // The ring's clicks meet it where the view now puts it, drawn or not.
  mapActionRing.follow(Vec2(panX, panY), zoom);
}

void Mode_map::draw() {
  LocalMap &map = WorldMap();
  Bool device = D.created();
  if (device) {
    D.clearCol(Vec4(0, 0, 0, 1));
    if (map.background) {
      Flt w = map.size.x, hh = map.size.y;
      map.background->draw(Rect((panX - w / 2) * zoom, (panY - hh / 2) * zoom, (panX + w / 2) * zoom, (panY + hh / 2) * zoom));
    }
  }
  const Vec2 offset(panX, panY);
  if (showZones) {
    for (Int i = map.zones.count() - 1; i >= 0; --i) map.zones[i].draw(offset, zoom, false);
    Int nearest = -1;
    Flt best = 0;
    for (Int i = map.zones.count() - 1; i >= 0; --i) {
      Flt d = Dist(mapToScreen(map.zones[i].position), Mouse.position);
      if (nearest < 0 || d < best) {
        nearest = i;
        best = d;
      }
    }
    // This distance is on screen and does not grow with the zoom, unlike the click reach in
    // update(). One zone near the mouse lights up all zones of the same resource.
    if (nearest >= 0 && best <= 0.05f) {
      const String key = map.zones[nearest].resource;
      for (Int i = map.zones.count() - 1; i >= 0; --i) {
        Zone &z = map.zones[i];
        if (z.resource != key) continue;
        z.draw(offset, zoom, true);
        z.drawIcon(1.65f, zoom);
      }
    }
  }
  if (device)
    for (Int i = map.paths.count() - 1; i >= 0; --i) map.paths[i].draw(Vec2(panX, panY), zoom);
  for (Int i = map.locations.count() - 1; i >= 0; --i) map.locations[i].drawOnMap(offset, zoom, showRecipes, showObjects);
  // A second pass, so that no location drawn later covers a name.
  for (Int i = map.locations.count() - 1; i >= 0; --i) map.locations[i].drawHoverName(offset, zoom);
  if (device)
    for (Int i = map.markers.count() - 1; i >= 0; --i) map.markers[i].draw(offset, zoom);
  HideWindows({u"GUI_Transport"});
  for (Int i = 0; i < transports.count(); ++i) transports[i].draw(offset, zoom);
  mapActionRing.draw(offset, zoom);
}

// Takes the same modeId as the flat map, so playGame() treats both alike. The viewed storey must
// be saved before it is overwritten, since leave() puts it back from savedStorey.
void Mode_map3d::enter() {
  unfreezeCharacters();
  modeId = ModeId::Map;
  savedStorey = tavernState.viewedStorey;
  tavernState.viewedStorey = 4;
  roof.rebuild();
  updateObjectReachability();
}

void Mode_map3d::leave() {
  tavernState.viewedStorey = savedStorey;
  applyVisibleFloor();
  HideWindows({u"GUI_Market", u"GUI_LocationTrade", u"GUI_LocationAbout", u"GUI_MapLists", u"GUI_ShoppingList",
               u"GUI_HireOffers", u"GUI_Recipes"});
}

void Mode_map3d::update() {
  interactionRing.update();
  cycleViewPreset();
  updateCamera();
  if (guiFreeUnderMouse()) {
    PhysHit hover;
    pickRay(HoverGroups, hover);
    if (Mouse.br(MOUSE_LEFT)) {
      PhysHit hit;
      if (pickRay(HoverGroups, hit))
        if (TulObject *object = hit.obj ? dynamic_cast<TulObject *>(hit.obj) : nullptr) {
          interactionRing.open(object, Mouse.position);
          Mouse.eat();
        }
    }
  }
  worldTick();
}

void Mode_map3d::drawPrepare() {
  roof.draw();
}

void Mode_map3d::draw() {
  interactionRing.draw();
}
