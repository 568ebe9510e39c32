// Guards: a patrol walks to the guard post most overdue, an auto patrol picks spots near the
// walls of its room, a lean never gets past its begin, and a kick-out ends in a guest fussing,
// ignoring the guard or leaving.
#include "game/ai/actions/guard_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/weighted_choice.h"
#include "game/base/cell_key.h"
#include "game/objects/display_lookups.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/base/path_manager.h"
#include "game/objects/overlap.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

String Named(const Char *prefix, Action &action) {
  const TulObject *target = action.target.get();
  return target ? String(prefix) + target->name() : String(prefix);
}

// Pushes, sets up and starts in one go, so it suits cases where nothing has to be set in between;
// an unknown key returns false with nothing pushed.
Bool StartOn(Character &who, const Char *key, Bool notify) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) return false;
  Action &next = who.ai.pushAction();
  next.setup(*kind, who);
  return next.start(notify);
}

void Reward(const ActionBase &kind, Character &owner) {
  kind.addExperience(owner, kind.experience);
  if (Worker *worker = asWorker(&owner)) worker->tiredness += kind.baseValue();
}

CellKey CellOf(const Vec &at) { return CellKey::fromPosition(at); }
Bool WallBeside(const CellKey &cell) { return wallsAround(cell, -1).count() > 0; }

class Patrol : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Patrol "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    Memc<GameObject *> posts;
    Memc<WeightedOption> options;
    if (ObjectGroup *group = objectGroupMap.find(String(u"GuardPosts")))
      for (Int i = group->objects.count() - 1; i >= 0; --i)
        if (GameObject *post = group->objects[i].get()) {
          // The weight is the guarding value plus 10 minus half the distance. A post at 5 that is
          // 20 away weighs 5 + 10 - 10 = 5; one at 0 just as far weighs 0 and is left out.
          const Flt w = post->var(String(u"guarding")).asFloat() + 10 - 0.5f * Dist(OwnerPos(*owner), static_cast<const GameObject &>(*post).pos());
          if (w > 0) {
            options.New().set(posts.count(), w);
            posts.add(post);
          }
        }
    // The pick is random by weight, so a heavier post is likelier but not certain. Without options
    // no target is set, and begin still succeeds.
    const Int chosen = options.count() ? WeightedChoice::pickIndex(options) : -1;
    if (chosen >= 0) action.setTarget(posts[chosen]);
    return true;
  }
  Bool perform(Action &action) const override {
    action.waitTimer = 4;
    return true;
  }
  Bool finish(Action &action) const override {
    // Back to 0, so the post just visited weighs less in the next choice.
    if (GameObject *post = dynamic_cast<GameObject *>(action.target.get())) post->var(String(u"guarding")).set(0.0f);
    if (Task *task = action.task.get()) task->release();
    if (Character *owner = action.owner.get()) Reward(*this, *owner);
    return true;
  }
};

// False when there is no path. Otherwise end is where the path stops, which may be short of the
// goal, so a caller that must arrive has to check it.
Bool PathEnd(const Vec &from, const Vec &to, Vec &end) {
  Memc<Vec> points;
  if (!pathManager.findPath(from, to, points)) return false;
  // The points run from the start to where the path stops.
  end = points.count() ? points.last() : to;
  return true;
}

// Begin scores the reachable cells of the task's room, then looks for a free point around the best
// one and makes it a virtual target; finish drops that target again.
class PatrolAuto : public OwnSpotAction {
 public:
  String description(Action &) const override { return String(u"Auto patrol "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.4f;
    Character *owner = action.owner.get();
    Task *task = action.task.get();
    if (!task) return false;
    Room *room = roomById(task->roomId);
    if (!room) {
      // A task whose room is gone can't be done any more, so it is marked finished, not just
      // refused.
      task->finished = 1;
      return false;
    }
    const Vec from = OwnerPos(*owner);
    Flt best = 0;
    Int chosen = -1;
    for (Int i = 0; i < room->cells.count(); ++i) {
      const CellKey &cell = room->cells[i];
      Vec end;
      if (!PathEnd(from, cell.pos(), end)) continue;
      // Distance counts up to 3 units: a cell 1.5 away has t = 0.5 and adds 0.25 to 0.75, one 3 or
      // more away adds 0.5 to 1.5. A wall beside the cell adds another 0.5 to 1.5.
      const Flt t = Min(Dist(from, cell.pos()) / 3.0f, 1.0f);
      Flt v = Random.unitFloat() + Random.randomFloat(0.5f, 1.5f) * t;
      if (WallBeside(cell)) v += Random.randomFloat(0.5f, 1.5f);
      if (chosen < 0 || v > best) {
        best = v;
        chosen = i;
      }
    }
    if (chosen < 0) return false;
    const Vec centre = room->cells[chosen].pos();
    for (Int attempt = 0; attempt < 5; ++attempt) {
      const Vec point(centre.x + Random.randomFloat(-0.8f, 0.8f), centre.y, centre.z + Random.randomFloat(-0.8f, 0.8f));
      const Int pointRoom = roomIdAt(point);
      Vec end;
      // The point must lie in a room, and the path to it must end in that same room; a path cut
      // short elsewhere costs one of the five tries.
      if (pointRoom == -1 || !PathEnd(from, point, end) || roomIdAt(end) != pointRoom) continue;
      if (!FloorTiles.find(CellOf(point))) continue;
      action.setTarget(&virtualTargets.add(point));
      // The sphere's centre is raised 0.45 with a radius of 0.4, so it starts 0.05 above the
      // point. An object inside it fails the action at once, without trying another point.
      if (findObjectInSphere(point + Vec(0, 0.45f, 0), nullptr, String(), 0.4f)) {
        action.fail(String(u"Explore - Object in the way"));
        return false;
      }
      return true;
    }
    return false;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    Task *task = action.task.get();
    Room *room = task ? roomById(task->roomId) : nullptr;
    if (!owner || !room) return true;
    // Beside a wall, one time in three a lean is pushed and no wait is set here; otherwise the
    // guard faces the room's centre and waits 5 to 10.
    if (WallBeside(CellOf(OwnerPos(*owner))) && Random(3u) == 0) {
      StartOn(*owner, u"lean", true);
    } else {
      owner->turnTo(room->centre, 5);
      action.waitTimer = Random.randomFloat(5, 10);
    }
    return true;
  }
  Bool finish(Action &action) const override {
    dropOwnSpot(action);
    if (Character *owner = action.owner.get()) Reward(*this, *owner);
    if (Task *task = action.task.get()) {
      task->release();
      task->delay = 0;
    }
    return true;
  }
};

class Lean : public OwnSpotAction {
 public:
  String description(Action &action) const override { return Named(u"Lean: ", action); }
  // The spot it makes is its target only until its fail removes it: a lean never starts.
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.6f;
    Character *owner = action.owner.get();
    const CellKey cell = CellOf(OwnerPos(*owner));
    Memc<Wall *> walls = wallsAround(cell, -1);
    if (!walls.count()) return false;
    Wall *wall = walls[walls.count() > 1 ? Int(Random(UInt(walls.count() - 1))) : 0];
    Vec direction = wall->pos() - cell.pos();
    direction.normalize();
    // The spot lies 0.125 + 0.2 = 0.325 from the wall's position, back toward the cell's;
    // direction has length 1, so the factors are distances.
    action.setTarget(&virtualTargets.add(wall->pos() - direction * 0.125f - direction * 0.2f));
    return false;
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &action) const override {
    dropOwnSpot(action);
    return true;
  }
};

class KickOut : public ActionBase {
 public:
  String description(Action &action) const override { return Named(u"Kick Out: ", action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    // Full hands push a put-down on top, so it comes before the kick-out.
    if (owner->rightHand.key.is() || owner->leftHand.key.is()) StartOn(*owner, u"quickPutDown", true);
    if (Task *task = action.task.get()) action.setTarget(task->character.get());
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    if (Guest *guest = dynamic_cast<Guest *>(action.target.get())) guest->stopMove();
    if (TulObject *target = action.target.get()) owner->turnTo(target->pos(), 5);
    action.waitTimer = 2.5f;
    owner->customAnimTime = 0;
    action.animation = Anim::anim_kickOutGesture;
    return true;
  }
  Bool finish(Action &action) const override {
    // Cleared before the checks below, so the gesture ends even when the guest has gone.
    action.animation.zero();
    Character *owner = action.owner.get();
    Guest *guest = dynamic_cast<Guest *>(action.target.get());
    if (!owner || !guest) return true;
    const Worker *worker = asWorker(owner);
    switch (kickOutReaction(guest->drunkLevel, worker ? worker->level : 0, Random.unitFloat())) {
      case KICKOUT_FUSS: StartOn(*guest, u"guestFussUp", true); break;
      case KICKOUT_LEAVE:
        // The reason is written before guestLeave starts, so its begin can already read it.
        guest->leaveReason = u"kickedOut";
        StartOn(*guest, u"guestLeave", false);
        break;
      case KICKOUT_IGNORE: {
        if (asWorker(owner)) owner->setMood(String(u"Guest ignored command"), -5, 24);
        guest->stopMove();
        const ActionBase *kind = findAction(String(u"singleReaction"));
        if (kind) {
          // Done by hand, not through StartOn, because the animation in extra.id must be set
          // between setup and start.
          Action &reaction = guest->ai.pushAction();
          reaction.setup(*kind, *guest);
          reaction.extra.id = Anim::anim_ignoreCommand;
          reaction.start(true);
        }
        break;
      }
    }
    return true;
  }
};

Patrol patrolKind;
PatrolAuto patrolAutoKind;
Lean leanKind;
KickOut kickOutKind;
}  // namespace

// Splits 0 to 1 into fuss below a, ignore from a up to a + b, and leave from there on. Drunkenness
// 5 at level 1 gives a = 0.4 and b = 0.2, so r = 0.3 fusses, 0.5 ignores and 0.7 leaves.
KickOutReaction kickOutReaction(Flt drunkenness, Int guardLevel, Flt r) {
  Flt a = drunkenness > 2 ? (drunkenness - 1) * 0.1f : 0.1f;
  Flt b = 0.2f;
  // Each level above 1 takes 0.05 from both shares: at level 3 a guest of drunkenness 5 has a =
  // 0.3 and b = 0.1. Levels 0 and 1 give the same result, and a share of 0 or less can't come up.
  if (guardLevel > 0) {
    b = 0.2f - Flt(guardLevel - 1) * 0.05f;
    a -= Flt(guardLevel - 1) * 0.05f;
  }
  if (a > r) return KICKOUT_FUSS;
  if (r >= a + b) return KICKOUT_LEAVE;
  return KICKOUT_IGNORE;
}

void registerGuardActionKinds() {
  registerActionKind("Action_Patrol", patrolKind);
  registerActionKind("Action_PatrolAuto", patrolAutoKind);
  registerActionKind("Action_Lean", leanKind);
  registerActionKind("Action_KickOut", kickOutKind);
}
