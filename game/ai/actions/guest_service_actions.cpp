/*
 * Runs a toilet visit, a smoke at a seat, the wait for a bath and the bath itself. In each kind
 * begin looks for what is needed, perform starts the visible part and its side effects, and finish
 * settles the result. The bath takes two kinds: WaitForBath reserves one and posts its
 * preparation, and TakeBath expects to be started with the bath as its target. Reservations are
 * written on both the object and the character, so each use has to be matched by a release on both
 * sides.
 */
#include "game/ai/actions/guest_service_actions.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/sound/sound_record.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/world_shows.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec OwnerPos(const Character &owner) { return static_cast<const TulObject &>(owner).pos(); }

// Does not reset the animation time, so callers that need the clip to start at its beginning set
// it to zero first.
void Play(Character &owner, const UID &animation) {
  if (owner.skeleton.skeleton && animation.valid() && owner.skeleton.findSkelAnim(animation))
    owner.playAnimation(animation, -1, false);
}

void Use(Character &owner, GameObject &object) {
  object.users.New().set(&owner);
  owner.usedObject.set(&object);
}

// The group's objects the owner can use now, from the last to the first; one of them at random.
GameObject *RandomUsable(const Char *groupName, Character &owner) {
  const ObjectGroup &group = ObjectGroups::group(String(groupName));
  Memc<GameObject *> usable;
  for (Int i = group.objects.count() - 1; i >= 0; --i)
    if (GameObject *o = group.objects[i].get(); o && o->canBeUsedBy(&owner)) usable.New() = o;
  // Null when nothing is usable, which also keeps the draw from a count of zero. Nothing is
  // reserved here; that is up to the caller.
  return usable.count() ? usable[Int(Random(UInt(usable.count())))] : nullptr;
}

// Leaves the used object and frees a target object of every user.
void Release(Action &action) {
  // The two halves are tested separately, so a lost owner does not keep the target from being
  // freed, nor the other way round.
  if (Character *owner = action.owner.get()) owner->leaveUsedObject(false);
  if (GameObject *o = dynamic_cast<GameObject *>(action.target.get())) o->users.clear();
}

void Satisfy(Action &action) {
  if (Need *need = servedNeed(action)) need->satisfied = 1;
}

// The outhouse is reserved in begin, dirtied and perhaps paid for in perform, and freed in finish
// or fail.
class Toilet : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Need to use toilet"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.reach = 0.8f;
    if (GameObject *outhouse = RandomUsable(u"outhouse", owner)) {
      action.setTarget(outhouse);
      Use(owner, *outhouse);
      return true;
    }
    action.fail(String(u"Action Game - no toilet objects in tavern"));
    // The group's chance is how often its members shrug the missing outhouse off.
    if (Guest *guest = asGuest(&owner)) guest->mayGain(String(u"noToilet"), true);
    return false;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    action.waitTimer = duration * Random.randomFloat(1, 2);
    // One visit in three takes three times as long. A duration of 10 gives 10 to 20, and in the
    // long case 30 to 60.
    if (Random(3u) == 0) action.waitTimer *= 3;
    GameObject *outhouse = dynamic_cast<GameObject *>(action.target.get());
    // With the outhouse gone the visit still lasts its time, but leaves no dirt and brings no fee.
    if (!outhouse) return true;
    Varible &dirt = outhouse->var(String(u"dirtness"));
    // Each visit adds 5 to 40 to what is there, with no upper limit at this place. The look is
    // updated only after the new value is stored.
    dirt.set(dirt.asFloat() + Flt(Random(5, 40)));
    outhouse->updateLook();
    outhouse->resetAnimation();
    // A kinematic actor is not pushed about by collisions, so the guest can be placed right at the
    // outhouse. finish has to switch this off again.
    owner.controller.actor.kinematic(true);
    Vec z = outhouse->matrix().z;
    // Dropping the height and normalizing keeps the step below level and exactly 0.05 long,
    // however the outhouse is tilted or scaled.
    z.y = 0;
    z.normalize();
    owner.pos(outhouse->pos() + z * 0.05f);
    owner.customAnimTime = 0;
    Play(owner, Anim::guest_toilet);
    owner.turnTo(Vec(0.5f * z.x, 0, 0.5f * z.z), 5);
    Guest *guest = asGuest(&owner);
    // The fee is taken as the visit starts, and only from a guest with a valid resident, because
    // the 10 gold is booked under that resident's social group.
    if (tavernState.outhouseFeeUnlocked && guest && guest->validResident()) {
      tavernState.addGold(10, IncomeKind::Other, guest->validResident()->socialGroup);
      SoundPlay(AssetIds::Sound::guestToiletFee, OwnerPos(owner), 30, 1.0f);
      queueStrip(AssetIds::Image::bubble_toiletFee, 12, 12, false, OwnerPos(owner) + Vec(0, 1.5f, 0));
    }
    return true;
  }
  Bool finish(Action &action) const override {
    Character &owner = *action.owner.get();
    owner.leaveUsedObject(false);
    owner.controller.actor.kinematic(false);
    GameObject *outhouse = dynamic_cast<GameObject *>(action.target.get());
    if (outhouse) {
      outhouse->animSpeed = 1;
      outhouse->users.clear();
    }
    // A tenant's need is set to 40, not raised by it, so frequent visits do not add up.
    if (Guest *guest = asGuest(&owner); guest && guest->rentedRoom > 0)
      if (Need *toilet = guest->requirements.find(String(u"Toilet"))) toilet->weight = 40;
    if (TulObject *target = action.target.get()) owner.turnTo(target->pos(), 5);
    Satisfy(action);
    return true;
  }
  void fail(Action &action) const override {
    Release(action);
    ActionBase::fail(action);
  }
};

// Guests and workers can both smoke. A missing seat is looked for by a pushed search, and the wish
// counts as served at the end even if none was found.
class Smoke : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Smoking"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    action.setTarget(nullptr);
    if (owner.occupiesSlotOf(String())) return true;
    const ActionBase *search = findAction(String(u"guestFindPlace"));
    // Returns true with or without the search; perform decides by the seat alone.
    if (search) {
      Action &next = owner.ai.pushAction();
      next.setup(*search, owner);
      next.start(true);
    }
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    // No seat means no clip, no smoke and no change of state, but the action still runs on to
    // finish.
    if (!owner.occupiesSlotOf(String())) return true;
    owner.chat.add(String(u"smoke"));
    owner.customAnimTime = 0;
    Play(owner, Anim::guest_smoke);
    owner.ai.state.switchTo(String(u"smokingGuest"), false);
    // The smoke rises over the seated smoker, who owns it.
    CacheRef<Object> smoke(AssetIds::Object::effect_guestSmoke);
    // The effect is created only if its asset could be loaded; the rest of the smoke does not
    // depend on it.
    if (smoke) effectList.New().createOwned(*smoke, OwnerPos(owner) + Vec(0, 1.2f, 0), &owner);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    // A guest only has its need marked here and keeps its state. The test of the current state
    // leaves alone a worker who has been switched to something else in the meantime.
    if (asGuest(owner)) {
      Satisfy(action);
    } else if (owner && Equal(owner->ai.state.currentKey, u"smokingGuest")) {
      // A worker's pipe is a pause in its own state, which nothing else would end: up from the
      // seat and back to it.
      owner->releaseTargets(true);
      CharacterState &state = owner->ai.state;
      // Kept as a copy because the switch below may change previousKey. If that key is empty or is
      // smokingGuest itself, as after two smokes in a row, the worker goes to working and does not
      // get stuck smoking.
      const String back = state.previousKey.is() && !Equal(state.previousKey, u"smokingGuest") ? state.previousKey
                                                                                                 : String(u"working");
      state.switchTo(back, false);
    }
    return true;
  }
};

class WaitForBath : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Waiting for Bath"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    // Held in a local until the state has been switched, and only then reserved.
    GameObject *bath = RandomUsable(u"Baths", owner);
    if (!bath) {
      action.fail(String(u"No baths"));
      return false;
    }
    // The state switch leaves the used object, so it comes first and the reservation holds.
    owner.ai.state.switchTo(String(u"waitingGuest"), false);
    // The bath is kept aside, so the guest waits where its starter sent it.
    action.extra.other.set(bath);
    Use(owner, *bath);
    // The task carries both guest and bath, so whoever prepares it knows which bath and for whom.
    // Without the task class the bath stays reserved but no preparation is posted.
    if (const TaskBase *prepare = findTaskClass("Task_PrepareBath")) {
      Task &task = taskManager.post(*prepare);
      task.character.set(&owner);
      task.object.set(bath);
      owner.tasks.New().set(&task);
    }
    return true;
  }
  // Succeeds, so one wish reserves one bath and posts one preparation.
  Bool perform(Action &action) const override {
    action.owner.get()->ai.activityValue = -1;
    return true;
  }
  // The need is not marked here, since the guest has only asked for the bath; TakeBath does that
  // once it is over.
  Bool finish(Action &) const override { return true; }
  // begin sets no target, so giving the bath back rests on the owner leaving its used object. The
  // need is then marked as done although no bath was taken.
  void fail(Action &action) const override {
    Release(action);
    if (Guest *guest = asGuest(action.owner.get())) guest->markNeedDone(String(u"Bath"));
    ActionBase::fail(action);
  }
};

// Looks for no bath of its own: without a GameObject already set as the target, begin refuses.
class TakeBath : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Taking Bath"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    GameObject *bath = dynamic_cast<GameObject *>(action.target.get());
    if (!bath) return false;
    Use(*action.owner.get(), *bath);
    return true;
  }
  Bool perform(Action &action) const override {
    action.owner.get()->ai.activityValue = 5.0f;
    return true;
  }
  Bool finish(Action &action) const override {
    Satisfy(action);
    return true;
  }
};

Toilet toilet;
Smoke smoke;
WaitForBath waitForBath;
TakeBath takeBath;
}  // namespace

// Safe to call repeatedly, as the flag is set on the first call and later ones return at once.
void registerGuestServiceActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("ActionGeust_Toilet", toilet);
  registerActionKind("ActionGeust_Smoke", smoke);
  registerActionKind("ActionGeust_WaitForBath", waitForBath);
  registerActionKind("ActionGeust_TakeBath", takeBath);
}
