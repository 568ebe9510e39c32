/*
 * Gives every action kind its default behaviour: the gate on beginning, the release of earlier
 * targets, failing, tool handling, time scaling and fetching of resources. The methods are const
 * and write only to the Action passed in, its owner and game-wide lists such as the orders,
 * because one prototype serves all running actions of its kind. Work that must come first, a
 * resource fetch or the carrying of a person, is pushed as a further Action on the owner's AI and
 * started at once. A kind overrides single slots and can still call the base version, as
 * OwnSpotAction does in its fail.
 */
#include "game/ai/actions/action_base.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/virtual_target.h"
#include "game/base/game_clock.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"

using namespace Ko;

// The two conditions are independent: an owner both dead and not awake needs a kind with both
// runsWhileDown and runsWhileInactive set.
Bool ActionBase::ownerGatePasses(const Character &owner) const {
  return (!owner.dead || runsWhileDown) && (owner.awake || runsWhileInactive);
}

String ActionBase::description(Action &) const { return String(u"none"); }

Bool ActionBase::begin(Action &action) const {
  Character *owner = action.owner.get();
  if (!owner) return false;
  if (!ownerGatePasses(*owner)) return false;
  if (dropsCarried) owner->dropCarried();
  action.walkToTarget = walksToTarget;
  // The early return leaves the owner's busy mark and held targets as they are. A kind with
  // keepsTargets set still reaches the release below when the run's own releaseTargets is set.
  if (keepsTargets && !action.releaseTargets) return true;
  owner->busy = 0;
  owner->releaseTargets(true);
  return true;
}

void ActionBase::cancel(Action &) const {}

Bool ActionBase::interrupt(Action &) const { return false; }

Bool ActionBase::reinit(Action &action) const {
  if (Character *owner = action.owner.get())
    owner->log(String(u"Reinit action ") + String(action.attempts) + u" :" + description(action));
  // A retry goes through the kind's own begin, so the owner gate is tested again and targets are
  // released again; an owner that went down meanwhile makes the retry return false.
  return begin(action);
}

void stuckForeverIfCutOff(Character &character) {
  // Already stuck: entering again would drop the fallback its own update just pushed.
  if (Equal(character.ai.state.currentKey, u"stuckForever")) return;
  if (character.portalsUnreachable()) character.ai.state.switchTo(String(u"stuckForever"), false);
}

void ActionBase::fail(Action &action) const {
  Character *owner = action.owner.get();
  if (owner) stuckForeverIfCutOff(*owner);
  if (owner) owner->log(String(u"Action failed:") + description(action));
  action.finished = 1;
  if (Task *task = action.task.get()) task->release();
}

void ActionBase::onStarted(Action &action) const {
  Character *owner = action.owner.get();
  if (!owner) return;
  // The tool in hand survives only if this kind names the same one; a kind without a tool name has
  // any held tool put away.
  const String tool = heldToolKey(*owner);
  // An empty tool name counts as another tool.
  if (tool.is() && (!toolName.is() || !Equal(tool, toolName))) putAwayHeld(*owner);
  if (owner->isCarryingPerson()) {
    const ActionBase *carry = findAction(String(u"carryBody"));
    if (carry) {
      Action &next = owner->ai.pushAction();
      next.setup(*carry, *owner);
      next.start(false);
    }
  }
}

// The order lives in the global list, and the action gets a reference to it. Only a guest owner is
// linked with it both ways; for other owners the order's guest stays unset.
Order *ActionBase::createOrder(Action &action) const {
  Order &order = orderList.New();
  order.id.makeNew();
  order.status = OrderStatus::Taken;
  order.name = u"Test";
  order.time = Flt(gameClock.totalHours);
  Character *owner = action.owner.get();
  if (Guest *guest = asGuest(owner)) {
    order.guest.set(owner);
    guest->order.set(&order);
  }
  action.extra.order.set(&order);
  return &order;
}

void ActionBase::onTimeout(Action &) const {}

Int ActionBase::rollCritical(Action &action) const {
  Worker *worker = dynamic_cast<Worker *>(action.owner.get());
  if (!worker) return 0;
  Flt r = Random.randomFloat(0, 100);
  Flt L = Flt(worker->level), M = worker->moodSum, k = worker->qualityFactor();
  if (r < (10 - L - 0.1f * M) / k) {
    onCriticalFail(action);
    return -1;
  }
  if (r > k * (10 - (0.1f * M + L))) {
    onCriticalSuccess(action);
    return 1;
  }
  return 0;
}

Flt ActionBase::scaleDuration(Character &character, Flt seconds) const {
  Worker *worker = dynamic_cast<Worker *>(&character);
  if (!worker) return seconds;
  Flt M = worker->moodSum, L = Flt(worker->level);
  Flt s = worker->speedFactor();
  // The factor equals (1 - 0.01 * M) * (1 - 0.05 * L) / s, so mood and level shorten the time
  // independently. With M = 10, L = 4 and s = 1 it is 0.9 * 0.8 = 0.72, and 100 seconds become 72.
  return seconds * (1 - 0.01f * M - (0.05f * L - 0.0005f * M * L)) / s;
}

void ActionBase::addExperience(Character &character, Int points) const {
  Worker *worker = dynamic_cast<Worker *>(&character);
  if (!worker) return;
  worker->addExperience(points, false);
}

void ActionBase::onCriticalSuccess(Action &action) const {
  if (Character *owner = action.owner.get()) owner->moods.New().set(String(u"crticSucces"), 2, 5, CacheRef<Image>());
}

void ActionBase::onCriticalFail(Action &action) const {
  if (Character *owner = action.owner.get()) owner->moods.New().set(String(u"crticFail"), -3, 5, CacheRef<Image>());
}

Bool ActionBase::timeLimitPassed(const Action &action) const {
  // A start or limit of 0 means no limit is armed. The end moment itself still counts as in time:
  // start 1000 and limit 50 give true only above 1050.
  return action.timeLimitStart > 0 && action.timeLimit > 0 &&
         gameClock.timeUnits > Dbl(action.timeLimitStart) + Dbl(action.timeLimit);
}

// True means the resource is held or its fetch has started, so a caller cannot take it as being in
// hand yet. The amount is passed to the fetch and plays no part in the first test.
Bool ActionBase::requireResource(Action &action, const String &resource, Int amount, Int number2) const {
  Character *owner = action.owner.get();
  if (!owner) return false;
  if (holdsResource(*owner, resource)) return true;
  const ActionBase *fetch = findAction(String(u"takeRes"));
  if (!fetch) return false;
  Action &next = owner->ai.pushAction();
  next.setup(*fetch, *owner);
  // The extra fields are filled before start, so the fetch has its resource and amounts when it
  // begins.
  next.extra.name = resource;
  next.extra.index = amount;
  next.extra.number = number2;
  return next.start(true);
}

Bool UnbuiltAction::perform(Action &action) const {
  String line = String(u"Action not built: ") + String8(className);
  WriteLogLine(line);
  if (Character *owner = action.owner.get()) owner->log(line);
  return false;
}

Bool UnbuiltAction::finish(Action &) const { return true; }

void dropOwnSpot(Action &action) {
  if (VirtualTarget *spot = dynamic_cast<VirtualTarget *>(action.target.get())) {
    // The name is taken first because the target reference is cleared before the spot is removed,
    // and the removal goes by name.
    const String name = spot->name;
    action.setTarget(nullptr);
    virtualTargets.remove(name);
  }
}
