// The fighting module: set-up, opponents, blows, will and fear, the fight animation and getting
// up; the nine fighting states; and the module's record.
#include "game/ai/fighting_module.h"

#include <algorithm>

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/graphics/skeleton.h"
#include "engine/io/file.h"
#include "engine/math/mesh_link.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/record_io.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_hooks.h"
#include "game/base/part_assets.h"
#include "game/base/random_sounds.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::GetId;
using AIRecord::Put;

namespace {
namespace Ids = AssetIds::Animation;
const Char ModuleTag[] = u"fightingModule";
const Char AttackTag[] = u"attack";
const Char AnimationTag[] = u"fightingAnimation";
// Raise this together with a new branch in load. There, version 2 swaps will and fear, 3 adds the
// animation, 4 the state index, 5 statsRandomised, 6 the owner id, 7 the opponent id and 8 the
// module's own id.
constexpr Int ModuleVersion = 8;

Flt U(Flt a, Flt b) { return Random.randomFloat(a, b); }
Flt Clamp01(Flt v) { return std::min(1.0f, std::max(0.0f, v)); }
Vec PosOf(const Character &c) { return static_cast<const TulObject &>(c).pos(); }

// The registry key is tried first and the class name second. Callers still test the result for
// null and then skip the pickup task.
const TaskBase *PickupKind() {
  const TaskBase *const *kind = taskRegistry.find(String(u"pickupBody"));
  return kind ? *kind : findTaskClass("Task_PickupBody");
}

// Turns the custom animation slot back into an id, so it can be compared with animationIds.
// Without a custom animation or a skeleton the result is a default UID.
UID CurrentAnimationId(const Character &c) {
  if (!c.animSet.custom || !c.skeleton.skeleton) return UID();
  return c.skeleton.skeleton->skelAnims.idOf(c.animSet.custom);
}

struct Template {
  Int animation, count;
  Flt damageFactor, duration;
};
// ensureInitialised repeats each row count times, giving 4 + 3 + 2 + 1 = 10 attacks. An even pick
// from that list would draw the first attack four times in ten and the double-damage one once.
constexpr Template Templates[] = {
    {FightingModule::ANIM_ATTACK1, 4, 1.0f, 0.6f},
    {FightingModule::ANIM_ATTACK2, 3, 1.0f, 0.4f},
    {FightingModule::ANIM_ATTACK3, 2, 1.3f, 1.1f},
    {FightingModule::ANIM_ATTACK4, 1, 2.0f, 0.5f},
};
}  // namespace

Flt fightNow() { return Flt(gameClock.timeUnits); }

// References --------------------------------------------------------------------------------

void FightingModuleRef::set(FightingModule *module) {
  ptr = module;
  id = module ? module->id : UID();
}
// A reference holding only an id, as load leaves the opponent, has a null pointer and stays
// invalid until the next set. The id test also rejects a module whose id has changed since the
// reference was made.
Bool FightingModuleRef::valid() const { return ptr && id.valid() && ptr->id == id; }

// Attacks and the animation record ----------------------------------------------------------

Bool FightingAttack::save(File &f) const {
  Put(f, Int(1));
  Put(f, UID(animation));
  Put(f, count);
  Put(f, damageFactor);
  Put(f, duration);
  f.putStr(AttackTag);
  return f.ok;
}

Bool FightingAttack::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && version == 1) {
    animation = GetId(f);
    Get(f, count);
    Get(f, damageFactor);
    Get(f, duration);
  }
  return ReadEndTag(f, AttackTag);
}

void FightingAnimation::play(ChrBase &owner, const UID &id, Bool hold) {
  owner.fighting = 1;
  owner.blend.customWeight = 0;
  SkelAnim *binding = owner.skeleton.skeleton && id.valid() ? owner.skeleton.findSkelAnim(id) : nullptr;
  if (binding) owner.animSet.custom = binding;
  startTime = fightNow();
  animation = id;
  // Zero is how update recognises an animation without an end of its own, so a held one never asks
  // for its length.
  duration = hold ? 0.0f : (binding && SkelAnimDuration ? SkelAnimDuration(*binding) : 0.0f);
  active = 1;
  held = hold ? 1 : 0;
}

void FightingAnimation::reset() {
  animation.zero();
  startTime = duration = 0;
  active = held = frozen = 0;
}

void FightingAnimation::update(Character *owner, FightingModule &module) {
  if (!owner) return;
  if (duration == 0) {
    // With no timed animation running, an owner still showing the fall pose while the state is no
    // longer Down would lie there for good, so it is told to get up.
    if (owner->animSet.custom && CurrentAnimationId(*owner) == module.animationIds[FightingModule::ANIM_FALL] &&
        module.current != &module.down)
      module.getUp();
    return;
  }
  // A timed animation started at 100 with length 1.5 ends at the first update from 101.5 on.
  // Freezing puts that end off, and reset clears the freeze along with the rest.
  if (!frozen && fightNow() - startTime >= duration) {
    owner->fighting = 0;
    reset();
  }
}

// Used after loading: the record holds just the animation's id, so it is played again on the
// owner, provided the skeleton has it.
void FightingAnimation::relink(Character *owner) {
  if (owner && animation.valid()) {
    owner->fighting = 1;
    if (owner->skeleton.skeleton && owner->skeleton.findSkelAnim(animation)) owner->playAnimation(animation, 0.5f, false);
  }
  if (!owner || !owner->animSet.custom) return;
  const UID playing = CurrentAnimationId(*owner);
  // A timed animation still marked active is left for update to finish. Otherwise, a held one
  // included, the owner's fighting flag is dropped if the record's animation is the one playing.
  if (!playing.valid() || (active && duration != 0)) return;
  if (playing == animation) {
    owner->fighting = 0;
    reset();
  }
}

Bool FightingAnimation::save(File &f) const {
  Put(f, Int(2));
  Put(f, UID(animation));
  Put(f, startTime);
  Put(f, duration);
  Put(f, active);
  Put(f, held);
  f.putStr(AnimationTag);
  return f.ok;
}

Bool FightingAnimation::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && (version == 1 || version == 2)) {
    if (version == 2) animation = GetId(f);
    Get(f, startTime);
    Get(f, duration);
    Get(f, active);
    Get(f, held);
  }
  return ReadEndTag(f, AnimationTag);
}

// The states -----------------------------------------------------------------------------------

Character *FightingState::owner() const {
  FightingModule *m = mod();
  return m ? m->ownerChr() : nullptr;
}

// The module reference must be set before say, which reaches the owner through it. Derived states
// call this first and then set their own duration and flags. Entering again restamps enterTime, so
// the timeout starts over.
void FightingState::enter(FightingModule &m) {
  paused = 0;
  module.set(&m);
  enterTime = fightNow();
  setInterruptingStates();
  say();
}

// Duration 0 means no timeout and enterTime 0 means never entered. The comparison is strict: a
// dodge of length 1 entered at 100 is still on at exactly 101.
void FightingState::checkTimeout() {
  if (!paused && duration != 0 && enterTime != 0 && fightNow() - enterTime > duration) onTimeout();
}

// The timeout comes first and may move the module to another state, yet act still runs on this
// one. An act that depends on being current has to test that itself, as Attacking does.
void FightingState::tick() {
  if (paused || !owner()) return;
  checkTimeout();
  act();
}

// The list is filled by enter, so a state that was never entered refuses everything. Down,
// GettingUp, Fleeing and Ignore keep the empty default list and are left only by code that assigns
// current directly.
Bool FightingState::tryInterrupt(FightingState &next, FightingAttack *carried) {
  FightingModule *m = mod();
  if (!m || paused) return false;
  Bool listed = false;
  for (Int i = 0; i < interruptingStates.count() && !listed; ++i) listed = Equal(interruptingStates[i], next.key, true);
  if (!listed) return false;
  m->current = &next;
  // The attack has to be in place before enter, because Attacking takes its duration from it.
  if (carried) next.attack = carried;
  next.enter(*m);
  return true;
}

// Workers do not flee. For a guest, stopFight comes first because it makes None current; Fleeing
// set before it would be overwritten.
void FightingState::flee() {
  FightingModule *m = mod();
  Character *o = owner();
  if (!m || !o || asWorker(o)) return;
  m->stopFight();
  // With both at 0 a later decide does nothing: 0 is not below 0, no fight is on, and the gap is
  // under the joining threshold.
  m->will = m->fear = 0;
  restoreDefaultState();
  o->ai.state.switchTo(String(u"fleeingGuest"), false);
  m->current = &m->fleeing;
  m->fleeing.enter(*m);
}

// This changes just the default; the character stays in its present AI state until something
// switches it, as leave does right after.
void FightingState::restoreDefaultState() {
  Character *o = owner();
  if (Worker *w = asWorker(o))
    w->setDefaultState(String(w->sicknesses.count() ? u"workingSick" : u"working"));
  else if (Guest *g = asGuest(o))
    g->setDefaultState(String(g->rentedRoom < 0 ? u"wonderGuest" : u"rent"));
}

void FightingState::interruptedBy(std::initializer_list<const Char *> keys) {
  interruptingStates.clear();
  for (const Char *k : keys) interruptingStates.add(String(k));
}

void FightingState::sayOneIn(const Char *line, UInt n) {
  if (Random(n) != 0) return;
  if (Character *o = owner()) {
    o->chat.clear();
    o->chat.add(String(line));
  }
}

// During a fight the return state is Defending and outside one it is None, so a dodge or daze ends
// in the right place either way.
void FightingState::backToReturnState() {
  FightingModule *m = mod();
  if (!m) return;
  m->current = m->returnState;
  m->current->enter(*m);
}

// Guests and workers alike go into the AI state keyed fightingGuest before startFight clears their
// path of actions and resets the fight's values.
void FightingState::join() {
  FightingModule *m = mod();
  Character *o = owner();
  if (!m || !o) return;
  o->ai.state.switchTo(String(u"fightingGuest"), false);
  m->startFight();
}

void FightingState::leave() {
  Character *o = owner();
  if (!o) return;
  restoreDefaultState();
  o->ai.state.switchToDefault(false);
}

void FightingState_None::enter(FightingModule &m) {
  FightingState::enter(m);
  if (Character *o = owner()) o->controller.actor.group(GROUP_CHARACTER);
  active = 1;
  canAttack = 0;
  duration = 0;
}
// Same as enter but without touching the actor's collision group. setStateByIndex uses it for
// index 0, so applying that state leaves the group as it is.
void FightingState_None::reenter(FightingModule &m) {
  FightingState::enter(m);
  active = 1;
  canAttack = 0;
  duration = 0;
}
// Attacking and Down are missing on purpose of the rules below: a character outside a fight cannot
// be sent into a blow by throwAttack, and one beaten to zero endurance here is not knocked down;
// receiveHit then calls decide instead.
void FightingState_None::setInterruptingStates() {
  interruptedBy({u"fightingState_Dodging", u"fightingState_Dazed", u"fightingState_Fleeing", u"fightingState_GettingUp"});
}
// Workers of the guard group look for opponents even while no fight is on; others in this state
// wait for a hit or a decision to join.
void FightingState_None::act() {
  const Worker *w = asWorker(owner());
  if (w && Equal(w->professionGroup, u"guard")) mod()->findOpponent();
}

// This is the one state that sets canAttack, so attackTick starts new attacks only from here.
void FightingState_Defending::enter(FightingModule &m) {
  FightingState::enter(m);
  active = 1;
  canAttack = 1;
  duration = 0;
}
void FightingState_Defending::setInterruptingStates() {
  interruptedBy({u"fightingState_Dodging", u"fightingState_Dazed", u"fightingState_Down", u"fightingState_Attacking"});
}
void FightingState_Defending::act() { mod()->findOpponent(); }

void FightingState_Attacking::enter(FightingModule &m) {
  FightingState::enter(m);
  if (Character *o = owner()) o->controller.actor.group(GROUP_CHARACTER);
  active = 1;
  canAttack = 0;
  duration = attack ? attack->duration : 0.0f;
}
// Attacking is not in its own list, so a second throw cannot restart or replace a blow already
// under way.
void FightingState_Attacking::setInterruptingStates() {
  interruptedBy({u"fightingState_Dodging", u"fightingState_Dazed", u"fightingState_Down"});
}
// The blow lands at the end of the state, not at its start: attack 3 is thrown, 1.1 time units
// pass, and then strike runs. Being dazed or made to dodge before that cancels it, since the
// timeout belongs to a state no longer current.
void FightingState_Attacking::onTimeout() {
  FightingModule *m = mod();
  if (!m) return;
  if (attack) m->strike(attack);
  // The blow may have changed the state already; only a state still attacking goes back.
  if (m->current == this) backToReturnState();
}
void FightingState_Attacking::act() {
  // tick calls act after the timeout, when this state may already have been left, so the search is
  // made only if it is still current.
  if (FightingModule *m = mod(); m && m->current == this) m->findOpponent();
}

void FightingState_Dazed::enter(FightingModule &m) {
  FightingState::enter(m);
  active = 1;
  duration = m.dazeDuration;
  if (Character *o = owner()) m.animation.play(*o, m.animationIds[FightingModule::ANIM_DAMAGE], false);
}
// Dazed lists itself, so another hit restarts the daze and its animation. Down is not listed, so a
// fighter is not knocked down out of a daze.
void FightingState_Dazed::setInterruptingStates() {
  interruptedBy({u"fightingState_Dodging", u"fightingState_Dazed", u"fightingState_Attacking"});
}
// findOpponent calls this for a worker already in a fight as well. The test on returnState keeps
// startFight from resetting will, fear and endurance halfway through.
void FightingState_Dazed::joinFight() {
  if (FightingModule *m = mod(); m && m->returnState == &m->none) join();
}

void FightingState_Dodging::enter(FightingModule &m) {
  FightingState::enter(m);
  active = 1;
  duration = 1.0f;
  if (Character *o = owner()) m.animation.play(*o, m.animationIds[FightingModule::ANIM_DODGE], false);
}
void FightingState_Dodging::setInterruptingStates() {
  interruptedBy({u"fightingState_Dodging", u"fightingState_Dazed", u"fightingState_Attacking"});
}
void FightingState_Dodging::joinFight() {
  if (FightingModule *m = mod(); m && m->returnState == &m->none) join();
}

void FightingState_Down::enter(FightingModule &m) {
  FightingState::enter(m);
  Character *o = owner();
  if (o) {
    o->path.clear();
    o->controller.actor.group(GROUP_CHARACTER_BUSY);
    o->stopMove();
    o->ai.actions.clear();
    // The fighting AI state also becomes the default here, so falling back to the default leaves
    // the character in it while it lies down.
    if (!Equal(o->ai.state.currentKey, u"fightingGuest", true)) {
      o->ai.state.switchTo(String(u"fightingGuest"), false);
      o->setDefaultState(String(u"fightingGuest"));
    }
    o->awake = 0;
  }
  m.opponent.clear();
  fallSoundPlayed = 0;
  // Being inactive drops the fighter from activeOpponent, strike and throwAttack of others, so
  // nobody goes on beating a body on the floor.
  active = canAttack = 0;
  duration = U(30, 60);
  if (o) m.animation.play(*o, m.animationIds[FightingModule::ANIM_FALL], true);
  // Only a guest gets a pickup task; it keeps a reference to the task as well. GettingUp finishes
  // such tasks when the guest rises by itself.
  if (Guest *g = asGuest(o)) {
    if (const TaskBase *kind = PickupKind()) {
      Task &task = taskManager.post(*kind);
      task.character.set(g);
      g->tasks.New().set(&task);
    }
  }
}
void FightingState_Down::tick() {
  if (!mod()) return;
  Character *o = owner();
  // The sound waits until more than fallSoundDelay has passed since the fall began, 2 units by
  // default, and the flag, cleared on entry, makes it play once for each fall.
  if (!fallSoundPlayed && o && fightNow() - enterTime > fallSoundDelay) {
    fallSoundPlayed = 1;
    RandomSounds::fightDown(PosOf(*o));
  }
  // enter may have run with no owner bound, as it can while a record is loaded. The first tick
  // that finds an owner then sets the busy group.
  if (!groupSet && o) {
    o->controller.actor.group(GROUP_CHARACTER_BUSY);
    groupSet = 1;
  }
  FightingState::tick();
}
void FightingState_Down::onTimeout() {
  FightingModule *m = mod();
  if (!m) return;
  // Down lists no interrupting states, so tryInterrupt would refuse; the next state is assigned
  // directly.
  m->current = &m->gettingUp;
  m->gettingUp.enter(*m);
}

void FightingState_GettingUp::enter(FightingModule &m) {
  FightingState::enter(m);
  active = canAttack = 0;
  duration = 7.0f;
  Character *o = owner();
  if (!o) return;
  o->awake = 1;
  m.animation.play(*o, m.animationIds[FightingModule::ANIM_GETUP], false);
  if (const TaskBase *kind = PickupKind()) {
    ObjRef<Character> self;
    self.set(o);
    taskManager.finishTasksOf(*kind, self);
  }
}
void FightingState_GettingUp::onTimeout() {
  FightingModule *m = mod();
  if (!m) return;
  if (Character *o = owner()) o->controller.actor.group(GROUP_CHARACTER);
  // Endurance is refilled before the fighter returns, or the next hit would knock it down again at
  // once. decide comes last because GettingUp ignores flee, while the state returned to can act on
  // it.
  m->endurance = m->enduranceMax;
  backToReturnState();
  m->decide();
}

// An inactive state with no timeout: the guest can neither strike nor be chosen as an active
// opponent until startFight, stopFight or another direct change replaces it.
void FightingState_Fleeing::enter(FightingModule &m) {
  FightingState::enter(m);
  active = canAttack = 0;
  duration = 0;
}

void FightingState_Ignore::enter(FightingModule &m) {
  FightingState::enter(m);
  active = canAttack = 0;
  duration = 0;
}

// The module ----------------------------------------------------------------------------------

FightingModule::FightingModule() {
  // Every new module needs an id of its own, since FightingModuleRef compares ids to tell whether
  // it still points at the same module.
  id.makeNew();
  // The order must match the Anim enum, which is used to index animationIds.
  const UID ids[8] = {Ids::fight_fallDown, Ids::fight_takeDamage, Ids::fight_dodge, Ids::fight_attack1,
                      Ids::fight_attack2,  Ids::fight_attack3,    Ids::fight_attack4, Ids::fight_getUp};
  std::copy(ids, ids + 8, animationIds);
}

FightingModule::FightingModule(const FightingModule &other) { *this = other; }

FightingModule &FightingModule::operator=(const FightingModule &other) {
  if (this == &other) return *this;
  name = other.name;
  id = other.id;
  std::copy(other.animationIds, other.animationIds + 8, animationIds);
  down = other.down;
  dodging = other.dodging;
  gettingUp = other.gettingUp;
  defending = other.defending;
  attacking = other.attacking;
  dazed = other.dazed;
  none = other.none;
  fleeing = other.fleeing;
  ignore = other.ignore;
  attacks = other.attacks;
  // The copy's states belong to the copy, and carry its own attacks.
  for (Int slot = 0; slot < 9; ++slot) {
    FightingState &state = *stateAt(slot);
    // Without this the copied states would drive the original module. The carried attack is moved
    // over by position: one at index 3 of the other's list becomes index 3 of this list, and one
    // not found there becomes null.
    if (state.module.ptr == &other) state.module.ptr = this;
    const Int at = state.attack ? other.attacks.index(state.attack) : -1;
    state.attack = at >= 0 ? &attacks[at] : nullptr;
  }
  // The pointers refer to members of the other module, so they are translated through slot
  // numbers: its dodging is slot 2, which gives this module's own dodging.
  current = stateAt(other.slotOf(other.current));
  returnState = stateAt(other.slotOf(other.returnState));
  initialised = other.initialised;
  statsRandomised = other.statsRandomised;
  strength = other.strength;
  speed = other.speed;
  evasion = other.evasion;
  enduranceMax = other.enduranceMax;
  endurance = other.endurance;
  willReset = other.willReset;
  fearReset = other.fearReset;
  will = other.will;
  fear = other.fear;
  willGain = other.willGain;
  fearGain = other.fearGain;
  fearStat = other.fearStat;
  willDecay = other.willDecay;
  fearDecay = other.fearDecay;
  lastAttackTime = other.lastAttackTime;
  dazeDuration = other.dazeDuration;
  freshFight = other.freshFight;
  owner = other.owner;
  opponent = other.opponent;
  animation = other.animation;
  searchInterval = other.searchInterval;
  lastSearchTime = other.lastSearchTime;
  breakRadius = other.breakRadius;
  calm = other.calm;
  return *this;
}

// The order is part of the save format, because stateIndex writes these slots and setStateByIndex
// reads them. It must stay equal to the one in slotOf. Numbers outside 0 to 8 give None.
FightingState *FightingModule::stateAt(Int slot) {
  FightingState *all[9] = {&none, &defending, &dodging, &dazed, &attacking, &down, &gettingUp, &fleeing, &ignore};
  return slot >= 0 && slot < 9 ? all[slot] : &none;
}

Int FightingModule::slotOf(const FightingState *state) const {
  const FightingState *all[9] = {&none, &defending, &dodging, &dazed, &attacking, &down, &gettingUp, &fleeing, &ignore};
  for (Int i = 0; i < 9; ++i)
    if (all[i] == state) return i;
  return 0;
}

Int FightingModule::stateIndex() const {
  const Int slot = slotOf(current);
  return slot == 8 ? 0 : slot;
}

// Each worker level above the first adds 15 percent to strength, attack rate and evasion: level 1
// gives 1.0 and level 3 gives 1.3. Guests stay at 1.0.
Flt FightingModule::levelFactor() const {
  const Worker *w = asWorker(owner.get());
  return w ? 1 + Flt(w->level - 1) * 0.15f : 1.0f;
}

Character *FightingModule::ownerChr() const { return owner.get(); }

// Will and fear rise faster before a fight than during one. With the default fearGain of 0.14, a
// hit adds 0.14 to 0.28 fear to a fighter and 0.42 to 0.70 to a bystander.
Flt FightingModule::factor() const { return isFighting() ? U(1, 2) : U(3, 5); }

Character *FightingModule::activeOpponent() const {
  FightingModule *o = opponent.get();
  Character *who = o ? o->ownerChr() : nullptr;
  return who && o->currentActive() ? who : nullptr;
}

void FightingModule::ensureInitialised(Character &who) {
  if (initialised) {
    // A module already set up, for instance from a record, keeps its attacks and state; entering
    // again just restarts the state's clock and flags.
    current->enter(*this);
    return;
  }
  current = returnState = &none;
  for (const Template &t : Templates)
    for (Int i = 0; i < t.count; ++i) {
      FightingAttack &a = attacks.New();
      a.animation = animationIds[t.animation];
      a.count = t.count;
      a.damageFactor = t.damageFactor;
      a.duration = t.duration;
    }
  owner.set(&who);
  none.enter(*this);
  initialised = 1;
}

void FightingModule::initGuest(Character &guest, Bool resetAnimation) {
  ensureInitialised(guest);
  // The flag is saved, so stats are rolled once in a module's life and later calls only refill
  // endurance. Default strength 5 ends between 2.5 and 7.5.
  if (!statsRandomised) {
    strength *= U(0.5f, 1.5f);
    speed *= U(0.5f, 1.5f);
    evasion *= U(0.5f, 1.5f);
    enduranceMax *= U(0.5f, 1.5f);
    statsRandomised = 1;
  }
  endurance = enduranceMax;
  if (resetAnimation) {
    animation.reset();
    guest.fighting = 0;
  }
}

void FightingModule::initWorker(Character &worker) {
  ensureInitialised(worker);
  if (!statsRandomised) {
    strength *= worker.hasTrait(String(u"drunkard")) ? 2.0f : U(0.5f, 1.5f);
    speed *= worker.hasTrait(String(u"speedy")) ? 1.0f : U(0.3f, 0.5f);
    evasion *= worker.hasTrait(String(u"sly")) ? 2.5f : U(0.5f, 1.5f);
    enduranceMax *= worker.hasTrait(String(u"tough")) ? 2.0f : U(0.5f, 1.5f);
    statsRandomised = 1;
    if (const Worker *w = asWorker(&worker)) {
      willDecay = 0.1f;
      // The guard factors come on top of the trait rolls: strength 5 without the drunkard trait
      // ends between 3.75 and 18.75. With no fear gain and no will decay, a guard's courage does
      // not wear off in a long fight.
      if (TextStartsWith(w->professionKey, u"guard", true)) {
        strength *= U(1.5f, 2.5f);
        speed *= U(1.2f, 2.0f);
        enduranceMax *= U(1.5f, 2.5f);
        willGain = 0.5f;
        fearGain = 0;
        willDecay = 0;
        willReset = 1.0f;
        will = 1.0f;
        fearStat *= U(2.5f, 3.5f);
      }
    }
  }
  for (Int i = 0; i < taskManager.tasks.count(); ++i) {
    Task &task = taskManager.tasks[i];
    if (task.assignedWorker.get() == &worker) task.assignedWorker.clear();
  }
  endurance = enduranceMax;
}

void FightingModule::startFight() {
  Character *o = owner.get();
  if (!o) return;
  if (asWorker(o))
    for (Int i = 0; i < taskManager.tasks.count(); ++i)
      if (taskManager.tasks[i].assignedWorker.get() == o) taskManager.tasks[i].release();
  // Lets a guest's first search skip the chance test in findOpponent.
  freshFight = 1;
  o->dropCarried();
  o->controller.actor.group(GROUP_CHARACTER);
  o->stopMove();
  o->ai.actions.clear();
  will = willReset;
  fear = fearReset;
  lastAttackTime = 0;
  endurance = enduranceMax;
  returnState = &defending;
  opponent.clear();
  // A fighter dazed, dodging or down is not pulled out of that state; it reaches Defending later
  // through returnState, set above.
  if (!current || current == &none || current == &defending || current == &fleeing) {
    current = &defending;
    defending.enter(*this);
  }
}

void FightingModule::stopFight() {
  opponent.clear();
  current = returnState = &none;
  if (Character *o = owner.get()) {
    o->running = 0;
    o->runOnPath = 1;
  }
  none.enter(*this);
}

// Judged by the return state, not the current one, so a fighter counts as fighting while it is
// dazed, dodging or attacking.
Bool FightingModule::isFighting() const { return owner.valid() && returnState == &defending; }

void FightingModule::update() { update(Flt(Time.gameStep())); }

void FightingModule::update(Flt gameStep) {
  if (isFighting()) {
    // Both fade only during a fight. From the defaults and with nothing raising them, will 0.5 at
    // 0.04 lasts 12.5 units of game step and fear 0.2 at 0.07 under 3; then decide makes the
    // fighter leave.
    fear = Clamp01(fear - gameStep * fearDecay);
    will = Clamp01(will - gameStep * willDecay);
    decide();
  }
  current->tick();
  animation.update(owner.get(), *this);
}

void FightingModule::attackTick() {
  if (!currentActive()) return;
  Character *o = owner.get();
  Character *target = activeOpponent();
  if (!target) {
    findOpponent();
    return;
  }
  if (!current->canAttack || !o) return;
  Flt rate = speed * levelFactor();
  // The rate counts attacks per time unit: speed 1 at worker level 3 gives 1.3, so about 0.77
  // units between blows. Testing for a rate of zero or less first keeps the division valid.
  if (rate <= 0 || fightNow() - lastAttackTime < 1 / rate) return;
  const ActionBase *kind = findAction(String(u"attack"));
  if (!kind) return;
  Action &action = o->ai.pushAction();
  action.setup(*kind, *o);
  action.attackerModule = this;
  action.owner.set(o);
  action.opponentModule = opponent.get();
  action.setTarget(target);
  action.extra.number = 5;
  action.start(true);
}

void FightingModule::findOpponent() {
  Character *o = owner.get();
  if (!o) return;
  const Flt now = fightNow();
  // Searches are spaced by searchInterval, though several callers ask on every tick. A
  // lastSearchTime of 0 means none has been made, so the first goes through at once.
  if (lastSearchTime != 0 && now - lastSearchTime < searchInterval) return;
  lastSearchTime = now;
  if (activeOpponent()) return;
  // A guest past its first search looks for a new opponent by chance, depending on how far will
  // exceeds fear. A lead of 0.5 draws from 0 to 2 and succeeds half the time; at 0.25 or less it
  // practically never does.
  if (asGuest(o) && !freshFight) {
    const Flt d = will - fear;
    if (d < 0) return;
    if (U(0, 4 * d) < 1) return;
  }
  freshFight = 0;
  Character *found = Guest::chooseFightPartner(TulRef<Character>(o), TulRef<Character>(), false);
  if (found) {
    opponent.set(found->fightingModule());
    // Finding someone brings a worker into the fight, while a guest gets only the opponent set
    // here. Finding nobody ends a fight already on.
    if (asWorker(o)) current->joinFight();
  } else if (isFighting()) {
    current->leaveFight();
  }
}

void FightingModule::throwAttack(FightingAttack &entry) {
  if (!currentActive()) return;
  FightingModule *o = opponent.get();
  if (!o || !o->currentActive()) return;
  // The entry becomes the attack carried by Attacking and lands through strike when its duration
  // is over. It must stay in the attacks list until then.
  current->tryInterrupt(attacking, &entry);
}

void FightingModule::strike(FightingAttack *entry) {
  FightingModule *o = opponent.get();
  // Checked again because time has passed since the throw, and the opponent may have been knocked
  // down or have fled in between.
  if (!entry || !currentActive() || !o || !o->currentActive()) return;
  Character *self = owner.get();
  if (self) {
    Flt gain = U(0.2f, 1.0f) * willGain;
    if (asWorker(self) && self->hasTrait(String(u"drunkard"))) gain *= 2;
    will = Clamp01(will + gain);
    decide();
  }
  // Default strength 5 with the factor 2.0 of attack 4 makes 10 damage for a guest, half of the
  // default endurance of 20.
  o->receiveHit(strength * levelFactor() * entry->damageFactor, fearStat, this);
  lastAttackTime = fightNow();
  Character *victim = o->ownerChr();
  // Half of the blows, dodged ones included, also damage the nearest destructible object within
  // breakRadius of the victim, by 5 to 20 points of condition.
  if (victim && Random(2u) == 0) {
    GameObject *thing = findNearestObjectByDistance(PosOf(*victim), String(u"destructible"), false, nullptr, false,
                                                    false, breakRadius);
    if (thing && thing->condition > 0 && Dist(thing->pos(), PosOf(*victim)) <= breakRadius)
      thing->changeCondition(Flt(-5 - Int(Random(16u))), true);
  }
}

void FightingModule::receiveHit(Flt damage, Flt, FightingModule *attacker) {
  Character *o = owner.get();
  if (current == &down || calm || !o) return;
  o->stopMove();
  // Whoever hits becomes the opponent, even if another one was set.
  if (attacker) opponent.set(attacker);
  const Flt roll = U(0, 1);
  // Evasion works as a chance: 0.2 at level 1 dodges about one blow in five. A dodge avoids the
  // damage even when the current state refuses to change to Dodging.
  if (roll < evasion * levelFactor()) {
    RandomSounds::fightMiss(PosOf(*o));
    current->tryInterrupt(dodging, nullptr);
  } else {
    RandomSounds::fightHit(PosOf(*o));
    if (Random(5u) == 0 && o->room != -1) {
      Room *room = Rooms.find(o->room);
      if (room && room->id != -1) room->spawnStains(1, Matrix(PosOf(*o)), 2, 1, 0.6f, 1);
    }
    endurance -= damage;
    if (endurance > 0) {
      RandomSounds::fightHurt(o->male, PosOf(*o));
      current->tryInterrupt(dazed, nullptr);
    } else {
      RandomSounds::fightKnockout(o->male, PosOf(*o));
      raiseFear(1);
      raiseWill();
      // A fighter that goes down skips decide, so its lying state is not followed by fleeing or
      // leaving. If the state refuses Down, decide picks what happens next.
      if (!current->tryInterrupt(down, nullptr)) decide();
      return;
    }
  }
  raiseFear(1);
  raiseWill();
  decide();
}

void FightingModule::decide() {
  if (will < fear)
    current->flee();
  else if (!(will > 0) && isFighting())
    current->leaveFight();
  else if ((will - fear > 0.35f || will > 0.9f) && !isFighting())
    current->joinFight();
}

void FightingModule::raiseFear(Flt amount) {
  Flt increase = amount * fearGain * factor();
  const Character *o = owner.get();
  if (asWorker(o)) {
    if (o->hasTrait(String(u"coward"))) increase *= 2;
    else if (o->hasTrait(String(u"brave"))) increase *= 0.4f;
  }
  fear = Clamp01(fear + increase);
}

void FightingModule::raiseWill() {
  Flt increase = willGain * factor();
  const Character *o = owner.get();
  if (asWorker(o)) {
    // The first matching trait counts: a worker who is both coward and drunkard gets half the
    // will, not double.
    if (o->hasTrait(String(u"coward"))) increase *= 0.5f;
    else if (o->hasTrait(String(u"drunkard"))) increase *= 2;
  }
  will = Clamp01(will + increase);
}

void FightingModule::stopOwner() {
  if (Character *o = owner.get()) o->stopMove();
}

// Setting the return state too means isFighting turns false and no timeout leads back into a
// fight. Repeating a call changes nothing, so switching on never disturbs a fight in progress.
void FightingModule::setFightable(Bool on) {
  if (on && current == &ignore) {
    current = returnState = &none;
    none.enter(*this);
  } else if (!on && current != &ignore) {
    current = returnState = &ignore;
    ignore.enter(*this);
  }
}

// While calm is set receiveHit ignores blows altogether. clearCalm restores the will and fear a
// fight starts with.
void FightingModule::setCalm() {
  calm = 1;
  will = fear = 0;
}

void FightingModule::clearCalm() {
  will = willReset;
  fear = fearReset;
  calm = 0;
}

void FightingModule::setStateByIndex(Int index) {
  switch (index) {
    case 0:
      current = returnState = &none;
      none.reenter(*this);
      break;
    case 1: case 2: case 3: case 5: case 6:
      returnState = &defending;
      current = stateAt(index);
      current->enter(*this);
      // Without a bound owner startFight returns at once, which load relies on. With one, it
      // resets the fight's values but leaves states such as Dazed or Down current.
      startFight();
      break;
    case 4:
      current = &attacking;
      returnState = &defending;
      attacking.enter(*this);
      attacking.attack = nullptr;
      startFight();
      break;
    case 7:
      returnState = &none;
      current = &fleeing;
      fleeing.enter(*this);
      break;
    default:
      current = returnState = &none;
      none.enter(*this);
  }
}

void FightingModule::getUp() {
  Character *o = owner.get();
  if (Guest *g = asGuest(o))
    g->ai.state.switchTo(String(g->rentedRoom > 0 ? u"rent" : u"wonderGuest"), false);
  else if (Worker *w = asWorker(o))
    w->ai.state.switchTo(String(w->sicknesses.count() ? u"workingSick" : u"working"), false);
  // Among the states only None lists GettingUp, so the change is refused from the others.
  current->tryInterrupt(gettingUp, nullptr);
}

// The record ----------------------------------------------------------------------------------

Bool FightingModule::save(File &f) const {
  // The body is virtual and the tag is written here, so the tag closes the record whatever an
  // override adds.
  if (!saveBody(f)) return false;
  f.putStr(ModuleTag);
  return f.ok;
}

Bool FightingModule::saveBody(File &f) const {
  Put(f, ModuleVersion);
  Put(f, UID(id));
  f.putStr(name);
  f.putUInt(UInt(attacks.count()));
  for (Int i = 0; i < attacks.count(); ++i)
    if (!attacks[i].save(f)) return false;
  Put(f, initialised);
  // load reads these values one by one in this same order; a change here needs a new version
  // there.
  for (Flt v : {strength, speed, evasion, enduranceMax, endurance, will, fear, dazeDuration}) Put(f, v);
  Put(f, statsRandomised);
  Put(f, stateIndex());
  if (!animation.save(f)) return false;
  // The stored ids, valid or not: a loaded module writes back what it read.
  Put(f, UID(owner.storedId()));
  Put(f, UID(opponent.id));
  return f.ok;
}

Bool FightingModule::load(File &f, Character *who) {
  owner.set(who);
  Int version = 0;
  Get(f, version);
  if (f.ok && version >= 1 && version <= ModuleVersion) {
    if (version >= 8) id = GetId(f);
    f.getStr(name);
    UInt count = 0;
    f.getUInt(count);
    // An attack holds at least its version, id, three values and its tag.
    if (!AIRecord::CountFits(f, Long(count), 4 + 16 + 12 + AIRecord::LeastText)) {
      attacks.clear();
      LogWarning(String(u"Loading failed at data: ") + AttackTag);
      return false;
    }
    // The states' carried attack points into the old list.
    for (Int slot = 0; slot < 9; ++slot) stateAt(slot)->attack = nullptr;
    attacks.clear();
    for (UInt i = 0; i < count; ++i) {
      if (!attacks.New().load(f) || !f.ok) {
        attacks.clear();
        return false;
      }
    }
    Get(f, initialised);
    Get(f, strength);
    Get(f, speed);
    Get(f, evasion);
    Get(f, enduranceMax);
    Get(f, endurance);
    // Version 1 stored fear before will.
    if (version == 1) {
      Get(f, fear);
      Get(f, will);
    } else {
      Get(f, will);
      Get(f, fear);
    }
    Get(f, dazeDuration);
    if (version >= 5) Get(f, statsRandomised);
    if (version == 3 && !animation.load(f)) return false;
    if (version >= 4) {
      Int index = 0;
      Get(f, index);
      if (!f.ok) return false;
      // The state is applied without starting the fight on the owner again: its actions and
      // tasks were read before this record, and the saved will, fear and endurance stay.
      const Flt keptWill = will, keptFear = fear, keptEndurance = endurance;
      owner.setId(owner.storedId());
      setStateByIndex(index);
      will = keptWill;
      fear = keptFear;
      endurance = keptEndurance;
      // Clears the throttle so the first search after loading is not held back.
      lastSearchTime = 0;
      owner.set(who);
      if (!animation.load(f)) return false;
      animation.relink(owner.get());
    }
    // Both pointers wait: the owner is bound again when its module is next asked for, the
    // opponent by the next search.
    if (version >= 6) owner.setId(GetId(f));
    if (version >= 7) {
      opponent.ptr = nullptr;
      opponent.id = GetId(f);
    }
  }
  return ReadEndTag(f, ModuleTag);
}
