/*
 * Gives the statistics row of the game state its save and load handlers, both forwarding to the
 * shared statistics; a handler already set is kept.
 */
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "game/objects/game_object.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

void installGoodsHooks() {
  SaveRecordRow &row = gameStateRows.statistics;
  if (!row.save) row.save = [](File &f) { return statistics.save(f); };
  if (!row.load) row.load = [](File &f) { return statistics.load(f); };
}
