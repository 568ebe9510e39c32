// Attacking the opponent, carrying a body to its drop area, dying, and dropping a body at once.
#include "game/ai/actions/body_actions.h"

#include <cmath>
#include <cstring>

#include "content/asset_ids.h"
#include "engine/graphics/animation.h"
#include "engine/graphics/skel_anim.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/fighting_module.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/room.h"

using namespace Ko;
namespace Anim = AssetIds::Animation;

namespace {
Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

// A body made in the editor may lack an animation: it then keeps its pose.
void PlayIfBound(Character &c, const UID &animation, Flt duration) {
  if (c.skeleton.skeleton && animation.valid() && c.skeleton.findSkelAnim(animation))
    c.playAnimation(animation, duration, false);
}

// The registry's row wins over the class found by name, and without either no task is posted. The
// link is made both ways, task to body and body to task; DieAction::begin undoes both sides when
// it clears a character's tasks.
void PostPickup(Character &body) {
  const TaskBase *const *kind = taskRegistry.find(String(u"pickupBody"));
  const TaskBase *proto = kind ? *kind : findTaskClass("Task_PickupBody");
  if (!proto) return;
  Task &task = taskManager.post(*proto);
  task.character.set(&body);
  body.tasks.New().set(&task);
}

// Sets only the default state, not the current one: a guest without a room (-1) will be leaving,
// one with a room goes back to "rent". A body that is no guest keeps its default.
void GuestDefaultAfterCarry(Character &body) {
  if (Guest *g = asGuest(&body)) g->setDefaultState(String(g->rentedRoom == -1 ? u"leavingGuest" : u"rent"));
}

// The horizontal way the carried animation's "Root" track ends from where the bone is now.
Flt RootShift(const Character &body) {
  // The result is a difference of two horizontal lengths, not a direction. If the last key is at x
  // 0.3, z 0.4 and the bone now at x 0, z 0.1, it is 0.5 - 0.1 = 0.4. Without an animation or a
  // "Root" track with position keys it is 0, and the body stays where it is.
  const SkelAnim *binding = body.animSet.custom;
  const Animation *anim = binding ? binding->animation : nullptr;
  if (!anim) return 0;
  for (Int i = 0; i < anim->bones.count(); ++i) {
    const AnimBone &bone = anim->bones[i];
    // strcasecmp returns 0 on a match, so this passes over bones with another name as well as a
    // "Root" track without keys, whose last key could not be read below.
    if (strcasecmp(bone.name, "Root") || !bone.keys.positions.count()) continue;
    const Vec &last = bone.keys.positions[bone.keys.positions.count() - 1].v;
    Flt now = 0;
    const Int at = body.skeleton.findBone("Root");
    // If the skeleton has no such bone, now stays 0 and the full length of the last key is the
    // shift.
    if (at >= 0 && at < body.skeleton.bones.count()) {
      const Vec &p = body.skeleton.bones[at].pos;
      now = std::sqrt(p.x * p.x + p.z * p.z);
    }
    return std::sqrt(last.x * last.x + last.z * last.z) - now;
  }
  return 0;
}

// The opponent is read anew from the owner's fighting module in each step, because the fight can
// change or end between begin, perform and finish. The blow itself falls in finish, after the
// approach and the turn.
class AttackAction : public ActionBase {
 public:
  String description(Action &action) const override {
    const Character *target = dynamic_cast<const Character *>(action.target.get());
    return target ? String(u"Attacking ") + target->name() : String(u"Attacking Unknow");
  }
  Bool begin(Action &action) const override {
    action.reach = 0.7f;
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    FightingModule *module = owner ? owner->fightingModule() : nullptr;
    if (!module) return false;
    FightingModule *opponent = module->opponent.get();
    // Whatever target the action came with is replaced or cleared, so begin succeeds only with an
    // opponent that has a character.
    if (Character *target = opponent ? opponent->ownerChr() : nullptr) action.setTarget(target);
    else action.target.clear();
    return action.target.valid();
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    FightingModule *module = owner ? owner->fightingModule() : nullptr;
    FightingModule *opponent = module ? module->opponent.get() : nullptr;
    // An opponent whose current fight is missing or no longer active is not attacked.
    if (!opponent || !opponent->current || !opponent->current->active) return false;
    Character *target = opponent->ownerChr();
    if (!target) {
      action.fail(String(u"Missing target"));
      return false;
    }
    action.setTarget(target);
    owner->releaseTargets(true);
    owner->turnTo(PosOf(*target), 5);
    owner->customAnimTime = 0;
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    FightingModule *module = owner ? owner->fightingModule() : nullptr;
    FightingModule *opponent = module ? module->opponent.get() : nullptr;
    // A fight that ended in the meantime is no failure: the action finishes without a blow.
    if (!opponent || !opponent->current || !opponent->current->active || !opponent->ownerChr()) return true;
    if (!action.target.valid() || !module->attacks.count()) return true;
    // The draw runs from 0 to count - 1; the test for an empty attack list just above has to come
    // first, as there would be nothing to draw from.
    FightingAttack &entry = module->attacks[Int(Random(UInt(module->attacks.count())))];
    module->animation.play(*owner, entry.animation, false);
    if (module->currentActive()) module->current->tryInterrupt(module->attacking, &entry);
    return true;
  }
  // Only the owner stops; no failure line.
  void fail(Action &action) const override {
    Character *owner = action.owner.get();
    if (FightingModule *module = owner ? owner->fightingModule() : nullptr) module->stopOwner();
    action.finished = 1;
  }
};

// Carries owner->carriedPerson to a random spot, plays the putting down there and then unlinks the
// two. Each step looks the body up again and stops if the link is gone.
class CarryBodyAction : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Carrying Body"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.reach = 0.4f;
    Character *owner = action.owner.get();
    Character *body = owner ? owner->carriedPerson.get() : nullptr;
    if (!body) return false;
    // The dead go to the far area, the unconscious to the near one.
    const Vec at = body->dead ? Vec(-4 + Random.randomFloat(-1, 1), 0, -9 + Random.randomFloat(-1, 1))
                              : Vec(Random.randomFloat(-2, 2), 0, -4 + Random.randomFloat(-2, 2));
    action.setTarget(&virtualTargets.add(at));
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    Character *body = owner ? owner->carriedPerson.get() : nullptr;
    if (!body) return false;
    const Matrix m = owner->matrix();
    // A point up to one unit ahead of the carrier and up to one to either side. Both characters
    // turn to this same point, so their paired animations line up.
    const Vec aim = m.pos + m.z * Random.randomFloat(0, 1) + m.x * Random.randomFloat(-1, 1);
    owner->turnTo(aim, 5);
    body->turnTo(aim, 5);
    PlayIfBound(*owner, Anim::body_carry, 0);
    PlayIfBound(*body, Anim::body_carried, 0);
    action.waitTimer = 2.4f;
    owner->controller.actor.group(GROUP_CHARACTER_BUSY);
    // While it is being put down the body neither collides nor answers rays and is not driven by
    // physics. finish has to reverse all four settings.
    body->controller.actor.collision(false).ray(false).kinematic(true).sleep(true);
    // The task is closed as soon as the putting down starts, not when it ends.
    if (Task *task = action.task.get()) {
      task->finished = 1;
      task->blocked = 1;
    }
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    Character *body = owner ? owner->carriedPerson.get() : nullptr;
    if (!body) return true;
    body->ai.state.partner.clear();
    owner->carriedPerson.clear();
    owner->controller.actor.group(GROUP_CHARACTER);
    body->controller.actor.collision(true).ray(true).kinematic(false).sleep(false);
    if (body->skeleton.skeleton) {
      // Measured before the state switch below, while the body's custom animation is still the one
      // the shift is meant for. The body then moves along its own z axis, so that it lies where
      // the animation left it.
      const Flt shift = RootShift(*body);
      Matrix m = body->matrix();
      m.pos += m.z * shift;
      body->matrix(m);
    }
    body->ai.state.switchTo(String(u"passedOut"), true);
    GuestDefaultAfterCarry(*body);
    // Set after switchTo, so it overrides whatever animation the new state brought along.
    body->ai.state.animation = Anim::body_lying;
    if (Guest *g = asGuest(body)) g->tenantEntries.clear();
    return true;
  }
};

// begin cuts the dying character loose from seat, tasks and needs, perform plays the death, and
// finish leaves a dead body with a pickup task.
class DieAction : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Dying "); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character *owner = action.owner.get();
    // The kind keeps its targets; this run lets go of the seat and the used object itself.
    if (owner->usedObject.get() || owner->slot) {
      action.releaseTargets = 1;
      owner->releaseTargets(true);
    }
    owner->dead = 1;
    // Workers busy with this character are stopped first, because they are reached through its
    // tasks, which the next loop closes and the clear below drops. Both walks run backwards, since
    // failing an action may shorten the lists.
    for (Int i = owner->tasks.count() - 1; i >= 0; --i) {
      Task *task = owner->tasks[i].get();
      Character *worker = task ? task->assignedWorker.get() : nullptr;
      if (!worker) continue;
      for (Int k = worker->ai.actions.count() - 1; k >= 0; --k)
        if (worker->ai.actions[k].target.get() == static_cast<TulObject *>(owner))
          worker->ai.actions[k].fail(String(u"Target is dead"));
    }
    for (Int i = owner->tasks.count() - 1; i >= 0; --i)
      if (Task *task = owner->tasks[i].get()) {
        // The task can outlive this list, so its link to the character is cut and it is marked
        // finished before the list is emptied.
        task->character.clear();
        task->finished = 1;
      }
    owner->needs.clear();
    owner->tasks.clear();
    action.animation.zero();
    owner->stopMove();
    return true;
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return false;
    owner->stopMove();
    owner->path.clear();
    action.animation = Anim::body_dying;
    action.waitTimer = 4.0f;
    PlayIfBound(*owner, Anim::body_dying, 0.5f);
    // Stains appear only for a death marked "Bleed" and only if the owner is in a known room; a
    // negative room number is not looked up.
    if (Equal(action.extra.text, u"Bleed", true))
      if (Room *room = owner->room >= 0 ? Rooms.find(owner->room) : nullptr)
        room->spawnStains(1, Matrix(PosOf(*owner)), 3, 1, 0.7f, 2);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    if (!owner) return true;
    owner->controller.actor.group(GROUP_CHARACTER_BUSY);
    owner->ai.state.switchTo(String(u"dead"), false);
    // This action goes with the others.
    owner->ai.cancelAllActions(true);
    PostPickup(*owner);
    return true;
  }
};

// The carrier lets go on the spot, without a walk to a drop area. Unlike CarryBodyAction, finish
// posts a new pickup task, because the body still has to be taken away.
class DropBodyAction : public ActionBase {
 public:
  String description(Action &) const override { return String(u"Dropping body"); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    return action.owner.get()->carriedPerson.valid();
  }
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    Character *body = owner ? owner->carriedPerson.get() : nullptr;
    if (!body) return false;
    PlayIfBound(*owner, Anim::body_drop, 0.5f);
    PlayIfBound(*body, Anim::body_dropped, 0.5f);
    action.waitTimer = 2.4f;
    owner->controller.actor.group(GROUP_CHARACTER_BUSY);
    return true;
  }
  Bool finish(Action &action) const override {
    Character *owner = action.owner.get();
    Character *body = owner ? owner->carriedPerson.get() : nullptr;
    if (!body) return false;
    body->ai.state.partner.clear();
    owner->carriedPerson.clear();
    owner->controller.actor.group(GROUP_CHARACTER);
    PostPickup(*body);
    body->ai.state.switchTo(String(u"passedOut"), true);
    GuestDefaultAfterCarry(*body);
    body->controller.actor.collision(true).ray(true).kinematic(false).sleep(false);
    // The body stays in the busy group while the carrier returns to the normal one.
    body->controller.actor.group(GROUP_CHARACTER_BUSY);
    if (asGuest(body)) body->needs.clear();
    return true;
  }
};

// These objects are registered by reference and shared by all runs, so they hold no state of their
// own.
AttackAction attack;
CarryBodyAction carryBody;
DieAction die;
DropBodyAction dropBody;
}  // namespace

void registerBodyActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_Attack", attack);
  registerActionKind("Action_CarryBody", carryBody);
  registerActionKind("Action_Die", die);
  registerActionKind("Action_DropBodyImmediate", dropBody);
}
