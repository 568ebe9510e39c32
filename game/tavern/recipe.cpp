#include "game/tavern/recipe.h"

#include "game/frame/lang_texts.h"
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
