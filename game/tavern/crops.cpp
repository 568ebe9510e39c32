/*
 * Builds the table of crops and looks them up in it by key. Add() fetches or creates the key's
 * entry and refills its stages in the listed order, so building again replaces the rows instead of
 * doubling them. A leading zero id counts as a stage: turnip has three stages, the first without a
 * model, while grapes have two.
 */
#include "game/tavern/crops.h"

#include <initializer_list>

#include "content/asset_ids.h"

using namespace Ko;

namespace {
void Add(const Char *key, std::initializer_list<UID> stages) {
  Crop &crop = *cropCatalogue.getOrCreate(String(key));
  crop.key = key;
  crop.stages.clear();
  for (const UID &id : stages) crop.stages.New() = id;
}
}  // namespace

void buildCropCatalogue() {
  using namespace AssetIds::Object;
  const UID none;
  Add(u"turnip", {none, crop_turnip1, crop_turnip2});
  Add(u"cereals", {none, crop_cereals1, crop_cereals2, crop_cereals3});
  Add(u"onion", {none, crop_onion1, crop_onion2});
  Add(u"carrot", {none, crop_carrot1, crop_carrot2});
  Add(u"potato", {none, crop_potato1, crop_potato2});
  Add(u"garlic", {none, crop_garlic1, crop_garlic2});
  Add(u"cabbage", {none, crop_cabbage1, crop_cabbage2});
  // The menu offers pumpkins too, so they grow like the other root crops.
  Add(u"pumpkin", {none, crop_pumpkin1, crop_pumpkin2});
  Add(u"grapes", {crop_grapes1, crop_grapes2});
  Add(u"hop", {crop_hop1, crop_hop2});
  Add(u"beans", {crop_beans1, crop_beans2});
  Add(u"tomato", {crop_tomato1, crop_tomato2});
}

const Crop *findCrop(const String &key) { return cropCatalogue.find(key); }
