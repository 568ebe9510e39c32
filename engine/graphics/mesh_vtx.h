#pragma once
// One whole vertex as a value, and the bone influences of skinned vertices.
#include "engine/core/memptr.h"
#include "engine/graphics/color.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct Matrix3;
struct Matrix;
struct Skeleton;

// The defaults are those of a vertex whose component is absent.
struct MeshVtx {
  Vec pos, nrm, tan, bin, pos2;
  Vec2 tex0, tex1, tex2;
  Color color{255, 255, 255, 255};
  VecB4 material{255, 0, 0, 0};
  VecB4 boneIndex{0, 0, 0, 0};
  VecB4 boneWeight{255, 0, 0, 0};
  Flt size = 0;

  // The blend of a and b by t (0 gives a): directions renormalised, bytes rounded, bones
  // through SetSkin without a skeleton.
  MeshVtx &lerp(const MeshVtx &a, const MeshVtx &b, Flt t);
  // Positions by points, directions by dirs, not renormalised.
  MeshVtx &transform(const Matrix &points, const Matrix3 &dirs);
};

// A bone influence: index 0 no bone, n bone n - 1 of the skeleton.
struct IndexWeight {
  Int index = 0;
  Flt weight = 0;

  constexpr IndexWeight() = default;
  constexpr IndexWeight(Int index, Flt weight) : index(index), weight(weight) {}
};

// The four skin bytes of a list of influences: equal bones merged, at most three kept (with a
// skeleton the lightest ones are handed to their nearest bones first), weights summing to 255.
void SetSkin(const MemPtr<IndexWeight> &pairs, VecB4 &indices, VecB4 &weights, const Skeleton *skeleton);
// Appends the influences of four skin bytes scaled by factor, last slot first.
void AddSkin(const MemPtr<IndexWeight> &list, const VecB4 &indices, const VecB4 &weights, Flt factor);
}  // namespace Ko
