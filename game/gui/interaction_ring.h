#pragma once
// The ring of command buttons around the mouse that a click on a character, a piece of
// furniture, a floor tile or a map object opens: each button one of the object's menu entries.
// A click on a button closes the ring and has the object perform the entry; a right release
// closes it without acting.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

class InteractionRing {
 public:
  Ko::Byte isOpen = 0;
  Ko::CacheRef<Ko::Image> slotImage, slotLitImage, objectMarker, characterMarker;
  TulRef<TulObject> target;
  Ko::Memc<CentextMenuElem> entries;
  Ko::Flt radius = 0.2f;
  Ko::Flt startAngle = 0;           // radians
  Ko::Flt span = 6.2831855f;        // radians
  Ko::Vec2 centre;

  // The four images, from the start-up.
  static void loadImages();
  // Its images and its last menu let go, with their memory, before the engine frees its caches.
  static void release();
  // A copy of the object's menu around the point; an object without entries opens nothing.
  void open(TulObject *object, const Ko::Vec2 &at);
  void close() { isOpen = 0; }
  // The open ring's frame: the target lit, a left push or release on a button performs it, a
  // right release closes.
  void update();
  void draw();

  Ko::Flt angleOf(Ko::Int i) const;
  // Entry i's centre: entry 0 at the top, the others clockwise.
  Ko::Vec2 entryPos(Ko::Int i) const;
  // The square of side 0.12 about the entry's centre, edges included.
  Ko::Bool hits(Ko::Int i, const Ko::Vec2 &point) const;
  // Of the buttons whose boxes hold the point, the one whose centre is nearest; -1 for none.
  Ko::Int entryAt(const Ko::Vec2 &point) const;
  Ko::Flt slotSide() const { return 0.15f - Ko::Flt(entries.count()) * 0.003f; }
};
extern InteractionRing interactionRing;

// The world map's quest-reward fan takes the ring's four images the same way; empty until the
// fan exists.
inline void (*loadRewardFanImages)() = nullptr;
