#pragma once
// The rules both persuasion games share: the innkeeper's five persuasion skills against a job
// seeker's traits, trait by trait, and the one result that either game ends in.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "game/characters/trait.h"

struct WannabeWorker;

// The skills in the order every persuasion table uses.
inline constexpr Ko::Int PersuasionSkillCount = 5;
extern const Ko::Char *const PersuasionSkillKeys[PersuasionSkillCount];

struct PersuasionModifiers {
  Ko::Int m[PersuasionSkillCount] = {};
};

// The trait being played and how each skill fares against it.
struct PersuasionTarget {
  PersuasionTarget();

  // A copy of the trait; the threshold is base plus 0..2. The modifiers are the row of the
  // trait's name, else of its key, letter case ignored; neither leaves all five at 0.
  void setUp(const Trait &trait, Ko::Int value, Ko::Int base);
  // 2 for a modifier of 3 and more, 1.25 for 1..2, 1 for -1..0, 0.5 for -3..-2, else 0; an
  // index that names no skill gives 1.
  Ko::Flt skillFactor(Ko::Int i) const;
  // The cards played on each skill, each worth its skill's factor.
  Ko::Flt cardScore(const Ko::Int (&played)[PersuasionSkillCount]) const;
  // The wheel's score of a sector: -10 once used, else the innkeeper's level of that skill and
  // its modifier less the value.
  Ko::Int spinScore(Ko::Int sector, const Ko::Memc<Ko::Int> &usedSectors) const;

  Trait trait;
  Ko::Int threshold = 0;
  Ko::Int value = 0;
  Ko::Int base = 0;
  PersuasionModifiers modifiers;
  Ko::Map<Ko::String, PersuasionModifiers> table;
};

struct PersuasionResult {
  enum Kind : Ko::Int { SalaryLowered = 0, Motivation = 1, Level = 2, Loyalty = 3, Failure = 4 };
  enum Outcome : Ko::Int { SalaryOutcome = 0, MotivationOutcome = 1, LoyaltyOutcome = 2, LevelOutcome = 3 };

  // Success above the wheel's limit (0.1), an outcome drawn and applied to the candidate.
  void fromWheel(WannabeWorker *candidate, Ko::Flt average, const Ko::CacheRef<Ko::Image> &image);
  // Success for a margin above 0.
  void fromCards(WannabeWorker *candidate, Ko::Int margin);
  // One of the four outcomes by their weights.
  Outcome drawOutcome() const;
  // The outcome's effect on the candidate, with its detail, kind, index and change.
  void apply(Outcome outcome);

  Ko::String failedText = u"Failed to persuade the employee...";
  Ko::String successText = u"Persuasion successful!";
  Ko::String emptyText;
  Ko::String salaryText = u"Employee agreed to lower salary!";
  Ko::String moraleText = u"Employees morale improved!";
  Ko::String loyaltyText = u"Employees loyality improved!";
  Ko::String levelText = u"Employees advanced to a higher level!";
  Ko::String title, detail;
  WannabeWorker *candidate = nullptr;
  Ko::CacheRef<Ko::Image> image;
  Ko::Int kind = Failure;
  Ko::Flt salaryWeight = 0.6f, motivationWeight = 0.25f, loyaltyWeight = 0.15f, levelWeight = 0.1f;
  Ko::Flt salaryMin = 0.5f, salaryMax = 0.8f;
  Ko::Flt motivationMin = 3.0f, motivationMax = 6.0f;
  Ko::Flt loyaltyMin = 3.0f, loyaltyMax = 6.0f;
  Ko::Flt levelGain = 1.0f;
  Ko::Flt wheelLimit = 0.1f;
  Ko::Int outcomeIndex = 0;
  Ko::Int change = 0;

 private:
  void begin(WannabeWorker *who);
  void settle(Ko::Bool success);
};
extern PersuasionResult persuasionResult;
