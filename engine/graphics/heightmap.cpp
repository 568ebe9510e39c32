// Terrain cells: heightmap creation and the build of their meshes.
#include "engine/graphics/heightmap.h"

#include <cmath>
#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/shared.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/vertex_formats.h"

namespace Ko {
namespace {
// Creates square terrain grids and turns them into meshes of up to four levels of detail, split
// into parts by material. create() fills heights, ids and weights and can join them to the
// neighbours. buildMesh() checks the grids, supplies work memory and calls buildLevels(), which
// keeps its tables in a HeightmapBuilder. There a first pass over the vertices gathers normals,
// occlusion and the height range. Each level then assigns its faces to parts while counting
// vertices and triangles, creates buffers of those sizes, and visits the same faces again to write
// them, so both visits must name the same corners.
constexpr Int kMax = 129;  // the largest grid side; every grid below is laid out for it
constexpr Int kSlots = 16;
constexpr UShort kNone = 0xFFFF;
// The work memory starts with the slot table: 16 slots of 4 bytes for 129 x 129 vertices, 1065024
// bytes. The float normals of software builds follow it.
constexpr Int kNormalsOffset = kMax * kMax * kSlots * 4;

// The order is that of HeightmapNeighbours::at, so these values index it directly. The four sides
// come first, then the corners, named by their x and y direction.
enum Side { X_MINUS, X_PLUS, Y_MINUS, Y_PLUS, XM_YM, XM_YP, XP_YM, XP_YP };

// Level 0 of a software image, read in place.
struct SoftGrid {
  // Borrowed from the image: the grid owns nothing and is valid as long as the image keeps its
  // memory. at() does no range check, so callers pass coordinates inside the image.
  Byte *data = nullptr;
  UInt pitch = 0;
  Int bpp = 0;

  Bool set(const Image &img) {
    if (!img.is() || !img.soft() || ImageTypeCompressed(img.hwType)) return false;
    data = img.softData(0);
    pitch = img.levelPitch(0);
    bpp = img.bytePP;
    return data != nullptr;
  }
  Byte *at(Int x, Int y) const { return data + Long(y) * pitch + Long(x) * bpp; }
  Flt f(Int x, Int y) const {
    Flt v;
    std::memcpy(&v, at(x, y), 4);
    return v;
  }
  UInt u(Int x, Int y) const {
    UInt v;
    std::memcpy(&v, at(x, y), 4);
    return v;
  }
};

// True for 3, 5, 9, 17, 33, 65 and 129. The side minus one must be a power of two so that it can
// be halved from level to level: 64 & 63 is 0 for side 65, while 65 & 64 is not for side 66.
Bool IsSide(Int s) { return s >= 3 && s <= kMax && ((s - 1) & (s - 2)) == 0; }

// A square F32 software grid of side s.
Bool HeightsOf(const Image &img, Int s, SoftGrid &grid) {
  return img.w() == s && img.h() == s && img.hwType == F32 && img.bytePP == 4 && grid.set(img);
}
Bool SameSize(const Image &a, const Image &b) { return a.w() == b.w() && a.h() == b.h(); }
Bool IdsOf(const Image &ids, const Image &height, SoftGrid &grid) {
  return SameSize(ids, height) && ids.bytePP == 4 && grid.set(ids);
}

// Component i of a vector of like members.
template <typename V> auto &Comp(V &v, Int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
// The const form returns a copy, the one below a reference that can be written through.
template <typename T> auto Comp(const VecN4<T> &v, Int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
template <typename T> auto &Comp(VecN4<T> &v, Int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }

Int ClampInt(Int v, Int lo, Int hi) { return v < lo ? lo : v > hi ? hi : v; }
// Rounded into 0..255; values that are not numbers (damaged heights or weights) give 0.
Byte ToByte(Flt v) { return !(v >= 0) ? 0 : v >= 254.5f ? 255 : Byte(Int(v + 0.5f)); }

// A set of up to four materials that becomes one mesh part. The ids in mat are distinct, in
// descending order and padded with 0, which stands for no material; mat[0] == 0 therefore means
// the part has none.
struct PartRec {
  Byte mat[4];
  SByte ofs[4];  // position, normal, colour, material weights in a GPU vertex; -1 absent
  // Counted anew for each level. 16 bits are enough: a 129 grid has at most 16641 vertices and 128
  // * 128 * 2 = 32768 triangles.
  UShort vtxs, tris;
};

// The number a grid vertex has within one part. A vertex between several parts is stored once in
// each, so it owns a list of slots, ended by kNone or by the sixteenth entry.
struct Slot {
  UShort part, vtx;
};

// The work of one build.
struct HeightmapBuilder {
  Int curPart = 0;
  // Key of the last face, a shortcut past findPart() for runs of like faces. The start value
  // cannot match a real key, because the ids within a key differ from one another.
  UInt curKey = 0xFFFFFFFF;
  // Weight sums by material id. facePart() zeroes the entries it used, so the array is clean again
  // for the next face.
  Int acc[256] = {};
  // Part of each face, kept from the counting visit for the writing one. Rows 0 to 127 hold the
  // quads, 128 to 131 the border fans of the four sides, 132 to 135 the ring triangles.
  UShort table[136][128];
  Byte occlusion[kMax * kMax];
  Flt coord[kMax];
  VecSB4 packed[kMax * kMax];
  VecB4 weights[kMax * kMax];
  Memt<PartRec, 5461> parts;

  const Heightmap *map = nullptr;
  Int S = 0;
  SoftGrid h, ids;
  Slot *slots = nullptr;
  Vec *normals = nullptr;  // float normals, software builds only

  void clear() {
    parts.del();
    curKey = 0xFFFFFFFF;
  }

  // The row stride is kMax whatever the real side is; the other vertex arrays are laid out the
  // same way.
  Slot *slotsOf(Int x, Int y) { return slots + (y * kMax + x) * kSlots; }
  Flt H(Int x, Int y) const { return h.f(x, y); }

  // The four material bytes of a vertex, those past the end of the list counting as none.
  UInt idWord(Int x, Int y) const {
    UInt w = ids.u(x, y), out = 0;
    const UInt n = UInt(map->materials.count());
    for (Int k = 0; k < 4; ++k) {
      UInt b = (w >> (8 * k)) & 0xFF;
      if (b < n) out |= b << (8 * k);
    }
    return out;
  }

  Int findPart(UInt key) {
    // Searches from the newest part back. Byte i of the key is mat[i], so materials 7 and 3 make
    // the key 0x0307. New parts are added at the end, which keeps the numbers already handed out
    // valid.
    for (Int i = parts.count() - 1; i >= 0; --i)
      if (std::memcmp(parts[i].mat, &key, 4) == 0) return i;
    PartRec &r = parts.New();
    std::memcpy(r.mat, &key, 4);
    std::memset(r.ofs, -1, 4);
    r.vtxs = r.tris = 0;
    return parts.count() - 1;
  }

  void addVertex(Int x, Int y, Int part) {
    // Gives the vertex the part's next number on first use; later faces of the same part find it
    // and share it. The end mark moves along with the list, so a level needs to reset just the
    // first slot. A seventeenth part at one vertex ends the program.
    Slot *s = slotsOf(x, y);
    for (Int i = 0; i < kSlots; ++i) {
      if (s[i].part == kNone) {
        s[i] = Slot{UShort(part), parts[part].vtxs++};
        if (i + 1 < kSlots) s[i + 1].part = kNone;
        return;
      }
      if (s[i].part == part) return;
    }
    Exit(u"VMC");
  }

  Int vertexIndex(Int x, Int y, Int part) {
    // Looks up what addVertex() stored. Asking for a corner that was not registered with this part
    // ends the program, so the writing visit has to repeat the faces of the counting visit.
    Slot *s = slotsOf(x, y);
    for (Int i = 0; i < kSlots && s[i].part != kNone; ++i)
      if (s[i].part == part) return s[i].vtx;
    Exit(u"VMC");
  }

  // The part of a face by the materials of its corners, given in reading order; its corners
  // are registered in `reg` order.
  Int facePart(const VecI2 *read, const VecI2 *reg, Int n, Int tris) {
    UInt words[4];
    Bool none = false;
    // One corner without materials is enough to give the whole face key 0, the part without
    // materials.
    for (Int i = 0; i < n; ++i) none |= (words[i] = idWord(read[i].x, read[i].y)) == 0;
    UInt key = 0;
    if (!none) {
      for (Int i = 0; i < n; ++i) {
        const VecB4 &w = weights[read[i].y * kMax + read[i].x];
        for (Int k = 0; k < 4; ++k) acc[(words[i] >> (8 * k)) & 0xFF] += Comp(w, k);
      }
      Int idx[4], wt[4], kept = 0;
      // Takes the sums out of acc and inserts them into a list of the four heaviest, heaviest
      // first. An entry is zeroed when first met, so a material shared by corners is taken once.
      // Of equal weights the one met first stays ahead, which makes the reading order matter for
      // ties.
      for (Int i = n - 1; i >= 0; --i)
        for (Int k = 3; k >= 0; --k) {
          Int m = (words[i] >> (8 * k)) & 0xFF, w = acc[m];
          if (!w) continue;
          acc[m] = 0;
          if (!m) continue;
          Int at = 0;
          while (at < kept && wt[at] >= w) ++at;
          if (at >= 4) continue;
          for (Int j = Min(kept, 3); j > at; --j) idx[j] = idx[j - 1], wt[j] = wt[j - 1];
          idx[at] = m, wt[at] = w;
          if (kept < 4) ++kept;
        }
      // Materials of 1% or less of the heavier ones' weight are dropped.
      Int keep = kept ? 1 : 0;
      // The sum grows with what is kept. Weights 900, 100 and 5 keep the first two, as 100 > 9 but
      // 5 is not > 10.
      for (Int sum = kept ? wt[0] : 0; keep < kept && wt[keep] > 0.01 * sum; ++keep) sum += wt[keep];
      // Sorted by descending id so that the same set of materials gives the same key, whichever is
      // heavier in this face.
      for (Int i = 1; i < keep; ++i)
        for (Int j = i; j > 0 && idx[j] > idx[j - 1]; --j) {
          Int t = idx[j];
          idx[j] = idx[j - 1], idx[j - 1] = t;
        }
      for (Int i = 0; i < keep; ++i) key |= UInt(idx[i]) << (8 * i);
    }
    if (key != curKey) {
      curPart = findPart(key);
      curKey = key;
    }
    for (Int i = 0; i < n; ++i) addVertex(reg[i].x, reg[i].y, curPart);
    parts[curPart].tris += UShort(tris);
    return curPart;
  }

  Int quadPart(Int x0, Int y0, Int x1, Int y1) {
    const VecI2 read[4] = {VecI2(x0, y1), VecI2(x1, y1), VecI2(x1, y0), VecI2(x0, y0)};
    const VecI2 reg[4] = {VecI2(x0, y0), VecI2(x1, y0), VecI2(x0, y1), VecI2(x1, y1)};
    return facePart(read, reg, 4, 2);
  }
  Int triPart(const VecI2 &a, const VecI2 &b, const VecI2 &c) {
    const VecI2 t[3] = {a, b, c};
    return facePart(t, t, 3, 1);
  }

  // Coarser levels: 3 x 3 weighted means inside, running means along the borders, all from the
  // grid as it was.
  template <typename T, typename Acc> void smooth(T *grid, Int b, Int e) {
    // b is the spacing of the new level's inner vertices and w half of it, the spacing of the
    // level before. e and u are the steps along the border. Means go to separate lists first,
    // since writing into the grid at once would feed smoothed values into the next mean.
    static constexpr Int kernel[3][3] = {{1820, 10922, 1820}, {10922, 65536, 10922}, {1820, 10922, 1820}};
    constexpr Int total = 4 * 1820 + 4 * 10922 + 65536;
    const Int w = b / 2, u = (e + 1) / 2;
    Memc<T> inner, border;
    for (Int y = b; y < S - b; y += b)
      for (Int x = b; x < S - b; x += b) {
        Acc s[3] = {};
        for (Int j = 0; j < 3; ++j)
          for (Int i = 0; i < 3; ++i) {
            const T &n = grid[(y + (j - 1) * w) * kMax + x + (i - 1) * w];
            for (Int c = 0; c < 3; ++c) s[c] += Acc(Comp(n, c)) * kernel[j][i];
          }
        T &r = inner.New();
        // Copied whole first, so a fourth component keeps its value; the loop replaces the first
        // three.
        r = grid[y * kMax + x];
        for (Int c = 0; c < 3; ++c) Comp(r, c) = Div<T>(s[c], total);
      }
    auto at = [&](Int line, Int p) -> T & {
      switch (line) {
        case 0: return grid[p];
        case 1: return grid[(S - 1) * kMax + p];
        case 2: return grid[p * kMax];
        default: return grid[p * kMax + S - 1];
      }
    };
    for (Int p = 0; p < S; p += e)
      for (Int line = 0; line < 4; ++line) {
        Acc s[3] = {};
        Int count = 0;
        // Up to seven samples, three to each side, fewer near the ends: at p = 0 just four. A
        // border uses nothing but its own line, so two maps with equal normals on a shared line
        // get equal means there, corners aside.
        for (Int q = Max(0, p - 3 * u), end = Min(S - 1, p + 3 * u); q <= end; q += u, ++count)
          for (Int c = 0; c < 3; ++c) s[c] += Acc(Comp(at(line, q), c));
        T &r = border.New();
        r = at(line, p);
        for (Int c = 0; c < 3; ++c) Comp(r, c) = Div<T>(s[c], count);
      }
    Int k = 0;
    for (Int y = b; y < S - b; y += b)
      for (Int x = b; x < S - b; x += b) grid[y * kMax + x] = inner[k++];
    k = 0;
    // Written in the order the list was filled. A corner lies on two lines and keeps the value
    // written last.
    for (Int p = 0; p < S; p += e)
      for (Int line = 0; line < 4; ++line) at(line, p) = border[k++];
  }
  template <typename T, typename Acc> static auto Div(Acc s, Int d) {
    // Size 4 picks out the packed signed bytes; the float vectors take the other branch.
    if constexpr (sizeof(T) == 4) return SByte(s / d);  // packed: integer division toward zero
    else return Flt(s * (1.0f / Flt(d)));
  }
};

}  // namespace

// Creation

Heightmap &Heightmap::del() {
  height.del();
  color.del();
  materialIds.del();
  materialWeights.del();
  materials.clear();
  materialLast = 0;
  return *this;
}

Int Heightmap::materialIndex(Material *material) {
  Int n = materials.count();
  // Tries the last index handed out before searching, as neighbouring vertices tend to repeat a
  // material.
  if (materialLast < UInt(n) && materials[Int(materialLast)].get() == material) return Int(materialLast);
  if (!material && n) return 0;
  for (Int i = n - 1; i >= 0; --i)
    if (materials[i].get() == material) {
      if (i >= 1) materialLast = UInt(i);
      return i;
    }
  // Indexes must fit the byte ids, so once the list holds 255 entries a new material gets 0, that
  // is none. Entry 0 is reserved as the empty material: the first real one put in an empty list
  // gets index 1.
  if (n > 254) return 0;
  if (!n) {
    materials.New();
    if (!material) return 0;
  }
  materials.New().set(material);
  materialLast = UInt(materials.count() - 1);
  return Int(materialLast);
}

VecB4 Heightmap::weightsAt(const Image &weights, Int x, Int y) {
  SoftGrid g;
  // The unsigned comparison rejects negative coordinates along with those past the end. Unreadable
  // images and other formats also give zero weights.
  if (UInt(x) >= UInt(weights.w()) || UInt(y) >= UInt(weights.h()) || !g.set(weights)) return VecB4(0, 0, 0, 0);
  const Byte *p = g.at(x, y);
  if (weights.hwType == R8G8B8A8) return VecB4(p[0], p[1], p[2], p[3]);
  if (weights.hwType != F32_4) return VecB4(0, 0, 0, 0);
  Flt v[4];
  std::memcpy(v, p, 16);
  // Float weights are scaled to a sum of 255, and a zero sum is left unscaled. Each is rounded by
  // itself, so the bytes may miss 255 slightly: 1, 1, 2, 0 becomes 64, 64, 128, 0.
  Flt sum = v[0] + v[1] + v[2] + v[3];
  if (sum != 0)
    for (Flt &f : v) f *= 255 / sum;
  return VecB4(ToByte(v[0]), ToByte(v[1]), ToByte(v[2]), ToByte(v[3]));
}

Heightmap &Heightmap::create(Int resolution, Flt value, Material *material, Bool matchBorders,
                             const HeightmapNeighbours &neighbours) {
  if (resolution < 1) return del();
  // A power of two plus one: 64 asks for side 65, and the smallest side is 3. The list of
  // materials is emptied below before the first lookup, so the given material gets index 1.
  const Int S = Int(NearestPow2(UInt(ClampInt(resolution, 2, kMax)))) | 1, last = S - 1;
  height.mustCreate(S, S, 1, F32, IMAGE_SOFT, 1);
  materialIds.mustCreate(S, S, 1, R8G8B8A8, IMAGE_SOFT, 1);
  materialWeights.mustCreate(S, S, 1, R8G8B8A8, IMAGE_SOFT, 1);
  color.del();
  materials.clear();
  materialLast = 0;
  const Int m = materialIndex(material);
  SoftGrid hg, ig, wg;
  hg.set(height);
  ig.set(materialIds);
  wg.set(materialWeights);
  for (Int y = 0; y < S; ++y)
    for (Int x = 0; x < S; ++x) {
      Byte *id = ig.at(x, y), *w = wg.at(x, y);
      id[0] = Byte(m), id[1] = id[2] = id[3] = 0;
      w[0] = m ? 255 : 0, w[1] = w[2] = w[3] = 0;
    }
  auto put = [&](Int x, Int y, Flt v) { std::memcpy(hg.at(x, y), &v, 4); };

  // Neighbours of another size, or without readable grids, count as absent.
  const Heightmap *nb[8];
  SoftGrid nh[8];
  Bool any = false;
  for (Int i = 0; i < 8; ++i) {
    nb[i] = neighbours.at[i];
    if (nb[i] && !HeightsOf(nb[i]->height, S, nh[i])) nb[i] = nullptr;
    any |= nb[i] != nullptr;
  }
  for (Int y = 0; y < S; ++y)
    for (Int x = 0; x < S; ++x) put(x, y, value);
  if (!any) return *this;

  if (matchBorders) {
    // A shared line is stored in both maps, so our first column is the neighbour's last one. The
    // diagonal neighbours come after the sides and decide the corners.
    if (nb[X_MINUS])
      for (Int y = 0; y < S; ++y) put(0, y, nh[X_MINUS].f(last, y));
    if (nb[X_PLUS])
      for (Int y = 0; y < S; ++y) put(last, y, nh[X_PLUS].f(0, y));
    if (nb[Y_MINUS])
      for (Int x = 0; x < S; ++x) put(x, 0, nh[Y_MINUS].f(x, last));
    if (nb[Y_PLUS])
      for (Int x = 0; x < S; ++x) put(x, last, nh[Y_PLUS].f(x, 0));
    if (nb[XM_YM]) put(0, 0, nh[XM_YM].f(last, last));
    if (nb[XM_YP]) put(0, last, nh[XM_YP].f(last, 0));
    if (nb[XP_YM]) put(last, 0, nh[XP_YM].f(0, last));
    if (nb[XP_YP]) put(last, last, nh[XP_YP].f(0, 0));
    // Missing lines run straight between their ends.
    auto line = [&](Int x0, Int y0, Int dx, Int dy) {
      Flt start = hg.f(x0, y0), end = hg.f(x0 + dx * last, y0 + dy * last);
      for (Int i = 0; i < S; ++i) put(x0 + dx * i, y0 + dy * i, Flt(i) / Flt(last) * (end - start) + start);
    };
    // Done after the copies, because a missing line takes its two ends from the corners as they
    // now stand.
    if (!nb[X_MINUS]) line(0, 0, 0, 1);
    if (!nb[X_PLUS]) line(last, 0, 0, 1);
    if (!nb[Y_MINUS]) line(0, 0, 1, 0);
    if (!nb[Y_PLUS]) line(0, last, 1, 0);
    for (Int y = 1; y < last; ++y)
      for (Int x = 1; x < last; ++x) {
        // Inner heights are means of the four border points in line with them, weighted by inverse
        // squared distance. With last = 4, the point (1, 2) weighs them 1, 1/9, 1/4 and 1/4. The
        // loop stays off the border, where a distance would be 0.
        Flt w0 = 1.0f / Flt(x * x), w1 = 1.0f / Flt((last - x) * (last - x)), w2 = 1.0f / Flt(y * y),
            w3 = 1.0f / Flt((last - y) * (last - y));
        put(x, y, (hg.f(0, y) * w0 + hg.f(last, y) * w1 + hg.f(x, 0) * w2 + hg.f(x, last) * w3) / (w0 + w1 + w2 + w3));
      }
  }

  // The materials of the shared lines and corners, through our own list.
  auto copyMaterial = [&](Int i, Int sx, Int sy, Int dx, Int dy) {
    const Heightmap &n = *nb[i];
    SoftGrid nid;
    // Without ids and weights that fit its heights, the neighbour leaves our values as they were.
    if (!IdsOf(n.materialIds, n.height, nid) || !SameSize(n.materialWeights, n.height)) return;
    UInt word = nid.u(sx, sy);
    Byte *id = ig.at(dx, dy), *w = wg.at(dx, dy);
    // The neighbour's ids index its own list, so they are translated through the material to ours,
    // which may add entries.
    for (Int k = 0; k < 4; ++k) id[k] = Byte(materialIndex(n.materialAt(Int((word >> (8 * k)) & 0xFF))));
    VecB4 nw = weightsAt(n.materialWeights, sx, sy);
    for (Int k = 0; k < 4; ++k) w[k] = Comp(nw, k);
  };
  // Runs with or without matchBorders. Corners follow the sides here too, so a diagonal neighbour
  // has the last word.
  for (Int t = 0; t < S; ++t) {
    if (nb[X_MINUS]) copyMaterial(X_MINUS, last, t, 0, t);
    if (nb[X_PLUS]) copyMaterial(X_PLUS, 0, t, last, t);
    if (nb[Y_MINUS]) copyMaterial(Y_MINUS, t, last, t, 0);
    if (nb[Y_PLUS]) copyMaterial(Y_PLUS, t, 0, t, last);
  }
  if (nb[XM_YM]) copyMaterial(XM_YM, last, last, 0, 0);
  if (nb[XM_YP]) copyMaterial(XM_YP, last, 0, 0, last);
  if (nb[XP_YM]) copyMaterial(XP_YM, 0, last, last, 0);
  if (nb[XP_YP]) copyMaterial(XP_YP, 0, 0, last, last);
  return *this;
}

// Building

Int Heightmap::buildSize() const {
  SoftGrid g, ids, w;
  const Int s = height.w();
  // Zero means the grids cannot be built. A valid side also guarantees readable heights, ids and
  // weights, which buildLevels() relies on when it sets up its grids.
  if (!IsSide(s) || !HeightsOf(height, s, g) || !IdsOf(materialIds, height, ids) ||
      !SameSize(materialWeights, height) || !w.set(materialWeights))
    return 0;
  return s;
}

void Heightmap::buildMesh(Mesh &mesh, Int reduction, Flt texScale, UInt flags, const HeightmapNeighbours &neighbours,
                          Mema<Byte> *workBuffer) {
  // An empty map is a normal case and clears the mesh silently; a grid of the wrong shape is
  // logged as well.
  if (!height.is()) {
    mesh.del();
    return;
  }
  if (!buildSize()) {
    WriteLogLine(String(u"Heightmap: refused a ") + String(height.w()) + u" x " + String(height.h()) +
                 u" grid (a square of side 2^k + 1 up to 129 in F32 with ids and weights of its size is built)");
    mesh.del();
    return;
  }
  const Int need = HeightmapWorkBytes(flags);
  Mema<Byte> temp;
  // A caller building many maps can pass its own buffer to save allocations; it is resized when
  // the size for these flags differs.
  Mema<Byte> &work = workBuffer ? *workBuffer : temp;
  if (work.count() != need) work.setNum(need);
  if (buildLevels(mesh, reduction, texScale, flags, neighbours, work.data())) {
    // From the last level down, so removal does not shift those still to be checked. Level 0 stays
    // even without parts. After a failed build the whole mesh is cleared instead of being left
    // half filled.
    for (Int l = mesh.lodCount() - 1; l >= 1; --l)
      if (mesh.lod(l).parts.count() < 1) mesh.removeLod(l);
    mesh.sortMaterials();
  } else {
    mesh.del();
  }
}

Bool Heightmap::buildLevels(Mesh &mesh, Int reduction, Flt texScale, UInt flags, const HeightmapNeighbours &neighbours,
                            Byte *work) {
  const Int S = buildSize();
  if (!S || !work) return false;
  const Int last = S - 1;
  const Bool soft = flags & HEIGHTMAP_SOFTWARE, occlude = flags & HEIGHTMAP_OCCLUSION;

  struct Owner {
    // The tables take more than 180 KB, so they live on the heap; the destructor frees them on
    // every return below.
    HeightmapBuilder *b = new HeightmapBuilder;
    ~Owner() {
      b->clear();
      delete b;
    }
  } owner;
  HeightmapBuilder &B = *owner.b;
  B.map = this;
  B.S = S;
  HeightsOf(height, S, B.h);
  IdsOf(materialIds, height, B.ids);
  B.slots = reinterpret_cast<Slot *>(work);
  B.normals = soft ? reinterpret_cast<Vec *>(work + kNormalsOffset) : nullptr;

  // The reduction skips vertices at the finest level: t0 is the distance between those used, 1, 2
  // or 4.
  const Int r = ClampInt(reduction, 0, 2), t0 = 1 << r;
  SoftGrid nh[8];
  const Bool has[8] = {
      neighbours.at[0] && HeightsOf(neighbours.at[0]->height, S, nh[0]),
      neighbours.at[1] && HeightsOf(neighbours.at[1]->height, S, nh[1]),
      neighbours.at[2] && HeightsOf(neighbours.at[2]->height, S, nh[2]),
      neighbours.at[3] && HeightsOf(neighbours.at[3]->height, S, nh[3]),
      neighbours.at[4] && HeightsOf(neighbours.at[4]->height, S, nh[4]),
      neighbours.at[5] && HeightsOf(neighbours.at[5]->height, S, nh[5]),
      neighbours.at[6] && HeightsOf(neighbours.at[6]->height, S, nh[6]),
      neighbours.at[7] && HeightsOf(neighbours.at[7]->height, S, nh[7]),
  };
  auto H = [&](Int x, Int y) { return B.h.f(x, y); };
  // A neighbour's height; small grids would reach past its far side, so it stays inside.
  auto N = [&](Int side, Int x, Int y) { return nh[side].f(ClampInt(x, 0, last), ClampInt(y, 0, last)); };

  // Vertex pass. Normals are needed at every vertex (the border smoothing of coarse levels steps
  // between the base lattice's vertices); the rest only on the lattice.
  Flt lo = H(0, 0), hi = lo, curvature = 0;
  // Counts the lattice samples that have a height on both sides; the others say nothing about
  // bending.
  Int curvatureCount = 0;
  for (Int y = 0; y < S; ++y)
    for (Int x = 0; x < S; ++x) {
      const Bool lattice = x % t0 == 0 && y % t0 == 0;
      const Flt V = H(x, y);
      if (lattice) {
        B.coord[y] = Flt(y) / Flt(last);
        B.weights[y * kMax + x] = weightsAt(materialWeights, x, y);
        lo = Min(lo, V);
        hi = Max(hi, V);
      }
      Flt d[2];
      for (Int axis = 0; axis < 2; ++axis) {
        const Int p = axis ? y : x;
        Bool lowSide = p > 0 || has[axis ? Y_MINUS : X_MINUS], highSide = p < last || has[axis ? Y_PLUS : X_PLUS];
        auto at = [&](Int q) { return axis ? H(x, q) : H(q, y); };
        if (lowSide && highSide) {
          // The neighbour's last column is our column 0, so the height beyond our edge is its
          // column last - 1, and beyond the far edge its column 1.
          Flt a = p > 0 ? at(p - 1) : (axis ? N(Y_MINUS, x, last - 1) : N(X_MINUS, last - 1, y));
          Flt b = p < last ? at(p + 1) : (axis ? N(Y_PLUS, x, 1) : N(X_PLUS, 1, y));
          if (lattice) {
            curvature += std::fabs(V - (a + b) / 2);
            ++curvatureCount;
          }
          d[axis] = a - b;
        } else {
          // With one side missing, the single difference is doubled to match the two-sided one,
          // which spans two steps.
          d[axis] = p == 0 ? 2 * (at(0) - at(1)) : 2 * (at(last - 1) - at(last));
        }
      }
      // The map is one unit wide, so two steps measure 2 / last; the differences with that length
      // as y give the normal. Flat ground yields (0, 1, 0) after normalizing.
      Vec n(d[0], 2.0f / Flt(last), d[1]);
      n.normalize();
      if (soft) B.normals[y * kMax + x] = n;
      else B.packed[y * kMax + x] = PackNormal(n);

      if (!occlude || !lattice) continue;
      // Slope per grid step, used to compare the surroundings with the tangent plane: an even
      // incline does not darken itself. The 25 samples lie 3 steps apart; beyond the map they come
      // from the neighbour or continue the slope at the border.
      const Flt sx = -0.5f * d[0], sy = -0.5f * d[1];
      Flt sum = 0, wsum = Eps;
      for (Int oy = -6; oy <= 6; oy += 3)
        for (Int ox = -6; ox <= 6; ox += 3) {
          const Int cx = x + ox, cy = y + oy;
          const Bool inX = cx >= 0 && cx < S, inY = cy >= 0 && cy < S;
          const Flt dist = std::sqrt(Flt(ox * ox + oy * oy));
          Flt m;
          if (inX && inY) m = H(cx, cy);
          else if (inY && cx < 0) m = has[X_MINUS] ? N(X_MINUS, cx + last, cy) : H(x, cy) + Flt(ox) * (H(1, cy) - H(0, cy));
          else if (inY) m = has[X_PLUS] ? N(X_PLUS, cx - last, cy) : H(x, cy) + Flt(ox) * (H(last, cy) - H(last - 1, cy));
          else if (inX && cy < 0) m = has[Y_MINUS] ? N(Y_MINUS, cx, cy + last) : H(cx, y) + Flt(oy) * (H(cx, 1) - H(cx, 0));
          else if (inX) m = has[Y_PLUS] ? N(Y_PLUS, cx, cy - last) : H(cx, y) + Flt(oy) * (H(cx, last) - H(cx, last - 1));
          else if (cx < 0 && cy < 0) m = has[XM_YM] ? N(XM_YM, cx + last, cy + last) : V + dist * (H(0, 0) - H(1, 1));
          else if (cx < 0) m = has[XM_YP] ? N(XM_YP, cx + last, cy - last) : V + dist * (H(0, last) - H(1, last - 1));
          else if (cy < 0) m = has[XP_YM] ? N(XP_YM, cx - last, cy + last) : V + dist * (H(last, 0) - H(last - 1, 1));
          else m = has[XP_YP] ? N(XP_YP, cx - last, cy - last) : V + dist * (H(last, last) - H(last - 1, last - 1));
          // Height above the tangent plane, limited to 0 to 1, so lower ground does not offset
          // higher ground.
          Flt rise = (m - V - Flt(ox) * sx - Flt(oy) * sy) * Flt(last) * 0.19f;
          rise = rise < 0 ? 0 : rise > 1 ? 1 : rise;
          // The weight falls from 1 at the centre to 0.3 at a distance of 6 and stays there: at
          // distance 3, u is 0.5, f is 0.75 and w is 0.825.
          Flt u = dist / 6, f = u * u < 1 ? 1 - u * u : 0, w = f * 0.7f + 0.3f;
          sum += w * rise;
          wsum += w;
        }
      B.occlusion[y * kMax + x] = ToByte((1 - sum / wsum) * 255);
    }

  mesh.extent = Extent(Vec(0.5f, (hi - lo) / 2, 0.5f), Vec(0.5f, (hi + lo) / 2, 0.5f));
  mesh.lodCentre = mesh.extent.pos;
  Flt a = curvatureCount ? curvature / Flt(curvatureCount) : curvature;
  // Rougher ground gets larger switching distances. A mean curvature of 0.0014 gives q = 1; flat
  // ground is held at 0.6 and very rough ground at 2.
  Flt q = std::pow(a * 714.2857f, 0.33f);
  q = q >= 2 ? 2 : Max(q, 0.6f);

  Image colorCopy;
  const Bool colored = color.is();
  if (colored) {
    if (!color.copy(colorCopy, -1, -1, -1, -1, IMAGE_SOFT, -1, FILTER_DEFAULT, 0)) return false;
    // Halved once per skipped level so that pixels keep matching vertices: 129 becomes 65, then
    // 33.
    for (Int i = 0; i < r; ++i) colorCopy.resize(colorCopy.w() / 2 + 1, colorCopy.h() / 2 + 1, FILTER_LINEAR, COPY_KEEP_EDGES);
  }

  Int log2 = 0;
  while ((1 << (log2 + 1)) <= last) ++log2;
  // Side 129 without reduction gets 4 levels, side 5 gets 2; a reduction takes its steps off, down
  // to one level.
  const Int levels = Max(Min(log2, 4) - r, 1);
  mesh.setLods(levels);

  for (Int R = 0; R < levels; ++R) {
    // s is the shift from grid to cells, U the cell size, C the cells per side and Bs the border
    // step. Side 129 at R = 3 without reduction has s = 3, U = 8, C = 16 and Bs = 2. Levels 0 to 2
    // share the same border step, so maps of equal reduction meet without gaps between these
    // levels.
    const Int s = r + R, U = 1 << s, half = s ? 1 << (s - 1) : 0, C = last >> s, Bs = t0 << Max(R - 2, 0);
    Int first = 0, lastCell = C - 1;
    if (R > 0) {
      // Works on the result of the level before, so the levels have to be built in order.
      if (soft) B.smooth<Vec, Flt>(B.normals, t0 << R, Bs);
      else B.smooth<VecSB4, Int>(B.packed, t0 << R, Bs);
      if (colored) colorCopy.resize(colorCopy.w() / 2 + 1, colorCopy.h() / 2 + 1, FILTER_LINEAR, COPY_KEEP_EDGES);
      // The outermost cells are left out; the border strip fills them.
      first = 1, lastCell = C - 2;
    }
    for (Int y = 0; y < S; ++y)
      for (Int x = 0; x < S; ++x) B.slotsOf(x, y)->part = kNone;
    // The counts restart but the material sets stay, so a part keeps its number from level to
    // level. Parts unused at this level end up empty and are removed below.
    for (PartRec &p : B.parts) p.vtxs = p.tris = 0;

    for (Int j = first; j <= lastCell; ++j)
      for (Int i = first; i <= lastCell; ++i) B.table[j][i] = UShort(B.quadPart(i * U, j * U, (i + 1) * U, (j + 1) * U));
    // The border strip: fans from the fine border segments, the ring along the coarse edges.
    struct Fan {
      VecI2 v[3];
    };
    // Joins one border segment to the nearest vertex of the inner ring, kept between U and last -
    // U. With U = 8, c = 11 gives 15 >> 3 = 1 and z = 8, while c = 12 gives z = 16. The corner
    // order per side gives the triangles the winding of the quads.
    auto fan = [&](Int c, Int side) {
      const Int c2 = c + Bs;
      Int z = ((half + c) >> s) << s;
      if (z <= 0) z = U;
      else if (z >= last) z = last - U;
      switch (side) {
        case 0: return Fan{{VecI2(c2, 0), VecI2(c, 0), VecI2(z, U)}};
        case 1: return Fan{{VecI2(c, last), VecI2(c2, last), VecI2(z, last - U)}};
        case 2: return Fan{{VecI2(0, c), VecI2(0, c2), VecI2(U, z)}};
        default: return Fan{{VecI2(last, c2), VecI2(last, c), VecI2(last - U, z)}};
      }
    };
    // Fills the gap where the fans change from one inner vertex to the next. For U = 8 and k = 1
    // the tip is at 12, just where fan() moves on from 8 to 16.
    auto ring = [&](Int k, Int side) {
      const Int mid = (2 * k + 1) * half;
      switch (side) {
        case 0: return Fan{{VecI2(k * U, U), VecI2((k + 1) * U, U), VecI2(mid, 0)}};
        case 1: return Fan{{VecI2((k + 1) * U, last - U), VecI2(k * U, last - U), VecI2(mid, last)}};
        case 2: return Fan{{VecI2(U, (k + 1) * U), VecI2(U, k * U), VecI2(0, mid)}};
        default: return Fan{{VecI2(last - U, k * U), VecI2(last - U, (k + 1) * U), VecI2(last, mid)}};
      }
    };
    if (R > 0) {
      for (Int c = 0; c < last; c += Bs)
        for (Int side = 0; side < 4; ++side) {
          Fan f = fan(c, side);
          B.table[128 + side][c] = UShort(B.triPart(f.v[0], f.v[1], f.v[2]));
        }
      for (Int k = 1; k <= C - 2; ++k)
        for (Int side = 0; side < 4; ++side) {
          Fan f = ring(k, side);
          B.table[132 + side][k] = UShort(B.triPart(f.v[0], f.v[1], f.v[2]));
        }
    }

    MeshLod &lod = mesh.lod(R);
    const Int partNum = B.parts.count();
    if (lod.parts.count() != partNum) lod.setParts(partNum);
    // Squared distances: with q = 1 the four levels get 1, 4, 16 and 144, the last from 8 * 1.5 =
    // 12.
    lod.dist2 = SignedSquare(Flt(1 << R) * (R == 3 ? 1.5f : 1.0f) * q);

    // Storage for every part.
    struct Store {
      MeshBase *base = nullptr;
      Byte *vb = nullptr, *ib = nullptr;
      Int vtxSize = 0;
      Bool ib16 = false;
      Int triCap = 0;
    };
    Memt<Store, 64> store;
    store.setNum(partNum);
    for (Int k = 0; k < partNum; ++k) {
      PartRec &rec = B.parts[k];
      MeshPart &part = lod.parts[k];
      MeshComponent f = VTX_POS | VTX_NRM | TRI_IND;
      if (occlude || colored) f |= VTX_COLOR;
      // Blend weights are needed from the second material on; a single material fills the part
      // alone.
      if (rec.mat[1]) f |= VTX_MATERIAL;
      // Zero counts make the ground without materials a hole: nothing is stored for it below and
      // its part is removed at the end.
      if (!rec.mat[0] && !(flags & HEIGHTMAP_KEEP_EMPTY)) rec.vtxs = rec.tris = 0;
      Store &st = store[k];
      st = Store();
      if (soft) {
        part.render.del();
        part.base.create(rec.vtxs, 0, rec.tris, 0, f);
        // Storage is made for the full count, then the number goes back to 0 because tri() uses it
        // as its write position. The GPU branch does the same with render.tris.
        part.base.tri.num = 0;
        if (rec.vtxs) st.base = &part.base;
        st.triCap = rec.tris;
        continue;
      }
      part.base.del();
      if (!rec.vtxs && !rec.tris) {
        part.render.del();
        continue;
      }
      if (!part.render.create(rec.vtxs, rec.tris, f, true)) return false;
      if (rec.vtxs && !(st.vb = part.render.vb.lock(LOCK_WRITE))) return false;
      if (rec.tris && !(st.ib = part.render.ib.lock(LOCK_WRITE))) return false;
      part.render.tris = 0;
      st.vtxSize = part.render.vtxSize();
      st.ib16 = part.render.ib.bit16;
      st.triCap = rec.tris;
      const MeshComponent comps[4] = {VTX_POS, VTX_NRM, VTX_COLOR, VTX_MATERIAL};
      for (Int i = 0; i < 4; ++i) rec.ofs[i] = SByte(part.render.vtxOfs(comps[i]));
    }

    // Vertices.
    SoftGrid colors;
    if (colored) colorCopy.lockRead();
    const Int cw = colored ? colorCopy.w() : 0, ch = colored ? colorCopy.h() : 0;
    for (Int y = last; y >= 0; --y)
      for (Int x = last; x >= 0; --x) {
        Slot *sl = B.slotsOf(x, y);
        for (Int i = 0; i < kSlots && sl[i].part != kNone; ++i) {
          const Int k = sl[i].part, v = sl[i].vtx;
          const PartRec &rec = B.parts[k];
          Store &st = store[k];
          if (!st.base && !st.vb) continue;
          const Vec pos(B.coord[x], H(x, y), B.coord[y]);
          VecB4 material(0, 0, 0, 0);
          const Bool hasMaterial = rec.mat[1] != 0;
          if (hasMaterial) {
            const UInt word = B.idWord(x, y);
            const VecB4 &w = B.weights[y * kMax + x];
            Int wk[4] = {}, total = 0;
            // Matches the part's materials with the ids of this vertex. One the vertex does not
            // carry gets weight 0.
            for (Int m = 0; m < 4 && rec.mat[m]; ++m) {
              for (Int b = 0; b < 4; ++b)
                if (((word >> (8 * b)) & 0xFF) == rec.mat[m]) {
                  wk[m] = Comp(w, b);
                  break;
                }
              total += wk[m];
            }
            const Flt f = total ? 255.0f / Flt(total) : 0;
            // Scaled to 255 again, since materials outside the part were left out. The first byte
            // takes the rest, which absorbs the rounding: weights 100 and 50 give w1 = 85 and 170
            // for the first. With no weight at all the first material gets 255.
            Int w1 = ClampInt(Int(Flt(wk[1]) * f + 0.5f), 0, 255), w2 = ClampInt(Int(Flt(wk[2]) * f + 0.5f), 0, 255),
                w3 = ClampInt(Int(Flt(wk[3]) * f + 0.5f), 0, 255);
            material = VecB4(Byte(ClampInt(255 - (w1 + w2 + w3), 0, 255)), Byte(w1), Byte(w2), Byte(w3));
          }
          Color col(255, 255, 255, 255);
          if (occlude || colored) {
            // The colour image was halved once per level, so x >> s finds its pixel; border
            // vertices between two pixels take the lower one.
            Color c = colored ? colorCopy.color(ClampInt(x >> s, 0, cw - 1), ClampInt(y >> s, 0, ch - 1)) : Color();
            if (occlude) {
              const Int o = B.occlusion[y * kMax + x];
              col = colored ? Color(Byte((c.r * o + 128) / 255), Byte((c.g * o + 128) / 255), Byte((c.b * o + 128) / 255), c.a)
                            : Color(Byte(o), Byte(o), Byte(o), 255);
            } else {
              col = c;
            }
          }
          if (st.base) {
            MeshBase &b = *st.base;
            b.vtx.pos[v] = pos;
            b.vtx.nrm[v] = B.normals[y * kMax + x];
            if (b.vtx.material) b.vtx.material[v] = material;
            if (b.vtx.color) b.vtx.color[v] = col;
          } else {
            Byte *d = st.vb + Long(v) * st.vtxSize;
            std::memcpy(d + rec.ofs[0], &pos, 12);
            std::memcpy(d + rec.ofs[1], &B.packed[y * kMax + x], 4);
            if (rec.ofs[2] >= 0) std::memcpy(d + rec.ofs[2], &col, 4);
            if (rec.ofs[3] >= 0) std::memcpy(d + rec.ofs[3], &material, 4);
          }
        }
      }
    if (colored) colorCopy.unlock();

    // Triangles.
    auto tri = [&](Int k, const VecI2 &a, const VecI2 &b, const VecI2 &c) {
      Store &st = store[k];
      // Faces of a dropped part have no storage and are skipped before their vertices are looked
      // up.
      if (st.triCap <= 0) return;
      const Int ia = B.vertexIndex(a.x, a.y, k), ib = B.vertexIndex(b.x, b.y, k), ic = B.vertexIndex(c.x, c.y, k);
      if (soft) {
        MeshBase &m = lod.parts[k].base;
        m.tri.ind[m.tri.num++] = VecI(ia, ib, ic);
        return;
      }
      Int &n = lod.parts[k].render.tris;
      if (st.ib16) {
        UShort *d = reinterpret_cast<UShort *>(st.ib) + n * 3;
        d[0] = UShort(ia), d[1] = UShort(ib), d[2] = UShort(ic);
      } else {
        UInt *d = reinterpret_cast<UInt *>(st.ib) + n * 3;
        d[0] = UInt(ia), d[1] = UInt(ib), d[2] = UInt(ic);
      }
      ++n;
    };
    for (Int j = first; j <= lastCell; ++j)
      for (Int i = first; i <= lastCell; ++i) {
        const Int k = B.table[j][i];
        const VecI2 a(i * U, j * U), b((i + 1) * U, j * U), c(i * U, (j + 1) * U), d((i + 1) * U, (j + 1) * U);
        // Cuts the quad along the diagonal whose ends differ less in height, so the fold follows
        // ridges and valleys. With a and d differing by 3 and b and c by 1, the cut runs from b to
        // c.
        if (std::fabs(H(a.x, a.y) - H(d.x, d.y)) >= std::fabs(H(b.x, b.y) - H(c.x, c.y))) {
          tri(k, a, c, b);
          tri(k, b, c, d);
        } else {
          tri(k, a, c, d);
          tri(k, d, b, a);
        }
      }
    if (R > 0) {
      // The same loops and corners as in the counting visit; a face changed in one place must be
      // changed in the other.
      for (Int c = 0; c < last; c += Bs)
        for (Int side = 0; side < 4; ++side) {
          Fan f = fan(c, side);
          tri(B.table[128 + side][c], f.v[0], f.v[1], f.v[2]);
        }
      for (Int k = 1; k <= C - 2; ++k)
        for (Int side = 0; side < 4; ++side) {
          Fan f = ring(k, side);
          tri(B.table[132 + side][k], f.v[0], f.v[1], f.v[2]);
        }
    }

    // Parts without elements go; the others take the build's texture scale and materials.
    for (Int k = partNum - 1; k >= 0; --k) {
      MeshPart &part = lod.parts[k];
      Bool empty = soft ? !part.base.vtx.num && !part.base.edge.num && !part.base.tri.num && !part.base.quad.num
                        : !part.render.vtxs() && !part.render.tris;
      if (empty) {
        lod.parts.remove(k);
        continue;
      }
      if (!soft) {
        if (store[k].ib) part.render.ib.unlock();
        if (store[k].vb) part.render.vb.unlock();
      }
      part.texScale = texScale;
      const PartRec &rec = B.parts[k];
      part.setMaterials(materialAt(rec.mat[0]), materialAt(rec.mat[1]), materialAt(rec.mat[2]), materialAt(rec.mat[3]),
                        soft ? -1 : R);
    }
  }
  return true;
}
}  // namespace Ko
