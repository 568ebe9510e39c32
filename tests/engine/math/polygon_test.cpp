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
}  // namespace
}  // namespace Ko
