#pragma once
// Random points in shapes and on meshes: the RandomGenerator draws declared in random.h, the
// records they take, and what they read of meshes. The mesh system owns its records and fills
// the hooks; until then a mesh counts as having no parts, and its random point is the origin.
#include "engine/math/mesh_base.h"
#include "engine/math/mesh_link.h"
#include "engine/math/random.h"
#include "engine/math/shape.h"

namespace Ko {
// A mesh and the GPU copy of one of its parts, both owned by the mesh system.
struct Mesh;
struct MeshRender;

struct MeshPointLink {
  // Parts of the mesh's first level.
  Int (*parts)(const Mesh &mesh) = nullptr;
  // A part's software copy and its GPU copy; either may be null.
  const MeshBase *(*partBase)(const Mesh &mesh, Int part) = nullptr;
  const MeshRender *(*partRender)(const Mesh &mesh, Int part) = nullptr;

  // The render copy: triangles, vertices, bytes per vertex, whether indices are 16-bit, and the
  // byte offset of a component inside a vertex (negative when the vertices lack it).
  Int (*renderTris)(const MeshRender &render) = nullptr;
  Int (*renderVtxs)(const MeshRender &render) = nullptr;
  Int (*vtxSize)(const MeshRender &render) = nullptr;
  Bool (*index16)(const MeshRender &render) = nullptr;
  Int (*vtxOfs)(const MeshRender &render, UInt component) = nullptr;
  // Read locks of the vertex and index data (null when they cannot be read), and their undoing.
  const Byte *(*lockVtx)(const MeshRender &render) = nullptr;
  void (*unlockVtx)(const MeshRender &render) = nullptr;
  const Byte *(*lockInd)(const MeshRender &render) = nullptr;
  void (*unlockInd)(const MeshRender &render) = nullptr;
};
inline MeshPointLink MeshPointServices;
}  // namespace Ko
