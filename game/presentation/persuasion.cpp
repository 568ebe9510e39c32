/*
 * Scores persuasion attempts against a job seeker's trait and turns the end of either game into
 * one result. PersuasionTarget copies the modifiers of the current trait, from which cardScore and
 * spinScore work. PersuasionResult clears the previous outcome, decides success, and on success
 * draws a weighted reward and writes it straight into the candidate. Calling fromWheel or
 * fromCards twice for one game would therefore reward the candidate twice.
 */
#include "game/presentation/persuasion.h"

#include "engine/math/random.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/wannabe_worker.h"

using namespace Ko;

// The position in this array is the index used for the columns of Rows, the played cards and the
// wheel sectors, so a change of order must be made in all of them.
const Char *const PersuasionSkillKeys[PersuasionSkillCount] = {u"intimidation", u"oratory", u"passion", u"deception",
                                                               u"wisdom"};
PersuasionResult persuasionResult;

namespace {
struct Row {
  const Char *trait;
  Int m[PersuasionSkillCount];
};
const Row Rows[] = {
    {u"religious", {-2, -2, 0, 3, -4}},    {u"gossiper", {-1, 1, 3, -2, -3}},      {u"drunkard", {-4, 4, 0, -1, -4}},
    {u"smart", {-2, 0, 1, -2, 3}},         {u"dull", {3, -3, -3, 1, -3}},          {u"greedy", {0, -1, -3, 2, 3}},
    {u"lazzy", {2, 0, -3, -1, 3}},         {u"workaholic", {1, 0, 2, -3, 1}},      {u"speedy", {-1, 0, 3, 0, -1}},
    {u"slowpoke", {1, 2, -2, 0, 0}},       {u"cheerful", {1, 2, -2, 0, 0}},        {u"gloomy", {2, 0, 0, -1, -1}},
    {u"lawful", {-3, 1, 2, -4, 4}},        {u"loyal", {-2, 2, 2, -2, 0}},          {u"sly", {2, 0, -1, 0, -1}},
    {u"sickly", {1, -1, -1, 1, 0}},        {u"tough", {3, 0, 1, -3, -1}},          {u"chaotic", {1, 0, -2, 2, 1}},
    {u"brave", {-3, 1, 1, 3, -2}},         {u"coward", {3, -1, -2, 0, 0}},         {u"instigator", {1, -1, -1, 1, 0}},
    {u"perfectionist", {-1, 1, 3, -1, -2}}, {u"slacker", {3, -1, -2, 2, -2}},
};
}  // namespace

PersuasionTarget::PersuasionTarget() {
  for (const Row &r : Rows) {
    PersuasionModifiers &row = *table.getOrCreate(String(r.trait));
    for (Int i = 0; i < PersuasionSkillCount; ++i) row.m[i] = r.m[i];
  }
}

void PersuasionTarget::setUp(const Trait &t, Int v, Int b) {
  trait = t;
  // The row is copied into modifiers, so the target keeps plain values and no pointer into the
  // table.
  base = b;
  // Looked up without adding: a translated name falls back to the key, else plays neutral.
  const PersuasionModifiers *row = table.find(t.name);
  if (!row) row = table.find(t.key);
  modifiers = row ? *row : PersuasionModifiers{};
  value = v;
  threshold = base + Random(0, 2);
}

// For gossiper, with -1, 1, 3, -2, -3, the factors are 1, 1.25, 2, 0.5 and 0.5.
Flt PersuasionTarget::skillFactor(Int i) const {
  if (i < 0 || i >= PersuasionSkillCount) return 1.0f;
  const Int m = modifiers.m[i];
  if (m >= 3) return 2.0f;
  if (m >= 1) return 1.25f;
  if (m >= -1) return 1.0f;
  if (m >= -3) return 0.5f;
  return 0.0f;
}

// Against gossiper, two oratory cards and one passion card score 2 * 1.25 + 1 * 2 = 4.5.
Flt PersuasionTarget::cardScore(const Int (&played)[PersuasionSkillCount]) const {
  Flt sum = 0;
  for (Int i = 0; i < PersuasionSkillCount; ++i) sum += Flt(played[i]) * skillFactor(i);
  return sum;
}

Int PersuasionTarget::spinScore(Int sector, const Memc<Int> &usedSectors) const {
  // Repeats are checked first, so the penalty replaces the normal score whatever the skill's
  // level.
  for (Int i = 0; i < usedSectors.count(); ++i)
    if (usedSectors[i] == sector) return -10;
  if (sector < 0 || sector >= PersuasionSkillCount) return -value;
  const InnkeeperSkill *skill = innkeeperSkills.find(String(PersuasionSkillKeys[sector]));
  // With a value of 3, a skill level of 4 and a modifier of 3 the spin scores 4. A skill that
  // isn't found counts as level 0.
  return -value + (skill ? skill->level : 0) + modifiers.m[sector];
}

// kind is not reset here because settle sets it on both paths. After a failure outcomeIndex stays
// 0, the same number as SalaryOutcome, so kind must be read to tell them apart.
void PersuasionResult::begin(WannabeWorker *who) {
  title.clear();
  detail.clear();
  outcomeIndex = 0;
  change = 0;
  candidate = who;
}

void PersuasionResult::settle(Bool success) {
  if (success) {
    title = successText;
    apply(drawOutcome());
  } else {
    title = failedText;
    kind = Failure;
  }
}

void PersuasionResult::fromWheel(WannabeWorker *who, Flt average, const CacheRef<Image> &img) {
  begin(who);
  image = img;
  settle(average > wheelLimit);
}

void PersuasionResult::fromCards(WannabeWorker *who, Int margin) {
  begin(who);
  // Drops the picture that an earlier wheel game may have left.
  image = CacheRef<Image>();
  settle(margin > 0);
}

PersuasionResult::Outcome PersuasionResult::drawOutcome() const {
  const Flt r = Random.unitFloat();
  // Dividing by the sum means the weights needn't add up to 1. The defaults add up to 1.1, which
  // puts the limits near 0.545, 0.773 and 0.909, so a draw of 0.8 gives LoyaltyOutcome.
  const Flt s = salaryWeight + motivationWeight + loyaltyWeight + levelWeight;
  if (r < salaryWeight / s) return SalaryOutcome;
  if (r < (salaryWeight + motivationWeight) / s) return MotivationOutcome;
  if (r < (salaryWeight + motivationWeight + loyaltyWeight) / s) return LoyaltyOutcome;
  return LevelOutcome;
}

void PersuasionResult::apply(Outcome outcome) {
  // Outcome and Kind number level and loyalty differently: LoyaltyOutcome is 2 while Loyalty is 3,
  // so one can't be used for the other.
  outcomeIndex = outcome;
  Int before = 0, after = 0;
  switch (outcome) {
    case SalaryOutcome:
      detail = salaryText;
      kind = SalaryLowered;
      if (candidate) {
        before = candidate->salary;
        // The fraction is cut off: a salary of 100 falls to between 50 and 80, a change of -50 to
        // -20, and a salary of 1 falls to 0.
        candidate->salary = Int(Flt(before) * Random.randomFloat(salaryMin, salaryMax));
        after = candidate->salary;
      }
      break;
    case MotivationOutcome:
      detail = moraleText;
      kind = Motivation;
      if (candidate) {
        before = candidate->motivation;
        candidate->motivation = Int(Flt(before) + Random.randomFloat(motivationMin, motivationMax));
        after = candidate->motivation;
      }
      break;
    case LoyaltyOutcome:
      detail = loyaltyText;
      kind = Loyalty;
      if (candidate) {
        before = candidate->loyalty;
        candidate->loyalty = Int(Flt(before) + Random.randomFloat(loyaltyMin, loyaltyMax));
        after = candidate->loyalty;
      }
      break;
    case LevelOutcome:
      detail = levelText;
      kind = Level;
      if (candidate) {
        before = candidate->level;
        candidate->level = before + 1;
        after = candidate->level;
      }
      break;
  }
  // Negative for a lowered salary, and 0 when there is no candidate to change.
  change = after - before;
}
