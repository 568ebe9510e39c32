/*
 * Describes vertices to the GPU from constant tables and packs directions into signed bytes. A
 * batcher type looks up its row in kTypes, whose layout number picks the row of kLayouts with the
 * offsets. Mesh vertices are worked out instead: MeshComponentSlot gives one component's format
 * and size, and the size, offset and element functions add these up along kMeshOrder, so their
 * results agree. Finished mesh layouts sit in one shared cache keyed by flags and compression.
 */
#include "engine/graphics/vertex_formats.h"

#include "engine/core/map.h"
#include "engine/graphics/display.h"

namespace Ko {
using Platform::GpuInputElement;
using Platform::GpuInputLayout;

namespace {
enum : Int {
  F4 = 2,        // R32G32B32A32_FLOAT
  F3 = 6,        // R32G32B32_FLOAT
  F2 = 16,       // R32G32_FLOAT
  F1 = 41,       // R32_FLOAT
  H4 = 10,       // R16G16B16A16_FLOAT
  H2 = 34,       // R16G16_FLOAT
  UNORM4 = 28,   // R8G8B8A8_UNORM
  UINT4 = 30,    // R8G8B8A8_UINT
  SNORM4 = 31,   // R8G8B8A8_SNORM
};

struct TypeRow {
  Byte size;
  SByte layout;
};
// Indexed by vertex type, and a type's size has to equal that of its layout's row in kLayouts.
// Types can share a layout: 7 and 11 both use layout 8, 8 and 12 both use layout 9.
constexpr TypeRow kTypes[VI_TYPE_NUM] = {
    {0, -1}, {8, 0},   {12, 1},  {16, 2},  {20, 3},  {24, 4},  {20, 5},  {20, 8},  {24, 9},  {12, 6},
    {16, 7}, {20, 8},  {24, 9},  {32, 10}, {36, 11}, {24, 12}, {36, 14}, {52, 15}, {96, 16},
};

// The batcher's twelve elements in order, and each layout's offsets of them.
struct ElementName {
  Platform::GPU_SEMANTIC semantic;
  Byte index;
};
// LayoutRow::offsets and kFormats in VtxIndLayoutElements follow this order, so the three have to
// change together.
constexpr ElementName kBatchElements[VTX_IND_ELEMENTS] = {
    {Platform::GPU_SEMANTIC_POSITION, 0},     {Platform::GPU_SEMANTIC_POSITION, 1},
    {Platform::GPU_SEMANTIC_NORMAL, 0},       {Platform::GPU_SEMANTIC_TANGENT, 0},
    {Platform::GPU_SEMANTIC_TEXCOORD, 0},     {Platform::GPU_SEMANTIC_TEXCOORD, 1},
    {Platform::GPU_SEMANTIC_TEXCOORD, 2},     {Platform::GPU_SEMANTIC_PSIZE, 0},
    {Platform::GPU_SEMANTIC_BLENDINDICES, 0}, {Platform::GPU_SEMANTIC_BLENDWEIGHT, 0},
    {Platform::GPU_SEMANTIC_COLOR, 0},        {Platform::GPU_SEMANTIC_COLOR, 1},
};
struct LayoutRow {
  Byte size;
  Byte offsets[VTX_IND_ELEMENTS];  // POS0 POS1 NRM TAN TEX0 TEX1 TEX2 PSIZE BLENDINDICES BLENDWEIGHT COLOR0 COLOR1
};
// An offset of 0 after the first column marks an element the layout lacks. Row 16 carries all
// twelve, but not in column order: TEX2 at 68 is followed by COLOR1 at 76, COLOR0 at 80,
// BLENDINDICES at 84, BLENDWEIGHT at 88 and PSIZE at 92, whose 4 bytes end at 96.
constexpr LayoutRow kLayouts[VTX_IND_LAYOUTS] = {
    {8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8}},
    {16, {0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}},
    {20, {0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 16}},
    {24, {0, 0, 0, 0, 8, 16, 0, 0, 0, 0, 0, 0}},
    {20, {0, 0, 0, 0, 8, 0, 0, 16, 0, 0, 0, 0}},
    {12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}},
    {20, {0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}},
    {24, {0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 20}},
    {32, {0, 0, 0, 12, 20, 0, 0, 24, 0, 0, 0, 28}},
    {36, {0, 0, 0, 12, 20, 32, 0, 24, 0, 0, 0, 28}},
    {24, {0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {32, {0, 0, 12, 0, 24, 0, 0, 0, 0, 0, 0, 0}},
    {36, {0, 0, 12, 0, 24, 0, 0, 0, 0, 0, 0, 32}},
    {52, {0, 0, 12, 24, 40, 0, 0, 0, 0, 0, 0, 48}},
    {96, {0, 12, 24, 36, 52, 60, 68, 92, 84, 88, 80, 76}},
};

// Half away from zero, then clamped to a signed byte.
SByte PackComponent(Flt v) {
  Flt s = v * 127.5f;
  // The cast truncates toward zero, so adding the half does the rounding: 0.5 gives 63.75, then
  // 64.25, then 64. An input of 1 reaches 128 and needs the clamp to 127.
  Int i = Int(s >= 0 ? s + 0.5f : s - 0.5f);
  return SByte(i >= 127 ? 127 : i <= -128 ? -128 : i);
}
// Maps -128 to -1 and 127 to 1 in 255 equal steps. Zero has no exact code: a byte of 0 comes back
// as about 0.0039.
Flt UnpackComponent(SByte s) { return (Int(s) + 128) * 0.007843138f - 1; }

// Mesh components in vertex order, with their plain sizes.
struct MeshRow {
  UInt flag;
  ElementName name;
};
constexpr MeshRow kMeshOrder[13] = {
    {VTX_POS, {Platform::GPU_SEMANTIC_POSITION, 0}},           {VTX_NRM, {Platform::GPU_SEMANTIC_NORMAL, 0}},
    {VTX_TAN, {Platform::GPU_SEMANTIC_TANGENT, 0}},            {VTX_BIN, {Platform::GPU_SEMANTIC_BINORMAL, 0}},
    {VTX_POS2, {Platform::GPU_SEMANTIC_POSITION, 1}},          {VTX_TEX0, {Platform::GPU_SEMANTIC_TEXCOORD, 0}},
    {VTX_TEX1, {Platform::GPU_SEMANTIC_TEXCOORD, 1}},          {VTX_TEX2, {Platform::GPU_SEMANTIC_TEXCOORD, 2}},
    {VTX_BONE_INDEX, {Platform::GPU_SEMANTIC_BLENDINDICES, 0}}, {VTX_BONE_WEIGHT, {Platform::GPU_SEMANTIC_BLENDWEIGHT, 0}},
    {VTX_SIZE, {Platform::GPU_SEMANTIC_PSIZE, 0}},             {VTX_MATERIAL, {Platform::GPU_SEMANTIC_COLOR, 0}},
    {VTX_COLOR, {Platform::GPU_SEMANTIC_COLOR, 1}},
};

// Format and byte size of component i of the table above in a vertex of these flags; size 0
// when it takes no bytes. The packed tangent carries the binormal, which then has no element.
struct MeshSlot {
  Int format, size;
  Bool element;
};
// An absent component keeps its format and element with size 0, so the flags do not change the
// length of the element list. Position, normal, tangent, binormal and TEX0 take 12 + 12 + 12 + 12
// + 8 = 56 bytes plain and 12 + 4 + 4 + 0 + 8 = 28 with compression 3.
MeshSlot MeshComponentSlot(Int i, UInt flags, UInt compress) {
  UInt f = kMeshOrder[i].flag;
  Bool has = (flags & f) != 0;
  switch (f) {
    case VTX_NRM:
      if (compress & VTX_COMPRESS_NRM) return {SNORM4, has ? 4 : 0, true};
      return {F3, has ? 12 : 0, true};
    case VTX_TAN:
      // Either flag is enough for the four bytes, since the packed tangent also holds the
      // binormal's sign.
      if (compress & VTX_COMPRESS_TAN_BIN) return {SNORM4, flags & (VTX_TAN | VTX_BIN) ? 4 : 0, true};
      return {F3, has ? 12 : 0, true};
    case VTX_BIN:
      if (compress & VTX_COMPRESS_TAN_BIN) return {F3, 0, false};
      return {F3, has ? 12 : 0, true};
    case VTX_TEX0:
    case VTX_TEX1:
    case VTX_TEX2:
      if (compress & VTX_COMPRESS_TEX_BYTE) return {UNORM4, has ? 4 : 0, true};
      if (compress & VTX_COMPRESS_TEX_HALF) return {H2, has ? 4 : 0, true};
      return {F2, has ? 8 : 0, true};
    case VTX_POS:
    case VTX_POS2: return {F3, has ? 12 : 0, true};
    case VTX_BONE_INDEX: return {UINT4, has ? 4 : 0, true};
    case VTX_SIZE: return {F1, has ? 4 : 0, true};
    default: return {UNORM4, has ? 4 : 0, true};  // weights and both colours
  }
}

struct MeshLayoutKey {
  UInt flags, compress;
};
// Orders by flags, then by compression. The values are unsigned and can use the top bit, so they
// are compared and not subtracted.
Int CompareKey(const MeshLayoutKey &a, const MeshLayoutKey &b) {
  if (a.flags != b.flags) return a.flags < b.flags ? -1 : 1;
  if (a.compress != b.compress) return a.compress < b.compress ? -1 : 1;
  return 0;
}
// Owns its layout; copying is deleted because two entries with one pointer would release it twice.
struct MeshLayoutEntry {
  GpuInputLayout *layout = nullptr;
  MeshLayoutEntry() = default;
  MeshLayoutEntry(const MeshLayoutEntry &) = delete;
  MeshLayoutEntry &operator=(const MeshLayoutEntry &) = delete;
  ~MeshLayoutEntry() {
    // Layouts go with their device; a map emptied after it only forgets them.
    if (Display::device) ReleaseInputLayout(layout);
    layout = nullptr;
  }
};
Bool CreateEntry(MeshLayoutEntry &entry, const MeshLayoutKey &key, void *) {
  return CreateMeshLayout(entry.layout, key.flags, key.compress);
}
ThreadSafeMap<MeshLayoutKey, MeshLayoutEntry> &MeshLayoutCache() {
  static ThreadSafeMap<MeshLayoutKey, MeshLayoutEntry> cache(64, &CompareKey, &CreateEntry);
  return cache;
}
}  // namespace

Int VtxIndTypeSize(Int type) { return type > 0 && type < VI_TYPE_NUM ? kTypes[type].size : 0; }
Int VtxIndTypeLayout(Int type) { return type > 0 && type < VI_TYPE_NUM ? kTypes[type].layout : -1; }
Int VtxIndLayoutSize(Int layout) { return layout >= 0 && layout < VTX_IND_LAYOUTS ? kLayouts[layout].size : 0; }

void VtxIndLayoutElements(Int layout, GpuInputElement (&out)[VTX_IND_ELEMENTS]) {
  const LayoutRow &row = kLayouts[layout >= 0 && layout < VTX_IND_LAYOUTS ? layout : 0];
  static constexpr Int kFormats[VTX_IND_ELEMENTS] = {F2, F3, F3, F4, F2, F2, F2, F1, UINT4, UNORM4, UNORM4, UNORM4};
  for (Int i = 0; i < VTX_IND_ELEMENTS; ++i) {
    GpuInputElement &e = out[i];
    e.semantic = kBatchElements[i].semantic;
    e.index = kBatchElements[i].index;
    e.format = kFormats[i];
    e.slot = 0;
    e.offset = row.offsets[i];
  }
  // Layouts 0 to 5 have a position of two floats; from 6 on it has three, so whatever follows it
  // starts at 12 and not at 8.
  if (layout >= 6) out[0].format = F3;
  // These two pack tighter: the tangent takes 8 bytes from 12 to 20 and TEX0 4 bytes from 20 to
  // 24, where PSIZE follows. In layout 11, TEX1 is a single float filling 32 to 36.
  if (layout == 10 || layout == 11) {
    out[3].format = H4;
    out[4].format = UNORM4;
  }
  if (layout == 11) out[5].format = F1;
}

Int MeshVtxSize(UInt flags, UInt compress) {
  Int size = 0;
  for (Int i = 0; i < 13; ++i) size += MeshComponentSlot(i, flags, compress).size;
  return size;
}

// Stops at the first match in vertex order. With position, normal, tangent and binormal at
// compression 3, asking for the binormal gives 12 + 4 = 16, the place of the packed tangent.
Int MeshVtxOfs(UInt flags, UInt compress, UInt asked) {
  Int offset = 0;
  for (Int i = 0; i < 13; ++i) {
    MeshSlot s = MeshComponentSlot(i, flags, compress);
    UInt answers = kMeshOrder[i].flag;
    if (kMeshOrder[i].flag == VTX_TAN && (compress & VTX_COMPRESS_TAN_BIN)) answers |= VTX_BIN;
    if (s.size && (asked & answers)) return offset;
    offset += s.size;
  }
  return -1;
}

Int MeshLayoutElements(GpuInputElement (&out)[13], UInt flags, UInt compress) {
  Int n = 0, offset = 0;
  for (Int i = 0; i < 13; ++i) {
    MeshSlot s = MeshComponentSlot(i, flags, compress);
    if (!s.element) continue;
    GpuInputElement &e = out[n++];
    e.semantic = kMeshOrder[i].name.semantic;
    e.index = kMeshOrder[i].name.index;
    e.format = s.format;
    e.slot = 0;
    e.offset = offset;
    offset += s.size;
  }
  return n;
}

Bool CreateMeshLayout(GpuInputLayout *&out, UInt flags, UInt compress) {
  out = nullptr;
  if (!Display::device) return false;
  GpuInputElement elements[13];
  Int n = MeshLayoutElements(elements, flags, compress);
  out = Display::device->createInputLayout(elements, n);
  return out != nullptr;
}

GpuInputLayout *MeshLayout(UInt flags, UInt compress) {
  MeshLayoutEntry *e = MeshLayoutCache()(MeshLayoutKey{flags, compress});
  return e ? e->layout : nullptr;
}

GpuInputLayout *MeshLayoutTry(UInt flags, UInt compress) {
  MeshLayoutEntry *e = MeshLayoutCache().getOrCreate(MeshLayoutKey{flags, compress});
  return e ? e->layout : nullptr;
}

void MeshLayoutsFree() { MeshLayoutCache().freeAll(); }

void ReleaseInputLayout(GpuInputLayout *&layout) {
  if (!layout) return;
  if (Display::device) {
    SyncLocker locker(D.lock());
    // The display remembers the bound layout by pointer; unbinding before the release keeps it
    // from holding on to a released object.
    if (D.inputLayoutValue == layout) D.inputLayout(nullptr);
    layout->release();
  }
  layout = nullptr;
}

VecSB4 PackNormal(const Vec &n) { return VecSB4(PackComponent(n.x), PackComponent(n.y), PackComponent(n.z), 0); }

Vec UnpackNormal(const VecSB4 &p) {
  Vec v(UnpackComponent(p.x), UnpackComponent(p.y), UnpackComponent(p.z));
  v.normalize();
  return v;
}

// The convention is binormal = cross(normal, tangent), as with normal z, tangent x and binormal y,
// so cross(binormal, normal) gives the tangent back. A tangent derived that way already matches
// sign 127; a given one needs the test. With binormal -y the dot product is -1 and w becomes -128.
VecSB4 PackTangent(const Vec *tangent, const Vec *binormal, const Vec *normal) {
  Vec t;
  if (tangent) t = *tangent;
  else if (binormal && normal) t = Cross(*binormal, *normal);
  VecSB4 p = PackNormal(t);
  p.w = 127;
  if (tangent && binormal && normal && Dot(Cross(*binormal, *normal), *tangent) < 0) p.w = -128;
  return p;
}

void UnpackTangent(const VecSB4 &p, Vec *tangent, Vec *binormal, const Vec *normal) {
  Vec t = UnpackNormal(VecSB4(p.x, p.y, p.z, 0));
  // Written before normal is read, so tangent and normal must not point to the same vector.
  if (tangent) *tangent = t;
  if (binormal) {
    if (normal) {
      *binormal = Cross(*normal, t);
      if (p.w < 0) *binormal = -*binormal;
    } else {
      *binormal = PerpN(t);
    }
  }
}
}  // namespace Ko
