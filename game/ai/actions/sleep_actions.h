#pragma once
#include "engine/core/hook_list.h"
// A worker going to bed in a staff room and getting up again, idling for one clip, and a
// dismissed worker walking out through an entrance.
class Action;
class Character;
class GameObject;
class Worker;

// What the sleep kinds ask of the worker card (game/gui, above the actions): filled by the staff
// windows' install; an empty hook is the absent case its comment names.
struct SleepActionHooks {
  // Whether the worker card shows the worker, and its hiding (no card without them).
  bool (*shownOnWorkerCard)(const Worker &worker) = nullptr;
  void (*hideWorkerCard)() = nullptr;
};
KO_HOOKS(SleepActionHooks, shownOnWorkerCard, hideWorkerCard)
inline SleepActionHooks sleepActionHooks;

// What the workers' and the guests' nights share: the bed the action aims at let go of (its users
// emptied), and a walk to a bed that went or caught fire, which frees it and fails the night.
void freeSleepBed(Action &action);
// The sleeping effect 1.2 above the sleeper, tied to the bed.
void spawnSleepEffect(Character &sleeper, GameObject &bed);
bool interruptWalkToBed(Action &action);

// The four kinds take over their rows.
void registerSleepActionKinds();
