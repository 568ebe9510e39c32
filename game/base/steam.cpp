/*
 * Describes the game to the local store, opens it and gives steamStats the achievement table.
 * Unlocks then go through steamStats, while the interface getters ask the store afresh on each
 * call.
 */
#include "game/base/steam.h"

#include "engine/platform/store/store_local.h"

using namespace Ko;

const Achievement Achievements[AchievementCount] = {
    {0, "ACH_TRAVEL_FAR_ACCUM"},
    {1, "ACH_ACT_1_COMPLETE"},
    {2, "ACH_ACT_2_COMPLETE"},
    {3, "ACH_ACT_3_COMPLETE"},
};

namespace {
// What the local store knows of the game: its id, its folder and its achievements.
constexpr UInt StoreAppId = 1;
}  // namespace

void steamInit() {
  Platform::StoreApp app;
  app.id = StoreAppId;
  app.folder = u"Quellmarsh Inn";
  for (const Achievement &a : Achievements) app.achievements.push_back(a.name);
  Platform::StoreSetApp(app);
  // On failure steamStats is left uninitialised, so a later steamUnlockAchievement does nothing.
  if (!Platform::StoreInit()) return;
  steamStats.init(Achievements, AchievementCount);
}

void steamRunCallbacks() { Platform::StoreRunCallbacks(); }

void steamUnlockAchievement(const String8 &name) {
  if (steamStats.isInitialized()) steamStats.unlock(name());
}

void steamShutdown() {
  Platform::StoreShutdown();
  // steamInit gives the store the app again.
  Platform::StoreSetApp(Platform::StoreApp());
  // This clears initialized too, so an unlock after shutdown is dropped until steamInit has run
  // again.
  steamStats.reset();
}

Platform::StoreUserInterface *steamUser() { return Platform::StoreFindUser(Platform::StoreUser(), "SteamUser020"); }
Platform::StoreUserStatsInterface *steamUserStats() {
  return Platform::StoreFindUserStats(Platform::StoreUser(), "STEAMUSERSTATS_INTERFACE_VERSION011");
}
Platform::StoreUtilsInterface *steamUtils() { return Platform::StoreFindUtils("SteamUtils009"); }
