#pragma once
// Look-ups across the whole game and what the viewed storey changes: the condition wrapper, a
// walking path's reach, furniture and selectable objects by id, furniture by variable, the
// viewed storey over the building pieces, and the workers' actions restarted on entering play.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"

namespace Ko {
struct Actor;
}
class GameObject;
class TulObject;

// An empty condition holds; any other holds when it runs in the game's script state and sets
// "result" to a non-zero number.
Ko::Bool evaluateCondition(const Ko::String &condition);

// Whether a walking path leads from one point to the other.
Ko::Bool canReachPath(const Ko::Vec &from, const Ko::Vec &to);

// The furniture object whose id is the id, searched from the last; null for the zero id.
GameObject *findGameObjectById(const Ko::UID &id);
// The selectable object carrying the id: guests, furniture, workers, the furniture's seats, then
// the world map's locations, each from the last; null for the zero id or no match.
TulObject *findTulObjectById(const Ko::UID &id);
// Furniture (first to last) with the named variable: mode 0 those whose flag equals the flag,
// mode 1 those whose flag differs, mode 4 all of them, any other mode none.
Ko::Memc<GameObject *> findObjectsWithVariable(const Ko::String &name, Ko::Int mode, Ko::Bool flag);

// A building piece as the viewed storey sees it.
struct StoreyPiece {
  Ko::Int storey = 0;
  Ko::Byte removed = 0;  // floor tiles: taken away, kept only for their record
  Ko::Actor *actor = nullptr;
};
// A collection of pieces: its size and its index-th piece (false past the end).
struct StoreyList {
  Ko::Int (*count)() = nullptr;
  Ko::Bool (*at)(Ko::Int index, StoreyPiece &piece) = nullptr;
};
// The pieces' owners fill these; the furniture is the game's own list.
struct StoreyRows {
  StoreyList floorTiles, ceilings, doors, walls;
};
inline StoreyRows storeyRows;

// The viewed storey applied to the pieces' physics groups and queries, and to the camera's
// target height (two units a storey); returns that height.
Ko::Flt applyVisibleFloor();
// Entering play: every worker's top action is asked to break off when its aim went away (the
// world may have changed under it while the game stood).
void restartWorkerActions();
