#pragma once
// Small operations the game's modules share: the square spiral, the condition wrapper, number
// helpers, look-ups of furniture, the viewed storey over the building pieces, the start-up's
// asset preloading and the guarded pointer.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct Actor;
}
class GameObject;
class TulObject;

// The index-th point of the square spiral: 0 gives (0, -1), 1 to 8 the ring around the
// origin from (0, 0), 9 to 24 the next ring from (1, -1) to (2, -2), and so on.
Ko::VecI2 spiralPoint(Ko::Int index);

// An empty condition holds; any other holds when it runs in the game's script state and sets
// "result" to a non-zero number.
Ko::Bool evaluateCondition(const Ko::String &condition);

// Below a0 gives c0, above a1 c1, else the linear map of (a0, a1) onto (c0, c1).
void remapClamped(Ko::Flt &value, Ko::Flt a0, Ko::Flt a1, Ko::Flt c0, Ko::Flt c1);
Ko::Flt absDifference(Ko::Flt a, Ko::Flt b);
// 0 inside [low, high], else the distance to the nearer bound.
Ko::Flt distanceOutside(Ko::Flt value, Ko::Flt low, Ko::Flt high);
Ko::Bool inRangeInclusive(Ko::Int value, Ko::Int low, Ko::Int high);
// Each rounded half away from zero.
Ko::VecI2 roundToInt2(Ko::Flt x, Ko::Flt y);
Ko::String joinStrings(const Ko::Memc<Ko::String> &list, const Ko::String &separator);
// The sum of the distances between consecutive points.
Ko::Flt pathLength(const Ko::Memc<Ko::Vec> &points);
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

// The pointer as it is; a null one is logged first ("NULL POINTER ERROR").
void logNullPointer();
template <typename T> T *checkPointer(T *pointer) {
  if (!pointer) logNullPointer();
  return pointer;
}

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

// The mouse cursor: 0 the normal one, 1 the removal one; a cursor the archive lacks leaves the
// mouse as it is.
void setCursor(Ko::Int kind);

// The asset of the id into the reference, or the reference cleared when it cannot be loaded
// (the tool modes' looks are optional: a world without them still plays).
template <typename T> Ko::Bool acquireOptional(Ko::CacheRef<T> &ref, const Ko::UID &id) {
  T *found = id.valid() ? Ko::CacheOf<T>().acquire(id, nullptr, true) : nullptr;
  if (!found) {
    ref.clear();
    return false;
  }
  ref.set(found);  // the new reference is taken before the one acquired goes
  Ko::CacheOf<T>().releaseRef(found);
  return true;
}

// The images and text styles the windows draw, kept loaded from start-up to the end.
void preloadGuiAssets();
void releaseGuiAssets();
Ko::Int preloadedImages();
Ko::Int preloadedTextStyles();
