// The display's rendering options: clamped setters, what each does when its value changes, the
// queries the renderer asks, and the options applied once the device exists.
#include <cmath>

#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader_main.h"

namespace Ko {
namespace {
// Differences up to this size count as zero in the tests for active effects.
constexpr Flt kEps = 1.0f / 2048;  // 2^-11

// Compares as Int before narrowing: 300 with a limit of 16 gives 16, where a plain cast to Byte
// would give 44.
Byte ClampByte(Int v, Int hi) { return Byte(v < 0 ? 0 : v > hi ? hi : v); }
// Written as `v > 0` so that NaN also becomes 0.
Flt NonNegative(Flt v) { return v > 0 ? v : 0; }
Vec NonNegative(const Vec &v) { return Vec(NonNegative(v.x), NonNegative(v.y), NonNegative(v.z)); }
Flt Largest(const Vec &v) { return Max(v.x, Max(v.y, v.z)); }
Flt Wrap2Pi(Flt a) {
  constexpr Flt kTwoPi = 6.2831853f;
  // fmod keeps the sign of its argument, so a negative angle needs one more turn: -1 becomes about
  // 5.283.
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}
// Null when the main shader file isn't loaded, as well as when the name isn't in it. Callers store
// the result either way.
Shader *FindMain(const Char8 *name) { return MainShaders.main ? MainShaders.main->find(name) : nullptr; }
// The material sampler again, once the sampler states exist.
void MaterialSamplerUpdate() {
  if (SamplerDefault) UpdateDefaultSampler();
}
}  // namespace

// Density ---------------------------------------------------------------------------------------
Byte Display::DensityByte(Flt scale) {
  // The byte holds the scale in 1/128 steps, less one: scale 1 gives 127, 0.5 gives 63, and 2 or
  // more gives 255. The smallest value, 0, still means 1/128, so the density is never zero.
  Int a = Int(scale * 128 + 0.5f);
  return a >= 256 ? 255 : a >= 2 ? Byte(a - 1) : 0;
}

void Display::renderDensity() {
  auto compute = [this] {
    for (Int i = 0; i < 2; ++i) {
      Int s = i ? size.y : size.x;
      // Long keeps the product from overflowing, and 64 is half of the divisor 128, for rounding.
      // A size of 1920 at density 63 gives 1920 * 64 / 128 = 960.
      Int r = Int((Long(s) * (density + 1) + 64) >> 7);
      (i ? renderSize.y : renderSize.x) = r < 1 ? 1 : r;
    }
  };
  compute();
  Int larger = size.x > size.y ? size.x : size.y;
  // Lowers the density until the larger side fits a texture, but gives up once the scale is 1 or
  // less (density below 128). The limit is known only when maxTextureSize is set.
  while (maxTextureSize > 0 && larger > 0 && Max(renderSize.x, renderSize.y) > maxTextureSize && density >= 128) {
    Byte fit = DensityByte(Flt(maxTextureSize) / larger);
    // Each pass drops at least one step, or rounding could loop for good. With a limit of 4096 and
    // a size of 3840 at density 255, the fit is 136, which still renders 4110 pixels. The next fit
    // is 136 again, so the density goes to 135 and 4080 pixels.
    density = fit < density - 1 ? fit : Byte(density - 1);
    compute();
  }
}

// True means the request differed from the stored byte. renderDensity() may then have stored a
// lower one.
Bool Display::setDensityByte(Byte value) {
  if (value == density) return false;
  density = value;
  renderDensity();
  return true;
}

void Display::setDensity(Flt scale) {
  // Idle pooled targets are dropped because the render size they were made for has changed.
  if (setDensityByte(DensityByte(scale))) RenderTargetPoolDropIdle();
}

void Display::setSamples(Int count) {
  if (count < 1) count = 1;
  if (count > 16) count = 16;
  // Two outcomes only: 1 sample or 4, so a request for 2 or 8 becomes 4. The feature class can't
  // be tested before the device exists, and 4 is then accepted as asked.
  Byte s = count == 1 || (created() && featureClass < 6) ? 1 : 4;
  if (s == samples) return;
  samples = s;
  RenderTargetPoolDropIdle();
}

// Textures and techniques -------------------------------------------------------------------------
void Display::setTextureMinLod(Int level) {
  Byte v = ClampByte(level, 16);
  if (v == textureMinLod) return;
  textureMinLod = v;
  // Before creation the value is just kept; optionsApply() updates the sampler later.
  if (created()) MaterialSamplerUpdate();
}

void Display::setBumpMode(Int mode) {
  Byte v = ClampByte(mode, 3);
  if (v == bumpMode) return;
  bumpMode = v;
  // The hooks may not be installed yet, so each is tested before the call.
  if (Renderer.reselectTechniques) Renderer.reselectTechniques();
  if (Renderer.shaderChanged) Renderer.shaderChanged();
}

namespace {
// The resources of an edge-softening mode, each loaded once.
void LoadEdgeSoften(Display &d) {
  // Called both from the setter and from optionsApply(), so a mode chosen before the device exists
  // is loaded once it does.
  if (!d.created() || !MainShaders.main) return;
  if (d.edgeSoften == 1 && !d.fxaaFile) {
    d.fxaaFile = ShaderFiles.acquire(u"FXAA");
    if (d.fxaaFile && (d.fxaa[0] = d.fxaaFile->find("FXAA0"))) d.fxaa[1] = d.fxaaFile->find("FXAA1");
  }
  if (d.edgeSoften == 2 && !d.smaaLoaded) {
    // Set before the attempt, so a failed load isn't repeated on later calls. optionsRelease()
    // clears it.
    d.smaaLoaded = true;
    if ((MainShaders.SMAAThreshold = FindShaderParam("SMAAThreshold"))) MainShaders.SMAAThreshold->set(d.smaaThreshold);
    // The chain stops at the first shader not found, and the images are then not requested at all.
    Bool all = (MainShaders.SMAAEdge[0] = FindMain("SMAAEdge0")) && (MainShaders.SMAAEdge[1] = FindMain("SMAAEdge1")) &&
               (MainShaders.SMAABlend = FindMain("SMAABlend")) && (MainShaders.SMAA = FindMain("SMAA"));
    if (all && (d.smaaArea = Images.acquire(u"Img/SMAA Area.img"))) d.smaaSearch = Images.acquire(u"Img/SMAA Search.img");
    if (!all || !d.smaaArea) {
      if (d.smaaArea) Images.releaseRef(d.smaaArea);
      if (d.smaaSearch) Images.releaseRef(d.smaaSearch);
      // After a failure both pointers are null, so optionsRelease() won't release them a second
      // time.
      d.smaaArea = d.smaaSearch = nullptr;
    }
  }
}

void LoadEdgeDetect(Display &d) {
  if (!d.created() || !d.edgeDetect) return;
  // Shaders already found are kept; one that was missing is looked up again on the next call.
  if (!MainShaders.EdgeDetect) MainShaders.EdgeDetect = FindMain("EdgeDetect");
  if (!MainShaders.EdgeDetectApply) MainShaders.EdgeDetectApply = FindMain("EdgeDetectApply");
}

void LoadBloomMaximum(Display &d) {
  if (!d.created() || !d.bloomMaximum) return;
  if (!MainShaders.MaxX) MainShaders.MaxX = FindMain("MaxX");
  if (!MainShaders.MaxY) MainShaders.MaxY = FindMain("MaxY");
}
}  // namespace

void Display::setEdgeSoften(Int mode) {
  Byte v = ClampByte(mode, 2);
  if (v == edgeSoften) return;
  edgeSoften = v;
  LoadEdgeSoften(*this);
}

void Display::setEdgeDetect(Int mode) {
  Byte v = ClampByte(mode, 2);
  if (v == edgeDetect) return;
  edgeDetect = v;
  LoadEdgeDetect(*this);
}

void Display::setBloomMaximum(Bool on) {
  if (on == bloomMaximum) return;
  bloomMaximum = on;
  LoadBloomMaximum(*this);
}

// Shadows -----------------------------------------------------------------------------------------
void Display::setShadowMode(Int on) { shadowMode = ClampByte(on, 1); }

void Display::setShadowMapSize(Int pixels) {
  if (pixels < 0) pixels = 0;
  if (pixels == shadowMapSize) return;
  shadowMapSize = pixels;
  // The targets have the map's size, so they are made anew when it changes.
  if (created() && Renderer.shadowTargetsCreate) Renderer.shadowTargetsCreate();
}

void Display::setShadowSoft(Int level) { shadowSoft = ClampByte(level, 5); }

void Display::setShadowJitter(Bool on) {
  if (on == shadowJitter) return;
  shadowJitter = on;
  shadowJitterParam();
}

// Sends one texel of the shadow map in x and y, then minus half a texel, which centres the jitter.
// A 1024 by 1024 map gives about 0.00098 and -0.00049. The values depend on the map's size, so
// this has to run again when that changes.
void Display::shadowJitterParam() {
  Flt j = shadowJitter ? 1.0f : 0.0f;
  RenderTarget *map = Renderer.shadowMap;
  Flt w = map ? Flt(map->hwSize.x) : 0, h = map ? Flt(map->hwSize.y) : 0;
  // Without a shadow map there is nothing to jitter over.
  if (w <= 0 || h <= 0) w = h = 0;
  Vec4 v = w > 0 ? Vec4(j / w, j / h, -j / (2 * w), -j / (2 * h)) : Vec4(0, 0, 0, 0);
  if (MainShaders.ShdJitter) MainShaders.ShdJitter->set(v);
}

Byte Display::shadowSplitsUsed() const {
  // In this stereo mode an odd number of splits is rounded up to an even one: 1 becomes 2 and 3
  // becomes 4, while 2 stays.
  if (Renderer.stereo == 1 && (shadowSplits & 1)) return Byte(shadowSplits + 1);
  return shadowSplits;
}

Bool Display::shadowMapExists() const { return Renderer.shadowMap && Renderer.shadowMap->is(); }

// Ambient light -----------------------------------------------------------------------------------
void Display::setAmbientMode(Int level) { ambientMode = ClampByte(level, 4); }

void Display::ambientParams() {
  const Vec &a = ambientColor, &n = nightShadeColor;
  // The night shade fills only the room that the brightest ambient channel leaves. Ambient 0.2 and
  // night shade 0.1 give 0.2 + 0.8 * 0.1 = 0.28; with ambient at 1 the night shade adds nothing.
  Flt k = 1 - Largest(a);
  Vec ns(Sat(a.x + k * n.x), Sat(a.y + k * n.y), Sat(a.z + k * n.z));
  if (MainShaders.AmbColor) MainShaders.AmbColor->set(a);
  if (MainShaders.NightShadeColor) MainShaders.NightShadeColor->set(n);
  if (MainShaders.AmbNSColor) MainShaders.AmbNSColor->set(ns);
}

void Display::setAmbientColor(const Vec &linear) {
  // Clamped before the comparison, so two different negative colours count as the same black and
  // send nothing.
  Vec v = NonNegative(linear);
  if (v == ambientColor) return;
  ambientColor = v;
  ambientParams();
}

// Colours are stored in linear form. Negatives are removed before the conversion curve is applied.
void Display::setAmbientColorS(const Vec &srgb) { setAmbientColor(GammaToLinear(NonNegative(srgb))); }
void Display::setAmbientPower(Flt value) { setAmbientColor(Vec(value, value, value)); }

void Display::setNightShadeColorS(const Vec &srgb) {
  Vec v = GammaToLinear(NonNegative(srgb));
  if (v == nightShadeColor) return;
  nightShadeColor = v;
  ambientParams();
}

Vec Display::nightShadeColorS() const { return LinearToGamma(nightShadeColor); }

Bool Display::ambientOcclusionActive() const {
  if (!ambientMode || ambientContrast <= kEps) return false;
  // Skips the test of the light's brightness, but not those of the mode and contrast above.
  if (ambientAlways) return true;
  // Added in gamma space, where dark light that can still be seen stands out more from zero than
  // in linear space.
  return Largest(LinearToGamma(nightShadeColor) + LinearToGamma(ambientColor)) > kEps;
}

void Display::resetPersistent(Flt value) {
  // The loop below uses the targets without testing them, so they have to exist first.
  if (!Renderer.persistent[0] || !Renderer.persistent[1]) return;
  Flt v = NonNegative(value);
  SyncLocker locker(lock());
  for (RenderTarget *t : Renderer.persistent) t->clearView(Vec4(v, v, v, v));
}

// Bloom -------------------------------------------------------------------------------------------
void Display::setBloomOriginal(Flt weight) { bloomOriginal = NonNegative(weight); }
void Display::setBloomScale(Flt weight) { bloomScale = NonNegative(weight); }
void Display::setBloomCut(Flt cut) { bloomCut = NonNegative(cut); }
void Display::setBloomBlurs(Int blurs) { bloomBlurs = ClampByte(blurs, 4); }

Bool Display::bloomActive() const {
  // An original weight of 1 with a bloom scale of 0 would give back the same picture, so the pass
  // can be skipped. The cut and the blurs don't matter here.
  return bloomAllowed && !(std::fabs(bloomOriginal - 1) <= kEps && std::fabs(bloomScale) <= kEps);
}

// The post chain ---------------------------------------------------------------------------------
void Display::setMotionMode(Int mode) { motionMode = ClampByte(mode, 2); }
// The lowest quality is 1, so ClampByte(), which starts at 0, doesn't fit.
void Display::setMotionQuality(Int quality) { motionQuality = Byte(quality < 1 ? 1 : quality > 3 ? 3 : quality); }
void Display::setDofMode(Int mode) { dofMode = ClampByte(mode, 1); }
void Display::setDofQuality(Int quality) { dofQuality = ClampByte(quality, 1); }
void Display::setDofIntensity(Flt intensity) { dofIntensity = NonNegative(intensity); }
void Display::setDofFocus(Flt focus) { dofFocus = NonNegative(focus); }
void Display::setDofRange(Flt range) { dofRange = NonNegative(range); }
void Display::setUpscaleFilter(Int filter) { upscaleFilter = ClampByte(filter, 7); }
void Display::setColorPrecision(Int precision) { colorPrecision = ClampByte(precision, 3); }
void Display::setIntermediatePrecision(Int precision) { intermediatePrecision = ClampByte(precision, 3); }

// Grass -------------------------------------------------------------------------------------------
void Display::setGrassRange(Flt range) {
  Flt r = NonNegative(range);
  if (r == grassRange) return;
  grassRange = r;
  // The square is kept for grassRangeParam(), which works on squared distances and so needs no
  // square root.
  grassRange2 = r * r;
  grassRangeParam();
}

void Display::grassRangeParam() {
  Flt r2 = grassRange2, f = 0.64f * r2;
  // A multiplier and an offset for the squared distance, rising from 0 at 80% of the range (0.8 *
  // 0.8 = 0.64) to 1 at its end. Range 10 gives 1/36 and -64/36: 64 maps to 0 and 100 to 1. A
  // range below about 0.15 would divide by almost nothing, so it gets the constant 1.
  Vec2 v = r2 > f + 1.0f / 128 ? Vec2(1 / (r2 - f), -f / (r2 - f)) : Vec2(0, 1);
  if (MainShaders.GrassRangeMulAdd) MainShaders.GrassRangeMulAdd->set(v);
}

void Display::grassBend(Flt gameStep) {
  bendTime += gameStep;
  Flt t = bendTime;
  // Four phases with different speeds and offsets, so they don't move in step. Wrapping to one
  // turn leaves their sines unchanged and keeps the values sent to the shader small.
  Vec4 v(Wrap2Pi(1.6f * t + 0.1f), Wrap2Pi(1.2f * t + 0.5f), Wrap2Pi(1.4f * t + 0.7f), Wrap2Pi(1.1f * (t + 1)));
  if (MainShaders.BendFactor) MainShaders.BendFactor->set(v);
}

void Display::setRendererLevel(Int level) { rendererLevel = ClampByte(level, 2); }
void Display::setRendererMix(Flt mix) { rendererMix = mix < 0 ? 0 : mix > 1 ? 1 : mix; }

// Creation and shut-down --------------------------------------------------------------------------
void Display::optionsApply() {
  // Limited first, since the sampler update on the next line uses the result.
  if (anisotropy > maxAnisotropy) anisotropy = maxAnisotropy;
  MaterialSamplerUpdate();  // the anisotropy and the mip filter
  // These loaders did nothing while there was no device, so options set early take effect here.
  LoadBloomMaximum(*this);
  LoadEdgeSoften(*this);
  LoadEdgeDetect(*this);
  grassRangeParam();
  // Sends the stored factors again.
  lodFactors(lodFactorValue, lodMirrorFactor);
  shadowJitterParam();
  if (Renderer.cameraShaderValues) Renderer.cameraShaderValues();
}

void Display::optionsRelease() {
  if (smaaArea) Images.releaseRef(smaaArea);
  if (smaaSearch) Images.releaseRef(smaaSearch);
  smaaArea = smaaSearch = nullptr;
  // Lets LoadEdgeSoften() load everything anew for the next device.
  smaaLoaded = false;
  if (fxaaFile) ShaderFiles.releaseRef(fxaaFile);
  fxaaFile = nullptr;
  // Both shaders came from fxaaFile, so they are forgotten along with it.
  fxaa[0] = fxaa[1] = nullptr;
}
}  // namespace Ko
