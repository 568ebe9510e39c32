// The AI core's answers to the hooks of the parts below it.
#include "game/ai/actions/action_base.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_hooks.h"
#include "game/frame/game_hooks.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void installAIHooks() {
  InitSteps &s = initSteps;
  if (!s.buildTaskRegistry) s.buildTaskRegistry = buildTaskRegistry;
  TavernHooks &t = tavernHooks;
  if (!t.postTask) t.postTask = [](const Char *key) -> Task * {
    const TaskBase *const *kind = taskRegistry.find(String(key));
    return kind ? &taskManager.post(**kind) : nullptr;
  };
  ObjectHooks &o = objectHooks;
  if (!o.workerOnTask) o.workerOnTask = [](const GameObject &object) { return taskManager.workerOnTask(object); };
  GameStateHooks &g = gameStateHooks;
  if (!g.updateTaskManager) g.updateTaskManager = [] { taskManager.update(); };
  if (!g.runDelayedActions) g.runDelayedActions = [] { delayedActionController.run(); };
  if (!g.validateTaskAssignments) g.validateTaskAssignments = [] { taskManager.validateAssignments(); };
  if (!g.clearTaskManager) g.clearTaskManager = [] { taskManager.clear(); };
  CharacterHooks &c = characterHooks;
  if (!c.findTask) c.findTask = [](const UID &id) { return taskManager.find(id); };
  if (!c.scheduleAction)
    c.scheduleAction = [](const ActionBase &action, Character &owner, Flt delay, Byte stopFirst, TulObject *target,
                          const String &text) {
      delayedActionController.add(action, owner, delay, stopFirst, target, text);
    };
}
