// Edge collapses ordered by a quadric error. Each collapse merges the two ends of an edge at the
// quadric's best point, drops the triangles on the edge and re-interpolates the corner attributes
// of the triangles around it; it is refused when a neighbour would turn over, a texture seam
// would break or an attribute would move past its limit.
#include "engine/graphics/mesh_simplify.h"

#include <cfloat>
#include <cmath>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
// Cost given to an edge whose collapse was refused. It keeps the edge from being its triangle's
// cheapest while another is usable, and lasts until setCosts works the triangle out again after a
// collapse next to it.
constexpr Dbl kRefused = 3.4028234663852886e38;  // FLT_MAX as a double
// One minus 1/32768. A limit at or above this counts as no limit in simplify, and a texture offset
// this close to the next whole number counts as whole in setUp.
constexpr Flt kFull = 0.999969482421875f;
// Cosine of about 1.8 degrees: two unit normals whose dot product reaches this count as one
// direction.
constexpr Flt kSameDir = 0.99951171875f;
constexpr UInt kTexBits = VTX_TEX0 | VTX_TEX1 | VTX_TEX2;
// Components that must agree, bit for bit, before two added bases may share a group.
constexpr UInt kGroupBits = 0x90000133u;
constexpr UInt kOutputBits = 0xF80001F3u;

// The corner attributes by supplier slot.
enum Attr { kPos2, kNormal, kTex0, kTex1, kTex2, kBones, kColor, kMaterial, kSize, kAttrs };
// Bones stand for two component bits, so Has is true when either is set, and clearing the slot's
// mask clears both.
constexpr UInt kAttrBits[kAttrs] = {VTX_POS2, VTX_NRM, VTX_TEX0, VTX_TEX1, VTX_TEX2,
                                    VTX_BONE_INDEX | VTX_BONE_WEIGHT, VTX_COLOR, VTX_MATERIAL, VTX_SIZE};
Bool Has(UInt components, Int a) { return (components & kAttrBits[a]) != 0; }

// Written as a negated comparison, so a NaN difference counts as near.
Bool Near(Flt a, Flt b) { return !(Abs(a - b) > Eps); }
Bool Near(const Vec2 &a, const Vec2 &b) { return Near(a.x, b.x) && Near(a.y, b.y); }
Bool Near(const Vec &a, const Vec &b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
Bool Near(const Vec4 &a, const Vec4 &b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z) && Near(a.w, b.w); }

// Floats match within Eps but bones must match exactly, slot by slot: the same bones listed in
// another order count as different.
Bool Same(const SimplifyCorner &a, const SimplifyCorner &b, Int attr) {
  switch (attr) {
    case kPos2: return Near(a.pos2, b.pos2);
    case kNormal: return Near(a.normal, b.normal);
    case kTex0: return Near(a.tex0, b.tex0);
    case kTex1: return Near(a.tex1, b.tex1);
    case kTex2: return Near(a.tex2, b.tex2);
    case kBones: return a.boneIndex == b.boneIndex && a.boneWeight == b.boneWeight;
    case kColor: return Near(a.color, b.color);
    case kMaterial: return Near(a.material, b.material);
    default: return Near(a.size, b.size);
  }
}

// dst's attribute gains src's (already weighted); bones go through the skin list instead.
void AddAttr(SimplifyCorner &dst, const SimplifyCorner &src, Int attr) {
  switch (attr) {
    case kPos2: dst.pos2 += src.pos2; break;
    case kNormal: dst.normal += src.normal; break;
    case kTex0: dst.tex0 += src.tex0; break;
    case kTex1: dst.tex1 += src.tex1; break;
    case kTex2: dst.tex2 += src.tex2; break;
    case kColor: dst.color += src.color; break;
    case kMaterial: dst.material += src.material; break;
    case kSize: dst.size += src.size; break;
    default: break;
  }
}
void SetAttr(SimplifyCorner &dst, const SimplifyCorner &src, Int attr) {
  switch (attr) {
    case kPos2: dst.pos2 = src.pos2; break;
    case kNormal: dst.normal = src.normal; break;
    case kTex0: dst.tex0 = src.tex0; break;
    case kTex1: dst.tex1 = src.tex1; break;
    case kTex2: dst.tex2 = src.tex2; break;
    case kBones: dst.boneIndex = src.boneIndex, dst.boneWeight = src.boneWeight; break;
    case kColor: dst.color = src.color; break;
    case kMaterial: dst.material = src.material; break;
    default: dst.size = src.size; break;
  }
}
// The sum of weighted values back to a value.
void DivideAttr(SimplifyCorner &c, Int attr, Flt weight) {
  // Only the direction of a summed normal matters, so it is normalized and the weight is not used.
  if (attr == kNormal) {
    c.normal.normalize();
    return;
  }
  // A weight that is zero, negative or NaN leaves the sum as it is instead of dividing by it.
  if (!(weight > 0)) return;
  const Flt f = 1 / weight;
  switch (attr) {
    case kPos2: c.pos2 *= f; break;
    case kTex0: c.tex0 *= f; break;
    case kTex1: c.tex1 *= f; break;
    case kTex2: c.tex2 *= f; break;
    case kColor: c.color *= f; break;
    case kMaterial: c.material *= f; break;
    case kSize: c.size *= f; break;
    default: break;
  }
}

Vec4 Channels(const Color &c) { return Vec4(c.r, c.g, c.b, c.a) * (1 / 255.0f); }
Vec4 Channels(const VecB4 &c) { return Vec4(c.x, c.y, c.z, c.w) * (1 / 255.0f); }
template <typename T> T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
// Rounds to the nearest step and clamps: 0.5 gives Int(128.0) = 128. The clamp matters because
// interpolation at a point outside a triangle can leave the range 0 to 1.
Byte ToByte(Flt v) { return Byte(Mid(Int(v * 255 + 0.5f), 0, 255)); }
Flt MaxChannelDiff(const Vec4 &a, const Vec4 &b) {
  return Max(Max(Abs(a.x - b.x), Abs(a.y - b.y)), Max(Abs(a.z - b.z), Abs(a.w - b.w)));
}

// The largest gap between the weights two skins give any bone.
Int SkinDifference(const VecB4 &ai, const VecB4 &aw, const VecB4 &bi, const VecB4 &bw) {
  Int worst = 0;
  // One direction sees only the bones that x uses, so it is run both ways. With a = bone 3 at 255
  // and b = bone 3 at 200 plus bone 5 at 55, bone 5 shows up only in the second pass; the result
  // is 55.
  auto side = [&](const VecB4 &xi, const VecB4 &xw, const VecB4 &yi, const VecB4 &yw) {
    const Byte *i = &xi.x, *w = &xw.x, *oi = &yi.x, *ow = &yw.x;
    for (Int k = 0; k < 4; ++k) {
      if (!w[k]) continue;
      Int other = 0;
      for (Int j = 0; j < 4; ++j)
        if (oi[j] == i[k]) other += ow[j];
      const Int gap = Int(w[k]) - other;
      worst = Max(worst, gap < 0 ? -gap : gap);
    }
  };
  side(ai, aw, bi, bw);
  side(bi, bw, ai, aw);
  return worst;
}

// Gives -1 when the triangle does not use the vertex; callers use that as the membership test.
Int CornerOf(const SimplifyTri &t, Int v) { return t.vtx[0] == v ? 0 : t.vtx[1] == v ? 1 : t.vtx[2] == v ? 2 : -1; }
}  // namespace

// Input

void MeshSimplifier::add(const MeshBase &mesh, Int part, const Material *const *materials) {
  const UInt components = mesh.flag();
  const Material *mats[4] = {};
  if (materials)
    for (Int k = 0; k < 4; ++k) mats[k] = materials[k];
  // A base joins an existing group when its four material pointers and its kGroupBits agree.
  // Without a materials array all four pointers are null, so such bases can still share a group
  // with each other.
  Int group = -1;
  for (Int g = groups_.count() - 1; g >= 0; --g) {
    Group &x = groups_[g];
    if (x.materials[0] == mats[0] && x.materials[1] == mats[1] && x.materials[2] == mats[2] &&
        x.materials[3] == mats[3] && (x.components & kGroupBits) == (components & kGroupBits)) {
      // The group collects the union of its bases' components, and setUp hands that union to every
      // triangle of the group. This is why add leaves each triangle's own components at 0.
      x.components |= components;
      group = g;
      break;
    }
  }
  if (group < 0) {
    group = groups_.count();
    Group &x = groups_.New();
    x.components = components;
    for (Int k = 0; k < 4; ++k) x.materials[k] = mats[k];
  }

  // Points of all bases lie in one array, so the triangle indices below are shifted by base. Until
  // setUp welds the points, t.vtx holds point numbers; afterwards it holds vertex numbers.
  const Int base = points_.count(), n = mesh.vtx.num;
  for (Int i = 0; i < n; ++i) {
    Point &p = points_.New();
    p.pos = mesh.vtx.pos ? mesh.vtx.pos[i] : Vec();
    p.vertex = -1;
    // Kept on the point only so that setUp can compare texture coordinates between points it welds
    // together.
    p.tex0 = mesh.vtx.tex0 ? mesh.vtx.tex0[i] : Vec2();
    p.group = group;
  }
  auto add_tri = [&](Int a, Int b, Int c) {
    // Corners past the vertices would name another base's points.
    if (UInt(a) >= UInt(n) || UInt(b) >= UInt(n) || UInt(c) >= UInt(n)) return;
    SimplifyTri &t = tris_.New();
    const Int v[3] = {a, b, c};
    for (Int k = 0; k < 3; ++k) {
      t.vtx[k] = base + v[k];
      const MeshVtx x = mesh.getVtx(v[k]);
      SimplifyCorner &corner = t.corner[k];
      corner.pos2 = x.pos2;
      corner.normal = x.nrm;
      corner.tex0 = x.tex0;
      corner.tex1 = x.tex1;
      corner.tex2 = x.tex2;
      corner.color = Channels(x.color);
      corner.material = Channels(x.material);
      corner.boneIndex = x.boneIndex;
      corner.boneWeight = x.boneWeight;
      corner.size = x.size;
    }
    t.next = SimplifyCorner();
    t.part = part;
    t.group = group;
    t.components = 0;
    t.removed = false;
  };
  if (mesh.tri.ind)
    for (Int i = 0; i < mesh.tri.num; ++i) add_tri(mesh.tri.ind[i].x, mesh.tri.ind[i].y, mesh.tri.ind[i].z);
  if (mesh.quad.ind)
    for (Int i = 0; i < mesh.quad.num; ++i) {
      // The quad is cut along its y-w diagonal, and both halves keep the quad's winding.
      const VecI4 &q = mesh.quad.ind[i];
      add_tri(q.x, q.y, q.w);
      add_tri(q.w, q.y, q.z);
    }
  Box b;
  if (mesh.getBox(b)) {
    if (haveBox_) box_ |= b;
    else box_ = b;
    haveBox_ = true;
  }
}

// Geometry and errors

void MeshSimplifier::setGeometry(SimplifyTri &t) const {
  // Works out the normal, the weight and the texture directions from the current positions and
  // corners, so it has to run again whenever either changes, as collapse does for each triangle it
  // moves.
  const Vec &p0 = vertices_[t.vtx[0]].pos, &p1 = vertices_[t.vtx[1]].pos, &p2 = vertices_[t.vtx[2]].pos;
  const Vec e1 = p1 - p0, e2 = p2 - p0;
  Vec cross = Cross(e1, e2);
  const Flt length = cross.length();
  t.normal = length > 0 ? cross / length : Vec();
  // The cross product's length is twice the area. The floor keeps the weight above zero for a
  // degenerate triangle, so sums of weights can be divided by.
  t.weight = Max(length, 1.1754944e-38f);
  t.uDir = t.vDir = Vec();
  if (!(t.components & VTX_TEX0)) return;
  // uDir and vDir are the change of position per unit of u and of v, solved from the two edges.
  // With a = (1, 0) and b = (0, 1), det is 1, uDir is e1 and vDir is e2.
  const Vec2 a = t.corner[1].tex0 - t.corner[0].tex0, b = t.corner[2].tex0 - t.corner[0].tex0;
  const Flt la = a.length(), lb = b.length(), det = a.x * b.y - a.y * b.x;
  // The quotient is the sine of the angle between the texture edges. When they are empty or nearly
  // parallel both directions stay zero, and zero fails the "> 0" tests that collapse uses before
  // sharing texture coordinates.
  if (la == 0 || lb == 0 || Abs(det) / (la * lb) <= Eps) return;
  t.uDir = (e1 * b.y - e2 * a.y) / det;
  t.vDir = (e2 * a.x - e1 * b.x) / det;
}

void MeshSimplifier::addPlane(SimplifyVertex &v, const Vec &n, Flt d, Dbl weight, Bool listed) {
  const Dbl a = n.x, b = n.y, c = n.z, e = d;
  // The ten distinct entries of the symmetric plane matrix, which give the squared distance to the
  // plane. For the plane z = 2, n = (0, 0, 1) and d = -2, so q[7] = 1, q[8] = -2 and q[9] = 4; at
  // z = 5 that makes 25 - 20 + 4 = 9, which is 3 squared.
  const Dbl q[10] = {a * a, a * b, a * c, a * e, b * b, b * c, b * e, c * c, c * e, e * e};
  for (Int k = 0; k < 10; ++k) v.quadric[k] += q[k] * weight;
  // The quadric is filled in both error modes because edgeCost places the point with it. The plane
  // itself is kept only for the plane distance mode, and only if no nearly equal one is listed.
  if (!listed || !planeDistanceError_) return;
  for (const SimplifyVertex::Plane &p : v.planes)
    if (Abs(p.d - d) <= 0.001f && Dot(p.normal, n) >= kSameDir) return;
  v.planes.add(SimplifyVertex::Plane{n, d});
}

Dbl MeshSimplifier::error(Int a, Int b, const Vec &p, const Dbl *q) const {
  if (planeDistanceError_) {
    // In this mode the error is the largest distance from p to any plane listed at either end, and
    // q is not used. It is a plain distance, where the other mode gives a squared one; simplify
    // squares its limit to suit.
    Dbl worst = 0;
    for (Int v : {a, b})
      for (const SimplifyVertex::Plane &pl : vertices_[v].planes) worst = Max(worst, Dbl(Abs(Dot(pl.normal, p) + pl.d)));
    return worst;
  }
  const Dbl x = p.x, y = p.y, z = p.z;
  const Dbl e = q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
                2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
  // Dividing by the triangle weights keeps large triangles from costing more by their size alone.
  // Border, seam and average-normal planes add to the quadric but not to this divisor, so they
  // raise the cost.
  return e / (vertices_[a].weight + vertices_[b].weight);
}

MeshSimplifier::Candidate MeshSimplifier::edgeCost(Int a, Int b) const {
  // Finds where the merged vertex should go and what that costs. setCosts keeps only the error, so
  // collapse calls this again for the position.
  const SimplifyVertex &A = vertices_[a], &B = vertices_[b];
  Dbl q[10];
  for (Int k = 0; k < 10; ++k) q[k] = A.quadric[k] + B.quadric[k];
  if (keepBorders_ && ((A.flags | B.flags) & 1)) {
    // A border end must not move, so the merged vertex takes its position. When both ends are on a
    // border A's position is used here, and collapse then refuses the edge.
    const Vec p = A.flags & 1 ? A.pos : B.pos;
    return Candidate{p, error(a, b, p, q)};
  }
  const Dbl det = q[0] * (q[4] * q[7] - q[5] * q[5]) - q[1] * (q[1] * q[7] - q[5] * q[2]) + q[2] * (q[1] * q[5] - q[4] * q[2]);
  // Without a unique minimum, as when all planes are parallel on a flat area, the ends and the
  // middle are tried instead. The strict comparison keeps the earlier option on a tie: A, then B,
  // then the middle.
  if (det == 0 || std::isnan(det)) {
    const Vec options[3] = {A.pos, B.pos, (A.pos + B.pos) * 0.5f};
    Candidate best{options[0], error(a, b, options[0], q)};
    for (Int k = 1; k < 3; ++k) {
      const Dbl e = error(a, b, options[k], q);
      if (e < best.error) best = Candidate{options[k], e};
    }
    return best;
  }
  // Cramer's rule for the point where the quadric's gradient is zero. For the unit planes x = 1, y
  // = 2 and z = 3, det is 1 and r is (1, 2, 3), so p = (1, 2, 3) and its error is 0.
  const Dbl r0 = -q[3], r1 = -q[6], r2 = -q[8];
  const Dbl dx = r0 * (q[4] * q[7] - q[5] * q[5]) - q[1] * (r1 * q[7] - q[5] * r2) + q[2] * (r1 * q[5] - q[4] * r2);
  const Dbl dy = q[0] * (r1 * q[7] - r2 * q[5]) - r0 * (q[1] * q[7] - q[5] * q[2]) + q[2] * (q[1] * r2 - r1 * q[2]);
  const Dbl dz = q[0] * (q[4] * r2 - q[5] * r1) - q[1] * (q[1] * r2 - r1 * q[2]) + r0 * (q[1] * q[5] - q[4] * q[2]);
  const Vec p(Flt(dx / det), Flt(dy / det), Flt(dz / det));
  return Candidate{p, error(a, b, p, q)};
}

void MeshSimplifier::setCosts(SimplifyTri &t) const {
  // Cost k belongs to the edge from corner k to the next corner. An edge shared by two triangles
  // has a cost in each, and refusing it in one does not mark the other.
  for (Int k = 0; k < 3; ++k) t.cost[k] = edgeCost(t.vtx[k], t.vtx[(k + 1) % 3]).error;
  t.minCost = Min(t.cost[0], Min(t.cost[1], t.cost[2]));
}

// Set-up

void MeshSimplifier::bordersAndSeams(Int vi) {
  struct Neighbour {
    Int vertex, count, tri;
    Bool mirrored;
  };
  struct Fan {
    Int tri, a, b;
  };
  // One entry for each vertex joined to V by an edge: how many triangles of V use that edge, and
  // the first of them found.
  Memt<Neighbour, 32> around;
  Memt<Fan, 32> fan;
  SimplifyVertex &V = vertices_[vi];
  for (Int r = V.refStart + V.refCount - 1; r >= V.refStart; --r) {
    const Ref ref = refs_[r];
    const SimplifyTri &t = tris_[ref.tri];
    const Int w1 = t.vtx[(ref.corner + 1) % 3], w2 = t.vtx[(ref.corner + 2) % 3];
    for (Int w : {w1, w2}) {
      Int found = -1;
      for (Int e = 0; e < around.count(); ++e)
        if (around[e].vertex == w) {
          found = e;
          break;
        }
      if (found < 0) {
        around.New() = Neighbour{w, 1, ref.tri, false};
        continue;
      }
      Neighbour &e = around[found];
      const SimplifyTri &first = tris_[e.tri];
      // A triangle facing straight away from the first one is not counted. The rim of a two-sided
      // sheet thus keeps a count of 1 and is still found as a border, while its inner edges reach
      // 2.
      if (Dot(t.normal, first.normal) <= -kSameDir) continue;  // back to back
      ++e.count;
      // Texture directions that do not point the same way on both sides mark a seam. The negated
      // tests also catch a zero direction, where a triangle has no usable texture mapping.
      if ((t.components & first.components & kTexBits) && (!(Dot(t.uDir, first.uDir) > 0) || !(Dot(t.vDir, first.vDir) > 0)))
        e.mirrored = true;
    }
    fan.New() = Fan{ref.tri, w1, w2};
  }
  for (Int e = around.count() - 1; e >= 0; --e) {
    const Neighbour &n = around[e];
    // Flag 1 marks a border vertex and flag 2 a seam vertex.
    if (n.count == 1) V.flags |= 1;
    if (n.mirrored) V.flags |= 2;
    // Vertices are visited from last to first, so W's seam flag holds what the weld found and, if
    // W has already been visited, its mirrored edges as well.
    const SimplifyVertex &W = vertices_[n.vertex];
    if (n.count == 1 || n.mirrored || ((V.flags & 2) && (W.flags & 2))) {
      // This plane contains the edge and stands upright on its triangle. It adds no cost to a move
      // along the border or seam, but does add cost to a move away from it.
      const Vec normal = CrossN(W.pos - V.pos, tris_[n.tri].normal);
      addPlane(V, normal, -Dot(normal, V.pos), V.weight, true);
    }
  }
  // An average normal whose faces are turned consistently along chains of the fan.
  Vec sum;
  while (fan.count()) {
    Fan cur = fan.last();
    fan.removeLast();
    const SimplifyTri &first = tris_[cur.tri];
    // A new chain starts with the sign that makes it agree with the sum so far. The first chain
    // meets a zero sum and gets +1.
    const Flt sign = Dot(first.normal, sum) >= 0 ? 1.0f : -1.0f;
    sum += first.normal * (sign * first.weight);
    for (;;) {
      // Drops triangles over the same two neighbours in either order, since a copy would count
      // twice and a back face would cancel the current one.
      for (Int e = fan.count() - 1; e >= 0; --e)
        if ((fan[e].a == cur.a && fan[e].b == cur.b) || (fan[e].a == cur.b && fan[e].b == cur.a)) fan.remove(e, true);
      Int next = -1;
      // The next triangle starts at the neighbour where the current one ended, so the walk goes
      // round V in one direction. Each step takes an entry out of the fan, so it ends.
      for (Int e = 0; e < fan.count(); ++e)
        if (fan[e].a == cur.b) {
          next = e;
          break;
        }
      if (next < 0) break;
      cur = fan[next];
      fan.remove(next, true);
      const SimplifyTri &t = tris_[cur.tri];
      sum += t.normal * (sign * t.weight);
    }
  }
  sum.normalize();
  // The average plane goes into the quadric with twice the vertex's weight but is not listed, so
  // the plane distance mode does not measure against it.
  addPlane(V, sum, -Dot(sum, V.pos), 2 * V.weight, false);
}

void MeshSimplifier::setUp() {
  // The steps depend on each other: components before geometry, welding before planes, and all
  // planes and weights before borders, costs and sorting.
  for (SimplifyTri &t : tris_) t.components = groups_[t.group].components;
  Bool any_tex = false;
  for (const Group &g : groups_) any_tex |= (g.components & VTX_TEX0) != 0;
  const Int group_num = groups_.count();
  groups_.freeAll();

  const Int n = points_.count();
  Memc<VtxDup> dup;
  dup.setNum(n);
  for (Int i = 0; i < n; ++i) dup[i].pos = points_[i].pos;
  // Each point now names its representative in dup, which is the point itself when it stands
  // alone. Only representatives become vertices, and they need their numbers before the loop that
  // copies them to the duplicates.
  const Int distinct = SetVtxDup(dup, box_, weldDistance_);
  for (Int i = n - 1; i >= 0; --i)
    if (dup[i].dup == i) {
      points_[i].vertex = vertices_.count();
      vertices_.New().pos = points_[i].pos;
    }
  for (Int i = 0; i < n; ++i) points_[i].vertex = points_[dup[i].dup].vertex;
  if (distinct < n && (group_num > 1 || any_tex))
    for (Int i = 0; i < n; ++i) {
      const Int r = dup[i].dup;
      if (r == i) continue;
      const Point &p = points_[i], &rep = points_[r];
      const Vec2 d = p.tex0 - rep.tex0;
      // Texture coordinates a whole number apart show the same place of a repeating texture. A
      // difference of 1.0 is no seam and 0.25 is one; kFull lets values just under a whole number
      // pass too.
      auto fraction = [](Flt x) {
        const Flt f = x - std::floor(x);
        return f > Eps && f < kFull;
      };
      // Welding merged points from different groups or texture places, so the shared vertex lies
      // on a seam.
      if (p.group != rep.group || fraction(d.x) || fraction(d.y)) vertices_[p.vertex].flags |= 2;
    }

  for (SimplifyTri &t : tris_) {
    for (Int k = 0; k < 3; ++k) t.vtx[k] = points_[t.vtx[k]].vertex;
    setGeometry(t);
    const Flt d = -Dot(t.normal, vertices_[t.vtx[0]].pos);
    for (Int k = 0; k < 3; ++k) {
      SimplifyVertex &v = vertices_[t.vtx[k]];
      // The triangle's plane goes to all three corners, weighted by area, and the same weight is
      // added to each vertex as the divisor for error.
      addPlane(v, t.normal, d, t.weight, true);
      v.weight += t.weight;
    }
  }
  points_.freeAll();

  // Reference runs from the last vertex to the first; within a run the triangles from the last
  // to the first, corners 2, 1, 0.
  const Int T = tris_.count();
  for (const SimplifyTri &t : tris_)
    for (Int k = 0; k < 3; ++k) ++vertices_[t.vtx[k]].refCount;
  Int start = 0;
  for (Int v = vertices_.count() - 1; v >= 0; --v) {
    vertices_[v].refStart = start;
    start += vertices_[v].refCount;
    // The count has served to lay out the runs; from 0 it becomes the fill position and ends at
    // its old value.
    vertices_[v].refCount = 0;
  }
  refs_.setNum(start);
  for (Int s = T - 1; s >= 0; --s)
    for (Int k = 2; k >= 0; --k) {
      SimplifyVertex &v = vertices_[tris_[s].vtx[k]];
      refs_[v.refStart + v.refCount++] = Ref{s, k};
    }
  // Reads the runs, the triangle geometry and each vertex's full weight, so it comes after all of
  // them; it also adds planes, so the costs must wait until every vertex has been done.
  for (Int v = vertices_.count() - 1; v >= 0; --v) bordersAndSeams(v);

  list_.setNum(T);
  position_.setNum(T);
  for (Int s = 0; s < T; ++s) {
    setCosts(tris_[s]);
    list_[s] = s;
  }
  const SimplifyTri *tris = tris_.data();
  // Sorts by falling cost, so the cheapest triangle is last and simplify can work from the end.
  list_.sort([tris](const Int &a, const Int &b) -> Int {
    return (tris[b].minCost > tris[a].minCost) - (tris[b].minCost < tris[a].minCost);
  });
  listCost_.setNum(T);
  // position_ is the inverse of list_, and listCost_ repeats the costs in list order for the
  // searches in moveSorted. The three have to change together.
  for (Int p = 0; p < T; ++p) position_[list_[p]] = p, listCost_[p] = tris_[list_[p]].minCost;
}

// The ordered list

void MeshSimplifier::removeFromList(Int position) {
  // A position of -1 means the triangle has left the list; collapse checks for it before removing.
  position_[list_[position]] = -1;
  const Int n = list_.count() - position - 1;
  CopyMem(list_.data() + position, list_.data() + position + 1, Long(n) * Long(sizeof(Int)));
  CopyMem(listCost_.data() + position, listCost_.data() + position + 1, Long(n) * Long(sizeof(Dbl)));
  list_.removeLast();
  listCost_.removeLast();
  for (Int p = position; p < list_.count(); ++p) position_[list_[p]] = p;
}

// Places the slot by its minCost among positions 0 .. min(current, count) - 1 as if it were not
// in the list: behind equal costs, or at the equal cost nearest its old place.
void MeshSimplifier::moveSorted(Int slot, Int from, Bool behindEqual) {
  const Dbl cost = tris_[slot].minCost;
  // The search stops at current_, so a moved triangle lands at or before the place simplify is
  // working at, even if it lay beyond it before.
  const Int count = list_.count() - 1, m = Min(current_, count);
  const Dbl *costs = listCost_.data();
  // Reads the costs as if the slot had been taken out, which also skips its outdated cost at from.
  // With costs 9 7 5 3, from = 2 and a new cost of 8, the search sees 9 7 3, both bounds come out
  // at 1, and the list becomes 9 8 7 3.
  auto at = [&](Int j) { return costs[j < from ? j : j + 1]; };
  // First position whose cost is not above, then first whose cost is below.
  Int lo = 0, hi = m;
  while (lo < hi) {
    const Int mid = (lo + hi) / 2;
    if (at(mid) > cost) lo = mid + 1;
    else hi = mid;
  }
  Int end = lo;
  hi = m;
  while (end < hi) {
    const Int mid = (end + hi) / 2;
    if (at(mid) >= cost) end = mid + 1;
    else hi = mid;
  }
  // Behind equal costs means nearer the end, so the slot is tried before its equals. Otherwise it
  // moves no further than the order needs.
  const Int to = behindEqual ? end : Mid(from, lo, end);
  Int *list = list_.data();
  Dbl *c = listCost_.data();
  if (to < from) {
    CopyMem(list + to + 1, list + to, Long(from - to) * Long(sizeof(Int)));
    CopyMem(c + to + 1, c + to, Long(from - to) * Long(sizeof(Dbl)));
    for (Int p = to + 1; p <= from; ++p) position_[list[p]] = p;
  } else if (to > from) {
    CopyMem(list + from, list + from + 1, Long(to - from) * Long(sizeof(Int)));
    CopyMem(c + from, c + from + 1, Long(to - from) * Long(sizeof(Dbl)));
    for (Int p = from; p < to; ++p) position_[list[p]] = p;
  }
  list[to] = slot;
  c[to] = cost;
  position_[slot] = to;
}

// One collapse

void MeshSimplifier::interpolate(Gather &g, const Vec &p) {
  // Values the triangle's attributes have at p, already multiplied by its weight so that several
  // triangles can be added and divided by their summed weight. It reads the old vertex positions,
  // so it must run before the commit in collapse.
  const SimplifyTri &t = tris_[g.tri];
  const Tri tri(vertices_[t.vtx[0]].pos, vertices_[t.vtx[1]].pos, vertices_[t.vtx[2]].pos, t.normal);
  // p need not lie inside the triangle; outside it some of these weights are negative and the
  // attributes are extrapolated.
  const Vec b = tri.barycentric(p);
  const Flt w[3] = {b.x * t.weight, b.y * t.weight, b.z * t.weight};
  SimplifyCorner &o = g.interpolated;
  o = SimplifyCorner();
  Vec normal;
  Memt<IndexWeight, 16> bones;
  for (Int k = 0; k < 3; ++k) {
    const SimplifyCorner &c = t.corner[k];
    o.pos2 += c.pos2 * w[k];
    normal += c.normal * w[k];
    o.tex0 += c.tex0 * w[k];
    o.tex1 += c.tex1 * w[k];
    o.tex2 += c.tex2 * w[k];
    o.color += c.color * w[k];
    o.material += c.material * w[k];
    o.size += c.size * w[k];
    if (t.components & kAttrBits[kBones])
      for (Int j = 0; j < 4; ++j) bones.New() = IndexWeight((&c.boneIndex.x)[j], (&c.boneWeight.x)[j] * w[k]);
  }
  normal.normalize();
  // Normalized first, so that lengths lost in blending do not count, then scaled so the normal
  // carries the triangle's weight like the other attributes.
  o.normal = normal * t.weight;
  // The bones come out as an ordinary skin without the triangle's weight; callers pass that weight
  // to AddSkin.
  if (t.components & kAttrBits[kBones]) SetSkin(bones, o.boneIndex, o.boneWeight, nullptr);
  for (const SimplifyCorner *&s : g.supplier) s = nullptr;
}

Bool MeshSimplifier::limitsHold(Int vi, const Vec &p) {
  // Checks how far the attributes would shift at the place the vertex is leaving. It needs t.next
  // from collapse and vertices that have not moved yet.
  const SimplifyVertex &V = vertices_[vi];
  for (Int r = V.refStart + V.refCount - 1; r >= V.refStart; --r) {
    const Ref ref = refs_[r];
    const SimplifyTri &t = tris_[ref.tri];
    if (t.removed) continue;
    const UInt checked = t.components & checkSet_;
    if (!checked) continue;
    const Int c = ref.corner, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
    // Where the old position lies in the triangle as it would be after the move. Blending the new
    // corner with the two unchanged ones at these weights gives the value to compare with the old
    // corner.
    const Vec b = Tri(p, vertices_[t.vtx[c1]].pos, vertices_[t.vtx[c2]].pos).barycentric(V.pos);
    const SimplifyCorner &x = t.next, &y = t.corner[c1], &z = t.corner[c2], &old = t.corner[c];
    // Compares squares: a shift of 0.03 against a limit of 0.02 is 0.0009 > 0.0004, so it is
    // refused.
    if (checked & VTX_TEX0 && Dist2(x.tex0 * b.x + y.tex0 * b.y + z.tex0 * b.z, old.tex0) > uvLimit2_) return false;
    if (checked & VTX_TEX1 && Dist2(x.tex1 * b.x + y.tex1 * b.y + z.tex1 * b.z, old.tex1) > uvLimit2_) return false;
    if (checked & VTX_TEX2 && Dist2(x.tex2 * b.x + y.tex2 * b.y + z.tex2 * b.z, old.tex2) > uvLimit2_) return false;
    if (checked & VTX_COLOR && MaxChannelDiff(x.color * b.x + y.color * b.y + z.color * b.z, old.color) > colorLimit_)
      return false;
    if (checked & VTX_MATERIAL &&
        MaxChannelDiff(x.material * b.x + y.material * b.y + z.material * b.z, old.material) > materialLimit_)
      return false;
    if (checked & VTX_NRM && CosBetween(x.normal * b.x + y.normal * b.y + z.normal * b.z, old.normal) < normalCos_)
      return false;
    if (checked & kAttrBits[kBones]) {
      Memt<IndexWeight, 16> pairs;
      AddSkin(pairs, x.boneIndex, x.boneWeight, b.x);
      AddSkin(pairs, y.boneIndex, y.boneWeight, b.y);
      AddSkin(pairs, z.boneIndex, z.boneWeight, b.z);
      VecB4 bi, bw;
      SetSkin(pairs, bi, bw, nullptr);
      if (SkinDifference(bi, bw, old.boneIndex, old.boneWeight) > skinLimit_) return false;
    }
  }
  return true;
}

// 0: refused, the same position again; 1: refused, go on; 2: collapsed.
Int MeshSimplifier::collapse(Int position) {
  const Int slot = list_[position];
  SimplifyTri &T = tris_[slot];
  // The cheapest of the three edges, the lower number on a tie. A survives the collapse and B ends
  // up with no triangles.
  const Int k = T.cost[0] <= T.cost[1] ? (T.cost[0] <= T.cost[2] ? 0 : 2) : (T.cost[1] <= T.cost[2] ? 1 : 2);
  const Int A = T.vtx[k], B = T.vtx[(k + 1) % 3];
  // Undoes the removed marks, the only state before the commit that other code would trip over,
  // then rules out this edge and puts the triangle back by its next cheapest one. An edge already
  // ruled out gives 1, so the caller moves on instead of trying the same position forever.
  auto refuse = [&]() -> Int {
    for (Int g : removed_) tris_[gathered_[g].tri].removed = false;
    if (T.cost[k] < kRefused) {
      T.cost[k] = kRefused;
      T.minCost = Min(T.cost[0], Min(T.cost[1], T.cost[2]));
      moveSorted(slot, position, true);
      return 0;
    }
    return 1;
  };
  // Both must be empty before the first possible refusal, because refuse walks them.
  gathered_.clear();
  removed_.clear();
  if (keepBorders_ && (vertices_[A].flags & 1) && (vertices_[B].flags & 1)) return refuse();
  const Vec P = edgeCost(A, B).pos;

  // The triangles around the edge; none of those that stay may turn over.
  auto gather = [&](Int tri) {
    Gather &g = gathered_.New();
    g.tri = tri;
    return gathered_.count() - 1;
  };
  auto turns = [&](const SimplifyTri &t, Int corner) {
    const Vec &a = vertices_[t.vtx[(corner + 1) % 3]].pos, &b = vertices_[t.vtx[(corner + 2) % 3]].pos;
    // The moved triangle must still face the way of its old normal. One that would shrink to zero
    // area fails, and so does one with a zero normal already.
    return !(Dot(Cross(a - P, b - P), t.normal) > 0);
  };
  {
    const SimplifyVertex &VA = vertices_[A];
    for (Int r = VA.refStart + VA.refCount - 1; r >= VA.refStart; --r) {
      const Ref ref = refs_[r];
      SimplifyTri &t = tris_[ref.tri];
      // A triangle holding both ends collapses to a line and is removed. B's pass skips these, so
      // each is gathered once.
      if (CornerOf(t, B) >= 0) {
        t.removed = true;
        removed_.add(gather(ref.tri));
        continue;
      }
      if (turns(t, ref.corner)) return refuse();
      gather(ref.tri);
    }
    const SimplifyVertex &VB = vertices_[B];
    for (Int r = VB.refStart + VB.refCount - 1; r >= VB.refStart; --r) {
      const Ref ref = refs_[r];
      const SimplifyTri &t = tris_[ref.tri];
      if (CornerOf(t, A) >= 0) continue;
      if (turns(t, ref.corner)) return refuse();
      gather(ref.tri);
    }
  }
  for (Gather &g : gathered_) interpolate(g, P);

  // Which attributes two triangles may share at a vertex of the edge.
  auto shared = [&](const SimplifyTri &x, const SimplifyTri &y) {
    UInt c = x.components & y.components;
    // Textures may be shared only within a group and where both directions agree; otherwise
    // blending would mix values across a seam.
    if (x.group != y.group || !(Dot(x.uDir, y.uDir) > 0) || !(Dot(x.vDir, y.vDir) > 0)) c &= ~kTexBits;
    if (x.group != y.group) c &= ~UInt(VTX_MATERIAL);
    return c;
  };
  auto drop_differing = [&](UInt c, const SimplifyTri &x, const SimplifyTri &y, Int v) {
    const Int cx = CornerOf(x, v), cy = CornerOf(y, v);
    if (cx < 0 || cy < 0) return c;
    // Different values at a common vertex mean a hard edge or a seam, so the attribute stays
    // separate. A vertex that is not in both triangles gives no evidence and changes nothing.
    for (Int a = 0; a < kAttrs; ++a)
      if (Has(c, a) && !Same(x.corner[cx], y.corner[cy], a)) c &= ~kAttrBits[a];
    return c;
  };
  auto finish = [&](SimplifyTri &t, const Flt *weights, Memt<IndexWeight, 64> &bones, UInt components) {
    for (Int a = 0; a < kAttrs; ++a)
      if (a != kBones && Has(components, a)) DivideAttr(t.next, a, weights[a]);
    if (Has(components, kBones)) SetSkin(bones, t.next.boneIndex, t.next.boneWeight, nullptr);
  };

  // New corners where the removed triangles were, from every triangle that agrees with them.
  for (Int ri = removed_.count() - 1; ri >= 0; --ri) {
    Gather &gr = gathered_[removed_[ri]];
    SimplifyTri &R = tris_[gr.tri];
    R.next = gr.interpolated;
    Flt weights[kAttrs];
    // The interpolated values already carry R's weight, so the divisor starts there. With R at
    // weight 2 and one agreeing triangle at 6, the result is (2r + 6o) / 8.
    for (Flt &w : weights) w = R.weight;
    Memt<IndexWeight, 64> bones;
    AddSkin(bones, gr.interpolated.boneIndex, gr.interpolated.boneWeight, R.weight);
    for (Gather &go : gathered_) {
      if (&go == &gr) continue;
      const SimplifyTri &O = tris_[go.tri];
      UInt c = shared(O, R);
      c = drop_differing(c, R, O, A);
      c = drop_differing(c, R, O, B);
      for (Int a = 0; a < kAttrs; ++a) {
        if (!Has(c, a)) continue;
        if (a == kBones) AddSkin(bones, go.interpolated.boneIndex, go.interpolated.boneWeight, O.weight);
        else AddAttr(R.next, go.interpolated, a);
        weights[a] += O.weight;
        // Tells the triangle to take this finished corner later, so both sides get identical
        // values. If several removed triangles agree with it, the last written wins, which is the
        // first one gathered since the loop runs backwards.
        go.supplier[a] = &R.next;
      }
    }
    finish(R, weights, bones, R.components);
  }
  // The triangles that stay take what the removed ones supply, else blend with their own kind.
  for (Gather &gs : gathered_) {
    SimplifyTri &S = tris_[gs.tri];
    if (S.removed) continue;
    // No removed triangle matches its texture here, so the collapse would tear or smear the
    // texture at a seam.
    if ((S.components & VTX_TEX0) && !gs.supplier[kTex0]) return refuse();
    const Int v = CornerOf(S, A) >= 0 ? A : B;
    // Starts from the old corner, so attributes outside the triangle's components keep their
    // values.
    S.next = S.corner[CornerOf(S, v)];
    Flt weights[kAttrs];
    Memt<IndexWeight, 64> bones;
    UInt blended = 0;
    for (Int a = 0; a < kAttrs; ++a) {
      if (!Has(S.components, a)) continue;
      if (gs.supplier[a]) {
        SetAttr(S.next, *gs.supplier[a], a);
        continue;
      }
      // These attributes have no supplier, so they are averaged with the triangles around the same
      // end that agree on them. Only their weights are set, and only they are divided in finish.
      blended |= kAttrBits[a];
      weights[a] = S.weight;
      if (a == kBones) AddSkin(bones, gs.interpolated.boneIndex, gs.interpolated.boneWeight, S.weight);
      else SetAttr(S.next, gs.interpolated, a);
    }
    if (blended) {
      for (Gather &go : gathered_) {
        if (&go == &gs) continue;
        const SimplifyTri &O = tris_[go.tri];
        if (CornerOf(O, v) < 0) continue;
        const UInt c = drop_differing(shared(O, S) & blended, S, O, v);
        for (Int a = 0; a < kAttrs; ++a) {
          if (!Has(c, a)) continue;
          if (a == kBones) AddSkin(bones, go.interpolated.boneIndex, go.interpolated.boneWeight, O.weight);
          else AddAttr(S.next, go.interpolated, a);
          weights[a] += O.weight;
        }
      }
      finish(S, weights, bones, blended);
    }
  }
  // Last chance to refuse: up to here only the removed marks and the next corners were written,
  // while positions, runs and quadrics are untouched.
  if (checkSet_ && (!limitsHold(A, P) || !limitsHold(B, P))) return refuse();

  // Commit.
  for (Int g : removed_) {
    const Int tri = gathered_[g].tri;
    const SimplifyTri &R = tris_[tri];
    for (Int c = 0; c < 3; ++c) {
      const Int x = R.vtx[c];
      // The runs of A and B are rebuilt below, so only the third vertex has to forget the
      // triangle.
      if (x == A || x == B) continue;
      SimplifyVertex &X = vertices_[x];
      for (Int r = X.refStart; r < X.refStart + X.refCount; ++r)
        if (refs_[r].tri == tri) {
          // The last entry fills the gap, so a run does not keep its order.
          refs_[r] = refs_[X.refStart + X.refCount - 1];
          --X.refCount;
          break;
        }
    }
    if (position_[tri] >= 0) removeFromList(position_[tri]);
  }
  SimplifyVertex &VA = vertices_[A], &VB = vertices_[B];
  // Position, quadric, weight and planes must be merged before the triangles are costed below,
  // since setGeometry and setCosts read them.
  VA.pos = P;
  VA.flags |= VB.flags;
  for (Int q = 0; q < 10; ++q) VA.quadric[q] += VB.quadric[q];
  VA.weight += VB.weight;
  if (VB.planes.count()) {
    Memc<SimplifyVertex::Plane> from = VB.planes;
    // The shorter list is merged into the longer one, leaving fewer planes to compare and add.
    if (from.count() > VA.planes.count()) std::swap(from, VA.planes);
    for (const SimplifyVertex::Plane &pl : from) {
      Bool similar = false;
      for (const SimplifyVertex::Plane &x : VA.planes)
        if (Abs(x.d - pl.d) <= 0.001f && Dot(x.normal, pl.normal) >= kSameDir) {
          similar = true;
          break;
        }
      if (!similar) VA.planes.add(pl);
    }
    VB.planes.freeAll();
  }
  const Int appended = refs_.count();
  for (Int v : {A, B}) {
    const Int first = vertices_[v].refStart, count = vertices_[v].refCount;
    for (Int r = first + count - 1; r >= first; --r) {
      // Taken by value because adding to refs_ below can move its storage.
      const Ref ref = refs_[r];
      SimplifyTri &t = tris_[ref.tri];
      if (t.removed) continue;
      t.vtx[ref.corner] = A;
      t.corner[ref.corner] = t.next;
      setGeometry(t);
      // An edge's cost depends only on its two ends, and every edge ending in A lies in one of
      // these triangles, so no others need new costs. This also gives edges refused earlier
      // another try.
      setCosts(t);
      moveSorted(ref.tri, position_[ref.tri], false);
      refs_.add(ref);
    }
  }
  SimplifyVertex &NA = vertices_[A];
  const Int made = refs_.count() - appended;
  // The new run goes into A's old place if it fits; otherwise it stays at the end. With six
  // triangles at each end and two removed, 4 + 4 = 8 do not fit in 6, so A's run starts at
  // appended.
  if (made <= NA.refCount) {
    for (Int r = 0; r < made; ++r) refs_[NA.refStart + r] = refs_[appended + r];
    refs_.setNum(appended);
  } else {
    NA.refStart = appended;
  }
  NA.refCount = made;
  vertices_[B].refCount = 0;
  return 2;
}

void MeshSimplifier::simplify(const SimplifyParams &params) {
  keepBorders_ = params.keepBorders;
  planeDistanceError_ = params.planeDistanceError;
  weldDistance_ = params.weldDistance;
  const Flt uv = Mid(params.uvLimit, 0.0f, 1.0f);
  uvLimit2_ = uv * uv;
  colorLimit_ = Mid(params.colorLimit, 0.0f, 1.0f);
  materialLimit_ = Mid(params.materialLimit, 0.0f, 1.0f);
  // In byte steps like the stored weights: a limit of 0.5 gives 128.
  skinLimit_ = Int(Mid(params.skinLimit, 0.0f, 1.0f) * 255 + 0.5f);
  normalCos_ = std::cos(Mid(params.normalAngle, 0.0f, Pi));
  // Only limits that can be exceeded are checked. One at practically full range, or an angle of Pi
  // for normals, drops its component, and with none left collapse skips limitsHold.
  checkSet_ = 0;
  if (uvLimit2_ < kFull) checkSet_ |= kTexBits;
  if (colorLimit_ < kFull) checkSet_ |= VTX_COLOR;
  if (materialLimit_ < kFull) checkSet_ |= VTX_MATERIAL;
  if (skinLimit_ < 255) checkSet_ |= VTX_BONE_INDEX | VTX_BONE_WEIGHT;
  if (normalCos_ > -kFull) checkSet_ |= VTX_NRM;

  setUp();
  const Int N = list_.count();
  // The intensity is the share of triangles to remove, rounded: 1000 at 0.3 leaves 1000 -
  // Int(300.5) = 700. A collapse can remove several triangles at once, so the final count can fall
  // below the target.
  const Int reduced = N - Int(Flt(N) * params.intensity + 0.5f);
  const Int target = reduced < N ? Max(reduced, 0) : N;
  Dbl E = Max(Dbl(params.maxError), 0.0);
  // The quadric error is a squared distance, so the limit is squared to match it.
  if (!planeDistanceError_) E *= E;
  if (N <= target) return;
  for (Int i = N - 1; i >= 0;) {
    // A collapse can shorten the list by more than the one step i takes, so i first has to come
    // back inside it.
    if (i >= list_.count()) {
      --i;
      continue;
    }
    current_ = i;
    const SimplifyTri &T = tris_[list_[i]];
    // The earlier positions hold no cheaper triangle, so the first cost over the limit ends the
    // work. A NaN cost also stops it.
    if (!(T.minCost <= E) || stopped()) break;
    const Int result = collapse(i);
    // After a refusal the same position may hold another triangle, or this one with another edge,
    // so i stays.
    if (result == 0) continue;
    if (result == 2 && list_.count() <= target) break;
    --i;
  }
}

// Output

void MeshSimplifier::fillVertices(MeshBase &m, const Int *slots, Int count) const {
  // Each triangle gets three vertices of its own, because corners at one vertex may differ in
  // their attributes. Weld joins the equal ones afterwards.
  for (Int j = 0; j < count; ++j) {
    const SimplifyTri &t = tris_[slots[j]];
    m.tri.ind[j] = VecI(3 * j, 3 * j + 1, 3 * j + 2);
    for (Int k = 0; k < 3; ++k) {
      const SimplifyCorner &c = t.corner[k];
      MeshVtx v;
      v.pos = vertices_[t.vtx[k]].pos;
      v.nrm = c.normal;
      v.pos2 = c.pos2;
      v.tex0 = c.tex0;
      v.tex1 = c.tex1;
      v.tex2 = c.tex2;
      v.color = Color(ToByte(c.color.x), ToByte(c.color.y), ToByte(c.color.z), ToByte(c.color.w));
      Vec4 w = c.material;
      const Flt sum = w.x + w.y + w.z + w.w;
      // Blending and extrapolation can change the total of the material weights, so they are
      // scaled back to a sum of 1; a zero sum is left alone.
      if (sum != 0) w /= sum;
      v.material = VecB4(ToByte(w.x), ToByte(w.y), ToByte(w.z), ToByte(w.w));
      v.boneIndex = c.boneIndex;
      v.boneWeight = c.boneWeight;
      v.size = c.size;
      m.setVtx(v, 3 * j + k);
      // The corners carry no flag value.
      if (m.vtx.flag) m.vtx.flag[3 * j + k] = 0;
    }
  }
}

void MeshSimplifier::Weld(MeshBase &mesh) { mesh.weldVtx(VTX_ALL, 3.7252903e-9f, kSameDir, -1.0f); }

void MeshSimplifier::FinishFrame(MeshBase &mesh, MeshComponent mask) {
  // Called after Weld, so it works on the joined vertices instead of loose triangles.
  if (mask & VTX_TAN) mesh.setTangents();
  if (mask & VTX_BIN) mesh.setBinormals();
}

void MeshSimplifier::store(MeshBase &dest, MeshComponent flags) {
  UInt all = 0;
  // Counts only triangles still in the list, so a component whose triangles are all gone is not
  // stored.
  for (Int s : list_) all |= tris_[s].components;
  const MeshComponent mask = flags & MeshComponent(all);
  dest.create(3 * list_.count(), 0, list_.count(), 0, mask & MeshComponent(kOutputBits));
  fillVertices(dest, list_.data(), list_.count());
  Weld(dest);
  FinishFrame(dest, mask);
}

Int MeshSimplifier::partCount() const {
  Int n = 0;
  // One more than the highest part that still has triangles: with parts 0 and 2 left this is 3,
  // with none left 0.
  for (Int s : list_) n = Max(n, tris_[s].part + 1);
  return n;
}

MeshComponent MeshSimplifier::partComponents(Int part) const {
  UInt all = 0;
  for (Int s : list_)
    if (tris_[s].part == part) all |= tris_[s].components;
  return MeshComponent(all & kOutputBits);
}

void MeshSimplifier::storePart(MeshBase &dest, Int part) {
  // Writes the part unwelded; MeshLod::simplify welds it and finishes it afterwards.
  Memc<Int> slots;
  for (Int p = list_.count() - 1; p >= 0; --p)
    if (tris_[list_[p]].part == part) slots.add(list_[p]);
  dest.create(3 * slots.count(), 0, slots.count(), 0, partComponents(part));
  fillVertices(dest, slots.data(), slots.count());
}

MeshBase &MeshBase::simplify(Flt intensity, Flt maxError, Flt uvLimit, Flt colorLimit, Flt materialLimit, Flt skinLimit,
                             Flt normalAngle, Bool keepBorders, Bool planeDistanceError, Flt weldDistance,
                             MeshBase *dest) {
  // Without dest the result replaces this mesh. That works because add copies positions, corners
  // and indices before store writes anything.
  MeshBase &out = dest ? *dest : *this;
  // Zero, negative or NaN intensity means no work: the mesh is copied to dest, or left as it is.
  if (!(intensity > 0)) {
    if (&out != this) out.create(*this, MESH_ALL);
    return out;
  }
  SimplifyParams p;
  p.intensity = intensity;
  p.maxError = maxError;
  p.uvLimit = uvLimit;
  p.colorLimit = colorLimit;
  p.materialLimit = materialLimit;
  p.skinLimit = skinLimit;
  p.normalAngle = normalAngle;
  p.keepBorders = keepBorders;
  p.planeDistanceError = planeDistanceError;
  p.weldDistance = weldDistance;
  MeshSimplifier s;
  s.add(*this, 0);
  s.simplify(p);
  s.store(out, MESH_ALL);
  return out;
}

MeshLod &MeshLod::simplify(const SimplifyParams &params, MeshLod *dest, const std::atomic<uint8_t> *stop) {
  MeshLod &out = dest ? *dest : *this;
  if (!(params.intensity > 0)) {
    if (&out != this) out.create(*this, MESH_ALL);
    return out;
  }
  MeshSimplifier s(stop);
  // A stop up to the end of s.simplify leaves the geometry of an in-place call untouched; a
  // separate dest may by then have only its part parameters.
  if (s.stopped()) return out;
  if (&out != this) {
    out.setParts(parts.count());
    out.dist2 = dist2;
    for (Int i = 0; i < parts.count(); ++i) out.parts[i].copyParams(parts[i], true);
  }
  for (Int i = 0; i < parts.count(); ++i) {
    const Material *materials[4];
    // The simplifier only compares these pointers to tell groups apart.
    for (Int k = 0; k < 4; ++k) materials[k] = parts[i].material(k).get();
    s.add(parts[i].base, i, materials);
    if (s.stopped()) return out;
  }
  s.simplify(params);
  if (s.stopped()) return out;

  // Trailing parts without triangles go with the resize; empty ones between them after the weld.
  out.parts.setNum(s.partCount());
  // All parts are stored before any is removed, while an index in out.parts still equals the part
  // number that the triangles carry.
  for (Int p = 0; p < out.parts.count(); ++p) s.storePart(out.parts[p].base, p);
  // Goes backwards so that removing a part shifts only those already finished, and p still names
  // the right part for partComponents.
  for (Int p = out.parts.count() - 1; p >= 0; --p) {
    MeshBase &m = out.parts[p].base;
    MeshSimplifier::Weld(m);
    if (s.stopped()) return out;
    if (m.vtx.num || m.edge.num || m.tri.num || m.quad.num) MeshSimplifier::FinishFrame(m, s.partComponents(p));
    else out.parts.remove(p);
  }
  return out;
}
}  // namespace Ko
