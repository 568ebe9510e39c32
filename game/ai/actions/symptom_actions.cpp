/*
 * Plays out what sickness and mishaps do to a character: a toilet break, a sneeze, vomiting, a
 * startle, a single given clip and disgust at a stain. begin settles the target, perform sets the
 * pose and the wait, and finish ends the run. The toilet break, the sneeze and the startle also
 * release the owner's used object on finish and on fail, and on finish mark the need they served
 * as satisfied. The startle can be forced from outside through reactToBreaking, which clears the
 * character's other actions first.
 */
#include "game/ai/actions/symptom_actions.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skel_anim.h"
#include "engine/math/random.h"
#include "engine/world/object.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/characters/character.h"
#include "game/characters/worker_state_hooks.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

// Null when the body has no skeleton, the id is not valid or the skeleton lacks the clip.
const SkelAnim *Bound(const Character &c, const UID &animation) {
  return c.skeleton.skeleton && animation.valid() ? c.skeleton.findSkelAnim(animation) : nullptr;
}

// A body made in the editor may lack the animation: it then keeps its pose.
void Play(Character &c, const UID &animation) {
  if (Bound(c, animation)) c.playAnimation(animation, 0.5f, false);
}

// Sets the action's pose without playing anything. The sneeze and the startle leave it at that;
// vomiting, the single reaction and the stain call Play afterwards.
void PoseOn(Action &action, Character &owner, const UID &animation) {
  owner.customAnimTime = 0;
  action.animation = animation;
}

void Satisfy(Action &action) {
  // An action need not serve a need; then there is nothing to mark.
  if (Need *need = servedNeed(action)) need->satisfied = 1;
}

void ReleaseUsed(Character &owner) {
  // The object's side goes first, because usedObject is the way to reach it. An owner who uses
  // nothing passes through unchanged.
  if (GameObject *used = owner.usedObject.get()) used->removeUser(owner);
  owner.usedObject.clear();
}

// The finish of the sneeze and the startle: the pose ends, the object goes, the need is met.
void UserRelease(Action &action) {
  action.animation.zero();
  if (Character *owner = action.owner.get()) ReleaseUsed(*owner);
  Satisfy(action);
}

// The fail of the three: the object goes before the base fail, so it keeps no stale user.
void ReleaseAndFail(const ActionBase &kind, Action &action) {
  if (Character *owner = action.owner.get()) ReleaseUsed(*owner);
  // The qualified name runs the base version. A plain kind.fail would come back here through the
  // override and never end.
  kind.ActionBase::fail(action);
}

// The sneeze and the startle happen where the owner stands.
Bool SelfTargetBegin(const ActionBase &kind, Action &action) {
  if (!kind.ActionBase::begin(action)) return false;
  action.reach = 0.8f;
  // With the owner as his own target the distance is zero, so the reach is met without a walk.
  action.setTarget(action.owner.get());
  return true;
}

// Null both for an empty group and when the owner may use none of its objects.
GameObject *RandomUsable(const Char *groupName, Character &owner) {
  const ObjectGroup &group = ObjectGroups::group(String(groupName));
  Memc<GameObject *> usable;
  for (Int i = group.objects.count() - 1; i >= 0; --i)
    if (GameObject *o = group.objects[i].get(); o && o->canBeUsedBy(&owner)) usable.New() = o;
  return usable.count() ? usable[Int(Random(UInt(usable.count())))] : nullptr;
}

// Asks whether any outhouse exists, not whether one is free: outhouses that are all in use still
// count.
Bool NoOuthouses() { return ObjectGroups::count(String(u"outhouse")) == 0; }

class SicknessToiletBreak : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Need to use toilet"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.8f;
    Character &owner = *action.owner.get();
    if (GameObject *outhouse = RandomUsable(u"outhouse", owner)) {
      action.setTarget(outhouse);
      // Claimed before the walk, in the outhouse's list and on the owner; ReleaseUsed later undoes
      // both.
      outhouse->users.New().set(&owner);
      owner.usedObject.set(outhouse);
      return true;
    }
    // Reached when no outhouse is usable, whether none exists or the owner may not use those there
    // are.
    action.setTarget(ObjectGroups::random(String(u"removable")));
    // With nowhere to go the symptom is waited out on the spot.
    if (!action.target.valid()) action.walkToTarget = 0;
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    // A duration of 2 gives a wait between 6 and 10.
    action.waitTimer = duration * Random.randomFloat(3, 5);
    // The mood is for a tavern with no outhouse at all and not for one where they are just busy.
    if (NoOuthouses()) {
      owner->setMood(String(u"No outhouse"), -3, 6);
      return true;
    }
    GameObject *outhouse = dynamic_cast<GameObject *>(action.target.get());
    if (!outhouse) return true;
    // Set before the body is moved into the outhouse below, so that collisions do not push it back
    // out.
    owner->controller.actor.kinematic(true);
    Varible &dirt = outhouse->var(String(u"dirtness"));
    dirt.set(dirt.asFloat() + Flt(Random(20, 40)));
    outhouse->updateLook();
    outhouse->resetAnimation();
    Vec facing = outhouse->matrix().z;
    // Flattened before it is measured, so a tilted outhouse does not tilt the direction. If
    // nothing is left, normalizing is skipped and the owner keeps his yaw.
    facing.y = 0;
    if (facing.length() > 0) {
      facing.normalize();
      // Facing the way the outhouse faces.
      owner->yaw = std::atan2(facing.z, facing.x) - PiHalf;
    }
    owner->pos(outhouse->pos() + facing * 0.05f);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    // Only a worker in the workingSick state reports the symptom as done; guests and workers in
    // other states go straight on.
    if (Worker *worker = asWorker(owner); worker && Equal(worker->ai.state.currentKey, u"workingSick", true))
      symptomDone(*worker);
    owner->controller.actor.kinematic(false);
    if (Task *task = action.task.get()) task->release();
    GameObject *outhouse = dynamic_cast<GameObject *>(action.target.get());
    if (outhouse && !NoOuthouses()) outhouse->animSpeed = 1;
    action.animation.zero();
    ReleaseUsed(*owner);
    if (const TulObject *target = action.target.get()) owner->turnTo(target->pos(), 5);
    Satisfy(action);
    return true;
  }
  void fail(Action &action) const override { ReleaseAndFail(*this, action); }
};

class Sneeze : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Need to sneeze"); }
  Bool begin(Action &action) const override { return SelfTargetBegin(*this, action); }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    // One to two times the duration, so a duration of 3 waits between 3 and 6.
    action.waitTimer = duration * Random.randomFloat(1, 2);
    PoseOn(action, *owner, owner->male ? Anim::symptom_sneezeMale : Anim::symptom_sneezeFemale);
    return true;
  }
  Bool finish(Action &action) const override {
    UserRelease(action);
    return true;
  }
  void fail(Action &action) const override { ReleaseAndFail(*this, action); }
};

class Vomit : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Vomiting"); }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    // The limit leads to onTimeout, where the stains and the effect are made while the pose is
    // still held by the wait below.
    action.timeLimit = 3;
    action.timeLimitStart = Flt(gameClock.timeUnits);
    const UID pose = owner->occupiesSlotOf(String()) ? Anim::symptom_vomitSeated : Anim::symptom_vomitStanding;
    PoseOn(action, *owner, pose);
    Play(*owner, pose);
    action.waitTimer = 16;
    return true;
  }
  void onTimeout(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return;
    const Matrix m = owner->matrix();
    // A room of -1 means the owner is in none. Then no stains are made, but the effect still
    // follows.
    if (Room *room = owner->room == -1 ? nullptr : Rooms.find(owner->room))
      room->spawnStains(2, m, 3, 0, 0.6f, 1);
    CacheRef<Object> asset(AssetIds::Object::effect_vomit);
    // Checked after the stains, so a missing asset costs only the effect.
    if (!asset) return;
    // The effect starts in front of the body and above its feet: an owner at (2, 0, 3) with unit
    // axis z along (0, 0, 1) gives (2, 0.5, 3.35).
    effectList.New().createAt(*asset, PosOf(*owner) + m.z * 0.35f + Vec(0, 0.5f, 0), 1, 0.1f, m.y, m.z, true);
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    return true;
  }
};

class ReactToDestruction : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Something broke!"); }
  Bool begin(Action &action) const override { return SelfTargetBegin(*this, action); }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    action.waitTimer = duration;
    PoseOn(action, *owner, Anim::symptom_startled);
    return true;
  }
  Bool finish(Action &action) const override {
    UserRelease(action);
    return true;
  }
  void fail(Action &action) const override { ReleaseAndFail(*this, action); }
};

class SingleReaction : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Single reaction"); }
  // The clip comes with the action in extra.id, so whoever creates the action must fill it in
  // before the start.
  Bool begin(Action &action) const override { return ActionBase::begin(action) && action.extra.id.valid(); }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    PoseOn(action, *owner, action.extra.id);
    Play(*owner, action.extra.id);
    const SkelAnim *clip = Bound(*owner, action.extra.id);
    // The wait is the clip's own length; a body that lacks the clip waits 0.
    action.waitTimer = clip && clip->animation ? clip->animation->duration : 0;
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    return true;
  }
};

class SteppedOnStain : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Stepped on stain "); }
  Bool begin(Action &action) const override { return ActionBase::begin(action) && action.target.valid(); }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    PoseOn(action, *owner, Anim::symptom_disgust);
    Play(*owner, Anim::symptom_disgust);
    // A whole number up to 3, with 0 among them, so the wait can be none at all.
    action.waitTimer = Flt(Random(0, 3));
    // The target is checked again because it may have gone since begin; the pose has been set by
    // then either way.
    return action.target.valid();
  }
  Bool finish(Action &) const override { return true; }
};

SicknessToiletBreak sicknessToiletKind;
Sneeze sneezeKind;
Vomit vomitKind;
ReactToDestruction reactToDestructionKind;
SingleReaction singleReactionKind;
SteppedOnStain steppedOnStainKind;
}  // namespace

void reactToBreaking(Character &character) {
  // The other actions and the walk end first, so the character is stopped even when no kind is
  // found below.
  character.ai.cancelAllActions(true);
  character.stopMove();
  // The lookup uses the row's name, which differs from the kind's name given at registration.
  const ActionBase *kind = findAction(String(u"reactToDestruction"));
  if (!kind) return;
  Action &reaction = character.ai.pushAction();
  // The new action needs its kind and owner from setup before start can run it.
  reaction.setup(*kind, character);
  reaction.start(true);
}

void registerSymptomActionKinds() {
  registerActionKind("Action_SicknessToiletBreak", sicknessToiletKind);
  registerActionKind("Action_Sneeze", sneezeKind);
  registerActionKind("Action_Vomit", vomitKind);
  registerActionKind("Action_ReactToDestruction", reactToDestructionKind);
  registerActionKind("Action_SingleReaction", singleReactionKind);
  registerActionKind("Action_SteppedOnStain", steppedOnStainKind);
}
