#pragma once
// Switches the developer cheats set for the objects: removal without its checks, and one range
// for every point light of a game object.
#include "engine/core/types.h"

// While set, the removal check of a game object allows every removal at once.
inline Ko::Bool unrestrictedRemoval = false;
// The range every point light of a game object is drawn with.
inline Ko::Flt objectLightRange = 5.0f;
