/*
 * Remembers the achievement table and passes unlocks to the store, whose interfaces it fetches for
 * each call and does not keep.
 */
#include "game/base/steam_stats.h"

#include "engine/platform/store/store_local.h"
#include "game/base/steam.h"

SteamStats steamStats;

void SteamStats::init(const Achievement *achievements, Ko::Int achievement_count) {
  Ko::Platform::StoreUtilsInterface *utils = steamUtils();
  appId = utils ? utils->appId() : 0;
  table = achievements;
  count = achievement_count;
  // Set before the log-on check, so the wrapper counts as initialised for a logged-off user too.
  initialized = true;
  Ko::Platform::StoreUserInterface *user = steamUser();
  Ko::Platform::StoreUserStatsInterface *stats = steamUserStats();
  if (user && stats && user->loggedOn()) stats->requestCurrentStats();
}

Ko::Bool SteamStats::unlock(const Ko::Char8 *name) {
  Ko::Platform::StoreUserStatsInterface *stats = steamUserStats();
  if (!initialized || !stats || !name) return false;
  // When setting fails, storeStats is not called.
  return stats->setAchievement(name) && stats->storeStats();
}
