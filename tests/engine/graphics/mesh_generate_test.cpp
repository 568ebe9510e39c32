// Meshes built in code and the shape tessellations: counts before and after welding, placement,
// and the values their arrays get.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"
#include "engine/math/shape.h"

namespace Ko {
namespace {
// An empty mesh gives the starting value, 1e30.
Flt MinY(const MeshBase &m) {
  Flt y = 1e30f;
  for (Int i = 0; i < m.vtx.num; ++i) y = Min(y, m.vtx.pos[i].y);
  return y;
}

// Each subdivision splits a triangle into four: 20, 80, 320. Welded vertices follow as 12, 42,
// 162. The case -1 asks for the default, which gives the counts of two subdivisions.
TEST(GeneratedMeshes, SphereCountsFollowTheSubdivision) {
  struct Case {
    Int subdivision, vtxs, tris;
  } cases[] = {{0, 12, 20}, {1, 42, 80}, {-1, 162, 320}};
  for (const Case &c : cases) {
    MeshBase m;
    m.createSphere(Ball(2, Vec(1, 0, 0)), VTX_NRM, c.subdivision);
    EXPECT_EQ(m.vtx.num, c.vtxs) << c.subdivision;
    EXPECT_EQ(m.tri.num, c.tris) << c.subdivision;
    ASSERT_NE(m.vtx.nrm, nullptr);
    for (Int i = 0; i < m.vtx.num; ++i) {
      // The points added by subdividing must be pushed out to the radius; left at the middle of an
      // edge, they would lie inside the ball.
      EXPECT_NEAR(Dist(m.vtx.pos[i], Vec(1, 0, 0)), 2, 1e-5f);
      // The offset from the centre divided by the radius 2 is a unit vector, so a dot product of 1
      // means the normal points straight outwards.
      EXPECT_NEAR(Dot(m.vtx.nrm[i], (m.vtx.pos[i] - Vec(1, 0, 0)) / 2), 1, 1e-5f);
    }
    // Every triangle faces outwards.
    for (Int i = 0; i < m.tri.num; ++i) {
      const VecI &t = m.tri.ind[i];
      // Taken relative to the ball's centre, so it is also the outward direction at this triangle.
      const Vec centre = (m.vtx.pos[t.x] + m.vtx.pos[t.y] + m.vtx.pos[t.z]) / 3 - Vec(1, 0, 0);
      EXPECT_GT(Dot(GetNormal(m.vtx.pos[t.x], m.vtx.pos[t.y], m.vtx.pos[t.z]), centre), 0);
    }
  }
  MeshBase ico;
  ico.createSphere(Ball(1, Vec()), 0, 0);
  EXPECT_NEAR(Dist(ico.vtx.pos[0], Vec(0.5257311f, 0, -0.8506508f)), 0, 1e-6f);
  EXPECT_EQ(ico.tri.ind[19], VecI(7, 2, 11));
  EXPECT_EQ(ico.vtx.nrm, nullptr);
}

TEST(GeneratedMeshes, BoxCornersAndDomeRim) {
  MeshBase box;
  box.createBox(Box(Vec(-1), Vec(1)));
  ASSERT_EQ(box.vtx.num, 8);
  ASSERT_EQ(box.quad.num, 6);
  EXPECT_EQ(box.vtx.pos[0], Vec(-1, -1, -1));
  EXPECT_EQ(box.vtx.pos[7], Vec(1, 1, 1));
  EXPECT_EQ(box.vtx.pos[1], Vec(1, -1, -1));
  EXPECT_EQ(box.quad.ind[0], VecI4(3, 7, 5, 1));

  MeshBase dome;
  dome.createDome(Ball(3, Vec(0, 5, 0)), VTX_NRM, 2);
  ASSERT_GT(dome.tri.num, 0);
  // Compared exactly: the rim has to lie on the centre's height itself, not just near it, and the
  // count below relies on the same equality.
  EXPECT_EQ(MinY(dome), 5);
  Int rim = 0;
  for (Int i = 0; i < dome.vtx.num; ++i) {
    EXPECT_NEAR(Dist(dome.vtx.pos[i], Vec(0, 5, 0)), 3, 1e-5f);
    rim += dome.vtx.pos[i].y == 5;
  }
  EXPECT_GE(rim, 12);  // the equator and the points pulled up onto it
}

TEST(GeneratedMeshes, GridAndTextureCoordinates) {
  MeshBase g;
  g.createGrid(1, 1, VTX_NRM | VTX_TEX0 | VTX_COLOR);
  ASSERT_EQ(g.vtx.num, 4);
  ASSERT_EQ(g.quad.num, 1);
  EXPECT_EQ(g.quad.ind[0], VecI4(2, 3, 1, 0));
  EXPECT_EQ(g.vtx.pos[3], Vec(1, 1, 0));
  EXPECT_EQ(g.vtx.nrm[0], Vec(0, 0, -1));
  // Colour was asked for, but the grid doesn't provide it and leaves the array out.
  EXPECT_EQ(g.vtx.color, nullptr);
  // The vertex at x = 1, y = 1 gets v = 0, so v runs against y.
  EXPECT_EQ(g.vtx.tex0[3], Vec2(1, 0));

  MeshBase p(1, 0, 0, 0, MESH_NONE);
  p.vtx.pos[0] = Vec(0.25f, 0.5f, 7);
  p.texFromPos(2, 1);
  ASSERT_NE(p.vtx.tex1, nullptr);
  // u is 0.25 * 2 = 0.5.
  EXPECT_EQ(p.vtx.tex1[0], Vec2(0.5f, 0));
  p.scaleTex(Vec2(1, 1), 1);
  EXPECT_EQ(p.vtx.tex1[0], Vec2(0.5f, 0));
  p.scaleTex(Vec2(2, 3), 1);
  EXPECT_EQ(p.vtx.tex1[0], Vec2(1, 0));
  p.texFromPos(1, 3);  // no fourth set
  // Set 1 exists from the calls above, so the check is that sets 0 and 2 were not created in its
  // place.
  EXPECT_EQ(p.flag() & (VTX_TEX0 | VTX_TEX2), MESH_NONE);

  p.texMap(Plane(Vec(0, 0, 7), Vec(0, 0, 1)), 0);
  ASSERT_NE(p.vtx.tex0, nullptr);
  // The plane goes through the point's own z, so the distance within the plane is kept. Only the
  // length is compared, which leaves the choice of the plane's axes open.
  EXPECT_NEAR(p.vtx.tex0[0].length(), Vec2(0.25f, 0.5f).length(), 1e-6f);
}

TEST(ShapeMeshes, CountsWithTextureSeamsThenWelded) {
  // welded is the vertex count without texture coordinates, or -1 where it isn't checked. The
  // torus shows the difference: 13 * 13 = 169 vertices with a repeated seam row and column, 12 *
  // 12 = 144 without.
  struct Case {
    const char *name;
    Shape shape;
    Int vtxs, tris, quads, welded;
  } cases[] = {
      {"ball at 1", Shape(Ball(1, Vec())), 24, 0, 6, 8},
      {"capsule", Shape(Capsule(1, 4, Vec(), Vec(0, 1, 0))), 106, 24, 84, -1},
      {"tube", Shape(Tube(1, 2, Vec(), Vec(0, 1, 0))), 50, 20, 12, 24},
      {"torus", Shape(Torus(2, 0.5f, Vec(), Vec(0, 1, 0))), 169, 0, 144, 144},
      {"cone, no lower radius", Shape(Cone(0, 1, 2, Vec(), Vec(0, 1, 0))), 38, 22, 0, -1},
      {"box at 1", Shape(Box(Vec(-1), Vec(1))), 24, 0, 6, 8},
  };
  for (const Case &c : cases) {
    const Int resolution = c.shape.kind == SHAPE_BALL || c.shape.kind == SHAPE_BOX ? 1 : -1;
    MeshBase m;
    m.create(c.shape, VTX_TEX0, resolution);
    EXPECT_EQ(m.vtx.num, c.vtxs) << c.name;
    EXPECT_EQ(m.tri.num, c.tris) << c.name;
    EXPECT_EQ(m.quad.num, c.quads) << c.name;
    EXPECT_NE(m.vtx.tex0, nullptr) << c.name;
    if (c.welded < 0) continue;
    // The same mesh object is filled again, so this also checks that the texture coordinates of
    // the first shape are gone.
    m.create(c.shape, 0, resolution);
    EXPECT_EQ(m.vtx.num, c.welded) << c.name;
    EXPECT_EQ(m.vtx.tex0, nullptr) << c.name;
  }

  MeshBase ball;
  ball.createBall(Ball(2, Vec(0, 3, 0)), VTX_NRM, 1);
  for (Int i = 0; i < ball.vtx.num; ++i) {
    EXPECT_NEAR(Dist(ball.vtx.pos[i], Vec(0, 3, 0)), 2, 1e-5f);
    // At resolution 1 the ball is a cube pushed onto the sphere, so each normal component is 1 /
    // sqrt(3) in size.
    EXPECT_NEAR(Abs(ball.vtx.nrm[i].x), 0.57735026f, 1e-5f);  // cube corners on the sphere
  }
}

TEST(ShapeMeshes, EmptyKindsAndDegenerateShapes) {
  MeshBase m;
  // Gives the mesh contents first, so the zero counts prove that create() cleared it. The cases
  // below do the same.
  m.createBox(Box(Vec(0), Vec(1)));
  m.create(Shape(Cone(0, 0, 1, Vec(), Vec(0, 1, 0))));
  EXPECT_EQ(m.vtx.num, 0);
  EXPECT_EQ(m.flag(), MESH_NONE);
  m.createBox(Box(Vec(0), Vec(1)));
  // A radius below Eps counts as zero, so the cone is as empty as the one before.
  m.create(Shape(Cone(Eps / 2, 0, 1, Vec(), Vec(0, 1, 0))));
  EXPECT_EQ(m.vtx.num, 0);
  for (const Shape &s : {Shape(Vec(1, 2, 3)), Shape(Plane(Vec(), Vec(0, 1, 0))), Shape(Circle(1, Vec2())), Shape()}) {
    m.createBox(Box(Vec(0), Vec(1)));
    m.create(s, 0, 8);
    EXPECT_EQ(m.vtx.num + m.tri.num + m.quad.num, 0) << Int(s.kind);
  }
}

TEST(ShapeMeshes, CapsuleBandClosesWhenShort) {
  // h < 2r: the hemispheres take radius h/2 and the band between them has no height.
  MeshBase m;
  m.createCapsule(Capsule(2, 1, Vec(), Vec(0, 1, 0)), VTX_TEX0);
  ASSERT_EQ(m.vtx.num, 106);
  // d is the number of columns and e - 1 the number of rings per hemisphere. A ring has d + 1
  // vertices for the texture seam, so 2 * 4 * 13 = 104 ring vertices come before the two poles at
  // 104 and 105.
  const Int d = 12, e = 5;
  for (Int c = 0; c <= d; ++c) {
    EXPECT_EQ(m.vtx.pos[c].y, 0) << c;                  // upper ring 0
    EXPECT_EQ(m.vtx.pos[(e - 1) * (d + 1) + c].y, 0) << c;  // lower ring 0
    EXPECT_NEAR(Vec2(m.vtx.pos[c].x, m.vtx.pos[c].z).length(), 0.5f, 1e-6f);
  }
  EXPECT_EQ(m.vtx.pos[104], Vec(0, 0.5f, 0));
  EXPECT_EQ(m.vtx.pos[105], Vec(0, -0.5f, 0));

  // A tall capsule's poles and band lie where its axis puts them, with smooth normals.
  MeshBase tall;
  tall.createCapsule(Capsule(1, 6, Vec(5, 0, 0), Vec(1, 0, 0)), VTX_NRM | VTX_TEX0);
  // The height 6 includes the caps, so the pole is 3 from the centre along x: 5 + 3 = 8.
  EXPECT_NEAR(Dist(tall.vtx.pos[104], Vec(8, 0, 0)), 0, 1e-5f);
  for (Int k = 0; k < 2 * (e - 1); ++k)  // each ring's seam column has the first column's normal
    EXPECT_NEAR(Dot(tall.vtx.nrm[k * (d + 1)], tall.vtx.nrm[k * (d + 1) + d]), 1, 1e-5f) << k;
}

TEST(ShapeMeshes, FacesPointOutwards) {
  const Shape shapes[] = {Shape(Ball(1, Vec(1, 2, 3))), Shape(Capsule(1, 4, Vec(1, 2, 3), Vec(0, 0, 1))),
                          Shape(Tube(1, 2, Vec(1, 2, 3), Vec(0, 1, 0))), Shape(Cone(1, 0.5f, 2, Vec(1, 2, 3), Vec(0, 1, 0))),
                          Shape(Cone(1, 0, 2, Vec(1, 2, 3), Vec(0, 1, 0))), Shape(Cone(0, 1, 2, Vec(1, 2, 3), Vec(0, 1, 0))),
                          Shape(Box(Vec(0, 1, 2), Vec(2, 3, 4)))};
  for (const Shape &s : shapes) {
    MeshBase m;
    m.create(s, 0, 6);
    Vec centre;
    // The centre is measured from the mesh, as a cone's isn't halfway along its axis.
    m.area(&centre);
    const Vec *p = m.vtx.pos;
    Int faces = 0;
    for (Int i = 0; i < m.tri.num; ++i, ++faces) {
      const VecI &t = m.tri.ind[i];
      EXPECT_GT(Dot(GetNormal(p[t.x], p[t.y], p[t.z]), (p[t.x] + p[t.y] + p[t.z]) / 3 - centre), 0) << Int(s.kind);
    }
    for (Int i = 0; i < m.quad.num; ++i, ++faces) {
      const VecI4 &q = m.quad.ind[i];
      // A quad that has collapsed has no usable normal to test.
      if (!Quad(p[q.x], p[q.y], p[q.z], p[q.w]).valid()) continue;
      EXPECT_GT(Dot(GetNormal(p[q.x], p[q.y], p[q.w]), (p[q.x] + p[q.z]) / 2 - centre), 0) << Int(s.kind);
    }
    // Without this, a shape that produced no faces would pass with nothing checked.
    EXPECT_GT(faces, 0);
  }
}
}  // namespace
}  // namespace Ko
