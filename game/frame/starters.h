#pragma once
// The game starters: what puts every catalogue, list and counter into the state a kind of game
// begins in, run once on the loading thread after the world was created. Six kinds: a new
// campaign, the content editor, a loaded save, a new sandbox game, a chosen scenario and the
// campaign's next act. Their window, HUD and mode steps wait for the main thread.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "game/base/game_session.h"

namespace Ko {
class File;
}

// The reset every starter begins with: clock, panels, room types, camera, innkeeper skills,
// entrances, selection.
void resetGameSession();
// The base scenario's events and scripts (over the running scenario's) and conversations,
// residents and whims (only those it lacks) into the running scenario.
void mergeBaseContent();
// The scenario's starting goods from the last to the first on the square spiral around the
// delivery point, half a unit apart, on points with no furniture within 0.15 and in no room.
void placeStartingResources();
// The sandbox difficulty's values into the tavern state.
void applySandboxDifficulty(Ko::Int difficulty);
// The innkeeper's look, standard or alternative, for the icons and the job seeker (or, for a
// loaded game, the resident) "vedade".
void applyInnkeeperLook(Ko::Bool loadedGame);
// The game state's shut-down after a game with the base content: the tavern state cleared, the
// scenario's name, world map and tables emptied, the script timers dropped.
void shutBaseContent();

// The starters' texts and choices back to their start, with their memory.
void shutStarters();

// Fills the world map's save row, leaving a filled one.
void installSaveAndLoad();
