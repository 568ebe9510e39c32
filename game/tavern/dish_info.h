#pragma once
// What a dish or drink item knows of its making: the recipe, the quality and who claimed it.
#include "engine/core/string.h"
#include "game/objects/tul_object.h"

class Character;

struct DishInfo {
  Ko::String name;
  Ko::String recipeKey;
  Ko::Int quality = 0;  // 1 poor, 2 normal, 3 excellent; 0 until rolled
  Ko::Int isDrink = 0;
  ObjRef<Character> reservedBy;  // the character that claimed it for serving
};
