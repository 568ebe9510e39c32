#pragma once
// The built-in sandbox challenges in build order. Each row makes a top-level challenge and its
// one sub-challenge, keyed by the row's key and "_Q", which carries the row's condition.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct ChallengeRow {
  const Ko::Char8 *key;
  const Ko::Char8 *title;
  const Ko::Char8 *description;  // English; the language texts replace it at a sandbox start
  const Ko::Char8 *condition;    // the sub-challenge's
  const Ko::Char8 *rewardScript;
  const Ko::Char8 *rewardText;
  Ko::UID rewardIcon;  // "Image"; zero for none
  Ko::Bool unlocked;   // at the start
  const Ko::Char8 *unlocks[4];  // null after the last
  const Ko::Char8 *ownCondition;    // also carried by the top-level challenge; null for none
  const Ko::Char8 *subTitle;        // the sub-challenge's texts; null for none
  const Ko::Char8 *subDescription;
};

extern const ChallengeRow ChallengeTable[];
extern const Ko::Int ChallengeTableCount;
