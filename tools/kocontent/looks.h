#pragma once
// Meshes of the shaped looks (furniture and building parts) and the surfaces they are painted
// with: a Mesh described with `look=<shape>`, `size=w,h,d` and `materials=<Material keys>`, and
// every Mesh "furniture.<key>", whose look, size and materials (the Materials "surface.<name>")
// come from the furniture table's row of the key.
#include <string>
#include <vector>

#include "tools/kocontent/content_build.h"
#include "tools/kocontent/geometry.h"

namespace Ko::Tool {
inline constexpr char FurnitureMeshPrefix[] = "furniture.";
inline constexpr char SurfacePrefix[] = "surface.";

// The shape of the mesh entry and the Material keys of its slots; `shaped` false for a mesh of
// another look. False with the reason for a shape that cannot be built.
bool ShapeOfMesh(Build &b, const ManifestEntry &e, Geometry &g, std::vector<std::string> &materials, bool &shaped,
                 std::string &error);
// The mesh file of a shaped look; `handled` false for other meshes.
bool WriteShapedMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled);
}  // namespace Ko::Tool
