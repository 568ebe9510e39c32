#pragma once
// A sandbox challenge: a goal with a condition, a reward and the challenges it unlocks.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

struct Challenge {
  Ko::String key;
  Ko::String rewardScript;  // run when the reward is claimed
  Ko::String condition;     // Lua expression, used without sub-challenges
  Ko::Byte showReward = 1;
  Ko::Byte showNotification = 1;
  Ko::String completionScript;  // script catalogue names
  Ko::String unlockScript;
  Ko::String repeatScript;
  Ko::Byte isSub = 0;
  Ko::Memc<Ko::String> subChallenges;
  Ko::Byte locked = 1;
  Ko::Byte completed = 0;
  Ko::Byte optional = 0;  // as a sub-challenge, not needed for the parent
  Ko::String title;
  Ko::String description;
  Ko::Byte autoFocus = 1;
  Ko::Byte shown = 0;
  Ko::UID rewardIcon;
  Ko::Byte claimed = 0;
  Ko::String rewardText;
  Ko::Memc<Ko::String> unlocks;
};
