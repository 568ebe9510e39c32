// The bar-fight controller: triggers, the check of every room, the start and the end of a fight,
// and its record.
#include "game/ai/brawl_fights.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/fighting_module.h"
#include "game/ai/record_io.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/base/part_assets.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::Put;

namespace {
// Maps 0 to a1 onto 0 to c1 and holds the result within that range. With a1 = 0.75 and c1 = 7, a
// value of 0.375 gives 3.5, and 0.75 or more gives 7.
Flt Remapped(Flt v, Flt a1, Flt c1) {
  remapClamped(v, 0, a1, 0, c1);
  return v;
}

// Knocked out, passed out or dead guests, and those a script took out of fighting, make no fuss.
Bool MayFuss(Character &guest) {
  if (!guest.awake || guest.dead) return false;
  const FightingModule *module = guest.fightingModule();
  // A guest without a fighting module may fuss too; just the module's ignore state rules one out.
  return !module || module->current != &module->ignore;
}

void StartFuss(Character &guest) {
  const ActionBase *fuss = findAction(String(u"guestFussUp"));
  if (!fuss) return;
  // The fuss lands on top of the stack, so Actions the guest already had wait beneath it.
  Action &action = guest.ai.pushAction();
  action.setup(*fuss, guest);
  action.start(true);
}

// Up to half the listed guests (rounded down) make a fuss.
void SendHalf(const Memc<Character *> &guests, Bool onlyInRooms) {
  // Half of the whole list, including guests who are then passed over: 5 listed guests give 2, a
  // single guest gives 0. A guest passed over uses up no place, so the search goes on down the
  // list, and fewer start if too few are able.
  const Int wanted = guests.count() / 2;
  Int started = 0;
  for (Int i = 0; i < guests.count() && started < wanted; ++i) {
    Character &g = *guests[i];
    if ((onlyInRooms && g.room == -1) || !MayFuss(g)) continue;
    StartFuss(g);
    ++started;
  }
}

// Takes no room, so the same guard count weighs on the score of every room.
Int GuardCount() { return collectWorkersInGroup(String(u"guard")).count(); }
}  // namespace

// Triggers ---------------------------------------------------------------------------------------

Flt BarFightTrigger::check(const Room &) const { return 0; }
void BarFightTrigger::announce() const {}

// With weight and scale 1 and maxScore 7, half of the guests score about 4.67 (0.5 / 0.75 * 7).
Flt BarFightTrigger::shareScore(Flt share) const { return Remapped(share, 0.75f, maxScore) * weight * scale; }

void BarFightTrigger::post(const Char *text) const {
  addNotification(String(text), NotificationKind::BarFight, CacheRef<Image>(AssetIds::Image::icon_barFight));
}

// The score jumps in at 20 guests rather than growing from 0: with maxScore 7, 19 guests give 0,
// 20 give about 2.55 and 55 or more give 7.
Flt CrowdBarFightTrigger::check(const Room &room) const {
  const Int n = room.guestsInside().count();
  if (n < 20) return 0;
  return Remapped(Flt(n), 55, maxScore) * weight * scale;
}
void CrowdBarFightTrigger::announce() const { post(u"The tavern is overcrowded and some guests started a fight!"); }

Flt HappinessBarFightTrigger::check(const Room &room) const {
  const Memc<Character *> guests = room.guestsInside();
  // An empty room has to leave here, as the share below divides by the guest count.
  if (!guests.count()) return 0;
  Int unhappy = 0;
  for (Int i = 0; i < guests.count(); ++i) {
    Int sum = 0;
    for (Int k = 0; k < guests[i]->moods.count(); ++k) sum += guests[i]->moods[k].value;
    // The sum of the moods decides, so moods of 2 and -3 make an unhappy guest, while one without
    // moods sums to 0 and is not counted.
    if (sum < 0) ++unhappy;
  }
  return shareScore(Flt(unhappy) / Flt(guests.count()));
}
void HappinessBarFightTrigger::announce() const {
  post(u"Your patrons are angry because of poor service and started to fight!");
}

Flt OutlawsBarFightTrigger::check(const Room &room) const {
  const Memc<Character *> guests = room.guestsInside();
  if (!guests.count()) return 0;
  Int outlaws = 0;
  for (Int i = 0; i < guests.count(); ++i) {
    const Guest *g = asGuest(guests[i]);
    // Guests without a valid resident are not counted as outlaws but still belong to the total, so
    // they lower the share.
    const Resident *r = g ? g->validResident() : nullptr;
    if (r && Equal(r->socialGroup, u"outlaws", false)) ++outlaws;
  }
  return shareScore(Flt(outlaws) / Flt(guests.count()));
}
void OutlawsBarFightTrigger::announce() const { post(u"A bunch of outlaws started a brawl in your tavern!"); }

Flt DrunkennessBarFightTrigger::check(const Room &room) const {
  const Memc<Character *> guests = room.guestsInside();
  if (!guests.count()) return 0;
  Int drunk = 0;
  for (Int i = 0; i < guests.count(); ++i)
    if (guests[i]->drunkLevel >= 2) ++drunk;
  return shareScore(Flt(drunk) / Flt(guests.count()));
}
void DrunkennessBarFightTrigger::announce() const { post(u"Some of the drunker guests started a bar brawl!"); }

Flt PoliticalBarFightTrigger::check(const Room &room) const {
  const Memc<Character *> guests = room.guestsInside();
  const Int n = guests.count();
  if (!n) return 0;
  Memc<String> countries;
  Memc<Int> tallies;
  for (Int i = 0; i < n; ++i) {
    const Guest *g = asGuest(guests[i]);
    const Resident *r = g ? g->validResident() : nullptr;
    if (!r || !r->homePlace.is()) continue;
    const Location *at = scenario.localMap.findLocation(r->homePlace);
    if (!at) continue;
    Int found = -1;
    for (Int k = 0; k < countries.count() && found < 0; ++k)
      if (Equal(countries[k], at->nation, true)) found = k;
    if (found < 0) {
      countries.add(at->nation);
      tallies.add(0);
    } else {
      ++tallies[found];
    }
  }
  const Int j = countries.count();
  // It takes guests from two countries to quarrel; this also keeps the division below away from
  // zero.
  if (j < 2) return 0;
  const Int avg = n / j;
  Flt d = Flt(n) * weight * scale;
  for (Int k = 0; k < j; ++k) d -= Flt(j) * std::fabs(Flt(avg - tallies[k])) * weight * scale;
  d -= threshold;
  return d >= 0 ? std::min(maxScore, d) : 0.0f;
}
void PoliticalBarFightTrigger::announce() const {
  post(u"Some angry patrons started a fight guests from another country!");
}

// The controller ---------------------------------------------------------------------------------

void BrawlFightController::update() { update(Time.gameTime()); }

void BrawlFightController::update(Dbl gameTime) {
  if (!active) return;
  // The whole check waits for the interval, the end of a fight included, so a fight can last up to
  // one interval longer than its conditions ask.
  if (gameTime - lastCheckTime < interval) return;
  lastCheckTime = Flt(gameTime);
  const Int today = gameClock.day;
  // A new game day lifts the limit of one fight a day.
  if (foughtToday && fightDay != today) foughtToday = 0;
  for (Int i = 0; i < Rooms.count(); ++i) {
    // Asked again for each room, because checkRoom sets both flags: a fight that breaks out in the
    // second room spares the third.
    if (fightActive || foughtToday) continue;
    // Set before the draws, so that a foughtToday set by checkRoom belongs to this day.
    fightDay = today;
    const Room &room = Rooms[i];
    // Each trigger makes its own draw, in this order; once one starts a fight, checkRoom returns
    // at once for the rest.
    for (const BarFightTrigger *trigger :
         {static_cast<const BarFightTrigger *>(&drunkenness), static_cast<const BarFightTrigger *>(&crowd),
          static_cast<const BarFightTrigger *>(&happiness), static_cast<const BarFightTrigger *>(&outlaws)})
      checkRoom(*trigger, room, gameTime);
  }
  // During the first 10 seconds the brawl goes on even if nobody is fighting yet. After that a
  // single fighting guest with a valid resident keeps it alive.
  if (fightActive && gameTime - fightStartTime >= 10) {
    for (Int i = 0; i < Guests.count(); ++i) {
      FightingModule *module = Guests[i].validResident() ? Guests[i].fightingModule() : nullptr;
      if (module && module->isFighting()) return;
    }
    end();
  }
}

void BrawlFightController::checkRoom(const BarFightTrigger &trigger, const Room &room) {
  checkRoom(trigger, room, Time.gameTime());
}

void BrawlFightController::checkRoom(const BarFightTrigger &trigger, const Room &room, Dbl gameTime) {
  if (fightActive) return;
  Flt score = trigger.check(room) * factor * tavernState.brawlFactor;
  const Int guards = GuardCount();
  // Guards are subtracted after the factors, so they weigh heavily. With factor 0.1 and
  // brawlFactor 1, a trigger score of 7 becomes 0.7, which beats a draw from 0 to 1000 about 7
  // times in 10000; one guard takes it to -4.3 and no fight can start.
  if (guards > 0) score -= 5.0f * Flt(guards);
  // A score of 0 or less returns before a random number is drawn.
  if (!(score > 0) || !(score > Random.randomFloat(0, 1000))) return;
  const Memc<Character *> guests = room.guestsInside();
  fightActive = 1;
  fightStartTime = Flt(gameTime);
  SendHalf(guests, false);
  trigger.announce();
  foughtToday = 1;
}

// Asks for no draw and ignores the limit of one a day. The start time is set anew, so update
// leaves the riot its full 10 seconds.
void BrawlFightController::startRiot() {
  fightActive = 1;
  fightStartTime = Flt(Time.gameTime());
  Memc<Character *> all;
  for (Int i = 0; i < Guests.count(); ++i) all.add(&Guests[i]);
  SendHalf(all, true);
  foughtToday = 1;
}

void BrawlFightController::end() {
  for (Int i = 0; i < Guests.count(); ++i) {
    Guest &g = Guests[i];
    // Guests in other states are left alone. For the fleeing ones the top Action fails and the
    // path is dropped before the new state takes over; a guest with a rented room goes to "rent",
    // one without (-1) to "wonderGuest".
    if (!Equal(g.ai.state.currentKey, u"fleeingGuest", true)) continue;
    if (Action *top = g.ai.topAction()) top->fail(String(u"Brawl is no more"));
    g.path.clear();
    g.ai.state.switchTo(String(g.rentedRoom == -1 ? u"wonderGuest" : u"rent"), false);
  }
  fightActive = 0;
}

// The settings active, factor and interval keep their values. With lastCheckTime at 0, the next
// update checks as soon as the game time has reached the interval.
void BrawlFightController::reset() {
  lastCheckTime = 0;
  fightDay = 0;
  fightStartTime = 0;
  fightActive = foughtToday = 0;
}

// The field order is the one load reads. The check time and the fight's start time are not stored.
Bool BrawlFightController::save(File &f) const {
  Put(f, Int(1));
  Put(f, fightActive);
  Put(f, factor);
  Put(f, foughtToday);
  Put(f, fightDay);
  f.putStr(name);
  return f.ok;
}

Bool BrawlFightController::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && version == 1) {
    // Staged, so a damaged record leaves the controller as it was.
    Byte active_fight = 0, fought = 0;
    Flt read_factor = 0;
    Int day = 0;
    Get(f, active_fight);
    Get(f, read_factor);
    Get(f, fought);
    Get(f, day);
    if (!f.ok || !ReadEndTag(f, name())) return false;
    fightActive = active_fight;
    factor = read_factor;
    foughtToday = fought;
    fightDay = day;
    return true;
  }
  return ReadEndTag(f, name());
}
