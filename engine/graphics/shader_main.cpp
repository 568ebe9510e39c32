// The main shader set, the effect sets, and the hooks that bring them up with the display.
#include "engine/graphics/shader_main.h"

#include <cstring>
#include <initializer_list>

#include "engine/app/application.h"
#include "engine/core/exit.h"
#include "engine/app/services.h"
#include "engine/core/log.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/technique.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// Its constructor runs during static initialisation, so a write to one of the early parameters
// before create() lands in the placeholder instead of going through a wild pointer.
MainShaderClass MainShaders;

namespace {
// A family member's name: the base and its digits, in decimal, without separators.
String8 Name(const Char8 *base, std::initializer_list<Int> digits) {
  // Bool digits widen to Int and so appear as 0 or 1. A digit may have more than one figure and
  // nothing marks where it ends: base "ShdBlur" with {1, 0, 12} gives "ShdBlur1012".
  String8 s(base);
  for (Int d : digits) s += d;
  return s;
}

Shader *Get(ShaderFile *file, const String8 &name) { return file->get(name); }
ShaderParam *Param(const Char8 *name) { return GetShaderParam(name); }

// The display's ambient light and range into the newly bound parameters.
void ApplyAmbient(MainShaderClass &m) {
  // The night shade fills only the headroom that the brightest ambient channel leaves. Ambient
  // (0.2, 0.3, 0.5) gives k = 0.5, so a night shade of (0.1, 0.1, 0.4) combines to (0.25, 0.35,
  // 0.7). An ambient channel above 1 makes k negative, and the night shade is then subtracted
  // before Sat.
  const Vec &a = D.ambientColor, &n = D.nightShadeColor;
  Flt k = 1 - Max(a.x, Max(a.y, a.z));
  Vec ns(Sat(a.x + k * n.x), Sat(a.y + k * n.y), Sat(a.z + k * n.z));
  m.AmbColor->set(a);
  m.NightShadeColor->set(n);
  m.AmbNSColor->set(ns);
  m.AmbientRange_2->set(D.ambientRange / 2);
  // The range is a divisor and must not be zero. A range of 4 stores 2 as the half and 0.0625 as
  // the inverse square.
  Flt inv = 1 / D.ambientRange;
  m.AmbientRangeInvSqr->set(inv * inv);
}

}  // namespace

MainShaderClass::MainShaderClass() {
  // The placeholder points into this very object, which is one reason why the class cannot be
  // copied: a copy's placeholder would write into the source's scratch block.
  placeholder.data = scratch_;
  placeholder.changed = &scratchChanged_;
  pointEarlyAtPlaceholder();
}

// Run by the constructor, and again by del() once the pointers have been zeroed. The header
// declares these members without an initialiser, so this list is their only starting value. A
// parameter added there without "= nullptr" must be added here too, or it starts indeterminate.
void MainShaderClass::pointEarlyAtPlaceholder() {
  ShaderParam **early[] = {&Coords,          &Viewport,      &DepthWeightScale,   &CamAngVel,       &ObjVel,
                           &ViewMatrix,      &CamMatrix,     &ProjMatrix,         &Color[0],        &Color[1],
                           &BehindBias,      &FontDepth,     &GrassRangeMulAdd,   &BendFactor,      &AmbientRange_2,
                           &AmbientRangeInvSqr, &AmbientContrast, &AmbientMin,    &AmbColor,        &AmbNSColor,
                           &NightShadeColor, &HdrBrightness, &HdrExp,             &HdrMaxDark,      &HdrMaxBright,
                           &HdrWeight,       &TesselationDensity, &SkyFracMulAdd, &SkyDnsMulAdd,    &SkyDnsExp,
                           &SkyHorExp,       &SkyBoxBlend,   &SkyHorCol,          &SkySkyCol,       &SkyStarOrn,
                           &SkySunHighlight, &SkySunPos,     &ShdJitter,          &SMAAThreshold};
  for (ShaderParam **p : early) *p = &placeholder;
}

// Sky techniques have no member array; each call builds the name and looks it up in "Main", so
// create() must have run. For example getSky(0, 1, 0, 2, 0, 1, 0, 0) asks for "Sky01020100".
Shader *MainShaderClass::getSky(Int a, Bool b, Bool c, Int d, Bool e, Bool f, Bool g, Bool h) {
  return Get(main, Name("Sky", {a, b, c, d, e, f, g, h}));
}

void MainShaderClass::linkShadowMaps() {
  // Empty slots until the renderer has made its atlases.
  auto map = [](RenderTarget &t) -> Image * { return t.is() ? &t : nullptr; };
  // The slots are null before create() and after del(), so the tests let this run at either time.
  // A slot keeps the address of the renderer's own target, not a copy, and must be linked again
  // when an atlas comes into being or goes away.
  if (ShdMap) ShdMap->image = map(Renderer.shadowAtlas);
  if (ShdMap1) ShdMap1->image = map(Renderer.cloudShadowAtlas);
}

void MainShaderClass::create() {
  if (LogStartup) WriteLogLine(u"MainShaderClass.create");
  Int sm = D.featureClass;
  // The folder has to be set before the first acquire, because shader file names are appended to
  // it.
  path = sm < 5 ? u"Shader\\GL\\" : u"Shader\\4\\";
  main = ShaderFiles.acquire(u"Main");
  if (!main) Exit(u"Can't load the Main Shader");
  ShaderFile *f = main;
  // T is for techniques the set cannot do without; it shares get() with getSky(), where a missing
  // name is fatal. Opt goes through find() instead, for techniques that some shader files may
  // lack, so code that uses those members has to allow for null.
  auto T = [f](const String8 &n) { return Get(f, n); };
  auto Opt = [f](const String8 &n) { return f->find(n); };

  // Images.
  ShaderImage **images[] = {&Img,   &Img1,   &Img2,   &Img3,  &ImgMS, &ImgMS1,  &ImgX,    &ImgX1,   &ImgX2,
                            &ImgX3, &ImgXMS, &ImgXF,  &ImgXF1, &ImgXY, &Cub,    &Cub1,    &Vol,     &VolXY,
                            &VolXY1, &Depth, &DepthMS, &ShdMap, &ShdMap1, &Col, &Col1,    &Col2,    &Col3,
                            &Nrm,   &Nrm1,   &Nrm2,   &Nrm3,  &Det,   &Det1,   &Det2,    &Det3,    &Mac,
                            &Mac1,  &Mac2,   &Mac3,   &Rfl,   &Rfl1,  &Rfl2,   &Rfl3,    &Lum};
  // Paired by position with the list above. The assertion checks only the number of names, not
  // their order, so two swapped entries would compile and silently bind each slot to the other's
  // image. A new image needs an entry at the same place in both lists and a higher count in the
  // assertion and the loop.
  static const Char8 *const image_names[] = {
      "Img",  "Img1", "Img2", "Img3", "ImgMS", "ImgMS1", "ImgX", "ImgX1", "ImgX2", "ImgX3", "ImgXMS",
      "ImgXF", "ImgXF1", "ImgXY", "Cub", "Cub1", "Vol", "VolXY", "VolXY1", "Depth", "DepthMS", "ShdMap",
      "ShdMap1", "Col", "Col1", "Col2", "Col3", "Nrm", "Nrm1", "Nrm2", "Nrm3", "Det", "Det1", "Det2",
      "Det3", "Mac", "Mac1", "Mac2", "Mac3", "Rfl", "Rfl1", "Rfl2", "Rfl3", "Lum"};
  static_assert(sizeof(image_names) / sizeof(image_names[0]) == 44);
  for (Int i = 0; i < 44; ++i) *images[i] = ShaderImages.getOrCreate(String8(image_names[i]));
  // The slot takes the address of the global pointer, not its present value, so a sampler state
  // created or replaced later is picked up without touching the slot.
  ShdMap->sampler = &SamplerLinearClamp;
  ShdMap1->sampler = &SamplerLinearClamp;

  // 1. The common parameters.
  ImgSize = Param("ImgSize");
  ImgClamp = Param("ImgClamp");
  RTSize = Param("RTSize");
  Coords = Param("Coords");
  Viewport = Param("Viewport");
  DepthWeightScale = Param("DepthWeightScale");
  CamAngVel = Param("CamAngVel");
  ObjVel = Param("ObjVel");
  ViewMatrix = Param("ViewMatrix");
  CamMatrix = Param("CamMatrix");
  ProjMatrix = Param("ProjMatrix");
  FurVel = Param("FurVel");
  ClipPlane = Param("ClipPlane");
  Highlight = Param("Highlight");
  Material = Param("Material");
  // These names end in a bare digit, "MultiMaterial0" to "MultiMaterial3", while the Color pair
  // below is looked up with brackets. The temporary string lives until the end of the statement,
  // long enough for the lookup.
  for (Int i = 0; i < 4; ++i) MultiMaterial[i] = Param(Name("MultiMaterial", {i})());
  LightDir = Param("LightDir");
  LightPoint = Param("LightPoint");
  LightLinear = Param("LightLinear");
  LightCone = Param("LightCone");
  Step = Param("Step");
  Color[0] = Param("Color[0]");
  Color[1] = Param("Color[1]");
  BehindBias = Param("BehindBias");
  VtxSkinning = Param("VtxSkinning");
  VtxHeightmap = Param("VtxHeightmap");
  LightMapScale = Param("LightMapScale");
  GrassRangeMulAdd = Param("GrassRangeMulAdd");
  BendFactor = Param("BendFactor");
  NightShadeColor = Param("NightShadeColor");
  AmbColor = Param("AmbColor");
  AmbNSColor = Param("AmbNSColor");
  AmbMaterial = Param("AmbMaterial");
  (AmbientContrast = Param("AmbientContrast"))->set(D.ambientContrast);
  (AmbientMin = Param("AmbientMin"))->set(D.ambientMin);
  AmbientRange_2 = Param("AmbientRange_2");
  AmbientRangeInvSqr = Param("AmbientRangeInvSqr");
  // Must follow the lookups of the ambient colours and both range parameters. Any earlier and the
  // values would go to the placeholder, whose contents are not carried over to the real
  // parameters.
  ApplyAmbient(*this);
  (HdrBrightness = Param("HdrBrightness"))->set(D.hdrBrightness);
  (HdrExp = Param("HdrExp"))->set(D.hdrExp);
  (HdrMaxDark = Param("HdrMaxDark"))->set(D.hdrMaxDark);
  (HdrMaxBright = Param("HdrMaxBright"))->set(D.hdrMaxBright);
  (HdrWeight = Param("HdrWeight"))->set(D.hdrWeight * 0.25f);
  (TesselationDensity = Param("TesselationDensity"))->set(D.tesselationDensity);

  // 2. Drawing in 2D and 3D.
  Draw2DFlat = T("Draw2DFlat");
  Draw3DFlat = T("Draw3DFlat");
  Draw2DCol = T("Draw2DCol");
  Draw3DCol = T("Draw3DCol");
  Draw2DTex = T("Draw2DTex");
  Draw2DTexC = T("Draw2DTexC");
  Draw2DTexCol = T("Draw2DTexCol");
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) Draw2DDepthTex[a][b] = T(Name("Draw2DDepthTex", {a, b}));
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b)
      for (Int c = 0; c < 2; ++c) Draw3DTex[a][b][c] = T(Name("Draw3DTex", {a, b, c}));
  PaletteDraw = T("PaletteDraw");
  Simple = T("Simple");
  DrawX = T("DrawX");
  DrawXG = T("DrawXG");
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) DrawXC[a][b] = T(Name("DrawXC", {a, b}));
  DrawMask = T("DrawMask");
  DrawTexPoint = Opt("DrawTexPoint");
  DrawTexPointC = Opt("DrawTexPointC");
  for (Int a = 0; a < 2; ++a) DrawTexCubicFast[a] = T(Name("DrawTexCubicFast", {a}));
  for (Int a = 0; a < 2; ++a) DrawTexCubicFastF[a] = Opt(Name("DrawTexCubicFastF", {a}));
  for (Int a = 0; a < 2; ++a) DrawTexCubicFastFRGB[a] = Opt(Name("DrawTexCubicFastFRGB", {a}));
  // The first entry stands for all six, which are filled together. If they are already present
  // they are kept; del() clears them, so the next create() looks them up again.
  if (!DrawTexCubic[0]) {
    for (Int a = 0; a < 2; ++a) DrawTexCubic[a] = T(Name("DrawTexCubic", {a}));
    for (Int a = 0; a < 2; ++a) DrawTexCubicF[a] = T(Name("DrawTexCubicF", {a}));
    for (Int a = 0; a < 2; ++a) DrawTexCubicFRGB[a] = T(Name("DrawTexCubicFRGB", {a}));
  }

  // 3. Fonts.
  FontShadow = Param("FontShadow");
  FontLum = Param("FontLum");
  FontContrast = Param("FontContrast");
  FontShade = Param("FontShade");
  FontDepth = Param("FontDepth");
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) Font[a][b] = T(Name("Font", {a, b}));
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) FontSP[a][b] = T(Name("FontSP", {a, b}));

  // 4. Copies.
  Dither = T("Dither");
  SetCol = T("SetCol");
  Draw = T("Draw");
  DrawC = T("DrawC");
  DrawG = T("DrawG");
  DrawCG = T("DrawCG");
  DrawA = T("DrawA");
  DrawDown = Opt("DrawDown");
  // Below feature class 5 these stay null, and DrawMsM below stays null up to and including class
  // 5. Code that draws with them must check the class or the pointer.
  if (sm > 4) {
    DrawMs1 = T("DrawMs1");
    DrawMsN = T("DrawMsN");
  }
  if (sm > 5) DrawMsM = T("DrawMsM");

  // 5. Bloom, blurs, depth and combining.
  BloomParams = Param("BloomParams");
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b)
      for (Int c = 0; c < 2; ++c)
        for (Int d = 0; d < 2; ++d)
          for (Int e = 0; e < 2; ++e) BloomDS[a][b][c][d][e] = T(Name("BloomDS", {a, b, c, d, e}));
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) Bloom[a][b] = T(Name("Bloom", {a, b}));
  BlurX6 = T("BlurX6");
  BlurY6 = T("BlurY6");
  BlurX4 = T("BlurX4");
  BlurY4 = T("BlurY4");
  // The number of leading-digit variants for both LinearizeDepth and the sky: class 4 gives 1,
  // class 5 gives 2, class 6 and up gives 3. LinearizeDepth entries from k on stay null.
  Int k = sm >= 6 ? 3 : sm == 5 ? 2 : 1;
  for (Int m = 0; m < k; ++m)
    for (Int a = 0; a < 2; ++a) LinearizeDepth[m][a] = T(Name("LinearizeDepth", {m, a}));
  SetDepth = T("SetDepth");
  if (sm > 4) {
    ResolveDepth = T("ResolveDepth");
    DetectMSCol = T("DetectMSCol");
  }
  Combine[0] = T("Combine0");
  Combine[1] = T("Combine1");
  if (sm > 4) Combine[2] = T("Combine2");
  CombineSSAlpha = T("CombineSSAlpha");

  // 6. The sky.
  Sun = Param("Sun");
  SkyDnsExp = Param("SkyDnsExp");
  SkyHorExp = Param("SkyHorExp");
  SkyBoxBlend = Param("SkyBoxBlend");
  SkyHorCol = Param("SkyHorCol");
  SkySkyCol = Param("SkySkyCol");
  SkyStarOrn = Param("SkyStarOrn");
  SkyFracMulAdd = Param("SkyFracMulAdd");
  SkyDnsMulAdd = Param("SkyDnsMulAdd");
  SkySunHighlight = Param("SkySunHighlight");
  SkySunPos = Param("SkySunPos");
  // The results are dropped on purpose: each combination is looked up now, so a missing one stops
  // the program here and not in the middle of drawing. Each pair of f and h asks for 6 + 10k
  // names, so 64 in all for k = 1 and 144 for k = 3.
  for (Int f = 0; f < 2; ++f)
    for (Int h = 0; h < 2; ++h) {
      // Only some digit combinations are requested: when b is 1, a and c are 0, and when d is 1 or
      // 2, c, e and g are 0. A caller of getSky() that strays outside them asks for a name not
      // checked here.
      for (Int d = 1; d <= 2; ++d) getSky(0, 1, 0, d, 0, f, 0, h);
      for (Int e = 0; e < 2; ++e)
        for (Int g = 0; g < 2; ++g) getSky(0, 1, 0, 0, e, f, g, h);
      for (Int m = 0; m < k; ++m) {
        for (Int d = 1; d <= 2; ++d) getSky(m, 0, 0, d, 0, f, 0, h);
        for (Int c = 0; c < 2; ++c)
          for (Int e = 0; e < 2; ++e)
            for (Int g = 0; g < 2; ++g) getSky(m, 0, c, 0, e, f, g, h);
      }
    }

  // 7. Sun rays.
  for (Int a = 0; a < 2; ++a) SunRaysMask[a] = T(Name("SunRaysMask", {a}));
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b)
      for (Int c = 0; c < 2; ++c)
        for (Int d = 0; d < 2; ++d) SunRays[a][b][c][d] = T(Name("SunRays", {a, b, c, d}));

  // 8. Shadows.
  for (Int i = 5; i >= 0; --i) ShdStep[i] = Param((Name("ShdStep[", {i}) + "]")());
  ShdJitter = Param("ShdJitter");
  ShdRange = Param("ShdRange");
  ShdRangeMulAdd = Param("ShdRangeMulAdd");
  ShdOpacity = Param("ShdOpacity");
  ShdMatrix = Param("ShdMatrix");
  // The closing bracket is added after the digit, so the names run from "ShdMatrix4[5]" down to
  // "ShdMatrix4[0]", as they do for ShdStep above.
  for (Int i = 5; i >= 0; --i) ShdMatrix4[i] = Param((Name("ShdMatrix4[", {i}) + "]")());

  // 9. Shadow blurs.
  static const Int blur_ranges[4] = {4, 6, 8, 12};
  for (Int a = 0; a < 2; ++a) {
    // The second index is a position in blur_ranges, not the range itself, and the middle digit is
    // fixed at 0: ShdBlur[1][3] is "ShdBlur1012".
    for (Int r = 0; r < 4; ++r) ShdBlur[a][r] = T(Name("ShdBlur", {a, 0, blur_ranges[r]}));
    ShdBlurX[a] = T(Name("ShdBlurX", {a, 0, 2}));
    ShdBlurY[a] = T(Name("ShdBlurY", {a, 0, 2}));
  }

  // 10. Shadows and lights of the deferred path.
  if (!D.cannotMultisample()) {
    // Everything in this block stays null on a display that cannot multisample, so the deferred
    // path must not be taken there.
    ClearDeferred = T("ClearDeferred");
    Int ms = sm > 5 ? 2 : 1;
    // The name counts n from 1 but the array from 0: "ShdDir061" is stored in ShdDir[0][5][1]. The
    // entries with m = 1 exist only from class 6 on.
    for (Int m = 0; m < ms; ++m)
      for (Int n = 1; n <= 6; ++n)
        for (Int a = 0; a < 2; ++a) ShdDir[m][n - 1][a] = T(Name("ShdDir", {m, n, a}));
    for (Int m = 0; m < ms; ++m) {
      ShdPoint[m] = T(Name("ShdPoint", {m}));
      ShdCone[m] = T(Name("ShdCone", {m}));
    }
    Int os = sm >= 6 ? 2 : 1;
    for (Int o = 0; o < os; ++o)
      for (Int s = 0; s < 2; ++s)
        for (Int q = 0; q < 2; ++q) {
          // With o = 0 the two passes give t = 0 and t = 1. With o = 1 both give t = 0, so the
          // second pass stores the same names again and the [s][1][1] entries stay null in all
          // four light families.
          Int t = q == 1 && o == 0 ? 1 : 0;
          DrawLightDir[s][o][t] = T(Name("DrawLightDir", {s, o, t}));
          // The last digit of the point, linear and cone names is fixed at 0 and has no array
          // index. DrawLightCone[1][0][1][1], for example, is "DrawLightCone10110".
          DrawLightPoint[s][o][t] = T(Name("DrawLightPoint", {s, o, t, 0}));
          DrawLightLinear[s][o][t] = T(Name("DrawLightLinear", {s, o, t, 0}));
          for (Int u = 0; u < 2; ++u) DrawLightCone[s][o][t][u] = T(Name("DrawLightCone", {s, o, t, u, 0}));
        }
    // Class 5 gets a single variant here, unlike k above, which is already 2 for that class.
    Int ns = sm < 6 ? 1 : 3;
    for (Int n = 0; n < ns; ++n)
      for (Int a = 0; a < 2; ++a)
        for (Int b = 0; b < 2; ++b)
          for (Int c = 0; c < 2; ++c)
            for (Int d = 0; d < 2; ++d) ApplyLight[n][a][b][c][d] = T(Name("ApplyLight", {n, a, b, c, d}));
  }

  // 11. Particles.
  ParticleFrames = Param("ParticleFrames");
  // The fourth digit of the name is fixed at 1 and is not an index: Particle[0][1][2][0] is
  // "Particle01210". "Particle00000" has a 0 in that place, so it falls outside the array and has
  // a member of its own.
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b)
      for (Int n = 0; n < 3; ++n)
        for (Int c = 0; c < 2; ++c) Particle[a][b][n][c] = T(Name("Particle", {a, b, n, 1, c}));
  Particle00000 = T("Particle00000");

  // 12. Fog.
  FogColor = Param("FogColor");
  FogDensity = Param("FogDensity");
  LocalFogColor = Param("LocalFogColor");
  LocalFogDensity = Param("LocalFogDensity");
  LocalFogInside = Param("LocalFogInside");
  Fog[0] = T("Fog0");
  if (sm > 4) Fog[1] = T("Fog1");
  if (sm > 5) Fog[2] = T("Fog2");

  // 13. Overlays.
  OverlayParams = Param("OverlayParams");

  // Needs the ShdMap and ShdMap1 slots bound above. It covers a renderer whose atlases already
  // exist; otherwise both slots are left empty until the next call.
  linkShadowMaps();
}

void MainShaderClass::del() {
  // The file belongs to the registry and is freed with the others below, so only the pointer is
  // dropped here.
  main = nullptr;
  path.free();  // no block of the display outlives its shut-down
  // The technique sets point into the files about to go.
  TechniqueFilesForget();
  // Comes after the technique sets have let go of their pointers; the other way round they would
  // briefly refer to freed files.
  ShaderFiles.freeAll();
  ForgetMatrixBuffers();
  ShaderParams.freeAll();
  ShaderBuffers.freeAll();
  ShaderImages.freeAll();
  ReleaseSamplerStates();
  ResetShaderCaches();
  // Nothing may write through pointers into the emptied registries: the set goes back to how
  // static initialisation left it.
  auto clear = [](void *from, void *to) { std::memset(from, 0, size_t(static_cast<Byte *>(to) - static_cast<Byte *>(from))); };
  // The three clears rely on the declaration order in the header: each wipes every byte from its
  // first member to its last. Only pointers may be declared inside these spans, and a pointer
  // declared outside them would survive as a dangling one. The placeholder lies between the first
  // two spans and so keeps its scratch addresses.
  clear(&Img, &Lum + 1);
  clear(&ImgSize, &SMAAThreshold + 1);
  clear(&Draw2DFlat, &SMAA + 1);
  // Must come after the clears, which have just nulled the early parameters too. Without it, a
  // write between this shut-down and the next create() would go through null.
  pointEarlyAtPlaceholder();
}

// Effect sets -------------------------------------------------------------------------------------
namespace {
ShaderFile *Acquire(const Char *name) { return ShaderFiles.acquire(name); }
}  // namespace

DofShaders::DofShaders() {
  // Entry i serves range i + 2, so the table covers 2 to 12 in rising order, as the search in
  // getBlur() requires.
  for (Int i = 0; i < 11; ++i) blurs[i] = Blur{i + 2, nullptr, nullptr};
}

void DofShaders::load() {
  // A second call returns at once. If the file cannot be acquired, the pointer stays null along
  // with the members below, and the next call tries again. The other effect sets start the same
  // way.
  if (file || !(file = Acquire(u"Depth of Field"))) return;
  DofParams = Param("DofParams");
  // Becomes the last digit of the DofDS names and has no array index: on class 6, DofDS[1][0][1]
  // is "DofDS1011".
  Int digit = D.featureClass >= 6 ? 1 : 0;
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b)
      for (Int c = 0; c < 2; ++c) DofDS[a][b][c] = Get(file, Name("DofDS", {a, b, c, digit}));
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) Dof[a][b] = Get(file, Name("Dof", {a, b}));
}

DofShaders::Blur *DofShaders::getBlur(Int range) {
  // Starting from the last entry gives the fallback for large requests: range 1 gets the entry for
  // 2, range 7 its own, and range 20 the one for 12.
  Blur *b = &blurs[10];
  for (Blur &e : blurs)
    if (e.range >= range) {
      b = &e;
      break;
    }
  // x and y are made together, so testing x covers both. Before load() has succeeded the entry is
  // still returned, but with null techniques.
  if (file && !b->x) {
    b->x = Get(file, Name("DofBlurX", {b->range}));
    b->y = Get(file, Name("DofBlurY", {b->range}));
  }
  return b;
}

void HdrShaders::load() {
  if (file || !(file = Acquire(u"Hdr"))) return;
  HdrDS[0] = Get(file, "HdrDS0");
  HdrDS[1] = Get(file, "HdrDS1");
  HdrUpdate = Get(file, "HdrUpdate");
  Hdr[0] = Get(file, "Hdr0");
  Hdr[1] = Get(file, "Hdr1");
}

MotionBlurShaders::MotionBlurShaders() {
  // Must stay in rising order, because getDilate() takes the first entry that is large enough, and
  // must keep nine values to match the header's array.
  static const Int ranges[9] = {1, 2, 4, 6, 8, 12, 16, 24, 32};
  for (Int i = 0; i < 9; ++i) dilates[i] = DilateEntry{ranges[i], {nullptr, nullptr}, {nullptr, nullptr}};
}

void MotionBlurShaders::load() {
  if (file || !(file = Acquire(u"Motion Blur"))) return;
  MotionUVMulAdd = Param("MotionUVMulAdd");
  MotionVelScaleLimit = Param("MotionVelScaleLimit");
  MotionPixelSize = Param("MotionPixelSize");
  Explosion = Get(file, "Explosion");
  ClearSkyVel = Get(file, "ClearSkyVel");
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) Convert[a][b] = Get(file, Name("Convert", {a, b}));
  Dilate = Get(file, "Dilate");
  for (Int a = 0; a < 2; ++a) SetDirs[a] = Get(file, Name("SetDirs", {a}));
  for (Int a = 0; a < 2; ++a) Blur[a] = Get(file, Name("Blur", {a}));
}

MotionBlurShaders::DilateEntry *MotionBlurShaders::getDilate(Int range, Bool variant) {
  // The caller has to handle this null; larger ranges always yield an entry.
  if (range < 1) return nullptr;
  // As in getBlur(), the last entry catches what is too large: a range of 10 is served by 12, and
  // 100 by 32.
  DilateEntry *d = &dilates[8];
  for (DilateEntry &e : dilates)
    if (e.range >= range) {
      d = &e;
      break;
    }
  // Each variant is made separately on its first request. The variant comes before the range in
  // the name, so variant 1 at range 12 is "DilateX112" and "DilateY112".
  if (file && !d->x[variant]) {
    d->x[variant] = Get(file, Name("DilateX", {variant, d->range}));
    d->y[variant] = Get(file, Name("DilateY", {variant, d->range}));
  }
  return d;
}

void VolCloudShaders::load() {
  if (file || !(file = Acquire(u"Volumetric Clouds"))) return;
  Cloud = Param("Cloud");
  CloudMap = Param("CloudMap");
  Clouds = Get(file, "Clouds");
  CloudsMap = Get(file, "CloudsMap");
  for (Int a = 0; a < 2; ++a) CloudsDraw[a] = Get(file, Name("CloudsDraw", {a}));
}

void VolLightShaders::load() {
  if (file || !(file = Acquire(u"Volumetric Lights"))) return;
  // The names count from 1 and the array from 0, so "VolDir60" is stored in VolDir[5][0].
  for (Int n = 1; n <= 6; ++n)
    for (Int a = 0; a < 2; ++a) VolDir[n - 1][a] = Get(file, Name("VolDir", {n, a}));
  VolPoint = Get(file, "VolPoint");
  VolLinear = Get(file, "VolLinear");
  VolCone = Get(file, "VolCone");
  Volumetric[0] = Get(file, "Volumetric0");
  Volumetric[1] = Get(file, "Volumetric1");
}

void WaterShaders::load() {
  if (file || !(file = Acquire(u"Water"))) return;
  struct Named {
    const Char8 *name;
    Body *body;
  };
  // The table holds pointers to the set's own members, so the lookups fill Lake, River and Ocean
  // directly. Each body takes 2 plain and 28 lit techniques, 90 for the three.
  for (const Named &w : {Named{"Lake", &Lake}, Named{"River", &River}, Named{"Ocean", &Ocean}}) {
    for (Int a = 0; a < 2; ++a) w.body->plain[a] = Get(file, Name(w.name, {0, 0, 0, a}));
    // The leading 1 marks the lit names and is not an index: Lake.lit[6][1][0] is "Lake1610",
    // while Lake.plain[1] is "Lake0001".
    for (Int n = 0; n < 7; ++n)
      for (Int a = 0; a < 2; ++a)
        for (Int b = 0; b < 2; ++b) w.body->lit[n][a][b] = Get(file, Name(w.name, {1, n, a, b}));
  }
  for (Int a = 0; a < 2; ++a)
    for (Int b = 0; b < 2; ++b) Apply[a][b] = Get(file, Name("Apply", {a, b}));
  for (Int a = 0; a < 2; ++a) Under[a] = Get(file, Name("Under", {a}));
}

// Returns the pointer held at the moment of the call. del() releases the sampler states, so a
// result must not be kept across a display shut-down. An id without a case also gives null, just
// like a state not yet created.
Platform::GpuState *SamplerFor(SAMPLER_ID id) {
  switch (id) {
    case SAMPLER_POINT: return SamplerPoint;
    case SAMPLER_LINEAR_CLAMP: return SamplerLinearClamp;
    case SAMPLER_LINEAR_WRAP: return SamplerLinearWrap;
    case SAMPLER_SHADOW: return SamplerShadow;
    case SAMPLER_LINEAR_CLAMP_BIAS: return SamplerLinearClampBias;
    case SAMPLER_LINEAR_WRAP_VW: return SamplerLinearWrapVW;
    case SAMPLER_MATERIAL_3D: return SamplerDefault;
    default: return nullptr;
  }
}

// Installation ------------------------------------------------------------------------------------

void ShadersInstall() {
  // Only stores the function; the colour tables are not built until start-up runs the hook, so
  // this has to be called before then.
  StartupServices.colorTables = InitSRGB;
}
}  // namespace Ko
