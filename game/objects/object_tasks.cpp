// The tasks an object asks the workers for: posted through the task manager and attached to the
// object, found again by their prototype, and marked urgent.
#include "game/ai/task.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Bool OfPrototype(const Task &task, const Char *prototype) { return Equal(task.key, prototype); }
}  // namespace

Task *GameObject::postTask(const Char *prototype) {
  Task *task = tavernHooks.postTask ? tavernHooks.postTask(prototype) : nullptr;
  if (!task) return nullptr;
  task->target.set(this);
  tasks.New() = task;
  return task;
}

Task *GameObject::attachedTask(const Char *prototype) const {
  for (Int i = 0; i < tasks.count(); ++i)
    if (tasks[i] && OfPrototype(*tasks[i], prototype)) return tasks[i];
  return nullptr;
}

Bool GameObject::markTasksUrgent(const Char *prototype) {
  Bool any = false;
  for (Int i = 0; i < tasks.count(); ++i) {
    if (!tasks[i] || !OfPrototype(*tasks[i], prototype)) continue;
    any = true;
    if (objectHooks.markTaskUrgent) objectHooks.markTaskUrgent(*tasks[i]);
  }
  return any;
}
