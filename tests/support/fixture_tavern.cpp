/*
 * Builds a small tavern straight in the game's global lists and steps its clock, walkers and AI by
 * hand. The constructor keeps copies of the random generator and object hooks, empties the lists
 * and fills the catalogues and registries; the destructor empties the lists and puts the copies
 * back. Rooms have to be painted before objects and characters are put in them, because these look
 * up their room from the floor at that moment. After that, run() drives the frames.
 */
#include "support/fixture_tavern.h"

#include "engine/physics/physics.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/portal.h"
#include "game/base/game_clock.h"
#include "game/base/world_overlays.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/tavern/room_types.h"
#include "game/tavern/tavern_state.h"

namespace Ko::Test {
namespace {
// Lets the static place() reach the standing tavern's skeleton; while it is null, characters are
// placed without one.
FixtureTavern *current = nullptr;
// Set only when the constructor had to create Physics, so a world made elsewhere outlives the
// tavern.
Bool ownsPhysics = false;

void EmptyTavern() {
  taskManager.clear();
  virtualTargets.clear();
  Guests.clear();
  Workers.clear();
  ObjectGroups::clear();
  GameObjects.clear();
  Doors.clear();
  Rooms.clear();
  FloorTiles.clear();
  tavernState.openPortals.clear();
  Portals.clear();
  tavernState.roomServices.clear();
  // What the characters showed over the world goes with them, with the images it held.
  freeOverlays();
}
}  // namespace

FixtureTavern::FixtureTavern() {
  current = this;
  savedRandom_ = Random;
  savedObject_ = objectHooks;
  if (!Physics.created()) {
    Physics.create(u"Bin", 1, false);
    ownsPhysics = true;
  }
  EmptyTavern();
  if (!roomTypeCatalogue.count()) buildRoomTypeCatalogue();
  if (!serviceCatalogue.count()) buildServiceCatalogue();
  buildActionRegistry();
  // A shut-down an earlier test ran lets go of the task kinds' keys: the tavern's work posts them.
  buildTaskRegistry();
  ChrAssets::MakeSkeleton(skeleton_);
}

FixtureTavern::~FixtureTavern() {
  // The characters hold physics actors, so the lists are emptied while Physics still exists.
  EmptyTavern();
  Random = savedRandom_;
  objectHooks = savedObject_;
  if (ownsPhysics) {
    Physics.del();
    ownsPhysics = false;
  }
  current = nullptr;
}

Room &FixtureTavern::room(Int type, Int x0, Int z0, Int x1, Int z1) {
  const Int id = newRoomId();
  Room &r = *Rooms(id);
  r.id = id;
  // Corners are inclusive and the step is 2: x 2..6 with z 2..4 paints six tiles.
  for (Int x = x0; x <= x1; x += 2)
    for (Int z = z0; z <= z1; z += 2) {
      const CellKey cell(x, 0, z);
      FloorTile &tile = *FloorTiles(cell);
      tile.room = id;
      r.cells.add(cell);
    }
  if (type >= 0) r.setType(type);
  r.updateBounds();
  return r;
}

Door &FixtureTavern::door(const CellKey &a, const CellKey &b) {
  const Int id = nextDoorId();
  Door &d = *Doors(id);
  d.id = id;
  // The cells (2, 0, 4) and (4, 0, 4) give a door at (3, 0, 4) with orientation 0; two cells
  // sharing x give orientation 1.
  d.cell = CellKey((a.x + b.x) / 2, 0, (a.z + b.z) / 2);
  d.orientation = a.x == b.x ? 1 : 0;
  d.closedMatrix.pos = d.cell.pos();
  d.refreshRooms();
  // A negative side has no room, so a door to the outside is listed by one room only.
  for (Int side : {d.roomA, d.roomB})
    if (Room *r = side < 0 ? nullptr : Rooms.find(side)) r->doors.add(id);
  return d;
}

Portal &FixtureTavern::portal(const Vec &at, Bool open) {
  Portal &p = Portals.New();
  p.setId(UID().makeNew());
  p.set(at, open, u"Entrance");
  tavernState.rebuildOpenPortalList();
  return p;
}

GameObject &FixtureTavern::object(const Vec &at, std::initializer_list<const char16_t *> groups) {
  GameObject &o = GameObjects.New();
  o.setId(UID().makeNew());
  o.actionPoints.New().position = at;
  for (const char16_t *g : groups) o.groups.add(String(g));
  // Read once: a room painted under the point later does not change it.
  o.room = roomIdAt(at);
  ObjectGroups::add(o);
  return o;
}

GameObject &FixtureTavern::table(const Vec &at, Bool gaming) { return object(at, {gaming ? u"gameTables" : u"tables"}); }

SlotSeat &FixtureTavern::chair(GameObject &table, const Vec &at, Int seatKind) {
  GameObject &c = object(at, {u"Seats"});
  c.table = &table;
  table.linkedChairs.New() = &c;
  SlotSeat &seat = c.seats.New();
  seat.setId(UID().makeNew());
  seat.owner = &c;
  seat.position = at;
  seat.seatKind = seatKind;
  seat.pos();
  return seat;
}

// Skeleton and actor are made on the first call only, so Step can call this every frame to update
// just position and room.
void FixtureTavern::place(Character &who, const Vec &at) {
  // A skeleton of its own, so that the states it enters can play their animations.
  if (!who.skeleton.skeleton && current) who.skeleton.create(&current->skeleton_, 1, Matrix(Vec()));
  if (!who.controller.actor.is()) {
    who.controller.actor.create(Ball(0.3f, Vec()), 1, nullptr, true);
    who.controller.actor.pos(static_cast<const TulObject &>(who).pos()).group(1).obj(static_cast<Game::Obj *>(&who));
  }
  who.pos(at);
  who.room = roomIdAt(at);
}

Guest &FixtureTavern::guest(const Vec &at, Portal *arrival) {
  Guest &g = Guests.New();
  g.setId(UID().makeNew());
  g.ai.bindOwner(&g);
  g.setDefaultState(String(u"wonderGuest"));
  g.entrance.set(arrival);
  place(g, at);
  return g;
}

Worker &FixtureTavern::worker(const Vec &at) {
  Worker &w = workers.New();
  w.setId(UID().makeNew());
  w.ai.bindOwner(&w);
  w.setDefaultState(String(u"working"));
  place(w, at);
  return w;
}

void FixtureTavern::buildPaths() { pathsBuilt_ = paths_.lay({{0, 0, GroundSize, GroundSize}}); }

void StartActionClock() {
  // The three values agree as run() computes them: 0.1 hours / 0.01 = 10 time units.
  gameClock.rate = 0.01f;
  gameClock.totalHours = 0.1;
  gameClock.timeUnits = 10;
  gameClock.frameTime = FixtureTavern::FrameSeconds;
}

Action &StartAction(Character &who, const char16_t *key, Bool &started, TulObject *target, Task *task) {
  Action &a = who.ai.pushAction();
  a.setup(*findAction(String(key)), who);
  a.setTarget(target);
  a.setTask(task);
  started = a.start(true);
  return a;
}

// The key is looked up before anything is pushed, so an unknown one leaves the stack and `started`
// untouched. A refused start still returns the action.
Action *FixtureTavern::start(Character &who, const char *key, Bool notify, Bool *started) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) return nullptr;
  Action &action = who.ai.pushAction();
  action.setup(*kind, who);
  const Bool ok = action.start(notify);
  if (started) *started = ok;
  return &action;
}

void FixtureTavern::Step(Character &who) {
  if (who.moveState != MOVE_FOLLOWING) return;
  // The frame's walking distance, spent across waypoints, the next one being last in the path. At
  // speed 3 it is 0.3: a point 0.2 away is reached and removed, and 0.1 goes towards the following
  // one.
  Flt left = who.speed * FrameSeconds;
  Vec at = static_cast<const TulObject &>(who).pos();
  while (left > 0 && who.path.count()) {
    const Vec next = who.path.last();
    const Flt d = Dist(at, next);
    if (d <= left) {
      at = next;
      left -= d;
      who.path.removeLast();
    } else {
      at += (next - at) * (left / d);
      left = 0;
    }
  }
  place(who, at);
  if (!who.path.count()) who.moveState = MOVE_IDLE;
}

void FixtureTavern::run(Int frames) {
  for (Int f = 0; f < frames; ++f) {
    gameClock.frameTime = FrameSeconds;
    gameClock.frameHours = FrameSeconds * gameClock.rate;
    gameClock.totalHours += gameClock.frameHours;
    gameClock.timeUnits = gameClock.totalHours / gameClock.rate;
    // Everyone walks before any AI updates, so an arrival is seen in the same frame.
    for (Int i = 0; i < Guests.count(); ++i) Step(Guests[i]);
    for (Int i = 0; i < workers.count(); ++i) Step(workers[i]);
    for (Int i = 0; i < Guests.count(); ++i) Guests[i].ai.update();
    for (Int i = 0; i < workers.count(); ++i) workers[i].ai.update();
  }
}

// A result equal to the limit may also mean the stack emptied on the last frame; ai.actions tells
// which.
Int FixtureTavern::runUntilIdle(Character &who, Int limit) {
  Int n = 0;
  while (n < limit && who.ai.actions.count()) {
    run(1);
    ++n;
  }
  return n;
}

}  // namespace Ko::Test
