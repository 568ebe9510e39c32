#pragma once
// The tavern's presentation defaults in their order: two cooking animations, then models; 7 to
// 12 are the vessels. The known-recipe record starts with them, and the built-in recipes copy
// some of them by number.
#include "content/asset_ids.h"
#include "engine/core/uid.h"

inline constexpr Ko::Int KnownRecipeModelCount = 14;
inline constexpr Ko::UID KnownRecipeModels[KnownRecipeModelCount] = {
    AssetIds::Animation::RecipeModel0, AssetIds::Animation::RecipeModel1, AssetIds::Object::RecipeModel2,
    AssetIds::Object::RecipeModel3,    AssetIds::Object::RecipeModel4,    AssetIds::Object::RecipeModel5,
    AssetIds::Object::RecipeModel6,    AssetIds::Object::RecipeModel7,    AssetIds::Object::RecipeModel8,
    AssetIds::Object::RecipeModel9,    AssetIds::Object::RecipeModel10,   AssetIds::Object::RecipeModel11,
    AssetIds::Object::RecipeModel12,   AssetIds::Object::RecipeModel13,
};
