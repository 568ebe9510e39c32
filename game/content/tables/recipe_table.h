#pragma once
// The built-in recipes: the drinks row by row; the dishes as their keys with their images and
// dish models, the lists that set one column for some dishes, the rows given in full and the
// rows written for the content (generated from dishes.txt), which together cover every dish.
#include "engine/core/types.h"
#include "engine/core/uid.h"

struct DrinkRow {
  const Ko::Char8 *key;
  const Ko::Char8 *ingredients[3];  // null after the last
  const Ko::Char8 *likedBy;         // null: none
  const Ko::Char8 *region;          // null: none
  Ko::Bool alkohol;
  const Ko::Char8 *set;  // null: none
  Ko::Bool locked;
  Ko::UID icon;
};
extern const DrinkRow DrinkTable[];
extern const Ko::Int DrinkTableCount;

// Every dish in build order.
struct DishKey {
  const Ko::Char8 *key;
  Ko::UID icon;
  Ko::UID eatModel;  // zero: the recipe's own default stays
};
extern const DishKey DishKeys[];
extern const Ko::Int DishKeyCount;

// Cooking times other than the usual one.
constexpr Ko::Flt DishUsualTime = 6;
struct DishTime {
  const Ko::Char8 *key;
  Ko::Flt time;
};
extern const DishTime DishTimes[];
extern const Ko::Int DishTimeCount;

// Dishes of tier 2, with the tag "sweet", with the tag "spicy", in the set "legendary" and in the
// set "simple".
extern const Ko::Char8 *const DishTier2[], *const SweetDishes[], *const SpicyDishes[], *const LegendaryDishes[],
    *const SimpleDishes[];
extern const Ko::Int DishTier2Count, SweetDishesCount, SpicyDishesCount, LegendaryDishesCount, SimpleDishesCount;

// What cooks a dish, from what, and who likes it where.
struct DishRow {
  const Ko::Char8 *key;
  const Ko::Char8 *equipment;
  const Ko::Char8 *ingredients[4];  // null after the last
  const Ko::Char8 *likedBy;         // null: none
  const Ko::Char8 *region;          // null: none
};
extern const DishRow DishFullRows[];
extern const Ko::Int DishFullRowCount;
// The dishes of the content's own writing, generated from dishes.txt.
extern const DishRow DishAuthoredRows[];
extern const Ko::Int DishAuthoredRowCount;

// The cooking and eating presentation beyond the dish model: numbers of the tavern's
// presentation defaults copied into the recipe, and plain values; -1 leaves a field as it is.
struct DishPresentation {
  const Ko::Char8 *key;
  Ko::Int cookAnimation, cookHeldModel, cookSlotModel, modelC;  // presentation default numbers
  Ko::Int vessel;
  Ko::Int eatBit1, eatBit2;
};
extern const DishPresentation DishPresentations[];
extern const Ko::Int DishPresentationCount;
