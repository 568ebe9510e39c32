/*
 * Runs the tenant side of a guest: its needs are built once, sink with game time and are carried
 * over into the guest's own needs, and their average gives the satisfaction. setup has to come
 * first, since update, satisfaction and find work on the list it fills, unless a load has filled
 * it. The levels, the check times and the set-up mark go into the record, so a loaded guest goes
 * on where it stood. The lookups by id and the test of a room against a requirement also stand
 * here.
 */
#include "game/ai/requirements.h"

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/ai/requirement.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_helpers.h"
#include "game/base/game_lookups.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/objects/game_object.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/tavern/room.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char Tag[] = u"Tenant";
constexpr Flt Covered = 15;  // a level from which the tenant need stands for the own need
// A need of an unknown version: its version and an empty tag.
constexpr Int LeastNeed = 4 + LeastText;

// Takes the decay per game hour and a second factor from the caller and draws the third at random;
// the level is left to setup.
Need &Add(Memc<Need> &list, const Char *key, Flt decay, Flt second) {
  Need &n = list.New();
  n = Need(String(key), nullptr);
  n.factor1 = decay;
  n.factor2 = second;
  n.factor3 = Random.randomFloat(0.4f, 0.8f);
  return n;
}

// Gives the index rather than the need because buildForResident removes the entry by it; -1 when
// the key is absent.
Int FindOwn(const Memx<Need> &own, const Char *key) {
  for (Int i = own.count() - 1; i >= 0; --i)
    if (Equal(own[i].key, key)) return i;
  return -1;
}
}  // namespace

void Requirements::buildForResident(Memx<Need> &ownNeeds, Bool bard) {
  if (bard) Add(needs, u"Performance", 0.6f, 0.6f);
  // SleepTenant is added exactly once: ahead of Eat when an own Sleep was found and removed, after
  // Drink otherwise.
  const Int sleep = FindOwn(ownNeeds, u"Sleep");
  if (sleep >= 0) {
    ownNeeds.remove(sleep, true);
    Add(needs, u"SleepTenant", 0.6f, 1.2f);
  }
  Add(needs, u"Eat", 0.6f, 1.0f);
  Add(needs, u"Drink", 0.7f, 1.0f);
  if (sleep < 0) Add(needs, u"SleepTenant", 0.6f, 1.2f);
  Add(needs, u"Fun", 0.8f, 0.5f);
  Add(needs, u"Toilet", 1.0f, 2.0f);
  Add(needs, u"TalkTenant", 0.5f, 0.7f);
}

void Requirements::setup(Memx<Need> &ownNeeds, Bool bard) {
  // The mark is stored from version 4 on, so a loaded guest keeps its levels instead of drawing
  // new ones.
  if (isSetUp) return;
  needs.clear();
  buildForResident(ownNeeds, bard);
  for (Need &n : needs) n.weight = Flt(Random(10, 30));
  isSetUp = 1;
}

Need *Requirements::find(const String &key) {
  for (Int i = needs.count() - 1; i >= 0; --i)
    if (Equal(needs[i].key, key)) return &needs[i];
  return nullptr;
}

void Requirements::update(Memx<Need> &ownNeeds, Bool hidden, Bool skip) {
  if (hidden) return;
  for (Int i = needs.count() - 1; i >= 0; --i) {
    Need &n = needs[i];
    // With a decay of 0.6 a level of 20 is down to 14 after ten game hours.
    n.weight -= gameClock.frameHours * n.factor1;
    n.weight = n.weight < 0 ? 0 : (n.weight > 40 ? 40 : n.weight);
  }
  const Flt now = Flt(gameClock.timeUnits);
  // A skipped call leaves lastNeedCheck alone, so an overdue check runs at the first call without
  // skip.
  if (now - lastNeedCheck < checkInterval || skip) return;
  lastNeedCheck = now;
  checkInterval = Random.randomFloat(4, 6);
  for (Int t = needs.count() - 1; t >= 0; --t) {
    const Need &tenant = needs[t];
    if (!tenant.base) continue;
    // A high level stands for an own need only when the guest has one the catalogue knows.
    Bool covered = false;
    Int sleep = -1;
    for (Int i = ownNeeds.count() - 1; i >= 0; --i) {
      Need &own = ownNeeds[i];
      if (!own.base) continue;
      own.base->locked = 0;
      if (tenant.weight >= Covered) covered = true;
      if (Equal(own.key, u"Sleep")) sleep = i;
      if (Equal(own.key, tenant.key)) {
        // The factor falls as the level rises: 1 at level 0, 0.625 at 15 and 0 at 40.
        own.factor3 = 1 - 0.025f * tenant.weight;
        own.disabled = tenant.weight >= Covered ? 1 : 0;
        covered = true;
      }
    }
    // Removed only after the loop, since taking it out inside would shift the indices still to be
    // visited.
    if (sleep >= 0) ownNeeds.remove(sleep, true);
    if (!covered) {
      Need &added = ownNeeds.New();
      added = Need(Equal(tenant.key, u"Sleep") ? String(u"SleepTenant") : tenant.key, nullptr);
      added.factor3 = 1 - 0.025f * added.weight;
      added.disabled = 0;
    }
  }
  // The sort gives up the order of building, so a need has to be looked up by key or id and not by
  // a remembered index.
  needs.sort(compareNeedWeight);
}

Bool Requirements::tenantCheckDue() {
  const Flt now = Flt(gameClock.timeUnits);
  if (now - lastTenantCheck < tenantCheckInterval) return false;
  lastTenantCheck = now;
  return true;
}

Flt Requirements::satisfaction() const {
  // A guest without tenant needs is neither pleased nor displeased.
  if (!needs.count()) return 0;
  Flt sum = 0;
  for (const Need &n : needs) sum += n.weight;
  Flt average = sum / Flt(needs.count());
  // remapClamped changes average in place: 20 becomes 0, 30 becomes 12.5 and 40 becomes 25.
  remapClamped(average, 0, 40, -25, 25);
  return average;
}

Bool Requirements::complain(Guest &guest) {
  const Flt now = Flt(gameClock.totalHours);
  // After a complaint at hour 100 with a cooldown of 12 the next one passes only once hour 112 is
  // over; 0 means none yet and skips the test.
  if (lastComplaint != 0 && lastComplaint + complaintCooldown >= now) return false;
  addNotification(langTexts.getWithName(guest.name(), String(u"opinion.tenantUnhappy"_tk)), NotificationKind::Tenant,
                  guest.icon, {}, &guest);
  // Set before the script runs, so a complaint raised again from inside it meets the cooldown.
  lastComplaint = now;
  if (Script *script = scenario.scripts.find(String(u"basic.tennantBad"))) {
    scriptList.currentCharacter.set(&guest);
    script->run();
  }
  return true;
}

void Requirements::notifyLeft(Guest &guest) {
  addNotification(langTexts.getWithName(guest.name(), String(u"basic.tenantLeft"_tk)), NotificationKind::Tenant,
                  guest.icon);
}

Bool Requirements::save(File &f) const {
  Put(f, Int(5));
  Put(f, tenantValue1);
  Put(f, tenantValue2);
  Put(f, tenantValue3);
  Put(f, flag);
  // loadNeeds takes the count back with getUInt, so the two calls must change together.
  f.putUInt(UInt(needs.count()));
  // A need that cannot be written fails the record rather than shortening the list.
  for (const Need &n : needs)
    if (!n.save(f)) return false;
  Put(f, checkInterval);
  Put(f, lastNeedCheck);
  Put(f, isSetUp);
  Put(f, lastTenantCheck);
  f.putStr(Tag);
  return f.ok;
}

Bool Requirements::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (f.ok && version >= 1 && version <= 5) {
    Get(f, tenantValue1);
    Get(f, tenantValue2);
    Get(f, tenantValue3);
    Get(f, flag);
    // Later versions only append fields, so what an older record lacks keeps the value the object
    // already had.
    if (version >= 2) loadNeeds(f);
    if (version >= 3) {
      Get(f, checkInterval);
      Get(f, lastNeedCheck);
    }
    if (version >= 4) Get(f, isSetUp);
    if (version >= 5) Get(f, lastTenantCheck);
  }
  return ReadEndTag(f, Tag);
}

Bool Requirements::loadNeeds(File &f) {
  UInt count = 0;
  f.getUInt(count);
  // A need takes at least 5 bytes, 4 for its version and 1 for an empty tag, so a count of 100
  // needs 500 bytes left. The test comes before setNum so that a damaged count does not size the
  // list.
  if (!CountFits(f, Long(count), LeastNeed)) {
    f.ok = false;
    needs.clear();
    LogWarning(String(u"Loading failed at data: ") + u"Need");
    return false;
  }
  needs.clear();
  needs.setNum(Int(count));
  for (Need &n : needs)
    if (!n.load(f)) {
      needs.clear();
      return false;
    }
  if (f.ok) return true;
  needs.clear();
  return false;
}

Need *findRequirement(Character &owner, const UID &id) {
  Guest *guest = asGuest(&owner);
  if (!guest || !id.valid()) return nullptr;
  Memc<Need> &list = guest->requirements.needs;
  for (Int i = list.count() - 1; i >= 0; --i)
    if (list[i].id == id) return &list[i];
  return nullptr;
}

// The entry is compared by address alone and the id is read from the list, so a pointer to a need
// already gone is not followed.
void removeRequirement(Character &owner, const Need *entry, const UID &id) {
  Guest *guest = asGuest(&owner);
  if (!guest || !entry) return;
  Memc<Need> &list = guest->requirements.needs;
  for (Int i = list.count() - 1; i >= 0; --i)
    if (&list[i] == entry && list[i].id == id) {
      list.remove(i, true);
      return;
    }
}

Bool Requirement::isMetBy(const Room &room) const {
  switch (kind) {
    case 0: return room.furnitureOfGroup(name).count() > 0;
    case 1:
      for (Int i = 0; i < GameObjects.count(); ++i)
        if (GameObjects[i].room == room.id && Equal(GameObjects[i].key, name)) return true;
      return false;
    case 2: return room.computeQuality() >= value;
    case 3: return Equal(room.styleName(35), name);
    case 4:
      return evaluateCondition(name);
    // Cleanliness is 100 less the dirt: a value of 70 is met up to a dirt of 30.
    case 5: return value <= 100 - room.dirt;
    default: return false;
  }
}
