#pragma once
// Cloth meshes: the rest shape of a piece of cloth with its material and skeleton, read from
// "CLMS" files into the "Cloth Mesh" cache. The physics system makes the simulated instances
// and fills their vertex buffers; this draws one with the mesh's own triangle indices.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/graphics/mesh.h"

namespace Ko {
struct VtxBuf;

// A simulated cloth object of the physics system; release frees it.
struct ClothSimulation {
  virtual void release() = 0;

 protected:
  ~ClothSimulation() = default;
};

struct ClothInstance {
  Int index = 0;
  ClothSimulation *simulation = nullptr;
};

struct ClothMesh {
  MeshBase base;
  MeshRender render;  // the rest shape
  Memc<ClothInstance> instances;
  CacheRef<Material> material;
  IndBuf indices;  // with the simulated vertices: 16-bit below 65536 vertices
  Shader *techniques[MT_NUM] = {};     // for render's vertex format
  Shader *techniquesSim[MT_NUM] = {};  // for the simulated format: position, normal, texture
  ForwardShaderSet *forward = nullptr, *forwardSim = nullptr;
  Skeleton *skeleton = nullptr;  // not counted
  BoneMap boneMap;

  ClothMesh() = default;
  ClothMesh(const ClothMesh &) = delete;
  ClothMesh &operator=(const ClothMesh &) = delete;
  ~ClothMesh() { del(); }

  // Releases the simulated instances (under the physics lock), then empties everything.
  ClothMesh &del();
  // The "Cloth Mesh" cache's load: false, and the mesh empty, when the file cannot be read.
  Bool load(const String &path);
  Bool load(File &f, const Char *folder);
  static Bool loadElement(ClothMesh &mesh, const String &path) { return mesh.load(path); }

  // Both technique tables from the material.
  ClothMesh &setShader();
  // Bone indexes follow the skeleton's bones by classification.
  ClothMesh &setSkeleton(Skeleton *skeleton);
  // Draws the simulated vertices with this mesh's indices; the caller set the technique.
  void drawInstance(const VtxBuf &simulated) const;
};

// The "Cloth Mesh" cache.
extern Cache<ClothMesh> ClothMeshes;
template <> Cache<ClothMesh> &CacheOf<ClothMesh>();

// Every element of the "Mesh" and then of the "Cloth Mesh" cache selects its techniques again,
// each under its cache's lock.
void MeshTechniquesRebuild();
}  // namespace Ko
