// The needs' and orders' answers to the hooks of the frame and the tavern state.
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "game/ai/need.h"
#include "game/ai/record_io.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void installWorkHooks() {
  InitSteps &s = initSteps;
  // The catalogue takes its icons from the archive.
  if (!s.buildNeedCatalogue && ImageFileReader) s.buildNeedCatalogue = buildNeedCatalogue;
  SaveListRow &row = gameStateRows.orders;
  if (!row.filled()) {
    row.count = [] { return orderList.count(); };
    row.save = [](Int i, File &f) { return orderList[i].saveTagged(f); };
    row.resize = [](Int n) {
      while (orderList.count() > n) orderList.removeLast();
      for (Int i = 0; i < orderList.count(); ++i) orderList[i] = Order();
      while (orderList.count() < n) orderList.New();
    };
    row.load = [](Int i, File &f) { return orderList[i].load(f); };
    // The shortest is a version-1 record: its fixed fields, a bare menu position and the tag.
    row.leastBytes = 4 + 16 + 1 + 4 + 4 + 4 + 1 + 4 + 1 + 1;
  }
}
