#pragma once
// The world's containers as the world tick, the freeze and the render stages walk them: from the
// last element to the first, skipping an index past the end (an update may remove others).
#include <type_traits>

#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/types.h"
#include "engine/world/game_obj.h"
#include "game/base/game_hooks.h"

namespace WorldLists {
template <typename K, typename T> void removeAt(Ko::Map<K, T> &list, Ko::Int i) {
  if (i >= 0 && i < list.count()) list.removeAt(i);
}
template <typename T> void removeAt(Ko::Memx<T> &list, Ko::Int i) {
  if (i >= 0 && i < list.count()) list.remove(i, true);
}

template <typename C, typename F>
  requires(!std::is_same_v<std::remove_const_t<C>, ObjList>)
void each(C &list, F f) {
  for (Ko::Int i = list.count() - 1; i >= 0; --i)
    if (i < list.count()) f(list[i]);
}
template <typename F> void each(const ObjList &list, F f) {
  for (Ko::Int i = list.size() - 1; i >= 0; --i)
    if (Ko::Game::Obj *o = list.at(i)) f(*o);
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
// A list of the hook table: with remove, an element leaves right after its update when its
// remove flag is set or, for a list without flags, when its update answered false.
inline void updateList(const ObjList &list, Ko::Bool remove) {
  for (Ko::Int i = list.size() - 1; i >= 0; --i) {
    Ko::Game::Obj *o = list.at(i);
    if (!o) continue;
    Ko::Bool keep = o->update();
    if (!remove) continue;
    Ko::Bool goes = list.leaving ? list.leaving(i) : !keep;
    if (goes && list.remove) list.remove(i);
  }
}
}  // namespace WorldLists
