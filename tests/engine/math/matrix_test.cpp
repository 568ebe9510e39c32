/*
 * Pins down the conventions of the matrix types: points are row vectors, so a.mul(b) applies a
 * first and b second, and a position is added after the axes have been applied. Products, inverses
 * and rotations are checked against each other or against results worked out by hand. Near
 * compares within a tolerance, while SameBits demands identical memory where aliasing, signed
 * zeros or exact fallbacks matter. Cases with huge translations check that the MatrixM forms work
 * in double and round to float only at the end.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/math/solids.h"

namespace Ko {
namespace {
constexpr Flt Tol = 1e-5f;

::testing::AssertionResult Near(const Vec &a, const Vec &b, Flt tol = Tol) {
  if (Equal(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
::testing::AssertionResult Near(const Matrix3 &a, const Matrix3 &b, Flt tol = Tol) {
  // Stops at the first axis that differs, so the failure message shows that axis pair and not the
  // whole matrix.
  for (auto [ra, rb] : {std::pair(a.x, b.x), std::pair(a.y, b.y), std::pair(a.z, b.z)})
    if (auto r = Near(ra, rb, tol); !r) return r;
  return ::testing::AssertionSuccess();
}
::testing::AssertionResult Near(const Matrix &a, const Matrix &b, Flt tol = Tol) {
  // The cast selects the Matrix3 overload for the axes; without it this function would call itself
  // without end.
  if (auto r = Near(static_cast<const Matrix3 &>(a), b, tol); !r) return r;
  return Near(a.pos, b.pos, tol);
}
// Unlike ==, a byte comparison tells -0 from +0 and accepts a NaN that matches itself bit for bit.
Bool SameBits(const void *a, const void *b, size_t n) { return std::memcmp(a, b, n) == 0; }

const Matrix3 kIdentity(Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1));

// A rotation with a non-uniform scale and an offset, to exercise every term of a product.
Matrix Skewed() {
  Matrix m;
  m.setRotateZ(0.3f).rotateX(0.2f).rotateY(0.1f);
  m.scale(Vec(1.5f, 0.5f, 2));
  // Set last, because rotating or scaling a Matrix changes its position too; this way the offset
  // is exactly (1, -2, 3).
  m.pos = Vec(1, -2, 3);
  return m;
}

TEST(Matrix, ProductAppliesFirstThenSecond) {
  Matrix a;
  a.setRotateZ(PiHalf);
  // setRotateZ leaves the position alone, so it is cleared here to make a a pure rotation.
  a.pos = Vec();
  Matrix b(Vec(1, 0, 0));
  Matrix ab, ba;
  a.mul(b, ab);
  b.mul(a, ba);
  EXPECT_TRUE(Near(Vec(1, 0, 0) * ab, Vec(1, 1, 0)));  // rotated first, then moved
  EXPECT_TRUE(Near(Vec(1, 0, 0) * ba, Vec(0, 2, 0)));  // moved first, then rotated
  EXPECT_TRUE(Near(ab, Matrix(Matrix3(Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 1)), Vec(1, 0, 0))));

  // Transforming by the product equals transforming by a and then by b.
  Matrix s = Skewed(), t;
  s.mul(ab, t);
  Vec p(0.7f, -1.1f, 2.3f);
  // Looser than Tol, since the two sides round at different steps and the values are larger.
  EXPECT_TRUE(Near(p * t, (p * s) * ab, 1e-4f));
}

TEST(Matrix, ProductsMayWriteIntoTheirInputs) {
  Matrix a = Skewed(), b;
  b.setRotateXY(0.4f, -1.2f);
  b.pos = Vec(5, 6, -7);
  Matrix square, product;
  // The expected results go into separate outputs first; the aliased calls below must then match
  // them bit for bit. A product that wrote a row before it had read all its inputs would fail
  // here.
  a.mul(a, square);
  a.mul(b, product);

  Matrix aa = a;
  aa.mul(aa, aa);
  EXPECT_TRUE(SameBits(&aa, &square, sizeof(Matrix)));
  Matrix bb = b;
  a.mul(bb, bb);
  EXPECT_TRUE(SameBits(&bb, &product, sizeof(Matrix)));
  Matrix a2 = a;
  a2.mul(b);
  EXPECT_TRUE(SameBits(&a2, &product, sizeof(Matrix)));

  MatrixM am(a), bm(b), pm;
  am.mul(bm, pm);
  bm = MatrixM(b);
  am.mul(bm, bm);
  EXPECT_EQ(bm, pm);

  Matrix4 p4, q4;
  p4.x = Vec4(1, 2, 3, 4);
  p4.y = Vec4(0, 1, 0, 2);
  p4.z = Vec4(3, 0, 1, 0);
  p4.w = Vec4(0, 0, 2, 1);
  p4.mul(p4, q4);
  Matrix4 r4 = p4;
  // Here the one object is left factor, right factor and result.
  r4.mul(r4);
  EXPECT_TRUE(SameBits(&r4, &q4, sizeof(Matrix4)));
}

TEST(Matrix, MixedPrecisionKeepsTheDoubleTranslation) {
  Matrix a(13, 0, 0);
  MatrixM b(1e9 + 20.5, 0, 0);
  Matrix r;
  // The exact sum is 1000000033.5. Floats near 1e9 lie 64 apart, so it rounds to 1000000064,
  // whereas 1e9 + 20.5 taken to float first drops back to 1e9, and adding 13 does not move it.
  a.mul(b, r);
  // Rounded once, at the end; adding in float would give 1e9.
  EXPECT_EQ(r.pos.x, 1000000064.0f);
  EXPECT_EQ(Flt(Flt(1e9 + 20.5) + 13.0f), 1000000000.0f);

  MatrixM am(VecD(1e9 + 20.5, 0, 0)), bm(VecD(-1e9, 0, 0)), cm;
  am.mul(bm, cm);
  // The two large translations cancel in double, which leaves the 20.5 that a float could not have
  // held beside 1e9.
  EXPECT_EQ(cm.pos.x, 20.5);
  am.mul(bm, r);
  EXPECT_EQ(r.pos.x, 20.5f);

  // A Matrix as the second factor adds its position too.
  MatrixM m(VecD(1, 2, 3));
  m.mul(Matrix(Vec(10, 0, 0)));
  EXPECT_EQ(m.pos, VecD(11, 2, 3));
}

TEST(Matrix, Matrix4ProductsActOnPoints) {
  Matrix4 proj;
  proj.x = Vec4(2, 0, 0, 0);
  proj.y = Vec4(0, 3, 0, 0);
  // The 1 in the last column, with 0 in the last column of w, makes the resulting w equal to the z
  // of the incoming point.
  proj.z = Vec4(0, 0, 0.5f, 1);
  proj.w = Vec4(0, 0, -1, 0);
  Matrix m = Skewed();
  Matrix4 mp;
  m.mul(proj, mp);
  Vec p(0.5f, 1, -2), q = p * m;
  // Treats the point as a row vector with a fourth component of 1, hence t.w is added unscaled.
  auto apply = [](const Vec &v, const Matrix4 &t) { return t.x * v.x + t.y * v.y + t.z * v.z + t.w; };
  Vec4 direct = apply(p, mp), staged = apply(q, proj);
  EXPECT_NEAR(direct.x, staged.x, 1e-4f);
  EXPECT_NEAR(direct.y, staged.y, 1e-4f);
  EXPECT_NEAR(direct.z, staged.z, 1e-4f);
  EXPECT_NEAR(direct.w, staged.w, 1e-4f);
}

TEST(Matrix, InverseOfRotationAndWorldScale) {
  Matrix m;
  m.setRotateZ(0.3f).rotateX(0.2f).rotateY(0.1f);
  // Scaling after the rotation multiplies the columns, which stay perpendicular. The inverse is
  // then the transpose with each row divided by the squared length of its column.
  m.scale(Vec(2, 3, 4));
  m.pos = Vec(4, -5, 6);
  Matrix inv, id;
  m.inverse(inv);
  inv.mul(m, id);
  EXPECT_TRUE(Near(id, Matrix().identity(), 1e-5f));
  // Checked from both sides, as a wrong position or a misplaced division could show in one order
  // more than in the other.
  m.mul(inv, id);
  EXPECT_TRUE(Near(id, Matrix().identity(), 1e-5f));

  // A scale along the matrix's own axes is beyond the formula, and nothing corrects it.
  Matrix l;
  l.setRotateZ(0.3f).rotateX(0.2f).rotateY(0.1f);
  // This scales the rows instead, so the columns are no longer perpendicular and the product with
  // the result misses identity by far more than rounding.
  l.scaleL(Vec(2, 3, 4));
  l.inverse(inv);
  inv.mul(l, id);
  EXPECT_FALSE(Near(id, Matrix().identity(), 1e-3f));

  // Normalized skips the division: the transpose of a pure rotation.
  Matrix3 r;
  r.setRotateXY(0.5f, 0.7f);
  Matrix3 t;
  r.inverse(t, true);
  // Bit equality shows that the entry was moved across the diagonal and not divided by a length
  // close to 1.
  EXPECT_TRUE(SameBits(&t.x.y, &r.y.x, sizeof(Flt)));
  EXPECT_TRUE(Near(t.mul(r), kIdentity));
}

TEST(Matrix, InverseKeepsAZeroAxisZero) {
  Matrix3 m(Vec(2, 0, 0), Vec(0, 0, 0), Vec(0, 0, 4));
  Matrix3 inv = m;
  inv.inverse();
  // Each axis is divided by its squared length: 2 / 4 = 0.5 and 4 / 16 = 0.25. The zero axis must
  // stay zero instead of becoming infinite or NaN.
  EXPECT_EQ(inv.x, Vec(0.5f, 0, 0));
  EXPECT_EQ(inv.y, Vec(0, 0, 0));
  EXPECT_EQ(inv.z, Vec(0, 0, 0.25f));

  MatrixM mm(m, VecD(1e8, 2, 3)), im;
  mm.inverse(im);
  // The position is negated and taken through the inverted axes: -(1e8 * 0.5), -(2 * 0) and -(3 *
  // 0.25).
  EXPECT_EQ(im.pos, VecD(-0.5e8, 0, -0.75));
}

TEST(Matrix, DivNormalizedExpressesInTheOtherSpace) {
  Matrix a = Skewed(), b;
  b.setRotateXY(-0.8f, 2.1f);
  b.pos = Vec(3, 1, -4);
  Matrix d, viaInverse, binv;
  // Equals a times the inverse of b. Only b has to have unit axes; a is scaled here, and
  // multiplying by b below brings it back.
  a.divNormalized(b, d);
  b.inverse(binv, true);
  a.mul(binv, viaInverse);
  EXPECT_TRUE(Near(d, viaInverse, 1e-5f));
  d.mul(b);
  EXPECT_TRUE(Near(d, a, 1e-5f));

  // Far from the origin the relative placement is formed in double.
  MatrixM am(Matrix3().identity(), VecD(1e10 + 1.25, 0, 0)), bm(VecD(1e10, 0, 0));
  Matrix rel;
  am.divNormalized(bm, rel);
  // Floats near 1e10 lie 1024 apart, so rounding the two positions before subtracting would give 0
  // instead of 1.25.
  EXPECT_EQ(rel.pos, Vec(1.25f, 0, 0));
}

TEST(Matrix, GetTransformAndAroundOperations) {
  Matrix from = Skewed(), to;
  to.setRotateXY(1, 2);
  to.pos = Vec(-3, 0, 9);
  // The result is the step that, applied after from, leads to to.
  Matrix t = GetTransform(from, to), check;
  from.mul(t, check);
  EXPECT_TRUE(Near(check, to, 1e-4f));

  Matrix turn;
  turn.setRotateZ(0.7f);
  Vec p(2, 3, 4);
  // Picks the position that makes p the fixed point of the rotation, so p must map onto itself.
  turn.setPosAround(p);
  EXPECT_TRUE(Near(p * turn, p));

  Matrix r(Vec(1, 1, 1)), spin;
  spin.setRotateZ(PiHalf);
  spin.pos = Vec();
  // Relative to the centre the position is (0, 1, 1); the quarter turn makes it (-1, 0, 1), and
  // adding the centre back gives (0, 0, 1).
  r.mulAround(Vec(1, 0, 0), spin);  // (1,1,1) turned about (1,0,0) along z gives (0,0,1)
  EXPECT_TRUE(Near(r.pos, Vec(0, 0, 1)));
}

TEST(Matrix, NormalizeAndScales) {
  Matrix3 m(Vec(3, 0, 0), Vec(0, 0, 0), Vec(0, 4, 0));
  // One axis without length makes the whole matrix fall back to identity.
  m.normalize();
  EXPECT_TRUE(SameBits(&m, &kIdentity, sizeof(Matrix3)));  // the valid axes are dropped too
  Matrix3 ok(Vec(3, 0, 0), Vec(0, 0, 2), Vec(0, 4, 0));
  ok.normalize();
  EXPECT_EQ(ok.y, Vec(0, 0, 1));

  Matrix3 s(Vec(1, 2, 2), Vec(0, 3, 4), Vec(0, 0, 1));
  // Scales are the lengths of the rows: 1 + 4 + 4 = 9 and 9 + 16 = 25, so the lengths are 3, 5 and
  // 1 with an average of 3.
  EXPECT_EQ(s.scale2(), Vec(9, 25, 1));
  EXPECT_EQ(s.axisLengths(), Vec(3, 5, 1));
  EXPECT_EQ(s.maxScale(), 5);
  EXPECT_FLOAT_EQ(s.avgScale(), 3);

  Matrix3 n(Vec(2, 0, 0), Vec(0, 0.5f, 0), Vec(0, 0, 0));
  // Each axis keeps its direction and gets the reciprocal length, so 2 becomes 0.5 and 0.5 becomes
  // 2; a zero axis is left at zero.
  n.inverseScale();
  EXPECT_EQ(n.x, Vec(0.5f, 0, 0));
  EXPECT_EQ(n.y, Vec(0, 2, 0));
  EXPECT_EQ(n.z, Vec(0, 0, 0));

  // Along a direction: only the component along it changes.
  Matrix3 d = kIdentity;
  // A unit vector. The part of v along it is 0.6 + 1.6 = 2.2, which must grow to 6.6, while z is
  // perpendicular to it and stays 3.
  Vec dir(0.6f, 0.8f, 0);
  d.scale(dir, 3);
  Vec v(1, 2, 3), scaled = v * d;
  EXPECT_NEAR(Dot(scaled, dir), 3 * Dot(v, dir), 1e-5f);
  EXPECT_NEAR(scaled.z, 3, 1e-6f);

  Matrix full(Matrix3(2.0f), Vec(1, 2, 3));
  full.scale(2.0f);
  // A uniform scale of the full placement multiplies the position as well as the axes.
  EXPECT_EQ(full.pos, Vec(2, 4, 6));
  EXPECT_EQ(full.x, Vec(4, 0, 0));
}

TEST(Matrix, MirrorAndComparison) {
  MatrixM m(VecD(1, 5, 0));
  m.setRotateZ(0.4f);
  MatrixM r = m;
  r.mirror(PlaneM(VecD(0, 2, 0), Vec(0, 1, 0)));
  // Reflected at the plane y = 2: 2 * 2 - 5 = -1. The axes are directions, so only their y
  // component changes sign and the offset of the plane plays no part.
  EXPECT_EQ(r.pos, VecD(1, -1, 0));
  EXPECT_EQ(r.x, Vec(m.x.x, -m.x.y, m.x.z));

  MatrixM a(VecD(1, 2, 3)), b = a;
  EXPECT_FALSE(a != b);
  // The difference is visible only in double; as floats both values would be 3.
  b.pos.z = 3.0000000001;
  EXPECT_TRUE(a != b);
  b = a;
  // A plain != on the components would report NaN as different, so the comparison has to be built
  // from ordered tests.
  a.x.y = b.x.y = std::nanf("");
  EXPECT_FALSE(a != b);  // an unordered pair is not a difference
}

TEST(Matrix, VectorTransforms) {
  Matrix m = Skewed();
  Vec p(1, 2, 3);
  Vec manual = m.x * p.x + m.y * p.y + m.z * p.z + m.pos;
  Vec v = p;
  v *= m;
  EXPECT_EQ(v, manual);
  v = p;
  v *= static_cast<const Matrix3 &>(m);
  EXPECT_EQ(v, manual - m.pos);

  Vec2 q(1, 2);
  q *= m;
  // A 2D point counts as having z = 0: the z axis of the matrix drops out, and only x and y of the
  // position are added.
  EXPECT_EQ(q, Vec2(m.x.x + 2 * m.y.x + m.pos.x, m.x.y + 2 * m.y.y + m.pos.y));

  Matrix r;
  r.setRotateXY(0.3f, 0.9f);
  r.pos = Vec(7, 8, 9);
  Vec back = p * r;
  back.divNormalized(r);
  EXPECT_TRUE(Near(back, p));

  // Perpendicular axes of lengths 2, 3 and 4. p maps to (2, -12, 6), and div projects that on each
  // axis and divides by the squared length: 4 / 4, 18 / 9 and 48 / 16 give (1, 2, 3) again.
  Matrix3 orth(Vec(2, 0, 0), Vec(0, 0, 3), Vec(0, -4, 0));
  Vec w = p * orth;
  w.div(orth);
  EXPECT_TRUE(Near(w, p));

  MatrixM far(Matrix3().identity(), VecD(1e12, 0, 0));
  // The position is subtracted in double before the result becomes a float vector; floats near
  // 1e12 could not hold the 0.5.
  EXPECT_EQ(DivNormalized(VecD(1e12 + 0.5, 1, 0), far), Vec(0.5f, 1, 0));

  Vec arr[2] = {Vec(1, 0, 0), Vec(0, 1, 0)};
  Transform(arr, m, 2);
  EXPECT_EQ(arr[1], m.y + m.pos);
  // A null array is accepted even with a count of 5.
  Transform(static_cast<Vec *>(nullptr), m, 5);  // nothing to do
}

// Rotations.
TEST(Rotation, BuildersFollowTheAxisConvention) {
  // Positive angles turn counter-clockwise seen from the axis tip.
  EXPECT_TRUE(Near(Vec(0, 1, 0) * Matrix3().setRotateX(PiHalf), Vec(0, 0, 1)));
  EXPECT_TRUE(Near(Vec(0, 0, 1) * Matrix3().setRotateY(PiHalf), Vec(1, 0, 0)));
  EXPECT_TRUE(Near(Vec(1, 0, 0) * Matrix3().setRotateZ(PiHalf), Vec(0, 1, 0)));
  for (auto [axis, built] : {std::pair(Vec(1, 0, 0), Matrix3().setRotateX(0.7f)),
                             std::pair(Vec(0, 1, 0), Matrix3().setRotateY(0.7f)),
                             std::pair(Vec(0, 0, 1), Matrix3().setRotateZ(0.7f))})
    EXPECT_TRUE(Near(Matrix3().setRotate(axis, 0.7f), built));

  Matrix3 xy, x, y;
  xy.setRotateXY(0.4f, 1.3f);
  x.setRotateX(0.4f);
  y.setRotateY(1.3f);
  // The combined setter turns about x first and then about y; the reverse order gives a different
  // matrix.
  EXPECT_TRUE(Near(xy, x.mul(y)));
}

TEST(Rotation, SetRotationTurnsFromOntoTo) {
  Matrix3 m;
  // Opposite vectors have no unique axis to turn about, so the matrix becomes identity and from
  // does not end up on to. Callers that need the half turn must handle this case themselves.
  m.setRotation(Vec(0, 1, 0), Vec(0, -1, 0));
  EXPECT_TRUE(SameBits(&m, &kIdentity, sizeof(Matrix3)));  // opposite: no half turn
  m.setRotation(Vec(0, 1, 0), Vec(1, 0, 0));
  // The axis is the cross product from x to, here (0, 0, -1), and the angle between the two is a
  // quarter turn.
  EXPECT_TRUE(Near(m, Matrix3().setRotate(Vec(0, 0, -1), PiHalf)));
  // Both have length 1: 0.36 + 0.64 and 0.0784 + 0.9216.
  Vec from(0.6f, 0, 0.8f), to(0, 0.28f, 0.96f);
  m.setRotation(from, to);
  EXPECT_TRUE(Near(from * m, to));
}

TEST(Rotation, FrameSetters) {
  Matrix3 m;
  m.setDir(Vec(0, 0, 1));
  EXPECT_TRUE(Near(m, kIdentity, 0));
  m.setDir(Vec(1, 0, 0));
  // y stays at world up here, and x follows as Cross(y, z) = (0, 0, -1), which keeps the frame
  // right-handed.
  EXPECT_EQ(m.y, Vec(0, 1, 0));
  EXPECT_EQ(m.x, Vec(0, 0, -1));
  m.setUp(Vec(0, 1, 0));
  EXPECT_EQ(m.z, Vec(-1, 0, 0));
  EXPECT_EQ(m.x, Cross(m.y, m.z));
  m.setRight(Vec(0, 0, 1));
  EXPECT_EQ(m.z, Cross(m.x, m.y));
  Matrix p;
  p.setPosDirUp(Vec(1, 2, 3), Vec(0, 0, -1), Vec(0, 1, 0));
  // x is Cross(up, dir), so looking along -z turns it to (-1, 0, 0).
  EXPECT_EQ(p.x, Vec(-1, 0, 0));
  EXPECT_EQ(p.pos, Vec(1, 2, 3));
}

TEST(Rotation, CubeFaces) {
  Matrix3 m;
  // A face number outside 0 to 5 gives identity, the same matrix as face 4, which looks along +z.
  EXPECT_TRUE(SameBits(&m.setCubeFace(7), &kIdentity, sizeof(Matrix3)));
  EXPECT_TRUE(SameBits(&m.setCubeFace(4), &kIdentity, sizeof(Matrix3)));
  const Vec faceZ[6] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 1, 0), Vec(0, -1, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  for (Byte f = 0; f < 6; ++f) {
    m.setCubeFace(f);
    EXPECT_EQ(m.z, faceZ[f]) << int(f);
    EXPECT_EQ(Cross(m.x, m.y), m.z) << int(f);  // right-handed
  }
}

TEST(Rotation, RotateInPlaceMatchesProducts) {
  // The assignment keeps only the axes of Skewed; its scale makes sure that the in-place forms
  // hold for more than pure rotations.
  Matrix3 base = Skewed();
  struct Case {
    const char *name;
    Matrix3 &(Matrix3::*rotate)(Flt);
    Matrix3 &(Matrix3::*build)(Flt);
  } cases[] = {{"x", &Matrix3::rotateX, &Matrix3::setRotateX},
               {"y", &Matrix3::rotateY, &Matrix3::setRotateY},
               {"z", &Matrix3::rotateZ, &Matrix3::setRotateZ}};
  for (const Case &c : cases) {
    Matrix3 a = base, b = base, r;
    (a.*c.rotate)(0.9f);
    // Rotating in place must equal multiplying by the built rotation on the right, that is,
    // turning about the world axis after the existing transform.
    b.mul((r.*c.build)(0.9f));
    EXPECT_TRUE(Near(a, b)) << c.name;
  }
  Matrix3 a = base, b = base;
  a.rotateXY(0.3f, -0.6f);
  b.mul(Matrix3().setRotateXY(0.3f, -0.6f));
  EXPECT_TRUE(Near(a, b));

  // About its own axis a matrix keeps that axis.
  Matrix3 own;
  own.setRotateXY(0.5f, 0.5f);
  Matrix3 turned = own;
  // The L forms turn about the matrix's own axis, so that axis stays put while the other two move.
  turned.rotateYL(1.1f);
  EXPECT_TRUE(Near(turned.y, own.y));
  EXPECT_FALSE(Near(turned.x, own.x));
  turned = own;
  turned.rotateZL(1.1f);
  EXPECT_TRUE(Near(turned.z, own.z));

  // The placement forms turn the position as well.
  Matrix m(Vec(1, 0, 0));
  m.rotateY(PiHalf);
  EXPECT_TRUE(Near(m.pos, Vec(0, 0, -1)));
  m = Matrix(Vec(1, 0, 0));
  m.rotate(Vec(0, 0, 1), PiHalf);
  EXPECT_TRUE(Near(m.pos, Vec(0, 1, 0)));
  MatrixM mm(VecD(1e9, 0, 0));
  mm.rotateZ(PiHalf);
  EXPECT_NEAR(mm.pos.y, 1e9, 1.0);
  // The float nearest to a quarter turn has a cosine of about -4.4e-8, which times 1e9 leaves
  // roughly -44, hence the wide tolerance.
  EXPECT_NEAR(mm.pos.x, 0, 100);
}

TEST(Rotation, MinusZeroAngleChangesNoBit) {
  // Entries of -0 would turn into +0 under x*c - y*s with c = 1, s = -0.
  Matrix3 m3(Vec(-0.0f, 1, 2), Vec(3, -0.0f, 5), Vec(6, 7, -0.0f));
  Matrix m(m3, Vec(-0.0f, 1, -0.0f));
  MatrixM mm(m3, VecD(-0.0, 2, 3));
  // Compares equal to 0, so a rotation that returns early on a zero angle also catches it and
  // leaves the matrix untouched.
  const Flt z = -0.0f;
  // Takes a copy, so the reference returned by a rotated temporary can be passed in directly.
  auto same3 = [&](Matrix3 a) { return SameBits(&a, &m3, sizeof(Matrix3)); };
  EXPECT_TRUE(same3(Matrix3(m3).rotateX(z)));
  EXPECT_TRUE(same3(Matrix3(m3).rotateY(z)));
  EXPECT_TRUE(same3(Matrix3(m3).rotateZ(z)));
  EXPECT_TRUE(same3(Matrix3(m3).rotateYL(z)));
  EXPECT_TRUE(same3(Matrix3(m3).rotateZL(z)));
  EXPECT_TRUE(same3(Matrix3(m3).rotate(Vec(0, 1, 0), z)));
  EXPECT_TRUE(same3(Matrix3(m3).rotateXY(z, 0.0f)));
  Matrix mc = m;
  mc.rotateY(z).rotate(Vec(1, 0, 0), z);
  EXPECT_TRUE(SameBits(&mc, &m, sizeof(Matrix)));
  MatrixM mmc = mm;
  mmc.rotateZ(z).rotateXY(z, z);
  EXPECT_TRUE(SameBits(&mmc, &mm, sizeof(MatrixM)));
  // A real angle does change them.
  EXPECT_FALSE(same3(Matrix3(m3).rotateX(1e-3f)));
}

TEST(Rotation, AnglesOfAZXYRotation) {
  Matrix3 m;
  m.setRotateZ(0.3f).rotateX(0.2f).rotateY(0.1f);
  // The angles come back by axis as (x, y, z), not in the order z, x, y in which they were
  // applied.
  EXPECT_TRUE(Near(m.angles(), Vec(0.2f, 0.1f, 0.3f), 1e-6f));
  m.setRotateZ(-2.0f).rotateX(1.0f).rotateY(2.5f);
  // Here y and z lie beyond a quarter turn, so the result must find the right quadrant and not
  // just the ratio of two entries. The x angle stays within a quarter turn, where the three angles
  // are unique.
  EXPECT_TRUE(Near(m.angles(), Vec(1.0f, 2.5f, -2.0f), 1e-5f));
  EXPECT_TRUE(Near(kIdentity.angles(), Vec()));
}
}  // namespace
}  // namespace Ko
