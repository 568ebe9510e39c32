#pragma once
// What one image copy decides once per call, and the exact-halving reductions it tries.
#include "engine/core/types.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_pixel.h"

namespace Ko {
struct ImageCopySwitches {
  Bool clamp = true;           // COPY_WRAP clear
  Bool keepEdges = false;      // COPY_KEEP_EDGES
  Bool alphaWeight = false;    // COPY_ALPHA_WEIGHT and the source type has alpha
  Bool keepValues = true;      // stored values are kept rather than converted between encodings
  Bool srcSRGB = false, dstSRGB = false;
  Bool srcHighPrecision = false;
  Bool floatPath = false;      // false: 8-bit colours and integer reductions
  Bool rawPair = false;        // values kept and not both sRGB
  Bool reencode = false;       // linear-light results go back to the source's sRGB encoding
  ImageVec4Writer writer = ImageWriteColorF;  // for results in the source's stored encoding
};
ImageCopySwitches ImageCopySwitchesOf(const Image &source, const Image &dest, ImageCopyFlags flags);

// Halves the locked source level into the locked destination level (every destination side is
// max(1, source side >> 1)) with a dedicated reduction of `filter`; false when none applies.
Bool ImageHalve(const Image &source, Image &dest, ImageFilter filter, const ImageCopySwitches &s);
}  // namespace Ko
