#pragma once
// What the sandbox challenges call of the windows above them: the side menu's mark and the
// journal's page (game/gui, filled by the guest windows' install; the gui lies above the quests,
// so they cannot call it). An empty hook is the absent case (nothing is marked or refreshed).
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct ChallengeHooks {
  // The side menu's reward mark, raised until the player next opens the office.
  void (*raiseRewardMark)() = nullptr;
  // The journal's challenges page rebuilt from the live table.
  void (*refreshWindow)() = nullptr;
};
KO_HOOKS(ChallengeHooks, raiseRewardMark, refreshWindow)
inline ChallengeHooks challengeHooks;
