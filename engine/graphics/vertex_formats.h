#pragma once
// The two vertex families: the batcher's eighteen fixed vertex types over seventeen prebuilt
// input layouts, and GPU mesh vertices assembled from the components a mesh carries (its
// MeshComponent flags and compression), with their layouts made on demand and cached. Also the
// four-byte packing of normals and tangents.
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/math/graphics_link.h"
#include "engine/math/mesh_base.h"
#include "engine/math/vec.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
constexpr Int VTX_IND_LAYOUTS = 17;
constexpr Int VTX_IND_ELEMENTS = 12;

// Bytes of one vertex of a type and the batcher layout it uses (0 and -1 for VI_NONE and past
// the table).
Int VtxIndTypeSize(Int type);
Int VtxIndTypeLayout(Int type);
// The twelve elements of batcher layout i (0..16): the carried ones at their offsets, every
// other one at offset 0. The vertex size of the layout.
void VtxIndLayoutElements(Int layout, Platform::GpuInputElement (&out)[VTX_IND_ELEMENTS]);
Int VtxIndLayoutSize(Int layout);

// The vertex records of the types the engine writes field by field.
struct Vtx2DCol {
  Vec2 pos;
  Color color;
};
struct Vtx2DTex {
  Vec2 pos, tex;
};
struct Vtx2DTexCol {
  Vec2 pos, tex;
  Color color;
};
struct Vtx2DFont {
  Vec2 pos, tex;
  Flt shade;
};
struct Vtx3DCol {
  Vec pos;
  Color color;
};
struct Vtx3DTex {
  Vec pos;
  Vec2 tex;
};
struct Vtx3DTexCol {
  Vec pos;
  Vec2 tex;
  Color color;
};
struct Vtx3DSimple {
  Vec pos, nrm;
  Vec2 tex;
  Color color;
};
static_assert(sizeof(Vtx2DCol) == 12 && sizeof(Vtx2DTex) == 16 && sizeof(Vtx2DTexCol) == 20 &&
              sizeof(Vtx2DFont) == 20 && sizeof(Vtx3DCol) == 16 && sizeof(Vtx3DTexCol) == 24 &&
              sizeof(Vtx3DSimple) == 36);

// Mesh vertex compression: packed normals, packed tangents with the binormal sign, and the two
// forms of texture coordinates (bytes win over half floats). Meshes the program makes use 3 or 0.
enum VtxCompress : UInt {
  VTX_COMPRESS_NRM = 1,
  VTX_COMPRESS_TAN_BIN = 2,
  VTX_COMPRESS_TEX_HALF = 4,
  VTX_COMPRESS_TEX_BYTE = 8,
  VTX_COMPRESS_NRM_TAN_BIN = 3,
};
// The components that reach a GPU vertex.
constexpr UInt MESH_GPU_COMPONENTS = 0xB80001FFu;

// Bytes of one mesh vertex, and the offset of the first component in vertex order that is
// both present and asked (-1 for none; the packed tangent answers for tangent and binormal).
Int MeshVtxSize(UInt flags, UInt compress);
Int MeshVtxOfs(UInt flags, UInt compress, UInt asked);
// The element list of a mesh layout: thirteen elements (twelve with compression 2), each at the
// running offset, absent ones where they would start. Returns the count.
Int MeshLayoutElements(Platform::GpuInputElement (&out)[13], UInt flags, UInt compress);
// Makes the layout; false without a device or when the device refuses it.
Bool CreateMeshLayout(Platform::GpuInputLayout *&out, UInt flags, UInt compress);
// The cached layout of a format, made on first use; a layout that cannot be made ends the
// program. Emptied at display shut-down.
Platform::GpuInputLayout *MeshLayout(UInt flags, UInt compress);
// The same, null when the layout cannot be made.
Platform::GpuInputLayout *MeshLayoutTry(UInt flags, UInt compress);
void MeshLayoutsFree();
// Unbinds the layout when it is the bound one, releases it while the device exists, and nulls
// the pointer (under the display lock).
void ReleaseInputLayout(Platform::GpuInputLayout *&layout);

// Four signed bytes: x, y, z of a unit vector times 127.5 rounded half away from zero and
// clamped to -128..127, then 0 (normal) or the binormal sign, 127 or -128 (tangent).
VecSB4 PackNormal(const Vec &n);
Vec UnpackNormal(const VecSB4 &packed);
// The tangent, else cross(binormal, normal), else zeros; the sign is -128 only when all three
// are given and the binormal runs against cross(normal, tangent).
VecSB4 PackTangent(const Vec *tangent, const Vec *binormal, const Vec *normal);
// The unit tangent, and the binormal: the sign times cross(normal, tangent), or PerpN(tangent)
// without a normal.
void UnpackTangent(const VecSB4 &packed, Vec *tangent, Vec *binormal, const Vec *normal);
}  // namespace Ko
