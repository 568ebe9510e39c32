#pragma once
// The world map screen's own drawing and clicking: the action ring a click on a place opens,
// and what the map screen and the map editor ask of the places' draws.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"
#include "game/world/location.h"

// A place's label alpha at the zoom: full inside [minZoom, maxZoom], fading outside it faster at
// larger zooms.
Ko::Byte locationLabelAlpha(Ko::Flt zoom, Ko::Flt minZoom, Ko::Flt maxZoom);
// The editor's tint of a place's icon: yellow when selected, white when shown, else grey and
// half transparent.
Ko::Color locationEditorTint(const Location &place, Ko::Bool selected);

// Filled by game/editor: the editor's selection lies above the map that draws it.
struct LocationDrawHooks {
  // Whether the map editor has the place selected (first or second selection); none without it.
  Ko::Bool (*selectedInEditor)(const Location &place) = nullptr;
};
KO_HOOKS(LocationDrawHooks, selectedInEditor)
inline LocationDrawHooks locationDrawHooks;

// The action icons laid out on an arc around the click, the place's name plate and its three
// main market goods; one object for the whole run.
class MapActionRing {
 public:
  Ko::Byte open = 0;
  Ko::CacheRef<Ko::Image> entryImage, hoveredEntryImage, shopPlateImage, plateImage;
  TulRef<TulObject> target;
  Ko::Memc<MarketEntry> marketIcons;  // largest total first
  Ko::Memc<CentextMenuElem> actions;
  Ko::Flt radius = 0.2f;
  Ko::Flt startAngle = 0.0f;
  Ko::Flt spread = 4.08407f;
  Ko::Vec2 clickPosition, origin, shift;
  Ko::Flt baseZoom = 1, zoomRatio = 1;
  Ko::Int hovered = -1;  // the icon lit by the last draw

  // The four images, at the start-up.
  static void loadImages();
  // Its images and its last menu let go, with their memory, before the engine frees its caches.
  static void release();
  // The object's menu around the mouse; an empty menu leaves the ring as it was.
  void openOn(TulObject &object, const Ko::Vec2 &pan, Ko::Flt zoom);
  // Follows the pan and zoom: the map's update tells it after each change, so that clicks meet
  // the ring where the view puts it whether or not the frame is drawn.
  void follow(const Ko::Vec2 &pan, Ko::Flt zoom);
  // Follows the pan and zoom; draws only while open.
  void draw(const Ko::Vec2 &pan, Ko::Flt zoom);
  // A left click closes the ring; on an icon it performs that entry and takes the click.
  void click();

  Ko::Vec2 centre() const { return clickPosition * zoomRatio + shift; }
  Ko::Flt angle(Ko::Int i) const;
  Ko::Vec2 iconPoint(Ko::Int i) const;
  // Within 0.06 of the icon's point on both axes, edges included.
  Ko::Bool over(Ko::Int i, const Ko::Vec2 &point) const;
  // The first icon under the point; -1 for none.
  Ko::Int iconAt(const Ko::Vec2 &point) const;
  Ko::Flt entrySide() const { return 0.15f - Ko::Flt(actions.count()) * 0.003f; }
  // The plate the target's name sits on.
  const Ko::Image *plate() const;
  // The market goods the plate shows.
  Ko::Int shownGoods() const;
};
extern MapActionRing mapActionRing;

