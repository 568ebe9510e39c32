#pragma once
// The techniques of a mesh part for every render stage, chosen by what its vertices carry and
// what its materials use: a 25-byte descriptor, then one technique per stage fetched by name
// from the stage shader files, the names being decimal digits of descriptor fields. The
// forward and blended-light sets live in registries keyed by the fields they depend on.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/material.h"

namespace Ko {
class Shader;

// Vertex components the selection reads.
enum : UInt {
  TECH_VTX_POS = 0x1,
  TECH_VTX_NRM = 0x2,
  TECH_VTX_TAN = 0x4,
  TECH_VTX_TEX0 = 0x10,
  TECH_VTX_BLEND_INDICES = 0x40,
  TECH_VTX_BLEND_WEIGHTS = 0x80,
  TECH_VTX_SIZE = 0x100,
  TECH_VTX_POS1 = 0x10000000,
  TECH_VTX_COLOR1 = 0x20000000,
};

// 0..7: the relief level a material asks for with these vertex components.
Byte MaterialBumpMode(const Material &material, UInt flags);
// A reflection image worth drawing, with a technique that reflects.
Bool MaterialReflectionUsed(const Material &material);

// A file of the stage shaders and a technique name in it; an empty name means no technique.
struct StageTechnique {
  const Char *file = nullptr;
  String8 name;
};

struct ForwardShaderSet {
  Bool lit = false;  // one technique per light: queued again for each further light
  Int drawListIndex[2] = {-1, -1};  // as a technique's
  Shader *techniques[14] = {};  // no light, directional, with shadow by split count, point, linear, cone
};
struct BlendLightShaderSet {
  Shader *techniques[7] = {};  // no shadow, then by split count
};
struct ForwardKey {
  Byte k[14] = {};
};
struct BlendLightKey {
  Byte k[10] = {};
};
Int Compare(const ForwardKey &a, const ForwardKey &b);
Int Compare(const BlendLightKey &a, const BlendLightKey &b);

struct TechniqueDescriptor {
  // What one material adds: kept as the largest over the part's materials.
  struct Traits {
    Byte layout = 0, bump = 0, detail = 0, macro = 0, reflect = 0;
  };

  Byte valid = 0, detail = 0, macro = 0, reflect = 0, light = 0, multiBlend = 0, heightmap = 0, normal = 0,
       colour = 0, size = 0, fur = 0, blend = 0, fxA = 0, fxB = 0, ambient = 0, alphaAny = 0, alphaTest = 0,
       blendAny = 0, blendLight = 0, skin = 0, tessellate = 0, materials = 0, layout = 0, bump = 0, fx = 0;

  // Up to four materials: the first may be null, the others count up to the first null.
  void init(const Material *const *materials, UInt flags, Int level, Bool heightmap);
  void initSingle(const Material *material, UInt flags, Int level, Bool heightmap);

  // The steps of init, in order: the vertex fields (the flags gain what a heightmap derives),
  // each material's traits, the display's options and the level's limits, then the fields the
  // first material decides.
  void begin(UInt &flags, Bool heightmap);
  static Traits traitsOf(const Material &material, UInt flags);
  void add(const Traits &traits);
  void limit(UInt flags, Int level);
  void finish(const Material &first, UInt flags, Int level);

  // The ten stage techniques (deferred, deferred reduced, ambient, tattoo, set colour, behind,
  // fur, blend, position, early z) and the two registry sets; any output may be null.
  void getTechniques(Shader **stages, ForwardShaderSet **forward, BlendLightShaderSet **blendLight) const;

  Shader *earlyZ() const;
  Shader *deferred(Bool reduced) const;
  Shader *ambientStage() const;
  Shader *behind() const;
  Shader *blendStage() const;
  Shader *furStage() const;
  Shader *setColor() const;
  Shader *tattoo() const;
  Shader *position() const;

  // The names these fetch.
  StageTechnique earlyZName() const;
  StageTechnique deferredName(Bool reduced) const;
  StageTechnique ambientName() const;
  StageTechnique behindName() const;
  StageTechnique blendName() const;
  StageTechnique furName() const;
  StageTechnique setColorName() const;
  StageTechnique tattooName() const;
  StageTechnique positionName() const;
  // The registry keys; false when the part has no such set.
  Bool forwardKey(ForwardKey &key) const;
  Bool blendLightKey(BlendLightKey &key) const;
};
static_assert(sizeof(TechniqueDescriptor) == 25, "one byte per field");

// The technique names of a registry set (empty names are null slots), with or without a shadow
// map.
void ForwardTechniqueNames(const ForwardKey &key, Bool shadowMap, String8 (&names)[14], Bool &lit);
void BlendLightTechniqueNames(const BlendLightKey &key, Bool shadowMap, String8 (&names)[7]);
extern const Char *const ForwardFile;
extern const Char *const BlendLightFile;

extern ThreadSafeMap<ForwardKey, ForwardShaderSet> ForwardShaders;
extern ThreadSafeMap<BlendLightKey, BlendLightShaderSet> BlendLightShaders;
// The stage files and the sets go with the shader files they point into.
void TechniqueFilesForget();
}  // namespace Ko
