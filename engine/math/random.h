#pragma once
// The engine's pseudo-random generator: xoroshiro128+ with the sum taken after the step.
#include "engine/core/types.h"
#include "engine/math/vec.h"

namespace Ko {
struct UID;
struct Rect;
struct Box;
struct Extent;
struct Ball;
struct Capsule;
struct Tube;
struct Torus;
struct Cone;
struct Pyramid;
struct Tri;
struct Quad;
struct Shape;
struct Mesh;
struct AnimatedSkeleton;

class RandomGenerator {
 public:
  ULong s0 = 1, s1 = 0;

  // Copies 16 bytes (s0 from bytes 0-7, s1 from 8-15, little-endian); an all-zero state becomes s0 = 1.
  void seed(const Byte (&bytes)[16]);
  // The same from an id's 16 bytes: equal ids give equal sequences.
  void seed(const UID &id);
  // A fresh seed from the operating system.
  void randomize();

  UInt next() {
    ULong t = s1 ^ s0;
    s0 = Rotl(s0, 55) ^ t ^ (t << 14);
    s1 = Rotl(t, 36);
    return static_cast<UInt>(s0 + s1);
  }

  // 0..n-1; 0 without a step when n is 0.
  UInt operator()(UInt n) { return n ? next() % n : 0; }
  // min..max inclusive; the full 32-bit range returns min without a step.
  Int operator()(Int min, Int max) {
    UInt r = UInt(max) - UInt(min) + 1u;
    if (!r) return min;
    return static_cast<Int>(UInt(min) + next() % r);
  }

  // [0, 1], both ends reachable.
  Flt unitFloat() { return UnitValue(next()); }
  Flt randomFloat(Flt max) { return unitFloat() * max; }
  Flt randomFloat(Flt min, Flt max) {
    Flt d = max - min;
    return unitFloat() * d + min;
  }
  Flt gaussian();

  // Vector draws fill their components from the last to the first, one step each.
  Vec2 randomVec2(Flt min, Flt max) {
    Flt d = max - min;
    Vec2 v;
    v.y = unitFloat() * d + min;
    v.x = unitFloat() * d + min;
    return v;
  }
  Vec randomVec(Flt min, Flt max) {
    Flt d = max - min;
    Vec v;
    v.z = unitFloat() * d + min;
    v.y = unitFloat() * d + min;
    v.x = unitFloat() * d + min;
    return v;
  }
  Vec unitVec() {
    Vec v;
    v.z = unitFloat();
    v.y = unitFloat();
    v.x = unitFloat();
    return v;
  }

  // Uniform points in shapes (random_points.h): inside true draws from the volume (the area of
  // flat shapes), false from the surface (the outline). Each draw takes a fixed number of steps.
  Vec2 pointInCircle(Flt r, Bool inside);  // around the origin
  Vec2 pointInRect(const Rect &rect, Bool inside);
  Vec pointInBox(const Box &box, Bool inside);
  Vec pointInExtent(const Extent &extent, Bool inside);
  Vec pointInBall(const Ball &ball, Bool inside);
  Vec pointInTube(const Tube &tube, Bool inside);
  Vec pointInCapsule(const Capsule &capsule, Bool inside);
  Vec pointInCone(const Cone &cone, Bool inside);
  Vec pointInTorus(const Torus &torus, Bool inside);
  Vec pointInPyramid(const Pyramid &pyramid, Bool inside);
  Vec pointInTri(const Tri &tri, Bool inside);
  Vec pointInQuad(const Quad &quad, Bool inside);
  // By kind; kinds without a volume or area (none, plane) give the origin without a step.
  Vec pointInShape(const Shape &shape, Bool inside);
  // On a face of the mesh's first level, posed by the skeleton when one is given.
  Vec pointOnMesh(const Mesh &mesh, const AnimatedSkeleton *skeleton = nullptr);

  static Flt UnitValue(UInt n) { return static_cast<Flt>(static_cast<Dbl>(n) * 2.3283064370807974e-10); }

 private:
  static ULong Rotl(ULong x, int k) { return (x << k) | (x >> (64 - k)); }
  void fixZero() {
    if (!s0 && !s1) s0 = 1;
  }
};

extern RandomGenerator Random;
}  // namespace Ko
