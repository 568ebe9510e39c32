#pragma once
// What the worker states ask of the tavern fire built after them.
// An empty hook is the absent case its comment names.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"

class Worker;

struct WorkerStateHooks {
  // The fire controller: whether it evacuates, whether the worker fights the fire, and sending
  // it to fight (nobody fights without them).
  Ko::Bool (*fireEvacuating)() = nullptr;
  Ko::Bool (*isFirefighter)(const Worker &worker) = nullptr;
  void (*sendToFight)(Worker &worker) = nullptr;
};
KO_HOOKS(WorkerStateHooks, fireEvacuating, isFirefighter, sendToFight)
inline WorkerStateHooks workerStateHooks;

// The working-sick state's symptom of this worker is over: the sickness hears of it and the
// state forgets it. Called by the toilet break when it ends.
void symptomDone(Worker &worker);
