/*
 * Puts a catalogue entry in the decorate mode's hand at a point, and parks the template object at
 * height -100.
 */
#include "support/held_furniture.h"

#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/objects/object_base.h"

using namespace Ko;

namespace Play {
GameObject *Hold(const ObjectBase &entry, const Vec &at) {
  GameObject *held = modeDecorate.hold(entry);
  if (held) held->pos(at);
  return held;
}

void PutAway() { modeDecorate.templateObject().pos(Vec(0, -100, 0)); }
}  // namespace Play
