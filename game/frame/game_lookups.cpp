/*
 * Answers questions that other code asks about the running game, such as whether a script
 * condition holds, whether a path exists or which object carries an identifier. It also applies
 * the viewed storey to the physics actors and the camera, and interrupts workers' actions. The
 * lookups read the shared lists directly and return pointers into them, so a result lasts no
 * longer than the element it points to.
 */
#include "game/base/game_lookups.h"

#include "engine/graphics/renderer/camera.h"
#include "engine/physics/actor.h"
#include "game/ai/action.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/base/path_manager.h"
#include "game/script/script_runner.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

// An empty condition counts as met; the script runner is asked only when there is text to test.
Bool evaluateCondition(const String &condition) {
  if (!condition.is()) return true;
  return scriptRunner.testCondition(String8(condition));
}

Bool canReachPath(const Vec &from, const Vec &to) {
  Memc<Vec> points;
  return pathManager.findPath(from, to, points);
}

GameObject *findGameObjectById(const UID &id) {
  if (!id.valid()) return nullptr;
  for (Int i = GameObjects.count() - 1; i >= 0; --i)
    if (GameObjects[i].id() == id) return &GameObjects[i];
  return nullptr;
}

TulObject *findTulObjectById(const UID &id) {
  // The order decides which object wins if two kinds share an id: guests, game objects, workers,
  // seats inside game objects, then the local map's locations.
  if (!id.valid()) return nullptr;
  if (Guest *guest = findGuestById(id)) return guest;
  if (GameObject *object = findGameObjectById(id)) return object;
  if (Worker *worker = findWorkerById(id)) return worker;
  for (Int i = GameObjects.count() - 1; i >= 0; --i)
    if (SlotSeat *seat = GameObjects[i].findSeatById(id)) return seat;
  Memx<Location> &places = scenario.localMap.locations;
  for (Int i = places.count() - 1; i >= 0; --i)
    if (places[i].id() == id) return &places[i];
  return nullptr;
}

Memc<GameObject *> findObjectsWithVariable(const String &name, Int mode, Bool flag) {
  Memc<GameObject *> found;
  // Mode 0 finds objects whose variable equals flag, mode 1 those where it differs, and mode 4
  // those that have the variable at all. With mode 1 and flag true, a variable that reads false
  // matches.
  if (mode != 0 && mode != 1 && mode != 4) return found;
  for (Int i = 0; i < GameObjects.count(); ++i) {
    GameObject &o = GameObjects[i];
    const Varible *v = o.vars.find(name);
    if (!v) continue;
    if (mode == 4 || (mode == 0) == (v->asBool() == flag)) found.add(&o);
  }
  return found;
}

namespace {
void ApplyToList(const StoreyList &list, void (*apply)(StoreyPiece &)) {
  if (!list.count || !list.at) return;
  for (Int i = list.count() - 1; i >= 0; --i) {
    StoreyPiece piece;
    if (list.at(i, piece) && piece.actor && piece.actor->is()) apply(piece);
  }
}
// Kept outside applyVisibleFloor because ApplyToList takes plain function pointers, and a lambda
// that captures cannot become one.
Int viewed = 0;
}  // namespace

Flt applyVisibleFloor() {
  const StoreyRows &rows = storeyRows;
  viewed = tavernState.viewedStorey;
  ApplyToList(rows.floorTiles, [](StoreyPiece &p) {
    Actor &a = *p.actor;
    a.group(p.storey > viewed ? 6 : 5);
    // A removed tile stops colliding and answering rays whatever its storey; the storey sets only
    // the group.
    Bool gone = p.removed != 0;
    a.collision(!gone).ray(!gone).kinematic(gone).sleep(gone);
  });
  ApplyToList(rows.ceilings, [](StoreyPiece &p) { p.actor->group(6).collision(false).ray(false).kinematic(true).sleep(true); });
  auto rayByStorey = [](StoreyPiece &p) { p.actor->ray(p.storey <= viewed); };
  ApplyToList(rows.doors, rayByStorey);
  ApplyToList(rows.walls, rayByStorey);
  for (Int i = GameObjects.count() - 1; i >= 0; --i) {
    GameObject &o = GameObjects[i];
    if (o.actor.is()) o.actor.group(o.floor > viewed ? 12 : 2);
  }
  // A storey is 2 units high, so viewing storey 1 puts the camera target at height 2.
  Flt height = Flt(2 * viewed);
  Cam.at.y = height;
  return height;
}

void restartWorkerActions() {
  for (Int i = Workers.count() - 1; i >= 0; --i) {
    Memx<Action> &actions = Workers[i].ai.actions;
    if (actions.count()) actions.last().interrupt();
  }
}
