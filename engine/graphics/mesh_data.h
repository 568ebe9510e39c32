#pragma once
// The software mesh with everything its operations take: masks, index lists, vertices and skins.
#include "engine/graphics/color.h"
#include "engine/graphics/mesh_index.h"
#include "engine/graphics/mesh_vtx.h"
#include "engine/math/matrix.h"
#include "engine/math/mesh_base.h"

namespace Ko {
// Fills a mesh base from a render mesh's buffers, restricted to flags; set by the render-mesh
// code. Null: a mesh base made from a render mesh stays empty.
inline void (*MeshBaseFromRender)(MeshBase &dst, const MeshRender &src, MeshComponent flags) = nullptr;
}  // namespace Ko
