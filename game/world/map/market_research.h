#pragma once
// Research of a dish's market commissioned on the map screen: twelve game hours later every
// social group's view of its price and popularity is reported.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

struct MenuPosition;

class MarketResearch {
 public:
  MenuPosition *target = nullptr;  // null while idle
  Ko::Flt timer = 0;               // game hours left

  // Replaces a running research (which keeps its state 1).
  void start(MenuPosition &position);
  // A research of the position ends with it, so nothing writes into a removed record.
  void forget(const MenuPosition &position);
  // The world tick's step by the frame's game hours; past the end the note, the results and
  // state 2. A position the tavern no longer holds (a load or a new game cleared the menu) ends
  // the research unreported.
  void update(Ko::Flt hours);
  // The dish's fair price and one result per social group; nothing without its recipe.
  static void compute(MenuPosition &position);
};
extern MarketResearch marketResearch;

// The band of a research value as shown.
Ko::String researchLevelText(Ko::Flt value);
Ko::CacheRef<Ko::Image> researchLevelIcon(Ko::Flt value);
