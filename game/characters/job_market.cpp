/*
 * Makes job applicants with a random level, salary, look and traits, keeps them in a shared pool
 * and saves that pool. fillInitial() starts it, and each refreshDaily() sets its size from fame,
 * takes out random applicants and adds new ones made by generate(). The settings live in jobMarket
 * and the applicants in jobApplicants, so loading, resetting and freeing have to deal with both.
 * installJobMarketHooks() links the market's save and load to the game state's rows.
 */
#include "game/characters/job_market.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/characters/portraits.h"
#include "game/characters/profession.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/save_rows.h"
#include "game/base/text_keys.h"
#include "game/base/weighted_choice.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace AIRecord;

namespace {
// A whole number stored as a float: a damaged one out of range (or not a number) is cut to what
// an Int holds instead of being converted blindly.
Int StoredWhole(Flt v) {
  // NaN is the one value unequal to itself, and it becomes 0. The upper limit 2147483520 is the
  // largest float below 2^31; the Int maximum would round up to 2^31 as a float, and converting
  // that to an Int is undefined.
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 2147483520;
  if (v <= -2147483648.0f) return std::numeric_limits<Int>::min();
  return Int(v);
}

const Char ApplicantTag[] = u"newWorker";
const Char MarketTag[] = u"jobMarket";

void PutFlag(File &f, Bool v) { Put(f, Byte(v ? 1 : 0)); }
Bool GetFlag(File &f) {
  Byte b = 0;
  Get(f, b);
  return b != 0;
}

// The portrait's variant: women by the body variant, men by its pairs.
Int PortraitVariant(Bool male, Int body) {
  if (!male) return body;
  // bodyVariant is rolled from 0 to 4, so 4 alone reaches the last case and variant 3 is the
  // rarest for men.
  return body <= 1 ? 2 : body <= 3 ? 1 : 3;
}
}  // namespace

String WannabeWorker::randomDescriptionKey(Int kind) {
  // The number is joined to the prefix, as in "workers.rndDescF7", so a text numbered above 10 is
  // not drawn unless the range grows with it.
  if (kind == 2) return String(u"workers.rndDescF") + Int(Random(1, 10));
  return String(u"workers.rndDescM") + Int(Random(1, 30));
}

void WannabeWorker::generate(const String &profession, Flt x) {
  professionKey = profession.is() ? profession : JobMarket::randomProfession();
  Profession *job = findProfession(professionKey);
  // An unknown key ends here, as does the empty one randomProfession() returns when it finds
  // nothing; the fields below keep their values.
  if (!job) return;
  professionTitle = job->localizeTitle();
  professionIcon = job->icon;
  // A negative x counts as 0, which keeps the square root defined.
  const Flt r = Random.randomFloat(0, x > 0 ? x : 0);
  // Each tier starts ten levels higher: tier 1 at level 1, tier 2 at 11. The root flattens the
  // spread, so two extra levels need r = 4 and three need 9. Tier 2 with r = 4 gives 2 + 20 - 9 =
  // 13.
  level = Int(std::sqrt(r) + 10.0f * Flt(job->tier) - 9.0f);
  // Needs the level from the line above. Level 2, a roll of 10 and a wage of 20 give 6 + 10 + 20 =
  // 36.
  if (!fixedSalary) salary = 3 * level + Int(Random(0, 19)) + job->wage;
  // Decided before name, description and portrait, which all follow it.
  male = !TextStartsWith(professionKey(), u"waiter", true);
  name.clear();
  pickRandomName(NameDatabase, name, String(u"chr"), String(u"firstName"), String(male ? u"male" : u"female"));
  descriptionKey = randomDescriptionKey(male ? 1 : 2);
  headVariant = Int(Random(0, 6));
  bodyVariant = Int(Random(0, 4));
  // The age passed to the portrait choice comes from the head: 0 to 2 give 1, 3 and 4 give 3, 5
  // and 6 give 2.
  const Int age = headVariant <= 2 ? 1 : headVariant <= 4 ? 3 : 2;
  const Int gender = male ? 1 : 2;
  portrait = job->accessories.count() ? pickPortrait(gender, age, PortraitVariant(male, bodyVariant), -1)
                                      : pickPortrait(gender, age, 0, -1);
  generateTraits(x);
}

void WannabeWorker::generateTraits(Flt x) { rollTraits(WorkerTraitCatalogue, x, 35, &professionKey, traits); }

Bool WannabeWorker::save(File &f) const {
  // load() reads the fields in exactly this order. A further field needs a higher version here and
  // its own version check there, or older saves would be read out of step.
  Put(f, Int(8));
  Put(f, Int(traits.count()));
  for (Int i = 0; i < traits.count(); ++i) {
    f.putStr(traits.key(i));
    if (!traits[i].save(f)) return false;
  }
  PutFlag(f, locked);
  PutFlag(f, hasEvents);
  f.putStr(name);
  Put(f, level);
  Put(f, salary);
  f.putStr(professionKey);
  PutFlag(f, eternal);
  Put(f, Flt(loyalty));
  Put(f, Flt(motivation));
  PutFlag(f, persuaded);
  PutFlag(f, fixedSalary);
  PutFlag(f, fixedLevel);
  Put(f, model);
  PutFlag(f, spareFlag);
  f.putUID(portrait.id());
  f.putStr(ApplicantTag);
  return f.ok;
}

Bool WannabeWorker::load(File &f) {
  // Everything is read into a separate applicant, so a failed load leaves this one untouched.
  WannabeWorker read;
  Int version = -1;
  Get(f, version);
  if (!f.ok) return false;
  if (version >= 1 && version <= 8) {
    Int count = 0;
    Get(f, count);
    // A key's length and a trait's version, tag and fields at the least.
    if (!CountFits(f, count, 8)) {
      LogWarning(String(u"Loading failed at data: ") + ApplicantTag);
      return false;
    }
    for (Int i = 0; i < count && f.ok; ++i) {
      const String key = f.getStr();
      if (!f.ok || !read.traits.getOrCreate(key)->load(f)) return false;
    }
    // Each check names the lowest version that holds the field. A version 4 record has locked,
    // hasEvents, fixedLevel and model, but no eternal flag, loyalty, motivation or portrait, which
    // keep their defaults.
    if (version >= 2) read.locked = GetFlag(f);
    if (version >= 3) read.hasEvents = GetFlag(f);
    f.getStr(read.name);
    Get(f, read.level);
    Get(f, read.salary);
    f.getStr(read.professionKey);
    if (version >= 6)
      if (Profession *job = findProfession(read.professionKey)) read.professionTitle = job->localizeTitle();
    if (version >= 8) read.eternal = GetFlag(f);
    if (version >= 7) {
      Flt loyalty = 0, motivation = 0;
      Get(f, loyalty);
      Get(f, motivation);
      read.loyalty = StoredWhole(loyalty);
      read.motivation = StoredWhole(motivation);
      read.persuaded = GetFlag(f);
    }
    read.fixedSalary = GetFlag(f);
    if (version >= 4) read.fixedLevel = GetFlag(f);
    if (version >= 2) Get(f, read.model);
    if (version >= 6) read.spareFlag = GetFlag(f);
    if (version >= 5) SetStoredImage(read.portrait, f.getUID());
  }
  if (!ReadEndTag(f, ApplicantTag)) return false;
  // The key is not in the stream, so it is carried over before the assignment replaces the whole
  // object.
  read.key = key;
  *this = read;
  return true;
}

String JobMarket::randomProfession() {
  Memc<WeightedOption> options;
  Memc<const String *> keys;
  const ContentMap<Profession> &all = scenario.professions;
  for (Int i = 0; i < all.count(); ++i) {
    if (all[i].locked) continue;
    // The option carries an index into keys, not into the professions, because locked ones are
    // skipped. With the second of three locked, option 1 means the third profession.
    options.New().set(keys.count(), all[i].hireWeight);
    keys.add(&all.key(i));
  }
  if (!options.count()) return String();
  const Int at = WeightedChoice::pickIndex(options);
  return at >= 0 && at < keys.count() ? *keys[at] : String();
}

void JobMarket::fillInitial() {
  jobApplicants.clear();
  const struct {
    const Char *key;
    Int count;
  } start[] = {{u"waiter1", 3}, {u"laborer1", 3}, {u"cook1", 2}, {u"guard1", 2}};
  for (const auto &s : start)
    for (Int i = 0; i < s.count; ++i) jobApplicants.New().generate(String(s.key), Random.randomFloat(0, 1));
}

void JobMarket::refreshDaily() {
  // Fame 10 gives 20 places; the limits take hold below fame 6 and above 16.
  Flt size = 2 * tavernState.fame;
  if (size < 12) size = 12;
  if (size > 32) size = 32;
  poolSize = Int(size);
  // The remainder is carried from day to day. At a rate of 0.5, starting from 0, the first day
  // makes one pass and leaves -0.5, the second reaches 0 and makes none, and the third makes one
  // again.
  refreshAccumulator += refreshRate;
  while (refreshAccumulator > 0) {
    if (jobApplicants.count()) jobApplicants.remove(Int(Random(UInt(jobApplicants.count()))), true);
    refreshAccumulator -= 1;
    // A full pool gets one applicant back for the one removed, and a smaller one grows by one a
    // pass. If fame fell and 20 applicants face a size of 12, nobody is added and the pool shrinks
    // by one.
    for (Int i = 0; i < 2 && jobApplicants.count() < poolSize; ++i)
      jobApplicants.New().generate(randomProfession(), Random.randomFloat(0, levelSpread));
  }
  if (jobMarketHooks.refreshHireWindow) jobMarketHooks.refreshHireWindow();
}

Bool JobMarket::save(File &f) const {
  Put(f, Int(1));
  Put(f, poolSize);
  Put(f, refreshRate);
  Put(f, refreshAccumulator);
  f.putUInt(UInt(jobApplicants.count()));
  for (Int i = 0; i < jobApplicants.count(); ++i)
    if (!jobApplicants[i].save(f)) return false;
  Put(f, levelSpread);
  f.putStr(MarketTag);
  return f.ok;
}

Bool JobMarket::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (!f.ok) return false;
  if (version == 0 || version == 1) {
    Get(f, poolSize);
    Get(f, refreshRate);
    Get(f, refreshAccumulator);
    UInt count = 0;
    f.getUInt(count);
    // An applicant's version, trait count and tag at the least.
    const Bool fits = f.ok && CountFits(f, Long(count), 12);
    // Emptied before the verdict on the count is used, so a refused count leaves no applicants of
    // the earlier game.
    jobApplicants.clear();
    Bool failed = !fits;
    for (UInt i = 0; !failed && i < count; ++i)
      if (!jobApplicants.New().load(f)) failed = true;
    if (failed) {
      jobApplicants.clear();
      if (!fits) LogWarning(String(u"Loading failed at data: ") + MarketTag);
      return false;
    }
    // Version 0 has no spread, so the current value stays.
    if (version == 1) Get(f, levelSpread);
  }
  return ReadEndTag(f, MarketTag);
}

void installJobMarketHooks() {
  SaveRecordRow &row = gameStateRows.jobMarket;
  if (!row.filled()) {
    row.save = [](File &f) { return jobMarket.save(f); };
    row.load = [](File &f) { return jobMarket.load(f); };
  }
}

void raiseJobMarketLevel() {
  // Written as a negated comparison so that NaN is raised to 1 too.
  if (!(jobMarket.levelSpread >= 1)) jobMarket.levelSpread = 1;
}

void resetJobMarket() {
  jobApplicants.clear();
  jobMarket = JobMarket();
}

void freeJobMarket() {
  // Applicants hold portrait references, which have to be dropped while the image cache still
  // exists.
  jobApplicants.freeAll();
  jobMarket = JobMarket();
}
