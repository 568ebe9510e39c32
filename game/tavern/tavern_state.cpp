/*
 * Runs the one global tavern record: money, fame, gossip pools, land grid, menu services and the
 * per-tick upkeep. Bookings pass through 64-bit sums cut back to 32 bits, and also feed the global
 * statistics or the record's own running totals. Fame flows from addFame through updateNeeds into
 * the upgrade points and the unlocking of needs. A reset empties the world and the lists before it
 * puts the tuned values back, and resetProgress builds on it with a fresh land grid and a patrol
 * task. The tick then drops scheduled objects, finished adverts and finished quests.
 */
#include "game/tavern/tavern_state.h"

#include <climits>
#include <cmath>

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "engine/world/object.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/characters/job_market.h"
#include "game/characters/portal.h"
#include "game/characters/stuck_characters.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/base/settings.h"
#include "game/characters/world_shows.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/tul_particles.h"
#include "game/objects/wall.h"
#include "game/script/scripted_event.h"
#include "game/tavern/bank.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_fire.h"
#include "game/base/challenge_progress.h"
#include "game/base/notification_messages.h"
#include "game/base/notifications.h"
#include "game/base/quest_adventurer.h"
#include "game/base/quest_manager.h"
#include "game/base/sound_bank.h"

using namespace Ko;

TavernState tavernState;
Statistics statistics;

namespace {
// The series is made on first use, so a booking needs no earlier setup of its category.
Statistic &Series(Map<Int, Statistic> &map, Int category) { return *map.getOrCreate(category); }

Int Clamp32(Long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return Int(value);
}
}  // namespace

UID gossipPoolIcon(Int type) {
  switch (type) {
    case 1: return AssetIds::Image::gossip_economic;
    case 2: return AssetIds::Image::gossip_political;
    case 3: return AssetIds::Image::gossip_adventure;
    default: return UID();
  }
}

// With gold 99999990, the limit 99999999 and an amount of 50, gold stops at 99999999 while the
// total income and the series still rise by 50. An empty group books no group series.
void TavernState::addGold(Int amount, Int category, const String &group) {
  // In 64 bits, so a large amount stops at the limit instead of wrapping past it.
  Long sum = Long(gold) + amount;
  if (sum > goldLimit) sum = goldLimit;
  gold = Clamp32(sum);
  totalIncome = Clamp32(Long(totalIncome) + amount);
  if (group.is()) {
    Statistic &s = *statistics.incomeByGroup.getOrCreate(group);
    s.name = group;
    s.add(Flt(amount));
  }
  Series(statistics.income, category).add(Flt(amount));
}

// An amount equal to the gold is paid and leaves 0. A refusal changes neither the gold nor the
// costs, so callers must look at the result.
Bool TavernState::spendGold(Int amount, Int category) {
  if (amount > gold) return false;
  gold = Clamp32(Long(gold) - amount);
  Series(statistics.costs, category).add(Flt(amount));
  return true;
}

// With 30 gold and an amount of 50 the gold becomes -20, and spendGold then refuses every positive
// amount until income makes up the debt.
void TavernState::removeGold(Int amount, Int category) {
  gold = Clamp32(Long(gold) - amount);
  Series(statistics.costs, category).add(Flt(amount));
}

void TavernState::addFame(Flt amount, Bool silent) {
  Flt old = fame;
  fame = old + amount;
  // The voice plays only when fame passes a new tenth: 1.27 to 1.32 does (12 to 13), 1.21 to 1.26
  // does not (12 both times).
  if (!silent && std::trunc(old * 10) < std::trunc(fame * 10)) soundBank.playVoice(u"VedadeL1", -1);
  // Capped before updateNeeds, which derives the upgrade points from fame; a limit of 100
  // therefore yields at most 1000 points from here.
  if (fame > fameLimit) fame = fameLimit;
  updateNeeds();
}

void TavernState::updateNeeds() {
  effectiveFame = fame;
  // The earned points are a high mark, ten per point of fame. Fame 2.57 gives 25, and a later fall
  // to 2.0 leaves them at 25, so points already spent stay covered.
  if (effectiveFame * 10 > Flt(upgradePointsEarned)) upgradePointsEarned = Int(std::trunc(effectiveFame * 10));
  unlockNeeds(effectiveFame);
}

void TavernState::addGossipPoints(Int type, Int amount, Bool show_bubble, const Vec &position) {
  // The doubling comes before the booking, so the pool and the running total both see the doubled
  // amount. A chance of 0 never doubles.
  if (Flt(Random(100u)) < extraGossipChance) amount = Clamp32(Long(amount) * 2);
  Int *pool = nullptr;
  const Char *stat = nullptr;
  switch (type) {
    case 1: pool = &gossipEconomic, stat = u"gossipEconomic"; break;
    case 2: pool = &gossipPolitical, stat = u"gossipPolitical"; break;
    case 3: pool = &gossipAdventure, stat = u"gossipAdventure"; break;
    default: break;
  }
  // A type outside 1 to 3 has no pool and books nothing.
  if (pool) {
    // Only the pool is capped: 45 points plus 10 at a limit of 50 gives 50, while the running
    // total grows by the full 10.
    Long sum = Long(*pool) + amount;
    *pool = Clamp32(sum < gossipLimit ? sum : Long(gossipLimit));
    SimpleStat &s = *simpleStats.getOrCreate(String(stat));
    s.name = stat;
    s.value += Flt(amount);
  }
  if (show_bubble) queueEmote(gossipPoolIcon(type), position);
}

namespace {
// What a game leaves in the world: the tasks first (they refer to the objects), the groups, the
// furniture, the building with its rooms and effects, the map's picture, the targets and the
// people.
void ClearWorld() {
  taskManager.clear();
  ObjectGroups::clear();
  GameObjects.clear();
  Walls.clear();
  FloorTiles.clear();
  Doors.clear();
  Pillars.clear();
  Rooms.clear();
  freeCleanedStains();
  Ceilings.clear();
  SpecialItems.clear();
  effectList.clear();
  scenario.localMap.background.clear();
  scenario.localMap.backgroundId.zero();
  virtualTargets.clear();
  // The stuck list refers to characters: it goes with them.
  stuckCharacters.clear();
  Workers.clear();
  Guests.clear();
  Animals.clear();
}
}  // namespace

void TavernState::resetState() {
  resetScripts();
  // The notification log and the popup queue go together.
  notificationLog.clear();
  notificationMessages.removeAll();
  resetJobMarket();
  stagePosition = Vec(2, 0, -6);
  resetScriptedEvents();
  // Written directly rather than through addFame, so a reset plays no voice and unlocks no needs.
  effectiveFame = 0.1f;
  gold = 0;
  fame = 0.1f;
  simpleStats.clear();
  scenarioName.clear();
  scenarioId.zero();
  ClearWorld();
  menuPositions.clear();
  tavernTasks.clear();
  adventurerQuests.clear();
  questManager.reset();
  // So that no new game inherits the last one's adverts, letters, services and knowledge; a load
  // reads back what it saved, and rooms add their services again.
  letters.clear();
  adverts.clear();
  roomServices.clear();
  scheduledRemovals.clear();
  knownRecipes.reset();
  randomAdventuresUnlocked = 0;

  // The values from here on repeat the member defaults of the class, because the record is never
  // rebuilt and would otherwise carry one game's tuning into the next. A changed default has to be
  // changed in both places.
  tileCost = 500;
  reservedFlag = shiftsUnlocked = tipsUnlocked = ratMeatUnlocked = 0;
  gossipLimit = 50;
  reservedNumber = 100;
  fameLimit = 100.0f;
  goldLimit = 99999999;
  advertsLocked = 0;
  outhouseFeeUnlocked = 0;
  cargoLimit = 10;
  advertPriceFactor = 2.0f;
  tradeRoadCostFactor = 1.0f;
  travellerSpeed = 0.16f;
  cargoSpeed = 0.1f;
  unlockedCrops.clear();
  unlockedSpecialGuests.clear();
  reservedFlag2 = reservedFlag3 = 0;
  preparedDishes.clear();
  // Were the earned mark kept, a new game would gain no points until its fame passed the old peak.
  upgradePointsEarned = upgradePointsSpent = 0;
  extraGossipChance = 0;
  bonusFoodMargin = 0;
  guestPatience = 3.0f;
  bank.loans.clear();
  reservedFactor1 = reservedFactor2 = reservedFactor3 = 1.0f;
  sicknessFactor = brawlFactor = fireFactor = 1.0f;
  patronThreshold = 10.0f;
  praiseCooldown = 8.0f;
  minResalePercent = 25;
  specialGuestIntervalFactor = 1.0f;
  brawlController.reset();
  tavernFire.reset();
  challengeProgress.reset();
  currentChallengeKey.clear();
  currentChallenge = nullptr;
  clearModeLocks();
  if (initSteps.buildNeedCatalogue) initSteps.buildNeedCatalogue();
}

void TavernState::resetProgress() {
  resetState();
  effectiveFame = 1.0f;
  guestArrivalRate = 1.0f;
  // The reset leaves the grid alone, and setLandRect does nothing without one, so it is made here
  // with all land available.
  createLandGrid();
  tavernTasks.clear();
  // Without a task for the key the list simply stays empty.
  if (Task *patrol = postTaskOfKey(u"Patrol")) tavernTasks.New().set(patrol);
}

QuestAdventurer *TavernState::findQuest(const UID &id) {
  for (Int i = adventurerQuests.count() - 1; i >= 0; --i)
    if (adventurerQuests[i].id == id) return &adventurerQuests[i];
  return nullptr;
}

Bool TavernState::wallsShown() const {
  // The flag counts only in play mode; in other modes the walls are shown whatever it says.
  return currentModeId() != ModeId::Play || wallsVisible;
}

// The lower edges belong to the land and the upper ones do not, so neighbouring cells never share
// a point.
Bool TavernState::isInsideBounds(Flt x, Flt z) const { return minX <= x && x < maxX && minZ <= z && z < maxZ; }

void TavernState::createLandGrid() {
  landGrid.create(LandGridSize, LandGridSize, 1, Ko::I32, IMAGE_SOFT, 1);
  for (Int x = LandGridSize - 1; x >= 0; --x)
    for (Int y = LandGridSize - 1; y >= 0; --y) landGrid.pixel(x, y, 1);
}

void TavernState::setLandRect(Byte value, Int x, Int y, Int w, Int h) {
  if (!landGrid.is()) return;
  // Clipped to the grid first, so a huge rectangle costs no more than the grid.
  Long x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  // The end is taken from the unclipped start, so the part outside is cut off, not shifted: x -3
  // with w 5 fills columns 0 and 1. A negative size fills nothing.
  Long x1 = Long(x) + (w > 0 ? w : 0), y1 = Long(y) + (h > 0 ? h : 0);
  if (x1 > LandGridSize) x1 = LandGridSize;
  if (y1 > LandGridSize) y1 = LandGridSize;
  for (Long i = x0; i < x1; ++i)
    for (Long j = y0; j < y1; ++j) landGrid.pixel(Int(i), Int(j), value);
}

Int TavernState::landCell(Int column, Int row) const {
  if (!landGrid.is() || column < 0 || row < 0 || column >= LandGridSize || row >= LandGridSize) return 0;
  return Int(landGrid.pixel(column, row));
}

Bool TavernState::landAvailableAt(Flt x, Flt z) const {
  if (!isInsideBounds(x, z)) return false;
  // A cell is two world units wide: with minX -32, x 5 gives 18.5 and so column 18. The bounds
  // test has to come first, since truncation would turn a point just below the minimum into cell
  // 0.
  return landCell(Int((x - minX) * 0.5f), Int((z - minZ) * 0.5f)) != 0;
}

// Nothing looks for an existing entry, so a second call for the same room and kind adds a second
// position; removeRoomService takes out all that match.
void TavernState::addRoomService(Int room_id, Int kind, Int price) {
  MenuPosition &p = roomServices.New();
  p.kind = kind;
  p.roomId = room_id;
  p.price = price;
  if (kind == 2) p.icon.set(AssetIds::Image::menu_service_sleep);
  if (kind == 5) p.icon.set(AssetIds::Image::menu_service_bath);
}

void TavernState::removeRoomService(Int room_id, Int kind) {
  for (Int i = roomServices.count() - 1; i >= 0; --i)
    if (roomServices[i].roomId == room_id && roomServices[i].kind == kind) roomServices.removeElement(&roomServices[i], true);
}

void TavernState::addRoomService(const Room &room, Int kind) { addRoomService(room.id, kind, room.servicePrice); }

void TavernState::removeRoomService(const Room &room, Int kind) { removeRoomService(room.id, kind); }

Bool TavernState::menuUsesResource(const String &key) const {
  for (Int i = menuPositions.count() - 1; i >= 0; --i) {
    const Recipe *recipe = scenario.recipes.find(menuPositions[i].key);
    // A position whose key the catalogue lacks counts as using nothing.
    if (!recipe) continue;
    for (Int j = recipe->ingredients.count() - 1; j >= 0; --j)
      if (Equal(recipe->ingredients[j], key)) return true;
  }
  return false;
}

void TavernState::placeRingObject(Int command, const Vec &position) {
  if (command != 72) return;
  const CacheRef<Object> asset(AssetIds::Object::ring_placedObject);
  Object o;
  o.setBase(asset.get());
  // The position goes into the local template first, because the new object is created and set up
  // from it.
  o.matrix.pos = position;
  GameObject &object = GameObjects.New();
  object.create(o);
  object.setupFromTemplate(o);
  object.registerTasks();
  object.registerGroupRoles();
  object.linkSeats();
  object.updateRoomId();
}

void TavernState::tick() {
  questManager.update();
  for (Int i = scheduledRemovals.count() - 1; i >= 0; --i) {
    const ScheduledRemoval &r = scheduledRemovals[i];
    // Found among the world objects by address and id, so that an object already gone is never
    // read.
    GameObject *object = nullptr;
    // The id also tells the scheduled object from a newer one that happens to lie at the same
    // address.
    for (Int k = GameObjects.count() - 1; k >= 0 && !object; --k)
      if (&GameObjects[k] == r.object && GameObjects[k].id() == r.id) object = &GameObjects[k];
    if (!object) continue;
    // r refers into this list, so it must not be read after the entry is removed; the object was
    // looked up beforehand.
    scheduledRemovals.remove(i, true);
    GameObjects.removeElement(object);
  }
  // An update that returns false ends the advert. Going from the last to the first, a removal does
  // not make the loop skip an entry.
  for (Int i = adverts.count() - 1; i >= 0; --i)
    if (!adverts[i].update()) adverts.removeElement(&adverts[i], true);
  for (Int i = adventurerQuests.count() - 1; i >= 0; --i)
    if (!adventurerQuests[i].update()) adventurerQuests.removeElement(&adventurerQuests[i], true);
}

void TavernState::newDay() {
  bank.newDay();
}

// The list holds plain pointers into Portals, so it has to be built again once entrances are
// removed or their open flags change.
void TavernState::rebuildOpenPortalList() {
  openPortals.clear();
  for (Int i = Portals.count() - 1; i >= 0; --i)
    if (Portals[i].open) openPortals.add(&Portals[i]);
}
