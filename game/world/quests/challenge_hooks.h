#pragma once
// What the sandbox challenges call of the parts above them: the side menu's mark and the
// journal's page (game/gui, filled by the guest windows' install) and the challenge sound (filled
// by the frame's start-up). An empty hook is the absent case (nothing is played, marked or
// refreshed).
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct ChallengeHooks {
  // The sound bank's entry of that name, then its cooldown in seconds (-1: may play again at
  // once).
  void (*playSound)(const Ko::Char *name, Ko::Flt cooldown) = nullptr;
  // The side menu's reward mark, raised until the player next opens the office.
  void (*raiseRewardMark)() = nullptr;
  // The journal's challenges page rebuilt from the live table.
  void (*refreshWindow)() = nullptr;
};
KO_HOOKS(ChallengeHooks, playSound, raiseRewardMark, refreshWindow)
inline ChallengeHooks challengeHooks;
