#pragma once
// The state prototypes, one class a state, each with its constant properties; their behaviour
// beyond the base operations joins them with the worker, guest, sleep and activity states.
#include "game/characters/character_state.h"

class ChrStateWorking : public CharacterStateBase {
 public:
  ChrStateWorking();
  // Dismissal, trait breaks, the best ready task, a fatigue break, else something idle.
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateWorkingSick : public CharacterStateBase {
 public:
  ChrStateWorkingSick();
  // Trait breaks, a due symptom (kept in the holder's value), a task, else something idle.
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateBreak : public CharacterStateBase {
 public:
  ChrStateBreak();
  void start(CharacterState &state) const override;
  // A pastime drawn by the worker's traits.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
};
class ChrStateDiscover : public CharacterStateBase {
 public:
  ChrStateDiscover();
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateCarried : public CharacterStateBase {
 public:
  ChrStateCarried();
  void start(CharacterState &state) const override;
  // Follows the carrier's matrix, heading and step, out of the physics' way.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateSleep : public CharacterStateBase {
 public:
  ChrStateSleep();
  // Actions cancelled, snoring, the night shortened by the bed's comfort.
  void start(CharacterState &state) const override;
  // On the bed, tiredness falling; woken once the night is over.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
};
class ChrStateStuckForever : public CharacterStateBase {
 public:
  ChrStateStuckForever();
  void start(CharacterState &state) const override;
  // Ends when an open exit can be reached again; else jumps down or acts up.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateEmployeeRestInBed : public CharacterStateBase {
 public:
  ChrStateEmployeeRestInBed();
  // Lies on the nearest bed, or in place without one.
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateGambling : public CharacterStateBase {
 public:
  ChrStateGambling();
  // Held at the game until it switches the worker.
  Ko::Bool update(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateFired : public CharacterStateBase {
 public:
  ChrStateFired();
  // Tasks released, Actions and inventory dropped, seat left.
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateGuestWaiting : public CharacterStateBase {
 public:
  ChrStateGuestWaiting();
  // "impatient" starts at 0; a seated guest waits with a seated animation.
  void start(CharacterState &state) const override;
  // Every expired wait the guest grows more impatient; past the tavern's patience it leaves, or
  // a tenant goes back to renting.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateGuestWonder : public CharacterStateBase {
 public:
  ChrStateGuestWonder();
  // The next need, or leaving (exploring for those who stay) once time, patience or the open
  // tavern runs out.
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateGuestPlaying : public CharacterStateBase {
 public:
  ChrStateGuestPlaying();
  // A tenant has fun.
  Ko::Bool update(CharacterState &state) const override;
  // A worker is in a good mood for it.
  void ended(CharacterState &state) const override;
};
class ChrStateGuestSmoking : public CharacterStateBase {
 public:
  ChrStateGuestSmoking();
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateGuestLeaving : public CharacterStateBase {
 public:
  ChrStateGuestLeaving();
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateGuestFleeing : public CharacterStateBase {
 public:
  ChrStateGuestFleeing();
  // The guest keeps fleeing: fleeing becomes its default state and it runs off or hides.
  void start(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateEating : public CharacterStateBase {
 public:
  ChrStateEating();
  // The served dish or drink in hand, with its animation and sound.
  void start(CharacterState &state) const override;
  // The meal fills the tenant's "Eat" or "Drink" over the state's duration.
  Ko::Bool update(CharacterState &state) const override;
  // Props put away, the dish's script, the food's opinion and the dirty dishware on the table.
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateEscorting : public CharacterStateBase {
 public:
  ChrStateEscorting();
  // The lady takes her bed, locked in place, and a fresh engagement.
  void start(CharacterState &state) const override;
  // One step of the engagement with the state's partner as the client.
  Ko::Bool update(CharacterState &state) const override;
  // The engagement settled, the bed free again; the client goes back to renting or wondering.
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateEscorted : public CharacterStateBase {
 public:
  ChrStateEscorted();
  // Led by the hand; the workers on their way to this guest give up.
  void start(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateGuestSleeping : public CharacterStateBase {
 public:
  ChrStateGuestSleeping();
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  // The guest wakes: a roomless guest pays the night while its order holds.
  void ended(CharacterState &state) const override;
  void relink(CharacterState &state) const override;
};
class ChrStateGuestFighting : public CharacterStateBase {
 public:
  ChrStateGuestFighting();
  // In the fighting stance, fighting as the default state, the fighting module started.
  void start(CharacterState &state) const override;
  // Drops a carried person; the module decides when its fighting state asks. Without a module
  // the fight is over.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateTavernFire : public CharacterStateBase {
 public:
  ChrStateTavernFire();
  // Running, seat released, fire as the default state.
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateDead : public CharacterStateBase {
 public:
  ChrStateDead();
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &) const override {}
  void ended(CharacterState &) const override {}
};
class ChrStateGuestGambling : public CharacterStateBase {
 public:
  ChrStateGuestGambling();
  // A limit of 4 to 14 hours, counted from here.
  void start(CharacterState &state) const override;
  // A bet each hour at the table, won or lost against the tavern.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStatePassedOut : public CharacterStateBase {
 public:
  ChrStatePassedOut();
  void start(CharacterState &state) const override;
  // Getting up begins once, two hours before the limit.
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateGuestRent : public CharacterStateBase {
 public:
  ChrStateGuestRent();
  void start(CharacterState &state) const override;
  // A dissatisfied tenant reviews its tenancy; else its neediest need, or leisure, or a walk.
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateGuestPerformance : public CharacterStateBase {
 public:
  ChrStateGuestPerformance();
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
  void finish(CharacterState &state) const override;
  void ended(CharacterState &state) const override;
};
class ChrStateGuestWedding : public CharacterStateBase {
 public:
  ChrStateGuestWedding();
  // A dance, a drink, a meal, a smoke or nothing, while no Action runs.
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateGuestChatting : public CharacterStateBase {
 public:
  ChrStateGuestChatting();
  // Stands still; with no time limit it lasts as long as the chat Action.
  void start(CharacterState &state) const override;
  Ko::Bool update(CharacterState &state) const override;
};
class ChrStateGuestLove : public CharacterStateBase {
 public:
  ChrStateGuestLove();
  Ko::Bool update(CharacterState &state) const override;
  // The bed they used gets dirtier.
  void ended(CharacterState &state) const override;
};
class ChrStateGuestTenant : public CharacterStateBase {
 public:
  ChrStateGuestTenant();
};

// The tasks posted about the character end: their workers' Actions aimed at it fail ("Target is
// dead"), each task lets go of it and is finished, and its list is emptied.
void cancelAimedTasks(Character &character);

class Action;
class Worker;
// The walk about or the standing still that a working state starts when it finds nothing to
// do; the worker looks at the board again when it ends.
Ko::Bool isIdleFiller(const Action &action);
// The working states look at the board only between Actions: the stroll, pause or sweep one began
// for want of a task, or a watch behind the counter, ends through its own end when a task he
// would take comes up, looked for a few times an hour.
void endFillerForTask(Worker &worker);
// The chat, game or book a break draws for the worker, none of them for a task; they end with
// the break.
Ko::Bool isBreakPastime(const Action &action);

// Every prototype, in the order they are built.
inline constexpr Ko::Int CharacterStatePrototypeCount = 31;
extern const CharacterStateBase *const CharacterStatePrototypes[CharacterStatePrototypeCount];
