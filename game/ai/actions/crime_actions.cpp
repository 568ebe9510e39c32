#include "game/ai/actions/crime_actions.h"

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;

// The collision groups: a lying character is passable, a standing one is not.
constexpr Int LyingGroup = 10, StandingGroup = 1;

String Named(const Char *withTarget, const Char *without, Action &action) {
  const TulObject *target = action.target.get();
  return target ? String(withTarget) + target->name() : String(without);
}

void TurnToTarget(Action &action, Character &owner) {
  if (TulObject *target = action.target.get()) owner.turnTo(target->pos(), 5);
}

// The action animation: the Action keeps what plays, from its start.
void AnimationOn(Action &action, Character &owner, const UID &animation) {
  owner.customAnimTime = 0;
  action.animation = animation;
}

// A new Action of the key on top of the character's list, aimed at the target, and started.
Bool StartOn(Character &who, const Char *key, TulObject *target) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) return false;
  Action &next = who.ai.pushAction();
  next.setup(*kind, who);
  next.setTarget(target);
  return next.start(true);
}

class CriminalCaught : public ActionBase {
 public:
  String description(Action &action) const override {
    return Named(u"Kicking criminal out ", u"Kick out criminal: ", action);
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &guard = *action.owner.get();
    guard.running = 1;
    // Hands free first: the put-down lies above the chase.
    if (guard.carried.valid()) StartOn(guard, u"quickPutDown", nullptr);
    if (Guest *criminal = asGuest(dynamic_cast<Character *>(action.target.get())))
      StartOn(*criminal, u"BeingCaught", &guard);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &guard = *action.owner.get();
    guard.running = 1;
    TurnToTarget(action, guard);
    AnimationOn(action, guard, Anim::crime_catch);
    if (Guest *criminal = asGuest(dynamic_cast<Character *>(action.target.get()))) {
      // What the criminal was doing ends with its own clean-up, so no seat, spot or task stays
      // claimed by it.
      criminal->ai.cancelAllActions(true);
      criminal->dropCarried();
      // Started bottom first: knocked down, then up, then away.
      StartOn(*criminal, u"guestFlee", &guard);
      StartOn(*criminal, u"CriminalGettingUp", &guard);
      StartOn(*criminal, u"CriminalKnockedOut", &guard);
    }
    action.waitTimer = 1.8f;
    return true;
  }
  Bool finish(Action &action) const override {
    if (Character *guard = action.owner.get()) guard->running = 0;
    action.animation.zero();
    return true;
  }
};

class CriminalKnockedDown : public ActionBase {
 public:
  String description(Action &action) const override {
    return Named(u"Being knocked out ", u"Being knocked out: ", action);
  }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    action.owner.get()->controller.actor.group(LyingGroup);
    return true;
  }
  Bool perform(Action &action) const override {
    Character &owner = *action.owner.get();
    TurnToTarget(action, owner);
    action.waitTimer = 3.5f;
    AnimationOn(action, owner, Anim::crime_knockedDown);
    return true;
  }
  Bool finish(Action &action) const override {
    action.animation.zero();
    return true;
  }
};

class CriminalWaitForGettingCaught : public ActionBase {
 public:
  String description(Action &action) const override { return Named(u"Being caught ", u"Being caught: ", action); }
  Bool begin(Action &action) const override {
    if (!ActionBase::begin(action)) return false;
    Character &owner = *action.owner.get();
    owner.sneaking = 0;
    TurnToTarget(action, owner);
    return true;
  }
  Bool perform(Action &action) const override {
    TurnToTarget(action, *action.owner.get());
    action.waitTimer = 0;
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

CriminalCaught criminalCaught;
CriminalGettingUp criminalGettingUp;
CriminalKnockedDown criminalKnockedDown;
CriminalWaitForGettingCaught criminalWaitForGettingCaught;
}  // namespace

String CriminalGettingUp::description(Action &action) const { return Named(u"Getting up ", u"Getting up: ", action); }

Bool CriminalGettingUp::begin(Action &action) const {
  if (!ActionBase::begin(action)) return false;
  action.owner.get()->controller.actor.group(StandingGroup);
  return true;
}

Bool CriminalGettingUp::perform(Action &action) const {
  Character &owner = *action.owner.get();
  // Begun before the knock-down that lay on top of it, so standing up is what brings the body
  // back into the standing group.
  owner.controller.actor.group(StandingGroup);
  action.waitTimer = 2.5f;
  AnimationOn(action, owner, Anim::crime_getUp);
  return true;
}

Bool CriminalGettingUp::finish(Action &action) const {
  action.animation.zero();
  return true;
}

void registerCrimeActionKinds() {
  static Bool done = false;
  if (done) return;
  done = true;
  registerActionKind("Action_CriminalCaught", criminalCaught);
  registerActionKind("Action_CriminalGettingUp", criminalGettingUp);
  registerActionKind("Action_CriminalKnockedDown", criminalKnockedDown);
  registerActionKind("Action_CriminalWaitForGettingCaught", criminalWaitForGettingCaught);
}
