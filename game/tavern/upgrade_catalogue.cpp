/*
 * Fills scenario.upgrades from the fixed UpgradeTable, and for the sandbox start applies the
 * entries one after another before emptying the list.
 */
#include "game/tavern/upgrade_catalogue.h"

#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade.h"
#include "game/tavern/upgrade_table.h"

using namespace Ko;

void buildUpgradeCatalogue() {
  scenario.upgrades.clear();
  for (const UpgradeRow &row : UpgradeTable) {
    const String key(row.key);
    Upgrade &u = *scenario.upgrades.getOrCreate(key);
    u.key = key;
    u.setup(row.icon, row.icon2, spiralPoint(row.index));
    u.desc = String(row.desc);
    u.script = String(row.script);
    // Only ever cleared here: a key's second row moves the entry but cannot hide it again.
    if (row.shown) u.hidden = 0;
  }
}

void unlockAllUpgrades() {
  // Matches the one point that each applyNow below spends.
  tavernState.upgradePointsEarned = scenario.upgrades.count();
  // An entry's script may touch the catalogue: each is found again by its key.
  Memc<String> keys;
  for (Int i = 0; i < scenario.upgrades.count(); ++i) keys.add(scenario.upgrades.key(i));
  for (const String &key : keys)
    if (Upgrade *u = scenario.upgrades.find(key)) u->applyNow();
  scenario.upgrades.clear();
}
