// The world-map editor: six tools over the map's locations, markers, roads, the open road's points
// and the resource zones, with its own zoom and pan.
#include <algorithm>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "engine/math/geometry.h"
#include "engine/math/random.h"
#include "engine/math/solids.h"
#include "game/editor/editor_windows.h"
#include "game/content/scenario.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_state.h"
#include "game/base/game_hooks.h"
#include "game/base/modes.h"
#include "game/frame/world_modes.h"
#include "game/world/local_map.h"
#include "game/world/map/map_screen.h"

using namespace Ko;

namespace {
constexpr Byte KeyEscape = 27, KeyN = 'N', KeyO = 'O', KeyP = 'P';
// ItemReach is measured on the screen and stays the same at any zoom. The other two are measured
// on the map, so at zoom 2 a RoadReach of 0.25 covers 0.5 of the screen.
constexpr Flt ItemReach = 0.15f, RoadReach = 0.25f, SnapReach = 0.05f;
constexpr Flt LinkHighlight = 20.0f;

// The editor works on the scenario's own map, so an edit takes effect there at once.
LocalMap &WorldMap() { return scenario.localMap; }

// Equal steps up and down cancel out: 0.1 gives 1.1 and -0.1 gives 1 / 1.1, so one notch each way
// returns to the same zoom.
Flt ZoomStep(Flt a) { return a >= 0 ? 1 + a : 1 / (1 - a); }
// The wheel belongs to the map unless some window element other than the desktop has it.
Bool WheelFree() { return !GUI.wheelObject || GUI.wheelObject == static_cast<GuiObj *>(GUI.desktop); }

// The index of the item nearest the mouse on screen within the reach, from the last to the first;
// an earlier one wins only when strictly closer. -1 for none.
template <typename Items, typename Pos> Int NearestOnScreen(const Mode_EditorMap &m, Items &items, Pos pos) {
  Int best = -1;
  // Starting from the reach makes it the limit: an item exactly 0.15 away is not taken.
  Flt bestDist = ItemReach;
  for (Int i = items.count() - 1; i >= 0; --i) {
    Flt d = Dist(m.mapToScreen(pos(items[i])), Mouse.position);
    if (d < bestDist) best = i, bestDist = d;
  }
  return best;
}

// Every location whose key is, exactly, one of the location's links.
void HighlightLinks(LocalMap &map, const Location &from) {
  for (Int i = map.locations.count() - 1; i >= 0; --i) {
    Location &l = map.locations[i];
    for (const String &key : from.linkedLocations)
      if (Equal(l.key, key, true)) {
        // On the next left release update sets this back to 0 for every location, before the tools
        // run.
        l.linkHighlight = LinkHighlight;
        break;
      }
  }
}

// With Ctrl: a location within reach, else the nearest end of another road within reach, else
// the point itself.
Vec2 Snapped(LocalMap &map, const Vec2 &point, const MapPath *own) {
  if (!Keyboard.ctrl) return point;
  // A location within reach wins even when a road's end is closer.
  if (Location *l = map.nearestLocation(point, SnapReach)) return l->mapPos;
  Flt best = SnapReach;
  Vec2 snapped = point;
  for (Int i = map.paths.count() - 1; i >= 0; --i) {
    const MapPath &road = map.paths[i];
    // The road's own ends are left out, or a point being dragged near one would stick to it. A
    // road without points has no end to offer.
    if (&road == own || !road.points.count()) continue;
    Vec2 end = road.nearerEnd(point);
    Flt d = Dist(end, point);
    if (d < best) best = d, snapped = end;
  }
  return snapped;
}

// The items the editor windows may have removed since the last frame are forgotten.
void DropRemoved(Mode_EditorMap &m, LocalMap &map) {
  // The pointer is only compared here, not followed, since the road may be gone. Kind 4 edits an
  // open road's points and has no meaning without one, so it falls back to choosing roads.
  if (m.openRoad && !map.paths.owns(m.openRoad)) {
    m.openRoad = nullptr;
    m.pointIndex = m.hoverPoint = -1;
    if (m.kind == 4) m.kind = 3;
  }
  if (m.hoveredRoad && !map.paths.owns(m.hoveredRoad)) m.hoveredRoad = nullptr;
  for (Location **l : {&m.hoveredLocation, &m.selectedLocation})
    if (*l && map.locations.validIndex(*l) < 0) *l = nullptr;
  // Markers and zones are remembered by index, and an index past the end of its list becomes -1.
  for (Int *i : {&m.hoveredMarker, &m.selectedMarker})
    if (*i >= map.markers.count()) *i = -1;
  for (Int *i : {&m.hoveredZone, &m.selectedZone})
    if (*i >= map.zones.count()) *i = -1;
}

// After removing item `removed` of a list, an index into it.
Int AfterRemoval(Int index, Int removed) { return index == removed ? -1 : index > removed ? index - 1 : index; }
}  // namespace

// Undoes the drawing, which adds the pan and then multiplies by the zoom. With zoom 2 and pan 0.1,
// a mouse at 0.6 gives 0.6 / 2 - 0.1 = 0.2 on the map, and (0.2 + 0.1) * 2 leads back to 0.6.
Vec2 Mode_EditorMap::mouseToMap() const { return Vec2(Mouse.position.x / zoom - panX, Mouse.position.y / zoom - panY); }

// Forgets the hover and selection of every layer together, so that nothing chosen on one layer is
// left over when another is opened.
void Mode_EditorMap::clearItems() {
  hoveredLocation = selectedLocation = nullptr;
  hoveredMarker = selectedMarker = hoveredZone = selectedZone = -1;
  openRoad = hoveredRoad = nullptr;
  pointIndex = hoverPoint = -1;
  dragging = false;
}

Bool Mode_EditorMap::zoneShown(const Zone &zone, Bool &chosen) const {
  const String &resource = editorState.resourceKey;
  // With no resource set in the editor no zone is chosen, and the filter then hides them all.
  chosen = resource.is() && Equal(zone.resource, resource);
  return chosen || !questFilter;
}

void Mode_EditorMap::chooseTab(Int tab) {
  // Kind 4 has no tab because it is entered by opening or starting a road. A tab outside the four
  // gives kind 0, on which none of the tools acts.
  static const Int Kinds[4] = {1, 2, 3, 5};
  kind = tab >= 0 && tab < 4 ? Kinds[tab] : 0;
  clearItems();
}

void Mode_EditorMap::enter() {
  // The routes point into a graph that may have been rebuilt since.
  route.clear();
  linkRoutes.clear();
  editorEnter();
  freezeCharacters();
  LocalMap &map = WorldMap();
  map.giveBackground(AssetIds::Image::MapBackground);
  showWindowByName(u"GUI_EditorMap");
}

// The routes hold pointers to nodes of the map's graph, so they are not kept while the mode is
// away.
void Mode_EditorMap::leave() {
  route.clear();
  linkRoutes.clear();
  hideWindowByName(u"GUI_EditorMap");
}

namespace {
// The hover of the current kind, the open road's point under the mouse included.
void Hover(Mode_EditorMap &m, LocalMap &map, const Vec2 &point) {
  // Updates the hover of the current kind and leaves the other layers' fields alone.
  switch (m.kind) {
    case 1: {
      Int i = NearestOnScreen(m, map.locations, [](Location &l) { return l.mapPos; });
      m.hoveredLocation = i >= 0 ? &map.locations[i] : nullptr;
    } break;
    case 2: m.hoveredMarker = NearestOnScreen(m, map.markers, [](Marker &k) { return k.position; }); break;
    case 5: m.hoveredZone = NearestOnScreen(m, map.zones, [](Zone &z) { return z.position; }); break;
    case 3: {
      m.hoveredRoad = nullptr;
      Flt best = RoadReach;
      for (Int i = map.paths.count() - 1; i >= 0; --i) {
        Flt d = map.paths[i].distanceTo(point);
        // A distance of -0.5 or less marks a road that cannot be measured, and that road is passed
        // over. Among the rest the nearest within reach wins.
        if (d > -0.5f && d < best) best = d, m.hoveredRoad = &map.paths[i];
      }
    } break;
    default: break;
  }
  // No reach is applied here, so with an open road the mouse can pick one of its points from far
  // away.
  m.hoverPoint = m.kind == 4 && m.openRoad ? m.openRoad->nearestPointIndex(point) : -1;
}

// The hovered road may be the same one, so both pointers are cleared. Without an open road the
// kind returns to 3.
void RemoveOpenRoad(Mode_EditorMap &m, LocalMap &map) {
  map.paths.removeData(m.openRoad);
  m.openRoad = m.hoveredRoad = nullptr;
  m.pointIndex = m.hoverPoint = -1;
  m.kind = 3;
}

// A new road under a fresh key, from the end of the nearest road closer than home, else from
// home, to the point.
void StartRoad(Mode_EditorMap &m, LocalMap &map, const Vec2 &point) {
  String key = UID().randomize().toText();
  // The distance from home is the one to beat. On a map without a home any measurable road wins,
  // however far away it is.
  Flt reach = map.home ? Dist(map.home->mapPos, point) : 3.4028235e38f;
  MapPath *from = nullptr;
  for (Int i = map.paths.count() - 1; i >= 0; --i) {
    Flt d = map.paths[i].distanceTo(point);
    if (d > -0.5f && d < reach) reach = d, from = &map.paths[i];
  }
  MapPath &road = *map.paths(key);
  road.name = key;
  if (from) {
    // The new road starts exactly on the old one's nearer end and the link is stored both ways:
    // the new key at that end of the old road, the old road's name at the new one's start.
    road.points.add(from->nearerEnd(point));
    (from->startIsNearer(point) ? from->startLinks : from->endLinks).add(key);
    road.startLinks.add(from->name);
  } else {
    // With neither a road nor a home the clicked point is the start as well, so the road begins
    // with two equal points.
    road.points.add(map.home ? map.home->mapPos : point);
  }
  road.resample();
  road.points.add(point);
  road.resample();
  m.openRoad = &road;
  m.hoveredRoad = nullptr;
  m.kind = 4;
  // The start is point 0 and the click point 1, so the next click of the add tool continues from
  // the click.
  m.pointIndex = 1;
}

void AddMarker(LocalMap &map, const Vec2 &point) {
  Marker &marker = map.markers.New();
  marker.place(point, String());
  if (cloudsChecked()) {
    // Picks one of the five pictures, 0 to 4, at random. An empty entry leaves the marker as place
    // made it.
    const UID &id = editorState.cloudPictures[Random(5u)];
    if (id.valid()) {
      marker.imageId = id;
      marker.picture.set(id);
    }
  }
}

// Returns the new zone's index, the form in which the mode remembers zones. The zone takes the
// editor's resource, and that resource's icon if it has one.
Int AddZone(LocalMap &map, const Vec2 &point) {
  Zone &zone = map.zones.New();
  zone.position = point;
  const String &key = editorState.resourceKey;
  if (key.is()) {
    zone.resource = key;
    if (const BaseResources *r = scenario.resources.find(key); r && r->icon) zone.icon = r->icon;
  }
  return map.zones.count() - 1;
}
}  // namespace

void Mode_EditorMap::update() {
  LocalMap &map = WorldMap();
  // This has to come first, because everything below follows these pointers and indices.
  DropRemoved(*this, map);
  // Escape closes an open road but stays in the road layer. In every kind it also drops the
  // location template waiting to be placed.
  if (Keyboard.bp(KeyEscape)) {
    if (kind == 4) {
      kind = 3;
      openRoad = hoveredRoad = nullptr;
      pointIndex = hoverPoint = -1;
    }
    locationTemplate.free();
    Keyboard.eat(KeyEscape);
  }
  if (Keyboard.bp(KeyN)) map.exportTexts();
  if (Keyboard.bp(KeyP) || (Keyboard.bp(KeyO) && selectedLocation)) {
    // The edits since the last route changed the roads; the graph follows them first.
    linkRoutes.clear();
    map.buildRouteGraph();
    // P routes from home to the mouse, O from the mouse to the selected location. Without a home,
    // P leaves the route empty.
    if (Keyboard.bp(KeyP)) {
      route.clear();
      if (map.home) map.findRoute(route, map.home->mapPos, mouseToMap());
    } else {
      map.findRoute(route, mouseToMap(), selectedLocation->mapPos);
    }
  }
  mapActionRing.click();

  if (Mouse.wheel.y != 0 && WheelFree()) zoom *= ZoomStep(Mouse.wheel.y * 0.1f);
  // The limits are applied on every frame, whatever changed the zoom.
  zoom = std::clamp(zoom, 0.5f, 8.5f);
  if (Mouse.b(MOUSE_RIGHT)) {
    panX += Mouse.delta.x;
    panY += Mouse.delta.y;
  }
  // The room for panning grows with the zoom: at zoom 2 and a half width of 1.5 it is 2.7 each
  // way. As it is worked out after the zoom, zooming out draws the map back in.
  Flt maxX = 0.9f * zoom * D.half.x, maxY = 0.9f * zoom * D.half.y;
  panX = std::clamp(panX, -maxX, maxX);
  panY = std::clamp(panY, -maxY, maxY);

  const Bool released = Mouse.br(MOUSE_LEFT);
  if (released)
    for (Int i = map.locations.count() - 1; i >= 0; --i) map.locations[i].linkHighlight = 0;

  // Read after zoom and pan have changed, so the point fits the view of this frame.
  const Vec2 point = mouseToMap();
  const Bool free = guiFreeUnderMouse();
  // A press or release counts for the tools when no window is under the mouse. The plain released
  // and held ignore windows, so a drag also ends when the button comes up over one.
  const Bool push = Mouse.bp(MOUSE_LEFT) && free, held = Mouse.b(MOUSE_LEFT), release = released && free;
  // During a drag the hover stays fixed, or a fast mouse could pass the drag on to another item.
  if (!dragging) Hover(*this, map, point);
  if (!held) dragging = false;

  // The tool is the action and kind the layer it works on: 1 locations, 2 markers, 3 roads, 4 the
  // open road's points and 5 zones.
  switch (tool) {
    case 1:  // select
      if (!release) break;
      if (kind == 1) {
        // With nothing under the mouse this clears the selection. Roads differ: a click beside
        // them changes nothing.
        selectedLocation = hoveredLocation;
        if (selectedLocation) HighlightLinks(map, *selectedLocation);
      } else if (kind == 2) {
        selectedMarker = hoveredMarker;
      } else if (kind == 5) {
        selectedZone = hoveredZone;
      } else if (kind == 3 && hoveredRoad) {
        openRoad = hoveredRoad;
        kind = 4;
        // Hover ran while the kind was still 3 and left this at -1. Finding the point now lets the
        // same click open the road and select a point on it.
        hoverPoint = openRoad->nearestPointIndex(point);
      }
      if (kind == 4) pointIndex = hoverPoint;
      break;

    case 2:  // add
      if (kind == 5) {
        // A press makes a zone only while none is selected; the button then stays down to size it.
        if (push && selectedZone < 0) {
          selectedZone = AddZone(map, point);
          dragging = true;
        } else if (held && dragging && selectedZone >= 0) {
          // A click keeps the zone's own radius; only a drag away from its centre sizes it.
          Zone &zone = map.zones[selectedZone];
          const Flt radius = Dist(zone.position, point);
          if (radius >= SnapReach) zone.radius = radius;
        }
        if (released) dragging = false;
        break;
      }
      if (!release) break;
      if (kind == 1 && locationTemplate.is()) {
        Location &added = map.locations.New();
        added.kind = locationTemplate;
        added.mapPos = point;
        fillLocationFromKind(added, locationTemplate, point);
      } else if (kind == 2) {
        AddMarker(map, point);
      } else if (kind == 3) {
        StartRoad(*this, map, point);
      } else if (kind == 4 && openRoad) {
        // The new point goes in behind the selected one and becomes the selected one, so clicks in
        // a row extend the road. With point 1 of four selected, it becomes point 2 and the old 2
        // and 3 move to 3 and 4. With -1 it goes to the front.
        pointIndex = std::min(pointIndex, openRoad->points.count() - 1);
        openRoad->points.insertNew(pointIndex + 1) = Snapped(map, point, openRoad);
        ++pointIndex;
        openRoad->resample();
      }
      break;

    case 3:  // move
      if (push) {
        if (kind == 4 && openRoad && hoverPoint >= 0) pointIndex = hoverPoint;
        // A drag starts only on an item, so pressing on empty map and moving over an item does not
        // pull it along.
        dragging = (kind == 1 && hoveredLocation) || (kind == 2 && hoveredMarker >= 0) ||
                   (kind == 5 && hoveredZone >= 0) || (kind == 4 && openRoad && hoverPoint >= 0);
      }
      // Over a window the item stays where it is.
      if (!dragging || !held || !free) break;
      if (kind == 1 && hoveredLocation) hoveredLocation->mapPos = point;
      else if (kind == 2 && hoveredMarker >= 0) map.markers[hoveredMarker].position = point;
      else if (kind == 5 && hoveredZone >= 0) map.zones[hoveredZone].position = point;
      else if (kind == 4 && openRoad && pointIndex >= 0 && pointIndex < openRoad->points.count()) {
        // Road points are the one kind that snaps while being moved; the others follow the mouse
        // exactly.
        openRoad->points[pointIndex] = Snapped(map, point, openRoad);
        openRoad->resample();
      }
      break;

    case 4:  // delete
      if (kind == 1 && push && hoveredLocation) {
        // The pointer is set aside so that both fields can be cleared before the location is
        // removed.
        Location *gone = hoveredLocation;
        if (selectedLocation == gone) selectedLocation = nullptr;
        hoveredLocation = nullptr;
        map.locations.removeElement(gone, true);
        // The removed location may have been home, so home is looked for again.
        map.findHome();
      } else if (kind == 2 && push && hoveredMarker >= 0) {
        map.markers.remove(hoveredMarker, true);
        // The later markers have each moved down by one: after removing 3, a selected 5 becomes 4,
        // and a selected 3 becomes -1.
        selectedMarker = AfterRemoval(selectedMarker, hoveredMarker);
        hoveredMarker = -1;
      } else if (kind == 5 && push && hoveredZone >= 0) {
        map.zones.remove(hoveredZone, true);
        selectedZone = AfterRemoval(selectedZone, hoveredZone);
        hoveredZone = -1;
      } else if (kind == 3 && release && hoveredRoad) {
        if (openRoad == hoveredRoad) openRoad = nullptr;
        // Removing the road leaves hoveredRoad pointing at nothing, so it is cleared straight
        // after, and openRoad before if it was the same road.
        map.paths.removeData(hoveredRoad);
        hoveredRoad = nullptr;
      } else if (kind == 4 && release && openRoad && hoverPoint >= 0) {
        openRoad->points.remove(hoverPoint, true);
        hoverPoint = -1;
        // A road does not outlive its last point. While some are left, the selected index is
        // pulled back inside the list.
        if (!openRoad->points.count()) {
          RemoveOpenRoad(*this, map);
        } else {
          pointIndex = std::min(pointIndex, openRoad->points.count() - 1);
          openRoad->resample();
        }
      }
      break;

    case 5:  // divide
      // The first point is excluded, since nothing lies before it to split off.
      if (kind == 4 && release && openRoad && hoverPoint > 0) {
        map.splitPath(*openRoad, hoverPoint);
        // The split may leave this road with fewer points than the selected index needs.
        if (pointIndex >= openRoad->points.count()) pointIndex = openRoad->points.count() - 1;
      }
      break;

    case 6:  // link
      if (kind != 1 || !release || !hoveredLocation) break;
      // The link belongs to the location open in the editor window, and a click on another
      // location adds it or, if it is there already, takes it out. The clicked location's own
      // links do not change.
      if (Location *open = openLocationInEditor()) {
        Memc<String> &links = open->linkedLocations;
        Int at = -1;
        for (Int i = 0; i < links.count() && at < 0; ++i)
          if (Equal(links[i], hoveredLocation->key, true)) at = i;
        if (at >= 0) links.remove(at, true);
        else links.add(hoveredLocation->key);
        // Highlighted from the changed list, because this release has already cleared the old
        // highlights.
        HighlightLinks(map, *open);
        showLocationEditor(open);
      }
      break;

    default: break;
  }

  // Each window shows its layer's selection, and closes on any other layer.
  if (released) {
    showMarkerEditor(kind == 2 && selectedMarker >= 0 ? &map.markers[selectedMarker] : nullptr);
    showPathEditor(kind == 4 ? openRoad : nullptr);
    showLocationEditor(kind == 1 ? selectedLocation : nullptr);
    showZoneEditor(kind == 5 && selectedZone >= 0 ? &map.zones[selectedZone] : nullptr);
  }
}

void Mode_EditorMap::draw() {
  LocalMap &map = WorldMap();
  const Vec2 offset(panX, panY);
  if (!D.created()) return;
  D.clearCol(Vec4(0, 0, 0, 1));
  if (map.background) {
    Flt w = map.size.x, hh = map.size.y;
    // In its own colours: a plain draw takes the colours the last frame's windows left set.
    map.background->draw(Color(255, 255, 255, 255), Color(0, 0, 0, 0),
                         Rect((panX - w / 2) * zoom, (panY - hh / 2) * zoom, (panX + w / 2) * zoom, (panY + hh / 2) * zoom));
  }
  // The editor draws the ring unpanned and unzoomed; its pan and zoom are its own.
  mapActionRing.draw(Vec2(0, 0), 1.0f);

  if (preview) {
    drawEditorMapPreview();
  } else {
    for (Int i = map.locations.count() - 1; i >= 0; --i) drawEditorLocation(map.locations[i], showA, showB);
    for (Int i = map.markers.count() - 1; i >= 0; --i)
      drawEditorMarker(map.markers[i], i == hoveredMarker || i == selectedMarker);
    for (Int i = map.paths.count() - 1; i >= 0; --i) {
      MapPath &road = map.paths[i];
      // The open road alone is given its selected and hovered points; the others get -1 for both.
      Bool open = &road == openRoad;
      road.drawEditor(offset, zoom, &road == hoveredRoad, open, open ? pointIndex : -1, open ? hoverPoint : -1);
    }
    // While a location is being added, its picture follows the mouse and grows with the zoom as a
    // preview.
    if (kind == 1 && tool == 2 && locationTemplate.is())
      drawLocationKindPicture(locationTemplate, Mouse.position, 0.05f * zoom);
    for (Int i = map.zones.count() - 1; i >= 0; --i) {
      Zone &zone = map.zones[i];
      Bool chosen = false;
      if (zoneShown(zone, chosen)) zone.draw(offset, zoom, chosen);
    }
  }

  const Color red(255, 0, 0, 255), green(0, 255, 0, 255);
  // A map loaded or replaced since rebuilt the graph the route pointed into.
  for (RouteNode *node : route)
    if (!map.routes.nodes.owns(node)) {
      // One node that the graph no longer owns condemns the whole route, and the loop must stop
      // because its list has just been emptied.
      route.clear();
      break;
    }
  for (Int i = 0; i < route.count(); ++i) {
    Vec2 p = mapToScreen(route[i]->position);
    Circle(0.01f, p).draw(red);
    if (i) Edge2(mapToScreen(route[i - 1]->position), p).draw(red, 0.0035f * 0.5f);
  }
  // These routes are worked out anew on every draw, so they follow changes to the links and to the
  // selected location's position.
  linkRoutes.clear();
  if (selectedLocation) {
    for (const String &key : selectedLocation->linkedLocations) {
      Location *to = map.findLocation(key);
      // Deleting a location does not take its key out of other locations' links, so a key may lead
      // nowhere.
      if (!to) continue;
      Memc<RouteNode *> &r = linkRoutes.New();
      map.findRoute(r, selectedLocation->mapPos, to->mapPos);
      for (Int i = 1; i < r.count(); ++i)
        Edge2(mapToScreen(r[i - 1]->position), mapToScreen(r[i]->position)).draw(green, 0.0065f * 0.5f);
    }
  }

  TextStyle style;
  style.drawText(0.9f, 0.8f, (String(u"Scale:") + String(zoom))());
  style.drawText(0.9f, 0.7f, (String(u"Scale Factor:") + String(ZoomStep(zoom)))());
  // The same zoom on a scale centred on 0: zoom 1 shows 0, zoom 2 shows 1 and zoom 0.5 shows 1 - 2
  // = -1.
  style.drawText(0.9f, 0.6f, (String(u"Scale Lineral:") + String(zoom >= 1 ? zoom - 1 : 1 - 1 / zoom))());
}
