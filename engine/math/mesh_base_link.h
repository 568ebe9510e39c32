#pragma once
// What the layers below the mesh library do with its software meshes (MeshBase): make one of
// given vertex, triangle and quad counts, reach its positions and face indices, take its box,
// copy and free it, and read or write its stored body ("MSHB"). The mesh library fills the hooks;
// while they are null no mesh base can be made, and reading or writing a body fails.
#include "engine/math/rect.h"
#include "engine/math/vec_int.h"

namespace Ko {
class File;
struct MeshBase;

// The arrays a mesh base holds; a count without its array means the array is missing.
struct MeshBaseArrays {
  Int vtxs = 0, tris = 0, quads = 0;
  Vec *pos = nullptr;
  VecI *tri = nullptr;    // three vertex indices per triangle
  VecI4 *quad = nullptr;  // four per quad
};

struct MeshBaseLink {
  // A new mesh base with positions and face indices for the counts (their values unset); null
  // when it cannot be made.
  MeshBase *(*create)(Int vtxs, Int tris, Int quads) = nullptr;
  // A new mesh base with every component of the source.
  MeshBase *(*copy)(const MeshBase &src) = nullptr;
  void (*free)(MeshBase *mesh) = nullptr;
  // Writable for a mesh base the caller owns.
  MeshBaseArrays (*arrays)(const MeshBase &mesh) = nullptr;
  // The box of the positions; false and the zero box without any.
  Bool (*box)(const MeshBase &mesh, Box &box) = nullptr;
  // The stored body: load replaces the content and is false for damaged data; save is false when
  // the file fails.
  Bool (*loadBody)(MeshBase &mesh, File &f) = nullptr;
  Bool (*saveBody)(const MeshBase &mesh, File &f) = nullptr;
};
inline MeshBaseLink MeshBaseServices;
}  // namespace Ko
