/*
 * Turns the vertex components and up to four materials of a mesh part into small digit fields,
 * then spells those digits into the names of shader techniques. The fields are filled in a fixed
 * order: vertex facts, the largest traits over the materials, display and level limits, then what
 * depends on the first material. Later steps read what earlier ones left, so the order matters.
 * Stage techniques are fetched straight from their files, while forward and blended-light sets go
 * through two registries, whose create functions build names from the key bytes alone plus whether
 * a shadow map exists.
 */
#include "engine/graphics/technique.h"

#include <cstring>

#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"

namespace Ko {
const Char *const ForwardFile = u"Forward";
const Char *const BlendLightFile = u"Blend Light";

namespace {
// Material parameters must exceed this to count as in use; only parameter 44 is held to the finer
// threshold below.
constexpr Flt kEps11 = 1.0f / 2048;  // 2^-11
constexpr Flt kEps13 = 1.0f / 8192;  // 2^-13

// Declared ahead because the registries below take them as arguments, while their bodies need the
// name builders at the end.
Bool ForwardCreate(ForwardShaderSet &set, const ForwardKey &key, void *);
Bool BlendLightCreate(BlendLightShaderSet &set, const BlendLightKey &key, void *);

// Compares whole keys as unsigned bytes, which gives a strict order because a key is nothing but
// its byte array, without padding.
template <typename K> Int CompareBytes(const K &a, const K &b) {
  Int c = std::memcmp(a.k, b.k, sizeof a.k);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Each value is appended in decimal, so a field must stay within 0 to 9 or the digits after it
// would shift and name another technique.
String8 Digits(const Char8 *base, std::initializer_list<Int> digits) {
  String8 s(base);
  for (Int d : digits) s += d;
  return s;
}

// A stage file, loaded on first use (fatal when it cannot be) and kept for the run.
Shader *Fetch(const StageTechnique &t) {
  // Returning before the file is acquired means a stage the part does not take part in never loads
  // its shader file.
  if (!t.file || !t.name.length()) return nullptr;
  ShaderFile *file = ShaderFiles.acquireOrExit(t.file, nullptr, false);
  return file->get(t.name);
}
}  // namespace

ThreadSafeMap<ForwardKey, ForwardShaderSet> ForwardShaders(64, &CompareBytes<ForwardKey>, ForwardCreate);
ThreadSafeMap<BlendLightKey, BlendLightShaderSet> BlendLightShaders(64, &CompareBytes<BlendLightKey>,
                                                                     BlendLightCreate);

Int Compare(const ForwardKey &a, const ForwardKey &b) { return CompareBytes(a, b); }
Int Compare(const BlendLightKey &a, const BlendLightKey &b) { return CompareBytes(a, b); }

void TechniqueFilesForget() {
  ForwardShaders.freeAll();
  BlendLightShaders.freeAll();
}

// Materials ---------------------------------------------------------------------------------------
Byte MaterialBumpMode(const Material &m, UInt flags) {
  if (!(flags & TECH_VTX_NRM)) return 0;
  if (!(flags & TECH_VTX_TAN) || !(flags & TECH_VTX_TEX0)) return 1;
  // Relief needs both the colour and the normal image; otherwise the part is shaded with its
  // vertex normals alone, level 1.
  if (D.bumpMode == 0 || !m.image(MATERIAL_COL) || !m.image(MATERIAL_NRM)) return 1;
  Flt f44 = m.param(44);
  if (D.bumpMode >= 2 && f44 > kEps13) {
    if (D.bumpMode == 3) return 7;
    // Rounds the scaled depth up, adds 2 and clamps to 4..6. For 0.005 the product 0.67 gives 1,
    // then 3, clamped to 4; for 0.02 the product 2.67 gives 3, then 5; for 0.05 it gives 7, then
    // 9, clamped to 6. Level 3 is never returned.
    Flt scaled = f44 * 133.33334f;
    Int n = Int(scaled);
    if (Flt(n) < scaled) ++n;
    n += 2;
    return Byte(n < 4 ? 4 : n > 6 ? 6 : n);
  }
  return m.param(40) > kEps11 ? 2 : 1;
}

Bool MaterialReflectionUsed(const Material &m) {
  if (!m.image(MATERIAL_RFL) || !(m.param(60) > kEps11)) return false;
  switch (m.technique) {
    // The same technique numbers from which finish derives fxA (3, 7, 10) and fxB (4, 8, 11).
    case 3: case 7: case 10: case 4: case 8: case 11: return false;
    default: return true;
  }
}

// The descriptor ----------------------------------------------------------------------------------
void TechniqueDescriptor::init(const Material *const *list, UInt flags, Int level, Bool hm) {
  *this = TechniqueDescriptor();
  // The descriptor stays reset with valid at 0, which makes every name function return an empty
  // name and both key functions return false.
  if (!flags) return;
  const Material *first = list ? list[0] : nullptr;
  if (!first) {
    if (!D.defaultMaterialOn) return;
    first = &MaterialDefault;
  }
  // begin takes the flags by reference: the components it derives for a heightmap must reach the
  // three later steps.
  begin(flags, hm);
  add(traitsOf(*first, flags));
  for (Int i = 1; i < 4 && list && list[i]; ++i) add(traitsOf(*list[i], flags));
  limit(flags, level);
  finish(*first, flags, level);
}

void TechniqueDescriptor::initSingle(const Material *material, UInt flags, Int level, Bool hm) {
  const Material *list[4] = {material, nullptr, nullptr, nullptr};
  init(list, flags, level, hm);
}

void TechniqueDescriptor::begin(UInt &flags, Bool hm) {
  *this = TechniqueDescriptor();
  valid = 1;
  // A heightmap gets texture coordinates from its positions and tangents from its normals. Without
  // these bits MaterialBumpMode would stop at 1 and limit would clear the layout.
  if (hm) {
    if (flags & TECH_VTX_POS) flags |= TECH_VTX_TEX0;
    if (flags & TECH_VTX_NRM) flags |= TECH_VTX_TAN;
  }
  colour = (flags & TECH_VTX_COLOR1) != 0;
  heightmap = hm;
  normal = (flags & TECH_VTX_NRM) != 0;
  size = (flags & TECH_VTX_SIZE) != 0;
}

TechniqueDescriptor::Traits TechniqueDescriptor::traitsOf(const Material &m, UInt flags) {
  Traits t;
  Bool col = m.image(MATERIAL_COL) != nullptr;
  // A normal image without a colour image counts as layout 0.
  t.layout = col && m.image(MATERIAL_NRM) ? 2 : col ? 1 : 0;
  t.bump = MaterialBumpMode(m, flags);
  t.detail = m.image(MATERIAL_DET) && m.param(56) > kEps11 && m.param(52) != 0;
  t.macro = m.image(MATERIAL_MAC) != nullptr;
  t.reflect = MaterialReflectionUsed(m);
  return t;
}

// Each field takes its maximum separately, so the result may combine one material's layout with
// another's bump. The count kept here is read by limit and finish, which must therefore follow the
// last add.
void TechniqueDescriptor::add(const Traits &t) {
  ++materials;
  if (t.layout > layout) layout = t.layout;
  if (t.bump > bump) bump = t.bump;
  if (t.detail > detail) detail = t.detail;
  if (t.macro > macro) macro = t.macro;
  if (t.reflect > reflect) reflect = t.reflect;
}

void TechniqueDescriptor::limit(UInt flags, Int level) {
  // Mode 0 turns the feature off and mode 1 keeps it for single-material parts; other values allow
  // it for several materials too.
  if (D.detailMode == 0 || (D.detailMode == 1 && materials > 1)) detail = 0;
  if (D.reflectionMode == 0 || (D.reflectionMode == 1 && materials > 1)) reflect = 0;
  if (!(D.macroOn && level > 0)) macro = 0;
  if (level > 0 && !D.detailAllLevels) detail = 0;
  if (level > 0 && bump > 2) bump = 2;
  if (!(flags & TECH_VTX_TEX0)) detail = macro = layout = 0;
  if (!(flags & TECH_VTX_NRM)) reflect = 0;
  // Parts with several materials have layout 1 at least, even when the missing texture coordinates
  // have just cleared it. Bump levels 5 and 6 fold into 4 here, while 7 is kept.
  if (materials > 1) {
    if (layout < 1) layout = 1;
    if (bump == 5 || bump == 6) bump = 4;
  }
}

void TechniqueDescriptor::finish(const Material &m, UInt flags, Int level) {
  // Most special effects below require plain: one material and no heightmap. They also read the
  // layout as limit left it.
  Bool single = materials == 1, plain = single && !heightmap;
  Byte t = m.technique;
  Bool tex0 = (flags & TECH_VTX_TEX0) != 0;
  fur = normal && tex0 && plain && t == 2;
  blend = plain && t == 5;
  fxA = normal && plain && layout >= 1 && (t == 3 || t == 7 || t == 10);
  fxB = normal && (flags & TECH_VTX_POS1) && plain && layout >= 1 && (t == 4 || t == 8 || t == 11) && D.fxPivotOn;
  ambient = Max(m.param(16), Max(m.param(20), m.param(24))) > kEps11;
  alphaAny = plain && layout >= 1 && (t == 1 || (t >= 3 && t <= 11));
  alphaTest = plain && layout >= 1 && m.alphaTest();
  blendAny = plain && t >= 5 && t <= 11;
  blendLight = plain && t >= 6 && t <= 11;
  multiBlend = materials > 1 && D.multiMaterialBlendOn;
  skin = (flags & TECH_VTX_BLEND_INDICES) && (flags & TECH_VTX_BLEND_WEIGHTS) && plain && !fxA && !fxB;
  // Must come before light, tessellate and the block below, which test it. fxA and fxB cannot both
  // be set, as their technique numbers differ.
  fx = fxA ? 1 : fxB ? (size ? 3 : 2) : 0;
  light = single && layout >= 1 && m.image(MATERIAL_LUM) && fx == 0 && ambient;
  tessellate = level <= 0 && D.featureClass >= 7 && D.tessellationOn && (!heightmap || D.tessellateHeightmaps) &&
               normal && fx == 0;
  // Repeats part of the limiting because fx was not yet known when limit ran.
  if (fx) {
    detail = macro = 0;
    if (bump > 2) bump = 2;
  }
}

// Names -------------------------------------------------------------------------------------------
StageTechnique TechniqueDescriptor::earlyZName() const {
  if (!valid || blendAny || alphaTest || fx || tessellate) return {};
  return {u"Early Z", Digits("", {skin})};
}

StageTechnique TechniqueDescriptor::deferredName(Bool reduced) const {
  if (!valid || blendAny || !Renderer.usesDeferred()) return {};
  if (fur) return {u"Fur", Digits("Base", {skin, size, layout != 0})};
  // The reduced variant drops tessellation and detail and caps bump at 2. A skinned part with one
  // material, layout 2, bump 5 and detail, all else 0, is named 1125010000000 in full and
  // 1122000000000 reduced.
  Int tess = reduced ? 0 : tessellate;
  if (normal)
    return {u"Deferred", Digits("", {skin, materials, layout, reduced && bump > 2 ? 2 : bump, alphaTest,
                                     reduced ? 0 : detail, macro, reflect, colour, multiBlend, heightmap, fx, tess})};
  // Without normals just the single-material form exists, with its image and bump digits held at
  // 0.
  if (materials == 1)
    return {u"Deferred", Digits("", {skin, 1, 0, 0, 0, 0, 0, reflect, colour, multiBlend, heightmap, fx, tess})};
  return {};
}

StageTechnique TechniqueDescriptor::ambientName() const {
  if (!valid || blendAny || !ambient || materials != 1 || heightmap || fx) return {};
  // The layout digit counts only under alpha test, so parts without it share one technique
  // whatever images they have. Behind, Set Color and Position do the same.
  return {u"Ambient", Digits("", {skin, alphaTest ? layout : 0, light})};
}

StageTechnique TechniqueDescriptor::behindName() const {
  if (!valid || fx) return {};
  return {u"Behind", Digits("", {skin, alphaTest ? layout : 0})};
}

StageTechnique TechniqueDescriptor::blendName() const {
  if (!valid || !blend) return {};
  return {u"Blend", Digits("", {skin, colour, reflect, layout})};
}

StageTechnique TechniqueDescriptor::furName() const {
  if (!valid || !fur) return {};
  return {u"Fur", Digits("Soft", {skin, size, layout != 0})};
}

StageTechnique TechniqueDescriptor::setColorName() const {
  if (!valid || blendAny || fx) return {};
  return {u"Set Color", Digits("", {skin, alphaTest ? layout : 0, tessellate})};
}

StageTechnique TechniqueDescriptor::tattooName() const {
  if (!valid) return {};
  return {u"Tattoo", Digits("", {skin, tessellate})};
}

StageTechnique TechniqueDescriptor::positionName() const {
  // Blended parts get a position technique only when they are alpha tested.
  if (!valid || (blendAny && !alphaTest)) return {};
  return {u"Position", Digits("", {skin, alphaTest ? layout : 0, alphaTest && blendLight, fx, tessellate})};
}

Shader *TechniqueDescriptor::earlyZ() const { return Fetch(earlyZName()); }
Shader *TechniqueDescriptor::deferred(Bool reduced) const { return Fetch(deferredName(reduced)); }
Shader *TechniqueDescriptor::ambientStage() const { return Fetch(ambientName()); }
Shader *TechniqueDescriptor::behind() const { return Fetch(behindName()); }
Shader *TechniqueDescriptor::blendStage() const { return Fetch(blendName()); }
Shader *TechniqueDescriptor::furStage() const { return Fetch(furName()); }
Shader *TechniqueDescriptor::setColor() const { return Fetch(setColorName()); }
Shader *TechniqueDescriptor::tattoo() const { return Fetch(tattooName()); }
Shader *TechniqueDescriptor::position() const { return Fetch(positionName()); }

Bool TechniqueDescriptor::forwardKey(ForwardKey &key) const {
  if (!valid || blendAny || !Renderer.usesForward()) return false;
  // c records whether relief is available and b caps the bump at 1 + c: bump 5 becomes 2 with
  // relief and 1 without. Capping lets parts that differ only in higher levels share a set.
  Byte c = Renderer.forwardRelief && bump != 0;
  Byte b = bump < 1 + c ? bump : Byte(1 + c);
  // The byte order is the digit order of the technique names, and ForwardTechniqueNames relies on
  // bump at index 3 and tessellation at 13.
  const Byte k[14] = {skin, materials, layout, b, alphaTest, light, Byte(detail && materials == 1), reflect,
                      colour, multiBlend, heightmap, fx, c, tessellate};
  std::memcpy(key.k, k, sizeof k);
  return true;
}

Bool TechniqueDescriptor::blendLightKey(BlendLightKey &key) const {
  if (!valid || !normal || materials != 1) return false;
  // Renderer type 1 needs forwardRelief for relief here; the other types have it whenever the part
  // has any bump.
  Byte c = bump != 0 && (Renderer.type != 1 || Renderer.forwardRelief);
  Byte b = bump < 1 + c ? bump : Byte(1 + c);
  const Byte k[10] = {skin, colour, layout, b, alphaTest, alphaAny, light, reflect, fx, c};
  std::memcpy(key.k, k, sizeof k);
  return true;
}

void TechniqueDescriptor::getTechniques(Shader **stages, ForwardShaderSet **forward,
                                        BlendLightShaderSet **blendLightSet) const {
  // The caller's array must hold ten entries; stages that do not apply are set to null.
  if (stages) {
    stages[0] = deferred(false);
    stages[1] = deferred(true);
    stages[2] = ambientStage();
    stages[3] = tattoo();
    stages[4] = setColor();
    stages[5] = behind();
    stages[6] = furStage();
    stages[7] = blendStage();
    stages[8] = position();
    stages[9] = earlyZ();
  }
  if (forward) {
    ForwardKey key;
    *forward = forwardKey(key) ? ForwardShaders(key) : nullptr;
  }
  if (blendLightSet) {
    BlendLightKey key;
    *blendLightSet = blendLightKey(key) ? BlendLightShaders(key) : nullptr;
  }
}

// The registry sets -------------------------------------------------------------------------------
void ForwardTechniqueNames(const ForwardKey &key, Bool shadowMap, String8 (&names)[14], Bool &lit) {
  const Byte *k = key.k;
  // A name has 23 digits: the first 13 key bytes, nine light digits, then tessellation. The light
  // digits are directional on, shadowed and split count, followed by an on and shadowed pair each
  // for point, linear and cone.
  auto name = [&](const Byte (&lights)[9]) {
    String8 s;
    for (Int i = 0; i < 13; ++i) s += Int(k[i]);
    for (Byte l : lights) s += Int(l);
    s += Int(k[13]);
    return s;
  };
  for (String8 &n : names) n.clear();
  // With no bump level there is no lighting, so all 14 slots share one name whose light and
  // tessellation digits are 0.
  if (k[3] == 0) {
    lit = false;
    String8 s;
    for (Int i = 0; i < 3; ++i) s += Int(k[i]);
    s += Int(0);
    for (Int i = 4; i < 13; ++i) s += Int(k[i]);
    for (Int i = 0; i < 9; ++i) s += Int(0);
    s += Int(0);
    for (String8 &n : names) n = s;
    return;
  }
  lit = true;
  names[0] = name({0, 0, 0, 0, 0, 0, 0, 0, 0});
  names[1] = name({1, 0, 0, 0, 0, 0, 0, 0, 0});
  names[8] = name({0, 0, 0, 1, 0, 0, 0, 0, 0});
  names[10] = name({0, 0, 0, 0, 0, 1, 0, 0, 0});
  names[12] = name({0, 0, 0, 0, 0, 0, 0, 1, 0});
  // Slots 2 to 7, 9, 11 and 13 stay empty without a shadow map, and ForwardCreate turns them into
  // null pointers.
  if (!shadowMap) return;
  for (Int splits = 1; splits <= 6; ++splits) {
    // Rounds the split count up to an even number: 1 and 2 give 2, 3 and 4 give 4, 5 and 6 give 6.
    // Neighbouring slots thus share a technique.
    Byte even = Byte((splits + 1) / 2 * 2);
    names[1 + splits] = name({1, 1, even, 0, 0, 0, 0, 0, 0});
  }
  names[9] = name({0, 0, 0, 1, 1, 0, 0, 0, 0});
  names[11] = name({0, 0, 0, 0, 0, 1, 1, 0, 0});
  names[13] = name({0, 0, 0, 0, 0, 0, 0, 1, 1});
}

void BlendLightTechniqueNames(const BlendLightKey &key, Bool shadowMap, String8 (&names)[7]) {
  auto name = [&](Int n) {
    String8 s;
    for (Byte b : key.k) s += Int(b);
    s += n;
    s += Int(0);
    return s;
  };
  names[0] = name(0);
  // Unlike the forward set, slots without a shadow map repeat the unshadowed name, so every split
  // count has a technique name.
  for (Int n = 1; n <= 6; ++n) names[n] = shadowMap ? name(n) : names[0];
}

namespace {
Bool ForwardCreate(ForwardShaderSet &set, const ForwardKey &key, void *) {
  String8 names[14];
  // The key does not include whether a shadow map exists; a set keeps the answer from the moment
  // it was built.
  ForwardTechniqueNames(key, D.shadowMapExists(), names, set.lit);
  ShaderFile *file = ShaderFiles.acquireOrExit(ForwardFile, nullptr, false);
  for (Int i = 0; i < 14; ++i) set.techniques[i] = names[i].length() ? file->get(names[i]) : nullptr;
  return true;
}

Bool BlendLightCreate(BlendLightShaderSet &set, const BlendLightKey &key, void *) {
  String8 names[7];
  BlendLightTechniqueNames(key, D.shadowMapExists(), names);
  ShaderFile *file = ShaderFiles.acquireOrExit(BlendLightFile, nullptr, false);
  for (Int i = 0; i < 7; ++i) set.techniques[i] = file->get(names[i]);
  return true;
}
}  // namespace
}  // namespace Ko
