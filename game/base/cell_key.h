#pragma once
// The key of every building map and room cell: three whole numbers on the building's 2-unit
// grid. Floor cells, ceilings and roof blocks sit on even coordinates, storeys 2 apart in y;
// walls and doors sit between two floor cells, on one odd coordinate.
#include "engine/core/types.h"
#include "engine/math/vec.h"

struct CellKey {
  Ko::Int x = 0, y = 0, z = 0;

  constexpr CellKey() = default;
  constexpr CellKey(Ko::Int x, Ko::Int y, Ko::Int z) : x(x), y(y), z(z) {}

  // The floor cell's coordinate of one world coordinate: truncated toward zero, moved one away
  // from zero, halved toward zero and doubled. So (-1, 1) gives 0, [1, 3) gives 2, (-3, -1] gives
  // -2. A value no cell holds (not a number, beyond the grid) gives the nearest edge, 0 for NaN.
  static Ko::Int cellCoordinate(Ko::Flt v);
  // The floor cell that holds the point.
  static CellKey fromPosition(const Ko::Vec &pos) {
    return CellKey(cellCoordinate(pos.x), cellCoordinate(pos.y), cellCoordinate(pos.z));
  }

  Ko::Vec pos() const { return Ko::Vec(Ko::Flt(x), Ko::Flt(y), Ko::Flt(z)); }
  constexpr CellKey offset(Ko::Int dx, Ko::Int dy, Ko::Int dz) const { return CellKey(x + dx, y + dy, z + dz); }
  constexpr Ko::Bool operator==(const CellKey &o) const { return x == o.x && y == o.y && z == o.z; }
  constexpr Ko::Bool operator!=(const CellKey &o) const { return !(*this == o); }
};
static_assert(sizeof(CellKey) == 12, "cell keys are stored as their 12 bytes");

// By x, then y, then z, each as a signed number.
inline Ko::Int Compare(const CellKey &a, const CellKey &b) {
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  if (a.z != b.z) return a.z < b.z ? -1 : 1;
  return 0;
}

inline Ko::Int CellKey::cellCoordinate(Ko::Flt v) {
  // Far beyond any tavern, yet clear of the integer's range after the steps below.
  constexpr Ko::Flt Limit = 1.0e9f;
  if (!(v == v)) return 0;
  if (v > Limit) v = Limit;
  if (v < -Limit) v = -Limit;
  Ko::Int t = Ko::Int(v);
  t = t >= 0 ? t + 1 : t - 1;
  return t / 2 * 2;
}
