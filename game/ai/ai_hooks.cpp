// The AI core's answers to the hooks of the parts below it.
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/base/game_hooks.h"
#include "game/base/save_rows.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void relinkCharacterAIs() {
  // Every listed character's AI finds what its Actions name again.
  for (Int i = 0; i < Workers.count(); ++i) Workers[i].ai.linkReferences(Workers[i]);
  for (Int i = 0; i < Guests.count(); ++i) Guests[i].ai.linkReferences(Guests[i]);
}

void installAIHooks() {
  installWorkHooks();
  InitSteps &s = initSteps;
  if (!s.buildTaskRegistry) s.buildTaskRegistry = buildTaskRegistry;
  // The board's row of a save. A quick load runs no reset first, so the row itself empties the
  // board: tasks posted since the save do not outlive it.
  SaveRecordRow &row = gameStateRows.tasks;
  if (!row.save && !row.load) {
    row.save = [](File &f) { return taskManager.save(f); };
    row.load = [](File &f) {
      taskManager.clear();
      return taskManager.load(f);
    };
  }
}
