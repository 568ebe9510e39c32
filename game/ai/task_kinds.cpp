// The rules of the task kinds: whether a worker may take a posted task now, and how much it wants
// it. Scores build on the waiting time, the worker's idle bonus, its duty priority and the
// distance; 0 or less is never taken.
#include <cmath>
#include <cstring>

#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/base/sound_bank.h"

using namespace Ko;

namespace {
using CheckFn = void (*)(Task &task, Worker &worker);
using ScoreFn = Flt (*)(Worker &worker, Task &task);

// The task's time on the board, in game hours.
Flt Waited(const Task &task) { return Flt(gameClock.totalHours - Dbl(task.postedTime)); }
// A priority of 0 blocks the hauling checks outright; in the scores that use it each step is worth
// 15 points.
Int Priority(const Worker &worker, const Task &task) { return worker.dutyPriority(task.kind); }
Bool HasDuty(const Worker &worker, const Task &task) { return worker.hasDuty(task.kind); }
Vec WorkerPos(const Worker &worker) { return static_cast<const TulObject &>(worker).pos(); }
Flt DistanceTo(const Worker &worker, const TulObject &to) { return Dist(WorkerPos(worker), to.pos()); }
// Fifty points outweigh three steps of duty priority, which come to 45.
Flt Urgency(const Task &task) { return task.urgent ? 50.0f : 0.0f; }
GameObject *ObjectOf(const Task &task) { return task.object.get(); }
Character *CharacterOf(const Task &task) { return task.character.get(); }
Flt VarFloat(GameObject &object, const Char *name) { return object.var(name).asFloat(); }
Bool VarBool(GameObject &object, const Char *name) { return object.var(name).asBool(); }
// The limit is 5 in every check but StorageCheck, which passes the priority of the store to be
// filled.
Bool Stored(const Char *resource, Int limit) { return isInLowerPriorityStorage(String(resource), limit); }
Bool Stored(const String &resource, Int limit) { return isInLowerPriorityStorage(resource, limit); }
Bool Usable(GameObject &object) { return object.canBeUsedBy(nullptr); }
// Null when the object has no such storage part, which the callers have to test.
Storage *StoreOf(GameObject &object, Int part) { return object.storages.find(part); }
// Counted in units: 4 stacks of 10 make 40.
Int Capacity(const Storage &store) { return store.maxStacks * store.stackLimit; }
Int Held(const Storage &store) {
  Int sum = 0;
  for (Int i = 0; i < store.items.count(); ++i) sum += store.items[i].value;
  return sum;
}
// Counts entries and not units: with maxStacks 4, four entries of one unit each leave nothing
// free, though Held gives only 4.
Bool HasFreeEntry(const Storage &store) { return store.maxStacks - store.items.count() > 0; }
// No fuel store, or one holding at least one entry.
Bool FuelReady(GameObject &object) {
  const Storage *fuel = StoreOf(object, STORAGE_SUPPLY);
  return !fuel || fuel->items.count() > 0;
}
// The result is a reference, so the empty key for an item without contents must outlive the call
// and is static.
const String &FirstContentKey(const Item &item) {
  static const String none;
  return item.contents.count() ? item.contents[0].key : none;
}
Room *RoomOf(Int room_id) { return room_id < 0 ? nullptr : Rooms.find(room_id); }
// The object lies in no room, or in one that is cleaned.
Bool RoomCleaned(const GameObject &object) {
  const Room *room = RoomOf(object.room);
  return !room || room->cleaningPriority != 0;
}
Int Guests() { return Guest::count(); }
Bool GuestDefending() { return Guest::anyDefending(); }
Bool IsVip(const Character &character) {
  const Guest *guest = asGuest(&character);
  return guest && guest->vip != 0;
}
// -1 stands for no rented room, and a character that is no guest gets it too.
Int RentedRoom(const Character &character) {
  const Guest *guest = asGuest(&character);
  return guest ? guest->rentedRoom : -1;
}
Bool CarriesCleaningTool(const Worker &worker) {
  const Item *item = worker.carried.get();
  return item && item->kind == ITEM_TOOL && Equal(item->key, String(u"cleaning"), true);
}
// Both the item kind and the key must match, so a resource that shares the dish's key does not
// count.
Bool HoldsDish(Character &who, const String &dish) {
  for (Int i = who.inventory.count() - 1; i >= 0; --i) {
    const Item &item = who.inventory[i];
    if ((item.kind == ITEM_DISH || item.kind == ITEM_DRINK) && Equal(item.key, dish, true)) return true;
  }
  return false;
}

// Availability ----------------------------------------------------------------------------------

void DutyOnly(Task &task, Worker &worker) { task.blocked = !HasDuty(worker, task); }

void DutyAndObject(Task &task, Worker &worker) { task.blocked = !(HasDuty(worker, task) && ObjectOf(task)); }

void FuelReadyCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = !(HasDuty(worker, task) && object && FuelReady(*object));
}

// Goods still lying in the output hold the next production back until they are carried off; an
// object without an output store is blocked as well.
void OutputEmpty(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  const Storage *out = object ? StoreOf(*object, STORAGE_OUTPUT) : nullptr;
  task.blocked = !(HasDuty(worker, task) && out && out->isEmpty());
}

void ChopWoodCheck(Task &task, Worker &worker) {
  OutputEmpty(task, worker);
  // Asked only when the shared check has passed, so a block from there is not lifted by wood in
  // store.
  if (!task.blocked) task.blocked = !Stored(u"wood", 5);
}

template <const Char *Resource> void NeedsStored(Task &task, Worker &worker) {
  task.blocked = !(HasDuty(worker, task) && ObjectOf(task) && Stored(Resource, 5));
}
// Named arrays because a string literal cannot be a template argument.
constexpr Char Fertilizer[] = u"fertilizer";
constexpr Char Water[] = u"water";

void WashDishesCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = !(HasDuty(worker, task) && object && FuelReady(*object) &&
                   (Stored(u"dirtyPlates", 5) || Stored(u"dirtyMugs", 5)));
}

void AddFuelCheck(Task &task, Worker &worker) {
  task.blocked = 1;
  if (!HasDuty(worker, task)) return;
  GameObject *object = ObjectOf(task);
  // Reached only by a worker with the duty, so it is such a worker's check that ends the task of a
  // vanished object.
  if (!object) {
    task.finished = 1;
    return;
  }
  const Storage *fuel = StoreOf(*object, STORAGE_SUPPLY);
  if (!fuel || !HasFreeEntry(*fuel)) return;
  // The order of the accepted list decides: the first fuel in stock is taken and its key passed on
  // in the extra.
  for (Int i = 0; i < fuel->accepted.count(); ++i)
    if (Stored(fuel->accepted[i], 5)) {
      task.extra.name = fuel->accepted[i];
      task.blocked = 0;
      return;
    }
}

void CareCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  if (!HasDuty(worker, task) || !object || !Usable(*object) || !(VarFloat(*object, u"care") <= 50)) task.blocked = 1;
}

// Cleaning waits for a dirtness of 10, for the object to be switched off and for a room whose
// cleaning priority is not 0; an object outside rooms passes the last test.
void CleanCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  if (!HasDuty(worker, task) || !object || !Usable(*object) || !(VarFloat(*object, u"dirtness") >= 10) ||
      object->switchedOn || !RoomCleaned(*object))
    task.blocked = 1;
}

void MakeBedCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  // Here canUseInRoom is asked for the worker itself, while the other cleaning checks ask
  // canBeUsedBy without a user. An occupied or burning bed is left alone.
  if (!HasDuty(worker, task) || !object || !(object->condition > 0) || VarBool(*object, u"OnFire") ||
      object->isFull() || !object->canUseInRoom(worker) || !(VarFloat(*object, u"dirtness") >= 10) ||
      !RoomCleaned(*object))
    task.blocked = 1;
}

// Differs from CleanCheck in not asking for the room's cleaning priority, so a priority of 0 does
// not keep toilets from being cleaned.
void CleanToiletCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  if (!HasDuty(worker, task) || !object || !Usable(*object) || !(VarFloat(*object, u"dirtness") >= 10) ||
      object->switchedOn)
    task.blocked = 1;
}

void CleanStainsCheck(Task &task, Worker &worker) {
  Room *room = RoomOf(task.roomId);
  task.blocked = !(HasDuty(worker, task) && room && room->stains.count() > 0);
  // A cleaning priority of 0 switches stain cleaning off for the room, however many stains it has.
  if (room && room->cleaningPriority == 0) task.blocked = 1;
}

void CompleteOrderCheck(Task &task, Worker &worker) {
  task.blocked = 1;
  // No return is needed: isReady also tests finished, so the task stays off the board even if the
  // mark is cleared below.
  if (!CharacterOf(task)) task.finished = 1;
  Order *order = task.extra.order.get();
  // A served order needs no serving any more than a failed one.
  if (order && (order->closed || order->status == OrderStatus::Failed)) {
    task.finished = 1;
    return;
  } else if (HasDuty(worker, task) && order &&
             (preparedDishes.find(order->dishKey) || order->cooked)) {
    task.blocked = 0;
  }
  // A worker who already carries the dish may bring it without the duty, and without the dish
  // still being found among the prepared ones.
  if (order && HoldsDish(worker, order->dishKey)) task.blocked = 0;
}

// Every worker, duty or not, while the object still burns; one with the duty also for a gone
// object, whose task then ends at once.
void ExtinguishCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  if (object ? !VarBool(*object, u"OnFire") : !HasDuty(worker, task)) task.blocked = 1;
}

void CharacterCheck(Task &task, Worker &worker) {
  task.blocked = 0;
  if (!HasDuty(worker, task) || !CharacterOf(task)) task.blocked = 1;
}

// Asks for no duty, so any worker may switch the object off; index 0 in the extra stands for off,
// as the 1 in OnObjectCheck stands for on.
void OffObjectCheck(Task &task, Worker &) {
  GameObject *object = ObjectOf(task);
  task.blocked = 1;
  if (object && object->switchedOn) {
    task.extra.index = 0;
    task.blocked = 0;
  }
}

void OnObjectCheck(Task &task, Worker &) {
  GameObject *object = ObjectOf(task);
  task.blocked = 1;
  if (!object || object->switchedOn) return;
  const Storage *fuel = StoreOf(*object, STORAGE_SUPPLY);
  if (!fuel) {
    task.extra.name.clear();
    return;
  }
  // An object with a fuel store can be switched on only while at least one entry lies in it; an
  // empty store leaves the task blocked.
  if (fuel->items.count() > 0) {
    task.extra.name = fuel->accepted.count() ? fuel->accepted[0] : String();
    task.extra.index = 1;
    task.blocked = 0;
  }
}

void PatrolAutoCheck(Task &task, Worker &worker) { task.blocked = !(HasDuty(worker, task) && RoomOf(task.roomId)); }

void PickupBodyCheck(Task &task, Worker &worker) { task.blocked = !(HasDuty(worker, task) && CharacterOf(task)); }

void UsableCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  if (!HasDuty(worker, task) || !object || !Usable(*object)) task.blocked = 1;
}

void UsableOffCheck(Task &task, Worker &worker) {
  UsableCheck(task, worker);
  GameObject *object = ObjectOf(task);
  // An object in use is blocked on top of the shared check, which by itself does not look at the
  // switch.
  if (object && object->switchedOn) task.blocked = 1;
}

void RepairCheck(Task &task, Worker &worker) {
  GameObject *object = ObjectOf(task);
  task.blocked = 0;
  // Repair starts at 75 percent of condition or below, and a burning object has to be put out
  // first.
  if (!HasDuty(worker, task) || !object || VarBool(*object, u"OnFire") || !(object->conditionPercent() <= 75))
    task.blocked = 1;
}

void ThrowOutCheck(Task &task, Worker &worker) {
  UsableCheck(task, worker);
  GameObject *object = ObjectOf(task);
  // UsableCheck leaves the mark clear only when the object is there, so the pointer needs no test
  // of its own; the order of the two conditions matters.
  if (!task.blocked && !(VarFloat(*object, u"catch") >= 0.5f)) task.blocked = 1;
}

void WaterPlantCheck(Task &task, Worker &worker) {
  UsableCheck(task, worker);
  GameObject *object = ObjectOf(task);
  // As in ThrowOutCheck, a clear mark proves the object valid before its variable is read.
  if (!task.blocked && !(VarFloat(*object, u"water") <= 10)) task.blocked = 1;
}

// Goods the menu waits for: an ingredient of a dish or drink on it, or the plates and mugs they
// are served in, while no store holds any.
Bool MenuWaitsFor(const String &resource) {
  // A resource in stock is never waited for, which also spares the walk over the menu.
  if (Stored(resource, 5)) return false;
  for (Int m = 0; m < tavernState.menuPositions.count(); ++m) {
    const Recipe *recipe = scenario.recipes.find(tavernState.menuPositions[m].key);
    if (!recipe) continue;
    // Dishware is no ingredient and has to be tested apart: with a drink on the menu and no mugs
    // in store, a pack of mugs counts as waited for.
    if ((recipe->kind == 1 && Equal(resource, u"plates")) || (recipe->kind == 2 && Equal(resource, u"mugs"))) return true;
    for (Int i = 0; i < recipe->ingredients.count(); ++i)
      if (Equal(recipe->ingredients[i], resource)) return true;
  }
  return false;
}

// Units of the resource in the storage part of the group's objects.
Int UnitsIn(const Char *group, Int part, const String &resource) {
  // Adds up units and not entries, so entries of 5 and 3 give 8. A missing group, a vanished
  // object or an object without the storage part adds nothing.
  Int units = 0;
  if (const ObjectGroup *g = objectGroupMap.find(String(group)))
    for (Int i = 0; i < g->objects.count(); ++i)
      if (GameObject *o = g->objects[i].get())
        if (Storage *s = StoreOf(*o, part))
          for (Int k = 0; k < s->items.count(); ++k)
            if (s->items[k].isResource(resource)) units += s->items[k].value;
  return units;
}

// Dirty dishware on the tables that the bar is short of: a drink or dish on the menu whose goods
// are in stock is served in it, and fewer clean ones are stored than lie dirty on the tables. A
// waiter busy with orders otherwise never clears a table, and every order fails once the last
// clean mug is gone; with the goods gone too, clean mugs would not help.
Bool TablesHoldWhatTheBarLacks(const String &dirty) {
  const Bool mugs = Equal(dirty, u"dirtyMugs");
  // Anything but the two kinds of dirty dishware is turned away here, so below this line whatever
  // is not mugs is plates.
  if (!mugs && !Equal(dirty, u"dirtyPlates")) return false;
  const String clean(mugs ? u"mugs" : u"plates");
  Bool served = false;
  for (Int m = 0; m < tavernState.menuPositions.count() && !served; ++m)
    if (const Recipe *recipe = scenario.recipes.find(tavernState.menuPositions[m].key))
      served = tavernState.menuPositions[m].available && recipe->kind == (mugs ? 2 : 1);
  // The comparison is strict: 3 clean mugs against 4 dirty ones make the table urgent, 4 against 4
  // do not.
  return served && UnitsIn(u"storages", STORAGE_STOCK, clean) < UnitsIn(u"tables", STORAGE_OUTPUT, dirty);
}

// Finished goods of a producing object into the best store; a resource no store can take warns
// once per object while it keeps its "takeMe" mark. A pack lying outside whose goods the menu
// waits for is urgent, so that those are carried in before the rest; so is the dirty dishware
// of a table while the bar is short of clean.
void ResourcesCheck(Task &task, Worker &worker) {
  task.blocked = 1;
  GameObject *object = ObjectOf(task);
  // Tests the priority and not hasDuty, so a worker whose priority for this kind is 0 is turned
  // away here.
  if (Priority(worker, task) == 0 || !object) return;
  Storage *out = StoreOf(*object, STORAGE_OUTPUT);
  if (!out || out->isEmpty() || !object->isReady()) return;
  const Int last = out->items.count() - 1;
  // An entry run down to 0 is only thrown out in this check and the task stays blocked; the next
  // check then sees the entry before it.
  if (out->items[last].value == 0) {
    out->items.remove(last, true);
    return;
  }
  const Item &entry = out->items[last];
  task.extra.name = FirstContentKey(entry);
  const String resource = task.extra.name;
  // Asked anew at each check, because the best store depends on the units in the entry, on where
  // the object stands and on what the stores hold by then.
  GameObject *into = findStorageToPut(resource, entry.value, object->pos());
  if (into) {
    task.extra.other.set(into);
    task.blocked = 0;
    // Only raises the urgency, which then stays until the task is released; for a table the next
    // line sets it both ways at every check.
    if (object->inGroup(u"resources") && MenuWaitsFor(resource)) task.urgent = 1;
    if (object->inGroup(u"tables")) task.urgent = TablesHoldWhatTheBarLacks(resource);
    return;
  }
  // The mark keeps the warning from coming back at every check while it lasts; a resource the game
  // does not know gives no warning.
  if (object->vars.find(String(u"takeMe")) || !findResource(resource)) return;
  object->var(String(u"takeMe")).set(24.0f);
  // Comes after the mark is set, so water is marked like the rest but never announced.
  if (Equal(resource, String(u"water"), true)) return;
  const String what = langTexts.get(String(u"resources.") + resource, false);
  const BaseResources *known = findResource(resource);
  const CacheRef<Image> icon = known ? known->icon : CacheRef<Image>();
  postPanelLine(langTexts.getWithName(what, String(u"suggestions.cannotStore"_tk)), icon, 0,
                NotificationKind::CannotStore, object);
  soundBank.playVoice(u"VedadeL20A", 30);
}

// Picks the last output entry and its store as ResourcesCheck does, but sets no urgency, gives no
// warning and does not ask whether the object is ready.
void ResourcesOtherCheck(Task &task, Worker &worker) {
  task.blocked = 1;
  GameObject *object = ObjectOf(task);
  if (Priority(worker, task) == 0 || !object) return;
  const Storage *out = StoreOf(*object, STORAGE_OUTPUT);
  if (!out || out->isEmpty()) return;
  const Item &entry = out->items[out->items.count() - 1];
  task.extra.name = FirstContentKey(entry);
  GameObject *into = findStorageToPut(task.extra.name, entry.value, object->pos());
  if (!into) return;
  task.extra.other.set(into);
  task.blocked = 0;
}

void StorageCheck(Task &task, Worker &worker) {
  task.blocked = 1;
  GameObject *object = ObjectOf(task);
  // Runs before the duty test, so any worker's check ends the task of a vanished object, and that
  // worker is stopped.
  if (!object) {
    worker.stopMove();
    task.finished = 1;
    return;
  }
  if (!object->isReady() && VarBool(*object, u"onFire")) {
    worker.stopMove();
    return;
  }
  if (!HasDuty(worker, task) || !object->reachable) return;
  const Storage *store = StoreOf(*object, STORAGE_STOCK);
  if (!store || !HasFreeEntry(*store)) return;
  // The first accepted resource found under this store's own priority as the limit wins. The same
  // limit goes along in extra.number, so that the resource can be looked for under the rule that
  // found it.
  for (Int i = 0; i < store->accepted.count(); ++i)
    if (Stored(store->accepted[i], store->priority)) {
      task.extra.name = store->accepted[i];
      task.extra.number = store->priority;
      task.blocked = 0;
      return;
    }
}

// Scores ----------------------------------------------------------------------------------------
// Each gets the valid object where it needs one; the caller gives -1 without it.

Flt Base(const Worker &worker, const Task &task) { return worker.idleBonus + 15.0f * Flt(Priority(worker, task)) - 20; }

// The emptier the store, the higher the score, by up to 30 points: a capacity of 40 with 10 units
// held adds 22.5. Each step of the store's priority adds 8 more.
Flt AddFuelScore(Worker &w, Task &t, GameObject &o) {
  const Storage *fuel = StoreOf(o, STORAGE_SUPPLY);
  Flt s = 0.1f * Waited(t) + 20 + w.idleBonus - 2 * DistanceTo(w, o);
  if (fuel) {
    const Int capacity = Capacity(*fuel);
    // A store without stacks or with a stack limit of 0 would otherwise divide by zero.
    if (capacity > 0) s += 30.0f * Flt(capacity - Held(*fuel)) / Flt(capacity);
    s += 8.0f * Flt(fuel->priority);
  }
  return s - 10;
}
// The care left counts against the task: at distance 4 and without waiting, a care of 50 gives -47
// and a care of 0 gives 3, so neglected animals come first.
Flt CareScore(Worker &w, Task &t, GameObject &o) {
  return 0.1f * Waited(t) + 5 - 0.5f * DistanceTo(w, o) - VarFloat(o, u"care");
}
// Base adds 15 per priority step and takes off 20: priority 2 at distance 5 without idle bonus
// gives 35 - 10 + 10 = 35.
Flt CraftScore(Worker &w, Task &t, GameObject &o) { return 35 - 2 * DistanceTo(w, o) + Base(w, t); }
Flt BreweryScore(Worker &w, Task &, GameObject &o) { return 25 + w.idleBonus - 2 * DistanceTo(w, o); }
Flt BuildScore(Worker &w, Task &t, GameObject &o) { return 100 - 2 * DistanceTo(w, o) + Base(w, t); }
// Dirt and room priority have to make up for the 70 taken off. With priority 2, distance 3,
// dirtness 40, a room priority of 2 and neither tool, urgency nor idle bonus the score is 10 - 6 +
// 30 - 20 + 40 - 70 + 40 = 24.
Flt CleanScore(Worker &w, Task &t, GameObject &o) {
  Flt s = 10 + w.idleBonus - 2 * DistanceTo(w, o);
  // The bonus favours a worker who already has the tool in hand, so cleaning tends to go on with
  // the same one.
  if (CarriesCleaningTool(w)) s += 30;
  s += Urgency(t) + 15.0f * Flt(Priority(w, t)) - 20 + VarFloat(o, u"dirtness") - 35 - 35;
  if (const Room *room = RoomOf(o.room)) {
    s += 20.0f * Flt(room->cleaningPriority);
    // Set last, so that a room being served gives 0 whatever the other parts add up to.
    if (room->serviceBusy) s = 0;
  }
  return s;
}
// Takes 35 off only once and leaves the room's priority out, so a toilet reaches a positive score
// with less dirt than CleanScore asks without a room.
Flt CleanToiletScore(Worker &w, Task &t, GameObject &o) {
  Flt s = 10 + w.idleBonus - 2 * DistanceTo(w, o);
  if (CarriesCleaningTool(w)) s += 30;
  return s + Urgency(t) + 15.0f * Flt(Priority(w, t)) - 20 + VarFloat(o, u"dirtness") - 35;
}
// What a full house adds to the counter's work. A guest's order taken, drawn and brought weighs
// the same, so that the counter watch never outranks the guests waiting at the tables.
Flt Crowd() { return 2.0f * Flt(Guests()); }
// Leaves out the duty priority, which CounterStandScore brings in through Base; there priority 2
// makes up exactly for the 20 that Base takes off.
Flt CounterScore(Worker &w, Task &, GameObject &o) { return Crowd() + w.idleBonus - DistanceTo(w, o); }
Flt CounterStandScore(Worker &w, Task &t, GameObject &o) {
  return Crowd() - 10 + Base(w, t) - DistanceTo(w, o);
}
// Flat, without distance or priority, so that a fire comes before ordinary work for a worker
// anywhere.
Flt ExtinguishScore(Worker &, Task &, GameObject &) { return 1000; }
// Distance counts once here and twice in CleanScore, so beds are worth a longer walk; a carried
// tool adds nothing.
Flt MakeBedScore(Worker &w, Task &t, GameObject &o) {
  Flt s = 10 + w.idleBonus - DistanceTo(w, o) + Urgency(t) + 15.0f * Flt(Priority(w, t)) - 20 +
          VarFloat(o, u"dirtness") - 35 - 35;
  if (const Room *room = RoomOf(o.room)) s += 20.0f * Flt(room->cleaningPriority);
  return s;
}
Flt SwitchScore(Worker &w, Task &t, GameObject &o) { return 0.1f * Waited(t) + 20 + w.idleBonus - 2 * DistanceTo(w, o); }
Flt PlantScore(Worker &w, Task &t, GameObject &o) { return 10 - 2 * DistanceTo(w, o) + Urgency(t) + Base(w, t); }
// Waiting counts 2 points an hour, twenty times what most garden work or switching gets, so a bath
// soon rises on the board.
Flt BathScore(Worker &w, Task &t, GameObject &o) { return 2 * Waited(t) + Base(w, t) - DistanceTo(w, o); }
Flt RemoveScore(Worker &w, Task &t, GameObject &o) { return 50 - 2 * DistanceTo(w, o) + Urgency(t) + Base(w, t); }
// The condition is taken off: at priority 3, on the spot and without bonuses, 75 percent gives 30
// + 25 - 75 = -20 and is left, while 40 percent gives 15. While a guest is defending the latter
// falls to -5.
Flt RepairScore(Worker &w, Task &t, GameObject &o) {
  Flt s = 30 - 2 * DistanceTo(w, o) + Urgency(t) + Base(w, t) - o.conditionPercent();
  return GuestDefending() ? s - 20 : s;
}
// The duty priority only opens the task in the check and does not weigh here. Urgency counts 45
// instead of the usual 50, and every hour of waiting adds 2.
Flt ResourcesScore(Worker &w, Task &t, GameObject &o) {
  return 2 * Waited(t) + w.idleBonus + (t.urgent ? 45.0f : 0.0f) - 0.5f * DistanceTo(w, o);
}
Flt GardenScore(Worker &w, Task &t, GameObject &o) {
  return 0.1f * Waited(t) + 10 - 2 * DistanceTo(w, o) + Urgency(t) + Base(w, t);
}
Flt TableScore(Worker &w, Task &t, GameObject &o) { return 0.1f * Waited(t) - 2 * DistanceTo(w, o) + Urgency(t) + Base(w, t); }
// An unreachable store gives 0 and is not taken. Otherwise each priority step outweighs 20 units
// of distance, as a step is worth 10 and a unit 0.5.
Flt StorageScore(Worker &w, Task &, GameObject &o) {
  if (!o.reachable) return 0;
  const Storage *store = StoreOf(o, STORAGE_STOCK);
  return w.idleBonus + 10.0f * Flt(store ? store->priority : 0) - 0.5f * DistanceTo(w, o);
}
Flt UpgradeScore(Worker &w, Task &t, GameObject &o) { return 10 - 2 * DistanceTo(w, o) + Base(w, t); }
// The object's menu priority, which its general store carries; 2 without one.
Int ObjectPriority(GameObject &object) {
  const Storage *store = StoreOf(object, STORAGE_STOCK);
  return store ? store->priority : 2;
}
// Neither waiting nor idle bonus counts: at the fallback priority of 2 the score is 20 less twice
// the distance, so it is positive only within 10 units.
Flt WashScore(Worker &w, Task &, GameObject &o) {
  return 20.0f * Flt(ObjectPriority(o)) - 20 - 2 * DistanceTo(w, o);
}
// The water left is taken off, so of two plants equally far away the drier one scores higher.
Flt WaterScore(Worker &w, Task &t, GameObject &o) {
  return 20 - DistanceTo(w, o) + Urgency(t) + Base(w, t) - VarFloat(o, u"water");
}
Flt AdvertScore(Worker &w, Task &t, GameObject &) { return Waited(t) + 90 + w.idleBonus; }

// Scores without a bound object.

Flt CleanStainsScore(Worker &w, Task &t) {
  Flt s = 0.1f * Waited(t) + 5 + Urgency(t);
  if (const Room *room = RoomOf(t.roomId)) {
    // Returns 0 at once, so neither waiting time nor urgency sends a worker into a room being
    // served or one without stains.
    if (room->serviceBusy || !room->stains.count()) return 0;
    for (Int i = 0; i < room->stains.count(); ++i)
      if (room->stains[i].amount > 0) s += 3;
  }
  // Each stain with an amount left has added 3 by now, so four of them count 12; used-up entries
  // in the list add nothing.
  s += w.idleBonus;
  return GuestDefending() ? s - 20 : s;
}
Flt CompleteOrderScore(Worker &w, Task &t) {
  Flt s = 0.1f * Waited(t) + 10 + w.idleBonus + 85 + Crowd();
  // Tested here as well as in the check, because the order may close or fail between the two
  // calls; the task is then finished and not merely passed over.
  if (Order *order = t.extra.order.get(); order && (order->closed || order->status == OrderStatus::Failed)) {
    t.finished = 1;
    return -1;
  }
  Character *guest = CharacterOf(t);
  if (!guest) return -1;
  if (IsVip(*guest)) s += 50;
  if (RentedRoom(*guest) > 0) s += 20;
  // With ten guests in the house, a VIP without a rented room at distance 5 and neither waiting
  // nor idle bonus, this comes to 95 + 20 + 50 - 5 = 160.
  return s - DistanceTo(w, *guest);
}
// The crowd counts only while the task has a valid order, so cooking without one does not gain
// from a full house.
Flt CookScore(Worker &w, Task &t) { return 0.1f * Waited(t) + 10 + Base(w, t) + (t.extra.order.get() ? Crowd() : 0); }
Flt GossipScore(Worker &w, Task &t) {
  Flt s = 20 + w.idleBonus;
  // Without a character the distance is simply left out and the task still gets a score.
  if (Character *about = CharacterOf(t)) s -= 2 * DistanceTo(w, *about);
  return s + 15.0f * Flt(Priority(w, t)) - 20;
}
Flt GuestOrderScore(Worker &w, Task &t) {
  Character *guest = CharacterOf(t);
  if (!guest) return 0;
  Flt s = 0.1f * Waited(t) + 10 + Crowd();
  if (IsVip(*guest)) s += 50;
  if (RentedRoom(*guest) > 0) s += 20;
  // Unlike serving, taking an order weighs the duty priority through Base and counts the distance
  // twice.
  return s + Base(w, t) - 2 * DistanceTo(w, *guest);
}
Flt KickOutScore(Worker &w, Task &t) {
  Flt s = 0.1f * Waited(t) + 10 + w.idleBonus + 15.0f * Flt(Priority(w, t));
  if (Character *about = CharacterOf(t)) s -= 2 * DistanceTo(w, *about);
  return s;
}
Flt PatrolScore(Worker &w, Task &t) { return Waited(t) + 50 + w.idleBonus; }
Flt PatrolAutoScore(Worker &w, Task &t) {
  const Flt waited = Waited(t);
  // The clamp holds the waiting part between 0 and 4 points, so a long neglected room cannot
  // outgrow the priorities.
  Flt s = 0.1f * (waited < 0 ? 0 : waited > 40 ? 40 : waited);
  if (Room *room = RoomOf(t.roomId)) {
    // A rented room or one with any access value but 0 is not patrolled at all.
    if (room->access != 0 || room->renter.valid()) return 0;
    s += 20.0f * Flt(room->patrolPriority);
    // The power makes far rooms drop quickly: a distance of 4 costs 8 points, 9 costs 27 and 16
    // costs 64.
    s -= std::pow(Dist(WorkerPos(w), room->updateBounds()), 1.5f);
    const Int inside = Guest::countInRoom(room->id);
    if (inside > 0) s += 2.0f * Flt(inside);
  }
  return s + w.idleBonus;
}
Flt PickupBodyScore(Worker &w, Task &t) {
  Character *body = CharacterOf(t);
  if (!body) return 0;
  const Flt s = 0.1f * Waited(t) + 100 + w.idleBonus;
  if (body->roomId() == -1) return 0;
  const Guest *guest = asGuest(body);
  // A body whose guest has a rented room or a locked tenancy is left where it lies, as is one in
  // no room, tested above.
  if (RentedRoom(*body) != -1 || (guest && guest->tenancyLocked)) return 0;
  return s;
}
// Fills idle time: without idle bonus priority 1 gives -4 and is left, priority 2 gives 11.
Flt SweepScore(Worker &w, Task &t) { return 1 + Base(w, t); }

// A kind from its rules: the check, and the score either on the valid object (-1 without it) or
// on the task alone.
class RuleKind : public TaskBase {
 public:
  using ObjectScore = Flt (*)(Worker &, Task &, GameObject &);
  // The signature of the score function picks the constructor, so exactly one of onObject_ and
  // onTask_ is set and score can tell the two sorts apart.
  RuleKind(const char *class_name, CheckFn check, ObjectScore on_object)
      : className(class_name), check_(check), onObject_(on_object) {}
  RuleKind(const char *class_name, CheckFn check, ScoreFn on_task)
      : className(class_name), check_(check), onTask_(on_task) {}

  String description(const Task &task) const override {
    // Only cooking names what it is about, the order's dish; the other kinds take the fixed text
    // of their table row.
    if (!std::strcmp(className, "Task_Cook")) {
      const Order *order = task.extra.order.get();
      return order ? String(u"Cook ") + order->name : String(u"Cook ");
    }
    for (const TaskRow &row : TaskTable)
      if (!std::strcmp(row.className, className)) return String(row.text);
    return TaskBase::description(task);
  }
  void checkWorker(Task &task, Worker &worker) const override { check_(task, worker); }
  Flt score(Worker &worker, Task &task) const override {
    Flt value = -1;
    // A kind scored on its object keeps -1 when the object is gone, so onObject_ is never called
    // without one.
    if (onTask_)
      value = onTask_(worker, task);
    else if (GameObject *object = ObjectOf(task))
      value = onObject_(worker, task, *object);
    // Stored in the task as well as returned, so the value there is that of the worker scored
    // last.
    task.score = value;
    return value;
  }

  const char *className;

 private:
  CheckFn check_;
  ObjectScore onObject_ = nullptr;
  ScoreFn onTask_ = nullptr;
};

// The class name ties a row to TaskTable and to the registration, so its exact spelling counts, as
// in Task_Geust_Order or Task_Upgarde, and must not change on one side alone. Kinds with equal
// rules share functions, so a change to CraftScore or SwitchScore reaches every row that names it.
RuleKind Kinds[] = {
    {"Task_AddFuel", AddFuelCheck, AddFuelScore},
    {"Task_Animal_TakeCare", CareCheck, CareScore},
    {"Task_Bee_TakeCare", CareCheck, CareScore},
    {"Task_Breadoven", FuelReadyCheck, CraftScore},
    {"Task_Brewery_Continue", OutputEmpty, BreweryScore},
    {"Task_Brewery_Start", OutputEmpty, BreweryScore},
    {"Task_Build", DutyOnly, BuildScore},
    {"Task_Candlemaker", FuelReadyCheck, CraftScore},
    {"Task_ChopWood", ChopWoodCheck, CraftScore},
    {"Task_Clean", CleanCheck, CleanScore},
    {"Task_CleanStains", CleanStainsCheck, CleanStainsScore},
    {"Task_CleanToilet", CleanToiletCheck, CleanToiletScore},
    {"Task_Complete_Order", CompleteOrderCheck, CompleteOrderScore},
    {"Task_Cook", DutyOnly, CookScore},
    {"Task_Counter", DutyAndObject, CounterScore},
    {"Task_CounterStand", DutyAndObject, CounterStandScore},
    {"Task_Craft", OutputEmpty, BreweryScore},
    {"Task_Extinguish", ExtinguishCheck, ExtinguishScore},
    {"Task_Fertilize", NeedsStored<Fertilizer>, CraftScore},
    {"Task_Gambling", DutyAndObject, CounterScore},
    {"Task_Gossip", CharacterCheck, GossipScore},
    {"Task_Geust_Order", DutyOnly, GuestOrderScore},
    {"Task_KickOut", DutyOnly, KickOutScore},
    {"Task_MakeBed", MakeBedCheck, MakeBedScore},
    {"Task_OFF_Object", OffObjectCheck, SwitchScore},
    {"Task_ON_Object", OnObjectCheck, SwitchScore},
    {"Task_Patrol", DutyOnly, PatrolScore},
    {"Task_Patrol_Auto", PatrolAutoCheck, PatrolAutoScore},
    {"Task_PickupBody", PickupBodyCheck, PickupBodyScore},
    {"Task_PlantCrop", UsableCheck, PlantScore},
    {"Task_PrepareBath", NeedsStored<Water>, BathScore},
    {"Task_Quern", DutyAndObject, CraftScore},
    {"Task_RemoveObj", UsableOffCheck, RemoveScore},
    {"Task_Repair", RepairCheck, RepairScore},
    {"Task_Resources", ResourcesCheck, ResourcesScore},
    {"Task_ResourcesGarden", ResourcesOtherCheck, GardenScore},
    {"Task_ResourcesTable", ResourcesOtherCheck, TableScore},
    {"Task_Script", DutyOnly, PatrolScore},
    {"Task_Smokehouse", FuelReadyCheck, CraftScore},
    {"Task_StealFromGuest", CharacterCheck, GossipScore},
    {"Task_Storage", StorageCheck, StorageScore},
    {"Task_Sweep", DutyOnly, SweepScore},
    {"Task_ThrowOut", ThrowOutCheck, PlantScore},
    {"Task_Upgarde", UsableOffCheck, UpgradeScore},
    {"Task_WashDishes", WashDishesCheck, WashScore},
    {"Task_WaterPlant", WaterPlantCheck, WaterScore},
    {"Task_NewAdvert", DutyAndObject, AdvertScore},
};
// Catches a row added or lost on one side only; it compares the counts and not the names.
static_assert(sizeof(Kinds) / sizeof(Kinds[0]) == TaskKindCount);
}  // namespace

void registerTaskKinds() {
  // Once: a kind put in a row later (a test's, say) keeps it.
  static Bool done = false;
  if (done) return;
  done = true;
  // The kinds are handed over by reference and cannot be copied; the array is static, so pointers
  // to its elements hold as long as the program runs.
  for (RuleKind &kind : Kinds) registerTaskKind(kind.className, kind);
}
