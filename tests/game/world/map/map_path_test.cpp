#include "game/world/map/map_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/graphics/color.h"
#include "engine/graphics/draw_fixtures.h"
#include "engine/io/pak_set.h"
#include "support/file_bytes.h"
#include "../world_test_support.h"

namespace {
using namespace WorldTest;
using Ko::Flt;
using Ko::Int;
using Ko::Vec2;

class Roads : public World {};

MapPath &Road(MapPath &road, std::initializer_list<Vec2> points, Flt density = 75) {
  road.density = density;
  road.points.clear();
  for (const Vec2 &p : points) road.points.add(p);
  road.resample();
  return road;
}

// The distance from a point to the curve's straight pieces.
Flt OffCurve(const MapPath &road, const Vec2 &p) {
  Flt best = 1e30f;
  for (Int i = 1; i < road.smoothed.count(); ++i) {
    Vec2 a = road.smoothed[i - 1], b = road.smoothed[i], d = b - a;
    Flt len2 = d.x * d.x + d.y * d.y;
    Flt t = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    Flt dist = Dist(a + d * t, p);
    if (dist < best) best = dist;
  }
  return best;
}

TEST_F(Roads, CurvesLengthsAndDotsFollowTheControlPoints) {
  const struct {
    std::vector<Vec2> points;
    Flt density;
    Int smoothed;
  } cases[] = {
      {{Vec2(1, 1)}, 75, 0},                                   // one point: no curve
      {{Vec2(0, 0), Vec2(1, 0.5f), Vec2(2, 0)}, 75, 19},       // 2 x (1 + 8) + 1
      {{Vec2(0, 0), Vec2(0.01f, 0)}, 75, 10},                  // density x length below 1
      {{Vec2(0, 0), Vec2(0.02f, 0)}, 75, 10},                  // 1.5: one dot
      {{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(3, 2)}, 20, 28},
  };
  for (const auto &c : cases) {
    MapPath road;
    road.density = c.density;
    for (const Vec2 &p : c.points) road.points.add(p);
    road.resample();
    SCOPED_TRACE(road.points.count());
    ASSERT_EQ(road.smoothed.count(), c.smoothed);
    if (!c.smoothed) {
      EXPECT_EQ(road.length, 0);
      EXPECT_EQ(road.dots.count(), 0);
      continue;
    }
    Flt length = 0;
    for (Int i = 1; i < road.smoothed.count(); ++i) length += Dist(road.smoothed[i - 1], road.smoothed[i]);
    EXPECT_FLOAT_EQ(road.length, length);
    EXPECT_EQ(road.cumulative.count(), road.smoothed.count());
    EXPECT_EQ(road.cumulative.last(), 1.0f);
    const Int n = Int(c.density * road.length);
    ASSERT_EQ(road.dots.count(), n);
    if (!n) continue;
    const Vec2 start = c.points.front(), end = c.points.back();
    // The first dot lies at the end (unless it is the only one), the last at the start.
    EXPECT_LT(Dist(road.dots.last(), start), 1e-5f);
    if (n > 1) {
      EXPECT_LT(Dist(road.dots[0], end), 1e-5f);
    }
    for (const Vec2 &d : road.dots) EXPECT_LT(OffCurve(road, d), 1e-4f);
  }
}

TEST_F(Roads, TheCurvePassesThroughEveryControlPoint) {
  MapPath road;
  Road(road, {Vec2(0, 0), Vec2(1, 2), Vec2(3, 1)});
  EXPECT_EQ(road.smoothed[0], road.points[0]);
  EXPECT_EQ(road.smoothed[9], road.points[1]);
  EXPECT_EQ(road.smoothed[18], road.points[2]);
  // Catmull-Rom halfway between the middle and last point.
  Vec2 p0(0, 0), p1(1, 2), p2(3, 1), p3(3, 1);
  Vec2 half = (p1 * 2 + (p2 - p0) * 0.5f + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * 0.25f +
               (p1 * 3 - p0 - p2 * 3 + p3) * 0.125f) *
              0.5f;
  EXPECT_NEAR(road.smoothed[14].x, half.x, 1e-5f);
  EXPECT_NEAR(road.smoothed[14].y, half.y, 1e-5f);
}

// The record holds the points from the last to the first; a road read back keeps its direction,
// so a loaded map saved again writes the same bytes.
TEST_F(Roads, ASavedRoadComesBackInItsOrderAndSavesTheSameBytes) {
  MapPath road;
  Road(road, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)});
  road.water = 1;
  road.hidden = 1;
  road.density = 40;
  road.color = Ko::Color(1, 2, 3, 4);
  road.minZoom = 0.5f;
  MapPath once;
  Stream a, b;
  road.save(a.f);
  const auto first = Ko::Test::FileBytes(a.f);
  // version, four floats, two flags, the colour, the count: then the last point first
  Vec2 stored;
  std::memcpy(&stored, first.data() + 4 + 16 + 2 + 4 + 4, sizeof stored);
  EXPECT_EQ(stored, Vec2(1, 1));
  ASSERT_TRUE(once.load(a.rewind()));
  once.save(b.f);
  EXPECT_EQ(Points(once.points), Points(road.points));
  EXPECT_TRUE(Ko::Test::FileBytes(b.f) == first);
  EXPECT_EQ(once.water, 1);
  EXPECT_EQ(once.hidden, 1);
  EXPECT_EQ(once.density, 40);
  EXPECT_EQ(once.minZoom, 0.5f);
  EXPECT_EQ(once.color.b, 3);
  EXPECT_EQ(once.dots.count(), Int(40 * once.length));  // resampled
}

TEST_F(Roads, OlderVersionsLackTheirLaterFlagsAndUnknownOnesFail) {
  Stream v0;
  v0.f32(60).f32(1).f32(1).f32(50).u8(9).u8(9).u8(9).u8(9).i32(1).f32(2).f32(3);
  MapPath road;
  road.water = road.hidden = 1;
  Stream s;
  s.i32(0);
  s.f.put(Ko::Test::FileBytes(v0.f).data(), v0.f.size());
  ASSERT_TRUE(road.load(s.rewind()));
  EXPECT_EQ(road.water, 1);  // kept: version 0 has none
  EXPECT_EQ(road.density, 60);
  EXPECT_EQ(road.color.r, 9);
  EXPECT_EQ(Points(road.points), (std::vector<std::pair<float, float>>{{2, 3}}));

  MapPath kept;
  Road(kept, {Vec2(0, 0), Vec2(1, 1)});
  Stream v3;
  v3.i32(3).f32(1).f32(1).f32(1).f32(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).i32(0);
  EXPECT_FALSE(kept.load(v3.rewind()));
  EXPECT_EQ(v3.f.pos(), 4);
  EXPECT_EQ(kept.points.count(), 2);
  EXPECT_EQ(kept.density, 75);
  for (Int count : {-1, 0x7FFFFFFF}) {
    Stream bad;
    bad.i32(2).f32(1).f32(1).f32(1).f32(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).i32(count).f32(1).f32(1);
    EXPECT_FALSE(kept.load(bad.rewind())) << count;
    EXPECT_EQ(kept.points.count(), 0);
  }
}

TEST_F(Roads, AFileDensityPastAnyRoadIsHeldAtTheDotLimit) {
  for (Flt density : {1e12f, std::nanf(""), -5.0f, INFINITY}) {
    MapPath road;
  Road(road, {Vec2(0, 0), Vec2(3, 0)}, density);
    EXPECT_LE(road.dots.count(), RoadMaxDots) << density;
    EXPECT_EQ(road.dots.count(), density > 1 ? RoadMaxDots : 0) << density;
  }
  // Coincident points have no length to share out: the fractions stay 0, never 0 / 0.
  MapPath still;
  Road(still, {Vec2(1, 1), Vec2(1, 1)});
  EXPECT_EQ(still.length, 0);
  for (Flt c : still.cumulative) EXPECT_EQ(c, 0);
}

TEST_F(Roads, EndsCloserThanAQuarterHundredthLinkOnBothSides) {
  LocalMap map;
  AddRoad(map, u"a", {Vec2(0, 0), Vec2(1, 0)});
  AddRoad(map, u"b", {Vec2(1.024f, 0), Vec2(2, 0)});
  AddRoad(map, u"c", {Vec2(2.025f, 0), Vec2(3, 0)});
  AddRoad(map, u"d", {});
  for (Int i = 0; i < map.paths.count(); ++i) map.paths[i].updateLinks(map.paths);
  const MapPath &a = *map.paths.find(u"a"), &b = *map.paths.find(u"b"), &c = *map.paths.find(u"c");
  using T = std::vector<std::string>;
  EXPECT_EQ(Texts(a.startLinks), (T{"a"}));  // every road touches itself
  EXPECT_EQ(Texts(a.endLinks), (T{"b", "a"}));
  EXPECT_EQ(Texts(b.startLinks), (T{"b", "a"}));
  EXPECT_EQ(Texts(b.endLinks), (T{"b"}));  // c is 0.025 away
  EXPECT_EQ(Texts(c.startLinks), (T{"c"}));
  EXPECT_EQ(map.paths.find(u"d")->startLinks.count(), 0);
}

TEST_F(Roads, PointsArePickedByDistance) {
  MapPath road;
  Road(road, {Vec2(0, 0), Vec2(1, 0), Vec2(1, 0), Vec2(3, 0)});
  EXPECT_EQ(road.nearestPointIndex(Vec2(1.1f, 0)), 2);  // of two equal ones the higher index
  EXPECT_EQ(road.nearestPointIndex(Vec2(2, 0)), -1);
  EXPECT_FLOAT_EQ(road.distanceTo(Vec2(2.5f, 0)), 0.5f);
  EXPECT_EQ(road.nearerEnd(Vec2(1.5f, 0)), Vec2(3, 0));  // equal distance: the last
  EXPECT_FALSE(road.startIsNearer(Vec2(1.5f, 0)));
  EXPECT_EQ(MapPath().distanceTo(Vec2()), -1);
}

// The map screen's dots and the editor's lines through the batcher, on the null device.
class RoadDrawing : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    Ko::InitSRGB();
    Ko::Paks.addExeResources();  // the shader files linked into this program
    NullDrawing::SetUp();
  }
  void TearDown() override {
    NullDrawing::TearDown();
    Ko::Paks.del();
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(RoadDrawing, AHiddenRoadDrawsNothingAndAShownOneItsDotsFaded) {
  MapPath road;
  Road(road, {Vec2(0, 0), Vec2(0.5f, 0)}, 20);  // ten dots
  ASSERT_EQ(road.dots.count(), 10);
  road.hidden = 1;
  null->resetCalls();
  road.draw(Vec2(), 1);
  EXPECT_EQ(null->draws().size(), 0u);
  road.hidden = 0;
  road.draw(Vec2(), 2);
  EXPECT_GT(null->draws().size(), 0u);
  EXPECT_EQ(road.color.r, 0);  // the kind's black, over the editor's red
  // Inside the zoom range the full 165; outside it fades by the distance, faster at larger scales.
  const struct {
    Flt minZoom, scale;
    Int alpha;
  } cases[] = {{1.25f, 2, 165}, {1.25f, 1, 82}, {1.25f, 0.25f, 0}, {-0.5f, -1, 123}, {-0.5f, -3, 61}};
  for (const auto &c : cases) {
    road.minZoom = c.minZoom;
    road.draw(Vec2(), c.scale);
    EXPECT_EQ(road.color.a, c.alpha) << c.scale;
  }
}

TEST_F(RoadDrawing, TheEditorDrawsHiddenRoadsTooWithTheSelectedRoadsPoints) {
  MapPath road;
  Road(road, {Vec2(0, 0), Vec2(0.5f, 0), Vec2(1, 1)});
  road.hidden = 1;
  const size_t segments = size_t(road.smoothed.count() - 1);
  auto draws = [&](Ko::Bool selected, Int point) {
    null->resetCalls();
    road.drawEditor(Vec2(), 1, false, selected, point, -1);
    return null->draws().size();
  };
  EXPECT_EQ(draws(false, 0), segments);
  road.flash = 100;  // the pulse draws every segment once more
  EXPECT_EQ(draws(false, 0), 2 * segments);
  road.flash = 0;
  EXPECT_EQ(draws(true, -1), segments + 3);  // a square per point
  EXPECT_EQ(draws(true, 1), segments + 4);   // and the selected point's
  EXPECT_EQ(draws(true, 3), segments + 3);   // no such point
}
}  // namespace
