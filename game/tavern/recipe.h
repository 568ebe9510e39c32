#pragma once
// A dish or drink of the recipe catalogue, with the models and animations of cooking and eating
// it.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "game/base/varible.h"

// Models, animations and eating settings of a recipe, kept as a record of their own.
struct RecipeExtra {
  // The content's own eating model, cooking animation and cook's models.
  RecipeExtra();
  // Version 2 and the end tag "recipeExtraData"; version 1 lacks the vessel.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::Int eatBit1 = 0;  // visibility bits of the fixed hand models of an eating guest
  Ko::Int eatBit2 = 3;
  Ko::UID eatModel;         // shown in front of a guest eating a food recipe
  Ko::UID cookAnimationId;  // played by the cook; zero: the cooking action's own
  Ko::UID modelC;
  Ko::Int vessel = 0;     // 0, 1 or 2: the tavern's vessel model
  Ko::UID cookHeldModel;  // in the cook's first hand while cooking
  Ko::UID modelF;
  Ko::UID cookSlotModel;  // at the cook's "FoodSlot" point while cooking
};

struct BaseResources;
struct ListElm;
namespace Ko {
class File;
}

struct Recipe {
  // The equipment and the icon (the call takes over its reference); the ingredients emptied.
  Recipe &setup(Ko::CacheRef<Ko::Image> image, Ko::String equipment_group);
  // Appends the resource key when the resources know it (letter case ignored) or when forced.
  Recipe &addIngredient(const Ko::String &resource, Ko::Bool force, const Ko::Map<Ko::String, BaseResources> &resources);
  // The custom name when set, else the language text "recipe." + key.
  Ko::String displayName() const;
  // The suggested price from the tier, the ingredients' prices of today and the time.
  Ko::Int computePrice() const;
  // The band of the time: 0 below 0, then 1, 2, 3, 4 below 1, 2, 4, 8, and 5 from 8.
  Ko::Int timeLevel() const;
  Ko::Bool hasTag(const Ko::String &tag) const;
  Ko::Bool usesIngredient(const Ko::String &resource) const;
  // What cooking it now lacks, a line each: the ingredients out of stock (last first), then the
  // equipment missing or unusable; empty when nothing is missing.
  Ko::String missingText() const;
  // Whether the stock holds every ingredient (a key of no resource counts as missing) and its
  // equipment group has an object: what recipe lists warn about.
  Ko::Bool cookableNow() const;

  // Version 12 and the end tag "recipe".
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 12; fields a version lacks keep their values.
  Ko::Bool load(Ko::File &f);

  Ko::String customName;  // shown instead of the language text when not empty
  Ko::String key;
  Ko::String secondText;
  Ko::Int number = 500;
  Ko::Flt rarity = 10;  // weight in percent of the random recipe pick
  Ko::Int kind = 0;     // 1 food, 2 drink, 4 other
  Ko::Int tier = 1;
  Ko::Map<Ko::String, Varible> tags;  // a tag counts as set when its value as int is above 0
  Ko::Flt price = -1;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Flt time = -1;  // base cooking duration
  Ko::Flt dirt = 10;  // added to the cooking device's dirtness per dish
  Ko::Byte onMenu = 0;
  Ko::Byte illegal = 0;
  Ko::Byte locked = 0;  // never picked at random
  Ko::String equipment;  // object group that cooks it; empty: none needed
  Ko::String region;
  RecipeExtra extra;
  Ko::Memc<Ko::String> sets;         // recipe sets, a filter of the random pick
  Ko::Memc<Ko::String> ingredients;  // resource keys, one per portion
  Ko::String likedBy;                // social group
  Ko::String effect;                 // script run when a guest eats or drinks it
  Ko::String cookAnimation;          // animation catalogue key
  Ko::Int fuel = 1;
  Ko::Color colour = Ko::Color(255, 255, 255, 255);  // a listed copy's row tint; not stored
};

// A row of a recipe list: the display name, the icon and the key; the on-the-menu marker in the
// second image and the warning icon in the third when it cannot be cooked now (else none).
// False, the row untouched, for a null recipe.
struct RecipeListRow {
  static Ko::Bool set(ListElm &row, const Recipe *recipe);
};

// The catalogue as a file holds it: a count, then the key and record of each entry in key order.
// A load empties it first; false at the first entry that does not read.
Ko::Bool saveRecipeCatalogue(Ko::File &f, const Ko::Map<Ko::String, Recipe> &recipes);
Ko::Bool loadRecipeCatalogue(Ko::File &f, Ko::Map<Ko::String, Recipe> &recipes);
// The stock count of the resource the recipes and the menu read; 0 without a warehouse.
Ko::Int warehouseAmount(const Ko::String &resource);
