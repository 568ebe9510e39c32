/*
 * Turns a world asset into a placed piece of furniture and answers what the game asks of it: where
 * to walk, whether it can move, what it sells for, who may use it. create() comes first, since
 * roles, slots and links build on the actor and groups it sets up. Tables and chairs hold raw
 * pointers to each other, so linking and destruction update both sides. Users and seats also store
 * character ids, from which their pointers are found again.
 */
#include "game/objects/game_object.h"

#include "engine/core/text.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/physics/phys_body.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/objects/object_groups.h"
#include "game/objects/display_lookups.h"
#include "game/base/path_manager.h"
#include "game/objects/object_hooks.h"
#include "game/objects/overlap.h"
#include "game/script/scripted_event.h"
#include "game/tavern/item.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The text without spaces and tabs around it.
String Trimmed(const String &text) {
  Int start = 0, end = text.length();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  String out;
  for (Int i = start; i < end; ++i) out += text[i];
  return out;
}

Bool AnySeatTaken(const GameObject &object) {
  for (Int i = 0; i < object.seats.count(); ++i)
    if (object.seats[i].user.valid()) return true;
  return false;
}
}  // namespace

GameObject::~GameObject() {
  // No chair keeps pointing at a destroyed table, and no table lists a destroyed chair.
  if (table) {
    // Counting down keeps the entries still to be visited at their indices when one is removed.
    for (Int i = table->linkedChairs.count() - 1; i >= 0; --i)
      if (table->linkedChairs[i] == this) table->linkedChairs.remove(i, true);
    table = nullptr;
  }
  for (Int i = 0; i < linkedChairs.count(); ++i) {
    GameObject *chair = linkedChairs[i];
    if (!chair || chair->table != this) continue;
    chair->table = nullptr;
    for (Int k = 0; k < chair->seats.count(); ++k) chair->seats[k].tableSpot = nullptr;
  }
}

void GameObject::create(const Object &object) {
  scale = object.scale();
  if (mesh.get() != object.mesh.get()) mesh.set(object.mesh.get());
  if (physBody.get() != object.physBody.get()) physBody.set(object.physBody.get());
  meshVariation = object.meshVariationIndex();
  // The private copy that LoadObj::convert() passes is not in the Objects cache, so such an object
  // has no objectAsset and a zero destructible.objectId.
  if (Objects.contains(&object)) objectAsset.set(const_cast<Object *>(&object));
  else objectAsset.clear();

  if (physBody.is() && PhysBodyServices.bodies == &PhysBodies) {
    actor.create(*static_cast<const PhysBody *>(physBody.get()), 1, Vec(scale), false);
    Matrix m = object.matrixFinal();
    // The scale went into the actor's shape, so the pose is stripped of it.
    m.normalize();
    actor.matrix(m).obj(this).ccd(true);
  }

  if (const ObjParam *p = object.findParam(u"name")) name_ = p->asText();
  const ObjParam *p = object.findParam(u"price");
  price = p ? p->asInt() : 0;
  if ((p = object.findParam(u"icon"))) {
    UID id = p->asID();
    if (id.valid()) icon.set(id);
    else icon.clear();
  }
  p = object.findParam(u"onObj");
  onObj = p && p->asBool();
  p = object.findParam(u"flatTop");
  flatTop = p && p->asBool();
  p = object.findParam(u"obstacle");
  // Unlike the flags around it, this one is true when the parameter is missing.
  obstacle = !p || p->asBool();
  p = object.findParam(u"noShadow");
  noShadow = p && p->asBool();
  p = object.findParam(u"wallOnly");
  wallOnly = p && p->asBool();
  p = object.findParam(u"where");
  where = p ? Max(0, p->asEnumIndex()) : 0;

  setId(UID().makeNew());

  if ((p = object.findParam(u"groups"))) {
    groups.clear();
    // The text "a, b, ,c" gives the groups a, b and c: each piece is trimmed and empty ones are
    // skipped.
    Memc<String> parts = TextSplit(p->asText()(), ',');
    for (Int i = 0; i < parts.count(); ++i) {
      String group = Trimmed(parts[i]);
      if (group.is()) groups.add(static_cast<String &&>(group));
    }
  }
  // A skinned mesh gets its posed skeleton, placed where the object stands.
  const Mesh *drawn = mesh.is() && MeshAssetServices.meshes == &Meshes ? static_cast<const Mesh *>(mesh.get()) : nullptr;
  Matrix placed = object.matrixFinal();
  placed.normalize();
  skeleton.create(drawn ? drawn->skeleton : nullptr, scale, placed);
  if ((p = object.findParam(u"animation"))) {
    animationId = p->asID();
    animation = skeleton.skeleton ? skeleton.findSkelAnim(animationId) : nullptr;
    animEnd = animation && SkelAnimDuration ? SkelAnimDuration(*animation) : 0;
  } else {
    animationId.zero();
    animation = nullptr;
    animEnd = -1;
  }
  // Has to follow the splitting of the groups; membership overrides the parameter read above.
  if (inGroup(u"noShadows")) noShadow = 1;

  actor.group(2);
  if (!obstacle) actor.collision(false);
  deactivate();

  destructible.objectId = Objects.contains(&object) ? Objects.idOf(&object) : UID();

  // The object's own tint is its first part's material colour; none without parts.
  colour = Vec4();
  if (drawn && drawn->lod0.parts.count() > 0) {
    if (const Material *mtrl = const_cast<MeshPart &>(drawn->lod0.parts[0]).material(0).get())
      colour = Vec4(mtrl->params[0], mtrl->params[1], mtrl->params[2], mtrl->params[3]);
  }
}

void GameObject::pos(const Vec &p) { actor.pos(p); }
Vec GameObject::pos() { return actor.pos(); }
void GameObject::matrix(const Matrix &m) { actor.matrix(m); }
Matrix GameObject::matrix() { return actor.matrix(); }

void GameObject::deactivate() { actor.kinematic(true); }

void GameObject::activate() {
  Obj::activate();
  actor.kinematic(false);
}

// Turns by the actor's rotation first, then shifts: with an unrotated actor at (5, 0, 2), the
// local point (1, 0, 0) becomes (6, 0, 2).
Vec GameObject::placed(const Vec &local) const {
  Matrix m = actor.matrix();
  return local * static_cast<const Matrix3 &>(m) + m.pos;
}

// This const overload gives the first action point, whereas pos() on a non-const object picks the
// other overload and gives the actor's position.
Vec GameObject::pos() const { return actionPoints.count() ? placed(actionPoints[0].position) : actor.pos(); }

// Being const, it falls back to the const pos(): first guest point, then first action point, then
// the actor.
Vec GameObject::targetPos() const { return guestPoints.count() ? placed(guestPoints[0].position) : pos(); }

Vec GameObject::animalPos() { return animalPoints.count() ? placed(animalPoints[0].position) : actor.pos(); }

Bool GameObject::inGroup(const String &group) const {
  for (Int i = 0; i < groups.count(); ++i)
    if (Equal(groups[i], group)) return true;
  return false;
}

Bool GameObject::inGroup(const Char *group) const {
  for (Int i = 0; i < groups.count(); ++i)
    if (Equal(groups[i], group)) return true;
  return false;
}

// Call it once the object is placed, as the stage position is read from the actor now.
void GameObject::registerGroupRoles() {
  ObjectGroups::add(*this);
  if (inGroup(u"platforms")) tavernState.stagePosition = actor.pos() + Vec(0, 0.11f, 0);
  if (inGroup(u"boards")) tavernState.updateNeeds();
  // A placed light comes with a first supply of what it burns.
  if (inGroup(u"lights"))
    if (Storage *supply = storages.find(STORAGE_SUPPLY); supply && supply->accepted.count()) {
      Item item;
      if (item.setResource(supply->accepted[0], 5, 2)) supply->putItem(item);
    }
}

void GameObject::dropUnlinkedChairs() {
  for (Int i = linkedChairs.count() - 1; i >= 0; --i)
    if (!linkedChairs[i] || linkedChairs[i]->table != this) linkedChairs.remove(i, true);
}

GameObject *GameObject::linkSeats() {
  if (!inGroup(u"Seats")) return nullptr;
  Matrix m = actor.matrix();
  // The table is sought 0.4 units along the seat's z axis: an unrotated chair at (2, 0, 3) probes
  // around (2, 0, 3.4). Desks and game tables are tried only when nothing was found before them.
  Vec probe = m.pos + m.z * 0.4f;
  GameObject *found = findObjectInSphere(probe, nullptr, String(u"tables"), 0.1f);
  if (!found) found = findObjectInSphere(probe, nullptr, String(u"desks"), 0.1f);
  if (!found) found = findObjectInSphere(probe, nullptr, String(u"gameTables"), 0.1f);
  GameObject *old = table;
  if (found) {
    Bool listed = false;
    // Linking again to the same table must not list the chair twice, nor fail because the list is
    // full.
    for (Int i = 0; i < found->linkedChairs.count(); ++i)
      if (found->linkedChairs[i] == this) listed = true;
    // A full table does not take the chair, so the chair keeps no link to it either.
    if (!listed && found->linkedChairs.count() >= TableChairLimit) found = nullptr;
    else if (!listed) found->linkedChairs.New() = this;
  }
  // The new link is stored first: dropUnlinkedChairs() removes this chair only when its table
  // pointer no longer names the old table.
  table = found;
  if (old && old != table) old->dropUnlinkedChairs();
  for (Int i = 0; i < seats.count(); ++i) seats[i].linkToTable();
  return table;
}

// The first obstacle found decides the reason. Editing allows the move with MOVE_EDITING, so rely
// on the return value, not on a comparison with MOVE_OK.
Bool GameObject::canBeMoved(Int &reason) const {
  if (objectHooks.editingOverride && objectHooks.editingOverride()) {
    reason = MOVE_EDITING;
    return true;
  }
  if (!canSell) {
    reason = MOVE_NOT_SELLABLE;
    return false;
  }
  if (AnySeatTaken(*this)) {
    reason = MOVE_SEAT_OCCUPIED;
    return false;
  }
  if (users.count() >= capacity) {
    reason = MOVE_FULL;
    return false;
  }
  if (varBool(u"onFire")) {
    reason = MOVE_ON_FIRE;
    return false;
  }
  if (taskManager.workerOnTask(*this)) {
    reason = MOVE_WORKER_ON_TASK;
    return false;
  }
  // A table also answers for its chairs. A chair both full and seated reports MOVE_FULL, while the
  // object itself would report MOVE_SEAT_OCCUPIED.
  for (Int i = 0; i < linkedChairs.count(); ++i) {
    const GameObject *chair = linkedChairs[i];
    if (!chair) continue;
    if (chair->isFull()) {
      reason = MOVE_FULL;
      return false;
    }
    if (AnySeatTaken(*chair)) {
      reason = MOVE_SEAT_OCCUPIED;
      return false;
    }
  }
  reason = MOVE_OK;
  return true;
}

// Not a shorter canBeMoved(): it refuses fixed objects, but ignores canSell, the editing override
// and worker tasks, and checks linked chairs for taken seats only.
Bool GameObject::canBeMovedNow() const {
  if (fixedInPlace || users.count() >= capacity || varBool(u"onFire") || AnySeatTaken(*this)) return false;
  for (Int i = 0; i < linkedChairs.count(); ++i)
    if (linkedChairs[i] && AnySeatTaken(*linkedChairs[i])) return false;
  return true;
}

Flt GameObject::resaleValue() const {
  if (condition <= 0) return 0;
  Int least = tavernState.minResalePercent;
  // Five points go per day owned. Bought for 200 on day 3 and valued on day 7, it has 100 - 20 =
  // 80 percent left, so 160; a minimum of 30 percent would stop the fall at 60.
  Long percent = Long(100) - Long(5) * (Long(gameClock.day) - purchaseDay);
  if (percent < least) percent = least;
  return Flt(percent) * purchasePrice / 100;
}

// An object without a supply part counts as supplied; hasSupplyPart() tells the two cases apart.
Bool GameObject::hasSupply() const {
  const Storage *s = storages.find(STORAGE_SUPPLY);
  return !s || !s->isEmpty();
}

Bool GameObject::hasSecondSupply() const {
  const Storage *s = storages.find(STORAGE_SECOND_SUPPLY);
  return !s || !s->isEmpty();
}

Int GameObject::supplyAmount() const {
  const Storage *s = storages.find(STORAGE_SUPPLY);
  return s && s->items.count() ? s->items[0].value : 0;
}

// Outside rooms, or when the room is not found, everybody may use it. Owner and closed rooms
// refuse everybody, staff included; staff rooms refuse guests.
Bool GameObject::canUseInRoom(const Character &character) const {
  const Room *in = room < 0 ? nullptr : Rooms.find(room);
  if (!in) return true;
  if (in->access == ROOM_OWNER || in->access == ROOM_CLOSED) return false;
  if (in->access == ROOM_STAFF) return !asGuest(&character);
  return true;
}

// There is no early exit, so with duplicate ids the last seat wins.
SlotSeat *GameObject::findSeatById(const UID &id) {
  SlotSeat *found = nullptr;
  for (Int i = 0; i < seats.count(); ++i)
    if (seats[i].id() == id) found = &seats[i];
  return found;
}

Memc<String> GameObject::storageKeys(Int part) const {
  const Storage *s = storages.find(part);
  return s ? s->allowed : Memc<String>();
}

SlotSeat *GameObject::findSeatNear(const Vec &point) {
  SlotSeat *best = nullptr;
  // The starting value is also the search limit: a seat 100 units away or farther is not returned.
  Flt bestDist = 100;
  for (Int i = 0; i < seats.count(); ++i) {
    Vec at = seats[i].pos();
    // Straight-line distance ranks the seats; the path only has to exist. With reachable seats at
    // 8, 5 and 6 units, 5 replaces 8, and 6 is skipped without a path search.
    Flt d = Dist(point, at);
    if (d >= bestDist) continue;
    Memc<Vec> path;
    if (!pathManager.findPath(point, at, path)) continue;
    // The walk must end in the object's own room; an empty path has no end to test and passes.
    if (path.count()) {
      Int r = roomIdUnder(path.last());
      if (r != room) continue;
    }
    best = &seats[i];
    bestDist = d;
  }
  return best;
}

// Only raises the flag, and a found path is not enough for that: its last point must lie within 1
// unit of the target.
void GameObject::updateReachable() {
  if (reachable) return;
  Vec from = tavernState.origin;
  Vec to = targetPos();
  Memc<Vec> path;
  if (pathManager.findPath(from, to, path) && path.count() && Dist(path.last(), to) < 1) reachable = 1;
}

void GameObject::clearSlotLists() {
  lights.clear();
  seats.clear();
  items.clear();
}

namespace {
Character *FindCharacter(const UID &id) {
  if (!id.valid()) return nullptr;
  Character *c = findGuestById(id);
  if (!c) c = findWorkerById(id);
  return c;
}
}  // namespace

// A user whose character is not found stays listed and still counts towards capacity;
// dropStaleUsers() is what removes such entries.
void GameObject::validateUsers() {
  for (Int i = 0; i < users.count(); ++i) users[i].relink(FindCharacter(users[i].storedId()));
}

namespace {
// The guest or worker carrying the id now; null for a zero id or nobody.
Character *LiveCharacter(const UID &id) {
  if (!id.valid()) return nullptr;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Guests[i].id() == id) return &Guests[i];
  for (Int i = Workers.count() - 1; i >= 0; --i)
    if (Workers[i].id() == id) return &Workers[i];
  return nullptr;
}
}  // namespace

void GameObject::dropStaleUsers() {
  // Looked up by the stored id: the pointer of a character that is gone is never read.
  for (Int i = users.count() - 1; i >= 0; --i) {
    Character *c = LiveCharacter(users[i].storedId());
    if (c) users[i].relink(c);
    else users.remove(i, true);
  }
}

// Guests and workers must be loaded by now, or the seats find nobody. The users list is relinked
// by linkReferences() instead.
void GameObject::relinkAfterLoad() {
  for (Int i = 0; i < events.count(); ++i)
    events[i].event = findScriptedEvent(events[i].id);
  for (Int i = 0; i < seats.count(); ++i) {
    SlotSeat &seat = seats[i];
    seat.relinkUser(FindCharacter(seat.user.storedId()));
    seat.linkToTable();
  }
}

// Asking through var() adds a missing variable; varBool() adds nothing and gives false.
Varible &GameObject::var(const String &name) { return *vars.mapGetOrAdd(name); }

Varible &GameObject::var(const Char *name) {
  // A variable already there under this very spelling needs no key string made: objects read
  // theirs every frame.
  if (Varible *v = vars.findAs(name); v && Equal(v->name, name, true)) return *v;
  return var(String(name));
}

Varible &GameObject::var(ObjectVars::Hot name) {
  if (Varible *v = vars.findHot(name); v && ObjectVars::SpeltAs(v->name, name)) return *v;
  return var(String(ObjectVars::HotName(name)));
}

Bool GameObject::varBool(ObjectVars::Hot name) const {
  const Varible *v = vars.findHot(name);
  return v && v->asBool();
}

Bool GameObject::varBool(const Char *name) const {
  const Varible *v = vars.findAs(name);
  return v && v->asBool();
}

// Clearing animRange ends a range left by playRange(), which in turn switches looping off.
void GameObject::playAnimation(Flt start, Flt limit, Bool loop) {
  animTime = start;
  animRange = 0;
  animLoop = loop;
  animSpeed = 1;
  animLimit = limit;
  animStarted = Flt(gameClock.timeUnits);
  animPlaying = 1;
}

void GameObject::playRange(Flt start, Flt end, Flt limit) {
  animRange = 1;
  loopStart = start;
  loopEnd = end;
  animTime = start;
  animLoop = 0;
  animSpeed = 1;
  animLimit = limit;
  animStarted = Flt(gameClock.timeUnits);
}

void GameObject::resetAnimation() {
  animTime = 0;
  animRange = 0;
  animLoop = 0;
  animSpeed = 1;
  animStarted = -1;
  animLimit = -1;
}
