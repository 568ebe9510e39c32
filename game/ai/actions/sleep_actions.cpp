/*
 * Carries a character through a night in a staff-room bed and up again, and also holds a one-clip
 * idle and the departure of a dismissed character. Going to sleep claims a bed in begin, lays the
 * body on it in onTimeout and hands over to the "sleeping" state in finish, leaving the side of
 * the bed in that state's value. A hold on a bed lives in two places, the bed's users list and the
 * owner's usedObject, and the two have to be kept in step. One object of each kind serves every
 * character, so what belongs to a single run is kept in its Action.
 */
#include "game/ai/actions/sleep_actions.h"

#include "content/asset_ids.h"
#include "game/characters/character_status.h"
#include "engine/graphics/animation.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/requirements.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }
// The divisor for clip times and waits below: at a pace of 2 a wait of 3.4 becomes 1.7.
Flt Pace(const Character &owner) { return owner.speedProduct(false); }

// Null when the body has no skeleton, the id is not valid or the skeleton lacks the clip, so the
// result must be tested before use.
SkelAnim *Clip(const Character &owner, const UID &animation) {
  return owner.skeleton.skeleton && animation.valid() ? owner.skeleton.findSkelAnim(animation) : nullptr;
}
// A body without the clip stays as it is rather than ending the program.
void Play(Character &owner, const UID &animation, Flt duration) {
  if (Clip(owner, animation)) owner.playAnimation(animation, duration, false);
}

// Appends without looking for an entry of the same owner, so outside begin it is called only on an
// empty list.
void AddUser(GameObject &bed, Character &owner) { bed.users.New().set(&owner); }

// The owner's entries go, and those of characters gone since.
void LetGo(GameObject &bed, const Character *owner) {
  // Backwards, so that a removal does not shift the entries still to be visited.
  for (Int i = bed.users.count() - 1; i >= 0; --i) {
    const Character *user = bed.users[i].get();
    if (!user || user == owner) bed.users.remove(i, true);
  }
}

// True only when the list has entries and none is the owner's. An empty bed gives false, as does
// one where the owner is listed beside others; an entry whose character is gone still counts as a
// hold.
Bool HeldByAnother(const GameObject &bed, const Character &owner) {
  for (Int i = 0; i < bed.users.count(); ++i)
    if (bed.users[i].get() == &owner) return false;
  return bed.users.count() > 0;
}

void RemoveSpentRequirement(Action &action, Character &owner) {
  removeRequirement(owner, action.requirement, action.requirementId);
}

class GoSleep : public ActionBase {
 public:
  String description(Action &action) const override {
    TulObject *bed = action.target.get();
    GameObject *object = dynamic_cast<GameObject *>(bed);
    return object ? String(u"Going Sleep ") + object->name() : String(u"Going Sleep ");
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 1.1f;
    const ObjectGroup &group = ObjectGroups::group(String(u"Beds"));
    // An empty group ends here without the mood below, which is for beds that exist but are out of
    // use for this owner or not in a staff room.
    if (!group.objects.count()) return false;
    Memc<GameObject *> beds;
    // A bed whose room is not found is passed over like one without staff access.
    for (Int i = group.objects.count() - 1; i >= 0; --i)
      if (GameObject *bed = group.objects[i].get(); bed && bed->canBeUsedBy(&owner))
        if (const Room *room = Rooms.find(bed->roomId()); room && room->access == ROOM_STAFF) beds.New() = bed;
    if (!beds.count()) {
      // A mood already there only gets its 24 back, so repeated failures do not stack the -10.
      if (Mood *mood = owner.findMood(String(u"cantSleep"))) mood->timeLeft = 24;
      else owner.moods.New().set(String(u"cantSleep"), -10, 24, CacheRef<Image>());
      return false;
    }
    // The draw gives 0 to count - 1, and the list is known to have entries here.
    GameObject *bed = beds[Int(Random(UInt(beds.count())))];
    action.setTarget(bed);
    // Claimed before the walk, so that perform finds the owner in the list on arrival. An
    // interrupted walk has to undo both this entry and usedObject.
    AddUser(*bed, owner);
    owner.usedObject.set(bed);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    GameObject *bed = dynamic_cast<GameObject *>(action.target.get());
    if (!bed) return false;
    // The first entry decides. One whose character is gone also ends the attempt, while an empty
    // list lets it go on and is filled again below.
    if (bed->users.count()) {
      Character *first = bed->users[0].get();
      if (!first || !Equal(first->name(), owner.name(), true)) return false;  // taken
    }
    const Flt pace = Pace(owner);
    // Two timers run side by side: this limit leads to onTimeout, where the body is laid down, and
    // the wait of 3.4 / pace set below leads to finish. That leaves 3 / pace for lying down; at
    // pace 2 the limit is 0.2 and the wait 1.7.
    action.timeLimit = 0.4f / pace;
    action.timeLimitStart = Flt(gameClock.timeUnits);
    owner.stopMove();
    if (!bed->users.count()) AddUser(*bed, owner);
    owner.controller.actor.group(10);
    owner.turnTo(bed->pos(), 5);
    const Vec x = bed->matrix().x;
    // Side 1 when the owner is nearer to the bed's minus x side, else 0, also on a tie. With the
    // bed at x 0, an axis of length 1 and the owner at x -2, the distances are 1 and 3, which
    // gives 1. onTimeout picks the clips by it and finish passes it to the sleeping state.
    action.extra.index = Dist(OwnerPos(owner), bed->pos() - x) < Dist(OwnerPos(owner), bed->pos() + x) ? 1 : 0;
    action.waitTimer = 3.4f / pace;
    return true;
  }
  void onTimeout(Action &action) const override {
    Character &owner = *action.owner.get();
    GameObject *bed = dynamic_cast<GameObject *>(action.target.get());
    if (!bed) return;
    owner.usedObject.set(bed);
    // The list may have been emptied since perform, so the claim is renewed, but only when nobody
    // is in it.
    if (!bed->users.count()) AddUser(*bed, owner);
    const Vec at = bed->pos();
    // Only x and z come from the bed; the height is the owner's own, raised by 0.1.
    owner.pos(Vec(at.x, OwnerPos(owner).y + 0.1f, at.z));
    owner.customAnimTime = 0;
    const Bool side = action.extra.index == 1;
    action.animation = owner.male ? (side ? Anim::sleep_lieDownMale1 : Anim::sleep_lieDownMale0)
                                  : (side ? Anim::sleep_lieDownFemale1 : Anim::sleep_lieDownFemale0);
    Play(owner, action.animation, -1);
    const Flt pace = Pace(owner);
    const Bool vedeta = bed->inGroup(String(u"vedetaBeds"));
    // The side matters only to beds outside vedetaBeds. The 3 / pace matches what remains of the
    // wait once the time limit has passed.
    bed->playAnimation(vedeta ? 1.0f : side ? 6.5f : 12.2f, 3 / pace, !vedeta);
    bed->animSpeed = pace;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    // Sleep in a bed treats every sickness.
    for (Int i = 0; i < owner.sicknesses.count(); ++i) owner.sicknesses[i].medicated = 1;
    action.animation.zero();
    // A bed another took meanwhile is his: the walker does not lie down beside him.
    if (GameObject *bed = dynamic_cast<GameObject *>(action.target.get()); bed && HeldByAnother(*bed, owner)) {
      owner.log(String(u"Bed taken: ") + bed->name());
      if (owner.usedObject.get() == bed) owner.usedObject.clear();
      // Ends as finished and not as failed, before the state switch: the owner keeps his present
      // state and the requirement is not removed.
      return true;
    }
    // Switched first, so that the side and the bed are written into the state just entered.
    owner.ai.state.switchTo(String(u"sleeping"), false);
    owner.ai.state.value.set(action.extra.index);
    if (GameObject *bed = dynamic_cast<GameObject *>(action.target.get())) {
      owner.ai.state.object.set(bed);
      if (bed->inGroup(String(u"beds"))) bed->playRange(0.1f, 6.5f, 8 / gameClock.rate);
      // An empty list passes the check for another's hold, so a claim lost on the way is made good
      // here.
      if (!bed->users.count()) {
        AddUser(*bed, owner);
        owner.usedObject.set(bed);
      }
      spawnSleepEffect(owner, *bed);
      owner.stopMove();
      RemoveSpentRequirement(action, owner);
      bed->updateLook();
    } else {
      // Without a bed the owner is in the sleeping state all the same, and the requirement is
      // spent.
      owner.stopMove();
      RemoveSpentRequirement(action, owner);
    }
    return true;
  }
  Bool interrupt(Action &action) const override { return interruptWalkToBed(action); }
  void fail(Action &action) const override {
    // Both holds are dealt with before the base fail: the owner's used object first, then entries
    // of his still in the bed's list.
    if (Character *owner = action.owner.get()) owner->leaveUsedObject(false);
    freeSleepBed(action);
    ActionBase::fail(action);
  }
};

// Puts the owner on the virtual target kept in extra.other; with none there he stays where he is.
// A completed rise lifts him by 0.1, a cancelled one by nothing.
void BackToMark(Action &action, Flt raise) {
  Character *owner = action.owner.get();
  if (!owner) return;
  if (VirtualTarget *mark = dynamic_cast<VirtualTarget *>(action.extra.other.get()))
    owner->pos(mark->pos() + Vec(0, raise, 0));
}

void RefreshBed(Action &action) {
  if (GameObject *bed = dynamic_cast<GameObject *>(action.target.get())) bed->updateLook();
}

class GetOutOfBed : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Getting out of bed "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.owner.get()->controller.actor.group(10);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.customAnimTime = 0;
    const Flt pace = Pace(owner);
    // Has to be the side he lay down on, by the same numbering as in GoSleep, because both his
    // clip and the bed's animation are chosen by it.
    const Bool side = action.extra.index == 1;
    action.animation = owner.male ? (side ? Anim::sleep_getUpMale1 : Anim::sleep_getUpMale0)
                                  : (side ? Anim::sleep_getUpFemale1 : Anim::sleep_getUpFemale0);
    Play(owner, action.animation, -1);
    if (GameObject *bed = dynamic_cast<GameObject *>(action.target.get())) {
      // Only these beds get a time limit. Their animation takes 1.5 / pace, half of the wait, and
      // onTimeout then refreshes the look without waiting for finish.
      if (bed->inGroup(String(u"vedetaBeds"))) {
        bed->playAnimation(0, 1.5f / pace, true);
        action.timeLimit = 1.5f / pace;
        action.timeLimitStart = Flt(gameClock.timeUnits);
      } else {
        bed->playAnimation(side ? 15.16f : 9.6f, 3 / pace, false);
      }
      bed->animSpeed = pace;
      // Given back as the rise begins, so the bed's list is free of the owner while his clip still
      // runs.
      LetGo(*bed, &owner);
    }
    action.waitTimer = 3 / pace;
    return true;
  }
  void onTimeout(Action &action) const override { RefreshBed(action); }
  Bool finish(Action &action) const override {
    RefreshBed(action);
    BackToMark(action, 0.1f);
    action.animation.zero();
    if (Character *owner = action.owner.get()) owner->controller.actor.group(1);
    return true;
  }
  // Can come before perform has let go of the bed, so the hold is dropped here too; a second
  // release finds no entry and changes nothing.
  void cancel(Action &action) const override {
    freeSleepBed(action);
    RefreshBed(action);
    BackToMark(action, 0);
  }
  void fail(Action &action) const override { cancel(action); }
};

class DoNothing : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Do Nothing"); }
  Bool perform(Action &action) const override {
    static const UID idles[8] = {Anim::sleep_idle1, Anim::sleep_idle2, Anim::sleep_idle3, Anim::sleep_idle4,
                                 Anim::sleep_idle5, Anim::sleep_idle6, Anim::sleep_idle7, Anim::sleep_idle8};
    Character &owner = *action.owner.get();
    action.animation = idles[Random(8u)];
    Play(owner, action.animation, 0.5f);
    const SkelAnim *clip = Clip(owner, action.animation);
    // SkelAnimDuration may itself be null. Without it, or without the clip on this body, the wait
    // is 0.
    action.waitTimer = clip && SkelAnimDuration ? SkelAnimDuration(*clip) : 0.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    return true;
  }
};

class Fired : public ActionBase {
 public:
  String description(Action &action) const override {
    const TulObject *portal = action.target.get();
    const Vec at = portal ? portal->pos() : Vec();
    return String(u"Fired ") + String(at.x) + u", " + String(at.y) + u", " + String(at.z);
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // The portal drawn here is where the owner walks; perform has nothing to add, and the removal
    // waits for finish.
    action.setTarget(randomSpawnPortal());
    taskManager.removeFinished();
    return true;
  }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    // Done before the removal mark, so that the card does not go on showing a worker who is
    // leaving. With either hook null the step is skipped.
    if (Worker *worker = asWorker(owner))
      if (sleepActionHooks.shownOnWorkerCard && sleepActionHooks.shownOnWorkerCard(*worker) &&
          sleepActionHooks.hideWorkerCard)
        sleepActionHooks.hideWorkerCard();
    // Marked for removal as a script's ChrRemove marks it.
    if (Guest *guest = asGuest(owner)) removeGuest(*guest);
    else if (Worker *worker = asWorker(owner)) worker->removalPending = 1;
    return true;
  }
};

GoSleep goSleep;
GetOutOfBed getOutOfBed;
DoNothing doNothing;
Fired fired;
}  // namespace

// The owner lets go of his own hold only: another may lie in the bed already.
void spawnSleepEffect(Character &sleeper, GameObject &bed) {
  spawnOwnedEffect(AssetIds::Object::effect_sleep, sleeper.pos() + Vec(0, 1.2f, 0), bed);
}

// Clears the bed's side only; the owner's usedObject is the caller's to clear. Without an owner
// just the entries of gone characters are removed.
void freeSleepBed(Action &action) {
  if (GameObject *bed = dynamic_cast<GameObject *>(action.target.get())) LetGo(*bed, action.owner.get());
}

// The answer is false in either case. A target that is no GameObject leaves the owner's usedObject
// alone.
bool interruptWalkToBed(Action &action) {
  if (dynamic_cast<GameObject *>(action.target.get())) {
    freeSleepBed(action);
    if (Character *owner = action.owner.get()) owner->usedObject.clear();
  }
  return false;
}

void registerSleepActionKinds() {
  static Bool done = false;
  // Later calls end here, so the kinds are registered once however often this is called.
  if (done) return;
  done = true;
  registerActionKind("Action_GoSleep", goSleep);
  registerActionKind("Action_GetOutOfBed", getOutOfBed);
  registerActionKind("Action_DoNothing", doNothing);
  registerActionKind("ActionGeust_Fired", fired);
}
