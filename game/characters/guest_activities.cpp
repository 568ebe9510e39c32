// The states that hold a guest during one activity: chatting, smoking, love, playing, a
// performance, a wedding, gambling and the end of an escort.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/fighting_module.h"
#include "game/ai/delayed_actions.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/base/game_clock.h"
#include "game/base/weighted_choice.h"
#include "game/characters/world_shows.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
void Log(const CharacterState &state, const Char *what) {
  if (Character *c = state.owner()) c->log(String(what) + state.currentKeyText());
}

// The saved actions are searched only when the usual lookup finds nothing. The Action is pushed
// after a kind is found, so an unknown key returns false and leaves the AI's list as it was.
Bool StartAction(Character &character, const Char *key, Bool notify = true) {
  const ActionBase *kind = findAction(String(key));
  if (!kind) kind = findSavedAction(String(key));
  if (!kind) return false;
  Action &action = character.ai.pushAction();
  action.setup(*kind, character, true);
  return action.start(notify);
}

void Raise(const Char *counter) {
  SimpleStat &stat = *tavernState.simpleStats.getOrCreate(String(counter));
  // An entry without a name is taken as new and gets the counter's key as its name.
  if (!stat.name.is()) stat.name = counter;
  stat.value += 1;
}

// Points at the weight inside the guest's own requirements, so callers change the level in place.
// A worker, or a guest without that requirement, gives null, which callers must test.
Flt *RequirementOf(Character *c, const Char *name) {
  Guest *g = asGuest(c);
  Need *level = g ? g->requirements.find(String(name)) : nullptr;
  return level ? &level->weight : nullptr;
}

// A need of the name on the guest's list, and its order taken by the Action the AI runs next.
void OrderNeed(Character &c, const Char *need) {
  // The need goes in first because the Action refers to it by index, here the last one. If the
  // order action is not found, the need stays on the list with no Action for it.
  c.needs.New() = Need(String(need), &c);
  const Int index = c.needs.count() - 1;
  const ActionBase *take = findAction(String(u"guestTakeOrder"));
  if (!take) return;
  Action &action = c.ai.pushAction();
  linkNeed(action, c, index);
  action.setup(*take, c, true);
}

// Both finish and ended of a performance come here. The counter rises even when the performer is
// gone; the rest needs an owner.
void PerformanceEnd(CharacterState &state, const Char *line) {
  Raise(u"performances");
  Log(state, line);
  Character *c = state.owner();
  if (!c) return;
  if (Flt *level = RequirementOf(c, u"Performance")) *level += 15;
  // The stage's user list and the performer's reference are cleared together, so neither side
  // keeps a link to the other.
  if (GameObject *stage = c->usedObject.get()) {
    stage->users.clear();
    c->usedObject.clear();
  }
}

void SetIdle(Character &c, const UID &animation) {
  // Without a skeleton there is nothing to search, and the slot is set to null rather than left
  // with its old animation. SetSlotIdle and SetWalk follow the same rule.
  c.animSet.idle = c.skeleton.skeleton ? c.skeleton.findSkelAnim(animation) : nullptr;
}

void SetSlotIdle(Character &c, const UID &animation) {
  c.animSet.slotIdle = c.skeleton.skeleton ? c.skeleton.findSkelAnim(animation) : nullptr;
}

// Takes back the fight and the stance that ChrStateGuestFighting::start set up, whichever way the
// state is left.
void StandDown(CharacterState &state) {
  Character *c = state.owner();
  if (!c) return;
  if (FightingModule *module = c->fightingModule()) module->stopFight();
  c->controller.actor.group(1);
  SetIdle(*c, AssetIds::Animation::character_idle);
  Log(state, u"State Finish: ");
}

// The result points into the resident, which owns it. It is null for a worker, for a stale
// resident and for a null one, and the last case also writes a warning on each call.
Vedeta *HostessOf(Character *c) {
  Guest *lady = asGuest(c);
  Resident *r = lady ? lady->checkedResident() : nullptr;
  return r ? &r->hostess : nullptr;
}

void LockBed(Vedeta &v, Bool locked) {
  // Does nothing when the bed is unset or is not a GameObject. The two flags are opposites: a
  // locked bed cannot be sold and is fixed in place.
  if (GameObject *bed = dynamic_cast<GameObject *>(v.bed.get())) {
    bed->canSell = locked ? 0 : 1;
    bed->fixedInPlace = locked ? 1 : 0;
  }
}

void SetWalk(Character &c, const UID &animation) {
  c.animSet.walk = c.skeleton.skeleton ? c.skeleton.findSkelAnim(animation) : nullptr;
}

void EscortEnd(CharacterState &state) {
  if (Character *lady = state.owner()) {
    SetSlotIdle(*lady, AssetIds::Animation::character_idle);
    SetWalk(*lady, lady->male ? AssetIds::Animation::character_walkMale : AssetIds::Animation::character_walkFemale);
    if (Vedeta *v = HostessOf(lady)) {
      v->finish();
      LockBed(*v, false);
      v->engaged = 0;
    }
  }
  // Outside the owner's block on purpose of order: the client is released from the escort even
  // when the lady no longer exists.
  Guest *client = asGuest(state.partner.get());
  if (!client) return;
  // Room 0 is a room like any other.
  client->ai.state.switchTo(String(client->rentedRoom >= 0 ? u"rent" : u"wonderGuest"), false);
}
}  // namespace

void cancelAimedTasks(Character &character) {
  // The first pass reaches the workers through the tasks, so it must come before the second pass
  // and the clearing of the list. It fails only those actions of a worker that target this
  // character and leaves the worker's other actions alone.
  for (Int i = 0; i < character.tasks.count(); ++i) {
    Task *task = character.tasks[i].get();
    Character *worker = task ? task->assignedWorker.get() : nullptr;
    if (!worker) continue;
    for (Int a = 0; a < worker->ai.actions.count(); ++a) {
      Action &action = worker->ai.actions[a];
      if (action.target.get() == static_cast<TulObject *>(&character)) action.fail(String(u"Target is dead"));
    }
  }
  for (Int i = 0; i < character.tasks.count(); ++i)
    if (Task *task = character.tasks[i].get()) {
      // Tasks without a worker are closed here too. Each one loses its link to the character and
      // is marked finished, so anything still holding the task sees it as over.
      task->character.clear();
      task->finished = 1;
    }
  character.tasks.clear();
}

void ChrStateEscorted::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  SetSlotIdle(*c, c->male ? AssetIds::Animation::escort_ledMale : AssetIds::Animation::escort_ledFemale);
  cancelAimedTasks(*c);
}
void ChrStateEscorted::finish(CharacterState &state) const {
  if (Character *c = state.owner()) SetSlotIdle(*c, AssetIds::Animation::character_idle);
  Log(state, u"State Finish: ");
}
// Both ways out share finish, so the led animation is replaced by the normal idle in either case.
void ChrStateEscorted::ended(CharacterState &state) const { finish(state); }

void ChrStateGuestChatting::start(CharacterState &state) const {
  if (Character *c = state.owner()) c->stopMove();
}
// Smoking, love and a performance last their hours as a chat does; without the limit a smoking
// worker would sit in a guest's seat for good.
Bool ChrStateGuestChatting::update(CharacterState &state) const { return state.withinLimit(); }
Bool ChrStateGuestSmoking::update(CharacterState &state) const { return state.withinLimit(); }
Bool ChrStateGuestLove::update(CharacterState &state) const { return state.withinLimit(); }
Bool ChrStateGuestPerformance::update(CharacterState &state) const { return state.withinLimit(); }

void ChrStateGuestSmoking::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  // Clears busy for ended as well, since that calls finish.
  if (Character *c = state.owner()) c->busy = 0;
}
void ChrStateGuestSmoking::ended(CharacterState &state) const {
  Log(state, u"State Ended: ");
  finish(state);
}

void ChrStateGuestLove::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  Character *c = state.owner();
  if (!c) return;
  if (GameObject *used = c->usedObject.get()) {
    // The dirt is added only when the state ends through ended, not through finish. An object at
    // 10 goes to between 30 and 40, and updateLook then brings its look in line.
    Varible &dirt = *used->vars.getOrCreate(String(u"dirtness"));
    dirt.set(dirt.asFloat() + Flt(Random(20, 30)));
    used->updateLook();
  }
}

Bool ChrStateGuestPlaying::update(CharacterState &state) const {
  Guest *g = asGuest(state.owner());
  if (g && g->rentedRoom >= 0)
    if (Flt *fun = RequirementOf(g, u"Fun")) *fun = Min(Max(*fun + gameClock.frameHours * 40 / duration, 0.0f), 40.0f);
  return state.withinLimit();
}

void ChrStateGuestPlaying::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  // Only a worker gets this mood; a guest tenant has gained its fun during update.
  if (Worker *w = asWorker(state.owner())) w->setMood(String(u"Fun"), 5, 6);
}

void ChrStateGuestPerformance::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  // Delayed actions waiting for the performer are dropped so that they do not fire during the
  // performance.
  if (Character *c = state.owner()) delayedActionController.cancelFor(*c);
}
void ChrStateGuestPerformance::finish(CharacterState &state) const { PerformanceEnd(state, u"State Finish: "); }
void ChrStateGuestPerformance::ended(CharacterState &state) const { PerformanceEnd(state, u"State Ended: "); }

Bool ChrStateGuestWedding::update(CharacterState &state) const {
  Character *c = state.owner();
  // A new pastime is drawn only when the AI has no action left. The state does not end itself:
  // every path returns true.
  if (!c || c->ai.actions.count()) return true;
  Memc<WeightedOption> options;
  // The second number is the weight. They add up to 50, so eating has 20 chances in 50, dancing
  // and drinking 10 each, smoking 5. Choice 4, also 5 in 50, does nothing and the next update
  // draws again.
  options.New().set(1, 10);
  options.New().set(2, 10);
  options.New().set(3, 20);
  options.New().set(4, 5);
  options.New().set(5, 5);
  switch (WeightedChoice::pickIndex(options)) {
    case 1: StartAction(*c, u"guestDance"); break;
    case 2: OrderNeed(*c, u"Drink"); break;
    case 3: OrderNeed(*c, u"Eat"); break;
    case 5: StartAction(*c, u"guestSmoke"); break;
    default: break;
  }
  return true;
}

void ChrStateGuestGambling::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  state.timeLimit = Flt(Random(4, 14));
  // timeInState counts the bets, so the start is kept to measure the game's length.
  state.value.set(state.runningTime);
  if (Character *c = state.owner(); c && c->skeleton.skeleton) c->playAnimation(AssetIds::Animation::activity_cardTable, 0.5f, false);
}

Bool ChrStateGuestGambling::update(CharacterState &state) const {
  Guest *g = asGuest(state.owner());
  GameObject *table = g ? g->usedObject.get() : nullptr;
  // Losing the table, or an owner that is not a guest, ends the game.
  if (!table) return false;
  if (state.timeInState > 1.0f) {
    // Each draw multiplies the one before by 1 to 2 and drops the fraction, so low stakes are more
    // common than high ones. With 1.5 each time the values are 22, 33 and a stake of 49.
    const Int r1 = Int(Random.randomFloat(1, 2) * 15);
    const Int r2 = Int(Random.randomFloat(1, 2) * Flt(r1));
    const Int stake = Int(Random.randomFloat(1, 2) * Flt(r2));
    // Draws of 51 to 99 let the guest win, slightly less than half of the range, so the house has
    // a small edge.
    if (Random(0, 99) > 50) {
      // If the tavern cannot pay, no gold moves and no text appears, but the next bet is still
      // timed below.
      if (tavernState.spendGold(stake, CostKind::Gambling)) {
        String text;
        text += stake;
        queueFloatingText(text, g->pos());
      }
    } else {
      // A guest without a known group still pays; the income is then booked under an empty key.
      const SocialGroup *group = g->socialGroup();
      tavernState.addGold(stake, IncomeKind::Gambling, group ? group->key : String());
      String text(u"-");
      text += stake;
      queueFloatingText(text, table->pos());
    }
    // The next bet comes a quarter to a half hour after this one was due.
    restartHour(state.timeInState, Random.randomFloat(0.5f, 0.75f));
  }
  // Play lasts while the time since the stored start is within the limit: started at 100 with a
  // limit of 6, it goes on up to 106.
  return state.timeLimit >= state.runningTime - state.value.asFloat();
}

void ChrStateGuestGambling::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  // finish and ended add different chat keys, so here ended does not go through finish as it does
  // for smoking.
  if (Character *c = state.owner()) c->chat.add(String(u"quitGamble"));
}
void ChrStateGuestGambling::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  if (Character *c = state.owner()) c->chat.add(String(u"endGambling"));
}

void ChrStateGuestFighting::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  SetIdle(*c, AssetIds::Animation::fight_stance);
  c->running = 1;
  // With this default, a return to the default state leads back to the fight and not to wandering.
  c->setDefaultState(String(u"fightingGuest"));
  // Asking for the module points its owner at this character.
  if (FightingModule *module = c->fightingModule()) module->startFight();
}

Bool ChrStateGuestFighting::update(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return false;
  if (c->carriedPerson.valid()) StartAction(*c, u"dropBody", false);
  // Set again on each update, so a step that clears it in mid-fight does not slow the fighter for
  // long.
  c->running = 1;
  FightingModule *module = c->fightingModule();
  // A missing module is the only way, apart from a missing owner, that the state ends itself;
  // otherwise something outside has to end the fight.
  if (!module) return false;
  // The attack step while the fighter can act.
  if (module->currentActive()) module->attackTick();
  return true;
}

void ChrStateGuestFighting::finish(CharacterState &state) const { StandDown(state); }
void ChrStateGuestFighting::ended(CharacterState &state) const {
  StandDown(state);
  Log(state, u"State Ended: ");
}

void ChrStateEscorting::start(CharacterState &state) const {
  Log(state, u"State Start: ");
  Guest *lady = asGuest(state.owner());
  if (!lady) return;
  lady->setDefaultState(String(u"rent"));
  SetSlotIdle(*lady, lady->male ? AssetIds::Animation::escort_ledMale : AssetIds::Animation::escort_ledFemale);
  if (Vedeta *v = HostessOf(lady)) {
    v->lady.set(lady);
    // The bed must be set before LockBed, which reads it from the same object. Without a fitting
    // bed in the rented room the lock has nothing to act on. EscortEnd later releases the lock and
    // sets engaged back to 0.
    v->bed.set(lady->roomObject(String(u"vedetaBeds"), true));
    LockBed(*v, true);
    v->engaged = 1;
    v->reset();
  }
  SetWalk(*lady, AssetIds::Animation::escort_walk);
  cancelAimedTasks(*lady);
}

Bool ChrStateEscorting::update(CharacterState &state) const {
  Vedeta *v = HostessOf(state.owner());
  // Without a valid resident the escort ends; otherwise escortStep decides from the limit, the
  // time so far and the client.
  if (!v) return false;
  return v->escortStep(state.timeLimit, state.timeInState, state.partner.get());
}

void ChrStateEscorting::finish(CharacterState &state) const {
  EscortEnd(state);
  Log(state, u"State Finish: ");
}
void ChrStateEscorting::ended(CharacterState &state) const { finish(state); }
