/*
 * Edits, combines and prepares meshes, which are levels of detail made of parts, each with
 * editable base geometry, render buffers and materials. Most operations pass from the mesh through
 * its levels to the parts, where the work is done. A part that has only render data gets a
 * temporary base for edits that need one, and its render data is rebuilt from the result.
 * Techniques are chosen from the materials and the render components, so they must be selected
 * again when either changes. Parts with several materials also share a draw chain from the
 * MultiMaterials map, keyed by the materials in slot order.
 */
#include "engine/graphics/mesh.h"

#include <cmath>
#include <cstring>

#include "engine/core/chars.h"
#include "engine/core/exit.h"
#include "engine/core/text.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/technique.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/math/shader_matrix.h"

namespace Ko {
namespace {
// One shared object stands in for every slot outside 0 to 3. Callers should only read it, as a
// material stored here would show up for all of them.
CacheRef<Material> &EmptySlot() {
  static CacheRef<Material> empty;
  return empty;
}

Bool HasElements(const MeshBase &b) { return b.vtx.num > 0 || b.edge.num > 0 || b.tri.num > 0 || b.quad.num > 0; }
Bool RenderHasData(const MeshRender &r) { return r.vtxs() > 0 || r.ib.indNum > 0; }

// Leaves the reference alone when the slot already holds the material.
void Take(CacheRef<Material> &slot, Material *m) {
  if (slot.get() != m) slot.set(m);
}

Flt MaxAbs(const Vec &s) { return Max(Abs(s.x), Max(Abs(s.y), Abs(s.z))); }

// The techniques of one table for the listed materials (the first may be null).
void SelectTechniques(MeshVariation &v, const Material *const (&list)[4], UInt flags, Int level, Bool texScale) {
  // Clearing first means that each early return below leaves null techniques and not those of the
  // former materials.
  v.clearTechniques();
  // Techniques live on the device; without one nothing draws.
  if (!Display::device) return;
  TechniqueDescriptor d;
  d.init(list, flags, level, texScale);
  if (!d.valid) return;
  d.getTechniques(v.techniques, &v.forward, &v.litBlend);
}
}  // namespace

// Variations ----------------------------------------------------------------------------------------
void MeshVariation::clearTechniques() {
  for (Shader *&t : techniques) t = nullptr;
  forward = nullptr;
  litBlend = nullptr;
}

// The material is set only after its ID was read whole, so a failing read keeps the former one.
Bool MeshVariation::loadMaterial(File &f, const Char *folder) {
  UID id = f.getUID();
  if (!f.ok) return false;
  material.set(id, folder);
  return f.ok;
}

// A part without a material writes a default UID, so the field is present in either case and
// loadMaterial can read it back.
Bool MeshVariation::saveMaterial(File &f) const {
  f.putUID(material ? Materials.idOf(material.get()) : UID());
  return f.ok;
}

// Parts ---------------------------------------------------------------------------------------------
MeshPart &MeshPart::del() {
  base.del();
  render.del();
  std::memset(name, 0, sizeof name);
  flags = 0;
  texScale = 0;
  drawMask = 1;
  drawGroupID = 0;
  defaultVariation = MeshVariation();
  variations.setNum(0);
  for (CacheRef<Material> &m : extraMaterials) m.clear();
  multiMaterial = nullptr;
  return *this;
}

MeshPart &MeshPart::setName(const Char8 *text) {
  std::memset(name, 0, sizeof name);
  // Copies at most one character less than the field holds. With the bytes zeroed before, the name
  // is always terminated; null gives an empty name.
  if (text) std::strncpy(name, text, sizeof name - 1);
  return *this;
}

// Returns true only when it built the base itself. Callers keep that result and delete the base
// afterwards, so a part that had none ends without one, while a base that was there is kept.
Bool MeshPart::baseFromRender() {
  if (HasElements(base) || !RenderHasData(render)) return false;
  base.create(render, MESH_ALL);
  return true;
}

// Keeps the compression choice of the buffers it replaces. It does not select techniques; callers
// that change the set of components do so afterwards.
void MeshPart::renderFromBase() { render.create(base, MESH_ALL, false, render.compressed & 1); }

MeshPart &MeshPart::copyParams(const MeshPart &src, Bool keepTechniques) {
  if (&src == this) return *this;
  std::memcpy(name, src.name, sizeof name);
  flags = src.flags;
  texScale = src.texScale;
  drawMask = src.drawMask;
  drawGroupID = src.drawGroupID;
  multiMaterial = src.multiMaterial;
  for (Int i = 0; i < 3; ++i) Take(extraMaterials[i], src.extraMaterials[i].get());
  defaultVariation = src.defaultVariation;
  variations = src.variations;
  // The source's queue links describe its own place in a draw chain, so the copy starts unqueued.
  // Techniques are worth keeping only if the copy will have the same render components.
  auto reset = [&](MeshVariation &v) {
    v.queueLink[0] = v.queueLink[1] = -1;
    if (!keepTechniques) v.clearTechniques();
  };
  reset(defaultVariation);
  for (MeshVariation &v : variations) reset(v);
  return *this;
}

// Onto itself, only the base is reduced and the render data stays. From another part, the render
// data is copied whole, copied in part or rebuilt from the base, in that order of preference.
MeshPart &MeshPart::create(const MeshPart &src, MeshComponent flags) {
  if (&src == this) {
    base.keepOnly(flags);
    return *this;
  }
  del();
  copyParams(src, true);
  base.create(src.base, flags);
  // Positions are always kept. If the source has nothing beyond the wanted components, the whole
  // copy below also keeps the techniques valid, so setShader is not needed; the other two ways may
  // change the components and select again.
  UInt c = src.render.flags & MESH_GPU_COMPONENTS, keep = UInt(flags) | VTX_POS;
  MeshRender &from = const_cast<MeshRender &>(src.render);
  if (!(c & ~keep)) {
    if (render.create(from)) return *this;
  } else {
    MeshRender *list[1] = {&from};
    if (render.create(list, 1, keep, false, from.compressed & 1)) return setShader(0);
  }
  render.create(base, MESH_ALL, false, from.compressed & 1);
  return setShader(0);
}

MeshPart &MeshPart::exclude(MeshComponent f) {
  // Nothing to do when neither representation has any of the components, which avoids a rebuild.
  if (!(UInt(f) & (render.flags | UInt(base.flag())))) return *this;
  Bool temporary = baseFromRender();
  base.exclude(f);
  if (RenderHasData(render)) {
    renderFromBase();
    setShader(0);
  }
  if (temporary) base.del();
  return *this;
}

// Base positions are preferred. When neither representation yields a box, the result is a default
// box and false, so callers can leave the part out.
Bool MeshPart::getBox(Box &box) {
  if (base.vtx.pos && base.vtx.num > 0) return base.getBox(box);
  if (render.getBox(box)) return true;
  box = Box();
  return false;
}

Flt MeshPart::area(Vec *centre) {
  if (HasElements(base)) return base.area(centre);
  return render.area(centre);
}

Int MeshPart::vertexCount() const { return HasElements(base) ? base.vtx.num : render.vtxs(); }

MeshVariation &MeshPart::variation() {
  Int v = Renderer.variation;
  return UInt(v) < UInt(variations.count()) ? variations[v] : defaultVariation;
}

CacheRef<Material> &MeshPart::material(Int slot) {
  if (slot == 0) return defaultVariation.material;
  if (slot >= 1 && slot <= 3) return extraMaterials[slot - 1];
  return EmptySlot();
}

// A queued variation is already linked into a chain chosen by its old material, so changing the
// material now ends the program instead of drawing it wrongly.
static void QueuedChangeExit(const MeshVariation &v) {
  if (v.queued())
    Exit(u"Changing Mesh Material after it was already requested to be drawn with a different Material is not "
         u"supported");
}

// The early return also requires the extra slots to be empty, because this call turns a part with
// several materials into one with a single material. A negative level leaves the techniques for
// the caller to select.
MeshPart &MeshPart::setMaterial(Material *m, Int level) {
  if (m == defaultVariation.material.get() && !extraMaterials[0] && !extraMaterials[1] && !extraMaterials[2])
    return *this;
  QueuedChangeExit(defaultVariation);
  Take(defaultVariation.material, m);
  for (CacheRef<Material> &e : extraMaterials) e.clear();
  setMultiMaterial();
  if (level >= 0) setShaderDefault(level);
  return *this;
}

MeshPart &MeshPart::setMaterials(Material *m0, Material *m1, Material *m2, Material *m3, Int level) {
  if (m0 == defaultVariation.material.get() && m1 == extraMaterials[0].get() && m2 == extraMaterials[1].get() &&
      m3 == extraMaterials[2].get())
    return *this;
  QueuedChangeExit(defaultVariation);
  Take(defaultVariation.material, m0);
  Take(extraMaterials[0], m1);
  Take(extraMaterials[1], m2);
  Take(extraMaterials[2], m3);
  setMultiMaterial();
  if (level >= 0) setShaderDefault(level);
  return *this;
}

// The first extra slot alone decides whether a part is multi-material. Parts with the same
// materials in the same slots get the same bucket and thus one draw chain. Must be called after
// any change to the slots.
MeshPart &MeshPart::setMultiMaterial() {
  if (!extraMaterials[0]) {
    multiMaterial = nullptr;
    return *this;
  }
  MultiMaterialKey key;
  key.m[0] = defaultVariation.material.get();
  for (Int i = 0; i < 3; ++i) key.m[i + 1] = extraMaterials[i].get();
  multiMaterial = MultiMaterials.getOrCreate(key);
  return *this;
}

// perm[k] names the old slot that moves to slot k, and the vertex weights move along with it. With
// {1, 0, 2, 3}, weights (200, 55, 0, 0) become (55, 200, 0, 0), so each material keeps its share.
// An entry above 3 leaves the part unchanged.
MeshPart &MeshPart::reorderMaterials(const Byte (&perm)[4]) {
  if (perm[0] == 0 && perm[1] == 1 && perm[2] == 2 && perm[3] == 3) return *this;
  for (Byte p : perm)
    if (p > 3) return *this;
  // Counted copies of all four are needed because the loop below overwrites slots it has yet to
  // read from.
  CacheRef<Material> old[4];
  for (Int k = 0; k < 4; ++k) old[k] = material(k);
  for (Int k = 0; k < 4; ++k) Take(material(k), old[perm[k]].get());
  auto permute = [&](Byte *w) {
    Byte o[4] = {w[0], w[1], w[2], w[3]};
    for (Int k = 0; k < 4; ++k) w[k] = o[perm[k]];
  };
  if (base.vtx.material)
    for (Int i = 0; i < base.vtx.num; ++i) permute(&base.vtx.material[i].x);
  Int ofs = render.vtxOfs(VTX_MATERIAL);
  // The buffer is edited in place, so it must have the weights (an offset of 0 or more), some
  // vertices and a format that fits.
  if (ofs >= 0 && render.vtxs() > 0 && render.formatFits()) {
    if (Byte *p = render.vb.lock(LOCK_READ_WRITE)) {
      for (Int i = 0; i < render.vtxs(); ++i) permute(p + size_t(i) * render.vtxSize() + ofs);
      render.vb.unlock();
    }
  }
  // The key depends on the slot order, so the former bucket no longer matches.
  return setMultiMaterial();
}

MeshPart &MeshPart::setShaderDefault(Int level) {
  const Material *const list[4] = {defaultVariation.material.get(), extraMaterials[0].get(), extraMaterials[1].get(),
                                   extraMaterials[2].get()};
  SelectTechniques(defaultVariation, list, render.flags, level, texScale != 0);
  return *this;
}

// With a filter set, only the default materials or variations that use that material are selected
// again; the others keep their techniques.
MeshPart &MeshPart::setShader(Int level) {
  const Material *filter = D.shaderFilter;
  if (!filter || filter == defaultVariation.material.get() || filter == extraMaterials[0].get() ||
      filter == extraMaterials[1].get() || filter == extraMaterials[2].get())
    setShaderDefault(level);
  for (Int i = variations.count() - 1; i >= 0; --i) {
    if (filter && filter != variations[i].material.get()) continue;
    // A variation replaces the material set with a single one; the extra materials belong to the
    // default variation.
    const Material *const list[4] = {variations[i].material.get(), nullptr, nullptr, nullptr};
    SelectTechniques(variations[i], list, render.flags, level, texScale != 0);
  }
  return *this;
}

// Bit 0 of options asks for compressed buffers, the same choice that renderFromBase carries over.
MeshPart &MeshPart::setRender(Int options, Int level) {
  render.create(base, MESH_ALL, (options & 2) != 0, (options & 1) != 0);
  return setShader(level);
}

MeshPart &MeshPart::setBase(Bool onlyWhenEmpty) {
  if (onlyWhenEmpty && HasElements(base)) return *this;
  base.create(render, MESH_ALL);
  return *this;
}

// Builds tangents only when texScale is 0 and the default material or a variation's needs them. In
// every other case existing tangents and binormals are removed, so this can also shrink a part.
MeshPart &MeshPart::setTangents() {
  if (texScale == 0) {
    Bool need = false;
    // Index -1 stands for the default variation, so it is checked last, after all the others.
    for (Int i = variations.count() - 1; i >= -1 && !need; --i) {
      const Material *m = i >= 0 ? variations[i].material.get() : defaultVariation.material.get();
      need = m && m->needTangents();
    }
    if (need) {
      Bool temporary = baseFromRender();
      base.setTanBin();
      if (RenderHasData(render)) renderFromBase();
      setShader(0);
      if (temporary) base.del();
      return *this;
    }
  }
  return exclude(VTX_TAN | VTX_BIN);
}

// The components stay the same, so the render data is rebuilt without selecting techniques again.
MeshPart &MeshPart::remapBones(const MemPtr<Byte> &table) {
  Bool temporary = baseFromRender();
  base.remapBones(table);
  if (RenderHasData(render)) renderFromBase();
  if (temporary) base.del();
  return *this;
}

// Both representations are scaled in place, so no temporary base is needed. texScale is divided by
// the largest factor: with (2, 1, -4) that is 4, and a texScale of 8 becomes 2. A scale of zero
// leaves it alone, as there is nothing to divide by.
MeshPart &MeshPart::scale(const Vec &s) {
  base.scale(s);
  render.scaleMove(s, Vec());
  Flt a = MaxAbs(s);
  if (a != 0) texScale /= a;
  return *this;
}

MeshPart &MeshPart::scaleMove(const Vec &s, const Vec &move) {
  base.scaleMove(s, move);
  render.scaleMove(s, move);
  Flt a = MaxAbs(s);
  if (a != 0) texScale /= a;
  return *this;
}

// Unlike scale, this goes through the base and rebuilds the render data from it.
MeshPart &MeshPart::transform(const Matrix &m) {
  Bool temporary = baseFromRender();
  base.transform(m);
  Flt g = m.maxScale();
  if (g != 0) texScale /= g;
  if (RenderHasData(render)) renderFromBase();
  if (temporary) base.del();
  return *this;
}

MeshPart &MeshPart::scaleTexture(Flt f) {
  if (f != 0) texScale /= f;
  return *this;
}

// n counts from 1, and 0 or a number out of range keeps the default. The bytes are swapped, so the
// material references change places without being counted, and the unwanted variation is released
// with the array.
MeshPart &MeshPart::variationKeep(Int n) {
  if (n >= 1 && n <= variations.count()) SwapMem(&defaultVariation, &variations[n - 1], sizeof(MeshVariation));
  variations.setNum(0);
  return *this;
}

MeshPart &MeshPart::setVariations(Int n) {
  variations.setNum(n);
  return *this;
}

// Levels --------------------------------------------------------------------------------------------
MeshLod &MeshLod::del() {
  parts.setNum(0);
  dist2 = 0;
  return *this;
}

MeshLod &MeshLod::setParts(Int n) {
  del();
  parts.setNum(n);
  return *this;
}

MeshLod &MeshLod::create(const MeshLod &src, MeshComponent flags) {
  if (&src == this) return keepOnly(flags);
  setParts(src.parts.count());
  // Has to follow setParts, which resets the distance to 0.
  dist2 = src.dist2;
  for (Int i = 0; i < parts.count(); ++i) parts[i].create(src.parts[i], flags);
  return *this;
}

// The first box found is taken as it is. Joining it with the initial box would wrongly pull the
// default box into the result.
Bool MeshLod::getBox(Box &box, Bool skipFlagged) {
  Bool found = false;
  box = Box();
  for (Int i = parts.count() - 1; i >= 0; --i) {
    if (skipFlagged && (parts[i].flags & 2)) continue;
    Box b;
    if (!parts[i].getBox(b)) continue;
    if (found) box |= b;
    else box = b, found = true;
  }
  return found;
}

// The centre is the mean of the part centres weighted by area: areas 1 and 3 at x = 0 and x = 4
// give 12 / 4 = 3. A total of zero gives a zero vector.
Flt MeshLod::area(Vec *centre) {
  Flt total = 0;
  Vec sum;
  for (Int i = parts.count() - 1; i >= 0; --i) {
    Vec c;
    Flt a = parts[i].area(&c);
    total += a;
    sum += c * a;
  }
  if (centre) *centre = total != 0 ? sum / total : Vec();
  return total;
}

Int MeshLod::vertexCount() const {
  Int n = 0;
  for (const MeshPart &p : parts) n += p.vertexCount();
  return n;
}

// Works in two passes. The first puts the materials of each multi-material part in one fixed
// order, so that parts with the same set reach the same MultiMaterials key. The second moves parts
// that share materials next to each other.
MeshLod &MeshLod::sortMaterials() {
  for (MeshPart &p : parts) {
    if (!p.extraMaterials[0] && !p.extraMaterials[1] && !p.extraMaterials[2]) continue;
    const Char *names[4];
    // order[k] is the old slot that goes to slot k, as reorderMaterials expects: the names "a",
    // "c", "", "b" give {1, 3, 0, 2}.
    Byte order[4] = {0, 1, 2, 3};
    for (Int k = 0; k < 4; ++k) {
      const Char *n = p.material(k) ? Materials.nameOf(p.material(k).get()) : nullptr;
      names[k] = n ? n : u"";
    }
    // Descending by name: an empty slot sorts last.
    for (Int i = 1; i < 4; ++i)
      for (Int j = i; j > 0 && ComparePaths(names[order[j - 1]], names[order[j]]) < 0; --j) std::swap(order[j - 1], order[j]);
    p.reorderMaterials(order);
  }
  // Greedy: each place takes the remaining part that has the most materials in common with the one
  // before it. On a tie the earliest wins, and if none has a material in common the part already
  // there stays.
  for (Int j = 1; j < parts.count(); ++j) {
    MeshPart &prev = parts[j - 1];
    Int best = -1, bestScore = 0;
    for (Int c = j; c < parts.count(); ++c) {
      Int score = 0;
      for (Int k = 0; k < 4; ++k) {
        Material *m = prev.material(k).get();
        if (!m) continue;
        for (Int q = 0; q < 4; ++q)
          if (parts[c].material(q).get() == m) {
            ++score;
            break;
          }
      }
      if (score > bestScore) best = c, bestScore = score;
    }
    // Swaps raw bytes, so buffers and references change owner without being copied or counted.
    if (best > j) SwapMem(&parts[best], &parts[j], sizeof(MeshPart));
  }
  return *this;
}

MeshLod &MeshLod::keepOnly(MeshComponent flags) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].keepOnly(flags);
  return *this;
}
MeshLod &MeshLod::setMaterial(Material *m, Int level) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].setMaterial(m, level);
  return *this;
}
// The switching distance follows the largest axis factor, so the level changes at a matching
// distance for the new size.
MeshLod &MeshLod::scale(const Vec &s) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].scale(s);
  return scaleDistance(MaxAbs(s));
}
MeshLod &MeshLod::scaleMove(const Vec &s, const Vec &move) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].scaleMove(s, move);
  return scaleDistance(MaxAbs(s));
}
MeshLod &MeshLod::transform(const Matrix &m) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].transform(m);
  return scaleDistance(m.maxScale());
}
MeshLod &MeshLod::setTangents() {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].setTangents();
  return *this;
}
MeshLod &MeshLod::setBase(Bool onlyWhenEmpty) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].setBase(onlyWhenEmpty);
  return *this;
}
MeshLod &MeshLod::setRender(Int options, Int level) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].setRender(options, level);
  return *this;
}
MeshLod &MeshLod::setShader(Int level) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].setShader(level);
  return *this;
}
MeshLod &MeshLod::remapBones(const MemPtr<Byte> &table) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].remapBones(table);
  return *this;
}
// Leaves only the render data; later edits that need a base build a temporary one from it.
MeshLod &MeshLod::freeBase() {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].base.del();
  return *this;
}
MeshLod &MeshLod::trisToQuads(Flt cosine) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].base.trisToQuads(cosine);
  return *this;
}
MeshLod &MeshLod::mergeCoplanarFaces(Flt faceLimit, Flt vtxLimit, Bool outlineOnly, Flt maxLength) {
  for (Int i = parts.count() - 1; i >= 0; --i) parts[i].base.mergeCoplanarFaces(faceLimit, vtxLimit, outlineOnly, maxLength);
  return *this;
}

// Variation table -----------------------------------------------------------------------------------
const Char8 *MeshVariationTable::name(Int i) const {
  UInt ofs = entries[i].nameOffset;
  // An offset outside the name block gives an empty name. The entry index itself is not checked.
  return ofs < UInt(names.count()) ? names.data() + ofs : "";
}

// Meshes --------------------------------------------------------------------------------------------
Mesh &Mesh::del() {
  lods.setNum(0);
  lod0.del();
  boneMap.del();
  variations.del();
  extent = Extent();
  lodCentre = Vec();
  skeleton = nullptr;
  drawGroups = nullptr;
  return *this;
}

Mesh &Mesh::setParts(Int n) {
  del();
  lod0.setParts(n);
  return *this;
}

// n includes lod0, which is stored apart, so the array holds n - 1 levels. Zero or less empties
// the whole mesh.
Mesh &Mesh::setLods(Int n) {
  if (n <= 0) return del();
  lods.setNum(n - 1);
  return *this;
}

Mesh &Mesh::removeLod(Int n) {
  if (UInt(n) >= UInt(lodCount())) return *this;
  if (n > 0) {
    lods.remove(n - 1);
  } else if (lods.count()) {
    // Level 0 cannot be removed from the array, so the next level is swapped into its place and
    // the old one is removed in its stead. Without a next level the whole mesh is emptied,
    // skeleton and variations included.
    SwapMem(&lod0, &lods[0], sizeof(MeshLod));
    lods.remove(0);
  } else {
    del();
  }
  return *this;
}

Mesh &Mesh::removePart(Int i, Bool updateBox) {
  if (UInt(i) >= UInt(lod0.parts.count())) return *this;
  lod0.parts.remove(i);
  if (updateBox) setBox(true);
  return *this;
}

namespace {
// Searches from the last level down and takes the first whose threshold is reached, so dist2 has
// to grow with the level. With thresholds 100 and 400, a metric of 250 picks lods[0] and 50 picks
// lod0.
template <typename M> MeshLod &PickLod(Mesh &mesh, const M &m) {
  if (!mesh.lods.count()) return mesh.lod0;
  Flt metric = LodDist2(mesh.lodCentre, m);
  for (Int i = mesh.lods.count() - 1; i >= 0; --i)
    if (metric >= mesh.lods[i].dist2) return mesh.lods[i];
  return mesh.lod0;
}
}  // namespace

MeshLod &Mesh::getLod(const Matrix &m) { return PickLod(*this, m); }
MeshLod &Mesh::getLod(const MatrixM &m) { return PickLod(*this, m); }

Mesh &Mesh::copyParams(const Mesh &src) {
  if (&src == this) return *this;
  extent = src.extent;
  lodCentre = src.lodCentre;
  skeleton = src.skeleton;
  drawGroups = src.drawGroups;
  boneMap = src.boneMap;
  variations.entries = src.variations.entries;
  variations.names = src.variations.names;
  return *this;
}

Mesh &Mesh::create(const Mesh &src, MeshComponent flags) {
  if (&src == this) {
    for (Int l = lodCount() - 1; l >= 0; --l) lod(l).keepOnly(flags);
    return *this;
  }
  lods.setNum(src.lods.count());
  for (Int l = 0; l < lodCount(); ++l) lod(l).create(src.lod(l), flags);
  return copyParams(src);
}

Mesh &Mesh::create(Mesh *meshes, Int count, MeshComponent flags) {
  if (!meshes || count <= 0) return del();
  Memc<Mesh *> list;
  for (Int i = 0; i < count; ++i) list.add(&meshes[i]);
  return create(list.data(), count, flags);
}

Mesh &Mesh::create(Mesh *const *meshes, Int count, MeshComponent flags) {
  if (!meshes || count <= 0) return del();
  for (Int i = 0; i < count; ++i)
    if (meshes[i] == this) {
      Mesh temporary;
      temporary.create(meshes, count, flags);
      SwapMem(this, &temporary, sizeof(Mesh));
      return *this;
    }
  Int levels = 0;
  for (Int i = 0; i < count; ++i)
    if (meshes[i]) levels = Max(levels, meshes[i]->lodCount());
  setLods(levels);
  if (levels <= 0) return *this;
  // The skeleton, bone map, draw groups and variation table come from the first mesh alone; those
  // of the others are not merged.
  if (meshes[0]) copyParams(*meshes[0]);
  for (Int l = levels - 1; l >= 0; --l) {
    // Counted first so that the parts are allocated once. Meshes lacking this level add nothing:
    // one with 3 and 1 parts and one with only 2 give 5 parts at level 0 and 1 at level 1.
    Int total = 0;
    for (Int i = 0; i < count; ++i)
      if (meshes[i] && meshes[i]->lodCount() > l) total += meshes[i]->lod(l).parts.count();
    MeshLod &dest = lod(l);
    dest.setParts(total);
    Bool distance = false;
    Int at = 0;
    for (Int i = 0; i < count; ++i) {
      Mesh *s = meshes[i];
      if (!s || s->lodCount() <= l) continue;
      const MeshLod &src = s->lod(l);
      if (!distance) dest.dist2 = src.dist2, distance = true;
      for (const MeshPart &p : src.parts) dest.parts[at++].create(p, flags);
    }
  }
  // Only meshes with vertices in level 0 count towards the extent. A single one passes on its own
  // lodCentre, while several get the centre of the joined box. With none, the values copied from
  // the first mesh remain.
  Int contributors = 0;
  Box box;
  for (Int i = count - 1; i >= 0; --i) {
    Mesh *s = meshes[i];
    if (!s || s->lod0.vertexCount() <= 0) continue;
    Box b(s->extent);
    if (contributors++) box |= b;
    else box = b, lodCentre = s->lodCentre;
  }
  if (contributors) extent = Extent(box);
  if (contributors > 1) lodCentre = extent.pos;
  return *this;
}

Bool Mesh::setBox(Bool skipFlagged) {
  Box box;
  if (lod0.getBox(box, skipFlagged)) {
    extent = Extent(box);
    lodCentre = extent.pos;
    return true;
  }
  extent = Extent();
  lodCentre = Vec();
  return false;
}

// Bone indexes in the vertices refer to the bone map, so a mesh that has one gets all its levels
// translated to the new skeleton. A skeleton with neither bones nor slots is just stored.
Mesh &Mesh::setSkeleton(Skeleton *s, Bool byName) {
  skeleton = s;
  if (!s || (!s->bones.count() && !s->slots.count())) return *this;
  if (boneMap.sameAs(*s)) return *this;
  if (boneMap.num > 0) {
    Memt<Byte, 256> table;
    boneMap.remap(*s, MemPtr<Byte>(table), byName);
    for (Int l = lodCount() - 1; l >= 0; --l) lod(l).remapBones(MemPtr<Byte>(table));
  }
  // Replaces the map only after the remap above, which needs the old one to build its table.
  boneMap.create(*s);
  return *this;
}

Mesh &Mesh::setDrawGroups(Enum *groups, Bool resetMissing) {
  drawGroups = groups;
  for (Int l = lodCount() - 1; l >= 0; --l)
    for (Int i = lod(l).parts.count() - 1; i >= 0; --i) {
      MeshPart &p = lod(l).parts[i];
      Int index = groups ? groups->find(p.drawGroupID) : -1;
      // A group that was not found is -1, which as unsigned is far above 31 and fails the test.
      // Index 5 gives the mask 32.
      if (UInt(index) < 32) p.drawMask = 1u << index;
      else if (resetMissing) p.drawMask = 1;
    }
  return *this;
}

// Numbers start at 1 for the table's entries, with 0 for the default, which also has ID 0. An
// unknown ID gives -1, and variationKeep treats that like the default.
Int Mesh::variationFind(UInt id) const {
  if (!id) return 0;
  for (Int i = variations.count() - 1; i >= 0; --i)
    if (variations.entries[i].id == id) return i + 1;
  return -1;
}

UInt Mesh::variationID(Int n) const {
  return n >= 1 && n <= variations.count() ? variations.entries[n - 1].id : 0;
}

// The table is dropped together with the parts' variations, so the two stay in step.
Mesh &Mesh::variationKeep(Int n) {
  if (!variations.count()) return *this;
  for (Int l = lodCount() - 1; l >= 0; --l)
    for (Int i = lod(l).parts.count() - 1; i >= 0; --i) lod(l).parts[i].variationKeep(n);
  variations.del();
  return *this;
}

// The level's index is passed on, so each level selects techniques for its own level of detail.
Mesh &Mesh::setRender(Int options) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).setRender(options, l);
  return *this;
}
Mesh &Mesh::setShader() {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).setShader(l);
  return *this;
}
Mesh &Mesh::setMaterial(Material *m) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).setMaterial(m, l);
  return *this;
}
Mesh &Mesh::scale(const Vec &s) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).scale(s);
  extent.ext = Vec(extent.ext.x * s.x, extent.ext.y * s.y, extent.ext.z * s.z);
  extent.pos = Vec(extent.pos.x * s.x, extent.pos.y * s.y, extent.pos.z * s.z);
  lodCentre = Vec(lodCentre.x * s.x, lodCentre.y * s.y, lodCentre.z * s.z);
  return *this;
}
// The move shifts the centres but not ext, which is a size. The bounds are computed from the old
// ones and not measured again.
Mesh &Mesh::scaleMove(const Vec &s, const Vec &move) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).scaleMove(s, move);
  extent.ext = Vec(extent.ext.x * s.x, extent.ext.y * s.y, extent.ext.z * s.z);
  extent.pos = Vec(extent.pos.x * s.x, extent.pos.y * s.y, extent.pos.z * s.z) + move;
  lodCentre = Vec(lodCentre.x * s.x, lodCentre.y * s.y, lodCentre.z * s.z) + move;
  return *this;
}
Mesh &Mesh::transform(const Matrix &m) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).transform(m);
  extent *= m;
  lodCentre = lodCentre * m;
  return *this;
}
Mesh &Mesh::setTangents() {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).setTangents();
  return *this;
}
Mesh &Mesh::freeBase() {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).freeBase();
  return *this;
}
Mesh &Mesh::setBase(Bool onlyWhenEmpty) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).setBase(onlyWhenEmpty);
  return *this;
}
Mesh &Mesh::sortMaterials() {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).sortMaterials();
  return *this;
}
Mesh &Mesh::trisToQuads(Flt cosine) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).trisToQuads(cosine);
  return *this;
}
Mesh &Mesh::mergeCoplanarFaces(Flt faceLimit, Flt vtxLimit, Bool outlineOnly, Flt maxLength) {
  for (Int l = lodCount() - 1; l >= 0; --l) lod(l).mergeCoplanarFaces(faceLimit, vtxLimit, outlineOnly, maxLength);
  return *this;
}

// Without dest, or with the mesh itself as dest, it works in place. Levels are processed from the
// last to level 0, and the stop flag is also read after each one, so a stop leaves the more
// detailed levels unprocessed here.
Mesh &Mesh::simplify(const SimplifyParams &params, Mesh *dest, const std::atomic<uint8_t> *stop) {
  Mesh &out = dest ? *dest : *this;
  if (&out != this) {
    out.copyParams(*this);
    out.setLods(lodCount());
  }
  for (Int l = lodCount() - 1; l >= 0; --l) {
    lod(l).simplify(params, &out.lod(l), stop);
    if (stop && stop->load(std::memory_order_relaxed)) break;
  }
  // Levels left without parts are removed from the end, so the indexes still to be visited stay
  // valid. If level 0 is the only one and is empty too, the result is an empty mesh.
  for (Int l = out.lodCount() - 1; l >= 0; --l)
    if (!out.lod(l).parts.count()) out.removeLod(l);
  return out;
}
}  // namespace Ko
