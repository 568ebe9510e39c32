/*
 * Keeps a list of objects for each group name and answers the searches over them: nearest by path
 * or straight line, random, or a count. Lists are filled and emptied by the names an object bears
 * at that moment, so an object must be removed before its names change and added again afterwards.
 * The nearest searches share one loop, which takes a filter and a cost measure. Two further parts
 * draw a random locked key from the furniture catalogue and post an object's standing tasks from a
 * table of groups.
 */
#include "game/objects/object_groups.h"

#include "engine/math/random.h"
#include "game/ai/task_manager.h"
#include "game/content/scenario.h"
#include "game/base/weighted_choice.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/base/path_manager.h"
#include "game/tavern/room.h"

using namespace Ko;

// Makes the group when it is missing, so the reference is valid for any name. count and random
// look it up instead and create nothing.
ObjectGroup &ObjectGroups::group(const String &name) { return *objectGroupMap.getOrCreate(name); }

void ObjectGroups::add(GameObject &object) {
  for (Int g = object.groups.count() - 1; g >= 0; --g) {
    Memx<ObjRef<GameObject>> &refs = group(object.groups[g]).objects;
    Bool listed = false;
    // Compared by id, so adding an object twice, or one that bears a name twice, leaves a single
    // entry.
    for (Int i = 0; i < refs.count() && !listed; ++i) listed = refs[i].storedId() == object.id();
    if (!listed) refs.New().set(&object);
  }
}

// Searches only the groups the object names now; an entry under a name it has since lost would
// stay behind.
void ObjectGroups::removeObject(GameObject &object) {
  for (Int g = 0; g < object.groups.count(); ++g) {
    Memx<ObjRef<GameObject>> &refs = group(object.groups[g]).objects;
    for (Int i = refs.count() - 1; i >= 0; --i)
      if (refs[i].pointer() == &object) refs.remove(i, true);
  }
}

Int ObjectGroups::count(const String &name) {
  const ObjectGroup *g = objectGroupMap.find(name);
  return g ? g->objects.count() : 0;
}

GameObject *ObjectGroups::random(const String &name) {
  const ObjectGroup *g = objectGroupMap.find(name);
  if (!g || !g->objects.count()) return nullptr;
  return g->objects[Int(Random(UInt(g->objects.count())))].pointer();
}

void ObjectGroups::clear() { objectGroupMap.clear(); }

void ObjectGroups::freeAll() { objectGroupMap.freeAll(); }

namespace {
// Fewer than two points give 0.
Flt PathLength(const Memc<Vec> &points) {
  Flt length = 0;
  for (Int i = 1; i < points.count(); ++i) length += Dist(points[i - 1], points[i]);
  return length;
}

// With the defaults every object passes; each flag set rules out more.
struct Filters {
  Bool usable = false;
  const Character *character = nullptr;
  Bool skipBroken = false;
  Bool skipBurning = false;
  Bool createFireVar = false;  // the burning test makes the variable when missing
};

Bool Passes(GameObject &object, const Filters &f) {
  // Anything under 1 counts as broken, so 0.5 is left out although it is not yet 0.
  if (f.skipBroken && object.condition < 1.0f) return false;
  if (f.skipBurning) {
    const Bool burning =
        f.createFireVar ? object.var(ObjectVars::OnFire).asBool() : object.varBool(ObjectVars::OnFire);
    if (burning) return false;
  }
  // The character matters only when usable is asked for, and it may be null then.
  return !f.usable || object.canBeUsedBy(f.character);
}

// The group's objects from the last to the first, each checked (stale entries skipped), with
// the cost the measure gives (false: skipped); the cheapest.
template <typename Measure> GameObject *Cheapest(const String &name, const Filters &filters, Measure measure) {
  Memx<ObjRef<GameObject>> &refs = ObjectGroups::group(name).objects;
  GameObject *best = nullptr;
  Flt bestCost = 0;
  // The filters run before the measure, which may be a whole path search. Going backwards with a
  // strict comparison means that of two equal costs the later entry wins.
  for (Int i = refs.count() - 1; i >= 0; --i) {
    GameObject *object = refs[i].get();
    if (!object || !Passes(*object, filters)) continue;
    Flt cost = 0;
    if (!measure(*object, cost)) continue;
    if (!best || cost < bestCost) {
      best = object;
      bestCost = cost;
    }
  }
  return best;
}

// An object that no path reaches is skipped. A negative maxLength sets no limit, while 0 is a real
// limit that rules out any longer path.
GameObject *NearestByPath(const Vec &from, const String &group, const Filters &filters, Flt maxLength) {
  return Cheapest(group, filters, [&](GameObject &object, Flt &cost) {
    Memc<Vec> points;
    if (!pathManager.findPath(from, object.actor.pos(), points)) return false;
    cost = PathLength(points);
    return !(maxLength >= 0 && cost > maxLength);
  });
}

// A weight of 10 for each qualifying entry, from the last to the first, and one roll.
template <typename Qualifies> String RandomLockedKey(Qualifies qualifies) {
  // Each option carries its catalogue index, so the picked number leads straight back to the
  // entry. Three qualifying entries weigh 10 of 30 each, and with none the index is negative and
  // the key empty.
  Memc<WeightedOption> options;
  for (Int i = scenario.furniture.count() - 1; i >= 0; --i) {
    const ObjectBase &entry = scenario.furniture[i];
    if (entry.locked && qualifies(entry)) options.New().set(i, 10);
  }
  const Int index = WeightedChoice::pickIndex(options);
  return index >= 0 ? scenario.furniture[index].key : String();
}
}  // namespace

// Broken, burning and unusable objects count too, at any path length.
GameObject *findNearestObjectByPath(const Vec &from, const String &group) {
  return NearestByPath(from, group, Filters(), -1);
}

GameObject *findNearestUsableObject(const Vec &from, const String &group, Bool usable, const Character *character,
                                    Bool skipBroken, Bool skipBurning, Flt maxLength) {
  Filters f;
  f.usable = usable;
  f.character = character;
  f.skipBroken = skipBroken;
  f.skipBurning = skipBurning;
  return NearestByPath(from, group, f, maxLength);
}

GameObject *findNearestObjectByDistance(const Vec &from, const String &group, Bool usable,
                                        const Character *character, Bool skipBroken, Bool skipBurning,
                                        Flt maxDistance) {
  Filters f;
  f.usable = usable;
  f.character = character;
  f.skipBroken = skipBroken;
  f.skipBurning = skipBurning;
  // Unlike the path search, this one makes the onFire variable on objects that lack it, when
  // burning ones are to be skipped.
  f.createFireVar = true;
  return Cheapest(group, f, [&](GameObject &object, Flt &cost) {
    cost = Dist(from, object.actor.pos());
    // Here 0 means no limit, where the path search uses a negative number.
    return !(maxDistance != 0 && cost > maxDistance);
  });
}

String randomLockedObjectKey() {
  return RandomLockedKey([](const ObjectBase &) { return true; });
}

// Plots are left out even when their style matches.
String randomLockedObjectKeyOfStyle(const String &style) {
  return RandomLockedKey(
      [&](const ObjectBase &entry) { return Equal(entry.style, style) && !entry.hasGroup(String(u"plot")); });
}

String randomLockedObjectKeyInGroup(const String &group) {
  return RandomLockedKey(
      [&](const ObjectBase &entry) { return entry.hasGroup(group) && !entry.hasGroup(String(u"plot")); });
}

// Standing tasks -------------------------------------------------------------------------------

namespace {
// One group's tasks, by prototype key; a kind above 0 replaces the prototype's.
struct GroupTaskRow {
  // Unused places are null. Groups are tested one by one, but the tasks end at the first null, so
  // they must be filled from the front.
  const Char *groups[5];
  const Char *tasks[3];
  Int kinds[3];
};

// An object gets the tasks of every row it matches, so furniture in several groups collects them
// all. Only the tables change a kind: their "resources" task becomes kind 7.
const GroupTaskRow TaskRows[] = {
    {{u"beds"}, {u"makeBed"}, {}},
    {{u"baths"}, {u"clean"}, {}},
    {{u"tables"}, {u"clean", u"resources"}, {0, 7}},
    {{u"fireplaces", u"larders", u"fuelCandles", u"fuelFat", u"fuelWood"}, {u"addFuel"}, {}},
    {{u"ovens", u"cauldrons", u"stoves", u"Grill"}, {u"addFuel", u"clean"}, {}},
    {{u"outhouse"}, {u"cleanToilet"}, {}},
    {{u"brewery"}, {u"resources", u"addFuel"}, {}},
    {{u"woodShads"}, {u"storage"}, {}},
    {{u"plant"}, {u"washDishes"}, {}},
    {{u"chopingStands"}, {u"chopWood", u"resources"}, {}},
    {{u"storages"}, {u"storage"}, {}},
    {{u"gardens", u"trellis"}, {u"resourcesGarden"}, {}},
    {{u"beehives"}, {u"beeCare", u"resources"}, {}},
    {{u"smokehouses"}, {u"Smokehouse", u"resources", u"addFuel"}, {}},
    {{u"candlemakers"}, {u"Candlemaker", u"resources", u"addFuel"}, {}},
    {{u"querns"}, {u"Quern", u"resources"}, {}},
    {{u"breadovens"}, {u"Breadoven", u"resources", u"addFuel"}, {}},
    {{u"chickencoops"}, {u"animalCare", u"resources", u"addFuel"}, {}},
    {{u"resources"}, {u"resources"}, {}},
    {{u"waters"}, {u"storage", u"resources"}, {}},
    {{u"composters"}, {u"resources"}, {}},
    {{u"washstands"}, {u"addFuel"}, {}},
    {{u"dishwashers"}, {u"addFuel", u"resources", u"washDishes"}, {}},
    {{u"counters"}, {u"counterStand"}, {}},
};

// "woodShads" also stands for "woodSheds", the name the wood sheds carry.
Bool InTaskGroup(const GameObject &object, const Char *group) {
  return object.inGroup(group) || (Equal(String(group), u"woodShads") && object.inGroup(u"woodSheds"));
}
}  // namespace

// Goes by the names the object bears at the call, so its groups have to be filled in first. An
// object in two groups of one row runs through that row's tasks twice.
void GameObject::registerTasks() {
  for (const GroupTaskRow &row : TaskRows) {
    for (const Char *group : row.groups) {
      if (!group || !InTaskGroup(*this, group)) continue;
      for (Int t = 0; t < 3 && row.tasks[t]; ++t) {
        Task *task = postTaskOfKey(row.tasks[t]);
        // A key that yields no task is skipped, and the row's other tasks are still posted.
        if (!task) continue;
        if (row.kinds[t] > 0) task->kind = row.kinds[t];
        task->attachToObject(this);
      }
    }
  }
}

