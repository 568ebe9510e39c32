// The states of a character asleep or beyond acting for itself: sleeping workers and guests,
// passed out, carried, dead, stuck for good and caught in a tavern fire.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character_states.h"
#include "game/characters/character_status.h"
#include "game/characters/guest.h"
#include "game/characters/social_group.h"
#include "game/characters/status_catalogue.h"
#include "game/tavern/tavern_fire.h"
#include "game/base/game_clock.h"
#include "game/base/weighted_choice.h"
#include "game/objects/game_object.h"
#include "game/objects/display_lookups.h"
#include "game/objects/overlap.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
namespace Anim = AssetIds::Animation;
namespace Snd = AssetIds::Sound;

void Log(Character &character, const Char *what, const CharacterState &state) {
  character.log(String(what) + state.currentKeyText());
}

// Looks among the registered Actions first and the saved ones second. False means that neither
// knows the key or that the Action did not start, so a caller can try another one.
Bool StartAction(Character &character, const Char *key) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) kind = findSavedAction(String(key));
  if (!kind) return false;
  Action &action = character.ai.pushAction();
  action.setup(*kind, character);
  return action.start(true);
}

// The animation is looked up on the body's own skeleton. Without a skeleton or a valid id the idle
// animation becomes null instead of keeping the earlier pose.
void SetIdle(ChrBase &body, const UID &animation) {
  body.animSet.idle = body.skeleton.skeleton && animation.valid() ? body.skeleton.findSkelAnim(animation) : nullptr;
}
void LyingPose(Character &c) { SetIdle(c, c.male ? Anim::sleep_lyingMale : Anim::sleep_lyingFemale); }
void StandingPose(Character &c) { SetIdle(c, Anim::character_idle); }

// The counter comes into being at its first use, which is also when it gets its name.
void Raise(const Char *counter) {
  SimpleStat &stat = *tavernState.simpleStats.getOrCreate(String(counter));
  if (!stat.name.is()) stat.name = counter;
  stat.value += 1;
}

void Snore(Character &c) {
  static const UID snores[4] = {Snd::sleep_snore1, Snd::sleep_snore2, Snd::sleep_snore3, Snd::sleep_snore4};
  c.sound.create(snores[Random(4u)], c.pos()).volume(0.5f).play();
}

// Set to 1 when a worker lies down and back to 0 on waking, so the mark spans the sleep.
void MarkSicknesses(Character &c, Byte rested) {
  for (Int i = 0; i < c.sicknesses.count(); ++i) c.sicknesses[i].medicated = rested;
}

GameObject *Bed(const CharacterState &state) { return state.object.get(); }

// Lies down on the holder's bed: Actions cancelled and a night of the bed's comfort.
void LieDown(CharacterState &state, const CharacterStateBase &prototype, Bool guest) {
  Character *c = state.owner();
  if (!c) return;
  c->ai.cancelAllActions(true);
  if (guest) Raise(u"guestSleepsStart");
  Log(*c, u"State Start: ", state);
  if (!guest) Snore(*c);
  GameObject *bed = Bed(state);
  // Only an object of the beds group sets the length of the night: a comfort factor of 1.5 and a
  // duration of 8 give a limit of 12. On anything else the state keeps the time and limit it had.
  if (bed && bed->inGroup(u"beds")) {
    state.timeInState = 0;
    state.timeLimit = bed->comfortFactor * prototype.duration;
  }
  if (guest) Snore(*c);
  if (!guest && asWorker(c)) MarkSicknesses(*c, 1);
}

// On the bed, facing the way it faces.
void KeepOnBed(Character &c, const CharacterState &state) {
  LyingPose(c);
  GameObject *bed = Bed(state);
  // Without a bed the character still takes the lying pose, but stays where it is.
  if (!bed) return;
  const Matrix m = bed->matrix();
  c.pos(m.pos);
  // The heading is the angle from the world's z axis to the bed's, turned about the vertical axis.
  c.yaw = AngleBetween(Vec(0, 0, 1), m.z, Vec(0, 1, 0));
}

Int RoomAt(const Vec &at) { return roomIdUnder(at); }

// Nothing stands there, no wall cuts it, and it lies in the bed's room.
Bool ExitFree(const Vec &at, Int bedRoom) {
  return RoomAt(at) == bedRoom && !findObjectInSphere(at, nullptr, String(), 0.1f) && !findCutAtPoint(at, 0.1f, 4628);
}

// Out on the first free side: ahead, behind, left, right of the bed; side 0 when none is free.
void GetOutOfBed(Character &c, GameObject &bed) {
  // The free space is tested 1.7 times as far out as the character will stand: 0.85 against 0.5
  // for an ordinary bed, 1.36 against 0.8 for one of vedetaBeds. Both distances count from the
  // bed's own position.
  const Flt s = bed.inGroup(u"vedetaBeds") ? 0.8f : 0.5f;
  const Matrix m = bed.matrix();
  const Vec axes[4] = {m.z, -m.z, -m.x, m.x};
  const Int bedRoom = RoomAt(m.pos);
  Int side = 0;
  for (Int i = 0; i < 4 && !side; ++i)
    if (ExitFree(m.pos + axes[i] * (1.7f * s), bedRoom)) side = i + 1;
  // With no side free the spot ahead is used all the same, while the Action below is still told
  // side 0.
  const Vec near = m.pos + axes[side ? side - 1 : 0] * s;
  VirtualTarget &spot = virtualTargets.add(near);
  // Ahead, behind and none free go through the getOutOfBed Action, which gets the bed as its
  // target and the spot as its other one. Left and right have no such Action, so a guest is set on
  // the spot at once.
  if (side <= 2) {
    const ActionBase *kind = findAction(String(u"getOutOfBed"));
    if (!kind) return;
    Action &action = c.ai.pushAction();
    action.setup(*kind, c);
    action.setTarget(&bed);
    action.extra.other.set(&spot);
    action.extra.number = side;
    action.start(true);
  } else if (asGuest(&c)) {
    c.pos(near);
  }
}

// The night is over: the bed freed, the drink slept off and the night's mood.
void Wake(CharacterState &state) {
  Character *c = state.owner();
  if (!c) return;
  Guest *guest = asGuest(c);
  Worker *worker = asWorker(c);
  MarkSicknesses(*c, 0);
  c->sound.stop();
  StandingPose(*c);
  // Only a night whose order still holds is paid.
  if (guest && guest->rentedRoom < 0)
    if (Order *order = guest->order.get()) {
      // Reached only by a guest without a rented room. The group is looked up just to book the
      // income under its key, so a guest of no group still pays.
      const SocialGroup *group = guest->socialGroup();
      tavernState.addGold(order->price, IncomeKind::Rooms, group ? group->key : String());
    }
  if (GameObject *bed = Bed(state)) {
    bed->animPlaying = 0;
    // Dirt adds up from night to night, by a random amount between 20 and 30 each time; the first
    // night creates the variable.
    Varible &dirt = *bed->vars.getOrCreate(String(u"dirtness"));
    dirt.set(dirt.asFloat() + Flt(Random(20, 30)));
    bed->removeUser(*c);
    bed->users.clear();
    c->usedObject.clear();
    // Comes after the bed has lost its users. The bed can still be used here because the pointer
    // came from the state, not from the character's used object, which has just been cleared.
    GetOutOfBed(*c, *bed);
  }
  if (guest) Raise(u"guestSleeps");
  // The hangover has to be decided before the drunkenness is set to zero, since it depends on the
  // level the worker went to bed with. Guests sober up without one.
  if (c->drunkLevel > 0) {
    if (worker)
      if (const Sickness *hangover = sicknessCatalogue.find(String(u"Hangover"))) worker->addStatus(*hangover);
    c->setDrunkenness(0);
  }
  c->chooseWalkAnimation();
  c->controller.actor.kinematic(false);
  // The weights add up to 100: 10 nights in 100 raise the mood by 3, 20 lower it by 5 and 70 leave
  // it alone.
  Memc<WeightedOption> quality;
  quality.New().set(1, 10);
  quality.New().set(2, 20);
  quality.New().set(3, 70);
  switch (WeightedChoice::pickIndex(quality)) {
    case 1: c->setMood(String(u"sleepWell"), 3, 6); break;
    case 2: c->setMood(String(u"sleepBad"), -5, 6); break;
    default: break;
  }
  if (worker) {
    c->drunkLevel = 0;
    MarkSicknesses(*c, 0);
    c->inventory.clear();
  }
}

void EmptyNeeds(Character &c) { c.needs.clear(); }

// Down and still: no walk, no needs, no Actions, none delayed, out of the walkers' way.
void Collapse(CharacterState &state) {
  // The owner is used without a test, so a caller must have made sure that there is one, as the
  // two start methods do.
  Character *c = state.owner();
  c->awake = 0;
  c->stop();
  EmptyNeeds(*c);
  c->ai.actions.clear();
  Log(*c, u"State Start: ", state);
  delayedActionController.cancelFor(*c);
  c->controller.actor.group(10);
}

void Fallen(Character &c, const CharacterState &state) {
  // Unless the character is busy, what is left of a custom or previous animation is taken out of
  // the blend, so that the lying pose shows alone.
  if (!c.busy) {
    c.animSet.previousCustom = nullptr;
    c.blend.customWeight = 0;
    c.blend.previousWeight = 0;
  }
  // An animation set on the state goes before the common lying one.
  SetIdle(c, state.animation.valid() ? state.animation : Anim::sleep_lying);
}

// Takes back what the fire state set: the default state, the running and the Actions. Workers
// return to their work, as sick ones if they have any sickness, and guests to wandering; the
// default state has to change because start made it the fire itself.
void LeaveFire(CharacterState &state) {
  Character *c = state.owner();
  if (!c) return;
  if (asWorker(c)) c->setDefaultState(String(c->sicknesses.count() ? u"workingSick" : u"working"));
  else if (asGuest(c)) c->setDefaultState(String(u"wonderGuest"));
  c->holdInHand(UID(), 2, -1);
  c->stop();
  c->ai.actions.clear();
  c->running = 0;
  StandingPose(*c);
  Log(*c, u"State Finish: ", state);
}

// Shared by finish and ended, so the carried character is left in the same condition whichever way
// the state closes.
void PutDown(CharacterState &state) {
  if (Character *c = state.owner()) {
    c->running = 0;
    c->hurtLevel = 0;
  }
}

// The seat and the used object go with the alarm, so the seat is free for others.
void FireAlarm(Character &c) {
  c.running = 1;
  c.releaseTargets(true);
}
}  // namespace

void ChrStateSleep::start(CharacterState &state) const { LieDown(state, *this, false); }

Bool ChrStateSleep::update(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return false;
  KeepOnBed(*c, state);
  // A full night takes off 20, the whole range: with a limit of 8 hours, a frame of 0.1 hours
  // lowers the tiredness by 0.25. The limit is tested first because it is the divisor.
  if (Worker *w = asWorker(c))
    if (state.timeLimit > 0) w->tiredness = Min(Max(w->tiredness - gameClock.frameHours * 20 / state.timeLimit, 0.0f), 20.0f);
  if (state.withinLimit()) return true;
  Wake(state);
  return false;
}

void ChrStateSleep::finish(CharacterState &state) const {
  Wake(state);
  if (Character *c = state.owner()) {
    Log(*c, u"State Ended: ", state);
    if (GameObject *bed = Bed(state)) bed->removeUser(*c);
    c->usedObject.clear();
  }
}

void ChrStateGuestSleeping::start(CharacterState &state) const { LieDown(state, *this, true); }

Bool ChrStateGuestSleeping::update(CharacterState &state) const {
  Guest *g = asGuest(state.owner());
  if (!g) return false;
  KeepOnBed(*g, state);
  // For a guest with a rented room the need SleepTenant fills by 40 over the night and stops
  // there: with a limit of 8 hours, a frame of 0.1 hours adds 0.5. A guest without that need just
  // sleeps.
  if (g->rentedRoom >= 0 && state.timeLimit > 0)
    if (Need *level = g->requirements.find(String(u"SleepTenant")))
      level->weight = Min(Max(level->weight + gameClock.frameHours * 40 / state.timeLimit, 0.0f), 40.0f);
  // Unlike the update of ChrStateSleep, this one only reports that the time is up; the waking is
  // done in ended, which finish calls too.
  return state.withinLimit();
}

void ChrStateGuestSleeping::finish(CharacterState &state) const {
  ended(state);
  if (GameObject *bed = Bed(state)) {
    bed->users.clear();
    if (Character *c = state.owner()) c->usedObject.clear();
  }
}

void ChrStateGuestSleeping::ended(CharacterState &state) const {
  if (Character *c = state.owner()) Log(*c, u"State Ended: ", state);
  Wake(state);
}

// A guest loaded asleep lies on its bed again: the one it had, else its room's.
void ChrStateGuestSleeping::relink(CharacterState &state) const {
  Guest *g = asGuest(state.owner());
  if (!g) return;
  LyingPose(*g);
  g->controller.actor.group(10);
  // Only a guest with a rented room can be given a bed anew; any other without one keeps just the
  // pose and the actor group.
  if (!Bed(state) && g->rentedRoom >= 0) {
    Memc<String> beds;
    beds.add(String(u"beds"));
    beds.add(String(u"vedetaBeds"));
    GameObject *bed = g->roomObjectFrom(beds, false);
    g->usedObject.set(bed);
    // The state keeps it too, so that waking frees it.
    state.object.set(bed);
  }
  GameObject *bed = Bed(state);
  if (!bed) return;
  // Entered only when the bed lists nobody, so a guest already among its users is not added twice.
  if (!bed->users.count()) bed->users.New().set(g);
  bed->updateLook();
}

void ChrStatePassedOut::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  Collapse(state);
  Fallen(*c, state);
  // The default state chosen now is meant for the time after the faint: the rented room, wandering
  // for a guest whose tenancy is locked, leaving for other guests, and work for everyone else.
  if (Guest *g = asGuest(c)) {
    if (g->rentedRoom >= 0) c->setDefaultState(String(u"rent"));
    else c->setDefaultState(String(g->tenancyLocked ? u"wonderGuest" : u"leavingGuest"));
  } else {
    c->setDefaultState(String(u"working"));
  }
}

Bool ChrStatePassedOut::update(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return true;
  // Runs once, two units before the end: with a limit of 12, the first update past 10 sets the
  // limit to 3, and the second half of the test fails from then on. A limit of 3 or less never
  // gets here.
  if (state.timeInState > state.timeLimit - 2 && state.timeLimit > 3) {
    state.timeLimit = 3;
    // Tasks to pick up this body are finished before it starts to rise, so that nobody comes to
    // carry it.
    if (const TaskBase *const *pickup = taskRegistry.find(String(u"pickupBody"))) {
      ObjRef<Character> self;
      self.set(c);
      taskManager.finishTasksOf(**pickup, self);
    }
    StartAction(*c, u"passOutGettingUp");
  }
  c->stop();
  Fallen(*c, state);
  return true;
}

void ChrStatePassedOut::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  // Collapse put the character out of the waking ones; finish and ended both have to undo that, as
  // either may close the state.
  if (Character *c = state.owner()) c->awake = 1;
}
void ChrStatePassedOut::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  if (Character *c = state.owner()) c->awake = 1;
}

void ChrStateCarried::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  c->busy = 0;
  SetIdle(*c, Anim::sleep_carried);
  // Made its own default, so falling back to the default state does not take the character out of
  // the carrier's arms.
  c->setDefaultState(String(u"carried"));
  c->ai.actions.clear();
}

// Held in the carrier's arms: its matrix, heading and step; a carrier gone leaves the last pose.
Bool ChrStateCarried::update(CharacterState &state) const {
  Character *c = state.owner();
  Character *carrier = state.partner.get();
  if (!c || !carrier) return true;
  // Both bodies get the same idle offset and the carried one the carrier's walk phase, so they
  // move in step.
  c->blend.idleOffset = carrier->blend.idleOffset = 0;
  c->blend.walkPhase = carrier->blend.walkPhase;
  c->ai.actions.clear();
  // Collision and simulation are switched off before the matrix is copied, or physics would push
  // the body away from the arms that hold it.
  c->controller.actor.collision(false).ray(false).kinematic(true).sleep(true);
  c->matrix(carrier->matrix());
  c->yaw = carrier->yaw;
  c->pitch = carrier->pitch;
  return true;
}

void ChrStateCarried::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  PutDown(state);
}
void ChrStateCarried::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  PutDown(state);
}

void ChrStateDead::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  Collapse(state);
  c->busy = 0;
  Fallen(*c, state);
}

Bool ChrStateDead::update(CharacterState &state) const {
  if (Character *c = state.owner()) {
    Fallen(*c, state);
    // Set again on each update, so nothing that wakes the character in between lasts. The result
    // is true throughout, so the state does not end by itself.
    c->dead = 1;
    c->awake = 0;
  }
  return true;
}

void ChrStateStuckForever::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  CharacterStateBase::start(state);
  c->stop();
  c->ai.actions.clear();
  EmptyNeeds(*c);
  cancelAimedTasks(*c);
  // Started after the Actions were cleared, or it would be removed with them; whoever is being
  // carried is not kept by a stuck carrier.
  if (c->carried.get()) StartAction(*c, u"putDown");
}

Bool ChrStateStuckForever::update(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return false;
  // The way out is tested on every update, and the state closes itself as soon as a portal can be
  // reached again.
  if (!c->portalsUnreachable()) {
    finish(state);
    return false;
  }
  const Flt y = c->pos().y;
  // The height above the last multiple of two, as a share of two: at y = 3 it is 1.5 - 1 = 0.5, at
  // y = 4.2 it is 2.1 - 2 = 0.1. Above 0.35, which is 0.7 units, the character tries to jump down.
  const Flt h = y * 0.5f - Flt(Int(y) / 2);
  // Wandering is listed twice and so comes up in two draws of five, the others in one each.
  static const Char *const acts[5] = {u"wanderAimlessly", u"wanderAimlessly", u"bangOnWall", u"lookThroughWindow",
                                      u"destroy"};
  if (h > 0.35f) {
    if (!StartAction(*c, u"jumpingDown")) StartAction(*c, acts[Random(5u)]);
  } else {
    StartAction(*c, acts[Random(5u)]);
    if (Random(2u) == 0) c->chat.add(String(u"stuck"));
  }
  return true;
}

void ChrStateStuckForever::finish(CharacterState &state) const { ended(state); }
void ChrStateStuckForever::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  if (Character *c = state.owner()) {
    c->sound.stop();
    // Puts the actor into group 1, whatever group it was in while stuck.
    c->controller.actor.group(1);
  }
}

void ChrStateTavernFire::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  Character *c = state.owner();
  if (!c) return;
  FireAlarm(*c);
  c->setDefaultState(String(u"tavernFire"));
}

Bool ChrStateTavernFire::update(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return true;
  // Repeated on each update, so a seat or object taken since the alarm is let go again.
  FireAlarm(*c);
  Worker *w = asWorker(c);
  // Without water the workers flee like everyone else. Fleeing starts only when no Action is left,
  // so one under way is not interrupted; with water, a worker not yet fighting the fire is
  // assigned to it.
  if (!w || tavernFire.noWater) {
    if (!c->ai.actions.count()) c->flee();
  } else if (!tavernFire.isFirefighter(*w)) {
    tavernFire.assignFirefighter(*w);
  }
  return true;
}

void ChrStateTavernFire::finish(CharacterState &state) const { LeaveFire(state); }
void ChrStateTavernFire::ended(CharacterState &state) const {
  LeaveFire(state);
  if (Character *c = state.owner()) Log(*c, u"State Ended: ", state);
}
