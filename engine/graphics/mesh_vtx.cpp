/*
 * Copies whole vertices between a mesh's parallel component arrays and MeshVtx values, blends
 * them, and reduces bone influences to four index and four weight bytes. A null component pointer
 * means the mesh lacks that component, and the code here skips it. Blending goes through SetSkin,
 * which merges, trims and normalises a list of influences, while AddSkin unpacks such bytes into a
 * list again. The whole-mesh transforms work in place, and the two matrix forms share
 * TransformDirs for the directions.
 */
#include <cstdlib>

#include "engine/core/memc.h"
#include "engine/core/sort.h"
#include "engine/graphics/mesh_data.h"
#include "engine/graphics/skeleton.h"

namespace Ko {
namespace {
VecB4 LerpBytes(const VecB4 &a, const VecB4 &b, Flt t) {
  return VecB4(LerpChannel(a.x, b.x, t), LerpChannel(a.y, b.y, t), LerpChannel(a.z, b.z, t), LerpChannel(a.w, b.w, t));
}
Vec LerpN(const Vec &a, const Vec &b, Flt s, Flt t) {
  Vec v = a * s + b * t;
  v.normalize();
  return v;
}
// A difference equal to the limit still passes: with limit 5, bytes 100 and 105 match while 100
// and 106 differ.
Bool BytesDiffer(const Byte *a, const Byte *b, Int limit) {
  for (Int k = 0; k < 4; ++k)
    if (std::abs(Int(a[k]) - Int(b[k])) > limit) return true;
  return false;
}

Int HeavierFirst(const IndexWeight &a, const IndexWeight &b) { return (b.weight > a.weight) - (b.weight < a.weight); }

// Loses the order, since the last element lands at i. The loops in SetSkin run downwards, so that
// element has already been looked at.
void RemoveSwapLast(_Memt<IndexWeight> &list, Int i) {
  list[i] = list.last();
  list.removeLast();
}
}  // namespace

// Vertices as values

MeshVtx MeshBase::getVtx(Int i) const {
  MeshVtx v;
  // The unsigned compare also catches negative indices; the caller then gets the default vertex.
  if (UInt(i) >= UInt(vtx.num)) return v;
  if (vtx.pos) v.pos = vtx.pos[i];
  if (vtx.nrm) v.nrm = vtx.nrm[i];
  if (vtx.tan) v.tan = vtx.tan[i];
  if (vtx.bin) v.bin = vtx.bin[i];
  if (vtx.pos2) v.pos2 = vtx.pos2[i];
  if (vtx.tex0) v.tex0 = vtx.tex0[i];
  if (vtx.tex1) v.tex1 = vtx.tex1[i];
  if (vtx.tex2) v.tex2 = vtx.tex2[i];
  if (vtx.color) v.color = vtx.color[i];
  if (vtx.material) v.material = vtx.material[i];
  if (vtx.boneIndex) v.boneIndex = vtx.boneIndex[i];
  if (vtx.boneWeight) v.boneWeight = vtx.boneWeight[i];
  if (vtx.size) v.size = vtx.size[i];
  return v;
}

void MeshBase::setVtx(const MeshVtx &v, Int i) {
  if (UInt(i) >= UInt(vtx.num)) return;
  if (vtx.pos) vtx.pos[i] = v.pos;
  if (vtx.nrm) vtx.nrm[i] = v.nrm;
  if (vtx.tan) vtx.tan[i] = v.tan;
  if (vtx.bin) vtx.bin[i] = v.bin;
  if (vtx.pos2) vtx.pos2[i] = v.pos2;
  if (vtx.tex0) vtx.tex0[i] = v.tex0;
  if (vtx.tex1) vtx.tex1[i] = v.tex1;
  if (vtx.tex2) vtx.tex2[i] = v.tex2;
  if (vtx.color) vtx.color[i] = v.color;
  if (vtx.material) vtx.material[i] = v.material;
  if (vtx.boneIndex) vtx.boneIndex[i] = v.boneIndex;
  if (vtx.boneWeight) vtx.boneWeight[i] = v.boneWeight;
  if (vtx.size) vtx.size[i] = v.size;
  // The new value need not match the vertex this one duplicated, so it becomes its own
  // representative.
  if (vtx.dup) vtx.dup[i] = i;
}

// Each field is computed from the same field of a and b, and the bones are copied out before
// SetSkin writes, so a or b may be this vertex itself.
MeshVtx &MeshVtx::lerp(const MeshVtx &a, const MeshVtx &b, Flt t) {
  Flt s = 1 - t;
  pos = a.pos * s + b.pos * t;
  pos2 = a.pos2 * s + b.pos2 * t;
  tex0 = a.tex0 * s + b.tex0 * t;
  tex1 = a.tex1 * s + b.tex1 * t;
  tex2 = a.tex2 * s + b.tex2 * t;
  size = a.size * s + b.size * t;
  nrm = LerpN(a.nrm, b.nrm, s, t);
  tan = LerpN(a.tan, b.tan, s, t);
  bin = LerpN(a.bin, b.bin, s, t);
  color = Lerp(a.color, b.color, t);
  material = LerpBytes(a.material, b.material, t);

  Memt<IndexWeight, 8> bones;
  const MeshVtx *from[2] = {&a, &b};
  const Flt scale[2] = {s, t};
  for (Int k = 0; k < 2; ++k) {
    const Byte *ind = &from[k]->boneIndex.x, *w = &from[k]->boneWeight.x;
    // With t = 0.25 and bone 3 at 255 on both sides, the list receives 191.25 and 63.75, which
    // SetSkin merges back to 255.
    for (Int j = 0; j < 4; ++j) bones.New() = IndexWeight(ind[j], Flt(w[j]) * scale[k]);
  }
  SetSkin(bones, boneIndex, boneWeight, nullptr);
  return *this;
}

MeshVtx &MeshVtx::transform(const Matrix &points, const Matrix3 &dirs) {
  pos *= points;
  pos2 *= points;
  nrm *= dirs;
  tan *= dirs;
  bin *= dirs;
  return *this;
}

// Predicts the material, colour and texture coordinates of a from b and c, and reports a deviation
// beyond the tolerances. Only distances are measured, so a is expected to lie between the two.
// Normals and skins take no part.
Bool MeshBase::vtxAttrDiffers(Int a, Int b, Int c) const {
  if (!vtx.pos) return false;
  Flt d = Dist(vtx.pos[b], vtx.pos[c]);
  if (!(d > Eps)) return false;
  // With b at 0, c at 4 and a at 1 on a line, f is 0.25 and s is 0.75.
  Flt f = Dist(vtx.pos[a], vtx.pos[b]) / d, s = 1 - f;
  if (vtx.material) {
    VecB4 m = LerpBytes(vtx.material[b], vtx.material[c], f);
    if (BytesDiffer(&m.x, &vtx.material[a].x, 5)) return true;
  }
  if (vtx.color) {
    Color m = Lerp(vtx.color[b], vtx.color[c], f);
    const Color &o = vtx.color[a];
    const Byte x[4] = {m.a, m.r, m.g, m.b}, y[4] = {o.a, o.r, o.g, o.b};  // alpha first
    if (BytesDiffer(x, y, 3)) return true;
  }
  for (const Vec2 *tex : {vtx.tex0, vtx.tex1, vtx.tex2})
    if (tex && Dist2(tex[b] * s + tex[c] * f, tex[a]) > 0.0001f) return true;
  return false;
}

// Skins

void SetSkin(const MemPtr<IndexWeight> &pairs, VecB4 &indices, VecB4 &weights, const Skeleton *skeleton) {
  Memt<IndexWeight, 256> list;
  for (Int i = 0, n = pairs.count(); i < n; ++i) list.New() = pairs[i];

  if (skeleton) {
    // Index 0 means no bone, so with 20 bones the indices 0 to 20 are valid and 21 is removed; the
    // unsigned compare removes negative ones too.
    UInt bones = UInt(skeleton->bones.count()) + 1;
    for (Int i = list.count() - 1; i >= 0; --i)
      if (UInt(list[i].index) >= bones) RemoveSwapLast(list, i);
  }
  // The same bone twice: the later one's weight goes to the nearest earlier one.
  for (Int i = list.count() - 1; i > 0; --i)
    for (Int j = i - 1; j >= 0; --j)
      if (list[j].index == list[i].index) {
        list[j].weight += list[i].weight;
        RemoveSwapLast(list, i);
        break;
      }
  // The negated test drops NaN weights along with zero and negative ones.
  for (Int i = list.count() - 1; i >= 0; --i)
    if (!(list[i].weight > 0)) RemoveSwapLast(list, i);
  SortRaw(list.data(), list.count(), HeavierFirst);

  // The lightest influence goes to the bones nearest it in the hierarchy, one at a time, until
  // three are left.
  if (skeleton && list.count() >= 4) {
    // The number of rounds is fixed before the first removal: five influences take two rounds, r =
    // 2 and r = 1.
    for (Int r = list.count() - 3; r > 0; --r) {
      const IndexWeight light = list.last();
      list.removeLast();
      // Distances above 256 do not count, so share can stay 0; the light weight is then dropped
      // and the scaling to 255 makes up for it.
      Int nearest = 256, share = 0;
      for (Int i = 0; i < list.count(); ++i) {
        Int d = skeleton->hierarchyDistance(light.index - 1, list[i].index - 1);
        if (d < nearest) {
          nearest = d;
          share = 1;
        } else if (d == nearest) {
          ++share;
        }
      }
      if (!share) continue;
      // Bones tied at the smallest distance share equally: a weight of 0.1 between two of them
      // adds 0.05 to each.
      Flt part = light.weight / Flt(share);
      for (Int i = 0; i < list.count(); ++i)
        if (skeleton->hierarchyDistance(light.index - 1, list[i].index - 1) == nearest) list[i].weight += part;
      // The added weight can change which influence is lightest, and the next round takes the last
      // one.
      SortRaw(list.data(), list.count(), HeavierFirst);
    }
  }
  // Without a skeleton nothing was handed over, so this cuts the list to its three heaviest.
  if (list.count() > 3) list.setNum(3);

  Flt sum = 0;
  for (const IndexWeight &p : list) sum += p.weight;
  if (!list.count() || !(sum > 0)) {
    indices = VecB4(0, 0, 0, 0);
    weights = VecB4(255, 0, 0, 0);
    return;
  }
  Int w[4] = {0, 0, 0, 0}, ind[4] = {0, 0, 0, 0};
  Flt scale = 255 / sum;
  auto byte = [&](Int k) { return Int(list[k].weight * scale + 0.5f); };
  Int n = list.count();
  if (n == 1) {
    w[0] = 255;
  } else if (n == 2) {
    // The last weight is the remainder instead of being rounded itself, which keeps the sum at
    // exactly 255: weights 3 and 1 give 191 and 64.
    w[0] = Min(byte(0), 255);
    w[1] = 255 - w[0];
  } else {
    w[0] = Min(byte(0), 255);
    w[1] = Min(byte(1), 255 - w[0]);
    if (w[1] < 1) w[1] = 0;
    w[2] = 255 - w[0] - w[1];
  }
  for (Int k = 0; k < n; ++k) ind[k] = list[k].index & 0xFF;
  for (Int k = 0; k < 4; ++k)
    if (!w[k]) ind[k] = 0;
  // The remainder can outgrow a rounded weight, so the order is restored: 234.2, 10.4 and 10.4
  // become 234, 10 and 11.
  if (n == 3) {
    // Heaviest first, equal weights by the higher index.
    for (Int i = 1; i < 4; ++i)
      for (Int j = i; j > 0 && (w[j] > w[j - 1] || (w[j] == w[j - 1] && ind[j] > ind[j - 1])); --j) {
        std::swap(w[j], w[j - 1]);
        std::swap(ind[j], ind[j - 1]);
      }
  }
  indices = VecB4(Byte(ind[0]), Byte(ind[1]), Byte(ind[2]), Byte(ind[3]));
  weights = VecB4(Byte(w[0]), Byte(w[1]), Byte(w[2]), Byte(w[3]));
}

// Weights stay on the byte scale times factor, since SetSkin normalises whatever sum it is given.
// Products that are not positive add nothing.
void AddSkin(const MemPtr<IndexWeight> &list, const VecB4 &indices, const VecB4 &weights, Flt factor) {
  const Byte *ind = &indices.x, *w = &weights.x;
  for (Int k = 3; k >= 0; --k) {
    Flt v = Flt(w[k]) * factor;
    if (v > 0) list.New() = IndexWeight(ind[k], v);
  }
}

// Whole-mesh transforms

MeshBase &MeshBase::reverse() {
  Chs(vtx.nrm, vtx.nrm ? vtx.num : 0);
  if (!edge.flag) Chs(edge.nrm, edge.nrm ? edge.num : 0);
  Chs(tri.nrm, tri.nrm ? tri.num : 0);
  Chs(quad.nrm, quad.nrm ? quad.num : 0);
  SwapXY(edge.ind, edge.ind ? edge.num : 0);
  SwapXZ(tri.ind, tri.ind ? tri.num : 0);
  // Swapping two opposite corners reverses the winding: 0, 1, 2, 3 becomes 2, 1, 0, 3.
  SwapXZ(quad.ind, quad.ind ? quad.num : 0);
  if (vtx.tan && !vtx.bin) setBinormals();
  return *this;
}

// Directions are left as they are; the transform methods are the ones that carry them along.
MeshBase &MeshBase::scale(const Vec &s) {
  for (Vec *p : {vtx.pos, vtx.pos2})
    if (p)
      for (Int i = 0; i < vtx.num; ++i) p[i] *= s;
  return *this;
}

MeshBase &MeshBase::scaleMove(const Vec &s, const Vec &move) {
  for (Vec *p : {vtx.pos, vtx.pos2})
    if (p)
      for (Int i = 0; i < vtx.num; ++i) p[i] = p[i] * s + move;
  return *this;
}

namespace {
// Direction arrays by the normal matrix, renormalised.
void TransformDirs(MeshBase &m, const Matrix3 &rotation) {
  Matrix3 n = rotation;
  // Normals need the inverse scale to stay perpendicular. Stretching x by 2 turns the surface
  // direction (1, -1) into (2, -1); the normal (1, 1) must become (0.5, 1), not (2, 1).
  n.inverseScale();
  auto dirs = [&](Vec *v, Int num) {
    if (!v) return;
    for (Int i = 0; i < num; ++i) {
      v[i] *= n;
      v[i].normalize();
    }
  };
  dirs(m.vtx.nrm, m.vtx.num);
  dirs(m.vtx.tan, m.vtx.num);
  dirs(m.vtx.bin, m.vtx.num);
  dirs(m.edge.nrm, m.edge.num);
  dirs(m.tri.nrm, m.tri.num);
  dirs(m.quad.nrm, m.quad.num);
}
}  // namespace

MeshBase &MeshBase::transform(const Matrix3 &m) {
  for (Vec *p : {vtx.pos, vtx.pos2})
    if (p)
      for (Int i = 0; i < vtx.num; ++i) p[i] *= m;
  TransformDirs(*this, m);
  return *this;
}

// TransformDirs takes a Matrix3, so the translation in m moves the positions but not the
// directions.
MeshBase &MeshBase::transform(const Matrix &m) {
  for (Vec *p : {vtx.pos, vtx.pos2})
    if (p)
      for (Int i = 0; i < vtx.num; ++i) p[i] *= m;
  TransformDirs(*this, m);
  return *this;
}
}  // namespace Ko
