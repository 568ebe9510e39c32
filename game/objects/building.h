#pragma once
// The building parts as the game state walks them: its containers of floor tiles, walls,
// pillars, special items and ceilings, and the roof's rebuild and draw of the build and 3D map
// modes.
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/roof.h"
#include "game/objects/static_part.h"
#include "game/objects/wall.h"

// Fills the game state's building entries that are still empty.
void installBuildingHooks();
// Every building part and door, the painting catalogue and the roof given back, for a new game and for
// the shut-down (their images and meshes go before their caches do).
void freeBuildingParts();
