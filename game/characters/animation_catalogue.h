#pragma once
// The animations that scripts and actions ask for by a short key ("yelling", "F_GoToBed" ...):
// one table from key to animation asset, filled once at start-up and read-only afterwards.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

struct AnimationEntry {
  Ko::String key;
  Ko::String name;  // the key again
  Ko::UID animationId;
};

// Sorted by key in the engine's character order, so letter case does not matter.
extern Ko::Map<Ko::String, AnimationEntry> AnimationCatalogue;

// Enters every built-in key; a key entered again takes the later name and id.
void buildAnimationCatalogue();
void freeAnimationCatalogue();
// The entry of the key, or null; never creates one.
const AnimationEntry *findAnimation(const Ko::String &key);
