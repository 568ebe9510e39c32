#include "engine/math/random_points.h"

#include <cstring>

#include "engine/math/matrix.h"

namespace Ko {
namespace {
// Height fraction of a point in a cone or on its side wall, 0 at the lower end. The volume (p = 3)
// or the wall area (p = 2) below a fraction grows with its p-th power, measured from the
// missing tip, so the fraction is the p-th root of an even draw over the part that exists.
Flt ConeFraction(RandomGenerator &random, const Cone &cone, Int p) {
  Flt r0 = cone.r_low, r1 = cone.r_high, h = cone.h;
  Flt f = 0;
  if (!(h <= 0)) {
    Flt u = random.unitFloat();
    auto root = [p](Flt x) { return p == 3 ? std::cbrt(x) : SqrtS(x); };
    if (Equal(r0, r1)) {
      f = u;
    } else {
      Flt lo = Min(r0, r1), hi = Max(r0, r1);
      if (lo > Eps) {
        Flt w = h * lo / (hi - lo);  // the length of the missing tip
        Flt a = h + w;
        Flt t = w / a;
        Flt s0 = p == 3 ? t * t * t : t * t;
        f = (root(u * (1 - s0) + s0) * a - w) / (a - w);
        f = f >= 1 ? 1.0f : Max(f, 0.0f);
      } else {
        f = root(u);
      }
    }
  }
  return r1 < r0 ? 1 - f : f;  // measured from the narrow end until here
}

// The matrix that poses one vertex: that of the bone with the largest weight, or the root's
// when the bone number is 0 or beyond the skeleton.
const Matrix &BoneMatrix(const AnimatedSkeleton &skeleton, const VecB4 &bones, const VecB4 &weights) {
  Int i = MaxIndex(weights.x, weights.y, weights.z, weights.w);
  const Byte b[4] = {bones.x, bones.y, bones.z, bones.w};
  UInt index = UInt(b[i]) - 1u;
  if (index < UInt(skeleton.bones.count())) return skeleton.bones[Int(index)].matrix;
  return skeleton.root.matrix;
}

// A face corner of a software copy; false for an index outside the vertex array.
Bool BaseCorner(const MeshBase &base, Int i, const AnimatedSkeleton *skeleton, Vec &out) {
  if (UInt(i) >= UInt(base.vtx.num)) return false;
  out = base.vtx.pos[i];
  if (skeleton && base.vtx.boneIndex && base.vtx.boneWeight)
    out *= BoneMatrix(*skeleton, base.vtx.boneIndex[i], base.vtx.boneWeight[i]);
  return true;
}

template <typename T> T ReadAt(const Byte *p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
}  // namespace

Vec2 RandomGenerator::pointInCircle(Flt r, Bool inside) {
  Flt c, s;
  CosSin(c, s, unitFloat() * Pi2);
  if (inside) r = SqrtS(unitFloat()) * r;  // the square root makes the area density even
  return Vec2(r * c, r * s);
}

Vec2 RandomGenerator::pointInRect(const Rect &rect, Bool inside) {
  const Vec2 &lo = rect.min, &hi = rect.max;
  if (inside) {
    Flt y = unitFloat() * (hi.y - lo.y) + lo.y;
    Flt x = unitFloat() * (hi.x - lo.x) + lo.x;
    return Vec2(x, y);
  }
  Flt w = rect.w(), h = rect.h();
  Flt l = unitFloat() * ((h + h) + (w + w));  // a distance along the outline
  if (l <= w) return Vec2(lo.x + l, lo.y);
  l -= w;
  if (l <= w) return Vec2(lo.x + l, hi.y);
  l -= w;
  if (l <= h) return Vec2(lo.x, lo.y + l);
  return Vec2(hi.x, lo.y + l - h);
}

Vec RandomGenerator::pointInBox(const Box &box, Bool inside) {
  const Vec &lo = box.min, &hi = box.max;
  if (inside) {
    Vec p;
    p.z = unitFloat() * (hi.z - lo.z) + lo.z;
    p.y = unitFloat() * (hi.y - lo.y) + lo.y;
    p.x = unitFloat() * (hi.x - lo.x) + lo.x;
    return p;
  }
  Vec s = box.size();
  Flt ax = s.z * s.y, ay = s.z * s.x, az = s.y * s.x;  // face areas across x, y and z
  Flt t = unitFloat() * ((2 * ay + 2 * ax) + 2 * az);
  Flt u2 = unitFloat(), u3 = unitFloat();
  if (t <= ax) return Vec(lo.x, u3 * s.y + lo.y, u2 * s.z + lo.z);
  t -= ax;
  if (t <= ax) return Vec(hi.x, u3 * s.y + lo.y, u2 * s.z + lo.z);
  t -= ax;
  if (t <= ay) return Vec(u3 * s.x + lo.x, lo.y, u2 * s.z + lo.z);
  t -= ay;
  if (t <= ay) return Vec(u3 * s.x + lo.x, hi.y, u2 * s.z + lo.z);
  t -= ay;
  return Vec(u3 * s.x + lo.x, u2 * s.y + lo.y, t > az ? hi.z : lo.z);
}

Vec RandomGenerator::pointInExtent(const Extent &extent, Bool inside) {
  return pointInBox(Box(extent.pos - extent.ext, extent.pos + extent.ext), inside);
}

Vec RandomGenerator::pointInBall(const Ball &ball, Bool inside) {
  Flt c, s;
  CosSin(c, s, unitFloat() * Pi2);
  Flt y = 2 * unitFloat() - 1;  // an even height gives an even sphere area
  Flt k = SqrtS(1 - y * y);
  Flt d = inside ? std::cbrt(unitFloat()) * ball.r : ball.r;
  return Vec(k * c * d + ball.pos.x, y * d + ball.pos.y, k * s * d + ball.pos.z);
}

Vec RandomGenerator::pointInTube(const Tube &tube, Bool inside) {
  Vec a = PerpN(tube.up), b = Cross(tube.up, a);
  Vec2 c = pointInCircle(tube.r, inside);  // on the outline: the side wall only
  Flt m = (unitFloat() - 0.5f) * tube.h;
  return tube.up * m + tube.pos + b * c.x + a * c.y;
}

Vec RandomGenerator::pointInCapsule(const Capsule &capsule, Bool inside) {
  Flt r = capsule.r, h = capsule.h;
  Flt u = unitFloat();
  // The cylinder against the two caps, which together make one ball, by volume or by area.
  Bool cylinder = inside ? u * ((h - r * 0.6666667f) * (r * Pi * r)) >= r * (r * 4.1887903f) * r
                         : u * (r * Pi2 * h) >= r * 12.566371f * r;
  if (cylinder) return pointInTube(Tube(r, h - 2 * r, capsule.pos, capsule.up), inside);
  Vec p = pointInBall(Ball(r, Vec()), inside);
  Flt w = Dot(capsule.up, p);
  return p + capsule.pos + capsule.up * ((h * 0.5f - r) * Flt(Sign(w)));
}

Vec RandomGenerator::pointInCone(const Cone &cone, Bool inside) {
  Flt r0 = cone.r_low, r1 = cone.r_high, h = cone.h;
  Vec lp;  // in the cone's frame, y along up
  if (inside) {
    Flt f = ConeFraction(*this, cone, 3);
    Vec2 c = pointInCircle((r1 - r0) * f + r0, true);
    lp = Vec(c.x, f * h, c.y);
  } else {
    Flt m = unitFloat() * cone.area();
    Flt w0 = r0 * Pi * r0;
    if (m <= w0) {
      Vec2 c = pointInCircle(r0, true);
      lp = Vec(c.x, 0, c.y);
    } else if (m - w0 > r1 * Pi * r1) {
      Flt f = ConeFraction(*this, cone, 2);
      Flt c, s;
      CosSin(c, s, unitFloat() * Pi2);
      Flt r = (r1 - r0) * f + r0;
      lp = Vec(r * c, f * h, r * s);
    } else {
      Vec2 c = pointInCircle(r1, true);
      lp = Vec(c.x, h, c.y);
    }
  }
  Matrix3 m;
  m.setUp(cone.up);
  return cone.pos + m.x * lp.x + m.y * lp.y + m.z * lp.z;
}

Vec RandomGenerator::pointInTorus(const Torus &torus, Bool inside) {
  Vec2 c = pointInCircle(torus.r, inside);
  Matrix m;
  m.setPosUp(torus.pos, torus.up);
  m.rotateYL(unitFloat() * Pi2);
  return Vec(c.x + torus.R, c.y, 0) * m;
}

Vec RandomGenerator::pointInPyramid(const Pyramid &pyramid, Bool inside) {
  const Vec &dir = pyramid.dir, &perp = pyramid.perp, &pos = pyramid.pos;
  Flt scale = pyramid.scale, h = pyramid.h;
  Vec c = Cross(perp, dir);
  if (inside) {
    Flt d = std::cbrt(unitFloat()) * h;  // the volume grows with the cube of the depth
    Flt a = (unitFloat() * 2 - 1) * scale * d;
    Flt b = (unitFloat() * 2 - 1) * scale * d;
    return dir * d + pos + perp * a + c * b;
  }
  Flt m = unitFloat() * pyramid.area();
  Flt g = scale * h, base = Sqr(2 * g);
  if (m < base) {
    Flt a = (unitFloat() * 2 - 1) * scale * h;
    Flt b = (m / base * 2 - 1) * scale * h;  // the first draw, reused within the base's share
    return perp * a + dir * h + pos + c * b;
  }
  UInt side = next() & 3;
  Vec v = dir * h + pos, e = perp * g, f = c * g;
  Vec p1, p2;
  switch (side) {
    case 0: p1 = v + e - f; p2 = v + e + f; break;
    case 1: p1 = v + f + e; p2 = v + f - e; break;
    case 2: p1 = v + f - e; p2 = v - f - e; break;
    default: p1 = v - f - e; p2 = v + e - f; break;
  }
  return pointInTri(Tri(pos, p1, p2, Vec()), true);
}

Vec RandomGenerator::pointInTri(const Tri &tri, Bool inside) {
  const Vec &p0 = tri.p0, &p1 = tri.p1, &p2 = tri.p2;
  if (inside) {
    Flt a = unitFloat(), b = unitFloat();
    if (a + b > 1) {  // fold the far half of the parallelogram back into the triangle
      a = 1 - a;
      b = 1 - b;
    }
    return p0 + (p1 - p0) * a + (p2 - p0) * b;
  }
  // Edges shorter than the distance left are never divided by, so a point triangle gives p0.
  Flt e0 = (p1 - p0).length(), e1 = (p2 - p1).length(), e2 = (p0 - p2).length();
  Flt l = unitFloat() * (e1 + e0 + e2);
  if (l < e0) return p0 + (p1 - p0) * (l / e0);
  l -= e0;
  if (l < e1) return p1 + (p2 - p1) * (l / e1);
  l -= e1;
  if (l < e2) return p2 + (p0 - p2) * (l / e2);
  return p0;
}

Vec RandomGenerator::pointInQuad(const Quad &quad, Bool inside) {
  const Vec &p0 = quad.p0, &p1 = quad.p1, &p2 = quad.p2, &p3 = quad.p3;
  if (inside) {
    Tri t0(p0, p1, p3, quad.n), t1(p1, p2, p3, quad.n);
    Flt a0 = t0.area(), a1 = t1.area();
    return pointInTri(a0 < unitFloat() * (a1 + a0) ? t1 : t0, true);
  }
  Flt e0 = (p1 - p0).length(), e1 = (p2 - p1).length(), e2 = (p3 - p2).length(), e3 = (p0 - p3).length();
  Flt l = unitFloat() * (((e1 + e0) + e2) + e3);
  if (l < e0) return p0 + (p1 - p0) * (l / e0);
  l -= e0;
  if (l < e1) return p1 + (p2 - p1) * (l / e1);
  l -= e1;
  if (l < e2) return p2 + (p3 - p2) * (l / e2);
  l -= e2;
  if (l < e3) return p3 + (p0 - p3) * (l / e3);
  return p0;
}

Vec RandomGenerator::pointInShape(const Shape &shape, Bool inside) {
  switch (shape.kind) {
    case SHAPE_POINT: return shape.point;
    case SHAPE_EDGE: return shape.edge.p0 + (shape.edge.p1 - shape.edge.p0) * unitFloat();
    case SHAPE_RECT: return Vec(pointInRect(shape.rect, inside), 0);
    case SHAPE_BOX: return pointInBox(shape.box, inside);
    case SHAPE_OBOX: {
      Vec p = pointInBox(shape.obox.box, inside);
      p *= shape.obox.matrix;
      return p;
    }
    case SHAPE_CIRCLE: {
      Vec2 p = pointInCircle(shape.circle.r, inside);
      return Vec(p.x + shape.circle.pos.x, p.y + shape.circle.pos.y, 0);
    }
    case SHAPE_BALL: return pointInBall(shape.ball, inside);
    case SHAPE_CAPSULE: return pointInCapsule(shape.capsule, inside);
    case SHAPE_TUBE: return pointInTube(shape.tube, inside);
    case SHAPE_TORUS: return pointInTorus(shape.torus, inside);
    case SHAPE_CONE: return pointInCone(shape.cone, inside);
    case SHAPE_PYRAMID: return pointInPyramid(shape.pyramid, inside);
    default: return Vec();
  }
}

Vec RandomGenerator::pointOnMesh(const Mesh &mesh, const AnimatedSkeleton *skeleton) {
  const MeshPointLink &link = MeshPointServices;
  Int parts = link.parts ? link.parts(mesh) : 0;
  if (parts <= 0) return Vec();
  Int part = Int((*this)(UInt(parts)));

  // The software copy, when it has faces: one face by index, triangles first.
  if (const MeshBase *base = link.partBase ? link.partBase(mesh, part) : nullptr) {
    Int t = base->tri.ind ? Max(base->tri.num, 0) : 0, q = base->quad.ind ? Max(base->quad.num, 0) : 0;
    if (t > 0 || q > 0) {
      if (!base->vtx.pos) return Vec();
      UInt k = UInt(next() % (ULong(t) + ULong(q)));
      if (k < UInt(t)) {
        const VecI &f = base->tri.ind[k];
        Vec a, b, c;
        if (!BaseCorner(*base, f.x, skeleton, a) || !BaseCorner(*base, f.y, skeleton, b) ||
            !BaseCorner(*base, f.z, skeleton, c))
          return Vec();
        return pointInTri(Tri(a, b, c, Vec()), true);
      }
      const VecI4 &f = base->quad.ind[k - UInt(t)];
      Vec a, b, c, d;
      if (!BaseCorner(*base, f.x, skeleton, a) || !BaseCorner(*base, f.y, skeleton, b) ||
          !BaseCorner(*base, f.z, skeleton, c) || !BaseCorner(*base, f.w, skeleton, d))
        return Vec();
      return pointInQuad(Quad(a, b, c, d, Vec()), true);
    }
  }

  // Otherwise the render copy's triangles, read from its buffers.
  const MeshRender *render = link.partRender ? link.partRender(mesh, part) : nullptr;
  if (!render || !link.renderTris || !link.renderVtxs || !link.vtxSize || !link.index16 || !link.vtxOfs ||
      !link.lockVtx || !link.unlockVtx || !link.lockInd || !link.unlockInd)
    return Vec();
  Int tris = link.renderTris(*render), vtxs = link.renderVtxs(*render), stride = link.vtxSize(*render);
  Int pos_ofs = link.vtxOfs(*render, VTX_POS);
  // A layout whose position does not fit inside a vertex is not read.
  if (tris <= 0 || pos_ofs < 0 || Long(pos_ofs) + Long(sizeof(Vec)) > stride) return Vec();
  Int mat_ofs = link.vtxOfs(*render, VTX_BONE_INDEX), blend_ofs = link.vtxOfs(*render, VTX_BONE_WEIGHT);
  Bool skin = skeleton && mat_ofs >= 0 && blend_ofs >= 0 && mat_ofs + 4 <= stride && blend_ofs + 4 <= stride;
  Bool index16 = link.index16(*render);

  const Byte *vtx = link.lockVtx(*render);
  const Byte *ind = link.lockInd(*render);
  if (!vtx || !ind) {
    if (vtx) link.unlockVtx(*render);
    if (ind) link.unlockInd(*render);
    return Vec();
  }
  UInt k = (*this)(UInt(tris));
  Vec corner[3];
  Bool ok = true;
  for (Int j = 0; j < 3; ++j) {
    ULong slot = ULong(k) * 3 + ULong(j);
    UInt i = index16 ? ReadAt<UShort>(ind + slot * 2) : ReadAt<UInt>(ind + slot * 4);
    if (i >= UInt(vtxs)) {  // an index past the vertices is never followed
      ok = false;
      break;
    }
    const Byte *v = vtx + ULong(i) * ULong(stride);
    corner[j] = ReadAt<Vec>(v + pos_ofs);
    if (skin) corner[j] *= BoneMatrix(*skeleton, ReadAt<VecB4>(v + mat_ofs), ReadAt<VecB4>(v + blend_ofs));
  }
  link.unlockInd(*render);
  link.unlockVtx(*render);
  if (!ok) return Vec();
  return pointInTri(Tri(corner[0], corner[1], corner[2], Vec()), true);
}
}  // namespace Ko
