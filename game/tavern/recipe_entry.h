#pragma once
// The recipe editor's entry of a key: the recipe of the map, made when missing, carrying the key.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "game/tavern/recipe.h"

Recipe &getRecipeEntry(Ko::Map<Ko::String, Recipe> &recipes, const Ko::String &key);
