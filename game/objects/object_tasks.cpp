// The tasks an object asks the workers for: posted on the task board and bound to the object,
// found again by their kind, and marked urgent.
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"

using namespace Ko;

namespace {
Bool OfPrototype(const Task &task, const Char *prototype) {
  return task.prototype && Equal(task.prototype->key, prototype);
}
}  // namespace

Task *GameObject::postTask(const Char *prototype) {
  Task *task = postTaskOfKey(prototype);
  if (!task) return nullptr;
  task->attachToObject(this);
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
    tasks[i]->urgent = 1;
  }
  return any;
}
