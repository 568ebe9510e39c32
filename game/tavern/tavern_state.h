#pragma once
// The owner's side of the game in one global record: gold, fame, the gossip pools, the land and
// the limits and factors that scripts tune. A new game or a load resets it; it is never rebuilt.
#include "engine/core/cache.h"
#include "engine/core/hook_list.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/ai/task.h"
#include "game/content/calendar.h"
#include "game/base/letter.h"
#include "game/base/tul_object.h"
#include "game/tavern/tavern_records.h"
#include "game/base/quest_adventurer.h"

struct Challenge;
struct GameStart;
class Portal;
class Room;

// A named running total.
struct SimpleStat {
  Ko::String name;
  Ko::Flt value = 0;
};

// A world object to be removed at the next tick: trusted while its id matches.
struct ScheduledRemoval {
  TulObject *object = nullptr;
  Ko::UID id;
};

// The land grid's size in cells, and the edge of one cell in world units.
inline constexpr Ko::Int LandGridSize = 64;
// The version the tavern record is written in; loads take 0 up to it.
inline constexpr Ko::Int TavernRecordVersion = 28;

namespace Ko {
class File;
}

class TavernState {
 public:
  Ko::Memx<QuestAdventurer> adventurerQuests;
  Ko::Byte tavernOpen = 1;
  Ko::String reservedText;
  Ko::CacheRef<Ko::Image> reservedImage;
  Ko::Int verminLevel = 2;
  KnownRecipes knownRecipes;
  GameDate calendarDate;
  Ko::String scenarioName;
  Ko::UID scenarioId;
  Ko::Memc<Letter> letters;
  Ko::Int maxStorey = 0;
  Ko::Int viewedStorey = 0;
  Ko::Byte wallsVisible = 0;
  Ko::Int tileCost = 500;
  Ko::Byte reservedFlag = 0;
  Ko::Byte shiftsUnlocked = 0;
  Ko::Byte tipsUnlocked = 0;
  Ko::Byte ratMeatUnlocked = 0;
  Ko::Byte outhouseFeeUnlocked = 0;
  Ko::Int gossipLimit = 50;
  Ko::Int cargoLimit = 10;
  Ko::Int reservedNumber = 100;
  Ko::Flt advertPriceFactor = 2.0f;
  Ko::Byte advertsLocked = 0;
  Ko::Flt tradeRoadCostFactor = 1.0f;
  Ko::Flt guestPatience = 3.0f;
  Ko::Flt travellerSpeed = 0.16f;
  Ko::Flt cargoSpeed = 0.1f;
  Ko::Memc<Ko::String> unlockedCrops;
  Ko::Memc<Ko::String> unlockedSpecialGuests;
  Ko::Byte reservedFlag2 = 0, reservedFlag3 = 0;
  Ko::Flt extraGossipChance = 0;  // percent
  Ko::Flt bonusFoodMargin = 0;
  Ko::Flt fameLimit = 100.0f;
  Ko::Int goldLimit = 99999999;
  Ko::Flt reservedFactor1 = 1.0f, reservedFactor2 = 1.0f, reservedFactor3 = 1.0f;
  Ko::Flt sicknessFactor = 1.0f;
  Ko::Flt brawlFactor = 1.0f;
  Ko::Flt fireFactor = 1.0f;
  Ko::Flt patronThreshold = 10.0f;
  Ko::Flt praiseCooldown = 8.0f;
  Ko::Int minResalePercent = 25;
  Ko::Flt specialGuestIntervalFactor = 1.0f;
  Ko::Flt questsRatio = 1.0f;
  Ko::String currentChallengeKey;
  Challenge *currentChallenge = nullptr;
  Ko::Byte randomAdventuresUnlocked = 0;
  Ko::Int upgradePointsEarned = 0;
  Ko::Int upgradePointsSpent = 0;
  Ko::Int gold = 0;
  Ko::Int totalIncome = 0;
  Ko::Int gossipPolitical = 10;
  Ko::Int gossipEconomic = 10;
  Ko::Int gossipAdventure = 10;
  Ko::Flt exploreInfluenceFactor = 1.0f;
  Ko::Vec origin;
  Ko::Flt minX = -32, maxX = 32, minZ = -32, maxZ = 32;
  Ko::Image landGrid;
  GameStart *pendingStart = nullptr;
  Ko::Flt effectiveFame = 0.1f;
  Ko::Flt fame = 0.1f;
  Ko::Memx<Advert> adverts;
  Ko::Flt guestArrivalRate = 1.0f;
  Ko::Flt roomMoodFactor = 1.0f;
  Ko::Flt rentFactor = 1.0f;  // scales the fee range of the sleeping rooms
  Ko::Map<Ko::String, SimpleStat> simpleStats;
  Ko::Memc<TaskRef> tavernTasks;
  Ko::Memc<ScheduledRemoval> scheduledRemovals;
  Ko::Memx<MenuPosition> menuPositions;
  Ko::Memx<MenuPosition> roomServices;
  Ko::Vec stagePosition{2.0f, 0.0f, -6.0f};
  // The entrances whose open flag is set: guests spawn at them and leave by them.
  Ko::Memc<Portal *> openPortals;

  // Income: gold is capped at goldLimit; the statistics get the whole amount.
  void addGold(Ko::Int amount, Ko::Int category, const Ko::String &group = Ko::String());
  // Pays only when the gold suffices.
  Ko::Bool spendGold(Ko::Int amount, Ko::Int category);
  // Pays in any case; the gold may go below 0.
  void removeGold(Ko::Int amount, Ko::Int category);
  void addFame(Ko::Flt amount, Ko::Bool silent);
  void updateNeeds();
  void addGossipPoints(Ko::Int type, Ko::Int amount, Ko::Bool show_bubble, const Ko::Vec &position);
  void resetState();
  void resetProgress();
  QuestAdventurer *findQuest(const Ko::UID &id);
  Ko::Flt groundHeight() const { return origin.y; }
  Ko::Bool wallsShown() const;
  Ko::Bool isInsideBounds(Ko::Flt x, Ko::Flt z) const;
  // The cells (x + i, y + j) of the rectangle; cells outside the grid are skipped.
  void setLandRect(Ko::Byte value, Ko::Int x, Ko::Int y, Ko::Int w, Ko::Int h);
  // The cell's value; 0 outside the grid or before it exists.
  Ko::Int landCell(Ko::Int column, Ko::Int row) const;
  // Whether a world point lies on available land inside the bounds.
  Ko::Bool landAvailableAt(Ko::Flt x, Ko::Flt z) const;
  // A new grid with every cell available.
  void createLandGrid();
  Ko::Flt advertFactor(const Ko::String &) const { return 1.0f; }
  // Every food-and-drink position's availability, from the last to the first.
  void refreshMenu();
  // Whether a recipe of the menu needs the resource (letter case ignored).
  Ko::Bool menuUsesResource(const Ko::String &key) const;
  // The ring menu's choice: command 72 places the ring object at the position.
  void placeRingObject(Ko::Int command, const Ko::Vec &position);
  void addRoomService(Ko::Int room_id, Ko::Int kind, Ko::Int price);
  void removeRoomService(Ko::Int room_id, Ko::Int kind);
  // The room's position of the kind, priced at its service price.
  void addRoomService(const Room &room, Ko::Int kind);
  void removeRoomService(const Room &room, Ko::Int kind);
  void tick();
  void newDay();
  // The open entrances again, from the last entrance to the first (after a load and when
  // scripts open or close them).
  void rebuildOpenPortalList();

  // The record of the save game, with the records it nests and the end tag "tavern"; false
  // when a writer or the stream fails.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 28 (27 read as 25); a version outside them reads only the end tag. False,
  // logged, when a nested record, a list element, a count or the end tag fails.
  Ko::Bool load(Ko::File &f);

 private:
  Ko::Bool loadVersion(Ko::File &f, Ko::Int version);
};
extern TavernState tavernState;

// The fixed icons of the gossip pools, by type 1 to 3; zero for other types.
Ko::UID gossipPoolIcon(Ko::Int type);

// What the tavern state asks of game/gui, filled by the gui's own install at start-up: the gui
// lies above the tavern, so the tavern cannot call it. Empty, the window is absent (nothing).
struct TavernHooks {
  // The inn-menu window shows the room services again.
  void (*refreshInnMenu)() = nullptr;
};
KO_HOOKS(TavernHooks, refreshInnMenu)
inline TavernHooks tavernHooks;

// The save game's tavern row, the loans' and the adverts' steps.
void installTavernRecordHooks();
