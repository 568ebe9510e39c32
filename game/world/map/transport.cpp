// Transports: their start-ups, movement over the route graph and the roads' control points,
// arrivals, drawing, the random caravans and the stored record.
#include "game/world/map/transport.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/route_length.h"
#include "game/base/text_keys.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/characters/guest.h"
#include "game/objects/display_lookups.h"
#include "game/objects/overlap.h"
#include "game/base/game_log.h"
#include "game/script/script_records.h"
#include "game/script/scripted_event.h"
#include "game/tavern/resources_pack.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/map_io.h"
#include "game/base/quest_adventurer.h"
#include "game/world/quests/quest_hooks.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

Memx<Transport> transports(32);

namespace {
const Char8 TransportTag[] = "transport";
// Decides what load() reads: version 0 has just the position and the tag, 1 adds the main fields
// without the quest id, 2 has the quest id as well and 3 the traveller's id. A number outside 0 to
// 3 fails.
constexpr Int TransportVersion = 3;
// The least a stored record takes: its version, the position and the end tag's length.
constexpr ULong RecordMinBytes = 13;
// Two four-byte floats. It bounds a waypoint count by what is left in the file: 80 bytes can hold
// at most 10 points.
constexpr ULong PointBytes = 8;
constexpr ULong IdMinBytes = 1;
// A target nearer than this is reached.
constexpr Flt Reach = 0.005f;
// Cargo spots tried at most before the last one tried is taken anyway.
constexpr Int MaxSpotTests = 4096;

LocalMap &WorldMap() { return scenario.localMap; }

Bool Fail() {
  LogWarning(String(u"Loading failed at data: ") + TransportTag);
  return false;
}

// The order matters: advance() picks the entry by heading, adding 1 when x grows and 2 when y
// grows.
const UID CaravanLand[4] = {AssetIds::Image::transport_caravan0, AssetIds::Image::transport_caravan1,
                            AssetIds::Image::transport_caravan2, AssetIds::Image::transport_caravan3};
const UID TravellerLand[4] = {AssetIds::Image::transport_traveller0, AssetIds::Image::transport_traveller1,
                              AssetIds::Image::transport_traveller2, AssetIds::Image::transport_traveller3};

void PutIcons(File &f, const Memc<CacheRef<Image>> &icons) {
  Put<Int>(f, icons.count());
  for (const CacheRef<Image> &i : icons) f.putUID(i.id());
}

Bool GetIcons(File &f, Memc<CacheRef<Image>> &icons) {
  icons.clear();
  Int n = 0;
  if (!MapIo::GetCount32(f, n, IdMinBytes)) return false;
  for (Int i = 0; i < n && f.ok; ++i) {
    const UID id = f.getUID();
    if (f.ok) MapIo::SetImage(icons.New(), id);
  }
  return f.ok;
}

// A chicken of the chicken kind at the point, at home in a random coop when there is one.
void DeliverChicken(const Vec &at) {
  Animal &chicken = spawnAnimal(AssetIds::Object::animal_chicken, ChickenKind, at, false);
  if (GameObject *coop = ObjectGroups::random(String(u"chickenCoops"))) chicken.home.set(coop);
}

// Brings a character back from the map: visible again, his resident quest reset, and at a randomly
// drawn open portal. With no portal open he keeps his position.
void Place(Character &c) {
  c.hidden = false;
  setResidentQuest(c, UID());
  const Int n = tavernState.openPortals.count();
  if (n > 0) c.pos(tavernState.openPortals[Int(Random(UInt(n)))]->position);
}
}  // namespace

// Appends without clearing, so it belongs to a fresh transport. After a second call advance()
// would still use the first four of each set.
void Transport::addIcons(Bool caravan) {
  for (const UID &id : caravan ? CaravanLand : TravellerLand) landIcons.New().set(id);
  for (Int i = 0; i < 4; ++i) waterIcons.New().set(AssetIds::Image::transport_water);
}

// Searches from the current position, so the start methods set that first. totalLength keeps the
// full length while remaining is brought up to date by advance().
void Transport::routeTo(const Vec2 &goal) {
  WorldMap().findRoute(route, position, goal);
  totalLength = remaining = routeLength(route);
}

// Leaves `to` unset, which is why relink() takes the home's position as the goal of a cargo.
// Express doubles the speed, so a cargo speed of 0.1 becomes 0.2 and the trip takes half the
// hours. The result is that of the first step: false when no route was found.
Bool Transport::startCargo(const Memc<Merchandise> &order, Location &origin, Location &home, Bool express) {
  kind = CARGO;
  icon.set(AssetIds::Image::transport_cargo);
  position = from = origin.mapPos;
  speed = tavernState.cargoSpeed * (express ? 2.0f : 1.0f);
  for (Int i = order.count() - 1; i >= 0; --i) cargo.add(order[i]);
  addIcons(true);
  startTime = Flt(gameClock.totalHours);
  routeTo(home.mapPos);
  return advance();
}

// Both `from` and `to` are kept because arrive() needs them for the way back, and the destination
// stays set for as long as the worker is outward bound.
void Transport::startWorkerTrip(Character &who, Location &origin, Location &place, const String &script) {
  kind = WORKER_TRIP;
  scriptKey = script;
  destination.set(&place);
  worker.set(&who);
  speed = tavernState.travellerSpeed;
  position = from = origin.mapPos;
  to = place.mapPos;
  addIcons(false);
  startTime = Flt(gameClock.totalHours);
  routeTo(to);
  advance();
}

// Goal and start are drawn independently and may be the same place; the route is then a single
// node and the caravan soon arrives. At speed 0.15 a route of 0.3 takes two game hours.
Bool Transport::startRandom() {
  kind = RANDOM;
  speed = 0.15f;
  Memx<Location> &places = WorldMap().locations;
  if (places.count() <= 0) {
    destination.clear();
    return false;
  }
  Location &goal = places[Int(Random(UInt(places.count())))];
  Location &start = places[Int(Random(UInt(places.count())))];
  destination.set(&goal);
  position = from = start.mapPos;
  to = goal.mapPos;
  addIcons(true);
  startTime = Flt(gameClock.totalHours);
  routeTo(to);
  return advance();
}

Bool Transport::startQuestTraveller(Character *adventurer, Location &origin, const QuestAdventurer &quest) {
  kind = TO_QUEST;
  speed = 0.25f;
  questId = quest.id;
  Location *place = quest.location.is() ? WorldMap().findLocation(quest.location) : nullptr;
  // An empty or unknown location falls back to the origin, so the destination is never null when
  // its position is read below.
  destination.set(place ? place : &origin);
  if (adventurer) traveller.set(adventurer);
  position = from = origin.mapPos;
  to = destination.pointer()->mapPos;
  addIcons(false);
  startTime = Flt(gameClock.totalHours);
  routeTo(to);
  return advance();
}

// Takes no first step and gives the route's length instead. Without a home the route leads to the
// origin itself.
Flt Transport::startQuestReturn(Character *adventurer, Location &origin, Location *home, const UID &quest) {
  kind = FROM_QUEST;
  speed = 0.25f;
  if (adventurer) traveller.set(adventurer);
  destination.set(home);
  questId = quest;
  position = from = origin.mapPos;
  to = home ? home->mapPos : origin.mapPos;
  addIcons(false);
  routeTo(to);
  return totalLength;
}

// Moves one step towards the next point and gives true while under way. Route and waypoints are
// both consumed from the back. An empty route is noticed on entry, so the call that removes the
// last node still gives true and the next one reports the arrival.
Bool Transport::advance() {
  if (!route.count()) return false;
  Vec2 target;
  if (waypoints.count()) {
    target = waypoints.last();
  } else {
    target = route.last()->position;
    remaining = routeLength(route);
  }
  const Vec2 d = target - position;
  const Flt length = d.length();
  // Standing exactly on the target gives a zero direction; dividing by the zero length would put
  // NaN into the position.
  const Vec2 dir = length > 0 ? d / length : Vec2();
  if (landIcons.count()) {
    // A heading of (0.6, -0.8) gives 1, one of (-0.6, 0.8) gives 2. The size check below is needed
    // because icon sets read from a file may be shorter than four.
    const Int i = (dir.x > 0 ? 1 : 0) + (dir.y > 0 ? 2 : 0);
    const Memc<CacheRef<Image>> &set = onWater ? waterIcons : landIcons;
    if (i < set.count()) icon = set[i];
  }
  // The step ends at its target, so no speed makes one circle it.
  const Flt step = speed * gameClock.frameHours;
  if (step >= length) position = target;
  else position += dir * step;
  if (Dist(position, target) >= Reach) return true;
  // Reaching the last waypoint falls through to drop a route node as well. That node is the end
  // where the road was entered; the far end stays in the route and is reached at once, as the
  // transport already stands there.
  if (waypoints.count()) {
    waypoints.removeLast();
    if (waypoints.count()) return true;
  }
  route.removeLast();
  waypoints.clear();
  const Int n = route.count();
  // Two neighbouring nodes with one owner are the two ends of a road, so the way between them
  // follows its points. Other pairs, such as a place and a road end, are crossed in a straight
  // line.
  if (n >= 2 && Equal(route[n - 1]->owner, route[n - 2]->owner, true))
    if (const MapPath *road = WorldMap().paths.find(route[n - 1]->owner))
      if (road->points.count()) {
        waypoints = road->points;
        // The nearer end has to be last to be taken first: at A, the points A, B, C are turned
        // into C, B, A and walked as A, B, C.
        if (Dist(road->points[0], position) < Dist(road->points[road->points.count() - 1], position)) waypoints.reverse();
      }
  onWater = 0;
  if (route.count())
    if (const MapPath *road = WorldMap().paths.find(route.last()->owner)) {
      onWater = road->water;
      hidden = road->hidden;
    }
  return true;
}

// Puts packs on free ground around the stage, chickens at the stage itself, and teaches recipes
// directly. An order of nothing but recipes gives no note, since nothing lies there to be found.
void Transport::deliverCargo() {
  const Vec base = tavernState.stagePosition;
  Int k = 0;
  Bool delivered = false;
  for (const Merchandise &entry : cargo) {
    if (entry.type == Merchandise::PACK) {
      Vec spot;
      for (Int tests = 0; tests < MaxSpotTests; ++tests) {
        // The counter runs on across the entries, so the next pack continues along the spiral
        // instead of testing the spots of the previous one. A spiral point of (2, -1) lies 1 unit
        // along x and -0.5 along z from the stage.
        const VecI2 o = spiralPoint(k++);
        spot = base + Vec(0.5f * Flt(o.x), 0, 0.5f * Flt(o.y));
        // Without a physics world there is nothing to test against, and no spot counts as taken.
        const Bool taken = Physics.created() && findObjectInSphere(spot + Vec(0, 0.25f, 0), nullptr, String(), 0.15f);
        const Bool inRoom = roomIdUnder(spot) >= 0;
        if (!taken && !inRoom) break;
      }
      ResourcesPack pack;
      pack.key = entry.key;
      pack.amount = 10;
      pack.quality = 2;
      spawnResourcesPack(pack, spot);
      delivered = true;
    } else if (entry.type == Merchandise::CHICKEN) {
      DeliverChicken(base);
      delivered = true;
    } else if (entry.type == Merchandise::RECIPE) {
      tavernState.knownRecipes.learn(entry.key);
    }
  }
  if (delivered)
    addNotification(langTexts.get(u"notes.transport"_tk, false), NotificationKind::Delivery,
                    CacheRef<Image>(AssetIds::Image::transport_delivered))
        .setPosition(base);
}

// Gives true when the transport is finished and may be removed. After false it stays in the list:
// with an empty route it is asked again on the next update, with a new one it travels on.
Bool Transport::arrive() {
  switch (kind) {
    case FROM_QUEST: {
      Character *c = traveller.get();
      if (!c) return false;  // waits for its adventurer
      Place(*c);
      if (QuestAdventurer *quest = tavernState.findQuest(questId)) {
        // Rewards and script read the quest's result, so the reset has to come last. If the quest
        // is gone, the adventurer is still back and the transport ends.
        quest->payRewards();
        runQuestScript(quest->result == 1 ? quest->scriptFinishS : quest->scriptFinishF, nullptr, nullptr);
        quest->reset();
      }
      return true;
    }
    case TO_QUEST: {
      Location *place = destination.get();
      QuestAdventurer *quest = tavernState.findQuest(questId);
      if (place && quest) {
        quest->arrive();
        runQuestScript(quest->scriptArrival, place, nullptr);
      } else {
        // Nothing to do there: he comes back through an entrance.
        if (Character *c = traveller.get()) Place(*c);
        if (quest) quest->reset();
      }
      return true;
    }
    case WORKER_TRIP: {
      // A set destination marks the outward leg and a cleared one the way home. The first arrival
      // runs the script, or the place's own event if that did not run, and turns round; the second
      // shows the worker again.
      if (Location *place = destination.get()) {
        Character *who = worker.get();
        if (!runQuestScript(scriptKey, place, who)) {
          scriptList.currentSpot.set(place);
          if (who) scriptList.currentCharacter.set(who);
          EventManager::runFirst(*place);
        }
        WorldMap().findRoute(route, to, from);
        destination.clear();
        startTime = Flt(gameClock.totalHours);
        // The result may be ignored: if no way back was found, the next arrive() sees the cleared
        // destination and ends the trip.
        advance();
        return false;
      }
      if (Character *who = worker.get())
        who->hidden = false;
      return true;
    }
    case CARGO:
      deliverCargo();
      return true;
    default:
      return true;
  }
}

String Transport::hoverText(const Vec2 &cursor, const Vec2 &offset, Flt scale) const {
  if (kind != CARGO || !cargo.count()) return String();
  const Vec2 p = (position + offset) * scale;
  if (!(Dist(cursor, p) < 0.05f * scale)) return String();
  // A remaining length of 0.5 at speed 0.2 is 2.5 hours, shown as 2h. Speed 0 counts as 0 hours,
  // and the negated test below sends NaN to the same text.
  const Flt hours = speed > 0 ? remaining / speed : 0;
  if (!(hours >= 1)) return String(u"Arive in less than 1h");
  // Capped before the conversion, because a float too large for the integer type has no defined
  // result.
  const Long h = hours < 2147483647.0f ? Long(hours) : 2147483647;
  return String(u"Arive in ") + String(h) + u"h";
}

void Transport::draw(const Vec2 &offset, Flt scale) {
  const Flt dt = Flt(Time.step());
  // Fades in or out by the frame's time step and is held between 0 and 1, so the byte made from it
  // below cannot wrap. alwaysVisible overrides the fade.
  alpha += hidden ? -dt : dt;
  alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha;
  if (alwaysVisible) alpha = 1;
  const Vec2 p = (position + offset) * scale;
  const Flt h = 0.04f * scale;
  if (icon) icon->draw(Color(255, 255, 255, Byte(alpha * 255 + 0.5f)), Color(0, 0, 0, 0), Rect(p.x - h, p.y - h, p.x + h, p.y + h));
  const String text = hoverText(Mouse.position, offset, scale);
  if (!text.is()) return;
  if (questHooks.openTransportWindow) questHooks.openTransportWindow(*this);
  CacheRef<TextStyle> style(AssetIds::TextStyle::transport_arrival);
  style->drawText(p.x, p.y, text());
}

// Field order and widths must match load(). Links are written as their stored ids, so one that has
// not been resolved yet is kept too.
void Transport::save(File &f) const {
  Put<Int>(f, TransportVersion);
  Put(f, position);
  f.putUID(icon.id());
  Put(f, from);
  Put(f, to);
  Put(f, onWater);
  Put(f, totalLength);
  Put(f, startTime);
  Put(f, speed);
  Put(f, remaining);
  Put(f, kind);
  f.putStr(scriptKey);
  Put(f, flag);
  f.put(&questId, sizeof(questId));
  UID id = worker.storedId();
  f.put(&id, sizeof(id));
  id = destination.storedId();
  f.put(&id, sizeof(id));
  f.putUInt(UInt(cargo.count()));
  for (const Merchandise &m : cargo)
    if (!m.save(f)) break;
  Put<Int>(f, waypoints.count());
  for (const Vec2 &p : waypoints) Put(f, p);
  PutIcons(f, landIcons);
  PutIcons(f, waterIcons);
  id = traveller.storedId();
  f.put(&id, sizeof(id));
  f.putStr(TransportTag);
}

Bool Transport::load(File &f) {
  const Int version = Get<Int>(f);
  if (!f.ok) return Fail();
  const Bool known = version >= 0 && version <= TransportVersion;
  if (known) position = Get<Vec2>(f);
  if (known && version >= 1) {
    const UID image = f.getUID();
    if (f.ok) MapIo::SetImage(icon, image);
    from = Get<Vec2>(f);
    to = Get<Vec2>(f);
    onWater = Get<Byte>(f);
    totalLength = Get<Flt>(f);
    startTime = Get<Flt>(f);
    speed = Get<Flt>(f);
    remaining = Get<Flt>(f);
    kind = Get<Int>(f);
    f.getStr(scriptKey);
    flag = Get<Byte>(f);
    // A version 1 record has no quest id; reading one would shift the fields after it.
    if (version >= 2) f.get(&questId, sizeof(questId));
    UID id;
    f.get(&id, sizeof(id));
    worker.setId(id);
    f.get(&id, sizeof(id));
    destination.setId(id);
    if (!f.ok) return Fail();
    // A goods entry that fails empties the cargo, and the reading goes on.
    if (!LoadRecords(f, cargo, MerchandiseMinBytes) && !f.ok) return Fail();
    Int n = 0;
    waypoints.clear();
    if (!MapIo::GetCount32(f, n, PointBytes)) return Fail();
    for (Int i = 0; i < n; ++i) waypoints.add(Get<Vec2>(f));
    if (!GetIcons(f, landIcons) || !GetIcons(f, waterIcons)) return Fail();
    if (version >= 3) {
      f.get(&id, sizeof(id));
      traveller.setId(id);
    }
  }
  // No speed, length or position from a file may stop the movement's arithmetic.
  if (!std::isfinite(speed) || speed < 0) speed = 0;
  if (!std::isfinite(remaining)) remaining = 0;
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) position = Vec2();
  // Found in its place, the tag shows that the reading kept step with the writing. An unknown
  // version fails here whatever the text is.
  const String tag = f.ok ? f.getStr() : String();
  if (!f.ok || !known || !Equal(tag, TransportTag)) return Fail();
  return true;
}

// Turns the stored ids back into pointers, so characters and places have to be loaded before.
// Links that already resolve are left alone.
void Transport::relink() {
  if (!worker.valid() && worker.storedId().valid())
    if (Character *c = findWorkerById(worker.storedId())) worker.set(c);
  if (!destination.valid() && destination.storedId().valid()) {
    Memx<Location> &places = WorldMap().locations;
    for (Int i = places.count() - 1; i >= 0; --i)
      if (places[i].id() == destination.storedId()) {
        destination.set(&places[i]);
        break;
      }
  }
  if (!traveller.valid() && traveller.storedId().valid())
    if (Character *c = findGuestById(traveller.storedId())) traveller.set(c);
  // The route is not stored: it is found again from where the transport stands, so that a loaded
  // one does not arrive at once. The waypoints of the road it walks stay.
  Vec2 goal = to;
  // The remaining kinds head for `to`. A worker whose destination is cleared is on his way home
  // and heads for `from`.
  if (kind == CARGO) goal = WorldMap().home ? WorldMap().home->mapPos : to;
  else if (kind == WORKER_TRIP && !destination.storedId().valid()) goal = from;
  // Not routeTo(), which would replace the total and remaining lengths read from the file.
  WorldMap().findRoute(route, position, goal);
}

Bool startQuestTrip(Character &adventurer, const UID &quest) {
  QuestAdventurer *q = tavernState.findQuest(quest);
  Location *home = WorldMap().home;
  // Checked before anything is changed, so a refusal leaves the adventurer visible and no empty
  // transport in the list.
  if (!q || !home) return false;
  Transport &t = transports.New();
  t.alwaysVisible = 1;
  adventurer.hidden = true;
  t.startQuestTraveller(&adventurer, *home, *q);
  return true;
}

Bool sendWorkerToMap(Character &worker, Location &place, const String &script) {
  Location *home = WorldMap().home;
  if (!home) return false;
  Transport &t = transports.New();
  t.alwaysVisible = 1;
  // The worker stays hidden until the return leg ends in arrive().
  worker.hidden = true;
  t.startWorkerTrip(worker, *home, place, script);
  return true;
}

void updateTransports() {
  for (Int i = transports.count() - 1; i >= 0; --i) {
    // Scripts run by arrive() may shorten the list, so the index is checked again; going backwards
    // keeps the entries still to come in place when one is removed.
    if (i >= transports.count()) continue;
    Transport &t = transports[i];
    if (t.advance()) continue;
    if (t.arrive()) transports.removeElement(&t, true);
  }
}

void spawnRandomCaravans() {
  LocalMap &map = WorldMap();
  // With fewer than three places the countdown stands still as well.
  if (map.locations.count() < 3) return;
  map.caravanTimer -= gameClock.frameHours;
  if (map.caravanTimer >= 0) return;
  // The next caravan follows after a random 0.1 to 2 game hours.
  restartCountdown(map.caravanTimer, Random.randomFloat(0.1f, 2.0f));
  transports.New().startRandom();
}

void saveTransports(File &f) {
  f.putUInt(UInt(transports.count()));
  for (Int i = 0; i < transports.count(); ++i) transports[i].save(f);
}

Bool loadTransports(File &f) {
  transports.clear();
  Int n = 0;
  if (!MapIo::GetCount(f, n, RecordMinBytes)) return Fail();
  for (Int i = 0; i < n; ++i)
    if (!transports.New().load(f)) {
      // The half-read record is taken out, while those read before it stay in the list. load() has
      // already logged the failure.
      transports.removeElement(&transports.last(), true);
      return false;
    }
  return true;
}

// Has to run after loadTransports() and before the next updateTransports(): a loaded transport has
// no route yet, and advance() would take that for an arrival.
void relinkTransports() {
  for (Int i = 0; i < transports.count(); ++i) transports[i].relink();
}
