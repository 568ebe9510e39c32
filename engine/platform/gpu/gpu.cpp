/*
 * Answers questions about textures, vertex layouts and shader sources without touching a device,
 * and passes fatal and log messages on. The format table is the base: pitch, row count,
 * compression and family are all looked up there, and a format it lacks gives 0, false or itself.
 * GpuDescriptionValid combines family, pitch and the caller's caps to accept or refuse a texture
 * before it is created. Input layouts are checked separately, against fixed semantic locations and
 * a short list of vertex formats.
 */
#include "engine/platform/gpu/gpu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ko::Platform {
// Global reporting callbacks; one that is not set is skipped.
GpuReports GpuReport;

void GpuFatal(const char *text) {
  // The callback runs first, while the process is still whole. After it the process ends through
  // _Exit, which runs no destructors or exit handlers and need not flush streams, hence the
  // explicit flush.
  if (GpuReport.fatal) GpuReport.fatal(text);
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  std::_Exit(255);
}
void GpuLog(const char *text) {
  if (GpuReport.log) GpuReport.log(text);
}

namespace {
// Whether a line of the source starts with the mark.
Bool HasLine(const char *source, Int length, const char *mark) {
  const Int n = Int(std::strlen(mark));
  // The mark must sit at the very start of a line, so an indented or commented-out define does not
  // count. Only a prefix is compared: text may follow the mark. The bound keeps the comparison
  // inside length, and the source needs no terminating zero.
  for (Int i = 0; i + n <= length; ++i)
    if ((i == 0 || source[i - 1] == '\n') && std::memcmp(source + i, mark, size_t(n)) == 0) return true;
  return false;
}
}  // namespace

Bool GpuSourceIsPlaceholder(const char *source, Int length) {
  return HasLine(source, length, "#define KO_PLACEHOLDER");
}
Bool GpuSourceClips(const char *source, Int length) { return HasLine(source, length, "#define KO_CLIP_PLANE"); }

namespace {
struct FormatRow {
  Int format;
  // Formats that share a family are views of the same bits; the number is that of the family's
  // typeless or only member.
  Int family;
  Byte bytes;  // per pixel, or per 4x4 block
  Bool block;
};
// Every format a device texture can have.
constexpr FormatRow kFormats[] = {
    {2, 1, 16, false},   {6, 5, 12, false},   {10, 9, 8, false},   {16, 15, 8, false},  {24, 23, 4, false},
    {26, 26, 4, false},  {27, 27, 4, false},  {28, 27, 4, false},  {29, 27, 4, false},  {31, 27, 4, false},
    {34, 33, 4, false},  {39, 39, 4, false},  {40, 39, 4, false},  {41, 39, 4, false},  {44, 44, 4, false},
    {45, 44, 4, false},  {46, 44, 4, false},  {49, 48, 2, false},  {51, 48, 2, false},  {53, 53, 2, false},
    {54, 53, 2, false},  {55, 53, 2, false},  {56, 53, 2, false},  {61, 60, 1, false},  {63, 60, 1, false},
    {65, 65, 1, false},  {67, 67, 4, false},  {70, 70, 8, true},   {71, 70, 8, true},   {72, 70, 8, true},
    {73, 73, 16, true},  {74, 73, 16, true},  {75, 73, 16, true},  {76, 76, 16, true},  {77, 76, 16, true},
    {78, 76, 16, true},  {79, 79, 8, true},   {80, 79, 8, true},   {82, 82, 16, true},  {83, 82, 16, true},
    {85, 85, 2, false},  {86, 86, 2, false},  {87, 90, 4, false},  {90, 90, 4, false},  {91, 90, 4, false},
    {94, 94, 16, true},  {95, 94, 16, true},  {97, 97, 16, true},  {98, 97, 16, true},  {99, 97, 16, true},
};

const FormatRow *Find(Int format) {
  // Linear search through a small table; null means the format cannot be used for a texture.
  for (const FormatRow &row : kFormats)
    if (row.format == format) return &row;
  return nullptr;
}
}  // namespace

Byte GpuFormatSupport(Int f, Bool compressedS3TC, Bool bptc) {
  constexpr Byte tex = GPU_SUPPORT_2D | GPU_SUPPORT_3D | GPU_SUPPORT_CUBE;
  constexpr Byte colour = tex | GPU_SUPPORT_RT | GPU_SUPPORT_MSRT;
  // No GPU_SUPPORT_3D here: a volume with a depth format is refused.
  constexpr Byte depth = GPU_SUPPORT_2D | GPU_SUPPORT_CUBE | GPU_SUPPORT_DS | GPU_SUPPORT_MSRT;
  constexpr Byte block = GPU_SUPPORT_2D | GPU_SUPPORT_CUBE;
  switch (f) {
    case 2: case 6: case 10: case 16: case 24: case 28: case 31: case 34: case 41: case 49:
    case 51: case 54: case 61: case 63: case 87:
      return colour | GPU_SUPPORT_VERTEX;
    case 29: case 65: case 91: case 26: case 85: case 86:
      return colour;
    case 67: return tex;  // shared exponent: sampled, never rendered to
    case 55: case 45: case 40: return depth;
    // These block formats depend on a device feature, and so does the later group under bptc; 80
    // and 83 are offered regardless. Only the bptc group may also be used for volumes.
    case 71: case 72: case 74: case 75: case 77: case 78: return compressedS3TC ? block : 0;
    case 80: case 83: return block;
    case 95: case 98: case 99: return bptc ? Byte(block | GPU_SUPPORT_3D) : Byte(0);
    // Typeless formats land here too and get 0, which is why FamilySupport looks at their typed
    // relatives.
    default: return 0;
  }
}

Int GpuRowPitch(Int format, Int width) {
  const FormatRow *row = Find(format);
  if (!row || width <= 0) return 0;
  // Blocks cover 4 pixels, and a started block counts whole: width 5 at 8 bytes per block is (5 +
  // 3) / 4 = 2 blocks, 16 bytes. Small mips of width 1 or 2 still take one block.
  return row->block ? (width + 3) / 4 * row->bytes : width * row->bytes;
}

Int GpuRowCount(Int format, Int height) {
  const FormatRow *row = Find(format);
  if (!row || height <= 0) return 0;
  // Counts rows of blocks for compressed formats, so pitch times row count is the size of a
  // tightly packed level: 5 pixels high makes 2 rows.
  return row->block ? (height + 3) / 4 : height;
}

Bool GpuFormatCompressed(Int format) {
  const FormatRow *row = Find(format);
  return row && row->block;
}

Int GpuFormatFamily(Int format) {
  const FormatRow *row = Find(format);
  // An unknown format is its own family, so it never matches a family from the table by accident.
  return row ? row->family : format;
}
namespace {
// The support bits a texture of this description needs, from its typed or typeless format.
Byte Needed(const GpuTextureDesc &d) {
  // A volume flag wins over a cube flag. Exactly one shape bit is set, so the result is never 0.
  Byte need = d.volume ? GPU_SUPPORT_3D : d.cube ? GPU_SUPPORT_CUBE : GPU_SUPPORT_2D;
  if (d.bind & GPU_BIND_RENDER_TARGET) need |= GPU_SUPPORT_RT;
  if (d.bind & GPU_BIND_DEPTH_STENCIL) need |= GPU_SUPPORT_DS;
  if (d.samples > 1) need |= GPU_SUPPORT_MSRT;
  return need;
}
}  // namespace

// Typeless families are checked through the typed member that has the widest support.
static Byte FamilySupport(Int format, const GpuCaps &caps) {
  // Numbers outside the caps array count as unsupported instead of being read past its end.
  auto of = [&](Int f) { return f >= 0 && f < GpuFormatCount ? caps.support[f] : Byte(0); };
  Byte bits = of(format);
  Int family = GpuFormatFamily(format);
  // Members sit close behind their family number, and the family test drops neighbours that belong
  // elsewhere. For 53 the scan covers 53 to 56 and joins the colour bits of 54 with the depth bits
  // of 55, so a typeless texture can serve both uses.
  for (Int f = family; f <= family + 3; ++f)
    if (GpuFormatFamily(f) == family) bits |= of(f);
  return bits;
}

Bool GpuDescriptionValid(const GpuTextureDesc &d, const GpuCaps &caps) {
  if (d.width <= 0 || d.height <= 0 || d.depth <= 0 || d.mips <= 0 || d.arraySize <= 0) return false;
  if (d.width > caps.maxTextureSize || d.height > caps.maxTextureSize) return false;
  // Cube faces are counted as array slices, so one cube has arraySize 6 and two have 12.
  if (d.cube && (d.arraySize % 6 || d.width != d.height)) return false;
  if (d.samples != 1 && d.samples != 2 && d.samples != 4 && d.samples != 8) return false;
  // Multisampled textures have no mip chain.
  if (d.samples > 1 && (d.mips != 1 || d.samples > caps.maxSamples)) return false;
  Int largest = d.width > d.height ? d.width : d.height;
  if (d.volume && d.depth > largest) largest = d.depth;  // a volume's chain runs down its depth too
  Int levels = 1;
  // Counts the halvings down to 1: 256 gives 9 levels, and so does 300, as odd sizes round down. A
  // 16 x 16 x 64 volume gets 7 from its depth.
  for (Int s = largest; s > 1; s >>= 1) ++levels;
  if (d.mips > levels) return false;
  // Staging textures are only copied through, so a known pixel size is enough and the support bits
  // are not asked.
  if (d.usage == GPU_USAGE_STAGING) return GpuRowPitch(d.format, 1) > 0;
  Byte have = FamilySupport(d.format, caps);
  Byte need = Needed(d);
  return have && (have & need) == need;
}

}  // namespace Ko::Platform

namespace Ko::Platform {
// Gives each semantic and index its own fixed attribute location from 0 to 12, for example
// TEXCOORD 2 at 6, just below PSIZE at 7. The ranges must not overlap, and -1 marks a pair without
// a location.
Int GpuInputLocation(GPU_SEMANTIC semantic, Int index) {
  switch (semantic) {
    case GPU_SEMANTIC_POSITION: return index == 0 ? 0 : index == 1 ? 1 : -1;
    case GPU_SEMANTIC_NORMAL: return index == 0 ? 2 : -1;
    case GPU_SEMANTIC_TANGENT: return index == 0 ? 3 : -1;
    case GPU_SEMANTIC_TEXCOORD: return index >= 0 && index <= 2 ? 4 + index : -1;
    case GPU_SEMANTIC_PSIZE: return index == 0 ? 7 : -1;
    case GPU_SEMANTIC_BLENDINDICES: return index == 0 ? 8 : -1;
    case GPU_SEMANTIC_BLENDWEIGHT: return index == 0 ? 9 : -1;
    case GPU_SEMANTIC_COLOR: return index == 0 ? 10 : index == 1 ? 11 : -1;
    case GPU_SEMANTIC_BINORMAL: return index == 0 ? 12 : -1;
    default: return -1;
  }
}

// Bytes one element takes in a vertex; 0 also serves as "not a vertex format" in
// GpuInputLayoutValid. The list is separate from the texture table: 30 is valid here but has no
// row there.
Int GpuVertexFormatSize(Int format) {
  switch (format) {
    case 2: return 16;   // R32G32B32A32_FLOAT
    case 6: return 12;   // R32G32B32_FLOAT
    case 16: return 8;   // R32G32_FLOAT
    case 41: return 4;   // R32_FLOAT
    case 10: return 8;   // R16G16B16A16_FLOAT
    case 34: return 4;   // R16G16_FLOAT
    case 28: case 30: case 31: return 4;  // R8G8B8A8 UNORM, UINT, SNORM
    default: return 0;
  }
}

Bool GpuInputLayoutValid(const GpuInputElement *elements, Int count) {
  if (!elements || count < 1 || count > GpuInputLayout::MAX_ELEMENTS) return false;
  for (Int i = 0; i < count; ++i) {
    const GpuInputElement &e = elements[i];
    // All elements must come from slot 0, a single interleaved vertex buffer. One bad element
    // refuses the whole layout.
    if (GpuInputLocation(e.semantic, e.index) < 0 || !GpuVertexFormatSize(e.format) || e.slot != 0 || e.offset < 0)
      return false;
  }
  return true;
}
}  // namespace Ko::Platform
