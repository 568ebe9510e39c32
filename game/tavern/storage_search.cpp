/*
 * Finds stores for putting goods in or taking them out by walking the object groups "storages" and
 * "waters", and moves the amounts. Putting in weighs priority against straight-line distance,
 * while the nearest source is chosen by walking path, which costs a path search for each
 * candidate. putInStore, stockResource and storeResource build on one another, adding in turn the
 * store, the dropped pack and the note to the player. Groups are walked backwards, which together
 * with the comparisons decides who wins a tie.
 */
#include "engine/core/log.h"
#include "game/base/text_keys.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/base/path_manager.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/storage.h"

using namespace Ko;

namespace {
// Paths of this length or more never win.
constexpr Flt NoPath = 999;

// The group's live objects, from the last to the first.
template <typename F> void EachOfGroup(const Char *name, F visit) {
  // The visitor returns false to end the walk. A missing group counts as an empty one, and empty
  // references are passed over.
  ObjectGroup *group = objectGroupMap.find(String(name));
  if (!group) return;
  for (Int i = group->objects.count() - 1; i >= 0; --i)
    if (GameObject *o = group->objects[i].get())
      if (!visit(*o)) return;
}

// A failed search is no path: a store nobody can reach never wins as the nearest.
Flt PathLength(const Vec &from, const Vec &to) {
  Memc<Vec> points;
  if (!pathManager.findPath(from, to, points)) return NoPath;
  Flt length = 0;
  // A path that was found but has fewer than two points has length 0.
  for (Int i = 1; i < points.count(); ++i) length += Dist(points[i - 1], points[i]);
  return length;
}

// The candidate of the shortest path under 999, the last added winning among equal lengths.
GameObject *Nearest(const Memc<GameObject *> &candidates, const Vec &from) {
  GameObject *best = nullptr;
  Flt shortest = NoPath;
  // For a group A, B the candidates arrive as B, A. A is measured first, and the strict comparison
  // keeps it when B is equally far.
  for (Int i = candidates.count() - 1; i >= 0; --i) {
    const Flt length = PathLength(from, static_cast<const GameObject *>(candidates[i])->pos());
    if (length < shortest) {
      shortest = length;
      best = candidates[i];
    }
  }
  return best;
}

void AddPerStack(Memc<GameObject *> &out, GameObject &o, Storage &s, const String &resource) {
  // An object with three matching stacks is added three times; Nearest then measures it again each
  // time, with the same winner.
  for (Int i = 0; i < s.items.count(); ++i)
    if (s.items[i].isResource(resource)) out.add(&o);
}
}  // namespace

Bool isInLowerPriorityStorage(const String &resource, Int priority) {
  Bool found = false;
  EachOfGroup(u"storages", [&](GameObject &o) {
    Storage *s = o.storages.find(STORAGE_STOCK);
    // A switched-off store has priority 0 and so still counts below a positive bound.
    found = s && s->priority < priority && s->findStack(resource);
    return !found;
  });
  return found;
}

GameObject *findStorageToPut(const String &resource, Int amount, const Vec &position) {
  GameObject *best = nullptr;
  Flt bestScore = 0;
  EachOfGroup(u"storages", [&](GameObject &o) {
    Storage *s = o.storages.find(STORAGE_STOCK);
    if (!s || !o.isReady() || o.varBool(u"onFire") || !o.reachable) return true;
    if (!s->canAccept(resource, amount)) return true;
    // One priority step is worth 25 units of distance: priority 2 at 10 gives 30 - 6 = 24,
    // priority 3 at 40 gives 45 - 24 = 21, so the nearer store wins.
    const Flt score = -0.6f * Dist(static_cast<const GameObject &>(o).pos(), position) + 15.0f * Flt(s->priority);
    // Scores may be negative (priority 1 at 50 gives -15), so the first candidate is taken through
    // !best instead of being compared with 0.
    if (!best || score >= bestScore) {
      best = &o;
      bestScore = score;
    }
    return true;
  });
  return best;
}

namespace {
void StoresHolding(Memc<GameObject *> &candidates, const String &resource, Int bound, Bool alsoPart1) {
  EachOfGroup(u"storages", [&](GameObject &o) {
    if (!(o.condition > 0)) return true;
    if (Storage *s = o.storages.find(STORAGE_STOCK))
      if (s->priority < bound) AddPerStack(candidates, o, *s, resource);
    if (alsoPart1)
      if (Storage *s = o.storages.find(STORAGE_OUTPUT))
        if (s->priority < bound) AddPerStack(candidates, o, *s, resource);
    return true;
  });
}

void WaterSources(Memc<GameObject *> &candidates) {
  const String water(u"water");
  EachOfGroup(u"waters", [&](GameObject &o) {
    if (Storage *s = o.storages.find(STORAGE_OUTPUT)) AddPerStack(candidates, o, *s, water);
    return true;
  });
}
}  // namespace

GameObject *findStorageFor(const Vec &position, const String &resource, Int bound, Bool nearest, Bool alsoPart1) {
  Memc<GameObject *> candidates;
  StoresHolding(candidates, resource, bound, alsoPart1);
  return nearest ? Nearest(candidates, position) : nullptr;
}

GameObject *findWaterSource(const Vec &position, Bool nearest) {
  Memc<GameObject *> candidates;
  WaterSources(candidates);
  return nearest ? Nearest(candidates, position) : nullptr;
}

Bool waterStored() {
  // Only whether there is any: the first store or source holding water ends the search.
  const String water(u"water");
  Bool found = false;
  EachOfGroup(u"storages", [&](GameObject &o) {
    Storage *s = o.condition > 0 ? o.storages.find(STORAGE_STOCK) : nullptr;
    found = s && s->priority < 5 && s->findStack(water);
    return !found;
  });
  if (!found)
    EachOfGroup(u"waters", [&](GameObject &o) {
      Storage *s = o.storages.find(STORAGE_OUTPUT);
      found = s && s->findStack(water);
      return !found;
    });
  return found;
}

Int takeFromStorages(const String &resource, Int amount) {
  EachOfGroup(u"storages", [&](GameObject &o) {
    for (Int p = o.storages.count() - 1; p >= 0 && amount > 0; --p) {
      Storage &s = o.storages[p];
      // take gives no more than the stack held, so a positive amount stops at 0: 12 asked of
      // stacks of 10 and 5 in two stores takes 10, then 2.
      if (Item *stack = s.findStack(resource)) amount -= s.take(*stack, amount);
    }
    return amount > 0;
  });
  return amount;
}

GameObject *putInStore(const String &resource, Int amount, Int quality, const Vec &position) {
  if (GameObject *store = findStorageToPut(resource, amount, position))
    if (store->storagePart(STORAGE_STOCK).putResource(resource, amount, quality, store)) {
      store->updateLook();
      return store;
    }
  return nullptr;
}

GameObject *stockResource(const String &resource, Int amount, Int quality, const Vec &position) {
  if (GameObject *store = putInStore(resource, amount, quality, position)) return store;
  dropResourcePack(resource, amount, quality, position);
  return nullptr;
}

void storeResource(const String &resource, Int amount) {
  // The result is not looked at, so the note below is posted whether the goods were stored or
  // dropped.
  stockResource(resource, amount, 2, Vec(0, 0, -5));
  if (const BaseResources *r = findResource(resource)) {
    String text = langTexts.getWithName(resourceDisplayName(resource), String(u"notes.getRes"_tk));
    addNotification(text, NotificationKind::ResourceStored, r->icon);
  }
}
