#pragma once
// The world's containers as the world tick, the freeze and the render stages walk them: from the
// last element to the first, skipping an index past the end (an update may remove others).
#include <utility>

#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/types.h"
#include "engine/math/random.h"

namespace WorldLists {
template <typename K, typename T> void removeAt(Ko::Map<K, T> &list, Ko::Int i) {
  if (i >= 0 && i < list.count()) list.removeAt(i);
}
template <typename T> void removeAt(Ko::Memx<T> &list, Ko::Int i) {
  if (i >= 0 && i < list.count()) list.remove(i, true);
}

template <typename C, typename F> void each(C &list, F f) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i)
    if (i < list.count()) f(list[i]);
}

// Each element's update; none leaves, whatever it answers.
template <typename C> void updateAll(C &list) {
  each(list, [](auto &o) { o.update(); });
}

// A character's update with its own sequence standing in for the game's generator (see ChrBase).
template <typename T> Ko::Bool updateOwnDraws(T &c) {
  std::swap(Ko::Random, c.random);
  const Ko::Bool kept = c.update();
  std::swap(Ko::Random, c.random);
  return kept;
}

// Each character's update, on its own draws; one whose update answers false leaves right after it.
template <typename C> void updateCharacters(C &list) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i) {
    if (i >= list.count()) continue;
    if (!updateOwnDraws(list[i])) removeAt(list, i);
  }
}

// Each element's update; one whose update answers false leaves right after it.
template <typename C> void updateDropping(C &list) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i) {
    if (i >= list.count()) continue;
    if (!list[i].update()) removeAt(list, i);
  }
}

// Each character's update, on its own draws; the one at its index with a remove flag then leaves
// through `remove`, whatever its update answered.
template <typename C, typename Remove> void updateFlagged(C &list, Remove remove) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i) {
    if (i >= list.count()) continue;
    updateOwnDraws(list[i]);
    if (i < list.count() && list[i].removalPending) remove(i);
  }
}
}  // namespace WorldLists
