#pragma once
// The characters' meshes, skinned on the figure's skeleton and standing on the origin, facing +z:
//   Mesh character.figure look=figure skeleton=<Skeleton> skins=<Material>,... faces=<Material>,...
//     hair=<Material>,...   the body: hands, feet and linen in the skin's colour, a head wearing the
//     face of its variant, and the hair of young (draw mask 2), old (4) and grown (8) heads; its
//     variations, one a skin, take the listed materials in turn
//   Mesh <key> look=outfit|dress skeleton=<Skeleton> materials=<main>,<second>,<shoes>
//     variants=<Material>,...   the clothes over the body: a tunic with sleeves over trousers, or a
//     dress; each variant material is a variation of the main colour
//   Mesh <key> look=apron|cap skeleton=<Skeleton> materials=<main>,<band> variants=...
//     what a worker wears over the clothes
//   Mesh <key> look=person skeleton=<Skeleton> wear=outfit|dress hairStyle=young|old|beard|bald
//     hat=cap|none materials=<skin>,<face>,<hair>,<cloth>,<second>,<shoes>,<cap>   a named guest
//     dressed in one mesh: the body, one head of hair, the clothes and the cap
#include <string>
#include <vector>

#include "engine/graphics/skeleton.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/geometry.h"

namespace Ko::Tool {
// The geometry of a character look ("figure", "outfit", "dress", "apron", "cap"); false for
// another look.
bool FigureGeometry(const std::string &look, Geometry &g);
// Every vertex of the mesh's parts (the geometry's non-empty slots in order) on one bone: per
// slot, per vertex, its bone's index (the first bone where the list stops).
void SkinMeshParts(const Geometry &g, const std::vector<std::vector<Byte>> &bones, Mesh &mesh);
// The ids of the Materials a description field lists; false with the reason for one the manifest
// lacks.
bool DescribedMaterials(Build &b, const ManifestEntry &e, const char *field, std::vector<UID> &out, std::string &error);
// The mesh skinned for the skeleton of that id, which holds the bones; its render data made.
bool BindMeshSkeleton(Build &b, const ManifestEntry &e, const UID &skeleton, const std::vector<SkelBone> &bones, Mesh &mesh,
                      std::string &error);
// The mesh file of a character look; `handled` false for meshes of other looks.
bool WriteFigureMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled);
}  // namespace Ko::Tool
