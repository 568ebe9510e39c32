#pragma once
// What the image targets share: the input read a byte at a time, and a stored type picked by a
// byte of it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/image_type.h"

namespace Ko::Fuzz {
// Zeros past the end of the input.
struct Input {
  const uint8_t *data;
  size_t size, at = 0;
  Byte byte() { return at < size ? data[at++] : 0; }
  Flt real() {
    UInt v = UInt(byte()) | UInt(byte()) << 8 | UInt(byte()) << 16 | UInt(byte()) << 24;
    Flt f;
    std::memcpy(&f, &v, 4);
    return f;
  }
};

// The first valid type from the byte on, block-compressed ones only when allowed.
inline ImageType PickType(Byte b, Bool allowCompressed = true) {
  for (Int i = 0; i < IMAGE_TYPE_NUM; ++i) {
    ImageType t = ImageType((b + i) % IMAGE_TYPE_NUM);
    if (ImageTypeValid(t) && (allowCompressed || !ImageTypeCompressed(t))) return t;
  }
  return R8G8B8A8;
}
}  // namespace Ko::Fuzz
