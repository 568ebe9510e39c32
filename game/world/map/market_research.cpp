/*
 * Runs one market study at a time for a menu position and fills its record with a fair price and,
 * for each social group, a price and a popularity value. start() points at the record and sets the
 * countdown, update() counts it down and hands the record to compute(), and forget() drops it. The
 * record is held by raw pointer, so it has to be known to the tavern when the time is up. Both
 * values share a scale with 45 as its middle, which the two free functions turn into words and
 * icons.
 */
#include "game/world/map/market_research.h"

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/math/random.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

MarketResearch marketResearch;

namespace {
constexpr Flt ResearchHours = 12;
constexpr Int AveragedPrices = 7;
}  // namespace

void MarketResearch::start(MenuPosition &position) {
  target = &position;
  position.researchState = 1;
  timer = ResearchHours;
}

void MarketResearch::forget(const MenuPosition &position) {
  if (target != &position) return;
  target = nullptr;
  timer = 0;
}

void MarketResearch::update(Flt hours) {
  if (!target) return;
  // Has to come before anything is read through the pointer: the record may be gone from both
  // lists by now.
  if (tavernState.menuPositions.validIndex(target) < 0 && tavernState.roomServices.validIndex(target) < 0) {
    target = nullptr;
    timer = 0;
    return;
  }
  timer -= hours;
  // A timer of exactly 0 still waits: twelve steps of one hour leave 0, and the next step that
  // brings any time reports.
  if (!(timer < 0)) return;
  MenuPosition &p = *target;
  const Recipe *recipe = scenario.recipes.find(p.key);
  const String dish = recipe ? recipe->displayName() : p.name;
  const String text = TextReplace(langTexts.get(String(u"notes.marketReserch"_tk), false)(), u"#name1", dish(), true);
  addNotification(text, NotificationKind::Research, p.icon, CacheRef<Image>(AssetIds::Image::research_note));
  compute(p);
  p.researchState = 2;
  target = nullptr;
}

void MarketResearch::compute(MenuPosition &p) {
  p.results.clear();
  const Recipe *recipe = scenario.recipes.find(p.key);
  if (!recipe) return;
  Flt base = 10;
  for (Int i = recipe->ingredients.count() - 1; i >= 0; --i)
    base += 1.1f * statistics.averagePrice(recipe->ingredients[i], AveragedPrices);
  const Flt level = Flt(recipe->tier), e = Flt(recipe->timeLevel());
  // With ingredient averages of 10 and 20 the base is 10 + 33 = 43; tier 2 and time level 3 then
  // give 0.375 * 43 * 2 + 1.5 * 43 = 96.75.
  p.fairPrice = (e / 24 + 0.25f) * base * level + (e / 6 + 1) * base;
  // Every group gets its result, the lowest key too.
  const ContentMap<SocialGroup> &groups = scenario.socialGroups;
  for (Int g = groups.count() - 1; g >= 0; --g) {
    Opinions &o = p.results.New();
    o.group = groups[g].title;
    // Asking the fair price gives 45, half of it 22.5, and double gives 90, where the text bands
    // end and the text is empty.
    o.priceValue = Flt(p.price) / p.fairPrice * 45;
    // The sum of two draws favours the middle: values near 45 come up more often than those near 0
    // or 90.
    o.popularityValue = Random.randomFloat(0.0f, 45.0f) + Random.randomFloat(0.0f, 45.0f);
    o.priceText = researchLevelText(o.priceValue);
    o.popularityText = researchLevelText(o.popularityValue);
    // Mirrored, so that a low price gets the icon of a high value: 22.5 is looked up as 67.5.
    o.priceIcon = researchLevelIcon(90 - o.priceValue);
    o.popularityIcon = researchLevelIcon(o.popularityValue);
  }
}

String researchLevelText(Flt v) {
  static const struct {
    Flt below;
    const Char *text;
  } bands[] = {{10, u"super low"},    {15, u"very low"}, {20, u"low"},       {30, u"little low"}, {50, u"avenger"},
               {70, u"little high"}, {80, u"high"},     {85, u"very high"}, {90, u"super high"}};
  for (const auto &b : bands)
    if (v < b.below) return String(b.text);
  return String();
}

CacheRef<Image> researchLevelIcon(Flt v) {
  namespace Ids = AssetIds::Image;
  if (v < 20) return CacheRef<Image>(Ids::research_level0);
  if (v < 30) return CacheRef<Image>(Ids::research_level20);
  if (v < 40) return CacheRef<Image>(Ids::research_level30);
  if (v < 50) return CacheRef<Image>();
  if (v < 60) return CacheRef<Image>(Ids::research_level50);
  if (v < 70) return CacheRef<Image>(Ids::research_level60);
  if (v < 90) return CacheRef<Image>(Ids::research_level70);
  return CacheRef<Image>();
}
