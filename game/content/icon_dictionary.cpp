/*
 * Fills the scenario's icon dictionary with image ids and tags under prefixed keys, and installs
 * the catalogue builders as hooks. The resources, recipes and furniture must be in place before
 * buildIcons runs, since it copies their icon ids. A key set again takes the later image, so the
 * fixed table, coming last, overrides the entries before it.
 */
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/content/tables/icon_table.h"

using namespace Ko;

namespace {
void SetIcon(Scenario &scenario, const String &key, const UID &image, const Char8 *tags) {
  scenario.icons.mapGetOrAdd(key)->set(image, tags);
}
}  // namespace

void buildIcons(Scenario &scenario) {
  scenario.icons.clear();
  for (Int i = scenario.resources.count() - 1; i >= 0; --i) {
    const BaseResources &r = scenario.resources[i];
    // The prefix keeps a resource and a recipe of the same key apart.
    SetIcon(scenario, String(u"resource.") + r.key, r.icon.id(), "icon, resources");
  }
  for (Int i = scenario.recipes.count() - 1; i >= 0; --i) {
    const Recipe &r = scenario.recipes[i];
    SetIcon(scenario, String(u"recipe.") + r.key, r.icon.id(), "icon, recipes");
  }
  // From the back, so that of two entries with one key the one nearer the front decides.
  for (Int i = scenario.furniture.count() - 1; i >= 0; --i) {
    const ObjectBase &o = scenario.furniture[i];
    SetIcon(scenario, String(u"object.") + o.key, o.icon.id(), "icon, object");
  }
  for (Int i = 0; i < IconTableCount; ++i) SetIcon(scenario, IconTable[i].key, IconTable[i].image, IconTable[i].tags);
}

void installCatalogueBuilders() {
  // A hook that is already set stays, so a repeated call changes nothing.
  if (!ScenarioBuildResources) ScenarioBuildResources = buildResources;
  if (!ScenarioBuildDishes) ScenarioBuildDishes = buildDishCatalogue;
  if (!ScenarioBuildIcons) ScenarioBuildIcons = buildIcons;
}
