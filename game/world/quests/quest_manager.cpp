// Generated quests: the quest places, the free quest sites, the manager's countdown, and the
// wiring of quests and transports into the game's ticks, start-ups and loads.
#include "game/base/quest_manager.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/content/scenario.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/tables/quest_tables.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/map_io.h"
#include "game/world/map/transport.h"
#include "game/base/quest_adventurer.h"
#include "game/world/quests/quest_hooks.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

// Filled by createQuestPlaces and emptied by freeQuestCatalogues; pointers to its entries last no
// longer than that.
Map<String, QuestPlace> questPlaceCatalogue;
QuestManager questManager;

namespace {
const Char8 ManagerTag[] = "QuestManager";

Bool Fail() {
  LogWarning(String(u"Loading failed at data: ") + ManagerTag);
  return false;
}
}  // namespace

// Appends without looking for the same threat, so a name added twice counts with both weights.
void QuestPlace::addThreatWeight(const String &threat, Flt weight) { threatWeights.New().set(threat, weight); }

// Clearing the weights first lets the table be built again without doubling them. The threat list
// of a row ends with a null pointer. A row without one leaves the weights empty, and the quest's
// threats are then drawn evenly from the catalogue.
void createQuestPlaces() {
  for (Int i = 0; i < QuestPlaceTableCount; ++i) {
    const QuestPlaceRow &row = QuestPlaceTable[i];
    const String key(row.key);
    QuestPlace &p = *questPlaceCatalogue.getOrCreate(key);
    p.key = key;
    p.threatWeights.clear();
    if (row.threats)
      for (const Char8 *const *t = row.threats; *t; ++t) p.addThreatWeight(String(*t), 1.0f);
  }
}

// Picks evenly among adventure sites without a quest, or returns null when none is free. It
// reserves nothing: until the caller writes its quest id into the site, another call can return
// the same one.
Location *randomQuestSite() {
  Memc<Location *> free;
  const Memx<Location> &places = scenario.localMap.locations;
  for (Int i = 0; i < places.count(); ++i) {
    Location &l = const_cast<Location &>(places[i]);
    if (l.isAdventureSite() && !l.questId.valid()) free.add(&l);
  }
  if (!free.count()) return nullptr;
  return free[Int(Random(UInt(free.count())))];
}

// Adds the quest to the tavern's list even when no site is free; it then has no place and no
// notice appears.
UID QuestManager::generate() {
  QuestAdventurer &quest = tavernState.adventurerQuests.New();
  Location *site = randomQuestSite();
  if (site)
    addNotification(langTexts.get(u"adventurer.noteNewQuest"_tk, false), NotificationKind::QuestOffer,
                    CacheRef<Image>(AssetIds::Image::quest_newQuest));
  const Flt a = Random.randomFloat(0, 2.5f);
  // Fame raises the upper limit: with fame 3 and a roll of 2.5 for a, b lies between 1 and 5.5, so
  // the level is at most 5. The next line cuts off the fraction and holds the result within 1 to
  // 9.
  const Flt b = Random.randomFloat(1, a + tavernState.fame);
  const Int level = Int(b < 1 ? 1 : b > 9 ? 9 : b);
  Memc<const QuestPlace *> shown;
  for (Int i = 0; i < questPlaceCatalogue.count(); ++i)
    if (!questPlaceCatalogue[i].hidden) shown.add(&questPlaceCatalogue[i]);
  const QuestPlace *place = shown.count() ? shown[Int(Random(UInt(shown.count())))] : nullptr;
  if (place) quest.name = langTexts.get(String(u"quest.") + place->key, false);
  QuestAdventurer::generate(quest, level, site ? site->key : String(), place ? place->key : String());
  if (site) site->questId = quest.id;
  return quest.id;
}

void QuestManager::update() {
  const Flt ratio = tavernState.questsRatio;
  // A larger ratio slows the countdown: at 2, a span of 24 hours takes 48. A ratio of 0 or less
  // stops it and also avoids the division by zero.
  if (ratio > 0) countdown -= gameClock.frameHours / ratio;
  if (countdown >= 0) return;
  restartCountdown(countdown, Random.randomFloat(24, 48));
  generate();
}

void QuestManager::save(File &f) const {
  Put<Int>(f, 1);
  Put(f, countdown);
  f.putStr(ManagerTag);
}

// The value is read into a local and taken over only after the tag and the finite check. A failed
// load thus keeps the running countdown, and an infinite one, which would never run out, is
// refused.
Bool QuestManager::load(File &f) {
  const Int version = Get<Int>(f);
  Flt read = countdown;
  if (f.ok && version == 1) read = Get<Flt>(f);
  const String tag = f.ok ? f.getStr() : String();
  if (!f.ok || !Equal(tag, ManagerTag) || !std::isfinite(read)) return Fail();
  countdown = read;
  return true;
}

// Running quests are not affected by the emptied catalogues, as they hold copies of their threats
// and rewards.
void freeQuestCatalogues() {
  transports.freeAll();
  questThreatCatalogue.freeAll();
  questRewardCatalogue.freeAll();
  questPlaceCatalogue.freeAll();
}

// Fills only steps that are still empty, so a step set earlier stays and a second call changes
// nothing.
void installQuestHooks() {
  InitSteps &s = initSteps;
  if (!s.buildQuestPlaces) s.buildQuestPlaces = createQuestPlaces;
  if (!s.buildQuestThreats) s.buildQuestThreats = QuestThreat::buildTable;
  // The reward catalogue's images come from the archive.
  if (!s.buildQuestRewards && ImageFileReader) s.buildQuestRewards = QuestReward::buildTable;
  if (!s.buildCampaignQuests) s.buildCampaignQuests = createCampaignQuests;
}
