#pragma once
// What the layers below the mesh library do with its software meshes beyond reading them: make
// one of given vertex, triangle and quad counts, copy and free one, and read or write its stored
// body ("MSHB"). The mesh library fills the hooks; while they are null no mesh base can be made,
// and reading or writing a body fails.
#include "engine/math/mesh_base.h"

namespace Ko {
class File;

struct MeshBaseLink {
  // A new mesh base with positions and triangle and quad indices for the counts (their values
  // unset); null when it cannot be made.
  MeshBase *(*create)(Int vtxs, Int tris, Int quads) = nullptr;
  // A new mesh base with every component of the source.
  MeshBase *(*copy)(const MeshBase &src) = nullptr;
  void (*free)(MeshBase *mesh) = nullptr;
  // The stored body: load replaces the content and is false for damaged data; save is false when
  // the file fails.
  Bool (*loadBody)(MeshBase &mesh, File &f) = nullptr;
  Bool (*saveBody)(const MeshBase &mesh, File &f) = nullptr;
};
inline MeshBaseLink MeshBaseServices;
}  // namespace Ko
