#pragma once
// The row of framed furniture icons drawn under the cursor while it rests on a requirement for
// an object group.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

struct ObjectBase;
struct ObjectGroupTipIcon {
  const ObjectBase *entry = nullptr;
  Ko::Rect square;
  Ko::CacheRef<Ko::Image> icon;
};
// The furniture of the group in reverse catalogue order, each with its square under `cursor`;
// `skipSpecial` leaves out the entries locations offer.
void objectGroupTipIcons(const Ko::Vec2 &cursor, const Ko::String &group, Ko::Bool skipSpecial,
                         Ko::Memc<ObjectGroupTipIcon> &out);
// Nothing for a group no furniture belongs to.
void drawObjectGroupTip(const Ko::Vec2 &cursor, const Ko::String &group, Ko::Bool skipSpecial);
