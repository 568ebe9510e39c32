// The tavern state inside the save game: one versioned record that nests the records of the
// camera, the clock, quests, events, loans, adverts, the fire and others at fixed places. Every
// old version keeps its reader; a nested record that fails fails the whole record.
#include "engine/graphics/renderer/camera.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/need.h"
#include "game/ai/record_io.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/threats.h"
#include "game/content/keyed_entries.h"
#include "game/content/lore.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/save_rows.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"
#include "game/base/game_lookups.h"
#include "game/base/notification_messages.h"
#include "game/script/script_timer.h"
#include "game/script/scripted_event.h"
#include "game/ai/virtual_target.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/world/map/transport.h"
#include "game/base/quest_adventurer.h"
#include "game/base/challenge_progress.h"
#include "game/base/quest_manager.h"

using namespace Ko;
using AIRecord::CountFits;
using AIRecord::Get;
using AIRecord::Put;

namespace {
const Char TavernTag[] = u"tavern";

// The least bytes of one element of the counted lists: a menu position (version and tag
// length), a letter (key length and two flags), a simple statistic (two text lengths and a
// float), an advert (version, key length, crier version and tag, three numbers, tag).
constexpr Int LeastMenuPosition = 5;
constexpr Int LeastLetter = 3;
constexpr Int LeastSimpleStat = 6;
// 23 bytes, with each text at the one byte of its length. These sizes are lower bounds: too high a
// value would refuse valid lists near the end of the file, so they must shrink when a format does.
constexpr Int LeastAdvert = 4 + 1 + 4 + 1 + 12 + 1;

// Fixes the written size at one byte, which loadVersion reads back into a Byte.
void PutB(File &f, Byte b) { Put(f, b); }

// A varint count that the bytes left can hold at the least size given.
Bool GetCount(File &f, UInt &n, Int least) {
  n = 0;
  f.getUInt(n);
  // Widened to Long because a damaged count of 3000000000 would turn negative as an Int. With a
  // least size of 3, a count of 100 needs 300 bytes left in the file.
  return CountFits(f, Long(n), least);
}

Bool SaveMenu(File &f, const Memx<MenuPosition> &menu) {
  f.putUInt(UInt(menu.count()));
  for (Int i = 0; i < menu.count(); ++i)
    if (!menu[i].save(f)) return false;
  return f.ok;
}

// A varint-counted list of positions appended to the list (from its last record to its first
// when reversed, as the oldest records kept it).
Bool LoadMenu(File &f, Memx<MenuPosition> &menu, Bool reversed) {
  // The list is not cleared here: version 0 fills the menu from two lists in a row, and clearing
  // would drop the first. The caller empties it beforehand.
  UInt n = 0;
  if (!GetCount(f, n, LeastMenuPosition)) return false;
  if (!reversed) {
    for (UInt i = 0; i < n; ++i)
      if (!menu.New().load(f)) return false;
    return f.ok;
  }
  // Read in full before anything is appended, since the list grows at its end: records A, B, C are
  // added as C, B, A. A failure on the way adds none of them.
  Memx<MenuPosition> read;
  for (UInt i = 0; i < n; ++i)
    if (!read.New().load(f)) return false;
  for (Int i = read.count() - 1; i >= 0; --i) menu.New() = read[i];
  return f.ok;
}

void SaveSimpleStats(File &f, const Map<String, SimpleStat> &stats) {
  // A fixed-width Int count, unlike the varint counts of the menu, the letters and the adverts;
  // LoadSimpleStats has to read the same width.
  Put(f, Int(stats.count()));
  for (Int i = 0; i < stats.count(); ++i) {
    f.putStr(stats.key(i));
    f.putStr(stats[i].name);
    Put(f, stats[i].value);
  }
}

Bool LoadSimpleStats(File &f, Map<String, SimpleStat> &stats) {
  stats.clear();
  Int n = 0;
  Get(f, n);
  if (!CountFits(f, n, LeastSimpleStat)) return false;
  for (Int i = 0; i < n && f.ok; ++i) {
    const String key = f.getStr();
    // A key that occurs twice reuses its entry and the later record wins, so the map may end with
    // fewer entries than the count.
    SimpleStat &s = *stats.getOrCreate(key);
    f.getStr(s.name);
    Get(f, s.value);
  }
  return f.ok;
}

Bool SaveLetters(File &f, const Memc<Letter> &letters) {
  f.putUInt(UInt(letters.count()));
  for (Int i = 0; i < letters.count(); ++i)
    if (!letters[i].save(f)) return false;
  return f.ok;
}

Bool LoadLetters(File &f, Memc<Letter> &letters) {
  letters.clear();
  UInt n = 0;
  if (!GetCount(f, n, LeastLetter)) return false;
  for (UInt i = 0; i < n; ++i)
    if (!letters.New().load(f)) {
      // The letters read before the failure go too, so a failed load leaves an empty list instead
      // of half of one.
      letters.clear();
      return false;
    }
  return f.ok;
}

Bool SaveAdverts(File &f, const Memx<Advert> &adverts) {
  f.putUInt(UInt(adverts.count()));
  for (Int i = 0; i < adverts.count(); ++i)
    if (!adverts[i].save(f)) return false;
  return f.ok;
}

Bool LoadAdverts(File &f, Memx<Advert> &adverts) {
  adverts.clear();
  UInt n = 0;
  if (!GetCount(f, n, LeastAdvert)) return false;
  for (UInt i = 0; i < n; ++i)
    if (!adverts.New().load(f)) {
      adverts.clear();
      return false;
    }
  return f.ok;
}

// The legacy need list of versions 2 to 20: an int32 count, two bytes each, dropped.
Bool SkipLegacyNeeds(File &f) {
  Int n = 0;
  Get(f, n);
  // A count of 12 means 24 bytes to pass over. They have to be consumed, because the next record
  // follows directly and nothing stores the length of this one.
  if (!CountFits(f, n, 2)) return false;
  for (Int i = 0; i < n && f.ok; ++i) {
    Byte skipped[2];
    f.get(skipped, 2);
  }
  return f.ok;
}

// The land grid must be the 64 x 64 cells of 32-bit integers; anything else is made anew.
void CheckLandGrid(Image &grid) {
  // A wrong grid does not fail the load: it has been read in full by now, so the position in the
  // file is right and only its contents are replaced.
  if (grid.size.x == LandGridSize && grid.size.y == LandGridSize && grid.size.z == 1 && grid.type == I32 &&
      grid.mode == IMAGE_SOFT)
    return;
  LogWarning(String(u"The land grid of the tavern was not 64 x 64 cells; it is made anew"));
  // This rebuilds the grid of the global tavernState, so the image passed in has to be that same
  // grid.
  tavernState.createLandGrid();
}

// The oldest clock: the total hours as a float, then (before version 19) the day.
Bool LoadClock(File &f, Int version) {
  // Version 10 and those from 19 on use the versioned clock; 0 to 9 and 11 to 18 use the old one.
  const Bool versioned = version == 10 || version >= 19;
  if (versioned ? !gameClock.load(f) : !gameClock.loadOld(f)) return false;
  // The separate day also follows the versioned clock of version 10, so this test is not the
  // opposite of the one above.
  if (version < 19) {
    Int day = 0;
    Get(f, day);
    if (f.ok) gameClock.day = day;
  }
  return f.ok;
}
}  // namespace

Bool TavernState::save(File &f) const {
  // Only the newest layout is written. A new field needs a higher version and a matching condition
  // at the same place in loadVersion, or older saves would be read out of step from there on.
  Put(f, Int(TavernRecordVersion));
  gameCameraView.save(f);
  f.putStr(reservedText);
  f.putStr(IconName(reservedImage));
  Put(f, origin);
  // One byte is stored, so the level has to stay within 0 to 255 to come back unchanged.
  PutB(f, Byte(verminLevel));
  Put(f, minZ);
  Put(f, maxZ);
  Put(f, minX);
  Put(f, maxX);
  // The image's writer takes a non-const image; it does not change it.
  if (!const_cast<Image &>(landGrid).save(f)) return false;
  Put(f, viewedStorey);
  Put(f, gold);
  Put(f, effectiveFame);
  Put(f, fame);
  Put(f, gossipAdventure);
  Put(f, gossipEconomic);
  Put(f, gossipPolitical);
  Put(f, guestArrivalRate);
  Put(f, tavernOpen);
  Put(f, maxStorey);
  f.putStr(scenarioName);
  // Raw bytes without a conversion: the size and layout of scenarioId are part of the format.
  f.put(&scenarioId, sizeof(scenarioId));
  Put(f, praiseCooldown);
  Put(f, minResalePercent);
  // The tutorial's marks are not written, and resetting them here would end a running lesson at
  // every autosave: the pointers stay as they are.
  SaveSimpleStats(f, simpleStats);
  if (!SaveMenu(f, menuPositions)) return false;
  // Here and at the other calls whose result is not tested, a failed write is left to f.ok, which
  // the end of the method returns.
  QuestAdventurer::saveList(f, adventurerQuests);
  questManager.save(f);
  saveNeedFlags(f);
  gameClock.save(f);
  if (!knownRecipes.save(f) || !eventManager.save(f) || !saveScriptTimers(f) || !SaveLetters(f, letters) ||
      !innkeeperSkills.save(f))
    return false;
  saveTransports(f);
  if (!saveKeyedEntries(scenario.challenges, f)) return false;
  challengeProgress.save(f);
  Put(f, fameLimit);
  Put(f, goldLimit);
  Put(f, tileCost);
  Put(f, reservedFlag);
  Put(f, shiftsUnlocked);
  Put(f, tipsUnlocked);
  Put(f, ratMeatUnlocked);
  Put(f, gossipLimit);
  Put(f, cargoLimit);
  Put(f, advertPriceFactor);
  Put(f, tradeRoadCostFactor);
  Put(f, travellerSpeed);
  Put(f, cargoSpeed);
  AIRecord::PutTexts(f, unlockedCrops);
  AIRecord::PutTexts(f, unlockedSpecialGuests);
  Put(f, reservedFlag2);
  Put(f, reservedFlag3);
  Put(f, upgradePointsEarned);
  Put(f, upgradePointsSpent);
  Put(f, extraGossipChance);
  Put(f, reservedNumber);
  Put(f, bonusFoodMargin);
  Put(f, guestPatience);
  f.putStr(currentChallengeKey);
  Put(f, reservedFactor1);
  // These three sit between reservedFactor1 and reservedFactor2, which is why loadVersion reads
  // the factors in two separate blocks.
  if (!brawlController.save(f) || !tavernFire.save(f) || !delayedActionController.save(f)) return false;
  Put(f, reservedFactor2);
  Put(f, reservedFactor3);
  Put(f, sicknessFactor);
  Put(f, brawlFactor);
  Put(f, fireFactor);
  Put(f, questsRatio);
  if (!SaveAdverts(f, adverts)) return false;
  Put(f, patronThreshold);
  if (!bank.save(f) || !threats.save(f) || !virtualTargets.save(f)) return false;
  notificationMessages.save(f);
  Put(f, outhouseFeeUnlocked);
  Put(f, advertsLocked);
  Put(f, randomAdventuresUnlocked);
  f.putStr(TavernTag);
  return f.ok;
}

Bool TavernState::load(File &f) {
  Int stored = -1;
  Get(f, stored);
  // Version 27 was written with the layout of 25.
  const Int v = stored == 27 ? 25 : stored;
  // A version outside the known range skips the reader, and the tag check below then decides by
  // what follows the number.
  if (f.ok && v >= 0 && v <= TavernRecordVersion && !loadVersion(f, v)) {
    LogWarning(String(u"Loading failed at data: ") + TavernTag);
    return false;
  }
  // Fields carry no lengths, so meeting the tag exactly here is the sign that the reader consumed
  // what the writer wrote.
  return f.ok && ReadEndTag(f, TavernTag);
}

// Reads straight into the live state, in the order of save, with conditions for what a version
// added or dropped. A field the version lacks keeps the value it had before the load, and after a
// failure the fields already read keep their new values.
Bool TavernState::loadVersion(File &f, Int v) {
  if (!gameCameraView.load(f)) return false;
  if (v < 17) {
    // Read just to keep the position: before version 17 a byte stood here whose value is dropped.
    Byte skipped = 0;
    Get(f, skipped);
  }
  f.getStr(reservedText);
  const String image = f.getStr();
  // Tested before the lookup, so that no icon is searched by a name that was not read.
  if (!f.ok) return false;
  IconByName(reservedImage, image);
  Get(f, origin);
  Byte vermin = 0;
  Get(f, vermin);
  verminLevel = vermin;
  Get(f, minZ);
  Get(f, maxZ);
  Get(f, minX);
  Get(f, maxX);
  if (!f.ok || !landGrid.load(f)) return false;
  CheckLandGrid(landGrid);
  Get(f, viewedStorey);
  Get(f, gold);
  Get(f, effectiveFame);
  if (v >= 9) {
    Get(f, fame);
    Get(f, gossipAdventure);
    Get(f, gossipEconomic);
    Get(f, gossipPolitical);
  }
  Get(f, guestArrivalRate);
  Get(f, tavernOpen);
  if (v >= 7) Get(f, maxStorey);
  if (v >= 20) {
    f.getStr(scenarioName);
    f.get(&scenarioId, sizeof(scenarioId));
    Get(f, praiseCooldown);
    Get(f, minResalePercent);
  }
  // Get reports nothing by itself, so the plain fields above are checked together before the lists
  // start.
  if (!f.ok) return false;
  if (v >= 3 && !LoadSimpleStats(f, simpleStats)) return false;
  // LoadMenu appends, so without this the loaded menu would be added to the one in place.
  menuPositions.clear();
  if (!LoadMenu(f, menuPositions, false)) return false;
  if (v == 0) {
    // Version 0 holds four menu lists: the first two make up the menu, the second of them
    // reversed, and the last two are parsed just to get past them.
    Memx<MenuPosition> dropped;
    if (!LoadMenu(f, menuPositions, true) || !LoadMenu(f, dropped, false) || !LoadMenu(f, dropped, false))
      return false;
  }
  if (v >= 8 && !QuestAdventurer::loadList(f, adventurerQuests)) return false;
  if (v >= 23 && !questManager.load(f)) return false;
  // Versions 2 to 20 hold the old need list, those from 21 on the need flags, and 0 and 1 neither.
  if (v >= 2 && v <= 20 && !SkipLegacyNeeds(f)) return false;
  if (v >= 21 && !loadNeedFlags(f)) return false;
  if (!LoadClock(f, v)) return false;
  if (!knownRecipes.load(f) || !eventManager.load(f) || !loadScriptTimers(f)) return false;
  if (v <= 5 && !LegacyGossipRecord::skipList(f)) return false;
  if (!LoadLetters(f, letters)) return false;
  if (v >= 10 && !innkeeperSkills.load(f)) return false;
  if (v >= 4) {
    if (!loadTransports(f)) return false;
    // The challenges have to be in place before the current one is looked up by its key further
    // down.
    if (!loadKeyedEntries<&Challenge::key>(scenario.challenges, f)) return false;
  }
  // Version 4 meets both this condition and the one above: it stores transports and challenges
  // and, after them, the old quests.
  if (v <= 4) {
    Memc<LegacyQuest> dropped;
    if (!LegacyQuest::loadList(f, dropped)) return false;
  }
  if (v >= 22 && !challengeProgress.load(f)) return false;
  // The conditions follow the order of the file, not of the versions: fields added in 14 stand
  // before those added in 11. Sorting them by version would break the reading.
  if (v >= 14) {
    Get(f, fameLimit);
    Get(f, goldLimit);
  }
  if (v >= 11) {
    Get(f, tileCost);
    Get(f, reservedFlag);
    Get(f, shiftsUnlocked);
    Get(f, tipsUnlocked);
    Get(f, ratMeatUnlocked);
    Get(f, gossipLimit);
    Get(f, cargoLimit);
    Get(f, advertPriceFactor);
    Get(f, tradeRoadCostFactor);
    Get(f, travellerSpeed);
    Get(f, cargoSpeed);
    if (!AIRecord::GetTexts(f, unlockedCrops) || !AIRecord::GetTexts(f, unlockedSpecialGuests)) return false;
    Get(f, reservedFlag2);
    Get(f, reservedFlag3);
    Get(f, upgradePointsEarned);
    Get(f, upgradePointsSpent);
    Get(f, extraGossipChance);
    Get(f, reservedNumber);
    Get(f, bonusFoodMargin);
    Get(f, guestPatience);
  }
  if (v >= 12) {
    f.getStr(currentChallengeKey);
    if (!f.ok) return false;
    // From 22 on the challenge is chosen through Challenge::show; versions 12 to 21 just look the
    // key up among the challenges loaded above.
    if (v >= 22) Challenge::show(currentChallengeKey);
    else currentChallenge = scenario.challenges.find(currentChallengeKey);
  }
  if (v >= 15) Get(f, reservedFactor1);
  // More than reading: if the saved emergency was active, tavernFire.load stops the workers'
  // fights and forces them into the fire state.
  if (v >= 16 && (!brawlController.load(f) || !tavernFire.load(f))) return false;
  if (v >= 24 && !delayedActionController.load(f)) return false;
  if (v >= 15) {
    Get(f, reservedFactor2);
    Get(f, reservedFactor3);
    Get(f, sicknessFactor);
    Get(f, brawlFactor);
    Get(f, fireFactor);
  }
  if (v >= 25) {
    Get(f, questsRatio);
    if (!LoadAdverts(f, adverts)) return false;
  }
  // Also from version 15, but apart from the block above because the adverts of version 25 stand
  // in between.
  if (v >= 15) Get(f, patronThreshold);
  if (v >= 18 && !bank.load(f)) return false;
  if (v >= 17 && !threats.load(f)) return false;
  if (v >= 13 && !virtualTargets.load(f)) return false;
  if (v == 23) applyVisibleFloor();
  // A save numbered 27 arrives here as 25, so it skips these messages although 27 is above 26.
  if (v >= 26 && !notificationMessages.load(f)) return false;
  if (v >= 28) {
    Get(f, outhouseFeeUnlocked);
    Get(f, advertsLocked);
    Get(f, randomAdventuresUnlocked);
  }
  return f.ok;
}

void installTavernRecordHooks() {
  SaveRecordRow &row = gameStateRows.tavern;
  // A row that is already filled is kept, so calling this again changes nothing; saving and
  // loading are tested separately.
  if (!row.save) row.save = [](File &f) { return tavernState.save(f); };
  if (!row.load) row.load = [](File &f) { return tavernState.load(f); };
}
