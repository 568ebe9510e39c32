#pragma once
// A catalogue entry taken into the decorate mode's hand, as the decorate window takes one, for
// the programs that buy furniture through the mode itself. Whether it may stand, what it costs
// and its placing are the caller's.
namespace Ko {
struct Vec;
}
struct ObjectBase;
class GameObject;

namespace Play {
// The mode's held object made from the entry and standing at `at`; null when the entry's object
// does not load.
GameObject *Hold(const ObjectBase &entry, const Ko::Vec &at);
// The held object moved out of the world again, as between two clicks.
void PutAway();
}  // namespace Play
