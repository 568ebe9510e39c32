#pragma once
// The world's containers as the world tick, the freeze and the render stages walk them: from the
// last element to the first, skipping an index past the end (an update may remove others).
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/types.h"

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

// Each element's update; one whose update answers false leaves right after it.
template <typename C> void updateDropping(C &list) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i) {
    if (i >= list.count()) continue;
    if (!list[i].update()) removeAt(list, i);
  }
}

// Each element's update; the one at its index with a remove flag then leaves through `remove`,
// whatever its update answered.
template <typename C, typename Remove> void updateFlagged(C &list, Remove remove) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i) {
    if (i >= list.count()) continue;
    list[i].update();
    if (i < list.count() && list[i].removalPending) remove(i);
  }
}
}  // namespace WorldLists
