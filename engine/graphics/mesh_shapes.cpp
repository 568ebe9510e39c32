// Tessellations of the shape kinds: balls from a cube pushed onto the sphere, capsules, tubes,
// tori, cones and boxes of grids. Counts include a repeated seam column so that texture
// coordinates can wrap; without texture coordinates the seams are welded.
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/shape.h"

namespace Ko {
using namespace MeshArrays;

namespace {
// Used by both the weld and the capsule's duplicate search, so the two judge normals by the same
// limit.
constexpr Flt kNrmCos = 0.9995117f;
// The components that tubes, tori and cones write themselves through Put; other requested bits are
// dropped when those meshes are created. Positions need no bit here.
constexpr UInt kAsked = VTX_NRM | VTX_TAN | VTX_BIN | VTX_TEX0;

void Weld(MeshBase &m) { m.weldVtx(MeshComponent(0xF80003FFu), Eps, kNrmCos, -1.0f); }
// A seam holds two vertices at one place with different texture coordinates, such as u = 0 and u =
// 1. Welding them would stretch the texture back across the last column, so the seam stays when
// coordinates are asked for.
void WeldUnlessTex(MeshBase &m, UInt flags) {
  if (!(flags & VTX_TEX0)) Weld(m);
}
// For the shapes that do not write tangents vertex by vertex, which are the ball and the capsule.
// It runs last, on the final positions.
void TanBin(MeshBase &m, UInt flags) {
  if (flags & VTX_TAN) m.setTangents();
  if (flags & VTX_BIN) m.setBinormals();
}
// A negative count asks for the fallback, and anything else is raised to at least 3, the fewest
// that enclose an area: -1 gives 12, 0 gives 3 and 20 stays 20.
Int Segments(Int n, Int fallback) { return n < 0 ? fallback : Max(n, 3); }
// k may equal n, which gives the full turn of the repeated seam column; k = 3 of 12 is a quarter
// turn.
Flt Angle(Int k, Int n) { return Flt(k) / Flt(n) * Pi2; }

// One vertex of the builders that fill every asked array.
struct Put {
  // Held by reference, with the arrays looked up at each call. A Put made before create()
  // therefore writes into the arrays made afterwards, which createCone relies on.
  MeshBase &m;
  void operator()(Int i, const Vec &pos, const Vec &nrm, const Vec &tan, const Vec &bin, const Vec2 &tex) const {
    m.vtx.pos[i] = pos;
    if (m.vtx.nrm) m.vtx.nrm[i] = nrm;
    if (m.vtx.tan) m.vtx.tan[i] = tan;
    if (m.vtx.bin) m.vtx.bin[i] = bin;
    if (m.vtx.tex0) m.vtx.tex0[i] = tex;
  }
};

// The grids of a box one after another, in array order.
void Concatenate(MeshBase &dst, MeshBase *src, Int n) {
  // Counts first, then copies. The result has the union of the sources' components, and it is
  // built in a temporary that is swapped in at the end.
  Int v = 0, q = 0;
  MeshComponent f = MESH_NONE;
  for (Int i = 0; i < n; ++i) v += src[i].vtx.num, q += src[i].quad.num, f |= src[i].flag();
  MeshBase t(v, 0, 0, q, f);
  v = q = 0;
  for (Int i = 0; i < n; ++i) {
    CopyRange(t.vtx, v, src[i].vtx, 0, src[i].vtx.num);
    CopyRange(t.quad, q, src[i].quad, 0, src[i].quad.num);
    for (Int k = 0; k < src[i].quad.num; ++k) {
      VecI4 &c = t.quad.ind[q + k];
      // Each grid numbers its vertices from zero, so its quads move up by the vertices already
      // copied: with 4 vertices per grid, index 3 of the third grid becomes 11.
      c = VecI4(c.x + v, c.y + v, c.z + v, c.w + v);
    }
    v += src[i].vtx.num;
    q += src[i].quad.num;
  }
  dst.swap(t);
}
}  // namespace

// Chooses the builder by shape kind. The second resolution reaches just the capsule and the torus,
// and an unknown kind leaves the mesh empty.
MeshBase &MeshBase::create(const Shape &shape, UInt flags, Int resolution, Int resolution2) {
  switch (shape.kind) {
    // The builder works on the unit cube from 0 to 1, so the matrix scales by the extent and then
    // moves to the minimum: for a box from -1 to 3, 0.5 becomes 0.5 * 4 - 1 = 1.
    case SHAPE_BOX: return createGridBox(Matrix(shape.box.max - shape.box.min, shape.box.min), flags, resolution);
    case SHAPE_OBOX: {
      // Sizes the unit cube to the local box first, then applies the box's own matrix to the
      // result.
      Matrix m(shape.obox.box.max - shape.obox.box.min, shape.obox.box.min);
      return createGridBox(m.mul(shape.obox.matrix), flags, resolution);
    }
    case SHAPE_BALL: return createBall(shape.ball, flags, resolution);
    case SHAPE_CAPSULE: return createCapsule(shape.capsule, flags, resolution, resolution2);
    case SHAPE_TUBE: return createTube(shape.tube, flags, resolution);
    case SHAPE_TORUS: return createTorus(shape.torus, flags, resolution, resolution2);
    case SHAPE_CONE: return createCone(shape.cone, flags, resolution);
    default: return del();
  }
}

MeshBase &MeshBase::createBall(const Ball &ball, UInt flags, Int resolution) {
  // n counts points along a cube edge, not cells. The fallback of 7 gives 6 * 49 = 294 vertices
  // and 6 * 36 = 216 quads before welding; the minimum of 2 is a plain cube and keeps step from
  // dividing by zero.
  const Int n = resolution < 0 ? 7 : Max(resolution, 2);
  create(6 * n * n, 0, 0, 6 * (n - 1) * (n - 1), MeshComponent(flags & VTX_TEX0));
  const Flt step = 1 / Flt(n - 1);
  Int q = 0;
  for (Int f = 0; f < 6; ++f) {
    const Int base = f * n * n;
    for (Int i = 0; i < n; ++i) {
      // Spaces the points by equal angles from -45 to 45 degrees, so the cells come out more even
      // on the sphere than with equal steps on the cube. With n = 7 the second point is tan(-30
      // degrees), about -0.577, where even steps would give -0.667.
      const Flt a = std::tan(i * step * PiHalf - PiHalf / 2);
      for (Int j = 0; j < n; ++j) {
        const Flt b = std::tan(j * step * PiHalf - PiHalf / 2);
        Vec p;
        switch (f) {
          case 0: p = Vec(-b, -a, 1); break;
          case 1: p = Vec(1, -a, b); break;
          case 2: p = Vec(b, -a, -1); break;
          case 3: p = Vec(-1, -a, -b); break;
          case 4: p = Vec(b, 1, -a); break;
          default: p = Vec(b, -1, a); break;
        }
        const Int v = base + i * n + j;
        vtx.pos[v] = p;
        if (vtx.tex0) vtx.tex0[v] = Vec2(j * step, i * step);
      }
    }
    for (Int r = 0; r < n - 1; ++r)
      for (Int c = 0; c < n - 1; ++c) {
        const Int v = base + r * n + c;
        quad.ind[q++] = VecI4(v, v + 1, v + n + 1, v + n);
      }
  }
  // Welds while the points still lie on the cube of half size 1, so the distance limit does not
  // depend on the ball's radius.
  WeldUnlessTex(*this, flags);
  Normalize(vtx.pos, vtx.num);
  if (flags & VTX_NRM) {
    include(VTX_NRM);
    // On the unit sphere a position is its own normal. The copy has to come after Normalize and
    // before the transform scales and moves the positions.
    CopyMem(vtx.nrm, vtx.pos, Long(vtx.num) * Long(sizeof(Vec)));
  }
  transform(Matrix().setScalePos(ball.r, ball.pos));
  TanBin(*this, flags);
  return *this;
}

// Each half has e - 1 rings of d + 1 vertices plus one pole. The fallbacks of 12 and 5 give 2 * 4
// * 13 + 2 = 106 vertices, 24 pole triangles and 12 * 7 = 84 quads.
MeshBase &MeshBase::createCapsule(const Capsule &capsule, UInt flags, Int segments, Int rings) {
  const Int d = Segments(segments, 12), e = rings < 0 ? 5 : Max(rings, 2);
  // The height includes both caps, so the radius is limited to half of it: a height of 2 with
  // radius 3 becomes a ball of radius 1.
  const Flt half = capsule.h / 2, m = Min(half, capsule.r);
  const Int ring_vtxs = (e - 1) * (d + 1), upper_pole = 2 * ring_vtxs, lower_pole = upper_pole + 1;
  create(2 * ring_vtxs + 2, 0, 2 * d, d * (2 * e - 3), MeshComponent(flags & VTX_TEX0));
  // U and L index the upper and lower rings, which lie one block after the other. Ring 0 is the
  // widest and ring e - 2 the last one before the pole.
  auto U = [&](Int k, Int c) { return k * (d + 1) + c; };
  auto L = [&](Int k, Int c) { return (e - 1 + k) * (d + 1) + c; };
  for (Int k = 0; k <= e - 2; ++k) {
    const Flt f = Flt(k) / Flt(e - 1);
    Flt cv, sv;
    CosSin(cv, sv, f * PiHalf);
    // The texture coordinate follows the ring number, not the true height. With half = 2 and m = 1
    // it starts at (1 / 2 + 1) / 2 = 0.75 on ring 0 and nears 1 at the pole; the lower half
    // mirrors it.
    const Flt s = ((f * m + half - m) / half + 1) / 2;
    for (Int c = 0; c <= d; ++c) {
      Flt ct, st;
      CosSin(ct, st, Angle(c, d));
      const Vec p(ct * cv * m, half - m + sv * m, st * cv * m);
      vtx.pos[U(k, c)] = p;
      vtx.pos[L(k, c)] = Vec(p.x, -p.y, p.z);
      if (vtx.tex0) {
        vtx.tex0[U(k, c)] = Vec2(Flt(c) / d, s);
        vtx.tex0[L(k, c)] = Vec2(Flt(c) / d, 1 - s);
      }
    }
  }
  vtx.pos[upper_pole] = Vec(0, half, 0);
  vtx.pos[lower_pole] = Vec(0, -half, 0);
  if (vtx.tex0) {
    vtx.tex0[upper_pole] = Vec2(0.5f, 1);
    vtx.tex0[lower_pole] = Vec2(0.5f, 0);
  }
  Int t = 0, q = 0;
  for (Int c = 0; c < d; ++c) {
    // The lower half is a mirror image, so its corners are listed in the opposite order to keep
    // the faces turned the same way.
    tri.ind[t++] = VecI(U(e - 2, c + 1), U(e - 2, c), upper_pole);
    tri.ind[t++] = VecI(L(e - 2, c), L(e - 2, c + 1), lower_pole);
    quad.ind[q++] = VecI4(L(0, c + 1), L(0, c), U(0, c), U(0, c + 1));
  }
  // With e = 2 there is one ring per half and nothing to join here; the pole triangles form the
  // whole cap.
  for (Int k = 0; k + 1 <= e - 2; ++k)
    for (Int c = 0; c < d; ++c) {
      quad.ind[q++] = VecI4(U(k, c + 1), U(k, c), U(k + 1, c), U(k + 1, c + 1));
      quad.ind[q++] = VecI4(L(k + 1, c + 1), L(k + 1, c), L(k, c), L(k, c + 1));
    }
  WeldUnlessTex(*this, flags);
  transform(Matrix().setPosUp(capsule.pos, capsule.up));
  if (flags & VTX_NRM) {
    // Smooth across the seams that texture coordinates keep apart.
    setVtxDup(MESH_NONE, Eps, kNrmCos);
    setNormals();
    // The duplicate links were needed just for setNormals, so they do not stay in the finished
    // mesh.
    exclude(VTX_DUP);
  }
  TanBin(*this, flags);
  return *this;
}

MeshBase &MeshBase::createTube(const Tube &tube, UInt flags, Int segments) {
  const Int c = Segments(segments, 12);
  const Flt r = tube.r, half = tube.h / 2;
  // Vertices lie in four runs: top cap from 0, bottom cap from c, upper wall edge from 2c and
  // lower wall edge from 3c + 1. The rims are doubled because cap and wall need different normals.
  // 12 segments give 50 vertices, 20 triangles and 12 quads.
  create(4 * c + 2, 0, 2 * c - 4, c, MeshComponent(flags & kAsked));
  Put put{*this};
  for (Int k = 0; k <= c; ++k) {
    Flt ct, st;
    CosSin(ct, st, Angle(k, c));
    // Caps are closed by their triangles and need no seam column, so the last step adds wall
    // vertices alone.
    if (k < c) {
      put(k, Vec(r * ct, half, r * st), Vec(0, 1, 0), Vec(1, 0, 0), Vec(0, 0, -1), Vec2(0.5f + ct / 2, 0.5f - st / 2));
      put(c + k, Vec(r * ct, -half, r * st), Vec(0, -1, 0), Vec(1, 0, 0), Vec(0, 0, 1), Vec2(0.5f + ct / 2, 0.5f + st / 2));
    }
    const Vec n(ct, 0, st), tan(-st, 0, ct), bin(0, -1, 0);
    put(2 * c + k, Vec(r * ct, half, r * st), n, tan, bin, Vec2(Flt(k) / c, 0));
    put(3 * c + 1 + k, Vec(r * ct, -half, r * st), n, tan, bin, Vec2(Flt(k) / c, 1));
  }
  Int t = 0;
  // Each cap is a fan around its own first vertex, which takes c - 2 triangles and no centre
  // vertex.
  for (Int k = 1; k <= c - 2; ++k) {
    tri.ind[t++] = VecI(0, k + 1, k);
    tri.ind[t++] = VecI(c, c + k, c + k + 1);
  }
  for (Int k = 0; k < c; ++k) {
    const Int top = 2 * c + k, bottom = 3 * c + 1 + k;
    quad.ind[k] = VecI4(top, top + 1, bottom + 1, bottom);
  }
  WeldUnlessTex(*this, flags);
  transform(Matrix().setPosUp(tube.pos, tube.up));
  return *this;
}

MeshBase &MeshBase::createTorus(const Torus &torus, UInt flags, Int segments, Int tubeSegments) {
  const Int g = Segments(segments, 12), h = Segments(tubeSegments, 12);
  create((g + 1) * (h + 1), 0, 0, g * h, MeshComponent(flags & kAsked));
  Matrix frame;
  // The ring is built directly in the final frame, so no transform follows as it does for the
  // other shapes.
  frame.setPosUp(torus.pos, torus.up);
  const Vec &X = frame.x, &Y = frame.y, &Z = frame.z;
  Put put{*this};
  for (Int i = 0; i <= g; ++i) {
    Flt ca, sa;
    CosSin(ca, sa, Angle(i, g));
    // D points from the torus centre to the middle of the tube. The tangent runs against the
    // growing angle because the first texture coordinate falls from 4 to 0 along it.
    const Vec D = X * ca + Z * sa, tan = X * sa - Z * ca;
    for (Int j = 0; j <= h; ++j) {
      Flt cb, sb;
      CosSin(cb, sb, Angle(j, h));
      const Vec N = D * cb + Y * sb;
      put((h + 1) * i + j, torus.pos + D * torus.R + N * torus.r, N, tan, Y * cb - D * sb,
          Vec2((1 - Flt(i) / g) * 4, Flt(j) / h));
    }
  }
  Int q = 0;
  for (Int i = 0; i < g; ++i)
    for (Int j = 0; j < h; ++j) {
      // u and t are the same tube column on neighbouring rings, h + 1 vertices apart.
      const Int u = (h + 1) * i + j, t = (h + 1) * (i + 1) + j;
      quad.ind[q++] = VecI4(u, u + 1, t + 1, t);
    }
  WeldUnlessTex(*this, flags);
  return *this;
}

MeshBase &MeshBase::createCone(const Cone &cone, UInt flags, Int segments) {
  const Int c = Segments(segments, 12);
  const Flt r0 = cone.r_low, r1 = cone.r_high, h = cone.h;
  const Bool zero0 = r0 <= Eps, zero1 = r1 <= Eps;
  // With no radius at either end there is no surface, so the mesh is left empty. One such end
  // makes a pointed cone below.
  if (zero0 && zero1) return del();
  // Perpendicular to the wall's slope in the plane of radius and height: a is the part of the wall
  // normal along the radius, b the part along the axis.
  const Vec2 ab = PerpN(Vec2(r1 - r0, h));
  const Flt a = ab.x, b = ab.y;
  const MeshComponent asked = MeshComponent(flags & kAsked);
  Put put{*this};
  struct Ring {
    Flt cos, sin;
  };
  Memt<Ring, 64> ring;
  // The extra entry is the full turn, used by the seam column of the walls.
  ring.setNum(c + 1);
  for (Int k = 0; k <= c; ++k) CosSin(ring[k].cos, ring[k].sin, Angle(k, c));
  auto side = [&](Int i, Int k, Flt r, Flt y, const Vec2 &tex) {
    const Flt ct = ring[k].cos, st = ring[k].sin;
    // The binormal swaps a and b and negates one, so its dot product with the normal is a * b - b
    // * a = 0.
    put(i, Vec(r * ct, y, r * st), Vec(a * ct, b, a * st), Vec(-st, 0, ct), Vec(b * ct, -a, b * st), tex);
  };
  const Vec top_tan(1, 0, 0), top_bin(0, 0, -1), bottom_bin(0, 0, 1);
  if (zero0 || zero1) {
    // One cap of c vertices and two wall edges of c + 1 each. 12 segments give 38 vertices and 10
    // + 12 = 22 triangles.
    create(3 * c + 2, 0, 2 * c - 2, 0, asked);
    Int t = 0;
    if (zero0) {  // apex at the bottom
      for (Int k = 0; k < c; ++k)
        put(k, Vec(r1 * ring[k].cos, h, r1 * ring[k].sin), Vec(0, 1, 0), top_tan, top_bin,
            Vec2(ring[k].cos, 1 - ring[k].sin));
      for (Int k = 0; k <= c; ++k) {
        side(c + k, k, r1, h, Vec2(Flt(k) / c, 0));
        side(2 * c + 1 + k, k, 0, 0, Vec2(0.5f, 1));
        // Replaces the slope normal that side() just wrote, so the repeated apex vertices share
        // one normal along the axis while keeping their own tangents.
        if (vtx.nrm) vtx.nrm[2 * c + 1 + k] = Vec(0, -1, 0);
      }
      for (Int k = 1; k <= c - 2; ++k) tri.ind[t++] = VecI(0, k + 1, k);
      for (Int k = 0; k < c; ++k) tri.ind[t++] = VecI(c + k, c + k + 1, 2 * c + 1 + k);
    } else {  // apex at the top
      for (Int k = 0; k < c; ++k)
        put(k, Vec(r0 * ring[k].cos, 0, r0 * ring[k].sin), Vec(0, -1, 0), top_tan, bottom_bin,
            Vec2(ring[k].cos, ring[k].sin));
      for (Int k = 0; k <= c; ++k) {
        side(c + k, k, 0, h, Vec2(0.5f, 0));
        if (vtx.nrm) vtx.nrm[c + k] = Vec(0, 1, 0);
        side(2 * c + 1 + k, k, r0, 0, Vec2(Flt(k) / c, 1));
      }
      // The cap faces down here, so its corners run in the opposite order to the upward cap of the
      // other branch.
      for (Int k = 1; k <= c - 2; ++k) tri.ind[t++] = VecI(0, k, k + 1);
      for (Int k = 0; k < c; ++k) tri.ind[t++] = VecI(c + k, 2 * c + 1 + k + 1, 2 * c + 1 + k);
    }
  } else {
    // The same four vertex runs as in createTube, with a separate radius for each end.
    create(4 * c + 2, 0, 2 * c - 4, c, asked);
    for (Int k = 0; k <= c; ++k) {
      const Flt ct = ring[k].cos, st = ring[k].sin;
      if (k < c) {
        put(k, Vec(r1 * ct, h, r1 * st), Vec(0, 1, 0), top_tan, top_bin, Vec2(ct, 1 - st));
        put(c + k, Vec(r0 * ct, 0, r0 * st), Vec(0, -1, 0), top_tan, bottom_bin, Vec2(ct, st));
      }
      side(2 * c + k, k, r1, h, Vec2(Flt(k) / c, 0));
      side(3 * c + 1 + k, k, r0, 0, Vec2(Flt(k) / c, 1));
    }
    Int t = 0;
    for (Int k = 1; k <= c - 2; ++k) {
      tri.ind[t++] = VecI(0, k + 1, k);
      tri.ind[t++] = VecI(c, c + k, c + k + 1);
    }
    for (Int k = 0; k < c; ++k) {
      const Int top = 2 * c + k, bottom = 3 * c + 1 + k;
      quad.ind[k] = VecI4(top, top + 1, bottom + 1, bottom);
    }
  }
  // Heights run from 0 to h, so the cone's position is the centre of its low end, whereas a tube
  // is centred on its position.
  transform(Matrix().setPosUp(cone.pos, cone.up));
  WeldUnlessTex(*this, flags);
  return *this;
}

MeshBase &MeshBase::createGridBox(const Matrix &matrix, UInt flags, Int resolution) {
  // n counts cells along an edge, so each face has n + 1 points a side; zero and negative values
  // give one cell.
  const Int n = resolution < 1 ? 1 : resolution;
  const Vec centre(0.5f);
  MeshBase grids[6];
  for (Int f = 5; f >= 0; --f) {
    Matrix3 turn;
    turn.setCubeFace(Byte(f));
    // Turns about the middle of the unit cube and not about the origin: the offset sends the
    // centre back onto itself, so each face stays within 0 to 1 before the caller's matrix is
    // applied.
    Matrix face(turn, centre - centre * turn);
    grids[f].createGrid(n + 1, n + 1, flags).transform(face.mul(matrix));
  }
  Concatenate(*this, grids, 6);
  // Tangents, binormals and texture coordinates differ between faces that meet at an edge, so
  // asking for one of them keeps the faces apart.
  if (!(flags & (VTX_TAN | VTX_BIN | VTX_TEX0))) Weld(*this);
  return *this;
}
}  // namespace Ko
