/*
 * Loads cloth meshes of stored versions 0 to 2, selects their shader techniques and draws
 * simulated instances. A load reads the material, both mesh forms, the indices and the skeleton
 * binding in that order, and selects techniques last, because they depend on the material and the
 * vertex flags. A failure at any step empties the mesh. The rebuild functions at the end repeat
 * the technique selection for the cached meshes and cloth meshes.
 */
#include "engine/graphics/cloth_mesh.h"

#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/technique.h"
#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
namespace {
constexpr UInt ClothMagic = 0x534D4C43;  // "CLMS"
constexpr UInt SimulatedFlags = VTX_POS | VTX_NRM | VTX_TEX0;

// A name from the file (a 32-bit count), refused when it would leave the asset folders.
Bool GetName(File &f, String &name, const Char8 *kind) {
  name = f.getStr32();
  return f.ok && AssetNameAllowed(name(), kind);
}

void Techniques(Shader *(&table)[MT_NUM], ForwardShaderSet *&forward, const Material *m, UInt flags) {
  for (Shader *&t : table) t = nullptr;
  forward = nullptr;
  // The tables are cleared before this test, so without a device they hold null rather than
  // earlier techniques.
  if (!Display::device) return;
  TechniqueDescriptor d;
  d.initSingle(m, flags, 0, false);
  if (d.valid) d.getTechniques(table, &forward, nullptr);
}
}  // namespace

ClothMesh &ClothMesh::del() {
  if (instances.count()) {
    // Simulation objects belong to the physics world: released only while it exists.
    Bool locked = Physics.created();
    // The flag read above also decides the unlock, so entering and leaving stay paired.
    if (locked) Physics.lock.enterWrite();
    if (Physics.alive())
      for (Int i = instances.count() - 1; i >= 0; --i)
        if (instances[i].simulation) instances[i].simulation->release();
    if (locked) Physics.lock.leaveWrite();
  }
  instances.freeAll();
  base.del();
  render.del();
  indices.del();
  boneMap.del();
  material.clear();
  skeleton = nullptr;
  for (Shader *&t : techniques) t = nullptr;
  for (Shader *&t : techniquesSim) t = nullptr;
  forward = forwardSim = nullptr;
  return *this;
}

Bool ClothMesh::load(const String &path) {
  File f;
  if (f.read(path)) return load(f, PathFolder(path)());
  del();
  return false;
}

Bool ClothMesh::load(File &f, const Char *folder) {
  UInt magic = 0, ver = 0;
  if (!f.getFast(&magic, 4) || magic != ClothMagic) {
    del();
    return false;
  }
  del();
  f.getUInt(ver);
  String name;
  Bool ok = f.ok && ver <= 2 && GetName(f, name, "Material");
  if (ok) {
    material.clear();
    if (name.is()) material.set(name(), folder);
    ok = base.loadData(f) && render.loadData(f);
  }
  if (ok && ver == 2) {
    ok = indices.load(f);
    // Checked before the mesh can be drawn: an index past the vertices would make the GPU fetch
    // outside the vertex buffer.
    if (ok && !indices.indicesBelow(render.vtxs())) {
      WriteLogLine(u"Can't load Cloth Mesh: an index past the vertices");
      ok = false;
    }
  }
  if (ok && ver <= 1) {
    // The triangle indices of the software mesh, narrowed when the vertices allow it.
    const Int n = base.tri.num * 3;
    const Bool bit16 = base.vtx.num < 65536;
    // Without triangles there is no element 0 whose address could be taken, so src stays null.
    const Int *src = base.tri.num ? &base.tri.ind[0].x : nullptr;
    if (bit16) {
      Mema<UShort> narrow;
      narrow.setNum(n);
      for (Int i = 0; i < n; ++i) narrow[i] = UShort(src[i]);
      ok = indices.create(n, true, false, narrow.data());
    } else {
      ok = indices.create(n, false, false, src);
    }
  }
  if (ok && ver >= 1) {
    ok = boneMap.load(f) && GetName(f, name, "Skeleton");
    if (ok) {
      Skeleton *s = name.is() ? Skeletons.acquire(name(), folder, false) : nullptr;
      if (name.is() && !s) WriteLogLine(EmptyString + u"Cloth mesh: can't load skeleton \"" + name + u"\"");
      // A skeleton that can't be loaded is logged but does not fail the load; with null,
      // setSkeleton leaves the bone map as it was read.
      setSkeleton(s);
    }
  }
  if (ok && f.ok) {
    setShader();
    return true;
  }
  del();
  return false;
}

ClothMesh &ClothMesh::setShader() {
  Techniques(techniques, forward, material.get(), render.flags);
  Techniques(techniquesSim, forwardSim, material.get(), SimulatedFlags);
  return *this;
}

ClothMesh &ClothMesh::setSkeleton(Skeleton *s) {
  skeleton = s;
  if (!s || (!s->bones.count() && !s->slots.count()) || boneMap.sameAs(*s)) return *this;
  // An empty map has no earlier numbering to translate, so the vertices stay as they are and just
  // the new map is made.
  if (boneMap.num > 0) {
    Memt<Byte, 256> table;
    // The table leads from the old bone numbers to the new ones. It must be built before
    // boneMap.create replaces the old map, or the vertices would keep numbers of the former
    // skeleton.
    boneMap.remap(*s, MemPtr<Byte>(table), false);
    MeshPart part;  // the part's bone remap works on base and render together
    part.base.swap(base);
    part.render.swap(render);
    part.remapBones(MemPtr<Byte>(table));
    base.swap(part.base);
    render.swap(part.render);
  }
  boneMap.create(*s);
  return *this;
}

void ClothMesh::drawInstance(const VtxBuf &simulated) const {
  Platform::GpuDevice *d = Display::device;
  if (!d || !indices.indNum) return;
  d->setVertexBuffer(0, simulated.buffer, simulated.vtxSize, 0);
  d->setIndexBuffer(indices.buffer, indices.format(), 0);
  d->drawIndexed(indices.indNum, 0, 0);
}

Cache<ClothMesh> ClothMeshes("Cloth Mesh", 64, ClothMesh::loadElement);
template <> Cache<ClothMesh> &CacheOf<ClothMesh>() { return ClothMeshes; }

void MeshTechniquesRebuild() {
  Meshes.lock();
  for (Int i = Meshes.count() - 1; i >= 0; --i) Meshes[i]->setShader();
  Meshes.unlock();
  ClothMeshes.lock();
  for (Int i = ClothMeshes.count() - 1; i >= 0; --i) ClothMeshes[i]->setShader();
  ClothMeshes.unlock();
}

void Display::rebuildShaders(const Material *filter) {
  if (!device) return;
  // The filter stays set through the mesh rebuild and the renderer's callback, and is reset
  // afterwards so that later technique selection runs without it.
  shaderFilter = filter;
  MeshTechniquesRebuild();
  if (Renderer.shaderChanged) Renderer.shaderChanged();
  shaderFilter = nullptr;
}
}  // namespace Ko
