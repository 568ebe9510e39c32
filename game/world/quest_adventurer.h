#pragma once
// A quest taken by an adventurer; the quest manager completes it.
#include "engine/core/string.h"
#include "engine/core/uid.h"

struct QuestAdventurer {
  Ko::UID id;
  Ko::String questKey;
  Ko::UID adventurer;  // the adventurer on the quest
};
