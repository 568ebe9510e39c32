// Town criers' offers at the map's places and the hired adverts that bring their guests.
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/record_io.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/part_assets.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::Put;

namespace {
const Char CrierTag[] = u"TownCrier";
const Char AdvertTag[] = u"Advert";
// NeedNameCount bounds the random index into this array, so the two must change together. Saved
// offers keep the words themselves, not their positions.
const Char *const NeedNames[] = {u"Eating", u"Drink", u"Sleep", u"Smoke", u"Dance", u"Gamble"};
constexpr Int NeedNameCount = 6;

// Fewer free residents of the wanted group than this, and the advert brings a new one.
constexpr Int FreeResidentsWanted = 5;

// The crier's own groups come first; a crier with none draws afresh from all open groups at each
// call, so one advert can bring guests of different groups. The result is empty when neither list
// holds anything.
String WantedGroup(const TownCrier &crier) {
  if (crier.targetGroups.count()) return crier.targetGroups[Int(Random(UInt(crier.targetGroups.count())))];
  Memc<String> candidates;
  advertGroupCandidates(candidates);
  return candidates.count() ? candidates[Int(Random(UInt(candidates.count())))] : String();
}
}  // namespace

// Refills the list with the keys of groups that are neither locked nor special. It can end up
// empty, so both callers test the count before drawing an index.
void advertGroupCandidates(Memc<String> &keys) {
  keys.clear();
  for (Int i = 0; i < scenario.socialGroups.count(); ++i) {
    const SocialGroup &g = scenario.socialGroups[i];
    if (!g.locked && !g.special) keys.add(scenario.socialGroups.key(i));
  }
}

// Appends to targetGroups and wantedNeeds without clearing them, so it expects a fresh offer.
void TownCrier::generate() {
  pickRandomName(NameDatabase, crierName, String(u"chr"));
  days = Random(2, 5);
  guests = Random(3, 10) + Random(2, 10);
  const Int b = Random(0, 1), c = Random(0, 1), n = Random(0, 1), d = Random(0, 1), e = Random(0, 1);
  Memc<String> candidates;
  advertGroupCandidates(candidates);
  // The loop runs zero to two times: b 1 with c 0 gives none, equal values give one, b 0 with c 1
  // gives two. The same group can be drawn twice and then counts twice in the price.
  if (candidates.count())
    for (Int i = 0; i < c - b + 1; ++i) targetGroups.add(candidates[Int(Random(UInt(candidates.count())))]);
  for (Int i = 0; i < n + d + e; ++i) wantedNeeds.add(String(NeedNames[Int(Random(UInt(NeedNameCount)))]));
  // Priced last, because the formula needs the final list lengths and the guest count.
  price = priceOf(targetGroups.count(), wantedNeeds.count(), guests, tavernState.advertPriceFactor);
}

// Truncation comes before the multiplication, so prices are multiples of ten. Two groups, two
// needs, 10 guests and factor 1 give 0.16 + 0.8 + 1 = 1.96 each, 19.6 in total, cut to 19, hence
// 190.
Int TownCrier::priceOf(Int groups, Int needs, Int guests, Flt factor) {
  const Flt g = Flt(groups), n = Flt(needs);
  const Flt each = g * n * 0.04f + (g + n) * 0.2f + 1;
  const Flt total = each * Flt(guests) * factor;
  return Int(total) * 10;
}

Bool TownCrier::save(File &f) const {
  Put(f, Int(2));
  f.putStr(crierName);
  Put(f, guests);
  Put(f, days);
  Put(f, price);
  Put(f, Int(wantedNeeds.count()));
  for (Int i = wantedNeeds.count() - 1; i >= 0; --i) f.putStr(wantedNeeds[i]);
  f.putUInt(UInt(targetGroups.count()));
  for (Int i = 0; i < targetGroups.count() && f.ok; ++i) f.putStr(targetGroups[i]);
  f.putStr(CrierTag);
  return f.ok;
}

Bool TownCrier::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && (version == 1 || version == 2)) {
    f.getStr(crierName);
    Get(f, guests);
    Get(f, days);
    Get(f, price);
    Int n = 0;
    Get(f, n);
    wantedNeeds.clear();
    // The count is checked before the list grows from it. A version 1 need is a four-byte integer,
    // a version 2 need a text of varying length.
    if (!AIRecord::CountFits(f, n, version == 2 ? AIRecord::LeastText : 4)) return false;
    for (Int i = 0; i < n && f.ok; ++i) {
      if (version == 2) {
        f.getStr(wantedNeeds.New());
      } else {
        // Version 1 numbers are read only to move past them, so such an offer keeps its saved
        // price but has no needs.
        Int skipped = 0;
        Get(f, skipped);
      }
    }
    if (!f.ok) return false;
    if (!loadStrList(targetGroups, f)) return false;
  }
  if (!f.ok) return false;
  ReadEndTag(f, CrierTag);
  return f.ok;
}

// Leaves either the whole list or an empty one, never part of it; a count of zero succeeds.
Bool loadStrList(Memc<String> &list, File &f) {
  list.clear();
  UInt n = 0;
  f.getUInt(n);
  if (!AIRecord::CountFits(f, Long(n), AIRecord::LeastText)) {
    list.clear();
    return false;
  }
  for (UInt i = 0; i < n && f.ok; ++i) f.getStr(list.New());
  if (!f.ok) list.clear();
  return f.ok;
}

void Advert::hire(const TownCrier &offer, Location &location) {
  addSimpleStat(u"criersHired", 1);
  guestsLeft = offer.guests;
  locationKey = location.key;
  crier = offer;
  location.advertRunning = 1;
  // Integer division gives whole hours between guests: 3 days for 10 guests is 72 / 10 = 7. The
  // test keeps an offer without guests from dividing by zero.
  interval = offer.guests != 0 ? Flt(offer.days * 24 / offer.guests) : 0.0f;
}

// Counts down by the frame's game hours and handles at most one guest per call. False means the
// last guest has been dealt with and the advert is over.
Bool Advert::update() {
  timer -= gameClock.frameHours;
  if (timer >= 0) return true;
  restartCountdown(timer, interval);
  const String group = WantedGroup(crier);
  Location *place = scenario.localMap.findLocation(locationKey);
  Memc<String> free;
  // When the place is no longer found the list stays empty, so the step below makes a new resident
  // instead.
  if (place)
    for (Int i = 0; i < place->residents.count(); ++i) {
      const Resident *r = scenario.residents.find(place->residents[i]);
      if (r && !r->visiting && Equal(r->socialGroup, group)) free.add(place->residents[i]);
    }
  // With four free residents the new one becomes the fifth candidate, not the certain choice. This
  // step also guarantees that the draw below has at least one entry.
  if (free.count() < FreeResidentsWanted) {
    const String key = UID().makeNew().toText();
    Resident &fresh = *scenario.residents.getOrCreate(key);
    fresh.key = key;
    // Generated for the place, it joins the place's residents.
    fresh.generate(group, locationKey);
    free.add(key);
  }
  const String &chosen = free[Int(Random(UInt(free.count())))];
  if (Guest *guest = spawnGuest(randomSpawnPortal(), 1, String(), chosen)) guest->fromAdvert = 1;
  // The guest is counted even when spawnGuest returned null, so an advert ends after a fixed
  // number of turns. Clearing the flag lets hireAdvert accept this place again.
  if (--guestsLeft > 0) return true;
  if (place) place->advertRunning = 0;
  return false;
}

Bool Advert::save(File &f) const {
  Put(f, Int(1));
  f.putStr(locationKey);
  crier.save(f);
  Put(f, guestsLeft);
  Put(f, interval);
  Put(f, timer);
  f.putStr(AdvertTag);
  return f.ok;
}

Bool Advert::load(File &f) {
  Int version = 0;
  Get(f, version);
  if (f.ok && version == 1) {
    f.getStr(locationKey);
    if (!crier.load(f)) return false;
    Get(f, guestsLeft);
    Get(f, interval);
    Get(f, timer);
  }
  return f.ok && ReadEndTag(f, AdvertTag);
}

// One advert at a time per place: hire sets advertRunning and the last guest's update clears it.
Bool hireAdvert(Location &location, Int offer) {
  if (offer < 0 || offer >= location.criers.count() || location.advertRunning) return false;
  const TownCrier &chosen = location.criers[offer];
  // Payment is the last check, so a refused hire changes neither the place nor the advert list.
  if (!tavernState.spendGold(chosen.price, CostKind::Advertising)) return false;
  location.addInfluence(2.5f);
  tavernState.adverts.New().hire(chosen, location);
  CacheRef<Image> icon;
  icon.set(AssetIds::Image::notes_advert);
  addNotification(langTexts.get(String(u"notes.advertStart"_tk), false), NotificationKind::Advert, icon);
  return true;
}

