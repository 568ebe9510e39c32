#pragma once
// The engine's 8-bit RGBA colour, r, g, b, a in memory order.
#include "engine/core/types.h"

namespace Ko {
struct Color {
  Byte r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(Byte r, Byte g, Byte b, Byte a) : r(r), g(g), b(b), a(a) {}

  constexpr Bool operator==(const Color &c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  constexpr Bool operator!=(const Color &c) const { return !(*this == c); }
};
static_assert(sizeof(Color) == 4);
}  // namespace Ko
