#pragma once
// What the worker states ask of the statuses, the sounds and the recipes built after them.
// An empty hook is the absent case its comment names.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"

class Sickness;
class Worker;

struct WorkerStateHooks {
  // One of the worker voices at the worker (silent without it).
  void (*playWorkerMurmur)(Worker &worker) = nullptr;
  // Whether the sickness's symptom of that name is due now (none is without it).
  Ko::Bool (*symptomDue)(Sickness &sickness, const Ko::Char *symptom) = nullptr;
  // The symptom's Action is over (nothing to tell without it).
  void (*symptomDone)(Sickness &sickness, const Ko::Char *symptom) = nullptr;
  // The sickness's own step for its worker; true when it started something (nothing without it).
  Ko::Bool (*sicknessStep)(Worker &worker, Sickness &sickness) = nullptr;
  // A recipe not yet known that can be stored: learned and told; false when there is none.
  Ko::Bool (*discoverRecipe)(Worker &worker) = nullptr;
  // The "Hangover" status of the catalogue given to a worker who slept drunk (none without it).
  void (*giveHangover)(Worker &worker) = nullptr;
  // The fire controller: whether it evacuates, whether the worker fights the fire, and sending
  // it to fight (nobody fights without them).
  Ko::Bool (*fireEvacuating)() = nullptr;
  Ko::Bool (*isFirefighter)(const Worker &worker) = nullptr;
  void (*sendToFight)(Worker &worker) = nullptr;
};
KO_HOOKS(WorkerStateHooks, playWorkerMurmur, symptomDue, symptomDone, sicknessStep, discoverRecipe, giveHangover,
         fireEvacuating, isFirefighter, sendToFight)
inline WorkerStateHooks workerStateHooks;

// The working-sick state's symptom of this worker is over: the sickness hears of it and the
// state forgets it. Called by the toilet break when it ends.
void symptomDone(Worker &worker);
