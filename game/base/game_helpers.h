#pragma once
// Small operations the game's modules share: the square spiral, number helpers, the guarded
// pointer, optional assets, the mouse cursor and the start-up's asset preloading.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

// The index-th point of the square spiral: 0 gives (0, -1), 1 to 8 the ring around the
// origin from (0, 0), 9 to 24 the next ring from (1, -1) to (2, -2), and so on.
Ko::VecI2 spiralPoint(Ko::Int index);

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
// The pointer as it is; a null one is logged first ("NULL POINTER ERROR").
void logNullPointer();
template <typename T> T *checkPointer(T *pointer) {
  if (!pointer) logNullPointer();
  return pointer;
}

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
