// The states of a hired worker: working and working while sick (the next task, a break or
// something idle), the break itself, bed rest, walking out when fired, working out a recipe and
// being held at a gambling game.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/character_states.h"
#include "game/characters/character_status.h"
#include "game/characters/guest.h"
#include "game/characters/worker_state_hooks.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/weighted_choice.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/base/random_sounds.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Worker *WorkerOf(const CharacterState &state) { return asWorker(state.owner()); }

void Log(Character &character, const Char *what, const Char *key) { character.log(String(what) + key); }

Bool StartAction(Character &character, const Char *key) { return startAction(character, String(key)); }

// The idle fillers of the working states.
const Char RandomMove[] = u"randomMove", DoNothing[] = u"doNothing";
const Char ChatPastime[] = u"tenantChatWithGuests", GamePastime[] = u"guestGame", ReadPastime[] = u"tenantRead";

Bool Chance(UInt n) { return Random(n) == 0; }
Bool HasFloor() { return FloorTiles.count() > 0; }
void Murmur(Worker &worker) { RandomSounds::workerStart(worker.male, worker.pos()); }

// A symptom is an effect of the sickness in force; it is due once its time has come, and done
// when its action is over.
Bool SymptomDue(Sickness &sickness, const Char *symptom) {
  StatusEffect *effect = sickness.findActiveEffect(String(symptom));
  return effect && effect->expiresNow();
}

// A recipe the tavern does not know yet whose every ingredient some store could take in: the
// worker tells of it and the tavern learns it. False when there is none such.
Bool DiscoverRecipe(Worker &worker) {
  const String key = findRandomRecipe(true, String());
  const Recipe *recipe = scenario.recipes.find(key);
  if (!recipe) return false;
  for (Int i = 0; i < recipe->ingredients.count(); ++i)
    if (!findStorageToPut(recipe->ingredients[i], 0, worker.pos())) return false;
  addNotification(langTexts.getWithName(recipe->displayName(), String(u"notes.recipeDiscovered")),
                  NotificationKind::RecipeDiscovered, CacheRef<Image>(AssetIds::Image::note_recipeDiscovered),
                  worker.icon);
  tavernState.knownRecipes.learn(key);
  return true;
}

// Game hours between one trait break and the next: without a pause every idle look would be a
// draw, and a smoker would spend his first hours on his pipe while the goods lie at the road.
constexpr Flt TraitBreakPause = 4;

// The drunkard's booze, the smoker's pipe or the gossiper's chat; drunkardOdds is 1 in that. Not
// while a scold or the last break holds them back.
Bool TraitBreak(Worker &worker, UInt drunkardOdds) {
  if (!(worker.scoldCooldown < 0)) return false;
  Bool taken = false;
  if (worker.hasTrait(String(u"drunkard")) && worker.drunkLevel < 2.0f && Chance(drunkardOdds))
    taken = StartAction(worker, u"snatchBooze");
  else if (worker.hasTrait(String(u"smoker")) && Chance(15))
    taken = StartAction(worker, u"guestSmoke");
  else if (worker.hasTrait(String(u"gossiper")) && Chance(15))
    taken = StartAction(worker, u"gossip");
  if (taken) worker.scoldCooldown = TraitBreakPause;
  return taken;
}

// The break a worker takes once its tiredness is past this, by today's "break" duty level.
Flt BreakThreshold(const Worker &worker) {
  switch (worker.dutyPriority(0)) {
    case 0: return 20;
    case 1: return 16;
    case 2: return 12;
    case 3: return 8;
    case 4: return 4;
    default: return 16;
  }
}

// The holder's value keeps the symptom started: the sickness's key as its text, the symptom as
// its name, so each worker has its own and a cured sickness leaves nothing dangling.
void KeepSymptom(CharacterState &state, const Sickness &sickness, const Char *symptom) {
  state.value.set(sickness.key);
  state.value.name = symptom;
}

// Some guest sits playing at the game table.
Bool GuestGamblesAt(const GameObject &table) {
  for (Int i = 0; i < Guests.count(); ++i)
    if (Equal(Guests[i].ai.state.currentKey, u"gambleGuest") && Guests[i].usedObject.get() == &table) return true;
  return false;
}

GameObject *NearestBed(Character &character) {
  return findNearestUsableObject(character.pos(), String(u"Beds"), false, nullptr, false, false, -1);
}

// On the bed, facing the way it faces.
void KeepOnBed(Character &character) {
  GameObject *bed = character.usedObject.get();
  if (!bed) return;
  bed->updateLook();
  const Matrix m = bed->matrix();
  character.pos(m.pos);
  character.yaw = AngleBetween(Vec(0, 0, 1), m.z, Vec(0, 1, 0));
}

void GetUp(CharacterState &state) {
  Worker *worker = WorkerOf(state);
  if (!worker) return;
  Log(*worker, u"State Ended: ", u"restInBed");
  GameObject *bed = worker->usedObject.get();
  if (!bed) bed = NearestBed(*worker);
  if (bed) {
    bed->removeUser(*worker);
    Varible &dirt = *bed->vars.getOrCreate(String(u"dirtness"));
    dirt.set(dirt.asFloat() + Flt(Random(20, 30)));
    bed->updateLook();
  }
  worker->usedObject.clear();
  worker->chooseWalkAnimation();
  worker->controller.actor.kinematic(false);
  for (Int i = 0; i < worker->sicknesses.count(); ++i) worker->sicknesses[i].medicated = 0;
}
}  // namespace

void symptomDone(Worker &worker) {
  CharacterState &state = worker.ai.state;
  if (state.value.type != VARIBLE_TEXT) return;
  const String key = state.value.text, symptom = state.value.name;
  state.value = Varible();
  for (Int i = 0; i < worker.sicknesses.count(); ++i)
    if (Equal(worker.sicknesses[i].key, key, true)) {
      if (StatusEffect *effect = worker.sicknesses[i].findActiveEffect(symptom)) effect->restart();
      return;
    }
}

Bool isIdleFiller(const Action &action) {
  return !action.task.get() && action.prototype && (Equal(action.prototype->key, RandomMove) || Equal(action.prototype->key, DoNothing));
}

Bool isBreakPastime(const Action &action) {
  return !action.task.get() && action.prototype &&
         (Equal(action.prototype->key, ChatPastime) || Equal(action.prototype->key, GamePastime) ||
          Equal(action.prototype->key, ReadPastime));
}

void endFillerForTask(Worker &worker) {
  worker.fillerLookHours -= gameClock.frameHours;
  if (worker.fillerLookHours > 0 || worker.ai.actions.count() != 1) return;
  const CharacterStateBase *state = worker.ai.state.current;
  if (!dynamic_cast<const ChrStateWorking *>(state) && !dynamic_cast<const ChrStateWorkingSick *>(state)) return;
  Action &action = worker.ai.actions[0];
  const Bool sweep = !action.task.get() && action.prototype && Equal(action.prototype->key, u"sweep");
  // A watch behind the counter is what an innkeeper does between guests: a drink to draw or an
  // order to serve comes first.
  const Bool watch = action.task.get() && action.prototype && Equal(action.prototype->key, u"counterStand");
  if (action.finished || !(sweep || watch || isIdleFiller(action))) return;
  restartCountdown(worker.fillerLookHours, 0.05f);
  if (!taskManager.bestFor(worker)) return;
  worker.log(String(u"A task came up: ") + action.displayName());
  // Begun, it ends as it would have (the broom put away, the swept dirt counted); on its walk
  // there is nothing to put away.
  if (action.performed) action.waitTimer = 0;
  else action.fail(String(u"A task came up"));
}

Bool ChrStateWorking::update(CharacterState &state) const {
  Worker *worker = WorkerOf(state);
  if (!worker) return false;
  if (worker->dismissPending) {
    worker->setDefaultState(String(u"fired"));
    state.switchToDefault(false);
  }
  if (worker->hidden) return true;
  if (TraitBreak(*worker, 10)) return true;
  if (taskManager.takeBest(*worker)) {
    Murmur(*worker);
    return true;
  }
  if (worker->tiredness > BreakThreshold(*worker) && !worker->onBreak) {
    worker->ai.breakBlockCount = 0;
    worker->chat.add(String(u"breakStart"));
    worker->onBreak = 1;
    state.switchTo(String(u"break"), false);
    return true;
  }
  Murmur(*worker);
  const Bool idle = !worker->ai.actions.count();
  if (!(idle && Random(3u) != 0 && HasFloor() && worker->hasDuty(1) && StartAction(*worker, u"sweep")))
    if (!(Random(3u) != 0 && HasFloor() && StartAction(*worker, RandomMove))) StartAction(*worker, DoNothing);
  worker->idleBonus += 10;
  return true;
}

Bool ChrStateWorkingSick::update(CharacterState &state) const {
  Worker *worker = WorkerOf(state);
  if (!worker) return false;
  if (worker->hidden) return true;
  if (TraitBreak(*worker, 15)) return true;
  struct Symptom {
    const Char *name, *action;
  };
  static const Symptom symptoms[] = {
      {u"Diarrhea", u"sicknessToilet"}, {u"Runny nose", u"sneeze"}, {u"Bad stomach", u"Vomit"}};
  for (Int i = 0; i < worker->sicknesses.count(); ++i) {
    Sickness &sickness = worker->sicknesses[i];
    for (const Symptom &s : symptoms)
      if (SymptomDue(sickness, s.name)) {
        KeepSymptom(state, sickness, s.name);
        StartAction(*worker, s.action);
        return true;
      }
    if (sickness.takeCure()) return true;
  }
  if (taskManager.takeBest(*worker)) return true;
  const Bool idle = !worker->ai.actions.count();
  const Bool floor = HasFloor();
  if (!(idle && Random(3u) != 0 && floor && worker->hasDuty(1) && StartAction(*worker, u"sweep")))
    if (!(Random(3u) != 0 && floor && worker->hasDuty(9) && StartAction(*worker, u"gossip")))
      if (!(Random(3u) != 0 && floor && StartAction(*worker, RandomMove))) StartAction(*worker, DoNothing);
  worker->idleBonus += 10;
  return true;
}

void ChrStateBreak::start(CharacterState &state) const {
  CharacterStateBase::start(state);
  if (Character *c = state.owner()) c->releaseTargets(true);
}

// However the break ends (rested, or the player's order), its chat, game or book ends with it:
// a chat begun in its last minutes, with its walk to a guest, would keep him from work as long
// again, since a working state looks at the board only between Actions.
void ChrStateBreak::finish(CharacterState &state) const {
  CharacterStateBase::finish(state);
  Character *owner = state.owner();
  if (!owner) return;
  for (Int i = owner->ai.actions.count() - 1; i >= 0; --i) {
    Action &action = owner->ai.actions[i];
    if (!action.finished && isBreakPastime(action)) action.fail(String(u"Break over"));
  }
}

Bool ChrStateBreak::update(CharacterState &state) const {
  Worker *worker = WorkerOf(state);
  if (!worker) return false;
  Memc<WeightedOption> options;
  options.New().set(0, 15);
  options.New().set(1, worker->hasTrait(String(u"sleepyhead")) ? 25.0f : 10.0f);
  options.New().set(4, 10);
  if (!worker->hasTrait(String(u"gloom"))) options.New().set(7, worker->hasTrait(String(u"cheerful")) ? 20.0f : 10.0f);
  if (!worker->hasTrait(String(u"dull"))) options.New().set(6, worker->hasTrait(String(u"smart")) ? 30.0f : 15.0f);
  switch (WeightedChoice::pickIndex(options)) {
    case 1:
      if (!StartAction(*worker, u"goSleep")) StartAction(*worker, RandomMove);
      break;
    case 4: StartAction(*worker, ChatPastime); break;
    case 7: StartAction(*worker, GamePastime); break;
    case 6: StartAction(*worker, ReadPastime); break;
    default: StartAction(*worker, RandomMove); break;
  }
  return true;
}

void ChrStateEmployeeRestInBed::start(CharacterState &state) const {
  Worker *worker = WorkerOf(state);
  if (!worker) return;
  worker->controller.actor.group(10);
  if (GameObject *bed = NearestBed(*worker)) {
    bed->users.New().set(worker);
    bed->updateLook();
    worker->usedObject.set(bed);
    KeepOnBed(*worker);
  }
  Log(*worker, u"State Start: ", u"restInBed");
  for (Int i = 0; i < worker->sicknesses.count(); ++i) worker->sicknesses[i].medicated = 1;
}

Bool ChrStateEmployeeRestInBed::update(CharacterState &state) const {
  Worker *worker = WorkerOf(state);
  if (!worker) return false;
  // Without a bed the worker lies where it is and is up again at once.
  if (!worker->usedObject.get()) return false;
  KeepOnBed(*worker);
  return state.withinLimit();
}

void ChrStateEmployeeRestInBed::finish(CharacterState &state) const { GetUp(state); }
void ChrStateEmployeeRestInBed::ended(CharacterState &state) const { GetUp(state); }

void ChrStateFired::start(CharacterState &state) const {
  Character *c = state.owner();
  if (!c) return;
  Memx<Action> &actions = c->ai.actions;
  for (Int i = 0; i < actions.count(); ++i)
    if (Task *task = actions[i].task.get()) task->release();
  actions.clear();
  c->inventory.clear();
  Log(*c, u"State Start: ", u"fired");
  c->releaseTargets(true);
}

Bool ChrStateFired::update(CharacterState &state) const {
  if (Character *c = state.owner())
    if (!c->ai.actions.count()) StartAction(*c, u"fired");
  return true;
}

Bool ChrStateDiscover::update(CharacterState &state) const {
  Worker *worker = WorkerOf(state);
  if (!worker) return false;
  if (state.timeInState > 4.0f && DiscoverRecipe(*worker)) return false;
  if (state.timeLimit < state.timeInState) return false;
  StartAction(*worker, u"Action_RecipeDiscover");
  return true;
}

Bool ChrStateGambling::update(CharacterState &state) const {
  state.timeLimit = Max(state.runningTime + 1.0f, duration);
  if (state.timeInState > 1.0f) restartHour(state.timeInState, Random.randomFloat(0.5f, 1.0f));
  // The croupier keeps the table while a guest plays at it and goes back to work after the
  // last one has got up; held for good otherwise, whatever the board has for him.
  if (GameObject *table = state.object.get())
    if (!GuestGamblesAt(*table)) return false;
  return state.withinLimit();
}

void ChrStateGambling::ended(CharacterState &state) const {
  CharacterStateBase::ended(state);
  if (Character *c = state.owner()) {
    if (GameObject *used = c->usedObject.get()) used->updateLook();
  }
  state.object.clear();
  state.switchTo(String(u"working"), false);
}
