#pragma once
// What the layers below the image system use of colours: four bytes (red, green, blue, alpha)
// and the sRGB curves between them and linear light. The image system fills the hooks with its
// tables; until then a colour passes between the forms without the curve.
#include "engine/core/shared.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct ColorLink {
  // Red, green and blue of an sRGB colour in linear light.
  Vec (*gammaToLinear)(const Vec &color) = nullptr;
  // The 8-bit colour of a linear one: red, green and blue through the curve, alpha times 255.
  VecB4 (*fromLinear)(const Vec4 &color) = nullptr;
};
inline ColorLink ColorServices;

inline Vec GammaToLinearColor(const Vec &c) {
  return ColorServices.gammaToLinear ? ColorServices.gammaToLinear(c) : c;
}
inline VecB4 ColorBytesFromLinear(const Vec4 &c) {
  if (ColorServices.fromLinear) return ColorServices.fromLinear(c);
  return VecB4(FltToByteRounded(c.x), FltToByteRounded(c.y), FltToByteRounded(c.z), FltToByteRounded(c.w));
}
// Each of the three channels times 255, rounded and clamped; alpha 255.
inline VecB4 ColorBytesFromVec(const Vec &c) {
  return VecB4(FltToByteRounded(c.x), FltToByteRounded(c.y), FltToByteRounded(c.z), 255);
}
}  // namespace Ko
