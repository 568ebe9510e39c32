#pragma once
// What a dish or drink item knows of its making: the recipe, the quality and who claimed it.
#include "engine/core/string.h"
#include "game/base/tul_object.h"

class Character;
class GameObject;
struct Recipe;

struct DishInfo {
  Ko::String name;
  Ko::String recipeKey;
  Ko::Int quality = 0;  // 1 poor, 2 normal, 3 excellent; 0 until rolled
  Ko::Int isDrink = 0;
  ObjRef<Character> reservedBy;  // the character that claimed it for serving

  void setRecipe(const Recipe &recipe);
  // The cook's level, the ingredients it carries (used up), its quality factor and the device's
  // "cook" value, times a random factor in [0.5, 1.5]; a sure success left scores 255. The
  // device gets the recipe's dirt. The claim is cleared.
  void rollQuality(Character &cook, GameObject *device);
  // The same with the random factor given.
  void rollQuality(Character &cook, GameObject *device, Ko::Flt factor);
};

// 3 from a score of 110, 1 up to 50, else 2.
Ko::Int dishQualityOf(Ko::Flt score);
