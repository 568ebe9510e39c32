/*
 * Works out what lists and menus tell about a recipe: its name, a suggested price, a time band and
 * what is lacking to cook it. Stock is asked for through warehouseAmount, so while its hook is
 * unset each known ingredient counts as out of stock. RecipeListRow takes its warning from
 * cookableNow, while missingText spells out the reasons with slightly different tests, so a change
 * to one needs a look at the other.
 */
#include "game/tavern/recipe.h"

#include "content/asset_ids.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/content/list_elm.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/base_resources.h"

using namespace Ko;

Recipe &Recipe::setup(CacheRef<Image> image, String equipment_group) {
  equipment = static_cast<String &&>(equipment_group);
  if (icon.get() != image.get()) icon.set(image.get());
  image.clear();
  ingredients.clear();
  return *this;
}

Recipe &Recipe::addIngredient(const String &resource, Bool force, const Map<String, BaseResources> &resources) {
  if (force || resources.contains(resource)) ingredients.New() = resource;
  return *this;
}

String Recipe::displayName() const {
  return customName.is() ? customName : langTexts.get(String(u"recipe.") + key, false);
}

Bool RecipeListRow::set(ListElm &row, const Recipe *recipe) {
  if (!recipe) return false;
  row.setNamed(recipe->displayName(), recipe->icon, recipe->key);
  // Both marker images are either set or cleared, so a row that showed another recipe keeps no
  // stale marker.
  if (recipe->onMenu) row.image2 = AssetIds::Image::world_neededIcon;
  else row.image2.clear();
  if (!recipe->cookableNow()) row.image3 = AssetIds::Image::menu_warning;
  else row.image3.clear();
  return true;
}

RecipeExtra::RecipeExtra()
    : eatModel(AssetIds::Object::recipe_eatModel),
      cookAnimationId(AssetIds::Animation::recipe_cookAnimation),
      modelC(AssetIds::Object::RecipeModel7),
      cookHeldModel(AssetIds::Object::RecipeModel5) {}

Int warehouseAmount(const String &resource) {
  return notificationHooks.warehouseAmount ? notificationHooks.warehouseAmount(resource) : 0;
}

// Tier 2, two ingredients priced 5 and a time of 3 give base 15 + 10 + 10 = 35, price 10 + 35 = 45
// and 45 * 1.1 + 3 * 2.2 = 56.1, returned as 56. Unknown ingredients add nothing, and a NaN fails
// the range test and gives 0.
Int Recipe::computePrice() const {
  Flt base = ingredients.count() == 1 ? 20 : 15;
  for (const String &ingredient : ingredients)
    if (const BaseResources *r = findResource(ingredient)) base += 2 * r->currentPrice;
  const Flt price = Flt(Long(tier) * 10 - 10) + base;
  const Flt result = price * 1.1f + time * 2.2f;
  // Prices read from files may be anything: beyond an int there is no price.
  return result > -2147483520.0f && result < 2147483520.0f ? Int(result) : 0;
}

Int Recipe::timeLevel() const {
  if (time < 0) return 0;
  if (time < 1) return 1;
  if (time < 2) return 2;
  if (time < 4) return 3;
  if (time < 8) return 4;
  return 5;
}

Bool Recipe::hasTag(const String &tag) const {
  const Varible *v = tags.find(tag);
  return v && v->asInt() > 0;
}

Bool Recipe::usesIngredient(const String &resource) const {
  for (const String &ingredient : ingredients)
    if (Equal(ingredient, resource)) return true;
  return false;
}

String Recipe::missingText() const {
  String text;
  auto line = [&](const String &l) {
    if (text.is()) text += u"\n";
    text += l;
  };
  for (Int i = ingredients.count() - 1; i >= 0; --i) {
    // A key of no resource gets no line here, though cookableNow counts it as missing.
    if (!findResource(ingredients[i]) || warehouseAmount(ingredients[i]) >= 1) continue;
    line(langTexts.get(String(u"menu.missingIngredient"_tk), false) + u" " + resourceDisplayName(ingredients[i]));
  }
  if (equipment.is()) {
    ObjectGroup *group = objectGroupMap.find(equipment);
    Bool any = false, usable = false;
    // The search ends at the first usable object; any remembers that a live one was seen, which
    // tells missing equipment from unusable.
    if (group)
      for (Int i = 0; i < group->objects.count() && !usable; ++i)
        if (GameObject *o = group->objects[i].get()) {
          any = true;
          usable = o->canBeUsedBy(nullptr);
        }
    if (!any)
      line(langTexts.getWithName(equipment, String(u"menu.missingEquipment"_tk)));
    else if (!usable)
      line(langTexts.getWithName(equipment, String(u"menu.unusableEquipment"_tk)));
  }
  return text;
}

Bool Recipe::cookableNow() const {
  for (const String &ingredient : ingredients)
    if (!findResource(ingredient) || warehouseAmount(ingredient) < 1) return false;
  if (!equipment.is()) return true;
  const ObjectGroup *group = objectGroupMap.find(equipment);
  // Entries are only counted, not asked whether they can be used, unlike in missingText.
  return group && group->objects.count() > 0;
}
