#pragma once
// The game's use of the platform's statistics: the store opens at the end of Init, its callbacks
// run every frame, scripts unlock achievements, and Shut closes it. Without the store the game
// plays on and nothing is reported.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "game/base/steam_stats.h"

namespace Ko::Platform {
class StoreUserInterface;
class StoreUserStatsInterface;
class StoreUtilsInterface;
}  // namespace Ko::Platform

inline constexpr Ko::Int AchievementCount = 4;
// 0 "ACH_TRAVEL_FAR_ACCUM", 1 to 3 "ACH_ACT_1_COMPLETE" to "ACH_ACT_3_COMPLETE".
extern const Achievement Achievements[AchievementCount];

void steamInit();
void steamRunCallbacks();
// Unlocks when the statistics wrapper is initialised; nothing otherwise.
void steamUnlockAchievement(const Ko::String8 &name);
void steamShutdown();

// The interfaces for the current user (the utilities need none); null without the store.
Ko::Platform::StoreUserInterface *steamUser();
Ko::Platform::StoreUserStatsInterface *steamUserStats();
Ko::Platform::StoreUtilsInterface *steamUtils();
