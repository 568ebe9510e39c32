#pragma once
// The software mesh with everything its operations take: masks, index lists, vertices and skins.
#include "engine/graphics/color.h"
#include "engine/graphics/mesh_index.h"
#include "engine/graphics/mesh_vtx.h"
#include "engine/math/matrix.h"
#include "engine/math/mesh_base.h"

