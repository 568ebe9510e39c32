#pragma once
// The GPU side of one mesh part: a vertex buffer in the format of the part's components, a
// triangle index buffer (16-bit up to 65536 vertices) and the cached input layout of the format.
// Made from a software mesh, from other GPU meshes, or from stored buffers.
#include "engine/core/memptr.h"
#include "engine/graphics/vtx_buf.h"
#include "engine/math/mesh_base.h"
#include "engine/math/rect.h"

namespace Ko {
class File;
namespace Platform {
class GpuInputLayout;
}

// One part of a stored skinned mesh: its vertices' bone indexes go through the table.
struct BoneSplit {
  Byte table[256];
  Int vtxs = 0;
};

struct MeshRender {
  VtxBuf vb;
  IndBuf ib;
  Byte compressed = 0;  // bit 0: normals and tangents packed
  Int tris = 0;
  UInt flags = 0;  // MeshComponent bits of each vertex
  Platform::GpuInputLayout *layout = nullptr;  // shared, from the layout cache

  MeshRender() = default;
  MeshRender(const MeshRender &) = delete;
  MeshRender &operator=(MeshRender &src) {
    create(src);
    return *this;
  }
  ~MeshRender() { del(); }
  MeshRender &del();

  Int vtxs() const { return vb.vtxNum; }
  Int vtxSize() const { return vb.vtxSize; }
  UInt compression() const { return compressed & 1 ? 3u : 0u; }

  // A copy of src's buffers with their usages.
  Bool create(MeshRender &src);
  // Room for the counts, keeping the vertex buffer when the format and count stay.
  Bool create(Int vtxs, Int tris, UInt flags, Bool compress);
  // The base's vertices and faces (quads as two triangles each) with its components that the
  // mask keeps.
  Bool create(const MeshBase &base, UInt mask, Bool optimize, Bool compress);
  // The sources one after another, converted to one format.
  Bool create(MeshRender *const *sources, Int count, UInt mask, Bool optimize, Bool compress);

  // Binds the buffers and the layout for drawing.
  void set() const;
  // The layout of the format from the cache; fatal when it cannot be made.
  Bool setLayout();
  // Bytes into a vertex of the first asked component it has; -1 for none.
  Int vtxOfs(UInt asked) const;
  // The positions' bounds; false and a zero box without positions.
  Bool getBox(Box &box);
  // The triangles' area, and optionally their area-weighted centre.
  Flt area(Vec *centre);
  void scaleMove(const Vec &scale, const Vec &move);
  // After loading stored buffers: packed normals and tangents of the old signed form are moved
  // to the current one (flip without flipDone, packed meshes only), and the bone indexes of each
  // split's run of vertices go through its table (remap).
  void fixLoaded(Bool flip, Bool flipDone, Bool remap, const MemPtr<BoneSplit> &splits);
  void finish() {}
  // Reorders the triangles for the vertex cache and, for vertices, numbers the vertices in the
  // order the triangles first use them.
  void optimize(Bool faces, Bool vertices);
  void swap(MeshRender &other);
  // The vertex size is the one the flags and compression give.
  Bool formatFits() const;

  // The stored body "MSHR" (version 6 written, 0 to 6 read), and with its magic. A reader that
  // fails leaves the render mesh empty.
  Bool loadData(File &f);
  Bool saveData(File &f) const;
  Bool load(File &f);
  Bool save(File &f) const;

 private:
  // Format, triangle count and layout of buffers just read, checked against what they hold.
  Bool finishLoaded(UInt flags, Bool compress);
};
}  // namespace Ko
