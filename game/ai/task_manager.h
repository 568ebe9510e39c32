#pragma once
// The tavern's board of work: every posted Task by its id, the tasks found ready for the last
// worker that looked, the take step of a worker looking for work, and the registry that finds
// a saved task's kind by its key.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "game/ai/task.h"

class TaskManager {
 public:
  // A task of the kind under a fresh id, posted now; the poster binds and fills it.
  Task &post(const TaskBase &kind_prototype);
  // The task of the id; null for none.
  Task *find(const Ko::UID &id);
  // readyTasks from the last task to the first: a task without a kind goes, the others get the
  // worker's check and join when ready.
  void collectReady(Worker &worker);
  // The best ready task for the worker, taken: it is assigned, the worker's idle bonus becomes 30
  // and an Action of the kind's action starts on the worker with the task. A best score of 0 or
  // less, or no ready task, takes nothing (null); a kind without an action is never taken.
  Task *takeBest(Worker &worker);
  // The task takeBest would take for the worker now, left untaken; null when it would take none.
  Task *bestFor(Worker &worker);
  // Every task of the kind about that character: no worker, blocked and finished.
  void finishTasksOf(const TaskBase &kind_prototype, const ObjRef<Character> &about);
  void markDirty() { dirty = 1; }
  // Every finished task goes, whatever the mark says; the mark is cleared.
  void removeFinished();
  // Once a tick: finished tasks go only when the mark is set, and a taken task whose worker no
  // longer has an Action on it is released, so that nobody holds work he is not doing.
  void update();
  // Once a day: a task stays taken only while its worker has an Action on it; every other task is
  // released.
  void validateAssignments();
  // Empty, for a new game or a load.
  void clear();
  // Whether a worker still holds one of the object's attached tasks.
  Ko::Bool workerOnTask(const GameObject &object) const;

  // Version 1: the count, then per task its id and its record, and the end tag "taskManager". A
  // load adds its tasks to the map only when the whole record reads; a damaged one leaves the map
  // as it was.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
  // After a whole game is loaded, every task from the last to the first.
  void linkReferences();

  Ko::Map<Ko::UID, Task> tasks;
  Ko::Byte dirty = 0;
  // The tasks the last collection found ready; only meaningful until the next one.
  static inline Ko::Memc<Task *> readyTasks;

 private:
  // Out of the map, off its object's task list first.
  void removeAt(Ko::Int index);
};
inline TaskManager taskManager;

// -1, 0 or 1 as a's score is below, equal to or above b's: sorted by it the best task is last.
Ko::Int compareTaskScore(Task *const &a, Task *const &b);

// From saved task keys to kinds, filled once at start-up.
extern Ko::Map<Ko::String, const TaskBase *> taskRegistry;
// Fills it with every kind's key (and "gambling" beside the gambling kind's own "gamling"),
// each kind's action taken from the action kinds as they are now.
void buildTaskRegistry();
// A task of the registered kind of that key, posted on the board; null for a key no kind has.
Task *postTaskOfKey(const Ko::Char *key);

// At shut-down: the board, the registry and the kinds' keys, the delayed actions, the virtual
// targets, the orders and the need catalogue let go of their memory; nothing reads them afterwards.
void releaseTaskBoard();

// One kind as the table lists it.
struct TaskRow {
  const char *className;
  const Ko::Char *key;
  Ko::Int kind;              // the duty kind number
  const char *actionClass;   // null: no action
  const Ko::Char *text;      // its description
};
inline constexpr Ko::Int TaskKindCount = 47;
extern const TaskRow TaskTable[TaskKindCount];

// The kind of the class; null for none. Until a kind's rules are built it is a placeholder with
// the row's key, number, action and description and the base's check and score.
TaskBase *findTaskClass(const char *class_name);
// A built kind takes over its class's row: key, number and action are set on it.
void registerTaskKind(const char *class_name, TaskBase &kind_prototype);
// Every kind's rules take over their rows (the registry's build does it first).
void registerTaskKinds();

// Fills the hooks the board answers: the start-up's registry, the tavern's and objects' task
// questions, the tick's sweep and delayed actions, the new day's check and the reset's clear,
// the characters' task and delayed-action hooks, the save's board row and the load's re-link
// passes of the AIs, the tasks and the delayed actions.
void installAIHooks();
// The needs' catalogue build and the order list's save row (part of installAIHooks).
void installWorkHooks();
// After a load: every worker's, then every guest's AI finds what its actions name again.
void relinkCharacterAIs();
