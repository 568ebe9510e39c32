// What a won quest's rewards give once its adventurer is home. A designed quest's success script
// is its reward; a quest without one (a generated quest) pays what it promised: gold by the
// quest's level, a furniture piece unlocked, a recipe taught or influence at the town nearest the
// quest's place.
#include "content/asset_ids.h"
#include "engine/math/vec.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/objects/object_base.h"
#include "game/objects/object_groups.h"
#include "game/script/script_records.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/base/quest_adventurer.h"

using namespace Ko;

namespace {
Location *NearestTown(const Location *from) {
  LocalMap &map = scenario.localMap;
  const Location *at = from ? from : map.home;
  if (!at) return nullptr;
  Location *best = nullptr;
  Flt bestDistance = 0;
  for (Int i = 0; i < map.locations.count(); ++i) {
    Location &l = map.locations[i];
    if (!l.town) continue;
    const Flt d = Dist(l.mapPos, at->mapPos);
    if (!best || d < bestDistance) best = &l, bestDistance = d;
  }
  return best;
}

void UnlockRandomFurniture() {
  ObjectBase *def = scenario.findFurniture(randomLockedObjectKey());
  if (!def) return;
  def->locked = 0;
  const String name = langTexts.get(String(u"Object.") + def->key, false);
  addNotification(langTexts.getWithName(name, String(u"basic.objectUnlock")), NotificationKind::Unlocked, def->icon,
                  CacheRef<Image>(AssetIds::Image::research_note));
}
}  // namespace

Int QuestAdventurer::rewardGold(const String &key, Int level) {
  const Int l = level < 1 ? 1 : level > 9 ? 9 : level;
  if (Equal(key, u"rew_money1")) return 100 * l;
  if (Equal(key, u"rew_money2")) return 250 * l;
  if (Equal(key, u"rew_money3")) return 500 * l;
  return 0;
}

void QuestAdventurer::payRewards() {
  if (result != 1 || (scriptFinishS.is() && scenario.scripts.find(scriptFinishS))) return;
  for (const QuestReward &reward : rewards) {
    if (const Int gold = rewardGold(reward.key, level)) {
      tavernState.addGold(gold, IncomeKind::Other);
    } else if (Equal(reward.key, u"rew_obj")) {
      UnlockRandomFurniture();
    } else if (Equal(reward.key, u"rew_rec")) {
      tavernState.knownRecipes.learn(findRandomRecipe(true, String()));
    } else if (Equal(reward.key, u"rew_infl")) {
      if (Location *town = NearestTown(location.is() ? scenario.localMap.findLocation(location) : nullptr))
        town->addInfluence(RewardInfluence);
    }
  }
}
