/*
 * Fills the catalogues of status effects, sicknesses and songs from the constant tables below, and
 * rolls each worker's chance to fall sick. The effects must come first, because sicknesses and
 * songs fetch theirs through statusEffectOf, which creates a bare entry for an unknown key. The
 * fill functions write into existing entries and empty a pool before refilling it, so they can run
 * again without doubling anything. workersFallSick draws from the filled sickness catalogue.
 */
#include "game/characters/status_catalogue.h"

#include <new>

#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/base/game_hooks.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
struct EffectRow {
  const Char *key;
  Int kind;
  Flt value;          // the kind-5 effects take none
  const Char *param;  // kind 5 the need, 6 the nation, 7 the group
  const Char *name;
  const Char *text;
};

// The pools below name these keys as text, so a key misspelled in one place yields a blank effect
// and no error. The params of kind 7 are group keys and must keep the spelling of the social
// groups, such as Townfolks beside the effect key SocialTownsfolk.
const EffectRow Effects[] = {
    {u"Dizzyness", 0, 0.7f, nullptr, u"Dizzyness", u"A bit slower than usual"},
    {u"Headache", 2, -4, nullptr, u"Headache", u"Mood ruined by a splitting headache"},
    {u"Nausea", 3, 3, nullptr, u"Nausea", u"Feeling nauseous"},
    {u"Diarrhea", 3, 3, nullptr, u"Diarrhea", u"Might need to make frequent trips to the outhouse"},
    {u"RunnyNose", 2, -1, nullptr, u"Runny nose", u"Constantly sneezes"},
    {u"BadStomach", 2, -1, nullptr, u"Bad stomach", u"At risk of returning stomach content"},
    {u"Limping", 0, 0.8f, nullptr, u"Limping", u"Can barely walk"},
    {u"Hurt", 8, 1.0f, nullptr, u"Hurt", u"Is in a great deal of pain"},
    {u"Excitement", 0, 1.3f, nullptr, u"Excitement", u"Excited about something"},
    {u"Great mood", 2, 3, nullptr, u"Great mood", u"Feels great"},
    {u"Relax", 2, 3, nullptr, u"Relax", u"Freed from stress"},
    {u"Motivation", 4, 3, nullptr, u"Motivation", u"I can do anything!"},
    {u"Thirst", 5, 0, u"Drink", u"Thirst", u"My throat got a bit dry"},
    {u"Spicy", 5, 0, u"Eat_Spicy", u"Appetite for spicy", u"Got my mind on spicy food"},
    {u"Sweet", 5, 0, u"Eat_Sweet", u"Sweet tooth", u"I could kill for a cake!"},
    {u"Sleep", 5, 0, u"Sleep", u"Sleepy", u"Yawn..."},
    {u"Exquisite", 5, 0, u"EXQUISITE", u"Appetite for exquisite", u"I shall feast on the greatest of dishes!"},
    {u"NationUntermarch", 6, 3, u"Untermarch", u"Untermarchian favour", u"Untermarchia shall rule us all!"},
    {u"NationYorevale", 6, 3, u"Yorevale", u"Yorevale favour", u"Glory for Yorevale!"},
    {u"NationSambria", 6, 3, u"Sambria", u"Sambrian favour", u"For Sambria!"},
    {u"SocialDistressed", 7, 5, u"Distressed", u"Distressed favour", u"The Distressed feel more welcome"},
    {u"SocialTownsfolk", 7, 5, u"Townfolks", u"Townsfolk favour", u"The Townsfolk feel more welcome"},
    {u"SocialTravellers", 7, 5, u"Travelers", u"Travellers favour", u"The Travellers feel more welcome"},
    {u"SocialOutlaws", 7, 5, u"Outlaws", u"Outlaws favour", u"The Outlaws feel more welcome"},
    {u"SocialNobles", 7, 5, u"Nobles", u"Nobles favour", u"The Nobles feel more welcome"},
};

struct SicknessRow {
  const Char *key;
  std::initializer_list<const Char *> pool;
  const Char *cureItem;
  Flt cureDose, rate, recovery, level1, level2;
};

// Wounds stands apart with a rate and level chances of 1.0, where the other three have a rate of
// 0.01 and chances of 0.02 and 0.08.
const SicknessRow Sicknesses[] = {
    {u"Hangover", {u"Dizzyness", u"Headache", u"Nausea"}, u"lager", 0.3f, 0.01f, 300, 0.02f, 0.08f},
    {u"Food poisoning", {u"Diarrhea", u"Nausea", u"BadStomach"}, u"medicine", 0.2f, 0.01f, 1800, 0.02f, 0.08f},
    {u"Cold", {u"Headache", u"RunnyNose", u"Nausea"}, u"herbs", 0.2f, 0.01f, 3600, 0.02f, 0.08f},
    {u"Wounds", {u"Limping", u"Nausea", u"Hurt"}, u"medicine", 0.1f, 1.0f, 3600, 1.0f, 1.0f},
};

struct SongRow {
  const Char *key;
  const Char *text;
  std::initializer_list<const Char *> pool;
};

// The numbers of a song are not in its row, because all songs share them except for the chances of
// Letima3. createPositiveStatuses finds that song by its key, so renaming the row changes its
// chances.
const SongRow Songs[] = {
    {u"SoothingBardsSong", u"Soothing bard's song", {u"Great mood", u"Relax"}},
    {u"ExcitingBardsSong", u"Exciting bard's song", {u"Excitement", u"Motivation"}},
    {u"Letima1", u"Drinking song", {u"Thirst"}},
    {u"Letima2", u"Tragic lovers song", {u"SocialNobles", u"Great mood"}},
    {u"Letima3", u"Dlecryssian Lullaby", {u"Great mood"}},
    {u"Letima4", u"Hearty bits", {u"Great mood"}},
    {u"HubuGross1", u"Folk song", {u"SocialDistressed", u"Great mood"}},
    {u"HubuGross2", u"Legend of the Firegriffon", {u"Spicy", u"Great mood"}},
    {u"HubuGross3", u"Motivating song", {u"Great mood"}},
    {u"HubuGross4", u"Hardships", {u"Great mood"}},
    {u"Winton1", u"Untermarchian patriotic song", {u"NationUntermarch", u"Great mood"}},
    {u"Winton2", u"Clever thieves song", {u"SocialOutlaws", u"Great mood"}},
    {u"Winton3", u"Tale of the Silly Johnny", {u"Great mood"}},
    {u"Winton4", u"Trickster and the Governor", {u"Great mood"}},
    {u"LudoKing1", u"Hymn of Yorevale", {u"NationYorevale", u"Great mood"}},
    {u"LudoKing2", u"Tale of a fool and the golden egg", {u"Great mood"}},
    {u"LudoKing3", u"Tale about a gingerbread house", {u"Sweet", u"Great mood"}},
    {u"LudoKing4", u"Song about Quellmarsh", {u"Great mood"}},
    {u"Nillesio1", u"Song of Sambrian Past", {u"NationSambria", u"Great mood"}},
    {u"Nillesio2", u"Song about riches", {u"SocialTownsfolk", u"Great mood"}},
    {u"Nillesio3", u"Song about a great feast", {u"Exquisite", u"Great mood"}},
    {u"Nillesio4", u"Riches of the Gildebones", {u"Great mood"}},
    {u"BongoTam1", u"Song about forgiveness", {u"Great mood"}},
    {u"BongoTam2", u"Travelling chanty", {u"SocialTravellers", u"Great mood"}},
    {u"BongoTam3", u"Fair innkeepers song", {u"Great mood"}},
    {u"BongoTam4", u"Praise of generosity", {u"Great mood"}},
};

// Appends without clearing, so the caller has to empty the pool first; for the debug sickness the
// reset of the whole object does that.
void AddEffects(CharacterStatus &status, std::initializer_list<const Char *> keys) {
  for (const Char *k : keys) status.pool.New() = statusEffectOf(String(k));
}
}  // namespace

// Finds or creates, and so never reports a missing key. Writing the key each time names a fresh
// entry and leaves an existing one as it was.
StatusEffect &statusEffectOf(const String &key) {
  StatusEffect &e = *statusEffects.getOrCreate(key);
  e.key = key;
  return e;
}
Sickness &sicknessOf(const String &key) {
  Sickness &s = *sicknessCatalogue.getOrCreate(key);
  s.key = key;
  return s;
}
PositiveStatus &positiveStatusOf(const String &key) {
  PositiveStatus &p = *positiveStatusCatalogue.getOrCreate(key);
  p.key = key;
  return p;
}

void createStatusEffects() {
  for (const EffectRow &row : Effects) {
    StatusEffect &e = statusEffectOf(String(row.key));
    // setupWithKey takes neither value nor duration, so they are set after it; a kind-5 effect
    // keeps whatever value the setup leaves. SocialNobles, for example, ends with value 5 and
    // duration 60.
    if (row.param) {
      e.setupWithKey(String(row.name), row.kind, String(row.text), String(row.param));
      if (row.kind != 5) e.value = row.value;
      e.duration = 60;
    } else {
      e.setup(String(row.name), row.kind, String(row.text), row.value, 60);
    }
  }
}

void createSicknesses() {
  for (const SicknessRow &row : Sicknesses) {
    Sickness &s = sicknessOf(String(row.key));
    s.text = s.key;
    s.pool.clear();
    AddEffects(s, row.pool);
    s.cureItem = row.cureItem;
    s.cureDose = row.cureDose;
    s.rate = row.rate;
    s.cureDecay = 0.001f;
    // One number serves both fields: a hangover gets 300 for each, a cold 3600.
    s.recoveryTime = s.recoveryDelay = row.recovery;
    s.chanceLevel1 = row.level1;
    s.chanceLevel2 = row.level2;
    s.duration = 60;
    s.cureDrop = 0.03f;
    s.cureGain = 0.02f;
  }
  Sickness &d = debugSickness;
  // The debug sickness lives outside sicknessCatalogue, so the daily roll cannot pick it.
  // Assigning a fresh object empties the old pool and returns fields not set below, such as
  // recoveryTime, to their defaults.
  d = Sickness();
  d.key = d.text = u"DebugSickness";
  AddEffects(d, {u"Headache", u"RunnyNose", u"Dizzyness", u"Diarrhea", u"Nausea", u"BadStomach"});
  d.cureItem = u"mugs";
  d.cureDose = 0.2f;
  d.rate = 0.1f;
  d.cureDecay = 0.001f;
  d.chanceLevel1 = 0.08f;
  d.chanceLevel2 = 0.2f;
  d.cureDrop = 0.08f;
  d.cureGain = 0.25f;
  d.duration = 8;
}

void createPositiveStatuses() {
  for (const SongRow &row : Songs) {
    PositiveStatus &p = positiveStatusOf(String(row.key));
    p.text = row.text;
    p.pool.clear();
    AddEffects(p, row.pool);
    p.duration = 15;
    p.recoveryTime = p.recoveryDelay = 200;
    p.rate = 0.1f;
    // The lullaby is the one song whose second chance is the higher: 0.1 and 0.3, where the others
    // have 0.3 and 0.08.
    const Bool lullaby = Equal(p.key, u"Letima3", true);
    p.chanceLevel1 = lullaby ? 0.1f : 0.3f;
    p.chanceLevel2 = lullaby ? 0.3f : 0.08f;
  }
}

void buildStatusCatalogues() {
  createStatusEffects();
  createSicknesses();
  createPositiveStatuses();
}

void freeStatusCatalogues() {
  statusEffects.freeAll();
  sicknessCatalogue.freeAll();
  positiveStatusCatalogue.freeAll();
  // Destroying the object releases what it holds, but the global is destroyed once more at program
  // exit, so a new one must be built in the same place at once.
  debugSickness.~Sickness();
  new (&debugSickness) Sickness();
}

// All factors multiply, so a single 0 rules sickness out, and the result is not capped at 1. A
// chance of 0.01 with one factor of 1.5, the sickly trait and a tavern factor of 1 gives 0.01 x
// 1.5 x 4 = 0.06.
Flt dailySicknessChance(const Worker &worker) {
  Flt chance = worker.sicknessChance;
  for (Int i = 0; i < worker.sicknessFactors.count(); ++i) chance *= worker.sicknessFactors[i].value;
  if (worker.hasTrait(String(u"sickly"))) chance *= 4;
  return chance * tavernState.sicknessFactor;
}

void workersFallSick() {
  for (Int i = 0; i < Workers.count(); ++i) {
    Worker &worker = Workers[i];
    // The count is checked before an index is drawn, since an empty catalogue has no entry to
    // give. The draw uses no weights, so Wounds is as much a candidate as Cold.
    if (Random.unitFloat() < dailySicknessChance(worker) && sicknessCatalogue.count())
      worker.addStatus(sicknessCatalogue[Int(Random(UInt(sicknessCatalogue.count())))]);
  }
}

void installStatusCatalogues() {
  InitSteps &s = initSteps;
  // The steps are separate hooks, so the order that buildStatusCatalogues keeps is up to whatever
  // runs them.
  if (!s.createNegativeStatuses) s.createNegativeStatuses = createStatusEffects;
  if (!s.createSicknesses) s.createSicknesses = createSicknesses;
  if (!s.createPositiveStatuses) s.createPositiveStatuses = createPositiveStatuses;
}
