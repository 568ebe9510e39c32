#pragma once
// What a target needs to read a character's body: the physics for its capsule, and caches that
// refuse every mesh, skeleton and object a record names, since none is on disk.
#include "engine/graphics/mesh.h"
#include "engine/physics/physics.h"
#include "engine/world/object.h"

namespace Ko::Fuzz {
inline void BodiesWithoutFiles() {
  Physics.create(u"Bin", 1, false);
  Objects.setLoadUser([](Object &, const String &, void *) { return false; }, nullptr);
  Meshes.setLoadUser([](Mesh &, const String &, void *) { return false; }, nullptr);
  Skeletons.setLoadUser([](Skeleton &, const String &, void *) { return false; }, nullptr);
  MeshAssetServices.meshes = &Meshes;
  MeshAssetServices.skeletons = &Skeletons;
}
}  // namespace Ko::Fuzz
