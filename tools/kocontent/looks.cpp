/*
 * Turns a mesh entry of the manifest into the bytes of a mesh file when its look is one of the
 * built-in shapes. ShapeOfMesh takes the look, size and materials from the entry's own description
 * or else from the furniture table, puts both through the same checks and builds the geometry.
 * WriteShapedMesh then swaps the material keys for ids, joins a furniture piece to its skeleton
 * and stores the mesh. An entry of another kind passes with success and a false flag, so a caller
 * must look at the flag as well as the result.
 */
#include "tools/kocontent/looks.h"

#include <algorithm>
#include <cstring>

#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "tools/kocontent/boot_kinds.h"
#include "tools/kocontent/null_device.h"
#include "tools/kocontent/shapes.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
// LookNames must give its names in ascending order, since a binary search over an unsorted list
// can miss a name that is there.
bool IsShape(const std::string &look) {
  const std::vector<std::string> names = LookNames();
  return std::binary_search(names.begin(), names.end(), look);
}

// The slots the geometry fills must each have a material.
bool MaterialsCover(const Build &b, const ManifestEntry &e, const Geometry &g, const std::vector<std::string> &materials,
                    std::string &error) {
  // A part's index is its material slot. With 2 materials an empty third part passes, while a
  // third part with triangles fails and is reported as part 3.
  for (size_t s = 0; s < g.parts.size(); ++s)
    if (!g.parts[s].tri.empty() && s >= materials.size()) {
      error = b.where(e) + "the look's part " + std::to_string(s + 1) + " has no material (" +
              std::to_string(materials.size()) + " given)";
      return false;
    }
  return true;
}
}  // namespace

bool ShapeOfMesh(Build &b, const ManifestEntry &e, Geometry &g, std::vector<std::string> &materials, bool &shaped,
                 std::string &error) {
  shaped = false;
  materials.clear();
  std::string look;
  std::vector<float> size;
  const Described d = b.descriptionOf(e);
  const std::string prefix = FurnitureMeshPrefix;
  if (d.field("look")) {
    if (!FieldText(*d.file, *d.line, *d.field("look"), look, error)) return false;
    // An unknown look in a description is no error: the entry is left alone with `shaped` still
    // false. In a furniture row it fails.
    if (!IsShape(look)) return true;
    if (const DescField *f = d.field("size")) {
      if (!FieldFloats(*d.file, *d.line, *f, size, 3, error)) return false;
    }
    if (const DescField *f = d.field("materials"))
      for (const std::string &m : f->values) materials.push_back(m);
    if (d.field("material")) {
      error = b.where(e) + "a shaped look takes its materials as materials=";
      return false;
    }
  } else if (e.key.compare(0, prefix.size(), prefix) == 0) {
    const FurnitureRowValues *row = nullptr;
    if (!FurnitureRowOf(b, e, e.key.substr(prefix.size()), row, error)) return false;
    if (row->look.empty() || row->size.size() != 3) {
      error = b.where(e) + "the furniture table's row " + e.key.substr(prefix.size()) + " gives no look and size";
      return false;
    }
    if (!IsShape(row->look)) {
      error = b.where(e) + "the furniture table's row " + e.key.substr(prefix.size()) + " has the unknown look " + row->look;
      return false;
    }
    look = row->look;
    size = row->size;
    for (const std::string &m : row->materials) materials.push_back(SurfacePrefix + m);
  } else {
    return true;
  }
  shaped = true;
  // Only a described look can arrive without a size; a furniture row without three numbers was
  // refused above.
  if (size.empty()) size = {1, 1, 1};
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  for (float s : size)
    if (!(s > 0 && s <= 100)) {
      error = b.where(e) + "size: a side outside 0 to 100";
      return false;
    }
  for (const std::string &m : materials)
    if (!b.find("Material", m)) {
      error = b.where(e) + "the manifest has no Material/" + m;
      return false;
    }
  if (!BuildLook(look, size[0], size[1], size[2], g)) {
    error = b.where(e) + "the look " + look + " builds nothing";
    return false;
  }
  return MaterialsCover(b, e, g, materials, error);
}

bool WriteShapedMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled) {
  Geometry g;
  std::vector<std::string> materials;
  if (!ShapeOfMesh(b, e, g, materials, handled, error)) return false;
  if (!handled) return true;
  std::vector<UID> ids;
  // The find cannot give null here, as ShapeOfMesh has already looked up each of these keys.
  for (const std::string &m : materials) ids.push_back(b.find("Material", m)->id);
  // Declared before the mesh so that it is destroyed after it: the mesh's buffers are made, stored
  // and freed on this device.
  NullDevice null;
  Mesh mesh;
  GeometryToMesh(g, ids, mesh);
  // A furniture piece's points come with it in its skeleton.
  SkeletonBodyAnswers answers;
  if (const ManifestEntry *points = b.find("Skeleton", e.key)) {
    Skeleton *s = e.key.compare(0, std::strlen(FurnitureMeshPrefix), FurnitureMeshPrefix) == 0
                      ? Skeletons.acquire(points->id, nullptr, false)
                      : nullptr;
    if (s) mesh.setSkeleton(s, false);
  }
  if (!StoreMesh(b, e, mesh, payload, error)) return false;
  mesh.del();
  return true;
}
}  // namespace Ko::Tool
