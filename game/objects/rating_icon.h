#pragma once
// The ten-step rating picture the windows show for a value of 0 to 100.
#include "engine/core/cache.h"
#include "engine/graphics/image.h"

// ceil(value / 10) from 1 to 10 picks one of ten pictures; 0, negatives and values above 100
// the eleventh.
Ko::Int ratingIconIndex(Ko::Flt value);
Ko::CacheRef<Ko::Image> ratingIcon(Ko::Flt value);
