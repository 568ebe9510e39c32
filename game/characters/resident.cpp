/*
 * Makes up a resident at random, from group and looks to home and portrait, and enters his key in
 * the lists of his group and home location. The key must therefore be set before generate or
 * setSocialGroup runs. The other methods tell whether he can come and play one of his barks.
 */
#include "game/characters/resident.h"

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/characters/portraits.h"
#include "game/characters/social_group.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/sound_bank.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
// The portrait age class of an appearance value.
Int AgeClass(Int appearance) { return appearance < 3 ? 1 : (appearance < 5 ? 3 : 2); }

// Men's portrait variants are numbered apart from the appearance variants.
Int PortraitVariant(Bool male, Int variant) {
  if (!male) return variant;
  constexpr Int Male[] = {2, 2, 1, 1, 3};
  return variant >= 0 && variant < 5 ? Male[variant] : variant;
}

void AddDish(Resident &r) {
  if (!scenario.recipes.count()) return;
  const Recipe &recipe = scenario.recipes[Int(Random(UInt(scenario.recipes.count())))];
  FavouriteDish &d = r.favouriteDishes.New();
  d.key = recipe.key;
  d.name = recipe.displayName();
  // A hidden dish keeps its key and name; only its image is replaced.
  d.hidden = Random(0, 1) != 0;
  if (d.hidden)
    d.image = CacheRef<Image>(AssetIds::Image::recipe_undiscovered);
  else
    d.image = recipe.icon;
}
}  // namespace

void Resident::generate(const String &group, const String &home) {
  String g = group;
  if (!g.is() && scenario.socialGroups.count())
    g = scenario.socialGroups.key(Int(Random(UInt(scenario.socialGroups.count()))));
  setSocialGroup(g);
  appearance = Random(0, 6);
  appearanceVariant = Random(0, 4);
  const SocialGroup *social = scenario.socialGroups.find(g);
  // With an unknown group he has just the group's text and an appearance; everything below stays
  // as it was.
  if (!social) return;

  const Flt draw = Random.randomFloat(100);
  // The share is a fraction: 0.6 becomes 60, so a draw of 42 makes a man and one of 75 a woman.
  isMale = social->maleShare * 100 > draw;
  pickRandomName(NameDatabase, name, u"chr", u"firstName", isMale ? u"male" : u"female");
  // Two or three dishes, drawn independently, so the same recipe can come twice.
  const Int dishes = Random(0, 1) + 1 + 1;
  for (Int i = 0; i < dishes; ++i) AddDish(*this);
  rollTraits(GuestTraitCatalogue, 10, 85, nullptr, traits);

  homePlace = home;
  if (!homePlace.is()) {
    Memc<String> places;
    scenario.localMap.listLocationKeys(places, false, String());
    if (places.count()) homePlace = places[Int(Random(UInt(places.count())))];
  }
  // A home the map does not know is still kept, but sets no nation.
  if (Location *place = scenario.localMap.findLocation(homePlace)) {
    nation = place->nation;
    place->residents.add(key);
  }
  // A man of appearance 6 and variant 4 asks for class 2 and variant 3, one of the 11 portraits in
  // that list of "m2".
  portrait = pickPortrait(isMale ? 1 : 2, AgeClass(appearance), PortraitVariant(isMale, appearanceVariant), -1);
}

void Resident::setSocialGroup(const String &group) {
  // Kept even when the group is unknown, which is only logged.
  socialGroup = group;
  if (SocialGroup *g = scenario.socialGroups.find(group))
    g->members.add(key);
  else
    LogWarning(String(u"unknow social group"));
}

Bool Resident::canVisit() const {
  return !visiting && !locked && gameClock.totalHours <= Dbl(returnUntil);
}

void Resident::playRandomBark() const {
  if (barks.count()) soundBank.play(barks[Int(Random(UInt(barks.count())))], -1);
}
