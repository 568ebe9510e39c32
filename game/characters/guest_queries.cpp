// The guests as a whole: counts and picks, the partner set against someone in a fight, the
// tavern's need multipliers and the reader of tenant entries.
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/fighting_module.h"
#include "game/ai/record_io.h"
#include "game/ai/fighting_module.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The least bytes of a tenant entry: its version and an empty end tag.
constexpr Int LeastTenantEntry = 4 + AIRecord::LeastText;

// An empty group name stands for every group.
Bool OfGroup(const Resident &resident, const String &group) { return !group.is() || Equal(resident.socialGroup, group); }

// A patron may come back: not here, not locked and not past its return time.
Bool FreeToVisit(const Resident &resident) { return resident.canVisit(); }

Bool InState(const Character &character, std::initializer_list<const Char *> states) {
  const String current = character.ai.state.currentKeyText();
  for (const Char *state : states)
    if (Equal(current, state, true)) return true;
  return false;
}

Flt Distance(const Character &a, const Character &b) {
  return Dist(static_cast<const TulObject &>(a).pos(), static_cast<const TulObject &>(b).pos());
}

// +3 when the character's partner fights it.
Flt PartnerBonus(Character &character, const FightingModule *module) {
  // The chain runs from the character's module to its opponent and on to whoever that opponent
  // aims at. A missing link anywhere, a null module included, gives no bonus.
  const FightingModule *partner = module ? module->opponent.get() : nullptr;
  const FightingModule *partnerAim = partner ? partner->opponentModule() : nullptr;
  return partnerAim && partnerAim->ownerChr() == &character ? 3.0f : 0.0f;
}

struct Candidate {
  Character *character;
  Flt weight;
};

// Sorting runs from lowest to highest weight, so the best is last. The result points into the
// caller's list and is valid only as long as that list stays unchanged.
const Candidate *Best(Memc<Candidate> &list) {
  if (!list.count()) return nullptr;
  list.sort([](const Candidate &a, const Candidate &b) { return a.weight < b.weight ? -1 : a.weight > b.weight ? 1 : 0; });
  return &list.last();
}
}  // namespace

Int Guest::count() { return Guests.count(); }

Int Guest::countInRoom(Int room) {
  Int inside = 0;
  for (Int i = 0; i < Guests.count(); ++i)
    if (Guests[i].room == room) ++inside;
  return inside;
}

Bool Guest::anyDefending() {
  for (Int i = 0; i < Guests.count(); ++i) {
    Guest &guest = Guests[i];
    // Guests without a valid resident are passed over, even if they are fighting.
    if (!guest.validResident()) continue;
    const FightingModule *module = guest.fightingModule();
    if (module && module->isDefending()) return true;
  }
  return false;
}

Int Guest::patronCount() {
  Int patrons = 0;
  // This counts over all residents of the scenario, whether or not they are in the tavern.
  for (Int i = scenario.residents.count() - 1; i >= 0; --i)
    if (scenario.residents[i].patron) ++patrons;
  return patrons;
}

Resident *Guest::randomFreePatron() {
  Memc<Resident *> free;
  for (Int i = 0; i < scenario.residents.count(); ++i) {
    Resident &resident = scenario.residents[i];
    if (resident.patron && FreeToVisit(resident)) free.add(&resident);
  }
  // The count is tested first because there is nothing to draw from an empty list.
  return free.count() ? free[Int(Random(UInt(free.count())))] : nullptr;
}

Guest *Guest::randomGuest(const String &group) {
  if (!Guests.count()) return nullptr;
  // Without a group every guest is eligible, those without a resident included.
  if (!group.is()) return &Guests[Int(Random(UInt(Guests.count())))];
  Memc<WeightedOption> candidates;
  for (Int i = 0; i < Guests.count(); ++i) {
    const Resident *r = Guests[i].checkedResident();
    // All candidates weigh the same, so the group's guests are equally likely. The stored value is
    // the index in Guests, which is what the pick returns.
    if (r && Equal(r->socialGroup, group)) candidates.New().set(i, 10);
  }
  const Int pick = WeightedChoice::pickIndex(candidates);
  return pick >= 0 ? &Guests[pick] : nullptr;
}

Guest *pickRandomTenant(const String &kind) {
  Memc<Guest *> tenants;
  for (Int i = 0; i < Guests.count(); ++i) {
    Guest &guest = Guests[i];
    // An empty kind accepts any guest that has a room.
    if (guest.rentedRoom != -1 && (!kind.is() || Equal(guest.kind, kind))) tenants.add(&guest);
  }
  return tenants.count() ? tenants[Int(Random(UInt(tenants.count())))] : nullptr;
}

namespace {
// Callers hand in any character; one that is not a guest gives null here, and the functions below
// then do nothing or return null.
Resident *GuestResident(Character &who) {
  Guest *guest = dynamic_cast<Guest *>(&who);
  return guest ? guest->validResident() : nullptr;
}
}  // namespace

// The pointer leads into the resident's own record, so writing through it changes the resident.
Flt *residentStats(Character &who) {
  Resident *r = GuestResident(who);
  return r ? &r->stats.stat1 : nullptr;
}

// The quest is kept in reservedId1, the field guestOnQuest searches by.
void setResidentQuest(Character &who, const UID &quest) {
  if (Resident *r = GuestResident(who)) r->reservedId1 = quest;
}

Guest *guestOnQuest(const UID &quest) {
  // An invalid id is refused up front, since it could otherwise match residents that have no
  // quest.
  if (!quest.valid()) return nullptr;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Resident *r = Guests[i].validResident(); r && r->reservedId1 == quest) return &Guests[i];
  return nullptr;
}

Guest *findGuestByResidentName(const String &name) {
  // An empty name finds nobody, rather than the first resident without a name.
  if (!name.is()) return nullptr;
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    const Resident *r = Guests[i].validResident();
    if (r && Equal(r->name, name)) return &Guests[i];
  }
  return nullptr;
}

// A guest who rents a room counts even while its room is -1, provided its resident is marked as
// visiting.
Int Guest::countPresent(const String &group) {
  Int present = 0;
  for (Int i = 0; i < Guests.count(); ++i) {
    const Guest &guest = Guests[i];
    const Resident *r = guest.validResident();
    if (r && (guest.room != -1 || guest.rentedRoom >= 0) && r->visiting && OfGroup(*r, group)) ++present;
  }
  return present;
}

// Unlike countPresent, this needs the guest to be in a room right now and ignores both the rented
// room and the visiting mark.
Int Guest::countVisiting(const String &group) {
  Int inside = 0;
  for (Int i = 0; i < Guests.count(); ++i) {
    const Guest &guest = Guests[i];
    const Resident *r = guest.validResident();
    if (r && guest.room != -1 && OfGroup(*r, group)) ++inside;
  }
  return inside;
}

// Guests and workers are weighed in separate lists by nearness, by whether their opponent aims
// back at them, and by fighting role; the best of each list are then compared. Null means that
// nobody suitable was found.
Character *Guest::chooseFightPartner(const TulRef<Character> &target, const TulRef<Character> &excluded,
                                     Bool onlyBrawlers) {
  Character *aim = target.get();
  if (!aim) return nullptr;
  const Character *left = excluded.get();
  // Against a worker no other worker is considered, and guests must be able to attack.
  const Bool aimIsWorker = asWorker(aim) != nullptr;

  Memc<Candidate> guests;
  for (Int i = 0; i < Guests.count(); ++i) {
    Guest &g = Guests[i];
    if (InState(g, {u"escorted", u"sleepingGuest", u"sleeping", u"fleeingGuest"})) continue;
    if (g.secondKind || !g.awake || &g == left || &g == aim) continue;
    const FightingModule *module = g.validResident() ? g.fightingModule() : nullptr;
    if (!module || !module->currentActive()) continue;
    const Bool brawler = module->current && module->current->canAttack != 0;
    if (aimIsWorker && !brawler) continue;
    // A brawler 4 away whose opponent aims back at it weighs 10 - 4 + 3 + 1 = 10. Without bonuses
    // the weight reaches zero at a distance of 10, and such a guest is not chosen.
    Flt weight = 10 - Distance(g, *aim) + PartnerBonus(g, module);
    if (brawler) weight += 1;
    else if (onlyBrawlers) weight = 0;
    guests.New() = Candidate{&g, weight};
  }

  Memc<Candidate> workers;
  if (!aimIsWorker) {
    for (Int i = 0; i < Workers.count(); ++i) {
      Worker *w = &Workers[i];
      if (w == aim || !w->awake || InState(*w, {u"escorted", u"sleepingGuest", u"sleeping"})) continue;
      Flt weight = 10 - Distance(*w, *aim) + PartnerBonus(*w, w->fightingModule());
      // A guard gets the same extra point that a brawler gets among the guests.
      if (Equal(w->professionKey, u"guard", true)) weight += 1;
      workers.New() = Candidate{w, weight};
    }
  }

  const Candidate *bestGuest = Best(guests), *bestWorker = Best(workers);
  if (!bestGuest) return bestWorker && bestWorker->weight > 0 ? bestWorker->character : nullptr;
  if (bestGuest->weight <= 0) return nullptr;
  // On equal weights the guest is preferred; a worker has to be strictly better.
  if (!bestWorker || bestWorker->weight <= bestGuest->weight) return bestGuest->character;
  return bestWorker->character;
}

void Guest::applyTavernMultipliers(Memc<WeightedName> &needs) {
  // The weights are changed in place, so a second call on the same list would apply the factors
  // twice.
  for (Int i = needs.count() - 1; i >= 0; --i) needs[i].weight *= tavernState.advertFactor(needs[i].name);
}

Bool Guest::readTenantEntries(Memc<Requirement> &entries, File &f) {
  // The list is emptied before reading and again on later failures, so a false result always comes
  // with no entries.
  entries.clear();
  UInt count = 0;
  f.getUInt(count);
  // The list grows entry by entry, and only as far as the bytes left can hold.
  if (!AIRecord::CountFits(f, Long(count), LeastTenantEntry)) {
    LogWarning(String(u"Loading failed at data: ") + u"Tenant");
    return false;
  }
  for (UInt i = 0; i < count; ++i)
    if (!entries.New().load(f)) {
      entries.clear();
      return false;
    }
  // The state of the file has the last word: entries gathered from a failed read are dropped even
  // if each load reported success.
  if (f.ok) return true;
  entries.clear();
  return false;
}
