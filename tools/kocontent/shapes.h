#pragma once
// The looks of furniture and building parts, each put together from solids at a given size:
// a table of a top on four legs, a barrel turned from its profile, a stove with its chimney,
// beds, counters, walls with their openings, stairs. Slot 0 is a look's main material, slots 1
// and 2 its others (cloth, metal, fire ...). The geometry comes out exactly w x h x d, standing on
// y = 0 and centred on x and z, unless the look says otherwise (a door leaf hangs from its edge).
#include <string>
#include <vector>

#include "tools/kocontent/geometry.h"

namespace Ko::Tool {
// Every look name the builder knows, in name order.
std::vector<std::string> LookNames();
// The look of that name at that size; false for an unknown name.
bool BuildLook(const std::string &look, float w, float h, float d, Geometry &g);
}  // namespace Ko::Tool
