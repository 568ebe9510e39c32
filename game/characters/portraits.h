#pragma once
// The painted portraits of generated people, chosen by gender, age class and look.
#include "engine/core/cache.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"

// Gender 1 male, 2 female; age class 1 to 3; -1 for gender, class, variant or index draws one.
// An index outside the variant's list gives its default portrait, a variant the table lacks the
// table's fallback, and an unknown gender or class the general (or the female) fallback.
Ko::CacheRef<Ko::Image> pickPortrait(Ko::Int gender, Ko::Int ageClass, Ko::Int variant, Ko::Int index);
