#pragma once
// The post chain's effect shader sets, loaded at the first frame that uses them.
#include "engine/graphics/shader_main.h"
#include "engine/math/vec_int.h"

namespace Ko {
extern HdrShaders HdrFx;
extern MotionBlurShaders MotionBlurFx;
extern DofShaders DofFx;

// The side of the bloom targets for a colour of that size: a quarter, or a half.
VecI2 BloomSize(const VecI2 &colour, Bool half);
// The height motion blur works at for that many rows, at most 1080.
Int MotionBlurHeight(Int rows, Int resolution);
// The eye adaptation's downsample sides for a view of that size: powers of 4 from the largest
// not above the smaller quarter side down to 1; the count is returned.
Int EyeAdaptationLevels(const VecI2 &view, Int sides[16]);

// The effect sets forget their files, which go with the display.
void PostRelease();
}  // namespace Ko
