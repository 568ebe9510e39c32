/*
 * Turns a rating into one of ten step pictures or the picture for no rating.
 */
#include "game/objects/rating_icon.h"

#include <cmath>

#include "content/asset_ids.h"

using namespace Ko;

Int ratingIconIndex(Flt value) {
  // Written as a negation so that NaN, which fails every comparison, also gets 11.
  if (!(value > 0) || value > 100) return 11;
  // 34 gives ceil(3.4) = 4, and 0.5 gives 1.
  Int step = Int(std::ceil(value / 10.0f));
  return step < 1 ? 1 : step > 10 ? 10 : step;
}

CacheRef<Image> ratingIcon(Flt value) {
  static const UID ids[11] = {
      AssetIds::Image::rating_r1, AssetIds::Image::rating_r2, AssetIds::Image::rating_r3, AssetIds::Image::rating_r4,
      AssetIds::Image::rating_r5, AssetIds::Image::rating_r6, AssetIds::Image::rating_r7, AssetIds::Image::rating_r8,
      AssetIds::Image::rating_r9, AssetIds::Image::rating_r10, AssetIds::Image::rating_none,
  };
  // The index counts from 1, so 11 reads ids[10], rating_none.
  return CacheRef<Image>(ids[ratingIconIndex(value) - 1]);
}
