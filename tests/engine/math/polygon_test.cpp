#include "engine/math/polygon.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memc.h"

namespace Ko {
namespace {
std::vector<VecD2> Hull(std::vector<VecD2> points) {
  Memc<VecD2> out;
  ConvexHull2D(out, points.data(), Int(points.size()));
  return std::vector<VecD2>(out.data(), out.data() + out.count());
}

TEST(ConvexHull2D, ClockwiseFromTheLowestLeftPointWithoutInnerOrCollinearPoints) {
  // A square with a point inside, points on its edges, and a duplicate corner.
  std::vector<VecD2> h = Hull({VecD2(2, 2), VecD2(0, 2), VecD2(1, 1), VecD2(1, 0), VecD2(0, 0), VecD2(2, 0),
                               VecD2(0, 1), VecD2(2, 2), VecD2(2, 1)});
  EXPECT_EQ(h, (std::vector<VecD2>{VecD2(0, 0), VecD2(0, 2), VecD2(2, 2), VecD2(2, 0)}));
  EXPECT_EQ(Hull({VecD2(5, 6)}), std::vector<VecD2>{VecD2(5, 6)});
  EXPECT_TRUE(Hull({}).empty());
  // Collinear points keep only the ends.
  EXPECT_EQ(Hull({VecD2(0, 0), VecD2(1, 1), VecD2(2, 2)}), (std::vector<VecD2>{VecD2(0, 0), VecD2(2, 2)}));
}

std::vector<VecD2> Clip(std::vector<VecD2> points, const PlaneD2 &plane) {
  Memc<VecD2> in, out;
  for (const VecD2 &p : points) in.add(p);
  out.add(VecD2(9, 9));  // replaced, not appended to
  ClipPoly(in, plane, out);
  return std::vector<VecD2>(out.data(), out.data() + out.count());
}

TEST(ClipPoly, KeepsTheNegativeSideStartingWithTheLastPointWhenItIsInside) {
  std::vector<VecD2> square = {VecD2(0, 0), VecD2(2, 0), VecD2(2, 2), VecD2(0, 2)};
  EXPECT_EQ(Clip(square, PlaneD2(VecD2(1, 0), VecD2(1, 0))),
            (std::vector<VecD2>{VecD2(0, 2), VecD2(0, 0), VecD2(1, 0), VecD2(1, 2)}));
  // Wholly inside: the same outline from its last point; wholly outside: nothing.
  EXPECT_EQ(Clip(square, PlaneD2(VecD2(5, 0), VecD2(1, 0))),
            (std::vector<VecD2>{VecD2(0, 2), VecD2(0, 0), VecD2(2, 0), VecD2(2, 2)}));
  EXPECT_TRUE(Clip(square, PlaneD2(VecD2(-1, 0), VecD2(1, 0))).empty());
}

TEST(ClipPoly, PointsOnTheLineCountAsOutside) {
  // Every point at distance 0: nothing is left.
  EXPECT_TRUE(Clip({VecD2(1, 0), VecD2(1, 1), VecD2(1, 2)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))).empty());
  // A corner on the line comes out only as the crossings into and out of the inside.
  EXPECT_EQ(Clip({VecD2(0, 0), VecD2(1, 1), VecD2(0, 2)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))),
            (std::vector<VecD2>{VecD2(0, 2), VecD2(0, 0), VecD2(1, 1), VecD2(1, 1)}));
  // A lone point is kept only strictly inside; an empty polygon stays empty.
  EXPECT_EQ(Clip({VecD2(0.5, 3)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))), std::vector<VecD2>{VecD2(0.5, 3)});
  EXPECT_TRUE(Clip({VecD2(1, 3)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))).empty());
  EXPECT_TRUE(Clip({}, PlaneD2(VecD2(1, 0), VecD2(1, 0))).empty());
}
}  // namespace
}  // namespace Ko
