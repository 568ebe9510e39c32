// A drunk character passes out: whatever was being done for it fails, its tasks end and a guest
// becomes a "pickupBody" task; it gets up again when its passed-out state ends; a worker lifts
// the body and hands over to carrying it.
#include "game/ai/actions/pass_out_actions.h"

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/fighting_module.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

// Looks the clip up before playing it: a body without a skeleton, or without this clip, keeps the
// pose it has.
void PlayIfBound(Character &c, const UID &animation) {
  if (c.skeleton.skeleton && animation.valid() && c.skeleton.findSkelAnim(animation)) c.playAnimation(animation, 0, true);
}
// Unlike in PlayIfBound, a failed lookup has an effect here: the idle pointer becomes null and the
// earlier idle clip is not kept.
void IdleIfBound(Character &c, const UID &animation) {
  c.animSet.idle = c.skeleton.skeleton && animation.valid() ? c.skeleton.findSkelAnim(animation) : nullptr;
}

void SwitchState(Character &c, const Char *state) {
  c.ai.state.switchTo(String(state), false);
}

class PassOut : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Passing out "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    if (Task *task = action.task.get()) {
      if (GameObject *object = task->object.get())
        action.setTarget(object);
      else
        action.target.clear();
    }
    // The workers busy for the character give up what they do for it.
    for (Int i = 0; i < owner->tasks.count(); ++i) {
      Task *task = owner->tasks[i].get();
      Character *worker = task ? task->assignedWorker.get() : nullptr;
      if (!worker) continue;
      // Goes from the last action to the first, so the indexes still to come stay valid should a
      // fail handler drop its entry.
      for (Int k = worker->ai.actions.count() - 1; k >= 0; --k) {
        Action &other = worker->ai.actions[k];
        if (other.owner.get() == owner || other.target.get() == owner) other.fail(String(u"Target is dead"));
      }
    }
    // Has to follow the loop above, which finds the workers through these same tasks. Each task
    // lets go of the character before it counts as finished.
    for (Int i = 0; i < owner->tasks.count(); ++i)
      if (Task *task = owner->tasks[i].get()) {
        task->character.clear();
        task->finished = 1;
      }
    owner->tasks.clear();
    action.animation.zero();
    owner->stopMove();
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    owner->customAnimTime = 0;
    action.waitTimer = 4;
    action.animation = owner->occupiesSlotOf(String()) ? Anim::drink_passOutSeated : Anim::drink_passOutFloor;
    owner->awake = 0;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    action.animation.zero();
    // Emptied a second time, since tasks may have been added during the wait after begin; the
    // pickup task then starts a fresh list.
    owner->tasks.clear();
    if (asGuest(owner)) {
      // The registered row wins and the class lookup is the fallback. With neither, no task is
      // posted, yet the state still changes below.
      const TaskBase *const *kind = taskRegistry.find(String(u"pickupBody"));
      const TaskBase *proto = kind ? *kind : findTaskClass("Task_PickupBody");
      if (proto) {
        Task &task = taskManager.post(*proto);
        // Linked both ways: the task leads a worker to the body, and the owner's list lets begin
        // find that worker if the character passes out again.
        task.character.set(owner);
        owner->tasks.New().set(&task);
      }
    }
    SwitchState(*owner, u"passedOut");
    return true;
  }
};

class PassOutGettingUp : public ActionBase {
 public:
  String description(Action &action) const override {
    const TulObject *target = action.target.get();
    return target ? String(u"Getting up ") + target->name() : String(u"Getting up: ");
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    // Takes back the busy group that PickupPerson::onTimeout gives a lifted body.
    action.owner.get()->controller.actor.group(GROUP_CHARACTER);
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    owner->customAnimTime = 0;
    if (!action.extra.id.valid()) {
      action.animation = Anim::drink_getUp;
    } else {
      // The yaw turns a quarter circle (pi/2) from where it was, while the pitch is set outright:
      // a yaw of 0.5 becomes about 2.07, whatever the pitch was before.
      owner->yaw += 1.5707964f;
      owner->pitch = 1.5707964f;
      action.animation = action.extra.id;
    }
    action.waitTimer = 7;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    action.animation.zero();
    // A body that was carried still has the idle set in PickupPerson::finish, so the ordinary one
    // is put back before the default state takes over.
    IdleIfBound(*owner, Anim::character_idle);
    owner->ai.state.switchToDefault(false);
    return true;
  }
};

class PickupPerson : public ActionBase {
 public:
  String description(Action &) const override { return String(u"pickupPerson "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.6f;
    Character *owner = action.owner.get();
    Task *task = action.task.get();
    // A worker carries one person at a time, and without a task there is nobody to lift.
    if (!task || owner->carriedPerson.valid()) return false;
    Character *person = task->character.get();
    if (!person) return false;
    action.setTarget(person);
    if (FightingModule *module = person->fightingModule()) module->stopFight();
    return true;
  }
  Bool perform(Action &action) const override {
    Task *task = action.task.get();
    Character *person = task ? task->character.get() : nullptr;
    if (!action.target.valid() || !person) return false;
    if (FightingModule *module = person->fightingModule()) module->opponent.clear();
    // Two timers are set: the short limit leads to onTimeout, where the lift is shown, and
    // waitTimer holds the action open until finish.
    action.timeLimitStart = Flt(gameClock.timeUnits);
    action.timeLimit = 0.3f;
    action.waitTimer = 2.7f;
    return true;
  }
  void onTimeout(Action &action) const override {
    Character *owner = action.owner.get();
    Task *task = action.task.get();
    Character *person = task ? task->character.get() : nullptr;
    if (!owner || !person) return;
    // Worker and body share one spot, the worker facing along the body's z axis, and both
    // animation clocks are zeroed, so that the two clips fit together and run in step.
    owner->pos(PosOf(*person));
    owner->turnTo(PosOf(*person) + person->matrix().z * 4, 5);
    owner->customAnimTime = person->customAnimTime = 0;
    action.animation = Anim::body_lifting;
    PlayIfBound(*person, Anim::body_lifted);
    owner->controller.actor.group(GROUP_CHARACTER_BUSY);
    person->controller.actor.group(GROUP_CHARACTER_BUSY);
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    Task *task = action.task.get();
    Character *person = task ? task->character.get() : nullptr;
    if (!owner || !person) return true;
    SwitchState(*person, u"carried");
    owner->carriedPerson.set(person);
    owner->controller.actor.group(GROUP_CHARACTER);
    IdleIfBound(*person, Anim::body_carried);
    action.animation.zero();
    // The carrying waits under the actions above this one.
    const ActionBase *carry = findAction(String(u"carryBody"));
    if (!carry) return true;
    // With three actions in the list the new one goes to index 1, with one or two to index 0. From
    // the insertion on, `action` is left alone, since its entry may have moved; `task` was read
    // earlier.
    const Int n = owner->ai.actions.count();
    Action &next = owner->ai.actions.insertNew(n < 2 ? 0 : n - 2);
    next.setup(*carry, *owner);
    next.setTask(task);
    next.start(false);
    return true;
  }
  void cancel(Action &action) const override { LetGo(action); }
  // Marks the action finished itself, because the base class's fail is not called.
  void fail(Action &action) const override {
    LetGo(action);
    action.finished = 1;
  }

 private:
  // Only the animation clock is reset: `carriedPerson` and the "carried" state are set in finish,
  // so an action broken off before that has not touched them.
  static void LetGo(Action &action) {
    Task *task = action.task.get();
    if (Character *person = task ? task->character.get() : nullptr) person->customAnimTime = 0;
  }
};

// One object per kind serves all characters, so whatever belongs to a single run has to be kept in
// the Action.
PassOut passOutKind;
PassOutGettingUp passOutGettingUpKind;
PickupPerson pickupPersonKind;
}  // namespace

void registerPassOutActionKinds() {
  registerActionKind("Action_PassOut", passOutKind);
  registerActionKind("Action_PassOutGettingUp", passOutGettingUpKind);
  registerActionKind("Action_PickupPerson", pickupPersonKind);
}
