#include "engine/math/random_points.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/uid.h"
#include "engine/math/matrix.h"

namespace Ko {
namespace {
std::string Text(const Vec &v) {
  return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
}

RandomGenerator Seeded(UInt k) {
  RandomGenerator r;
  r.seed(UID(k, 0x9E3779B9u, k * 7u, 1));
  return r;
}

// A generator whose next step returns value: the step is inverted from a chosen result state.
RandomGenerator Forced(UInt value) {
  auto rotl = [](ULong x, int k) { return (x << k) | (x >> (64 - k)); };
  ULong s1n = 0x0123456789ABCDEFull, s0n = (0x5555555500000000ull | UInt(value - UInt(s1n)));
  ULong t = rotl(s1n, 28);                  // s1' = rotl(t, 36)
  ULong s0 = rotl(s0n ^ t ^ (t << 14), 9);  // s0' = rotl(s0, 55) ^ t ^ (t << 14)
  RandomGenerator r;
  r.s0 = s0;
  r.s1 = t ^ s0;
  return r;
}

// Steps taken between two states of one generator; -1 for more than 8.
Int StepsBetween(RandomGenerator before, const RandomGenerator &after) {
  for (Int n = 0; n <= 8; ++n) {
    if (before.s0 == after.s0 && before.s1 == after.s1) return n;
    before.next();
  }
  return -1;
}

TEST(RandomPoints, ForcedGeneratorHelper) {
  for (UInt v : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 12345678u}) {
    RandomGenerator r = Forced(v);
    EXPECT_EQ(r.next(), v);
  }
}

// Every draw takes a fixed number of steps: the sequences of particle systems depend on it.
TEST(RandomPoints, StepCounts) {
  Vec up(0, 1, 0);
  Shape shapes[] = {Shape(Vec(1, 2, 3)), Shape(Edge(Vec(), Vec(1, 1, 1))),
                    Shape(Rect(0, 0, 2, 1)), Shape(Box(Vec(), Vec(1, 2, 3))),
                    Shape(OBox(Box(Vec(), Vec(1, 1, 1)), Matrix(Matrix3(1), Vec(5, 0, 0)))),
                    Shape(Circle(2, Vec2(1, 1))), Shape(Ball(2, Vec())),
                    Shape(Capsule(1, 4, Vec(), up)), Shape(Tube(1, 4, Vec(), up)),
                    Shape(Torus(3, 1, Vec(), up)), Shape(Cone(2, 1, 3, Vec(), up)),
                    Shape(Plane(Vec(), up)), Shape()};
  const Int inside_steps[] = {0, 1, 2, 3, 3, 2, 3, 4, 3, 3, 3, 0, 0};
  const Int surface_steps[] = {0, 1, 1, 3, 3, 1, 2, 3, 2, 2, 3, 0, 0};
  for (Int s = 0; s < Int(std::size(shapes)); ++s)
    for (UInt k = 0; k < 40; ++k) {
      SCOPED_TRACE(testing::Message() << "kind " << Int(shapes[s].kind) << " seed " << k);
      RandomGenerator r = Seeded(k), before = r;
      r.pointInShape(shapes[s], true);
      EXPECT_EQ(StepsBetween(before, r), inside_steps[s]);
      before = r;
      r.pointInShape(shapes[s], false);
      EXPECT_EQ(StepsBetween(before, r), surface_steps[s]);
    }

  Tri tri(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));
  Quad quad(Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0));
  Pyramid pyramid(OrientP(Vec(), Vec(0, -1, 0)), 0.5f, 2);
  Cone flat(2, 1, 0, Vec(), up);  // no height: no step for the height fraction
  Int pyramid_base = 0, pyramid_side = 0;
  for (UInt k = 0; k < 200; ++k) {
    RandomGenerator r = Seeded(k), before = r;
    r.pointInTri(tri, true);
    EXPECT_EQ(StepsBetween(before, r), 2);
    before = r;
    r.pointInTri(tri, false);
    EXPECT_EQ(StepsBetween(before, r), 1);
    before = r;
    r.pointInQuad(quad, true);
    EXPECT_EQ(StepsBetween(before, r), 3);
    before = r;
    r.pointInQuad(quad, false);
    EXPECT_EQ(StepsBetween(before, r), 1);
    before = r;
    r.pointInExtent(Extent(Vec(1, 1, 1), Vec()), false);
    EXPECT_EQ(StepsBetween(before, r), 3);
    before = r;
    r.pointInPyramid(pyramid, true);
    EXPECT_EQ(StepsBetween(before, r), 3);
    before = r;
    Vec p = r.pointInPyramid(pyramid, false);
    Int steps = StepsBetween(before, r);
    // The base takes two steps, a side four; the base lies at y = -2.
    Bool on_base = Abs(p.y + 2) < 1e-5f;
    EXPECT_EQ(steps, on_base ? 2 : 4) << Text(p);
    (on_base ? pyramid_base : pyramid_side)++;
    before = r;
    r.pointInCone(flat, true);
    EXPECT_EQ(StepsBetween(before, r), 2);
  }
  EXPECT_GT(pyramid_base, 0);
  EXPECT_GT(pyramid_side, 0);
}

TEST(RandomPoints, PointAndPlaneShapesTakeNoStep) {
  RandomGenerator r = Seeded(3), before = r;
  EXPECT_EQ(r.pointInShape(Shape(Vec(4, 5, 6)), true), Vec(4, 5, 6));
  EXPECT_EQ(r.pointInShape(Shape(Vec(4, 5, 6)), false), Vec(4, 5, 6));
  EXPECT_EQ(r.pointInShape(Shape(Plane(Vec(1, 1, 1), Vec(0, 1, 0))), true), Vec());
  EXPECT_EQ(r.pointInShape(Shape(), false), Vec());
  Shape invalid;
  invalid.kind = ShapeKind(40);
  EXPECT_EQ(r.pointInShape(invalid, true), Vec());
  EXPECT_EQ(r.s0, before.s0);
  EXPECT_EQ(r.s1, before.s1);
}

TEST(RandomPoints, DrawOrder) {
  // Rectangle outline: u = 0 gives min; with width 2 and height 1, l = 2.5 lands 0.5 along the top.
  Rect rect(Vec2(1, 2), Vec2(3, 3));
  RandomGenerator r = Forced(0);
  EXPECT_EQ(r.pointInRect(rect, false), Vec2(1, 2));
  r = Forced(UInt(2.5 / 6 * 4294967296.0));
  Vec2 p = r.pointInRect(rect, false);
  EXPECT_NEAR(p.x, 1.5f, 1e-5f);
  EXPECT_EQ(p.y, 3);
  r = Forced(0xFFFFFFFFu);  // u = 1: the far end of the right side
  EXPECT_EQ(r.pointInRect(rect, false), Vec2(3, 3));

  // A circle's first step is the angle.
  r = Forced(0);
  EXPECT_EQ(r.pointInCircle(2, false), Vec2(2, 0));

  // Inside draws fill from the last component: box z, y, x; rectangle y, x.
  r = Seeded(1);
  RandomGenerator copy = r;
  Vec q = r.pointInBox(Box(Vec(0, 10, 20), Vec(1, 12, 24)), true);
  Flt u1 = copy.unitFloat(), u2 = copy.unitFloat(), u3 = copy.unitFloat();
  EXPECT_EQ(q, Vec(u3 * 1 + 0, u2 * 2 + 10, u1 * 4 + 20));
  copy = r;
  p = r.pointInRect(rect, true);
  u1 = copy.unitFloat();
  u2 = copy.unitFloat();
  EXPECT_EQ(p, Vec2(u2 * 2 + 1, u1 * 1 + 2));

  // An edge shape: one step along the segment, whatever the flag.
  copy = r;
  Vec e = r.pointInShape(Shape(Edge(Vec(1, 0, 0), Vec(3, 0, 4))), true);
  u1 = copy.unitFloat();
  EXPECT_EQ(e, Vec(1, 0, 0) + Vec(2, 0, 4) * u1);
}

// Draws many points and hands each to check.
void ForPoints(Int n, const std::function<Vec(RandomGenerator &)> &draw, const std::function<void(const Vec &)> &check) {
  RandomGenerator r = Seeded(11);
  for (Int i = 0; i < n; ++i) check(draw(r));
}

TEST(RandomPoints, PointsLieInTheirShapes) {
  const Flt tol = 1e-4f;
  // Circle and rectangle.
  ForPoints(500, [](RandomGenerator &r) { return Vec(r.pointInCircle(2, true), 0); },
            [&](const Vec &p) { EXPECT_LE(p.length(), 2 + tol); });
  ForPoints(500, [](RandomGenerator &r) { return Vec(r.pointInCircle(2, false), 0); },
            [&](const Vec &p) { EXPECT_NEAR(p.length(), 2, tol); });
  Rect rect(-1, 2, 3, 3);
  ForPoints(500, [&](RandomGenerator &r) { return Vec(r.pointInRect(rect, true), 0); },
            [&](const Vec &p) { EXPECT_TRUE(rect.includes(p.xy())); });
  ForPoints(500, [&](RandomGenerator &r) { return Vec(r.pointInRect(rect, false), 0); }, [&](const Vec &p) {
    EXPECT_TRUE(rect.includes(p.xy()));
    EXPECT_TRUE(p.x == -1 || p.x == 3 || p.y == 2 || p.y == 3) << Text(p);
  });

  // Box surface: on one of the faces.
  Box box(Vec(-1, 0, 2), Vec(1, 3, 3));
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInBox(box, false); }, [&](const Vec &p) {
    EXPECT_TRUE(box.includes(p));
    EXPECT_TRUE(p.x == box.min.x || p.x == box.max.x || p.y == box.min.y || p.y == box.max.y ||
                p.z == box.min.z || p.z == box.max.z)
        << Text(p);
  });
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInBox(box, true); },
            [&](const Vec &p) { EXPECT_TRUE(box.includes(p)); });

  // Ball.
  Ball ball(2, Vec(5, -1, 3));
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInBall(ball, false); },
            [&](const Vec &p) { EXPECT_NEAR(Dist(p, ball.pos), 2, tol); });
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInBall(ball, true); },
            [&](const Vec &p) { EXPECT_LE(Dist(p, ball.pos), 2 + tol); });

  // Tube and capsule along a slanted axis.
  Vec axis(0.6f, 0.8f, 0);
  Vec centre(1, 2, 3);
  auto axial = [&](const Vec &p) { return Dot(p - centre, axis); };
  auto radial = [&](const Vec &p) { return (p - centre - axis * axial(p)).length(); };
  Tube tube(1, 4, centre, axis);
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInTube(tube, false); }, [&](const Vec &p) {
    EXPECT_NEAR(radial(p), 1, tol);
    EXPECT_LE(Abs(axial(p)), 2 + tol);
  });
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInTube(tube, true); }, [&](const Vec &p) {
    EXPECT_LE(radial(p), 1 + tol);
    EXPECT_LE(Abs(axial(p)), 2 + tol);
  });
  Capsule capsule(1, 5, centre, axis);
  Edge core(centre - axis * 1.5f, centre + axis * 1.5f);
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInCapsule(capsule, false); },
            [&](const Vec &p) { EXPECT_NEAR(DistPointEdge(p, core.p0, core.p1), 1, tol); });
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInCapsule(capsule, true); },
            [&](const Vec &p) { EXPECT_LE(DistPointEdge(p, core.p0, core.p1), 1 + tol); });

  // Torus: distance from the ring.
  Torus torus(3, 0.5f, Vec(0, 1, 0), Vec(0, 0, 1));
  auto ring = [&](const Vec &p) {
    Vec d = p - torus.pos;
    Flt h = Dot(d, torus.up);
    Flt rho = (d - torus.up * h).length();
    return std::sqrt(Sqr(rho - torus.R) + h * h);
  };
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInTorus(torus, false); },
            [&](const Vec &p) { EXPECT_NEAR(ring(p), 0.5f, tol); });
  ForPoints(500, [&](RandomGenerator &r) { return r.pointInTorus(torus, true); },
            [&](const Vec &p) { EXPECT_LE(ring(p), 0.5f + tol); });

  // Cone: inside the solid; the surface on a disc or on the wall.
  Cone cone(2, 0.5f, 3, Vec(1, 1, 1), Vec(0, 0, -1));
  ConeM solid(cone.r_low, cone.r_high, cone.h, VecD(cone.pos), cone.up);
  auto wall = [&](const Vec &p) {
    Flt e = Dot(p - cone.pos, cone.up);
    Flt rho = (p - cone.pos - cone.up * e).length();
    Flt r = cone.r_low + (cone.r_high - cone.r_low) * (e / cone.h);
    return Abs(rho - r);
  };
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInCone(cone, true); },
            [&](const Vec &p) { EXPECT_LE(Dist(VecD(p), solid), tol); });
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInCone(cone, false); }, [&](const Vec &p) {
    EXPECT_LE(Dist(VecD(p), solid), tol);
    Flt e = Dot(p - cone.pos, cone.up);
    EXPECT_TRUE(Abs(e) < tol || Abs(e - cone.h) < tol || wall(p) < tol) << Text(p);
  });

  // Pyramid: inside the solid, the surface on the base or a side.
  Pyramid pyramid(OrientP(Vec(0, 5, 0), Vec(0, -1, 0)), 0.5f, 2);
  PyramidM grown(OrientM(pyramid, VecD(0, 5.0001, 0)), 0.5001f, 2.0002f);
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInPyramid(pyramid, true); },
            [&](const Vec &p) { EXPECT_TRUE(Cuts(VecD(p), grown)) << Text(p); });
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInPyramid(pyramid, false); }, [&](const Vec &p) {
    EXPECT_TRUE(Cuts(VecD(p), grown)) << Text(p);
    Vec v = p - pyramid.pos;
    Flt depth = Dot(v, pyramid.dir), half = depth * pyramid.scale;
    Flt a = Abs(Dot(v, pyramid.perp)), b = Abs(Dot(v, pyramid.cross()));
    EXPECT_TRUE(Abs(depth - pyramid.h) < tol || Abs(a - half) < tol || Abs(b - half) < tol) << Text(p);
  });

  // Triangle and quad.
  Tri tri(Vec(0, 0, 1), Vec(4, 0, 1), Vec(1, 3, 2));
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInTri(tri, true); },
            [&](const Vec &p) { EXPECT_LT(Dist2PointTri(p, tri), tol * tol); });
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInTri(tri, false); }, [&](const Vec &p) {
    Flt d = Min(DistPointEdge(p, tri.p0, tri.p1), Min(DistPointEdge(p, tri.p1, tri.p2), DistPointEdge(p, tri.p2, tri.p0)));
    EXPECT_LT(d, tol);
  });
  Quad quad(Vec(0, 0, 0), Vec(4, 0, 0), Vec(5, 3, 0), Vec(0, 2, 0));
  ForPoints(1000, [&](RandomGenerator &r) { return r.pointInQuad(quad, true); }, [&](const Vec &p) {
    EXPECT_TRUE(Cuts(p.xy(), Quad2(quad.p0.xy(), quad.p1.xy(), quad.p2.xy(), quad.p3.xy()))) << Text(p);
    EXPECT_EQ(p.z, 0);
  });

  // Shape forms: the oriented box transforms, the circle moves, flat kinds have z = 0.
  OBox obox(Box(Vec(0, 0, 0), Vec(1, 2, 3)), Matrix(Matrix3().setRotateZ(0.5f), Vec(10, 0, 0)));
  ForPoints(300, [&](RandomGenerator &r) { return r.pointInShape(Shape(obox), true); }, [&](const Vec &p) {
    Vec local = p;
    local.divNormalized(obox.matrix);
    EXPECT_TRUE(Box(obox.box).extend(tol).includes(local)) << Text(local);
  });
  ForPoints(300, [&](RandomGenerator &r) { return r.pointInShape(Shape(Circle(1, Vec2(5, 6))), false); },
            [&](const Vec &p) {
              EXPECT_NEAR(Dist(p.xy(), Vec2(5, 6)), 1, tol);
              EXPECT_EQ(p.z, 0);
            });
  ForPoints(300, [&](RandomGenerator &r) { return r.pointInShape(Shape(rect), true); }, [&](const Vec &p) {
    EXPECT_TRUE(rect.includes(p.xy()));
    EXPECT_EQ(p.z, 0);
  });
}

// The densities: each draw is even over its volume, area or length.
TEST(RandomPoints, Densities) {
  const Int n = 40000;
  auto fraction = [&](const std::function<Vec(RandomGenerator &)> &draw, const std::function<Bool(const Vec &)> &in) {
    Int hits = 0;
    ForPoints(n, draw, [&](const Vec &p) { hits += in(p); });
    return Flt(hits) / Flt(n);
  };
  // Inner ball of half the radius: 1/8 of the volume; inner disc: 1/4 of the area.
  EXPECT_NEAR(fraction([](RandomGenerator &r) { return r.pointInBall(Ball(2, Vec()), true); },
                       [](const Vec &p) { return p.length() < 1; }),
              0.125f, 0.01f);
  EXPECT_NEAR(fraction([](RandomGenerator &r) { return Vec(r.pointInCircle(2, true), 0); },
                       [](const Vec &p) { return p.length() < 1; }),
              0.25f, 0.01f);
  // Upper half of a sphere's height band: even in height, so half of it.
  EXPECT_NEAR(fraction([](RandomGenerator &r) { return r.pointInBall(Ball(1, Vec()), false); },
                       [](const Vec &p) { return p.y > 0.5f; }),
              0.25f, 0.01f);
  // A cone pointing up from a base of radius 1: 7/8 of the volume lies below half height, and
  // 3/4 of the side wall.
  Cone tip(1, 0, 2, Vec(), Vec(0, 1, 0));
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInCone(tip, true); },
                       [](const Vec &p) { return p.y < 1; }),
              0.875f, 0.01f);
  // The same cone upside down (the narrow end low) gives the mirror image.
  Cone cup(0, 1, 2, Vec(), Vec(0, 1, 0));
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInCone(cup, true); },
                       [](const Vec &p) { return p.y < 1; }),
              0.125f, 0.01f);
  // A frustum: the volume below half height of radii 2 (low) and 1 (high), height 3.
  Cone frustum(2, 1, 3, Vec(), Vec(0, 1, 0));
  auto frustum_volume = [](Flt r0, Flt r1, Flt h) { return Pi * h / 3 * (r0 * r0 + r0 * r1 + r1 * r1); };
  Flt below = frustum_volume(2, 1.5f, 1.5f) / frustum_volume(2, 1, 3);
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInCone(frustum, true); },
                       [](const Vec &p) { return p.y < 1.5f; }),
              below, 0.01f);
  // Its surface: the discs by area, the wall by slant area.
  Flt slant = std::sqrt(9.0f + 1), total = frustum.area();
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInCone(frustum, false); },
                       [](const Vec &p) { return Abs(p.y) < 1e-5f; }),
              4 * Pi / total, 0.01f);
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInCone(frustum, false); },
                       [](const Vec &p) { return p.y > 1e-5f && p.y < 3 - 1e-5f; }),
              Pi * (2 + 1) * slant / total, 0.01f);
  // Capsule: the cylinder's share of the volume.
  Capsule capsule(1, 6, Vec(), Vec(0, 1, 0));
  Flt cylinder = Pi * 4, caps = 4.0f / 3 * Pi;
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInCapsule(capsule, true); },
                       [](const Vec &p) { return Abs(p.y) <= 2; }),
              cylinder / (cylinder + caps), 0.01f);
  // Triangle outline by length: a 3-4-5 triangle puts 5/12 on its long edge.
  Tri tri(Vec(0, 0, 0), Vec(4, 0, 0), Vec(0, 3, 0));
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInTri(tri, false); },
                       [](const Vec &p) { return p.x > 1e-4f && p.y > 1e-4f; }),
              5.0f / 12, 0.01f);
  // Quad by area: the larger triangle of the split gets its share.
  Quad quad(Vec(0, 0, 0), Vec(3, 0, 0), Vec(3, 1, 0), Vec(0, 3, 0));
  Flt a0 = Tri(quad.p0, quad.p1, quad.p3).area(), a1 = Tri(quad.p1, quad.p2, quad.p3).area();
  EXPECT_NEAR(fraction([&](RandomGenerator &r) { return r.pointInQuad(quad, true); },
                       [](const Vec &p) { return p.x + p.y < 3; }),
              a0 / (a0 + a1), 0.01f);
}

TEST(RandomPoints, ConeHeightFractions) {
  Vec up(0, 0, 1);
  // Equal radii: the height is the first draw itself.
  Cone even(1, 1, 4, Vec(0, 0, 10), up);
  // No low tip: f = 1 - cbrt(u).
  Cone point_up(1, 0, 4, Vec(0, 0, 10), up);
  for (UInt k = 0; k < 50; ++k) {
    RandomGenerator r = Seeded(k), copy = r;
    Flt u = copy.unitFloat();
    EXPECT_NEAR(r.pointInCone(even, true).z, 10 + u * 4, 1e-5f);
    r = Seeded(k);
    EXPECT_NEAR(r.pointInCone(point_up, true).z, 10 + (1 - std::cbrt(u)) * 4, 1e-5f);
  }
}
}  // namespace
}  // namespace Ko
