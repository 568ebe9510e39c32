/*
 * Runs the sicknesses and positive statuses of a character and the effects they bring. A status
 * holds its effects in two lists: breakOut moves a random one from the pool to the active list and
 * applies it, and wearOff undoes one and puts it back. step drives this once per interval, moving
 * the value, reading the level from it and deciding on outbreaks, recovery and the end. Sickness
 * replaces the way the value moves with one that depends on its cure, and can send its owner for
 * medicine. start has to come before stepping, because it sets the owner that effects act on.
 */
#include "game/characters/character_status.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_clock.h"
#include "game/base/part_assets.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/storage.h"

using namespace Ko;
using namespace AIRecord;

namespace {
// The tags close each saved record and are checked on loading, so changing one makes existing
// saves unreadable.
const Char EffectTag[] = u"statusEffect";
const Char SicknessTag[] = u"sickness";

// Drops the spaces, so "Bad Mood" becomes "BadMood". apply and remove both build the key here,
// otherwise remove would not find the mood that apply added.
String MoodKey(const String &key) {
  String out;
  for (Int i = 0; i < key.length(); ++i)
    if (key[i] != u' ') out += key[i];
  return out;
}

// Gives each effect its own named speed factor, so several can slow a character at once and be
// lifted separately.
String SpeedName(const String &key) { return String(u"SicknessEffect_") + key; }

// Looks through the sicknesses and the positive statuses, since an effect may be active only once
// per character, whichever status brought it.
Bool OwnerHasActive(const Character &owner, const String &key) {
  for (Int i = 0; i < owner.sicknesses.count(); ++i)
    for (Int j = 0; j < owner.sicknesses[i].activeEffects.count(); ++j)
      if (Equal(owner.sicknesses[i].activeEffects[j].key, key, true)) return true;
  for (Int i = 0; i < owner.positiveStatuses.count(); ++i)
    for (Int j = 0; j < owner.positiveStatuses[i].activeEffects.count(); ++j)
      if (Equal(owner.positiveStatuses[i].activeEffects[j].key, key, true)) return true;
  return false;
}

Bool SaveEffects(File &f, const Memc<StatusEffect> &effects) {
  f.putUInt(UInt(effects.count()));
  for (Int i = 0; i < effects.count(); ++i)
    if (!effects[i].save(f)) return false;
  return f.ok;
}

// The least bytes of an effect record: version, two texts, kind, a text and five floats.
constexpr Int LeastEffect = 4 + 3 * LeastText + 4 + 5 * 4 + LeastText;

Bool LoadEffects(File &f, Memc<StatusEffect> &effects) {
  UInt count = 0;
  f.getUInt(count);
  // The count comes from the file, so it is checked against the least size of that many records
  // before the list is resized.
  if (!CountFits(f, Long(count), LeastEffect)) {
    effects.clear();
    f.ok = false;
    return false;
  }
  effects.setNum(Int(count));
  for (Int i = 0; i < effects.count(); ++i) {
    // load does not touch fields that are not stored, such as expired, so each element starts from
    // its defaults.
    effects[i] = StatusEffect();
    if (!effects[i].load(f)) {
      effects.clear();
      return false;
    }
  }
  return f.ok;
}
}  // namespace

Flt StatusNow() { return Flt(gameClock.timeUnits); }

// Cuts off the fraction rather than rounding: 0.559 gives "55%".
String PercentText(Flt share) { return String(Int(share * 100)) + u"%"; }

// Effects --------------------------------------------------------------------------------------------

void StatusEffect::setup(const String &name, Int effectKind, const String &description, Flt strength, Flt seconds) {
  // key is not set here or in setupWithKey; the caller has to fill it in, as speed factors, moods
  // and the duplicate check go by it.
  displayName = name;
  kind = effectKind;
  text = description;
  value = strength;
  duration = seconds;
}

// The parameter lands in the one field that matches the kind, and for kinds other than 5, 6 and 7
// it is dropped. Strength and duration stay as they were.
void StatusEffect::setupWithKey(const String &name, Int effectKind, const String &description, const String &parameter) {
  displayName = name;
  kind = effectKind;
  text = description;
  if (kind == 5) needKey = parameter;
  else if (kind == 6) homePlaceKey = parameter;
  else if (kind == 7) groupKey = parameter;
}

// Call this once per outbreak: loyalty, needs, guest mood and hurt level are changed by addition,
// so a second call would count twice. Kinds 5, 6 and 7 have no case in remove, so what they do
// outlasts the effect.
void StatusEffect::apply(Character &character) {
  owner = &character;
  appliedTime = StatusNow();
  switch (kind) {
    case 0:
      character.setSpeedFactor(SpeedName(key), value, true);
      appliedValue = character.moveSpeed();
      break;
    case 2: {
      const String mood = MoodKey(key);
      if (Mood *m = character.findMood(mood)) {
        // A mood that is already there has its time renewed instead of gaining a second entry.
        m->timeLeft = moodDuration;
        if (Flt(m->value) > -value) m->value = Int(value);
      } else {
        character.moods.New().set(mood, Int(value), moodDuration, CacheRef<Image>());
      }
      break;
    }
    case 3:
      if (Worker *worker = asWorker(&character)) {
        appliedValue = worker->loyalty;
        // A positive value lowers loyalty, and remove adds the same value back, so it must not
        // change while the effect is active.
        worker->loyalty -= value;
      }
      break;
    case 5:
      if (asGuest(&character)) character.needs.New() = Need(needKey, &character);
      break;
    case 6:
    case 7:
      if (Guest *guest = asGuest(&character)) {
        if (const Resident *resident = guest->validResident()) {
          // Only the nation or group the effect names is favoured; the others feel left out.
          const Bool favoured = kind == 6 ? homePlaceKey.is() && Equal(resident->nation, homePlaceKey)
                                          : groupKey.is() && Equal(resident->socialGroup, groupKey);
          // With a value of 30 a favoured guest gains 30 and any other loses 10. An effect without
          // a key favours nobody.
          guest->mood += favoured ? value : -value / 3;
        }
      }
      break;
    case 8:
      character.hurtLevel += value;
      // Comes after the change to hurtLevel so that the walk can be chosen for the new level.
      character.chooseWalkAnimation();
      break;
    default:
      break;
  }
}

void StatusEffect::remove(Character &character) {
  owner = &character;
  switch (kind) {
    case 0:
      // A factor of 1 under the same name cancels the slowdown without needing the earlier speed.
      character.setSpeedFactor(SpeedName(key), 1, true);
      break;
    case 2:
      if (Mood *m = character.findMood(MoodKey(key))) {
        // The first entry of the key goes.
        for (Int i = 0; i < character.moods.count(); ++i)
          if (character.moods[i].hasKey(MoodKey(key))) {
            character.moods.remove(i, true);
            break;
          }
        (void)m;
      }
      break;
    case 3:
      if (Worker *worker = asWorker(&character)) worker->loyalty += value;
      break;
    case 8:
      character.hurtLevel -= value;
      character.chooseWalkAnimation();
      break;
    default:
      break;
  }
}

// The chance grows with age: with a duration of 100, a call at 25 expires the effect with a chance
// of 0.25, and at 100 the chance reaches 1. Frequent calls therefore end it sooner. It reports
// true once, then false until restart; without a duration the chance is 1 from the start.
Bool StatusEffect::expiresNow() {
  if (expired) return false;
  const Flt x = duration > 0 ? (StatusNow() - appliedTime) / duration : 1.0f;
  const Flt r = Random.unitFloat();
  if (r < x) expired = 1;
  return x > r;
}

void StatusEffect::restart() {
  appliedTime = StatusNow();
  expired = 0;
}

Bool StatusEffect::save(File &f) const {
  // load reads these fields in exactly this order, so a change of layout needs a new version and
  // its own branch there.
  const Int version = 1;
  Put(f, version);
  f.putStr(key);
  f.putStr(text);
  Put(f, kind);
  f.putStr(displayName);
  Put(f, appliedValue);
  Put(f, value);
  Put(f, moodDuration);
  Put(f, appliedTime);
  Put(f, duration);
  f.putStr(EffectTag);
  return f.ok;
}

Bool StatusEffect::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (!f.ok) return false;
  if (version == 1) {
    f.getStr(key);
    f.getStr(text);
    Get(f, kind);
    f.getStr(displayName);
    Get(f, appliedValue);
    Get(f, value);
    Get(f, moodDuration);
    Get(f, appliedTime);
    Get(f, duration);
  }
  return ReadEndTag(f, EffectTag);
}

// Statuses -------------------------------------------------------------------------------------------

TulParticles *spawnOwnedEffect(const UID &asset, const Vec &at, TulObject &owner) {
  CacheRef<Object> object(asset);
  if (!object) return nullptr;
  return &effectList.New().createOwned(*object, at, &owner);
}

namespace {
// effectList holds the particles and the character only refers to them. There is one such
// reference per character, shared by all its statuses.
void RemoveStatusEffect(Character &who) {
  if (TulParticles *effect = who.statusEffect.get()) effectList.removeElement(effect, true);
  who.statusEffect.clear();
}
}  // namespace

void CharacterStatus::showEffect(const UID &asset) {
  if (!owner) return;
  RemoveStatusEffect(*owner);
  owner->statusEffect.set(spawnOwnedEffect(asset, owner->pos() + Vec(0, 1.5f, 0), *owner));
}

void CharacterStatus::updateValue() {
  value = Sat(value + rate * direction);
  percentText = PercentText(value);
}

void CharacterStatus::start(Character &character, Bool keepRemaining) {
  owner = &character;
  // With zero here the first step is due as soon as the clock has passed one interval.
  lastUpdate = 0;
  startTime = StatusNow();
  // keepRemaining preserves the time left that load has read.
  if (!keepRemaining) remaining = duration;
  if (!effectId.valid()) effectId = AssetIds::Object::status_effect;
  RemoveStatusEffect(character);
  // Sicknesses show the effect object; positive statuses alone do not.
  if (character.sicknesses.count() >= character.positiveStatuses.count()) showEffect(effectId);
}

void CharacterStatus::end() {
  if (owner && (owner->sicknesses.count() || owner->positiveStatuses.count())) RemoveStatusEffect(*owner);
  // Only a mark: the status stays in its list, as step calls this and goes on using its own fields
  // afterwards.
  ended = 1;
}

StatusEffect *CharacterStatus::findActiveEffect(const String &effectKey) {
  for (Int i = 0; i < activeEffects.count(); ++i)
    if (Equal(activeEffects[i].key, effectKey, true)) return &activeEffects[i];
  return nullptr;
}

void CharacterStatus::breakOut() {
  if (!pool.count()) return;
  const Int i = Int(Random(UInt(pool.count())));
  // No second pick is made, so an effect that is already active elsewhere uses up this outbreak.
  if (owner && OwnerHasActive(*owner, pool[i].key)) return;
  StatusEffect effect = pool[i];
  pool.remove(i, true);
  StatusEffect &active = activeEffects.New();
  active = effect;
  // Applied to the element in the list, not to the local copy, so that the owner and the time of
  // applying are kept with it.
  if (owner) active.apply(*owner);
}

void CharacterStatus::wearOff() {
  if (!activeEffects.count()) return;
  const Int i = Int(Random(UInt(activeEffects.count())));
  StatusEffect effect = activeEffects[i];
  activeEffects.remove(i, true);
  if (owner) effect.remove(*owner);
  // Back in the pool, the effect can break out again later.
  pool.New() = effect;
}

Bool CharacterStatus::step() {
  // The particles follow the owner on every call, even when no step is due.
  if (owner)
    if (TulParticles *effect = owner->statusEffect.get()) effect->pos(owner->pos() + Vec(0, 1.5f, 0));
  const Flt now = StatusNow();
  if (now <= lastUpdate + interval) return false;
  // Set to the present, not moved on by one interval, so a long jump of the clock counts as a
  // single step.
  lastUpdate = now;
  updateValue();
  const Int lvl = level();
  const Flt chance = lvl == 2 ? chanceLevel2 : lvl == 1 ? chanceLevel1 : 0.0f;
  if (Random.unitFloat() < chance) breakOut();
  if (lvl == 0 && Random.unitFloat() < 0.4f && activeEffects.count()) wearOff();
  // Level 2 refills the time left, level 1 holds it and level 0 uses it up. With a duration of 30
  // and an interval of 10, the third step in a row at level 0 ends the status, provided no effect
  // is still active.
  if (lvl == 2) {
    remaining = duration;
  } else if (lvl == 0) {
    remaining -= interval;
    if (remaining <= 0 && !activeEffects.count()) end();
  }
  // After the delay, direction slides from 1 to -1 over recoveryTime. With a delay of 10 and a
  // recoveryTime of 20 it is 1 at 10, 0 at 20 and -1 from 30 on. A recoveryTime of 0 turns it at
  // once, and a negative one leaves direction alone.
  if (recoveryTime >= 0) {
    const Flt t = now - startTime;
    if (t >= recoveryDelay)
      direction = recoveryTime > 0 ? Max(-1.0f, Min(1.0f, -1 - (t - recoveryDelay - recoveryTime) * 2 / recoveryTime))
                                   : -1.0f;
  }
  return true;
}

void CharacterStatus::update() { step(); }

// Sicknesses -----------------------------------------------------------------------------------------

Sickness::Sickness() { effectId = AssetIds::Object::status_effect; }

void Sickness::updateValue() {
  // Below the threshold the sickness follows its direction; once cure reaches it, the value falls
  // by cureDrop whatever the direction.
  if (cureThreshold > cure) value += rate * direction;
  else value -= cureDrop;
  value = Sat(value);
  percentText = PercentText(value);
}

void Sickness::update() {
  if (!step()) return;
  // step has already moved the value, so the new cure first counts at the next step. Decay applies
  // with or without medicine.
  if (medicated) cure = Sat(cure + cureGain);
  cure = Sat(cure - cureDecay);
  secondText = PercentText(cure);
}

Int Sickness::dosesWanted() const {
  if (cureDose <= 0) return 1;
  // Asks for half as much again as is missing: threshold 0.75, cure 0.25 and dose 0.5 give 1.5,
  // rounded up to 2. Past the threshold the result is still 1.
  return Max(1, Int(std::ceil((cureThreshold - cure) * 1.5f / cureDose)));
}

Bool Sickness::takeCure() {
  // No more medicine is taken well above the threshold: 0.5 stops at 0.6, while for 0.8 the cap of
  // 0.9 comes first.
  if (cure > cureThreshold * 1.2f || cure > 0.9f || !owner) return false;
  if (!findStorageFor(owner->pos(), cureItem, 5, true, false)) return false;
  const ActionBase *kind = findActionClass("Action_TakeCureForSickness");
  if (!kind) return false;
  Action &action = owner->ai.pushAction();
  action.setup(*kind, *owner);
  action.extra.name = cureItem;
  action.checkPos = owner->pos();
  action.extra.number = 5;
  action.extra.index = dosesWanted();
  action.sickness = this;
  if (action.start(true)) return true;
  // The action was already in the owner's list before it was started, so a failed start has to
  // take it out again.
  owner->ai.actions.removeElement(&action, true);
  return false;
}

Bool Sickness::save(File &f) const {
  const Int version = 1;
  Put(f, version);
  f.putStr(text);
  f.putStr(key);
  for (Flt v : {value, interval, low, high, spareTime, spareValue, duration, remaining}) Put(f, v);
  f.putStr(cureItem);
  for (Flt v : {cureDose, rate, cureDrop, chanceLevel1, chanceLevel2, cure, cureDecay, cureThreshold, cureGain}) Put(f, v);
  Put(f, medicated);
  Put(f, lastUpdate);
  f.putStr(percentText);
  f.putStr(secondText);
  if (!SaveEffects(f, pool) || !SaveEffects(f, activeEffects)) return false;
  f.putStr(SicknessTag);
  return f.ok;
}

// Active effects are read back without being applied again, and the owner is not set; start has to
// supply it.
Bool Sickness::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (!f.ok) return false;
  if (version == 1) {
    f.getStr(text);
    f.getStr(key);
    for (Flt *v : {&value, &interval, &low, &high, &spareTime, &spareValue, &duration, &remaining}) Get(f, *v);
    f.getStr(cureItem);
    for (Flt *v : {&cureDose, &rate, &cureDrop, &chanceLevel1, &chanceLevel2, &cure, &cureDecay, &cureThreshold, &cureGain})
      Get(f, *v);
    Get(f, medicated);
    Get(f, lastUpdate);
    f.getStr(percentText);
    f.getStr(secondText);
    if (!LoadEffects(f, pool) || !LoadEffects(f, activeEffects)) {
      // An effect can fail on its contents while the file itself still reads well, so the failure
      // is recorded here for the callers.
      f.ok = false;
      return false;
    }
  }
  // What is not stored takes the defaults: without a recovery time it never turns by itself.
  startTime = 0;
  direction = 1;
  recoveryTime = -1;
  recoveryDelay = 0;
  effectId = AssetIds::Object::status_effect;
  return ReadEndTag(f, SicknessTag);
}
