// Scene queries through the physics object and actors: overlaps, rays and sweeps with their
// filters, and what a hit record holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/memory.h"
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace Ko {
namespace {
using namespace Platform;

constexpr Flt kPi = 3.14159265f;

struct Cuts : PhysCutsCallback {
  Bool hit(ActorInfo &info) override {
    actors.push_back(info.actor);
    groups.push_back(info.group);
    return more;
  }
  std::vector<KitRigidActor *> actors;
  std::vector<UInt> groups;
  Bool more = true;
};

struct Hits : PhysHitCallback {
  Bool hit(PhysHit &h) override {
    hits.push_back(h);
    return more;
  }
  std::vector<PhysHit> hits;
  Bool more = true;
};

Vec Unit(Vec v) {
  v.normalize();
  return v;
}

void ExpectNear(const Vec &a, const Vec &b, Flt tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class PhysicsQueryTest : public Test::MeshPhysicsTest {
 protected:
  // A static 2 m cube in the group.
  static void StaticBox(Actor &a, const Vec &centre, Int group) {
    a.create(Box(centre - Vec(1), centre + Vec(1)), 0);
    a.group(group);
  }
};

TEST_F(PhysicsQueryTest, AMaskOfZeroFindsNothingThatAFullMaskFinds) {
  Actor box;
  StaticBox(box, Vec(), 3);
  Cuts cuts;
  Hits hits;
  PhysHit hit;
  Physics.cuts(Ball(2, Vec()), cuts, 0);
  Physics.cuts(OBox(Box(Vec(-1), Vec(1)), Matrix(1.0f)), cuts, 0);
  Physics.sweep(Ball(0.5f, Vec(0, 5, 0)), Vec(0, -10, 0), hits, 0);
  EXPECT_FALSE(Physics.ray(Vec(0, 5, 0), Vec(0, -10, 0), &hit, 0));
  EXPECT_FALSE(Physics.ray(Vec(0, 5, 0), Vec(0, -10, 0), nullptr, 0));
  EXPECT_FALSE(box.cuts(0));
  EXPECT_TRUE(cuts.actors.empty());
  EXPECT_TRUE(hits.hits.empty());

  Physics.cuts(Ball(2, Vec()), cuts);
  EXPECT_EQ(cuts.actors.size(), 1u);
  EXPECT_TRUE(Physics.ray(Vec(0, 5, 0), Vec(0, -10, 0)));
  // Only the groups of the mask count.
  EXPECT_FALSE(Physics.ray(Vec(0, 5, 0), Vec(0, -10, 0), nullptr, ~(1u << 3)));
  EXPECT_TRUE(Physics.ray(Vec(0, 5, 0), Vec(0, -10, 0), nullptr, 1u << 3));
}

TEST_F(PhysicsQueryTest, OverlapsReportEachActorOnceAndStopWhenAsked) {
  // A tube is four boxes: four shapes of one actor inside the ball.
  Actor tube, box, far;
  tube.create(Shape(Tube(1, 2, Vec(), Vec(0, 1, 0))), 0);
  StaticBox(box, Vec(3, 0, 0), 4);
  StaticBox(far, Vec(20, 0, 0), 4);
  ASSERT_EQ(tube.actor->getNbShapes(), 4);

  Cuts all;
  Physics.cuts(Ball(3, Vec()), all);
  ASSERT_EQ(all.actors.size(), 2u);
  EXPECT_NE(all.actors[0], all.actors[1]);
  for (KitRigidActor *a : all.actors) EXPECT_TRUE(a == tube.actor || a == box.actor);

  Cuts first;
  first.more = false;
  Physics.cuts(Ball(3, Vec()), first);
  EXPECT_EQ(first.actors.size(), 1u);

  Cuts groups;
  Physics.cuts(Ball(3, Vec()), groups, 1u << 4);
  ASSERT_EQ(groups.actors.size(), 1u);
  EXPECT_EQ(groups.actors[0], box.actor);
  EXPECT_EQ(groups.groups[0], 4u);
}

TEST_F(PhysicsQueryTest, AnOrientedBoxOverlapsWhereItsMatrixPutsIt) {
  Actor box;
  StaticBox(box, Vec(0, 0, 3), 0);
  // A long thin box along x misses the cube beside it; turned to lie along z it reaches it.
  Box thin(Vec(-3, -0.1f, -0.1f), Vec(3, 0.1f, 0.1f));
  Cuts along_x, along_z, moved;
  Physics.cuts(OBox(thin, Matrix(1.0f)), along_x);
  Matrix3 turn;
  turn.setRotateY(kPi / 2);
  Physics.cuts(OBox(thin, Matrix(turn, Vec())), along_z);
  // The local centre goes through the whole matrix.
  Physics.cuts(OBox(Box(Vec(-0.5f), Vec(0.5f)) , Matrix(Matrix3(1.0f), Vec(0, 0, 3))), moved);
  EXPECT_TRUE(along_x.actors.empty());
  EXPECT_EQ(along_z.actors.size(), 1u);
  EXPECT_EQ(moved.actors.size(), 1u);
}

TEST_F(PhysicsQueryTest, RaysWithAndWithoutARecord) {
  Actor box, ball;
  StaticBox(box, Vec(0, 0, 0), 1);
  ball.create(Ball(0.5f, Vec(0, 0, 5)), 0);
  ball.group(2);

  PhysHit hit;
  ASSERT_TRUE(Physics.ray(Vec(-10, 0, 0), Vec(20, 0, 0), &hit));
  EXPECT_EQ(hit.actor, box.actor);
  EXPECT_EQ(hit.group, 1u);
  EXPECT_FALSE(hit.dynamic);
  EXPECT_NEAR(hit.dist, 9, 1e-3f);
  EXPECT_NEAR(hit.frac, 9.0f / 20, 1e-4f);
  ExpectNear(hit.pos, Vec(-1, 0, 0), 1e-3f);
  ExpectNear(hit.normal, Vec(-1, 0, 0), 1e-3f);
  // Boxes and balls keep the kit's normal, and have no face.
  EXPECT_EQ(hit.faceNormal, hit.normal);
  EXPECT_EQ(hit.face, -1);

  ASSERT_TRUE(Physics.ray(Vec(0, 0, 10), Vec(0, 0, -20), &hit));
  EXPECT_EQ(hit.actor, ball.actor);  // the closest
  EXPECT_EQ(hit.faceNormal, hit.normal);
  ExpectNear(hit.normal, Vec(0, 0, 1), 1e-3f);

  // Without a record the ray still hits, and misses what lies beyond its length.
  EXPECT_TRUE(Physics.ray(Vec(-10, 0, 0), Vec(20, 0, 0)));
  EXPECT_FALSE(Physics.ray(Vec(-10, 0, 0), Vec(8, 0, 0)));
  EXPECT_FALSE(Physics.ray(Vec(-10, 0, 0), Vec(8, 0, 0), &hit));
  // Actors without the query flag are not seen.
  box.ray(false);
  EXPECT_FALSE(Physics.ray(Vec(-10, 0, 0), Vec(20, 0, 0)));
}

// Rays against a turned box, a ball, a tilted capsule and a scaled, turned hull in one scene,
// checked against the shapes' exact distance functions: where each ray first enters a shape, and
// that it enters none it misses, whatever its length and whichever shape the kit tests first.
TEST_F(PhysicsQueryTest, RaysMeetBoxesBallsCapsulesAndHullsWhereTheyLie) {
  using Distance = std::function<Flt(const Vec &)>;
  auto box_distance = [](const Matrix3 &axes, const Vec &at, const Vec &half) -> Distance {
    return [=](const Vec &p) {
      const Vec d = p - at;
      const Vec q(std::fabs(Dot(d, axes.x)) - half.x, std::fabs(Dot(d, axes.y)) - half.y,
                  std::fabs(Dot(d, axes.z)) - half.z);
      const Vec out(std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f));
      return out.length() + std::min(std::max({q.x, q.y, q.z}), 0.0f);
    };
  };
  Matrix3 box_axes, hull_axes;
  box_axes.setRotate(Unit(Vec(1, 2, 3)), 0.87f);
  hull_axes.setRotate(Unit(Vec(-2, 1, 1)), 2.1f);
  const Vec half(1, 0.5f, 2), hull_scale(0.8f, 1.3f, 0.6f);
  const Vec box_at(3, 1, -2), ball_at(0, 2, 1.5f), capsule_at(-2, 0, 0), hull_at(1, -3, 3);
  const Vec capsule_up = Unit(Vec(1, 1, 0.3f));
  const Flt ball_r = 1.2f, capsule_r = 0.5f, capsule_h = 3;
  Actor box, ball, capsule, hull;
  box.create(Shape(OBox(Box(-half, half), Matrix(box_axes, box_at))), 0);
  ball.create(Ball(ball_r, ball_at), 0);
  capsule.create(Capsule(capsule_r, capsule_h, capsule_at, capsule_up), 0);
  MeshBase *cube = Fixture::Cube();
  PhysPart part;
  ASSERT_TRUE(part.createConvex(*cube, 1));
  MeshBaseServices.free(cube);
  hull.create(part, 0, hull_scale);
  hull.matrix(Matrix(hull_axes, hull_at));

  const Distance distances[] = {
      box_distance(box_axes, box_at, half),
      [&](const Vec &p) { return (p - ball_at).length() - ball_r; },
      [&](const Vec &p) {
        const Flt reach = capsule_h / 2 - capsule_r;
        const Flt along = std::clamp(Dot(p - capsule_at, capsule_up), -reach, reach);
        return (p - (capsule_at + capsule_up * along)).length() - capsule_r;
      },
      box_distance(hull_axes, hull_at, hull_scale),
  };
  const Actor *actors[] = {&box, &ball, &capsule, &hull};
  const Vec centres[] = {box_at, ball_at, capsule_at, hull_at};

  // Where the ray first enters the solid: 1, a miss: 0, grazing: -1. A convex solid's distance
  // function is convex along a line.
  auto entry = [](const Distance &f, const Vec &from, const Vec &dir, Flt length, Flt &t) {
    Flt lo = 0, hi = length;
    for (Int i = 0; i < 200; ++i) {
      const Flt a = lo + (hi - lo) * 0.382f, b = lo + (hi - lo) * 0.618f;
      if (f(from + dir * a) < f(from + dir * b)) {
        hi = b;
      } else {
        lo = a;
      }
    }
    const Flt deepest = (lo + hi) / 2, depth = f(from + dir * deepest);
    if (depth > -1e-3f) return depth < 1e-3f ? -1 : 0;
    lo = 0, hi = deepest;
    for (Int i = 0; i < 60; ++i) {
      const Flt mid = (lo + hi) / 2;
      if (f(from + dir * mid) > 0) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    t = (lo + hi) / 2;
    return 1;
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<Flt> unit(-1, 1);
  Int hits = 0, misses = 0;
  for (Int aim = 0; aim < 4; ++aim)
    for (Int n = 0; n < 100; ++n) {
      const Vec from = centres[aim] + Unit(Vec(unit(rng), unit(rng), unit(rng))) * 7;
      const Vec dir = Unit(centres[aim] + Vec(unit(rng), unit(rng), unit(rng)) * 2.2f - from);
      SCOPED_TRACE(testing::Message() << "aim " << aim << " ray " << n);
      Flt nearest = 1e30f;
      Int shape = -1;
      Bool skip = false;
      for (Int k = 0; k < 4; ++k) {
        skip |= distances[k](from) < 1e-2f;  // starts inside
        Flt t = 0;
        const Int found = entry(distances[k], from, dir, 20, t);
        skip |= found < 0;
        if (found > 0 && t < nearest) nearest = t, shape = k;
      }
      if (skip) continue;
      for (const Flt length : {nearest + 0.01f, 20.0f, 1000.0f}) {
        if (shape < 0 && length < 20) continue;
        PhysHit hit;
        const Bool met = Physics.ray(from, dir * length, &hit);
        EXPECT_EQ(met, shape >= 0) << length;
        if (!met || shape < 0) continue;
        EXPECT_EQ(hit.actor, actors[shape]->actor) << length;
        EXPECT_NEAR(hit.dist, nearest, 1e-3f) << length;
        ExpectNear(hit.pos, from + dir * nearest, 1e-3f);
        // Along the true normal the surface falls behind at the pace of the step, near an edge too.
        EXPECT_NEAR(hit.normal.length(), 1, 1e-5f);
        EXPECT_NEAR(distances[shape](hit.pos + hit.normal * 0.1f), 0.1f, 1e-4f) << length;
      }
      ++(shape >= 0 ? hits : misses);
    }
  // Enough of both to tell.
  EXPECT_GT(hits, 120) << misses;
  EXPECT_GT(misses, 120) << hits;

  // A ray that starts inside a shape meets it at once, facing back along the ray.
  for (Int k = 0; k < 4; ++k) {
    PhysHit hit;
    ASSERT_TRUE(Physics.ray(centres[k], Vec(0, 0, 30), &hit)) << k;
    EXPECT_EQ(hit.actor, actors[k]->actor) << k;
    EXPECT_EQ(hit.dist, 0) << k;
    ExpectNear(hit.pos, centres[k]);
    ExpectNear(hit.normal, Vec(0, 0, -1));
  }
}

// Rays that graze a ball far from their start, head-on ones and ones that just miss, against
// the root worked out in long doubles from the same float inputs: the hit keeps the precision of
// the floats it is reported in, whatever the distance.
TEST_F(PhysicsQueryTest, AFarBallIsMetWhereALongDoubleRootPutsIt) {
  using Real = long double;
  const KitVec from{0.75f, -0.5f, 1.25f};
  const Vec along = Unit(Vec(1, 0.3f, -0.2f)), across = Unit(Cross(along, Vec(0, 1, 0)));
  const KitVec dir{along.x, along.y, along.z};
  const Flt r = 1;
  for (const Flt distance : {24.0f, 2400.0f}) {
    for (const Flt offset : {0.0f, 0.5f, 0.999f, 0.9995f, 1.0005f}) {
      SCOPED_TRACE(testing::Message() << distance << " m, " << offset << " of the radius off the centre");
      const Vec centre = Vec(from.x, from.y, from.z) + along * distance + across * (offset * r);
      Actor ball;
      ball.create(Ball(r, centre), 0);
      // The exact root of |o + t d|^2 = r^2 for the floats as given.
      const Real o[3] = {Real(from.x) - centre.x, Real(from.y) - centre.y, Real(from.z) - centre.z};
      const Real d[3] = {dir.x, dir.y, dir.z};
      Real a = 0, b = 0, c = -Real(r) * r;
      for (Int i = 0; i < 3; ++i) a += d[i] * d[i], b += o[i] * d[i], c += o[i] * o[i];
      const Real disc = b * b - a * c;
      KitRaycastHit hit;
      const Bool met = Physx.scene->raycast(from, dir, 2 * distance, hit);
      ASSERT_EQ(met, disc >= 0) << Flt(disc);
      if (!met) continue;
      const Real t = (-b - std::sqrt(disc)) / a;
      // A few units in the last place of the numbers reported.
      const Flt tolerance = distance * 5e-7f;
      EXPECT_NEAR(hit.distance, Flt(t), tolerance);
      EXPECT_NEAR(hit.position.x, Flt(from.x + t * d[0]), tolerance);
      EXPECT_NEAR(hit.position.y, Flt(from.y + t * d[1]), tolerance);
      EXPECT_NEAR(hit.position.z, Flt(from.z + t * d[2]), tolerance);
      const Vec normal(hit.normal.x, hit.normal.y, hit.normal.z);
      EXPECT_NEAR(normal.length(), 1, 1e-5f);
      EXPECT_LT(Dot(normal, along), 0);
    }
  }
}

TEST_F(PhysicsQueryTest, AZeroLengthRayHitsWhatHoldsItsStartWithFractionZero) {
  Actor box;
  StaticBox(box, Vec(), 0);
  PhysHit hit;
  hit.frac = 7;
  ASSERT_TRUE(Physics.ray(Vec(0.5f, 0, 0), Vec(), &hit));
  EXPECT_EQ(hit.actor, box.actor);
  EXPECT_EQ(hit.frac, 0);
  EXPECT_EQ(hit.dist, 0);
  EXPECT_TRUE(Physics.ray(Vec(0.5f, 0, 0), Vec()));
  EXPECT_FALSE(Physics.ray(Vec(5, 0, 0), Vec(), &hit));
}

// A static triangle-mesh actor: triangle 0 has no area and cooking drops it, so the kit's
// triangles are the source's 1 and 2. Source triangle 2 is a slope wound to face down.
void SlopeMesh(Actor &actor, Byte cooking, const Vec &scale, const Matrix &pose) {
  MeshBase *m = Fixture::New({Vec(0, 0, -1), Vec(0, 0, 1), Vec(1, 1, 0), Vec(-5, -1, -5), Vec(-5, -1, 5), Vec(5, -1, 5)},
                             {VecI(0, 0, 1), VecI(3, 4, 5), VecI(0, 2, 1)});
  PhysPart part;
  part.createMesh(*m, cooking);
  MeshBaseServices.free(m);
  actor.create(part, 1, scale);
  actor.matrix(pose);
}

TEST_F(PhysicsQueryTest, TriangleMeshHitsGiveTheTrueTriangleNormalAndTheSourceFace) {
  const Vec scale(2, 1, 1);
  Matrix3 turn;
  turn.setRotateY(kPi / 2);
  const Matrix pose(turn, Vec(10, 0, 0));
  // Under the scale the slope's corners are (0,0,-1), (0,0,1), (2,1,0): a ray down at x 0.5,
  // z 0 meets it at y 0.25. Its stored winding faces down-slope, (1, -2, 0) / sqrt(5).
  const Vec local(0.5f, 0.25f, 0), true_normal = Vec(1, -2, 0) / std::sqrt(5.0f);
  const Vec at = local * pose, expected = true_normal * turn;
  struct Case {
    Byte cooking;
    Int face;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}}) {
    SCOPED_TRACE(int(c.cooking));
    Actor mesh;
    SlopeMesh(mesh, c.cooking, scale, pose);
    PhysHit hit;
    ASSERT_TRUE(Physics.ray(at + Vec(0, 5, 0), Vec(0, -10, 0), &hit));
    EXPECT_EQ(hit.actor, mesh.actor);
    EXPECT_EQ(hit.face, c.face);
    ExpectNear(hit.pos, at, 1e-3f);
    ExpectNear(hit.faceNormal, expected, 1e-4f);
    // The kit's normal faces the ray; the unscaled slope's would be (-1, 1, 0) / sqrt(2).
    ExpectNear(hit.normal, -expected, 1e-4f);
  }
}

TEST_F(PhysicsQueryTest, SweepsReportEveryTriangleUntilTheCallbackStops) {
  // Two triangles of a floor quad, both under the ball's path.
  MeshBase *m = Fixture::New({Vec(-5, 0, -5), Vec(5, 0, -5), Vec(5, 0, 5), Vec(-5, 0, 5)}, {}, {VecI4(0, 3, 2, 1)});
  PhysPart part;
  part.createMesh(*m, 1);
  MeshBaseServices.free(m);
  Actor floor;
  floor.create(part, 1);
  floor.group(5);

  Hits hits;
  // Straight down onto the diagonal where both triangles meet.
  Physics.sweep(Ball(0.5f, Vec(0, 3, 0)), Vec(0, -4, 0), hits);
  ASSERT_GE(hits.hits.size(), 2u);
  std::vector<Int> faces;
  for (const PhysHit &h : hits.hits) {
    EXPECT_EQ(h.actor, floor.actor);
    EXPECT_EQ(h.group, 5u);
    EXPECT_NEAR(h.dist, 2.5f, 2e-2f);
    EXPECT_NEAR(h.frac, h.dist / 4, 1e-5f);
    EXPECT_NEAR(h.normal.y, 1, 1e-3f);
    ExpectNear(h.faceNormal, Vec(0, 1, 0), 1e-4f);
    faces.push_back(h.face);
  }
  EXPECT_NE(std::find(faces.begin(), faces.end(), 0), faces.end());
  EXPECT_NE(std::find(faces.begin(), faces.end(), 1), faces.end());

  Hits first;
  first.more = false;
  Physics.sweep(Ball(0.5f, Vec(0, 3, 0)), Vec(0, -4, 0), first);
  EXPECT_EQ(first.hits.size(), 1u);

  // A capsule standing on the floor's axis: its bottom reaches the floor after 1 m.
  Hits capsule;
  Physics.sweep(Capsule(0.5f, 2, Vec(2, 2, 2), Vec(0, 1, 0)), Vec(0, -3, 0), capsule);
  ASSERT_FALSE(capsule.hits.empty());
  EXPECT_NEAR(capsule.hits[0].dist, 1, 2e-2f);
  EXPECT_NEAR(capsule.hits[0].pos.y, 0, 2e-2f);
  // Missed when the sweep is too short, and by a mask without the floor's group.
  Hits short_sweep, other_group;
  Physics.sweep(Ball(0.5f, Vec(0, 3, 0)), Vec(0, -1, 0), short_sweep);
  Physics.sweep(Ball(0.5f, Vec(0, 3, 0)), Vec(0, -4, 0), other_group, 1u << 6);
  EXPECT_TRUE(short_sweep.hits.empty());
  EXPECT_TRUE(other_group.hits.empty());
}

// The kit's sweep asking for the nearest hit only: the first shape on the path is the block,
// the meshes' scale counts, and a mask leaves shapes out.
TEST_F(PhysicsQueryTest, ANearestHitSweepStopsAtTheFirstShapeOnItsPath) {
  // A raised floor quad at local height 1, scaled to 30 x 5 m at height 2.
  MeshBase *m = Fixture::New({Vec(-5, 1, -5), Vec(5, 1, -5), Vec(5, 1, 5), Vec(-5, 1, 5)}, {}, {VecI4(0, 3, 2, 1)});
  PhysPart part;
  part.createMesh(*m, 1);
  MeshBaseServices.free(m);
  Actor floor, near_box, far_box;
  floor.create(part, 1, Vec(3, 2, 0.5f));
  floor.group(5);
  near_box.create(Box(Vec(-6, 3, -1), Vec(-5, 4, 1)), 0);
  near_box.group(3);
  far_box.create(Box(Vec(5, 3, -1), Vec(6, 4, 1)), 0);
  far_box.group(4);

  struct Case {
    const char *name;
    Vec from, dir;
    UInt mask;
    const Actor *block;
    Flt dist;
  };
  const Case cases[] = {
      {"onto the floor beyond its unscaled side", Vec(12, 10, 0), Vec(0, -1, 0), ~0u, &floor, 7.5f},
      {"past the floor's scaled side", Vec(0, 10, 4), Vec(0, -1, 0), ~0u, nullptr, 0},
      {"the nearer box of two", Vec(-20, 3.5f, 0), Vec(1, 0, 0), ~0u, &near_box, 13.5f},
      {"the farther box when the mask leaves the nearer out", Vec(-20, 3.5f, 0), Vec(1, 0, 0), 1u << 4, &far_box,
       24.5f},
      {"from the other side", Vec(20, 3.5f, 0), Vec(-1, 0, 0), ~0u, &far_box, 13.5f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KitTransform pose;
    pose.p = ToKit(c.from);
    KitQueryFilterData filter;
    filter.data.word0 = c.mask;
    KitHitBuffer<KitSweepHit> hits;
    Physics.lock.enterRead();
    const Bool met =
        Physx.scene->sweep(KitGeometry::Sphere(0.5f), pose, ToKit(c.dir), 30, hits, KIT_HIT_DEFAULT, filter);
    Physics.lock.leaveRead();
    EXPECT_EQ(met, c.block != nullptr);
    EXPECT_EQ(hits.hasBlock, c.block != nullptr);
    if (!c.block || !hits.hasBlock) continue;
    EXPECT_EQ(hits.block.actor, c.block->actor);
    EXPECT_NEAR(hits.block.distance, c.dist, 2e-2f);
    EXPECT_EQ(hits.nbTouches, 0u);
  }
  // Every triangle of the scaled floor under the ball is still reported to a caller that wants them all.
  Hits all;
  Physics.sweep(Ball(0.5f, Vec(0, 10, 0)), Vec(0, -10, 0), all, 1u << 5);
  ASSERT_GE(all.hits.size(), 2u);
  for (const PhysHit &h : all.hits) {
    EXPECT_NEAR(h.dist, 7.5f, 2e-2f);
    ExpectNear(h.faceNormal, Vec(0, 1, 0));
  }
}

// Where a ball or capsule swept from `from` along the unit `dir` first touches a box (centre,
// half extents, `back` taking the world into its axes), or with a `rounded` radius the upright
// capsule of that radius filling the box's height, found by long-double bisection on the
// distance between the cast's axis and the target: -1 when it never does within `length`.
long double FirstTouch(const Vec &centre, const Vec &half, const Matrix3 &back, Flt rounded, Flt radius,
                       Flt axis_half, const Vec &axis, const Vec &from, const Vec &dir, Flt length) {
  auto local = [&](long double x, long double y, long double z, long double out[3]) {
    x -= centre.x, y -= centre.y, z -= centre.z;
    out[0] = x * back.x.x + y * back.y.x + z * back.z.x;
    out[1] = x * back.x.y + y * back.y.y + z * back.z.y;
    out[2] = x * back.x.z + y * back.y.z + z * back.z.z;
  };
  auto gap = [&](long double t) {
    long double best = 1e30L;
    // The axis sampled densely; the box's distance is exact for each point.
    for (int k = 0; k <= 400; ++k) {
      const long double u = axis_half * (2.0L * k / 400 - 1);
      long double p[3];
      local(from.x + dir.x * t + axis.x * u, from.y + dir.y * t + axis.y * u, from.z + dir.z * t + axis.z * u, p);
      const long double h[3] = {rounded > 0 ? 0 : half.x, half.y - rounded, rounded > 0 ? 0 : half.z};
      long double d2 = 0;
      for (int i = 0; i < 3; ++i) {
        const long double out = std::fabs(p[i]) - h[i];
        if (out > 0) d2 += out * out;
      }
      best = std::min(best, std::sqrt(d2) - rounded);
    }
    return best - radius;
  };
  long double hit = -1;
  for (int k = 0; k <= 2000 && hit < 0; ++k)
    if (gap(length * k / 2000.0L) <= 0) hit = length * k / 2000.0L;
  if (hit <= 0) return hit;
  long double lo = hit - length / 2000.0L, hi = hit;
  for (int i = 0; i < 60; ++i) (gap((lo + hi) / 2) <= 0 ? hi : lo) = (lo + hi) / 2;
  return hi;
}

// Balls and upright capsules swept onto boxes, straight and turned, onto faces, edges and
// corners, and onto other upright capsules, against the long-double reference; a start
// touching a box hits at once when moving into it and not at all when moving away; capsules
// lying across a turned box or an upright capsule still meet them.
TEST_F(PhysicsQueryTest, BallsAndCapsulesSweptOntoBoxesAndCapsulesTouchWhereTheyFirstMeet) {
  struct Case {
    const char *name;
    Vec centre, half;
    Flt turn;
    Flt radius, height;  // a height of 0 sweeps a ball
    Vec from, move;
    Vec axis = Vec(0, 1, 0);
    Flt tolerance = 2e-3f;
    Flt rounded = 0;  // the target is an upright capsule of this radius
  };
  const Case cases[] = {
      {"a ball onto a face", Vec(0, 0, 0), Vec(1, 0.5f, 1), 0, 0.5f, 0, Vec(0.3f, 3, 0.2f), Vec(0, -4, 0)},
      {"a ball onto an edge", Vec(0, 0, 0), Vec(1, 0.5f, 1), 0, 0.5f, 0, Vec(1.3f, 3, 0), Vec(0, -4, 0)},
      {"a ball onto a corner", Vec(0, 0, 0), Vec(1, 0.5f, 1), 0, 0.5f, 0, Vec(1.25f, 2, 1.3f), Vec(-0.3f, -3, -0.2f)},
      {"a ball slanting onto a turned box", Vec(2, 0, 1), Vec(1, 0.5f, 2), 0.5f, 0.3f, 0, Vec(-2, 2, 1), Vec(5, -2, 0.5f)},
      {"a capsule onto a floor tile", Vec(0, -0.05f, 0), Vec(1, 0.05f, 1), 0, 0.3f, 1.8f, Vec(0.4f, 1.2f, -0.3f),
       Vec(0, -1, 0)},
      {"a capsule walking into a wall", Vec(3, 1.5f, 0), Vec(0.1f, 1.5f, 2), 0, 0.3f, 1.8f, Vec(0, 0.9f, 0.5f),
       Vec(4, 0, 0)},
      {"a capsule onto a turned tile's corner", Vec(0, -0.05f, 0), Vec(1, 0.05f, 1), 0.7f, 0.3f, 1.8f,
       Vec(1.45f, 1.5f, 0.2f), Vec(-0.2f, -1.5f, 0)},
      {"a capsule onto a wall's top edge", Vec(3, 1, 0), Vec(0.1f, 1, 2), 0, 0.3f, 1.8f, Vec(3.35f, 4, 0), Vec(0, -2, 0)},
      {"a ball starting on a face and pressing into it", Vec(0, 0, 0), Vec(1, 0.5f, 1), 0, 0.5f, 0,
       Vec(0.2f, 1.0005f, 0), Vec(0, -1, 0)},
      {"a capsule lying across a turned box", Vec(0, 0, 0), Vec(1, 0.5f, 1), 0.5f, 0.3f, 1.8f, Vec(0.2f, 3, 0.1f),
       Vec(0, -4, 0), Vec(1, 0, 0), 2e-2f},
      {"a capsule walking into another", Vec(2, 0.9f, 0.2f), Vec(0.3f, 0.9f, 0.3f), 0, 0.3f, 1.8f, Vec(0, 0.9f, 0),
       Vec(3, 0, 0), Vec(0, 1, 0), 2e-3f, 0.3f},
      {"a taller capsule glancing off another", Vec(2, 0.9f, 0.5f), Vec(0.25f, 0.9f, 0.25f), 0, 0.3f, 2.2f,
       Vec(0, 1.3f, 0), Vec(3, 0.2f, 0.3f), Vec(0, 1, 0), 2e-3f, 0.25f},
      {"a ball dropping onto a capsule's cap", Vec(0, 0.9f, 0), Vec(0.3f, 0.9f, 0.3f), 0, 0.2f, 0, Vec(0.1f, 3, 0.05f),
       Vec(0, -3, 0), Vec(0, 1, 0), 2e-3f, 0.3f},
      {"a capsule lying across an upright one", Vec(0, 0.9f, 0), Vec(0.3f, 0.9f, 0.3f), 0, 0.2f, 1, Vec(-1, 1, 0.1f),
       Vec(2, 0, 0), Vec(0, 0, 1), 2e-3f, 0.3f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Matrix3 turn, back;
    turn.setRotateY(c.turn);
    back.setRotateY(-c.turn);
    Actor box;
    if (c.rounded > 0) {
      box.create(Capsule(c.rounded, 2 * c.half.y, c.centre, Vec(0, 1, 0)), 0);
    } else {
      box.create(Box(-c.half, c.half), 0);
      box.matrix(Matrix(turn, c.centre));
    }
    Hits hits;
    const Flt length = c.move.length();
    const Vec dir = Unit(c.move);
    if (c.height > 0) {
      Physics.sweep(Capsule(c.radius, c.height, c.from, c.axis), c.move, hits);
    } else {
      Physics.sweep(Ball(c.radius, c.from), c.move, hits);
    }
    const long double want = FirstTouch(c.centre, c.half, back, c.rounded, c.radius,
                                        c.height > 0 ? c.height / 2 - c.radius : 0, c.axis, c.from, dir, length);
    ASSERT_GE(want, 0);
    ASSERT_EQ(hits.hits.size(), 1u);
    const PhysHit &h = hits.hits[0];
    EXPECT_NEAR(h.dist, Flt(want), c.tolerance);
    EXPECT_NEAR(h.frac, h.dist / length, 1e-5f);
    // The contact lies on the box's surface, and the normal leaves it towards the cast.
    EXPECT_LT(Dot(h.normal, dir), 0);
    EXPECT_NEAR(h.normal.length(), 1, 1e-4f);
    Vec local = h.pos - c.centre;
    local *= back;
    const Flt outside =
        c.rounded > 0
            ? Vec(local.x, Max(Abs(local.y) - (c.half.y - c.rounded), 0.0f), local.z).length() - c.rounded
            : Max(Max(Abs(local.x) - c.half.x, Abs(local.y) - c.half.y), Abs(local.z) - c.half.z);
    EXPECT_NEAR(outside, 0, 1e-4f);
    box.del();
  }
  // Touching a face, or another capsule's side, and moving along it or away from it meets nothing.
  Actor box, other;
  box.create(Box(Vec(-1, -0.5f, -1), Vec(1, 0.5f, 1)), 0);
  other.create(Capsule(0.3f, 1.8f, Vec(4, 0.9f, 0), Vec(0, 1, 0)), 0);
  for (const Vec &move : {Vec(1, 0, 0), Vec(0, 1, 0), Vec(0.5f, 0.5f, 0)}) {
    Hits ball, capsule, beside;
    Physics.sweep(Ball(0.5f, Vec(0.2f, 1.0005f, 0)), move, ball);
    Physics.sweep(Capsule(0.3f, 1.8f, Vec(0.2f, 1.4002f, 0), Vec(0, 1, 0)), move, capsule);
    Physics.sweep(Capsule(0.3f, 1.8f, Vec(4, 0.9f, 0.6005f), Vec(0, 1, 0)), Vec(move.z, move.y, move.x), beside);
    EXPECT_TRUE(ball.hits.empty());
    EXPECT_TRUE(capsule.hits.empty());
    EXPECT_TRUE(beside.hits.empty());
  }
}

// A ball (height 0) or a capsule as the game makes them; a capsule's height holds both caps.
struct Round {
  Flt radius, height;
  Vec pos, up = Vec(0, 1, 0);
};

// The distance between two rounds' cores in long doubles, the first shifted by `shift` when
// given, from the nearest point of the second's core to each point of the first's, searched for
// by thirds (the distance is convex along it); the nearest points in `pa` and `pb` when asked.
long double CoreGap(const Round &a, const Round &b, const long double *shift = nullptr, long double *pa = nullptr,
                    long double *pb = nullptr) {
  auto unit = [](const Vec &v, long double out[3]) {
    const long double n = std::sqrt((long double)v.x * v.x + (long double)v.y * v.y + (long double)v.z * v.z);
    out[0] = v.x / n, out[1] = v.y / n, out[2] = v.z / n;
  };
  long double ua[3], ub[3];
  unit(a.up, ua);
  unit(b.up, ub);
  const long double ha = a.height > 0 ? a.height / 2.0L - a.radius : 0;
  const long double hb = b.height > 0 ? b.height / 2.0L - b.radius : 0;
  const long double move[3] = {shift ? shift[0] : 0, shift ? shift[1] : 0, shift ? shift[2] : 0};
  const long double at_b[3] = {b.pos.x, b.pos.y, b.pos.z};
  auto from_a = [&](long double s, long double *on_a = nullptr, long double *on_b = nullptr) {
    const long double p[3] = {a.pos.x + move[0] + ua[0] * s - b.pos.x, a.pos.y + move[1] + ua[1] * s - b.pos.y,
                              a.pos.z + move[2] + ua[2] * s - b.pos.z};
    const long double t = std::clamp(p[0] * ub[0] + p[1] * ub[1] + p[2] * ub[2], -hb, hb);
    long double d2 = 0;
    for (int i = 0; i < 3; ++i) {
      d2 += (p[i] - ub[i] * t) * (p[i] - ub[i] * t);
      if (on_a) on_a[i] = p[i] + at_b[i];
      if (on_b) on_b[i] = ub[i] * t + at_b[i];
    }
    return std::sqrt(d2);
  };
  long double lo = -ha, hi = ha;
  for (int i = 0; i < 200; ++i) {
    const long double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (from_a(m1) < from_a(m2)) hi = m2;
    else lo = m1;
  }
  return from_a((lo + hi) / 2, pa, pb);
}

// Whether the query finds the target through the game's overlaps: a ball by the scene's ball
// query, a capsule as an actor cutting others.
Bool Found(const Round &query, const Round &target) {
  Actor other;
  if (target.height > 0) other.create(Capsule(target.radius, target.height, target.pos, target.up), 0);
  else other.create(Ball(target.radius, target.pos), 0);
  if (query.height <= 0) {
    Cuts cuts;
    Physics.cuts(Ball(query.radius, query.pos), cuts);
    return !cuts.actors.empty();
  }
  Actor self;
  self.create(Capsule(query.radius, query.height, query.pos, query.up), 0);
  return self.cuts(~0u);
}

// Balls and capsules, upright, lying and tilted, against balls and capsules: each target is
// moved off along `away` to where the long-double cores lie both radii apart, then found a
// millimetre nearer and not a millimetre farther. Ends of segments, parallel and crossing axes,
// and capsules without length are where a wrong clamp or a wrong radius shows.
TEST_F(PhysicsQueryTest, BallsAndCapsulesOverlapWhereTheirCoresLieWithinBothRadii) {
  struct Case {
    const char *name;
    Round query, target;
    Vec away;
  };
  const Vec tilted = Unit(Vec(1, 1, 0)), leaning = Unit(Vec(0.3f, 1, 0.5f)), slanting = Unit(Vec(1, 0.2f, -0.4f));
  const Case cases[] = {
      {"balls", {0.4f, 0, Vec(0, 1, 0)}, {0.25f, 0, Vec(0.3f, 1, 0.1f)}, Unit(Vec(1, 0, 0.3f))},
      {"a ball beside a capsule", {0.5f, 0, Vec(0, 0.9f, 0)}, {0.3f, 1.8f, Vec(0.5f, 0.9f, 0)}, Vec(1, 0, 0)},
      {"a ball over a capsule's top", {0.2f, 0, Vec(0.1f, 1.9f, 0)}, {0.3f, 1.8f, Vec(0, 0.9f, 0)}, Vec(0, -1, 0)},
      {"a ball off a capsule's cap aslant", {0.2f, 0, Vec(0.3f, 1.7f, 0.2f)}, {0.3f, 1.8f, Vec(0, 0.9f, 0)},
       Unit(Vec(-1, -1, -0.5f))},
      {"a ball past a tilted capsule's end", {0.15f, 0, Vec(0.55f, 1.6f, 0.05f)}, {0.25f, 1.5f, Vec(0, 1, 0), tilted},
       Unit(Vec(-1, -1.2f, -0.2f))},
      {"a capsule under a ball", {0.3f, 1.8f, Vec(0, 0.9f, 0)}, {0.35f, 0, Vec(0, 2, 0.1f)}, Vec(0, 1, 0)},
      {"upright capsules side by side", {0.3f, 1.8f, Vec(0, 0.9f, 0)}, {0.25f, 1.6f, Vec(0.4f, 1, 0.1f)},
       Unit(Vec(1, 0, 0.25f))},
      {"long capsules a hair from parallel", {0.15f, 8, Vec(0.5f, 1.3f, 0), Unit(Vec(1, 3e-4f, 0))},
       {0.2f, 8, Vec(0, 1, 0), Vec(1, 0, 0)}, Vec(0, -1, 0)},
      {"upright capsules stacked", {0.3f, 1.8f, Vec(0, 0.9f, 0)}, {0.2f, 1.2f, Vec(0.05f, 2, 0), Vec(0, -1, 0)},
       Vec(0, 1, 0)},
      {"lying capsules end to end", {0.3f, 2, Vec(0, 1, 0), Vec(1, 0, 0)}, {0.2f, 1.2f, Vec(1.5f, 1, 0), Vec(1, 0, 0)},
       Vec(1, 0, 0)},
      {"lying capsules end to end, off line", {0.3f, 2, Vec(0, 1, 0), Vec(0, 0, 1)},
       {0.2f, 1.2f, Vec(0.3f, 1.1f, 1.2f), Vec(0, 0, -1)}, Vec(0, 0, 1)},
      {"lying capsules crossing", {0.2f, 2, Vec(0, 1, 0), Vec(1, 0, 0)},
       {0.15f, 1.5f, Vec(0.3f, 1.2f, 0.2f), Vec(0, 0, 1)}, Vec(0, 1, 0)},
      {"a tilted capsule by an upright one", {0.25f, 1.5f, Vec(0, 1, 0), tilted}, {0.3f, 1.8f, Vec(0.6f, 0.9f, 0.3f)},
       Unit(Vec(1, 0, 0.5f))},
      {"tilted capsules, one's end by the other's side", {0.2f, 1.4f, Vec(0, 1, 0), leaning},
       {0.3f, 2, Vec(0.9f, 1.5f, 0.4f), slanting}, Unit(Vec(0.4f, 1, 0.3f))},
      {"a capsule without length by an upright one", {0.3f, 0.6f, Vec(0.2f, 1, 0), leaning},
       {0.25f, 1.8f, Vec(0.5f, 0.9f, 0)}, Vec(1, 0, 0)},
      {"a ball by a capsule without length", {0.4f, 0, Vec(0, 1, 0)}, {0.2f, 0.4f, Vec(0.3f, 1.1f, 0), slanting},
       Unit(Vec(1, 0.5f, 0))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const long double both = (long double)c.query.radius + c.target.radius;
    auto moved = [&](long double k) {
      Round r = c.target;
      r.pos += c.away * Flt(k);
      return r;
    };
    ASSERT_LT(CoreGap(c.query, c.target), both);
    // The distance is convex along the move, so it crosses both radii once on the way out.
    long double lo = 0, hi = 8;
    ASSERT_GT(CoreGap(c.query, moved(hi)), both);
    for (int i = 0; i < 80; ++i) (CoreGap(c.query, moved((lo + hi) / 2)) <= both ? lo : hi) = (lo + hi) / 2;
    for (const long double off : {-1e-3L, 1e-3L}) {
      const Round target = moved(lo + off);
      const long double gap = CoreGap(c.query, target) - both;
      ASSERT_GT(std::fabs(gap), 3e-4L) << "off " << Flt(off);
      EXPECT_EQ(Found(c.query, target), gap < 0) << "off " << Flt(off) << ", gap " << Flt(gap);
    }
  }
  // Balls exactly touching overlap.
  EXPECT_TRUE(Found({0.5f, 0, Vec(0, 0, 0)}, {0.25f, 0, Vec(0.75f, 0, 0)}));
  EXPECT_FALSE(Found({0.5f, 0, Vec(0, 0, 0)}, {0.25f, 0, Vec(0.7501f, 0, 0)}));
}

// Where a round swept from its place along the unit `dir` first comes within both radii of the
// target, in long doubles: the cores' distance is convex along the path, so its least is found
// by thirds and the touch before it by halving. The normal runs from the target's nearest core
// point to the cast's, the point lies a radius out along it. A `t` of -1 when it never touches
// within `length`.
struct Touch {
  long double t = -1;
  Vec normal, point;
};

Touch FirstTouch(const Round &cast, const Vec &dir, Flt length, const Round &target) {
  const long double both = (long double)cast.radius + target.radius;
  auto gap = [&](long double t, long double *pa = nullptr, long double *pb = nullptr) {
    const long double shift[3] = {dir.x * t, dir.y * t, dir.z * t};
    return CoreGap(cast, target, shift, pa, pb) - both;
  };
  long double lo = 0, hi = length;
  for (int i = 0; i < 200; ++i) {
    const long double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (gap(m1) < gap(m2)) hi = m2;
    else lo = m1;
  }
  Touch touch;
  long double in = (lo + hi) / 2, out = 0;
  if (gap(in) > 0) return touch;
  for (int i = 0; i < 100; ++i) (gap((out + in) / 2) <= 0 ? in : out) = (out + in) / 2;
  long double pa[3], pb[3];
  gap(in, pa, pb);
  const long double n[3] = {pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
  const long double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  touch.t = in;
  touch.normal = Vec(Flt(n[0] / l), Flt(n[1] / l), Flt(n[2] / l));
  touch.point = Vec(Flt(pb[0] + n[0] / l * target.radius), Flt(pb[1] + n[1] / l * target.radius),
                    Flt(pb[2] + n[2] / l * target.radius));
  return touch;
}

// The hits of a round swept against a static round made for it.
std::vector<PhysHit> SweptOnto(const Round &cast, const Vec &move, const Round &target) {
  Actor other;
  if (target.height > 0) other.create(Capsule(target.radius, target.height, target.pos, target.up), 0);
  else other.create(Ball(target.radius, target.pos), 0);
  Hits hits;
  if (cast.height > 0) Physics.sweep(Capsule(cast.radius, cast.height, cast.pos, cast.up), move, hits);
  else Physics.sweep(Ball(cast.radius, cast.pos), move, hits);
  return hits.hits;
}

// Capsules swept against capsules lying every other way: crossing, skew, perpendicular, a hair
// from parallel and a hair from the other way round, grazing and passing just clear, against the
// long-double reference for the distance, the normal and the contact point. A start within a
// millimetre hits at once moving towards and not at all moving away or along; a start with the
// cores crossing hits at once, facing back along the motion.
TEST_F(PhysicsQueryTest, CapsulesSweptOntoCapsulesOfAnyTurnTouchWhereTheirCoresFirstLieBothRadiiApart) {
  struct Case {
    const char *name;
    Round cast, target;
    Vec move;
    Bool hit;
  };
  const Vec along_z(0, 0, 1), along_x(1, 0, 0), leaning = Unit(Vec(0.3f, 1, 0.5f)),
            slanting = Unit(Vec(1, 0.2f, -0.4f));
  const Round lying{0.2f, 2, Vec(0, 1, 0), along_z};
  // The cast's lower core end passes the target's end this far from both radii.
  auto by_the_end = [](Flt clear) {
    const Flt dy = std::sqrt(Sqr(0.55f + clear) - Sqr(0.3f));
    return Round{0.3f, 1.8f, Vec(-1, 0.5f + dy + 0.6f, 1.05f)};
  };
  const Round end_target{0.25f, 2, Vec(0, 0.5f, 0), along_z};
  const Case cases[] = {
      {"a lying capsule dropped across another", {0.15f, 1.6f, Vec(0.1f, 2, 0.2f), along_x}, lying, Vec(0, -2, 0), true},
      {"a leaning capsule swept past a slanting one", {0.2f, 1.4f, Vec(-1.5f, 1.2f, 0.1f), leaning},
       {0.3f, 2, Vec(0.2f, 1, 0.3f), slanting}, Vec(3, 0.1f, 0), true},
      {"an upright capsule walking into a lying one", {0.3f, 1.8f, Vec(-2, 0.9f, 0)},
       {0.25f, 2, Vec(0, 0.5f, 0.1f), along_z}, Vec(4, 0, 0), true},
      {"an upright capsule dropped on a lying one", {0.3f, 1.8f, Vec(0.1f, 3, 0.2f)},
       {0.25f, 2, Vec(0, 0.5f, 0), along_x}, Vec(0, -3, 0), true},
      {"long lying capsules a milliradian from parallel", {0.15f, 8, Vec(0.2f, 1.6f, 0), Unit(Vec(1, 1e-3f, 0))},
       {0.2f, 8, Vec(0, 1, 0), along_x}, Vec(0, -1, 0), true},
      {"long lying capsules two milliradians from the other way round",
       {0.15f, 8, Vec(0.3f, 1, 1), Unit(Vec(-1, 0, 2e-3f))}, {0.2f, 8, Vec(0, 1, 0), along_x}, Vec(0, 0, -2), true},
      {"an upright capsule grazing a lying one's end", by_the_end(-2e-3f), end_target, Vec(2, 0, 0), true},
      {"an upright capsule passing a lying one's end just clear", by_the_end(2e-3f), end_target, Vec(2, 0, 0), false},
      {"an upright capsule stopping short of a lying one", {0.3f, 1.8f, Vec(-2, 0.9f, 0)},
       {0.25f, 2, Vec(0, 0.5f, 0.1f), along_z}, Vec(1.4f, 0, 0), false},
      {"a lying capsule rising off another", {0.15f, 1.6f, Vec(0.1f, 1.5f, 0.2f), along_x}, lying, Vec(0, 2, 0), false},
      {"a ball onto a slanting capsule", {0.2f, 0, Vec(0.3f, 2.5f, 0.1f)}, {0.3f, 2, Vec(0, 1, 0), slanting},
       Vec(0, -3, 0), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Flt length = c.move.length();
    const Vec dir = Unit(c.move);
    const Touch want = FirstTouch(c.cast, dir, length, c.target);
    ASSERT_EQ(want.t >= 0, c.hit);
    ASSERT_NE(want.t, 0);
    const std::vector<PhysHit> hits = SweptOnto(c.cast, c.move, c.target);
    ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
    if (!c.hit) continue;
    const PhysHit &h = hits[0];
    EXPECT_NEAR(h.dist, Flt(want.t), 2e-5f);
    EXPECT_NEAR(h.frac, h.dist / length, 1e-6f);
    ExpectNear(h.normal, want.normal, 1e-4f);
    ExpectNear(h.pos, want.point, 1e-4f);
  }

  // Starts within a millimetre: an upright capsule's lower end half a millimetre off a lying
  // one's side, aslant (where the boxes overlap, so that every move reaches the exact test).
  const Flt off = 0.3505f / std::sqrt(2.0f);
  const Round beside{0.15f, 1.6f, Vec(off, 1 + off + 0.65f, 0.2f)};
  std::vector<PhysHit> hits = SweptOnto(beside, Vec(-1, -1, 0.3f), lying);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].dist, 0);
  ExpectNear(hits[0].normal, Unit(Vec(1, 1, 0)));
  ExpectNear(hits[0].pos, Vec(0.2f / std::sqrt(2.0f), 1 + 0.2f / std::sqrt(2.0f), 0.2f));
  for (const Vec &move : {Vec(1, 1, 0), Vec(0.05f, 0, 1), Vec(-1, 1.05f, 0), Vec(0.3f, 1, -0.2f)}) {
    SCOPED_TRACE(testing::Message() << "moving " << move.x << ", " << move.y << ", " << move.z);
    EXPECT_TRUE(SweptOnto(beside, move, lying).empty());
  }
  // Cores crossing at the start, lying across and standing in one another.
  for (const Round &inside : {Round{0.15f, 1.6f, Vec(0, 1, 0.3f), along_x}, Round{0.15f, 1.6f, Vec(0, 1, 0.3f), leaning},
                              Round{0.15f, 2, Vec(0, 1, 0.2f), along_z}}) {
    for (const Vec &move : {Vec(0, 1, 0), Vec(0, -0.5f, 0.5f)}) {
      hits = SweptOnto(inside, move, lying);
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(hits[0].dist, 0);
      ExpectNear(hits[0].normal, -Unit(move));
    }
  }
}

// An actor of one shape turned by a milliradian keeps the turn: the end of a lying 8 m capsule
// stands 3.8 mm higher, and a ray down onto it meets it there.
TEST_F(PhysicsQueryTest, AShapeTurnedByAMilliradianKeepsItsTurn) {
  const Vec up = Unit(Vec(1, 1e-3f, 0));
  Actor capsule;
  capsule.create(Capsule(0.2f, 8, Vec(0, 1, 0), up), 0);
  for (const Flt end : {-3.8f, 3.8f}) {
    PhysHit hit;
    ASSERT_TRUE(Physics.ray(Vec(end, 3, 0), Vec(0, -3, 0), &hit));
    EXPECT_NEAR(hit.pos.y, 1 + end * up.y / up.x + 0.2f, 1e-5f);
  }
}

TEST_F(PhysicsQueryTest, AnActorCutsOthersButNeverItself) {
  Actor tube, box, apart;
  tube.create(Shape(Tube(1, 2, Vec(), Vec(0, 1, 0))), 0);  // its own boxes overlap each other
  StaticBox(box, Vec(1.5f, 0, 0), 3);
  StaticBox(apart, Vec(20, 0, 0), 3);
  EXPECT_TRUE(tube.cuts(~0u));
  EXPECT_TRUE(tube.cuts(1u << 3));
  EXPECT_FALSE(tube.cuts(1u << 4));
  EXPECT_FALSE(apart.cuts(~0u));
  Actor absent;
  EXPECT_FALSE(absent.cuts(~0u));
}
TEST_F(PhysicsQueryTest, AQueryDuringAStepSeesTheWritesMadeMeanwhile) {
  Actor mover, keeper;
  mover.create(Box(Vec(-0.5f), Vec(0.5f)), 1, nullptr, true);
  mover.group(3);
  keeper.create(Box(Vec(-0.5f), Vec(0.5f)), 1, nullptr, true);
  keeper.pos(Vec(0, 0, 10)).group(3);
  for (Int frame = 0; frame < 3; ++frame) {
    Physics.startSimulation(1.0f / 60);
    const Vec to(Flt(frame + 1) * 5, 0, 0);
    mover.pos(to);
    keeper.group(frame & 1 ? 3 : 4);
    Cuts atNew, atOld, third;
    Physics.cuts(Ball(0.2f, to), atNew, 1u << 3);
    Physics.cuts(Ball(0.2f, to - Vec(5, 0, 0)), atOld, 1u << 3);
    Physics.cuts(Ball(0.2f, Vec(0, 0, 10)), third, 1u << 3);
    EXPECT_EQ(atNew.actors.size(), 1u) << frame;
    EXPECT_TRUE(atOld.actors.empty()) << frame;
    EXPECT_EQ(third.actors.size(), frame & 1 ? 1u : 0u) << frame;
    Physics.stopSimulation();
  }
}

TEST_F(PhysicsQueryTest, QueriesKeepNoBlockOfTheirOwn) {
  // The game checks at its end that every block went back; a query must not keep one alive for
  // the rest of the thread.
  struct Counted : PhysCutsCallback, PhysHitCallback {
    Bool hit(ActorInfo &) override { return ++count, true; }
    Bool hit(PhysHit &) override { return ++count, true; }
    Int count = 0;
  } counted;
  Actor box;
  StaticBox(box, Vec(), 0);
  PhysHit hit;
  const Int before = MemBlocks();
  Physics.cuts(Ball(2, Vec()), counted);
  Physics.sweep(Capsule(0.5f, 2, Vec(0, 5, 0), Vec(0, 1, 0)), Vec(0, -10, 0), counted);
  EXPECT_TRUE(Physics.ray(Vec(0, 5, 0), Vec(0, -10, 0), &hit));
  EXPECT_FALSE(box.cuts(~0u));  // nothing else to cut
  EXPECT_EQ(counted.count, 2);
  EXPECT_EQ(MemBlocks(), before);
}

}  // namespace
}  // namespace Ko
