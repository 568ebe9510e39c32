#pragma once
// Triangle order for a small first-in-first-out vertex cache: strips grown over the face
// adjacency, jumping back to a remembered branch when the cache has been missing.
#include "engine/core/types.h"

namespace Ko {
// Statuses of OptimizeFaces, in the values the callers compare with.
constexpr UInt kOptimizeOk = 0;
constexpr UInt kOptimizeInvalidArg = 0x80070057u;
constexpr UInt kOptimizeUnexpected = 0x8000FFFFu;
constexpr UInt kOptimizeOutOfMemory = 0x8007000Eu;
constexpr UInt kOptimizeOverflow = 0x80070216u;

// indices: 3 corners per face; adjacency: per side k (corner k to k + 1) the face across or
// 0xFFFFFFFF. remap gets faceNum entries: the old face placed at each new position; faces with a
// corner of 0xFFFFFFFF are never placed, so their positions stay 0xFFFFFFFF at the end.
UInt OptimizeFaces(const UInt *indices, UInt faceNum, const UInt *adjacency, UInt *remap, UInt cacheSize,
                   UInt restart);
}  // namespace Ko
