/*
 * Maps a hold fraction to one of nine pictures.
 */
#include "game/objects/hold_progress.h"

#include "content/asset_ids.h"

using namespace Ko;

Int holdProgressStep(Flt fraction) {
  // A full hold gives 8.99, cut to 8; 0.5 gives 4.495, so 4.
  Int step = Int(fraction * 8.99f);
  return step < 0 ? 0 : step > 8 ? 8 : step;
}

const UID &holdProgressPicture(Flt fraction) {
  // Static, so the returned reference outlives the call.
  static const UID pictures[9] = {AssetIds::Image::hold_0, AssetIds::Image::hold_1, AssetIds::Image::hold_2,
                                  AssetIds::Image::hold_3, AssetIds::Image::hold_4, AssetIds::Image::hold_5,
                                  AssetIds::Image::hold_6, AssetIds::Image::hold_7, AssetIds::Image::hold_8};
  return pictures[holdProgressStep(fraction)];
}
