// The innkeeper's persuasion skills for the card and wheel games' tests, and what a game leaves
// behind cleared.
#pragma once

#include "engine/core/string.h"
#include "game/characters/innkeeper_skills.h"
#include "game/base/modes.h"
#include "game/presentation/persuasion.h"
#include "game/presentation/persuasion_cards.h"

namespace PersuasionTest {
// Every persuasion skill known at the level, and no other skill.
inline void GiveSkills(Ko::Int level) {
  innkeeperSkills.skills.clear();
  for (const Ko::Char *key : PersuasionSkillKeys) {
    InnkeeperSkill &s = *innkeeperSkills.skills.getOrCreate(Ko::String(key));
    s.key = key;
    s.level = level;
  }
}
// No card game running, no candidate, no skills.
inline void ClearGame() {
  modeCards.current = nullptr;
  persuasionCards.candidate = nullptr;
  innkeeperSkills.skills.clear();
}
}  // namespace PersuasionTest
