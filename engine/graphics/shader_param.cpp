// Parameter look-ups, element parameters and the object-matrix buffer variants.
#include "engine/core/exit.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
namespace {
constexpr Int kEntries = 256;
constexpr Int kVariants = 13;
// The sizes must fall from 256 to 1: BuildVariantTable takes the gap between two neighbours as one
// range, and MakeVariants treats index 0 as the full buffer.
constexpr Int kVariantEntries[kVariants] = {256, 192, 160, 128, 96, 80, 64, 56, 48, 32, 16, 8, 1};

Byte VariantTable[kEntries + 1];

// What the last counts selected: the ObjMatrix/ObjVel pair, and FurVel.
struct Selection {
  Int count = 0;
  Byte variant = 0;
};
Selection MatrixSelection, FurSelection;
ShaderBuffer *ObjMatrixBuffer = nullptr, *ObjVelBuffer = nullptr, *FurVelBuffer = nullptr;

String SourceSuffix(const char *file, Int line) {
  return EmptyString + u"\nFile: \"" + file + u"\"\nLine: " + line;
}

void BuildVariantTable() {
  // Counts above the next smaller size stay with variant k - 1: 193 to 256 get variant 0, 161 to
  // 192 get variant 1, and 2 to 8 get variant 11.
  for (Int k = 1; k < kVariants; ++k)
    for (Int n = kVariantEntries[k] + 1; n <= kVariantEntries[k - 1]; ++n) VariantTable[n] = Byte(k - 1);
  // The loop goes no lower than 2, so 0 and 1 are set here. Their value 12 is not zero, which lets
  // MatrixVariant take a zero in entry 0 as the sign of a table not built yet.
  VariantTable[0] = VariantTable[1] = kVariants - 1;
}

void UseVariant(ShaderBuffer &b, Byte k) {
  if (k >= b.variants.count()) return;
  b.buffer = b.variants[k].buffer;
  b.size = b.variants[k].size;
  // The chosen GPU buffer has contents of its own, so the switch counts as a change of data.
  b.changed = true;
}

void MakeVariants(ShaderBuffer &b, const Char8 *name) {
  Platform::GpuDevice *d = Display::device;
  // Index 0 is left out because it is the full buffer, which is kept and reused below.
  for (Int i = b.variants.count() - 1; i >= 1; --i)
    if (d) Platform::GpuRelease(b.variants[i].buffer);
  // After an earlier selection b.buffer may point to a smaller variant, so the full buffer is
  // taken from the list when there is one.
  Platform::GpuBuffer *full = b.variants.count() ? b.variants[0].buffer : b.buffer;
  b.variants.clear();
  b.buffer = full;
  b.size = b.fullSize;
  b.variants.add(ShaderBuffer::Variant{full, b.fullSize});
  // Bytes per entry: a full size of 12288 gives 48, so the variant for 128 entries takes 6144
  // bytes.
  Int per = b.fullSize / kEntries;
  for (Int k = 1; k < kVariants; ++k) {
    ShaderBuffer v;
    v.create(per * kVariantEntries[k], EmptyString8 + name + "/" + k);
    b.variants.add(ShaderBuffer::Variant{v.buffer, v.size});
    v.buffer = nullptr;  // now the variant list's
  }
}

// Clamped to the table; a count beyond it has no variant.
Int ClampCount(Int n) { return n < 0 ? 0 : n > kEntries ? kEntries : n; }

void SelectMatrixCount(Int n) {
  n = ClampCount(n);
  if (n == MatrixSelection.count) return;
  MatrixSelection.count = n;
  Byte k = VariantTable[n];
  // Different counts can share a variant, for instance 130 and 150 both use 160 entries, and then
  // nothing has to be switched or bound.
  if (k == MatrixSelection.variant) return;
  MatrixSelection.variant = k;
  if (!ObjMatrixBuffer || !ObjVelBuffer) return;
  UseVariant(*ObjMatrixBuffer, k);
  UseVariant(*ObjVelBuffer, k);
  if (Platform::GpuDevice *d = Display::device) {
    // UseVariant replaced the buffer pointers, so the pair is bound anew for each stage.
    Platform::GpuBuffer *pair[2] = {ObjMatrixBuffer->buffer, ObjVelBuffer->buffer};
    for (Int stage = 0; stage < Platform::GPU_STAGE_NUM; ++stage)
      d->setConstantBuffers(Platform::GPU_STAGE(stage), 1, 2, pair);
  }
}

void SelectFurVelCount(Int n) {
  n = ClampCount(n);
  if (n == FurSelection.count) return;
  FurSelection.count = n;
  Byte k = VariantTable[n];
  if (k == FurSelection.variant) return;
  FurSelection.variant = k;
  if (FurVelBuffer) UseVariant(*FurVelBuffer, k);
}

// Element i of an array parameter.
void InitElement(ShaderParam &p, const ShaderParam &base, UInt i) {
  // An element count of 0 also ends here, so the divisions below have a nonzero divisor.
  if (i >= base.elements) Exit(EmptyString + u"Element out of range" + SourceSuffix(__FILE__, __LINE__));
  p.data = base.data;
  p.changed = base.changed;
  p.cpuSize = base.cpuSize / base.elements;
  p.elements = 0;
  Int entries = base.fullTranslation.count();
  if (entries % Int(base.elements)) Exit(u"ShaderParam.Translation mod");
  Int per = entries / Int(base.elements);
  p.fullTranslation.setNum(per);
  for (Int k = 0; k < per; ++k) p.fullTranslation[k] = base.fullTranslation[Int(i) * per + k];
  if (per) {
    // A copy, since the loop changes entry 0 first and the later entries still need its old
    // offsets. With a first GPU offset of 32, data moves on by 32 and the offsets 32 and 48 become
    // 0 and 16.
    ShaderParam::Translation first = p.fullTranslation[0];
    p.data += first.gpuOffset;
    for (ShaderParam::Translation &t : p.fullTranslation) {
      t.gpuOffset -= first.gpuOffset;
      t.cpuOffset -= first.cpuOffset;
    }
  }
  p.optimize();
  UInt size = 0;
  for (const ShaderParam::Translation &t : p.optimizedTranslation)
    if (UInt(t.gpuOffset + t.size) > size) size = UInt(t.gpuOffset + t.size);
  p.size = size;
}
}  // namespace

void ShaderParam::set(const Color &color) { set(color.asLinearVec4()); }

ShaderBuffer *GetShaderBuffer(const Char8 *name) {
  ShaderBuffer *b = ShaderBuffers.find(String8(name));
  if (!b) Exit(EmptyString + u"Shader Buffer \"" + name + u"\" not found.");
  return b;
}

ShaderImage *GetShaderImage(const Char8 *name) {
  ShaderImage *i = ShaderImages.find(String8(name));
  if (!i) Exit(EmptyString + u"Shader Image \"" + name + u"\" not found.");
  return i;
}

// An exact name wins. Otherwise a name such as "Bones[12]" is split into the base "Bones" and the
// index 12, and the parameter for that element is made on first request and kept under the full
// name.
ShaderParam *FindShaderParam(const Char8 *name) {
  String8 full(name);
  if (ShaderParam *p = ShaderParams.find(full)) return p;
  Int open = 0;
  while (name[open] && name[open] != '[') ++open;
  if (!name[open] || open >= 1024) return nullptr;
  String8 base_name;
  base_name.appendRaw(name, open);
  ShaderParam *base = ShaderParams.find(base_name);
  if (!base) return nullptr;
  ULong index = 0;
  Int at = open + 1, digits = 0;
  for (; name[at] >= '0' && name[at] <= '9' && digits < 10; ++at, ++digits) index = index * 10 + ULong(name[at] - '0');
  if (!digits || name[at] != ']' || name[at + 1] || index >= base->elements) return nullptr;
  ShaderParams.lock();
  ShaderParam *p = ShaderParams.getOrCreate(full);
  // cpuSize 0 marks an entry just created. The test is made under the lock, so an element already
  // filled through this path is not set up again.
  if (p && p->cpuSize == 0) InitElement(*p, *base, UInt(index));
  ShaderParams.unlock();
  return p;
}

ShaderParam *GetShaderParam(const Char8 *name) {
  ShaderParam *p = FindShaderParam(name);
  if (!p) Exit(EmptyString + u"Shader Param \"" + name + u"\" not found.");
  return p;
}

Byte MatrixVariant(Int n) {
  if (!VariantTable[0]) BuildVariantTable();
  return VariantTable[ClampCount(n)];
}

void InitMatrixBuffers() {
  ShaderParam *view = GetShaderParam("ViewMatrix"), *vel = GetShaderParam("ObjVel"), *fur = GetShaderParam("FurVel");
  ShaderServices.viewMatrix = view;
  ShaderServices.objVel = vel;
  ShaderServices.furVel = fur;
  if (view->cpuSize != 12288) Exit(EmptyString + u"Unexpected size of ViewMatrix" + SourceSuffix(__FILE__, __LINE__));
  if (vel->cpuSize != 6144) Exit(EmptyString + u"Unexpected size of ObjVel" + SourceSuffix(__FILE__, __LINE__));
  if (fur->cpuSize != 3072) Exit(EmptyString + u"Unexpected size of FurVel" + SourceSuffix(__FILE__, __LINE__));
  ShaderBuffer *matrices = GetShaderBuffer("ObjMatrix"), *vels = GetShaderBuffer("ObjVel"),
               *furs = GetShaderBuffer("FurVel");
  if (matrices->fullSize != 12288) Exit(EmptyString + u"Unexpected size of ObjMatrix" + SourceSuffix(__FILE__, __LINE__));
  if (vels->fullSize != 8192) Exit(EmptyString + u"Unexpected size of ObjVel" + SourceSuffix(__FILE__, __LINE__));
  if (furs->fullSize != 4096) Exit(EmptyString + u"Unexpected size of FurVel" + SourceSuffix(__FILE__, __LINE__));
  MakeVariants(*matrices, "ObjMatrix");
  MakeVariants(*vels, "ObjVel");
  MakeVariants(*furs, "FurVel");
  ObjMatrixBuffer = matrices;
  ObjVelBuffer = vels;
  FurVelBuffer = furs;
  // The selectors read the table without building it, so it must be ready before they are
  // published in ShaderServices.
  BuildVariantTable();
  // New variants start at full size, and so does the selection.
  MatrixSelection = Selection();
  // The old count must go too: a selector that met the same count again would return early and
  // leave its record at odds with the buffer.
  FurSelection = Selection();
  ShaderServices.setMatrixCount = SelectMatrixCount;
  ShaderServices.setFurVelCount = SelectFurVelCount;
}

// The buffers are going: nothing selects them any more.
void ForgetMatrixBuffers() {
  ObjMatrixBuffer = ObjVelBuffer = FurVelBuffer = nullptr;
  ShaderServices.setMatrixCount = nullptr;
  ShaderServices.setFurVelCount = nullptr;
  ShaderServices.viewMatrix = ShaderServices.objVel = ShaderServices.furVel = nullptr;
  ShaderServices.camMatrix = ShaderServices.projMatrix = nullptr;
}
}  // namespace Ko
