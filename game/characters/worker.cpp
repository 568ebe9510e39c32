/*
 * Runs a worker's life in the tavern: its frame update, moods, pay, experience, promotion, menu
 * and stored record, with the trait handling that it shares with other characters. Each frame
 * update pays a due salary, lets the character part run, then refreshes the moods and drives the
 * AI and the fighting. Menu choices and pay act mostly by adding moods and changing loyalty;
 * updateMoods later folds the moods into one sum and an icon. The profession key ties much of this
 * together, since it decides the level cap, the next post, the barks and the AI events. The record
 * is written and read in one fixed order, with version tests on the reading side.
 */
#include "content/asset_ids.h"
#include <cmath>

#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/characters/profession.h"
#include "game/characters/wannabe_worker.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/base/weighted_choice.h"
#include "game/characters/world_shows.h"
#include "game/objects/display_lookups.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/objects/tul_particles.h"
#include "game/base/sound_bank.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace AIRecord;

namespace {
namespace I = AssetIds::Image;
namespace O = AssetIds::Object;
const Char Tag[] = u"worker";
constexpr Int MaxTraits = 6;

// Queues an image to show at a world position; the salary and bonus payments use it with a point
// 1.5 above the worker.
void Emote(const CacheRef<Image> &image, const Vec &at) { queueEmote(image, at); }
// The level-up effect rises where the worker stood; praise and scold go along with it.
void RisingEffect(const Worker &w, const UID &effect) {
  CacheRef<Object> asset(effect);
  effectList.New().createAt(*asset, w.pos() + Vec(0, 1.2f, 0), 0.025f, 1, Vec(), Vec(), true);
}
void AttachedEffect(Worker &w, const UID &effect) {
  CacheRef<Object> asset(effect);
  effectList.New().createFollowing(&w, *asset, 1, Vec(0, 1.2f, 0), 1);
}
// The hook may be unset, in which case a change of mood or loyalty simply has no card to refresh.
void RefreshCard() {
  if (workerHooks.refreshCard) workerHooks.refreshCard();
}
Flt Clamp01(Flt v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
String Text(const String &key) { return langTexts.get(key, false); }
// The action number is what onMenuChoice switches on, so both must change together. The parameter
// matters for action 62, where it names the talk topic.
CentextMenuElem &Entry(Memc<CentextMenuElem> &list, Int action, const UID &icon, const String &text, Int param = 0) {
  return list.New().set(action, CacheRef<Image>(icon), text, Varible(param));
}
}  // namespace

// Life ---------------------------------------------------------------------------------------------

void Worker::create(const Object &object) {
  // The default state has to be named before the switch to it. The three focus weights start equal
  // at one third, so they sum to 1 as setFocus expects.
  Character::create(object);
  for (Flt &w : focus) w = 1.0f / 3;
  ai.bindOwner(this);
  setDefaultState(String(u"working"));
  ai.state.switchToDefault(false);
  controller.actor.group(1);
}

// Returns false only when the character part does. The salary is settled before that call, and a
// hidden worker skips the moods and the fighting.
Bool Worker::update() {
  scoldCooldown -= gameClock.frameHours;
  if (Action *top = ai.topAction())
    if (top->icon != actionIcon) actionIcon = top->icon;
  if (!unpaid && salaryDue && gameClock.hour() == payHour) {
    // Cleared before paying, because the hour equals payHour for many frames and the salary would
    // otherwise be taken in each of them. It is cleared even if the gold is lacking, so a missed
    // salary is not tried again by this test.
    salaryDue = 0;
    paySalary();
  }
  if (!Character::update()) return false;
  if (hidden) {
    // A worker that hid itself still counts its action's time, so that it comes back.
    if (Action *top = ai.topAction())
      if (top->prototype && top->prototype->runsWhileAway()) ai.update();
    return true;
  }
  updateMoods();
  endFillerForTask(*this);
  ai.update();
  if (FightingModule *module = fightingModule()) module->update();
  return true;
}

void Worker::updateMoods() {
  // Walks backwards so that removing an ended mood does not shift the ones still to be visited.
  for (Int i = moods.count() - 1; i >= 0; --i)
    if (!moods[i].update()) moods.remove(i, true);
  // Steps of 7 choose the penalty: tiredness 10 gives band 1 and -3, tiredness 15 gives band 2 and
  // -7. Band 3 and above set nothing here. This comes before the sum so that the new value counts
  // in the same frame.
  const Int band = Int(tiredness / 7);
  if (band == 0) setMood(String(u"tiredness"), 0, 0);
  else if (band == 1) setMood(String(u"tiredness"), -3, 0);
  else if (band == 2) setMood(String(u"tiredness"), -7, 0);
  Flt sum = 0;
  for (Int i = 0; i < moods.count(); ++i) sum += Flt(moods[i].value);
  moodSum = sum;
  // The icon follows the sum alone, so the cache is asked only when the sum moved.
  if (!(sum == moodIconSum) || !moodIcon.is()) {
    moodIcon = ::moodIcon(sum);
    moodIconSum = sum;
  }
  // The stored sum is held to -25..25, while the icon was chosen from the full one: moods adding
  // up to 40 ask for the icon of 40 but leave 25 here. The negated test is what catches NaN, as a
  // plain less-than would be false for it.
  if (!(moodSum >= -25)) moodSum = -25;  // NaN too
  if (moodSum > 25) moodSum = 25;
}

// Copies the applicant's data onto a worker that create has already set up. The order matters in
// the second half: duties need the profession group, and the speed modifiers need the traits.
void Worker::setupFromApplicant(const WannabeWorker &a) {
  if (a.salary <= 0) {
    // An applicant without a wage makes an unpaid worker: update skips its salary and the menu
    // leaves out the bonus.
    unpaid = 1;
  } else {
    baseWage = Flt(a.salary);
    salary = a.salary;
  }
  for (Int i = 0; i <= a.level - 2; ++i) addExperience(i * 1000, true);
  traits.clear();
  for (Int i = 0; i < a.traits.count(); ++i) traits.New() = a.traits[i];
  name_ = a.name;
  descriptionKey = a.descriptionKey;
  male = a.male ? 1 : 0;
  key = a.key;
  portrait = a.portrait;
  professionKey = a.professionKey;
  Profession &p = professionOf(professionKey);
  professionTitle = p.title;
  professionGroup = p.group;
  professionIcon = p.icon;
  fillGroupDuties(professionGroup, duties);
  applySpeedModifiers();
  moods.New().set(String(u"newJob"), 10, 72, CacheRef<Image>(I::worker_gold));
  fightingData.initWorker(*this);
}

// Experience and pay -------------------------------------------------------------------------------

void Worker::addExperience(Int amount, Bool silent) {
  // The level cap is ten times the profession's tier, so tier 2 stops gaining at level 20. A
  // worker with an unknown profession gains nothing.
  const Profession *p = findProfession(professionKey);
  if (!p || level >= 10 * p->tier) return;
  // The sum is made in double so that it can pass the int range and be clamped afterwards. A gain
  // of 100 becomes about 110 for a smart worker and about 90 for a dull one; smart is tested first
  // and wins if both are held.
  Dbl gained = Dbl(experience) + amount;
  if (hasTrait(String(u"smart"))) gained = Dbl(Flt(amount) * 1.1f + Flt(experience));
  else if (hasTrait(String(u"dull"))) gained = Dbl(Flt(amount) * 0.9f + Flt(experience));
  // A loaded record may hold any count: the sum stays an int.
  experience = gained >= 2147483647.0 ? 2147483647 : gained <= -2147483648.0 ? Int(-2147483647 - 1) : Int(gained);
  // Reaching the threshold exactly is not enough. At level 2, experience 1950 plus 100 makes 2050,
  // which leaves 50 and gives level 3. The cost is taken off before levelUp, because that raises
  // the level and with it the threshold. At most one level is gained per call; what is left over
  // waits for the next one.
  if (experience > level * 1000) {
    experience -= level * 1000;
    levelUp(silent);
  }
}

// The silent form still changes the level, loyalty, speed and traits and leaves out only the
// voice, the notification and the effect. Each hidden trait has one chance in ten to be revealed.
void Worker::levelUp(Bool silent) {
  ++level;
  loyalty += 1.0f;
  applySpeedModifiers();
  for (Int i = traits.count() - 1; i >= 0; --i)
    if (traits[i].hidden && Random(10u) == 0) traits[i].hidden = 0;
  if (silent) return;
  soundBank.playVoice(u"VedadeL11", -1);
  addNotification(langTexts.getWithName(name(), String(u"notes.workerLevelUp"_tk)), NotificationKind::LevelUp,
                  CacheRef<Image>(I::worker_levelUp), portrait, this);
  RisingEffect(*this, O::worker_levelUpEffect);
}

void Worker::paySalary() {
  // The gold is taken first, and the moods follow from whether that worked. payLevel 100 is
  // neutral: 120 adds a mood of 5 (20 * 0.25), while 80 adds one of -10 (-20 * 0.5), so
  // underpaying weighs twice as much as overpaying by the same step.
  if (tavernState.spendGold(salary, CostKind::Workers)) {
    if (payLevel != 100) {
      if (payLevel >= 100)
        moods.New().set(String(u"hightPayment"), Int((payLevel - 100) * 0.25f), 24, CacheRef<Image>(I::worker_pay));
      else
        moods.New().set(String(u"lowPayment"), Int((payLevel - 100) * 0.5f), 24, CacheRef<Image>(I::worker_pay));
    }
    Emote(CacheRef<Image>(I::worker_gold), pos() + Vec(0, 1.5f, 0));
    return;
  }
  // A value of -100 pushes the mood sum to its floor of -25 unless the other moods together bring
  // more than 75.
  moods.New().set(String(u"noSalary"), -100, 48, CacheRef<Image>(I::worker_pay));
  loyalty -= 5;
}

// Needs a known profession, a next one that exists and a level that reaches the next one's
// minimum. promote does not test the level itself, so this has to be asked first.
Bool Worker::canPromote() {
  const Profession *p = findProfession(professionKey);
  if (!p || !p->nextKey.is()) return false;
  const Profession *next = findProfession(p->nextKey);
  return next && level >= next->minLevel;
}

void Worker::promote() {
  const Profession *p = findProfession(professionKey);
  if (!p) return;
  Profession *next = findProfession(p->nextKey);
  if (!next) return;
  // Falls back to the key used for the lookup when the profession found carries none, so the
  // worker is not left with an empty key.
  professionKey = next->key.is() ? next->key : p->nextKey;
  professionTitle = next->title;
  professionIcon = next->icon;
  // A profession without outfits leaves the present look alone. The base parts are joined in again
  // because the outfit's parts alone would drop those that belong to the head.
  if (next->outfits.count()) {
    const Outfit &look = next->outfits[Int(Random(UInt(next->outfits.count())))];
    lookMesh = look.meshId;
    lookVariant = look.layer > 0 ? Int(Random(UInt(look.layer))) : 0;
    lookParts = baseParts | look.parts;
  }
}

void Worker::setFocus(Int index, Flt value) {
  if (index < 0 || index > 2) return;
  const Flt v = Clamp01(value);
  // The other two weights share the change equally. From thirds, setting one to 0.6 gives d =
  // -0.133 and leaves the others at 0.2 each.
  const Flt d = (focus[index] - v) * 0.5f;
  focus[index] = v;
  for (Int i = 0; i < 3; ++i)
    if (i != index) focus[i] = Clamp01(focus[i] + d);
  // Clamping can break the sum, so it is scaled back to 1. With 0.8, 0.1, 0.1 and the second set
  // to 0.9, the others become 0.4 and 0, the sum is 1.3, and the result is about 0.31, 0.69 and 0.
  // The chosen weight may thus end below the value asked for. A sum of zero is left as it is,
  // which avoids dividing by it.
  const Flt sum = focus[0] + focus[1] + focus[2];
  if (sum > 0)
    for (Flt &w : focus) w /= sum;
}

void Worker::applySpeedModifiers() {
  // Depends on the level and the traits, so it has to run again whenever either changes, as
  // levelUp does. Level 10 gives a level factor of 1.5.
  speed = baseSpeed = 1.2f;
  setSpeedFactor(String(u"level"), 1 + 0.05f * Flt(level), false);
  if (hasTrait(String(u"speedy"))) setSpeedFactor(String(u"trait_speedy"), 1.1f, false);
}

Int Worker::dutyPriority(Int kind) const {
  // The search runs from the end, so the last entry for a duty wins, and a duty that is not listed
  // has priority 0. Slot 0 holds the value used without shifts; with shifts, period 0 reads slot
  // 1, period 1 slot 2 and so on.
  for (Int i = duties.count() - 1; i >= 0; --i)
    if (duties[i].dutyCode == kind) return duties[i].slotValue(shiftsEnabled ? gameClock.period + 1 : 0);
  return 0;
}

void Worker::addAIEvents() {
  // Cleared first, so that calling this again rebuilds the list and does not double the events.
  // The profession key must be set by then, because only keys beginning with "guard" get the
  // look-out.
  ai.events.clear();
  AIEventEntry &tired = ai.events.New();
  tired.key = tirednessEvent.key;
  tired.prototype = &tirednessEvent;
  if (TextStartsWith(professionKey(), u"guard", true)) {
    AIEventEntry &look = ai.events.New();
    look.key = lookForCriminalsEvent.key;
    look.prototype = &lookForCriminalsEvent;
  }
}

String Worker::descriptionText() const { return Text(descriptionKey); }

// Returns 0 when the bark was accepted, else the app time up to which barks are held back. With
// the last bark at 100, a call at 103 returns 105. An accepted call starts the pause even if the
// profession has no bark to play.
Flt Worker::barkNow() {
  const Dbl now = Time.appTime();
  if (now <= lastBark + 5) return Flt(lastBark + 5);
  lastBark = now;
  const Profession *p = findProfession(professionKey);
  if (p && p->barks.count()) soundBank.play(p->barks[Int(Random(UInt(p->barks.count())))], 0);
  return 0;
}

Bool Character::readyForTask() {
  // The block count is reset only when the character is free; a character with actions keeps its
  // count.
  if (ai.actions.count()) return false;
  ai.breakBlockCount = 0;
  return true;
}

// The worker list -------------------------------------------------------------------------------------

namespace {
// Gathers pointers to the matching entries of Workers in list order. The result does not own the
// workers, so it should not be kept beyond their removal.
template <typename Match> Memc<Worker *> WorkersWhere(Match match) {
  Memc<Worker *> found;
  for (Int i = 0; i < Workers.count(); ++i)
    if (match(Workers[i])) found.New() = &Workers[i];
  return found;
}
}  // namespace

Worker *findRandomWorker(const String &professionKey) {
  // An empty key accepts every worker here and in the two counts below, but collectWorkersInGroup
  // has no such rule and compares the key as given.
  Memc<Worker *> found = WorkersWhere([&](const Worker &w) { return !professionKey.is() || Equal(w.professionKey, professionKey); });
  return found.count() ? found[Int(Random(UInt(found.count())))] : nullptr;
}
Int countWorkersWithProfession(const String &professionKey) {
  return WorkersWhere([&](const Worker &w) { return !professionKey.is() || Equal(w.professionKey, professionKey, true); }).count();
}
Int countWorkersInGroup(const String &groupKey) {
  return WorkersWhere([&](const Worker &w) { return !groupKey.is() || Equal(w.professionGroup, groupKey, true); }).count();
}
Memc<Worker *> collectWorkersInGroup(const String &groupKey) {
  return WorkersWhere([&](const Worker &w) { return Equal(w.professionGroup, groupKey, true); });
}

// The guards' look-out ----------------------------------------------------------------------------

void Worker::lookForCriminals() {
  // The level widens both range and cone. At level 15 the factor is 1.5, so the guard sees half as
  // far again, and the half angle grows from 45 to 67.5 degrees. The cone is tested by comparing
  // cosines, so a smaller c means a wider view.
  const Flt f = 1 + Flt(level) / 30;
  const Flt range = f * sightRange;
  const Flt c = std::cos(f * Flt(M_PI) / 4);
  const Vec from = pos();
  Vec facing = matrix().z;
  facing.y = 0;
  facing.normalize();
  for (Int i = 0; i < Guests.count(); ++i) {
    Guest &guest = Guests[i];
    // Every test before the ray only reads, so the sight tests go first: most guests stand out
    // of range or outside the cone, and their action records, a pointer chase each, stay untouched.
    Vec to = guest.pos() - from;
    // The range is measured with the height difference, but the cone and the ray use the flattened
    // direction, so a guest higher or lower is judged by its bearing alone.
    if (to.length() > range) continue;
    to.y = 0;
    const Flt away = to.length();
    to.normalize();
    if (Dot(facing, to) <= c) continue;
    if (guest.spotted || !guest.ai.actions.count() || !guest.ai.actions[0].crime) continue;
    // A wall or a door between the two hides the guest. People do not: the guard's own body
    // holds the ray's start, so it would be the first hit of every look, and the guest's body
    // ends the look, so nothing beyond it counts.
    constexpr UInt People = 1u << GROUP_CHARACTER | 1u << GROUP_CHARACTER_BUSY | 1u << GROUP_CHARACTER_STUCK |
                            1u << GROUP_CONTROLLER;
    PhysHit hit;
    // Only a wall or a door as the hit hides the guest; a hit of another group, or none, lets the
    // look succeed.
    if (Physics.ray(from, to * away, &hit, ~People) && (hit.group == GROUP_WALL || hit.group == GROUP_DOOR)) continue;
    // Takes the first guest in list order that passes, not the nearest, and ends the look. The
    // spotted mark keeps later looks, by this guard or another, from starting on the same guest.
    stop();
    startAction(*this, String(u"CriminalCaught"), &guest);
    guest.spotted = 1;
    return;
  }
}

// Traits ----------------------------------------------------------------------------------------------

Bool Character::hasTrait(const String &key) const {
  // Hidden traits count too, so a trait acts before it is revealed.
  for (Int i = 0; i < traits.count(); ++i)
    if (Equal(traits[i].key, key)) return true;
  return false;
}

// With a key, adds that trait from the catalogue without the tests of the random draw; with an
// empty key, draws one by weight. False when six traits are held, the key is unknown or nothing
// can be drawn.
Bool Character::addTrait(const String &key) {
  if (traits.count() >= MaxTraits) return false;
  const Memc<TraitDefinition> &catalogue = WorkerTraitCatalogue;
  if (key.is()) {
    for (Int i = catalogue.count() - 1; i >= 0; --i)
      if (Equal(catalogue[i].key, key)) {
        traits.New() = catalogue[i].held();
        return true;
      }
    return false;
  }
  // A character that is not a worker draws with the weights of level 1 and cannot get a trait tied
  // to a profession.
  const Worker *worker = asWorker(this);
  const Flt level = worker ? Flt(worker->level) : 1;
  Memc<WeightedOption> options;
  auto held = [this](const String &k) { return hasTrait(k); };
  for (Int i = catalogue.count() - 1; i >= 0; --i) {
    const TraitDefinition &d = catalogue[i];
    if (held(d.key) || d.excludedBy(held)) continue;
    if (d.profession.is() && !(worker && Equal(d.profession, worker->professionKey, true))) continue;
    // Each option carries its catalogue index, not its place among the options, since skipped
    // traits make the two differ; the pick is used to index the catalogue.
    options.New().set(i, d.weight(level));
  }
  const Int picked = WeightedChoice::pickIndex(options);
  if (picked < 0) return false;
  traits.New() = catalogue[picked].held();
  return true;
}

// An empty key removes a random trait; false means that there was nothing to remove.
Bool Character::removeTrait(const String &key) {
  if (!key.is()) {
    if (!traits.count()) return false;
    traits.remove(Int(Random(UInt(traits.count()))), true);
    return true;
  }
  for (Int i = traits.count() - 1; i >= 0; --i)
    if (Equal(traits[i].key, key)) {
      traits.remove(i, true);
      return true;
    }
  return false;
}

// The menu ------------------------------------------------------------------------------------------

Memc<CentextMenuElem> Worker::talkMenu() {
  Memc<CentextMenuElem> list;
  // The cancel entry shares action 62 with the topics. Its parameter 1 matches no topic in
  // onMenuChoice, so it closes the menu without a talk request.
  Entry(list, 62, I::worker_talk, Text(String(u"basic.cancel"_tk)), 1);
  Entry(list, 62, I::worker_talk, Text(String(u"basic.econimic"_tk)), 2);
  Entry(list, 62, I::worker_talk, Text(String(u"basic.opionions"_tk)), 5);
  Entry(list, 62, I::worker_talk, Text(String(u"basic.lore"_tk)), 6);
  if (scenario.variables.find(String(u"gossip_RB"))) Entry(list, 62, I::worker_talk, Text(String(u"Rockbery")), 9);
  return list;
}

Memc<CentextMenuElem> Worker::menu() {
  if (talkMenuOpen) return talkMenu();
  Memc<CentextMenuElem> list;
  Entry(list, 3, I::worker_about, Text(String(u"basic.about"_tk)));
  const Flt lock = tavernState.praiseCooldown;
  const Dbl now = gameClock.totalHours;
  // Praise and scolding share one time stamp, so either locks both. While locked, the entries
  // carry action 0, which does nothing when chosen. The time left is cut to a whole number: last
  // praise at 100, a lock of 24 and now at 110.5 shows 13.
  if (now <= Dbl(lastPraiseTime) + lock) {
    const String left = String(Int(Dbl(lastPraiseTime) + lock - now));
    Entry(list, 0, I::worker_praise, langTexts.getWithName(left, String(u"basic.praiseLocked"_tk)));
    Entry(list, 0, I::worker_skold, langTexts.getWithName(left, String(u"basic.skoldLocked"_tk)));
  } else {
    Entry(list, 32, I::worker_praise, Text(String(u"basic.praise"_tk)));
    Entry(list, 33, I::worker_skold, Text(String(u"basic.skold"_tk)));
  }
  if (!unpaid) Entry(list, 36, I::worker_bonus, Text(String(u"basic.bonus"_tk)));
  if (onBreak) Entry(list, 35, I::worker_stopBreak, Text(String(u"basic.stopBreak"_tk)));
  else Entry(list, 34, I::worker_startBreak, Text(String(u"basic.startBreak"_tk)));
  if (Equal(professionKey, u"cook", true)) Entry(list, 39, I::worker_discover, Text(String(u"basic.discover"_tk)));
  // A sickness past its first stage calls for bed rest; a marked one rests in bed already.
  if (hasMarkedSickness()) Entry(list, 38, I::worker_restInBed, Text(String(u"basic.stopRestingInBed"_tk)));
  else if (hasSymptoms()) Entry(list, 37, I::worker_restInBed, Text(String(u"basic.restInBed"_tk)));
  for (Int i = 0; i < commands.count(); ++i) list.New() = commands[i];
  return list;
}

void Worker::onMenuChoice(CentextMenuElem choice) {
  const Dbl now = gameClock.totalHours;
  switch (choice.action) {
    case 3:
      if (workerHooks.openCard) workerHooks.openCard(*this);
      break;
    case 32:
      moods.New().set(String(u"praise"), 5, 12, CacheRef<Image>(I::worker_praise));
      loyalty += 0.5f;
      RefreshCard();
      lastPraiseTime = Flt(now);
      AttachedEffect(*this, O::worker_praiseEffect);
      break;
    case 33: {
      moods.New().set(String(u"skold"), -5, 12, CacheRef<Image>(I::worker_skold));
      loyalty -= 0.25f;
      // A scolding costs half the loyalty that praise gives, but leaves the worker one more sure
      // success and starts a cooldown that update counts down by game hours.
      ++sureSuccesses;
      scoldCooldown = 32;
      RefreshCard();
      lastPraiseTime = Flt(now);
      AttachedEffect(*this, O::worker_skoldEffect);
      ai.state.switchToDefault(false);
      // Only an action that allows interruption is failed; another runs on despite the scolding.
      if (Action *top = ai.topAction())
        if (top->interruptible) top->fail(String(u"Skolded"));
      break;
    }
    case 34:
      onBreak = 1;
      ai.state.switchTo(String(u"break"), false);
      break;
    case 35:
      onBreak = 0;
      ai.state.switchToDefault(false);
      break;
    case 36:
      // The bonus is given only when it is paid.
      if (tavernState.spendGold(50, CostKind::Workers)) {
        moods.New().set(String(u"bonus"), 15, 24, CacheRef<Image>(I::worker_bonus));
        Emote(CacheRef<Image>(I::worker_bonus), pos() + Vec(0, 1.5f, 0));
      }
      break;
    case 37:
      // The running actions are cancelled first so that going to sleep does not wait behind them.
      ai.cancelAllActions(true);
      startAction(*this, String(u"goSleep"));
      break;
    case 38:
      resumeWork();
      break;
    case 39:
      ai.state.switchTo(String(u"discover"), false);
      break;
    case 61:
      talkMenuOpen = 1;
      break;
    case 62: {
      const Int topic = choice.param.asInt();
      const Char *name = topic == 2 ? u"economic" : topic == 5 ? u"opinion" : topic == 6 ? u"lore" : topic == 9 ? u"rockberry" : nullptr;
      // An unknown topic clears the request but leaves the former topic text in place, so
      // talkTopic counts only while talkRequest is set.
      talkRequest = name ? 1 : 0;
      if (name) talkTopic = name;
      talkMenuOpen = 0;
      break;
    }
    case 83:
      modePossesion.possessed.set(this);
      setMode(ModeId::Possession);
      break;
    case 85:
    case 86:
      runCustomCommand(choice);
      break;
    default:
      break;
  }
}

void Worker::fire() {
  ai.state.switchTo(String(u"fired"), false);
  fired = 1;
  SimpleStat &stat = *tavernState.simpleStats.getOrCreate(String(u"workersFire"));
  // A statistic without a name is new and gets its name here before it is counted.
  if (!stat.name.is()) stat.name = u"workersFire";
  stat.value += 1;
  // The script works on the current character, so the worker has to be set before it runs.
  scriptList.currentCharacter.set(this);
  if (Script *script = scenario.scripts.find(String(u"worker.fire"))) script->run();
}

// The record ----------------------------------------------------------------------------------------

Bool Worker::save(File &f) {
  // The record is the character part, the worker part and the end tag, in that order; load reads
  // the same sequence and fails on a wrong tag.
  if (!Character::save(f)) return false;
  if (!saveWorkerPart(f)) return false;
  f.putStr(Tag);
  return f.ok;
}

Bool Worker::load(File &f) {
  // NaN equals nothing, itself included, so the first updateMoods after a load fetches the icon
  // whatever the sum is.
  moodIconSum = std::numeric_limits<Flt>::quiet_NaN();  // the record brings its own icon
  if (!Character::load(f)) return false;
  if (!loadWorkerPart(f)) return false;
  return ReadEndTag(f, Tag);
}

Bool Worker::saveWorkerPart(File &f) const {
  // The order of the writes below is the format. A new field needs a higher version here and a
  // matching version test in loadWorkerPart, or older records would be read out of step.
  const Int version = 11;
  // The salary is an int in memory but a float in the record, so loadWorkerPart has to read a
  // float and convert it back.
  const Flt salaryF = Flt(salary);
  Put(f, version);
  f.putStr(key);
  Put(f, idleBonus);
  Put(f, salaryF);
  Put(f, baseWage);
  Put(f, payLevel);
  f.putStr(descriptionKey);
  Put(f, salaryDue);
  Put(f, payHour);
  f.putStr(professionKey);
  f.putStr(professionGroup);
  f.putUID(professionIcon.id());
  Put(f, level);
  Put(f, experience);
  Put(f, onBreak);
  Put(f, moodSum);
  Put(f, loyalty);
  Put(f, tiredness);
  Put(f, eternal);
  for (const Flt &w : focus) Put(f, w);
  if (!SaveDuties(f, duties)) return false;
  f.putUInt(UInt(sicknesses.count()));
  for (Int i = 0; i < sicknesses.count(); ++i)
    if (!sicknesses[i].save(f)) return false;
  if (!fightingData.save(f)) return false;
  Put(f, sicknessChance);
  f.putUID(lookMesh);
  Put(f, lookVariant);
  f.putUID(accessoryMesh);
  Put(f, accessoryVariant);
  Put(f, shiftsEnabled);
  return f.ok;
}

Bool Worker::loadWorkerPart(File &f) {
  Int v = -1;
  Get(f, v);
  setDefaultState(String(u"working"));
  // A version outside 1 to 11 reads nothing more of this part and keeps the present values; load
  // then still expects the end tag.
  if (f.ok && v >= 1 && v <= 11) {
    Flt salaryF = 0;
    f.getStr(key);
    Get(f, idleBonus);
    Get(f, salaryF);
    // A stored salary past the int range reads as none.
    salary = salaryF > -2.1e9f && salaryF < 2.1e9f ? Int(salaryF) : 0;
    Get(f, baseWage);
    Get(f, payLevel);
    if (v >= 10) f.getStr(descriptionKey);
    Get(f, salaryDue);
    Get(f, payHour);
    f.getStr(professionKey);
    // Checked here so that the profession is not looked up with a key from a failed read.
    if (!f.ok) return false;
    professionTitle = professionOf(professionKey).localizeTitle();
    if (v >= 8) f.getStr(professionGroup);
    if (v >= 9) SetStoredImage(professionIcon, f.getUID());
    Get(f, level);
    Get(f, experience);
    Get(f, onBreak);
    Get(f, moodSum);
    Get(f, loyalty);
    Get(f, tiredness);
    if (v == 2) {
      UInt count = 0;
      f.getUInt(count);
      // The count is checked before the loop, so a damaged one cannot make it run on. Version 2
      // holds plain texts here, which are read only to move past them.
      if (!CountFits(f, Long(count), LeastText)) return false;
      for (UInt i = 0; i < count && f.ok; ++i) f.getStr();
    } else if (v == 3) {
      UInt count = 0;
      f.getUInt(count);
      if (!CountFits(f, Long(count), 4 + LeastText)) return false;
      traits.clear();
      for (UInt i = 0; i < count; ++i)
        if (!traits.New().load(f)) {
          traits.clear();
          return false;
        }
    } else if (v >= 4) {
      if (v >= 7) Get(f, eternal);
      for (Flt &w : focus) Get(f, w);
      if (!LoadDuties(f, duties)) return false;
      if (v >= 5) {
        UInt statuses = 0;
        f.getUInt(statuses);
        // The least sickness record: version, 3 texts, 18 floats, a byte, 2 texts, 2 counts.
        if (!CountFits(f, Long(statuses), 4 + 5 * LeastText + 18 * 4 + 1 + 2 + LeastText)) return false;
        sicknesses.clear();
        for (UInt i = 0; i < statuses; ++i) {
          Sickness &sickness = sicknesses.New();
          if (!sickness.load(f)) {
            sicknesses.clear();
            f.ok = false;
            return false;
          }
          // The owner is a pointer and not part of the record, so it has to be set again for each
          // sickness.
          sickness.owner = this;
        }
      }
      if (v >= 6) {
        if (!fightingData.load(f, this)) return false;
      } else {
        // Versions 4 and 5 bring no fighting data, so it is set up afresh for the worker.
        fightingData.initWorker(*this);
      }
      if (v >= 5) Get(f, sicknessChance);
    }
    if (v >= 2) {
      lookMesh = f.getUID();
      Get(f, lookVariant);
      accessoryMesh = f.getUID();
      Get(f, accessoryVariant);
      if (v <= 8) {
        // Versions 2 to 8 hold one more int at this place; it is read and dropped to keep the
        // stream in step.
        Int ignored = 0;
        Get(f, ignored);
      }
    }
    if (v >= 11) Get(f, shiftsEnabled);
    if (!f.ok) return false;
    // The events are rebuilt and not stored. This comes after the reads because it depends on the
    // loaded profession key.
    addAIEvents();
  }
  return f.ok;
}
