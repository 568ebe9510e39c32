#include "game/ai/task_manager.h"

#include <cstring>

#include "game/ai/need.h"

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/virtual_target.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/objects/game_object.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

Map<String, const TaskBase *> taskRegistry;

namespace {
const Char ManagerTag[] = u"taskManager";
// A task's key and the least record: version, id, marks, number, the extra record (version,
// texts, numbers, three ids, its tag), times, five ids or four and the room, key and tag.
constexpr Int LeastTaskEntry = 16 + 4 + 16 + 2 + 4 + (4 + 1 + 8 + 48 + 1 + 1) + 8 + 64 + 1 + 1;
}  // namespace

Int compareTaskScore(Task *const &a, Task *const &b) {
  if (a->score < b->score) return -1;
  if (a->score > b->score) return 1;
  return 0;
}

Task &TaskManager::post(const TaskBase &kind_prototype) {
  UID id;
  id.makeNew();
  Task &task = *tasks.getOrCreate(id);
  return task.init(&kind_prototype, id, false);
}

Task *TaskManager::find(const UID &id) { return tasks.find(id); }

Task *postTaskOfKey(const Char *key) {
  const TaskBase *const *kind = taskRegistry.find(String(key));
  return kind ? &taskManager.post(**kind) : nullptr;
}

void TaskManager::removeAt(Int index) {
  Task &task = tasks[index];
  if (GameObject *o = task.object.get())
    for (Int i = o->tasks.count() - 1; i >= 0; --i)
      if (o->tasks[i] == &task) o->tasks.remove(i, true);
  tasks.removeAt(index);
}

void TaskManager::collectReady(Worker &worker) {
  readyTasks.clear();
  for (Int i = tasks.count() - 1; i >= 0; --i) {
    Task &task = tasks[i];
    if (!task.prototype) {
      removeAt(i);
      continue;
    }
    task.checkFor(worker);
    if (task.isReady()) readyTasks.add(&task);
  }
}

Task *TaskManager::bestFor(Worker &worker) {
  collectReady(worker);
  if (!readyTasks.count()) return nullptr;
  for (Int i = readyTasks.count() - 1; i >= 0; --i) readyTasks[i]->scoreFor(worker);
  readyTasks.sort(compareTaskScore);
  // The best one a worker can carry out.
  Task *best = nullptr;
  for (Int i = readyTasks.count() - 1; i >= 0 && !best; --i)
    if (readyTasks[i]->prototype->action) best = readyTasks[i];
  return best && best->score > 0 ? best : nullptr;
}

Task *TaskManager::takeBest(Worker &worker) {
  Task *best = bestFor(worker);
  if (!best) return nullptr;
  worker.idleBonus = 30;
  best->assignedWorker.set(&worker);
  Action &action = worker.ai.pushAction();
  action.setup(*best->prototype->action, worker, false);
  action.setTask(best);
  action.start(true);
  return best;
}

void TaskManager::finishTasksOf(const TaskBase &kind_prototype, const ObjRef<Character> &about) {
  for (Int i = tasks.count() - 1; i >= 0; --i) {
    Task &task = tasks[i];
    if (task.prototype != &kind_prototype || task.character.pointer() != about.pointer() ||
        task.character.storedId() != about.storedId())
      continue;
    task.assignedWorker.clear();
    task.blocked = 1;
    task.finished = 1;
  }
}

void TaskManager::removeFinished() {
  for (Int i = tasks.count() - 1; i >= 0; --i)
    if (tasks[i].finished) removeAt(i);
  dirty = 0;
}

namespace {
// The task's worker has an Action on it, at any level of his stack.
Bool Worked(const Task &task) {
  const Character *worker = task.assignedWorker.get();
  if (!worker) return false;
  const Memx<Action> &actions = worker->ai.actions;
  for (Int a = 0; a < actions.count(); ++a)
    if (actions[a].task.get() == &task) return true;
  return false;
}
}  // namespace

void TaskManager::update() {
  if (dirty) removeFinished();
  // An Action that left the stack without releasing its task (a list emptied by a break, a fight
  // or a state) would keep it from everybody else until the next day.
  for (Int i = tasks.count() - 1; i >= 0; --i)
    if (tasks[i].assignedWorker.storedId().valid() && !Worked(tasks[i])) tasks[i].release();
}

void TaskManager::validateAssignments() {
  for (Int i = tasks.count() - 1; i >= 0; --i)
    if (!Worked(tasks[i])) tasks[i].release();
}

void TaskManager::clear() {
  readyTasks.clear();
  while (tasks.count()) removeAt(tasks.count() - 1);
  dirty = 0;
}

Bool TaskManager::workerOnTask(const GameObject &object) const {
  for (Int i = 0; i < object.tasks.count(); ++i) {
    const Task *task = object.tasks[i];
    if (task && tasks.owns(task) && task->assignedWorker.valid()) return true;
  }
  return false;
}

Bool TaskManager::save(File &f) const {
  Put(f, Int(1));
  Put(f, Int(tasks.count()));
  for (Int i = 0; i < tasks.count(); ++i) {
    Put(f, tasks.key(i));
    if (!tasks[i].save(f)) return false;
  }
  f.putStr(ManagerTag);
  return f.ok;
}

Bool TaskManager::load(File &f) {
  Int version = 0;
  Get(f, version);
  // Read aside first, so that a damaged record adds nothing and changes no task of the map.
  Map<UID, Task> read;
  if (f.ok && version == 1) {
    Int count = 0;
    Get(f, count);
    if (!CountFits(f, count, LeastTaskEntry)) {
      LogWarning(String(u"Loading failed at data: ") + ManagerTag);
      return false;
    }
    for (Int i = 0; i < count; ++i) {
      const UID key = GetId(f);
      if (!f.ok || !read.getOrCreate(key)->load(f)) {
        LogWarning(String(u"Loading failed at data: ") + ManagerTag);
        return false;
      }
    }
  }
  if (!ReadEndTag(f, ManagerTag)) return false;
  for (Int i = 0; i < read.count(); ++i) *tasks.getOrCreate(read.key(i)) = read[i];
  return true;
}

void TaskManager::linkReferences() {
  for (Int i = tasks.count() - 1; i >= 0; --i) tasks[i].linkReferences();
}

// The kinds and their registry ------------------------------------------------------------------

namespace {
// A kind whose rules are not built yet: the row's description, the base's check and score.
class UnbuiltTask : public TaskBase {
 public:
  String description(const Task &) const override { return String(text); }
  const Char *text = u"";
};

void ApplyRow(TaskBase &kind_prototype, const TaskRow &row) {
  kind_prototype.key = row.key;
  kind_prototype.kind = row.kind;
  kind_prototype.action = row.actionClass ? findActionClass(row.actionClass) : nullptr;
}

struct Kinds {
  UnbuiltTask unbuilt[TaskKindCount];
  TaskBase *rows[TaskKindCount];

  Kinds() {
    for (Int i = 0; i < TaskKindCount; ++i) {
      unbuilt[i].text = TaskTable[i].text;
      ApplyRow(unbuilt[i], TaskTable[i]);
      rows[i] = &unbuilt[i];
    }
  }
};

Kinds &AllKinds() {
  static Kinds kinds;
  return kinds;
}

Int RowOfClass(const char *class_name) {
  if (!class_name) return -1;
  for (Int i = 0; i < TaskKindCount; ++i)
    if (!std::strcmp(TaskTable[i].className, class_name)) return i;
  return -1;
}
}  // namespace

TaskBase *findTaskClass(const char *class_name) {
  const Int row = RowOfClass(class_name);
  return row < 0 ? nullptr : AllKinds().rows[row];
}

void registerTaskKind(const char *class_name, TaskBase &kind_prototype) {
  const Int row = RowOfClass(class_name);
  if (row < 0) return;
  ApplyRow(kind_prototype, TaskTable[row]);
  AllKinds().rows[row] = &kind_prototype;
}

void buildTaskRegistry() {
  registerTaskKinds();
  taskRegistry.clear();
  Kinds &kinds = AllKinds();
  for (Int i = 0; i < TaskKindCount; ++i) {
    // Action kinds built after the row was applied are taken now.
    ApplyRow(*kinds.rows[i], TaskTable[i]);
    *taskRegistry.getOrCreate(kinds.rows[i]->key) = kinds.rows[i];
  }
  if (TaskBase *gambling = findTaskClass("Task_Gambling")) *taskRegistry.getOrCreate(String(u"gambling")) = gambling;
}

void releaseTaskBoard() {
  taskManager.clear();
  taskManager.tasks.freeAll();
  TaskManager::readyTasks.freeAll();
  taskRegistry.freeAll();
  // The placeholders a built kind replaced hold their keys too.
  for (TaskBase *kind : AllKinds().rows) kind->key.free();
  for (UnbuiltTask &kind : AllKinds().unbuilt) kind.key.free();
  delayedActionController.entries.freeAll();
  virtualTargets.freeAll();
  orderList.freeAll();
  needCatalogue.freeAll();
}
