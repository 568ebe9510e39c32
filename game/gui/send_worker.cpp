#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character.h"
#include "game/gui/game_gui.h"

using namespace Ko;

void GUI_SendWorker::send(void *window) {
  auto &w = *static_cast<GUI_SendWorker *>(window);
  if (w.list.cursor < 0) return;
  Worker *worker = const_cast<Worker *>(w.list.visToData(w.list.cursor));
  const ActionBase *kind = findActionClass("Action_GoToMap");
  if (!worker || !kind) return;
  // The list's end is its top: inserted at the bottom, the trip runs after what is queued.
  Action &action = worker->ai.actions.insertNew(0);
  action.setup(*kind, *worker, false);
  action.start(true);
  action.target.set(w.target);
  // The trip's kind reads the place and the errand from the extra.
  action.extra.other.set(w.target);
  action.extra.text = w.errand;
  w.hide();
}
