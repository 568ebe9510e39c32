/*
 * Solids are broken down into triangles, and triangle() is the one place where faces enter a
 * slot's arrays; it settles the winding and drops faces without area, so the solids need no
 * special cases for tips and poles. Each triangle brings three corners of its own, which keeps
 * edges flat and lets a later step change one face without touching its neighbours. Finished
 * geometry can be merged, scaled or fitted to a size, and GeometryToMesh then copies the filled
 * slots into the parts of an engine mesh.
 */
#include "tools/kocontent/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/math/mesh_base.h"

namespace Ko::Tool {
namespace {
constexpr float Tau = 6.2831853f;

// A vector of almost no length gives straight up instead of a division by zero, so callers get a
// unit vector even from a collapsed face.
Vec Unit(const Vec &v) {
  const float l = std::sqrt(Dot(v, v));
  return l > 1e-12f ? v / l : Vec(0, 1, 0);
}

// Two axes across a face of that normal, for mapping it in metres.
void FaceAxes(const Vec &n, Vec &u, Vec &v) {
  // The axes follow the normal's largest component, with ties going to y and then x. Upright faces
  // take v = -y, so v grows downwards on walls.
  const Vec a(std::fabs(n.x), std::fabs(n.y), std::fabs(n.z));
  if (a.y >= a.x && a.y >= a.z) u = Vec(1, 0, 0), v = Vec(0, 0, 1);
  else if (a.x >= a.z) u = Vec(0, 0, 1), v = Vec(0, -1, 0);
  else u = Vec(1, 0, 0), v = Vec(0, -1, 0);
}
}  // namespace

// Grows the list on demand, leaving empty slots below i. The growth can move the parts, so a
// reference from here must not be kept across a call that may add a higher slot.
Geometry::Part &Geometry::slot(int i) {
  if (int(parts.size()) <= i) parts.resize(size_t(i) + 1);
  return parts[size_t(i)];
}

// The corners may come in either order: the winding is turned to agree with n, so a caller only
// has to get the normal's side right. The slot exists afterwards even if the triangle is dropped.
void Geometry::triangle(int s, const Vec &a, const Vec &b, const Vec &c, const Vec &n, const Vec2 &ta,
                        const Vec2 &tb, const Vec2 &tc) {
  Part &p = slot(s);
  const Int base = Int(p.pos.size());
  const Vec face = Cross(b - a, c - a);
  // The cross product's length is twice the area, so this drops areas below about 5e-8. Cone tips
  // and ball poles rely on it, since two of their corners coincide.
  if (Dot(face, face) < 1e-14f) return;  // no area
  p.pos.insert(p.pos.end(), {a, b, c});
  p.nrm.insert(p.nrm.end(), {n, n, n});
  p.uv.insert(p.uv.end(), {ta, tb, tc});
  if (Dot(face, n) >= 0) p.tri.push_back(VecI(base, base + 1, base + 2));
  else p.tri.push_back(VecI(base, base + 2, base + 1));
}

// The normal sums both halves' cross products, so the larger half weighs more and one collapsed
// half does no harm. It follows the order of the corners, so that order decides which way the face
// looks. Mapping by position lets neighbouring quads in one plane continue the same texture.
void Geometry::quad(int s, const Vec &a, const Vec &b, const Vec &c, const Vec &d) {
  const Vec n = Unit(Cross(b - a, c - a) + Cross(c - a, d - a));
  Vec u, v;
  FaceAxes(n, u, v);
  auto map = [&](const Vec &p) { return Vec2(Dot(p, u), Dot(p, v)); };
  triangle(s, a, b, c, n, map(a), map(b), map(c));
  triangle(s, a, c, d, n, map(a), map(c), map(d));
}

void Geometry::box(int s, const Vec &lo, const Vec &hi) {
  // The index is a bit pattern: 1 means hi.x, 2 hi.y and 4 hi.z, so c[5] is (hi.x, lo.y, hi.z).
  // The faces point outwards only while lo is below hi on each axis.
  const Vec c[8] = {Vec(lo.x, lo.y, lo.z), Vec(hi.x, lo.y, lo.z), Vec(lo.x, hi.y, lo.z), Vec(hi.x, hi.y, lo.z),
                    Vec(lo.x, lo.y, hi.z), Vec(hi.x, lo.y, hi.z), Vec(lo.x, hi.y, hi.z), Vec(hi.x, hi.y, hi.z)};
  // Each face going round so that its normal points out of the box.
  quad(s, c[1], c[3], c[7], c[5]);  // +x
  quad(s, c[0], c[4], c[6], c[2]);  // -x
  quad(s, c[2], c[6], c[7], c[3]);  // +y
  quad(s, c[0], c[1], c[5], c[4]);  // -y
  quad(s, c[4], c[5], c[7], c[6]);  // +z
  quad(s, c[0], c[2], c[3], c[1]);  // -z
}

// On a level beam w is the horizontal width and t the vertical thickness. Length, w and t must be
// above zero, because the turning loop at the end counts on six quads having added twelve
// triangles.
void Geometry::beam(int s, const Vec &from, const Vec &to, float w, float t) {
  const Vec along = Unit(to - from);
  Vec side = Cross(along, Vec(0, 1, 0));
  // A beam within about 0.001 radians of vertical has no usable cross product with the up axis, so
  // w is laid along x and t along z.
  if (Dot(side, side) < 1e-6f) side = Vec(1, 0, 0);
  side = Unit(side);
  const Vec up = Unit(Cross(side, along));
  const Vec sw = side * (w / 2), ut = up * (t / 2);
  const Vec c[8] = {from - sw - ut, from + sw - ut, from + sw + ut, from - sw + ut,
                    to - sw - ut,   to + sw - ut,   to + sw + ut,   to - sw + ut};
  for (int k = 0; k < 4; ++k) {
    const int n = (k + 1) % 4;
    quad(s, c[k], c[n], c[n + 4], c[k + 4]);
  }
  quad(s, c[0], c[3], c[2], c[1]);
  quad(s, c[4], c[5], c[6], c[7]);
  // The quads' own normals come from their winding; make each face point away from the axis.
  Part &p = slot(s);
  const Vec mid = (from + to) / 2;
  // Only the last twelve triangles belong to this beam; earlier solids in the slot stay untouched.
  // The box is convex, so a normal is outward when it agrees with the direction from the middle to
  // the face. Normal and winding are turned together to keep them in step.
  for (size_t i = p.tri.size() - 12; i < p.tri.size(); ++i) {
    VecI &f = p.tri[i];
    const Vec centre = (p.pos[size_t(f.x)] + p.pos[size_t(f.y)] + p.pos[size_t(f.z)]) / 3;
    const Vec n = p.nrm[size_t(f.x)];
    if (Dot(n, centre - mid) < 0) {
      for (Int k : {f.x, f.y, f.z}) p.nrm[size_t(k)] = -n;
      std::swap(f.y, f.z);
    }
  }
}

// Fewer than two profile points or three sides add nothing. Each profile segment becomes a ring of
// flat quads, and run carries the length along the profile so that the texture continues from ring
// to ring.
void Geometry::lathe(int s, const Vec &base, const std::vector<Vec2> &profile, int sides, bool caps) {
  if (profile.size() < 2 || sides < 3) return;
  auto at = [&](const Vec2 &rp, int k) {
    const float a = Tau * float(k) / float(sides);
    return base + Vec(std::cos(a) * rp.x, rp.y, std::sin(a) * rp.x);
  };
  float run = 0;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const Vec2 p0 = profile[i], p1 = profile[i + 1];
    const float seg = std::hypot(p1.x - p0.x, p1.y - p0.y);
    for (int k = 0; k < sides; ++k) {
      const float a0 = Tau * float(k) / float(sides), a1 = Tau * float(k + 1) / float(sides);
      const Vec A = at(p0, k), B = at(p0, k + 1), C = at(p1, k + 1), D = at(p1, k);
      // The normal across the segment, pointing away from the axis.
      const float dr = p1.x - p0.x, dy = p1.y - p0.y, am = (a0 + a1) / 2;
      // This is the segment's direction turned a quarter, outward only for a profile listed from
      // the bottom up. From (1, 0) to (0, 1), dr = -1 and dy = 1 give a normal leaning equally out
      // and up.
      Vec n = Unit(Vec(std::cos(am) * dy, -dr, std::sin(am) * dy));
      // The wider end sets the texture's scale around the ring, so u stays the same along a side
      // and the texture narrows with the shape.
      const float r = std::max(p0.x, p1.x);
      const Vec2 tA(a0 * r, run), tB(a1 * r, run), tC(a1 * r, run + seg), tD(a0 * r, run + seg);
      triangle(s, A, B, C, n, tA, tB, tC);
      triangle(s, A, C, D, n, tA, tC, tD);
    }
    run += seg;
  }
  if (!caps) return;
  for (int end = 0; end < 2; ++end) {
    const Vec2 rp = end ? profile.back() : profile.front();
    // An end that already closes in a point needs no cap.
    if (rp.x <= 1e-5f) continue;
    const Vec centre = base + Vec(0, rp.y, 0), n(0, end ? 1.0f : -1.0f, 0);
    for (int k = 0; k < sides; ++k) {
      const Vec A = at(rp, k), B = at(rp, k + 1);
      triangle(s, centre, A, B, n, Vec2(centre.x, centre.z), Vec2(A.x, A.z), Vec2(B.x, B.z));
    }
  }
}

// Uses the same axes as beam, with the same fallback for a vertical rod. Each side adds two
// triangles for its flat face and one wedge for each end, so the rod is closed.
void Geometry::rod(int s, const Vec &a, const Vec &b, float radius, int sides) {
  const Vec along = Unit(b - a);
  Vec side = Cross(along, Vec(0, 1, 0));
  if (Dot(side, side) < 1e-6f) side = Vec(1, 0, 0);
  side = Unit(side);
  const Vec up = Unit(Cross(side, along));
  const float len = std::sqrt(Dot(b - a, b - a));
  for (int k = 0; k < sides; ++k) {
    const float a0 = Tau * float(k) / float(sides), a1 = Tau * float(k + 1) / float(sides);
    const Vec d0 = side * std::cos(a0) + up * std::sin(a0), d1 = side * std::cos(a1) + up * std::sin(a1);
    const Vec n = Unit(d0 + d1);
    const Vec A = a + d0 * radius, B = a + d1 * radius, C = b + d1 * radius, D = b + d0 * radius;
    const Vec2 tA(a0 * radius, 0), tB(a1 * radius, 0), tC(a1 * radius, len), tD(a0 * radius, len);
    triangle(s, A, B, C, n, tA, tB, tC);
    triangle(s, A, C, D, n, tA, tC, tD);
    triangle(s, a, B, A, -along, Vec2(0, 0), tB, tA);
    triangle(s, b, D, C, along, Vec2(0, 0), tD, tC);
  }
}

// Rings run from the top pole to the bottom one. The flat normals average unit sphere directions
// taken before the radii are applied, and the texture spans 0 to 1 around and from pole to pole,
// not metres.
void Geometry::ball(int s, const Vec &centre, const Vec &radii, int rings, int sides) {
  auto at = [&](int ring, int k, Vec &n) {
    const float th = 3.14159265f * float(ring) / float(rings), ph = Tau * float(k) / float(sides);
    n = Vec(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    return centre + n * radii;
  };
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < sides; ++k) {
      Vec nA, nB, nC, nD;
      const Vec A = at(r, k, nA), B = at(r, k + 1, nB), C = at(r + 1, k + 1, nC), D = at(r + 1, k, nD);
      const Vec n = Unit(nA + nB + nC + nD);
      const Vec2 tA(float(k) / sides, float(r) / rings), tB(float(k + 1) / sides, float(r) / rings),
          tC(float(k + 1) / sides, float(r + 1) / rings), tD(float(k) / sides, float(r + 1) / rings);
      triangle(s, A, B, C, n, tA, tB, tC);
      triangle(s, A, C, D, n, tA, tC, tD);
    }
}

// A panel of 4 by 3 with a hole from (1, 1) to (2, 2) is cut at x 0, 1, 2, 4 and y 0, 1, 2, 3:
// nine cells, of which the covered one is left out. Both the panel and its holes need x0 < x1 and
// y0 < y1.
void Geometry::panel(int s, float x0, float y0, float x1, float y1, float z, bool facePlusZ,
                     const std::vector<Hole> &holes) {
  // Cut into bands between the holes' edges; each band is filled where no hole covers it.
  std::vector<float> ys = {y0, y1}, xs = {x0, x1};
  for (const Hole &h : holes) ys.insert(ys.end(), {h.y0, h.y1}), xs.insert(xs.end(), {h.x0, h.x1});
  std::sort(ys.begin(), ys.end());
  std::sort(xs.begin(), xs.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  const Vec n(0, 0, facePlusZ ? 1.0f : -1.0f);
  for (size_t j = 0; j + 1 < ys.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const float ax = xs[i], bx = xs[i + 1], ay = ys[j], by = ys[j + 1];
      // A hole reaching past the panel's edge adds cuts outside it; those cells are skipped. The
      // exact comparisons work because the cuts are copies of the same floats.
      if (ax < x0 || bx > x1 || ay < y0 || by > y1) continue;
      bool covered = false;
      for (const Hole &h : holes)
        covered = covered || (ax >= h.x0 && bx <= h.x1 && ay >= h.y0 && by <= h.y1);
      if (covered) continue;
      const Vec A(ax, ay, z), B(bx, ay, z), C(bx, by, z), D(ax, by, z);
      const float flip = facePlusZ ? 1.0f : -1.0f;
      // Mirroring u on the side facing -z keeps the texture from reading backwards there.
      triangle(s, A, B, C, n, Vec2(ax * flip, -ay), Vec2(bx * flip, -ay), Vec2(bx * flip, -by));
      triangle(s, A, C, D, n, Vec2(ax * flip, -ay), Vec2(bx * flip, -by), Vec2(ax * flip, -by));
    }
}

// Indices are shifted by the corners already in the slot. Draw masks are not carried over, and
// other must be a different object, since its arrays are read while these grow.
void Geometry::add(const Geometry &other) {
  for (size_t s = 0; s < other.parts.size(); ++s) {
    Part &to = slot(int(s));
    const Part &from = other.parts[s];
    const Int base = Int(to.pos.size());
    to.pos.insert(to.pos.end(), from.pos.begin(), from.pos.end());
    to.nrm.insert(to.nrm.end(), from.nrm.begin(), from.nrm.end());
    to.uv.insert(to.uv.end(), from.uv.begin(), from.uv.end());
    for (VecI t : from.tri) to.tri.push_back(VecI(t.x + base, t.y + base, t.z + base));
  }
}

// Normals are divided by the scale to stay square to a stretched face: scale (2, 1, 1) turns
// (0.71, 0.71, 0) into about (0.45, 0.89, 0). No component may be zero, and mirroring with a
// negative one would leave the winding against the normals, as the triangles are not rewound.
void Geometry::scaleMove(const Vec &scale, const Vec &move) {
  for (Part &p : parts) {
    for (Vec &v : p.pos) v = v * scale + move;
    for (Vec &n : p.nrm) n = Unit(Vec(n.x / scale.x, n.y / scale.y, n.z / scale.z));
  }
}

bool Geometry::empty() const {
  for (const Part &p : parts)
    if (!p.tri.empty()) return false;
  return true;
}

// Without any point lo and hi keep whatever the caller had in them.
bool Geometry::bounds(Vec &lo, Vec &hi) const {
  bool any = false;
  for (const Part &p : parts)
    for (const Vec &v : p.pos) {
      if (!any) lo = hi = v;
      lo = Vec(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
      hi = Vec(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
      any = true;
    }
  return any;
}

// An axis without extent keeps scale 1, so a flat panel stays flat. The move is taken after
// scaling: x from 1 to 3 fitted to w = 4 has scale 2 and move -4, and ends at -2 to 2.
void Geometry::fitTo(float w, float h, float d) {
  Vec lo, hi;
  if (!bounds(lo, hi)) return;
  const Vec ext = hi - lo;
  const Vec scale(ext.x > 1e-6f ? w / ext.x : 1, ext.y > 1e-6f ? h / ext.y : 1, ext.z > 1e-6f ? d / ext.z : 1);
  const Vec centre((lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2);
  scaleMove(scale, Vec(-centre.x * scale.x, -centre.y * scale.y, -centre.z * scale.z));
}

// Empty slots make no part, but materials are still looked up by slot: with slots 0 and 2 filled,
// the second part takes materials[2]. Whatever the mesh held before is deleted first.
void GeometryToMesh(const Geometry &g, const std::vector<UID> &materials, Mesh &mesh) {
  mesh.del();
  std::vector<int> used;
  for (size_t i = 0; i < g.parts.size(); ++i)
    if (!g.parts[i].tri.empty()) used.push_back(int(i));
  mesh.lod0.setParts(Int(used.size()));
  for (size_t k = 0; k < used.size(); ++k) {
    const Geometry::Part &src = g.parts[size_t(used[k])];
    MeshPart &part = mesh.lod0.parts[Int(k)];
    MeshBase &m = part.base;
    // The flags have to name each array copied below. The corner count comes from the positions,
    // which triangle() and add() keep equal in number to the normals and texture coordinates.
    m.create(Int(src.pos.size()), 0, Int(src.tri.size()), 0, VTX_POS | VTX_NRM | VTX_TEX0 | TRI_IND);
    std::memcpy(m.vtx.pos, src.pos.data(), src.pos.size() * sizeof(Vec));
    std::memcpy(m.vtx.nrm, src.nrm.data(), src.nrm.size() * sizeof(Vec));
    std::memcpy(m.vtx.tex0, src.uv.data(), src.uv.size() * sizeof(Vec2));
    std::memcpy(m.tri.ind, src.tri.data(), src.tri.size() * sizeof(VecI));
    part.drawMask = src.drawMask;
    const size_t s = size_t(used[k]);
    if (s < materials.size() && materials[s].valid()) part.defaultVariation.material.set(materials[s], nullptr);
  }
  mesh.setBox(true);
  // Render data needs a display device, so a run without one leaves the mesh with its plain data
  // only.
  if (Display::device) mesh.setRender(0);
}
}  // namespace Ko::Tool
