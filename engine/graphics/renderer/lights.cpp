// The frame's lights and the forward path's passes per light.
#include "engine/graphics/renderer/lights.h"

#include <algorithm>
#include <cmath>

#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/virtual_reality.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
Memc<Light> Lights;
Light CurrentLight;

namespace {
constexpr Flt kWeakest = 1.0f / 2048;
template <typename T> T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
Flt Biggest(const Vec &v) { return Max(v.x, Max(v.y, v.z)); }

// Shadows only where the shadow atlas exists and the view has depth to cast along.
Bool ShadowsPossible() { return D.shadowMode && D.shadowMapExists() && !D.viewActive.ortho(); }

// Lights join only in the first prepare stage: the prepare stages of further forward lights
// must not add them again.
Light *NewLight(Byte kind) {
  // Null tells the caller that nothing was added, so it must be checked before the record is
  // filled.
  if (!Renderer.firstPass) return nullptr;
  Light &l = Lights.New();
  l = Light();
  l.kind = kind;
  return &l;
}

// Leaves out null when the ball is off the screen or this is not the first pass; the callers copy
// their own record in only when it is set. The firstPass test here also means NewLight cannot
// return null below.
void AddBall(Byte kind, Flt r, const VecD &pos, Flt shadowOpacity, const void *key, Light *&out) {
  out = nullptr;
  Rect rect;
  if (!Renderer.firstPass || !ToScreenRect(BallM(r, pos), rect)) return;
  out = NewLight(kind);
  out->rect = rect;
  out->key = key;
  // An opacity of 1/2048 or less counts as no shadow at all, and the opacity is then 0. A value
  // such as 1.5 is clamped to 1.
  out->shadow = shadowOpacity > kWeakest && ShadowsPossible();
  out->shadowOpacity = out->shadow ? Mid(shadowOpacity, 0.0f, 1.0f) : 0;
}

// Fade-in tables, used in turn: this frame's and the last one's.
struct Fade {
  Flt fade;
  const void *key;
};
// FadeCurrent picks the table written last. Keys are only compared, never followed, so an owner
// may be gone by the next frame.
Fade FadeTables[2][255];
Int FadeCount[2] = {0, 0};
Int FadeCurrent = 0;
}  // namespace

// Records -----------------------------------------------------------------------------------------
Flt LightPoint::Range(Flt power) { return std::sqrt(Max(power, 0.0f) * 512); }
Flt LightPoint::range() const { return Range(power); }

void LightDir::add(Bool shadow, const void *key) const {
  // Too dark to matter: the largest colour component decides, so a pure blue light is judged by
  // its blue alone.
  if (Biggest(color) <= kWeakest) return;
  Light *l = NewLight(LIGHT_DIR);
  if (!l) return;
  l->dir = *this;
  l->key = key;
  l->rect = D.viewRectUnits;
  l->shadow = shadow && ShadowsPossible();
  l->shadowOpacity = l->shadow ? 1 : 0;
}

void LightPoint::add(Flt shadowOpacity, const void *key) const {
  // Power scales the colour here, so a dim colour with high power still passes.
  if (Biggest(color) * power <= kWeakest) return;
  Light *l;
  AddBall(LIGHT_POINT, range(), pos, shadowOpacity, key, l);
  if (l) l->point = *this;
}

void LightLinear::add(Flt shadowOpacity, const void *key) const {
  if (Biggest(color) * range <= kWeakest) return;
  Light *l;
  AddBall(LIGHT_LINEAR, range, pos, shadowOpacity, key, l);
  if (l) l->linear = *this;
}

// Returns a reference into the record that kind selects, which lets LimitLights scale the colour
// in place. Kinds without a case of their own fall back to the directional record.
Vec &Light::color() {
  switch (kind) {
    case LIGHT_POINT: return point.color;
    case LIGHT_LINEAR: return linear.color;
    default: return dir.color;
  }
}
Flt Light::range() const {
  switch (kind) {
    case LIGHT_POINT: return point.range();
    case LIGHT_LINEAR: return linear.range;
    default: return 0;
  }
}
VecD Light::pos() const {
  switch (kind) {
    case LIGHT_POINT: return point.pos;
    case LIGHT_LINEAR: return linear.pos;
    default: return VecD();
  }
}

// The list ----------------------------------------------------------------------------------------
void LimitLights() { LimitLights(Flt(Time.step())); }

void LimitLights(Flt frameTime) {
  Int m = D.maxLights;
  // An empty list returns before the tables swap, so the fades of the last frame that had lights
  // stay as they were.
  if (!m || !Lights.count()) return;
  if (Lights.count() > m) {
    // Lower values are kept first. A directional light gets 1 minus its brightness, others their
    // squared distance plus 1, so directional lights come ahead: brightness 0.8 gives 0.2, a ball
    // 3 units away gives 10.
    auto importance = [](const Light &l) -> Dbl {
      if (l.kind == LIGHT_DIR) return 1 - Biggest(l.color());
      return Dist2(CamMatrix.pos, l.pos()) + 1;
    };
    // Stable, so lights of equal importance keep the order they were added in.
    std::stable_sort(Lights.data(), Lights.data() + Lights.count(),
                     [&](const Light &a, const Light &b) { return importance(a) < importance(b); });
    Lights.setNum(m);
  }
  // The table written last frame becomes the one to read, and the other is overwritten from its
  // start.
  Int last = FadeCurrent;
  FadeCurrent ^= 1;
  Fade *now = FadeTables[FadeCurrent];
  const Fade *before = FadeTables[last];
  Int n = 0;
  for (Int i = Lights.count() - 1; i >= 0; --i) {
    Light &l = Lights[i];
    // Lights without a key show at full strength at once and take no table entry.
    if (!l.key) continue;
    // A step of 0.02 s adds 0.06, so full strength takes a third of a second. A key not found
    // below starts from this one step.
    Flt fade = frameTime * 3;
    for (Int j = 0; j < FadeCount[last]; ++j)
      if (before[j].key == l.key) {
        fade += before[j].fade;
        break;
      }
    fade = Mid(fade, 0.0f, 1.0f);
    // The table holds 255 entries; keyed lights past that are still scaled but not remembered.
    if (n < 255) now[n++] = {fade, l.key};
    // Squared for a soft start: halfway through the fade the light has a quarter of its colour.
    // The table keeps the unsquared value.
    l.color() *= fade * fade;
  }
  FadeCount[FadeCurrent] = n;
}

// Runs after LimitLights, since it compares the faded colours and the sort there would undo the
// swap. ForwardMainLight looks for a shadowed directional light only at index 0, and DrawLights,
// going backwards, draws that index last.
void BrightestDirectionalFirst() {
  if (Lights.count() < 2) return;
  Int best = -1;
  Flt bright = 0;
  for (Int i = 0; i < Lights.count(); ++i)
    if (Lights[i].kind == LIGHT_DIR) {
      Flt b = Biggest(Lights[i].color());
      // Among equally bright lights the last one wins. A best of 0 or -1 needs no swap.
      if (best < 0 || b >= bright) best = i, bright = b;
    }
  if (best > 0) std::swap(Lights[0], Lights[best]);
}

// Works on CurrentLight, so that must be set first, and is called inside eachView because the
// result depends on the view. When it returns false the old rectangle stays.
Bool LightRect() {
  Light &l = CurrentLight;
  Rect r;
  switch (l.kind) {
    case LIGHT_DIR: r = D.viewRectUnits; break;
    case LIGHT_POINT:
    case LIGHT_LINEAR:
      if (!ToScreenRect(BallM(l.range(), l.pos()), r)) return false;
      break;
    default: return false;
  }
  if (Renderer.stereo) {
    // Each eye has its half of the screen; the light moves by the eye's offset there.
    Rect eye = Renderer.eyeRect(Renderer.viewIndex);
    // The offset is a fraction of the eye's width: a width of 0.5 and an offset of 0.1 move the
    // rectangle by 0.05. Cutting it to the eye afterwards keeps the light out of the other half.
    Flt shift = eye.w() * VirtualRealityEyeOffset[Renderer.viewIndex & 1];
    r.min.x += shift;
    r.max.x += shift;
    r &= eye;
    if (r.min.x >= r.max.x || r.min.y >= r.max.y) return false;
  }
  l.rect = r;
  return true;
}

// Forward ---------------------------------------------------------------------------------------
Int ShadowCascades(Bool forward) {
  Int n = Mid(Int(D.shadowSplits), 1, 6);
  // Adding 1 and clearing the lowest bit rounds up to even: 1 becomes 2, 3 becomes 4, 5 becomes 6,
  // and 6 stays.
  return forward ? Min(6, (n + 1) & ~1) : n;
}

Int ForwardVariant(const Light *l) {
  if (!l) return 1;
  switch (l->kind) {
    // Forward cascades are 2, 4 or 6, so shadowed directional lights take variants 4, 6 and 8,
    // which stay below the point lights' 9.
    case LIGHT_DIR: return l->shadow ? 2 + ShadowCascades(true) : 2;
    case LIGHT_POINT: return l->shadow ? 10 : 9;
    case LIGHT_LINEAR: return l->shadow ? 12 : 11;
    case LIGHT_CONE: return l->shadow ? 14 : 13;
  }
  return 1;
}

Int ForwardMainLight() {
  Bool aoPossible = D.ambientOcclusionActive() && Renderer.depthIsReadable() && !Renderer.drawsIntoOutput();
  // When occlusion is to darken the ambient light alone, no light may be merged with the ambient
  // pass, or it would be darkened too.
  if (aoPossible && !D.ambientAllLight) return -1;
  const Rect &view = D.viewRectUnits;
  // The lower bounds here and on the volume keep the divisions below from dividing by zero.
  Flt viewArea = Max(view.w() * view.h(), 1e-12f);
  Dbl viewVolume = Max(ViewFrustum.volume(), 1e-12);
  // A shadowed directional light at index 0 is passed over when some other light also has a
  // shadow; that other light keeps the search from ending empty.
  Bool firstExcluded = false;
  if (Lights.count() && Lights[0].kind == LIGHT_DIR && Lights[0].shadow)
    for (Int i = 1; i < Lights.count(); ++i)
      if (Lights[i].shadow) firstExcluded = true;
  // The row is chosen by whether the light has a shadow, the column by its kind minus 1.
  static constexpr Flt kFactor[2][4] = {{1.1298702f, 1.3809524f, 1.359375f, 1.5535715f},
                                        {1.7058823f, 2.0470588f, 2.0232556f, 2.0f}};
  Int best = -1;
  Dbl bestScore = 0;
  for (Int i = 0; i < Lights.count(); ++i) {
    if (i == 0 && firstExcluded) continue;
    const Light &l = Lights[i];
    Rect r = l.rect;
    r &= view;
    // The test matters for a rectangle outside the view: its cut can have two negative sides,
    // whose product would pass for a real area.
    Flt area = r.min.x < r.max.x && r.min.y < r.max.y ? r.w() * r.h() : 0;
    Flt f = kFactor[l.shadow][Mid(Int(l.kind), 1, 4) - 1];
    Dbl v = 0;
    if (l.kind != LIGHT_DIR) {
      Dbl rr = l.range();
      // The share of the view's volume that the ball, 4/3 pi r cubed, does not fill: radius 5 in a
      // volume of 1000 leaves about 0.48. A directional light keeps 0.
      v = Max(0.0, viewVolume - 4.1887903 * rr * rr * rr) / viewVolume;
    }
    // The lowest score wins, so lights covering much of the view are preferred. An unshadowed
    // point light over half the view gets 0.5 * 1.3809524 * 16, about 11; v adds at most 1 and
    // mostly settles near ties. On equal scores the earlier light stays.
    Dbl score = Dbl((viewArea - area) * f / viewArea) * 16 + v;
    if (best < 0 || score < bestScore) best = i, bestScore = score;
  }
  return best;
}

LightVolumeDraw LightVolume(const Light &l) {
  LightVolumeDraw d;
  Flt r = l.range();
  Dbl dist = std::sqrt(Dist2(CamMatrix.pos, l.pos()));
  d.scale = r * LightBallRadius;
  // Outside means beyond the enclosing mesh by twice viewFrom, so the near plane cannot cut into
  // its front faces. With range 10 and viewFrom 0.05 that starts at about 10.39. Without
  // lightVolumes the mirrored form is used at every distance.
  if (Renderer.lightVolumes && dist > r * LightBallRadius + D.viewFrom + D.viewFrom) {
    d.front = true;
    d.depthFunc = Platform::GPU_GREATER;
    d.depthClip = true;
  } else {
    d.front = false;
    d.scale = -d.scale;
    d.depthFunc = Platform::GPU_LESS;
    d.depthClip = false;
  }
  return d;
}

// What the light shaders read, in view space: each record is its parameter of the "Light"
// buffer, "LightDir" two rows of four floats, "LightPoint" and "LightLinear" three.
struct GpuLightDir {
  // The order of the fields is the layout the shader reads: a Vec and the Flt after it fill one
  // row of 16 bytes.
  Vec dir;
  Flt maxComponent;
  Vec color;
  Flt vol;
};
struct GpuLightPoint {
  Vec pos;
  Flt power;
  Vec color;
  Flt maxComponent;
  // The unused value pads the third row to its full 16 bytes.
  Flt lumMaxAdd, vol, volMax, unused = 0;
};
struct GpuLightLinear {
  Vec pos;
  Flt negInvRange;
  Vec color;
  Flt maxComponent;
  Flt vol, volMax, unused[2] = {};
};
// The records go to the parameters as raw memory, so a change of size must stop the build.
static_assert(sizeof(GpuLightDir) == 32 && sizeof(GpuLightPoint) == 48 && sizeof(GpuLightLinear) == 48);

// Call it once per view after CurrentLight is set, because the values are relative to the camera.
// A missing shader parameter is skipped.
void SetLightShaderParams() {
  const Light &l = CurrentLight;
  switch (l.kind) {
    case LIGHT_DIR:
      if (ShaderParam *p = MainShaders.LightDir) {
        // A direction takes only the rotation of the inverse camera matrix; the translation would
        // bend it.
        GpuLightDir g{l.dir.dir * Matrix3(CamMatrixInv), Biggest(l.dir.color), l.dir.color, l.dir.vol};
        p->set(&g);
      }
      break;
    case LIGHT_POINT:
      if (ShaderParam *p = MainShaders.LightPoint) {
        // The position is narrowed to Vec only after the transform, when it is relative to the
        // camera and no longer a large world coordinate.
        GpuLightPoint g{Vec(l.point.pos * CamMatrixInv), l.point.power, l.point.color, Biggest(l.point.color),
                        l.shadowOpacity * l.point.lumMaxAdd, l.point.vol, l.point.volMax};
        p->set(&g);
      }
      break;
    case LIGHT_LINEAR:
      if (ShaderParam *p = MainShaders.LightLinear) {
        // Sent as a negative inverse so the shader need not divide: range 20 becomes -0.05. The
        // lower bound avoids dividing by a zero range.
        GpuLightLinear g{Vec(l.linear.pos * CamMatrixInv), -1 / Max(l.linear.range, kWeakest), l.linear.color,
                         Biggest(l.linear.color), l.linear.vol, l.linear.volMax};
        p->set(&g);
      }
      break;
  }
}

RenderTarget *ForwardLightBuffer() {
  RendererClass &R = Renderer;
  if (R.typeActive != 1 || !R.colour) return nullptr;
  if (!R.lightBuffer) {
    // It is bound together with the colour target, so it takes the same size and sample count. It
    // is cleared only when made, and later passes add to what is there.
    R.lightBuffer.get(R.colour->w(), R.colour->h(), R.colour->samples, D.highPrecisionLights ? RT_RGBA_H : RT_RGBA);
    R.lightBuffer->clearColor(Vec4(0, 0, 0, 0), false);
  }
  return R.lightBuffer.target();
}

void ResolveForwardLightBuffer() {
  RendererClass &R = Renderer;
  if (R.typeActive != 1 || !R.lightBuffer) return;
  if (R.lightBuffer->samples <= 1) {
    // With one sample there is nothing to resolve, and both pointers share one target.
    R.lightBuffer1 = R.lightBuffer.target();
    return;
  }
  R.lightBuffer1.get(R.lightBuffer->w(), R.lightBuffer->h(), 1, D.highPrecisionLights ? RT_RGBA_H : RT_RGBA);
  R.set(R.lightBuffer1.target(), nullptr, nullptr, nullptr, nullptr, false);
  D.alpha(0);
  R.lightBuffer->drawCopyMs(*R.lightBuffer1, false, true);
}

void ForwardLights(const Light &light, Byte blendMode) {
  RendererClass &R = Renderer;
  if (MainShaders.ShdOpacity) MainShaders.ShdOpacity->set(Vec2(light.shadowOpacity, 1 - light.shadowOpacity));
  // A copy, so that LightRect can rewrite the rectangle for each view without changing the entry
  // in Lights.
  CurrentLight = light;
  // Variants count from 1, the offset from 0. It is set before the callbacks below queue anything,
  // as they pick their technique by it.
  R.lightKindOffset = UInt(ForwardVariant(&light) - 1);
  if (light.shadow) {
    if (light.kind == LIGHT_DIR)
      ShadowDirectional(light);
    else if (light.kind == LIGHT_POINT || light.kind == LIGHT_LINEAR)
      ShadowPoint(light);
  }

  // Bound after the shadow maps, which are drawn into targets of their own. The colour is alone
  // here for the clear; the light buffer joins once it exists.
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true);
  if (R.clearFlags & 1) {
    Vec4 c = R.combine ? Vec4(0, 0, 0, 0)
                       : Vec4(R.clearColour.x / 255.0f, R.clearColour.y / 255.0f, R.clearColour.z / 255.0f, 0);
    D.clearCol(c);
  }
  if (R.clearFlags & 2) D.clearDepth();
  // The first light to get here does the clearing; without this reset every further light would
  // wipe out the ones before.
  R.clearFlags = 0;
  RenderTarget *received = ForwardLightBuffer();
  R.set(R.colour.target(), received, nullptr, nullptr, R.depth.target(), true);
  D.alpha(blendMode);
  // Further passes draw the same surfaces again: greater-or-equal, without writing depth.
  D.depthDefault();
  if (!R.firstPass) D.depthWrite(false);
  // Undoes what the shadow passes may have left in the frustum, before the ball of a further light
  // narrows it.
  ViewFrustum = CamFrustum;

  Bool more = !R.firstPass;
  // Further lights add only their own light: the ambient terms went in with the first pass.
  if (more && MainShaders.AmbColor) MainShaders.AmbColor->set(Vec4(0, 0, 0, 1));
  if (more) {
    // The objects this light reaches queue again, with its technique.
    if (light.kind == LIGHT_POINT || light.kind == LIGHT_LINEAR) ViewFrustum.setLimitBall(BallM(light.range(), light.pos()));
    // The lists still hold the previous pass's objects, queued with another light's technique.
    // Light adds made by the callbacks are ignored here, because firstPass is false.
    ClearSolidLists();
    R.setStage(14);
    R.eachView([&R] { R.callback(); });
  }
  R.setStage(0);
  D.clipPlane(true);
  // Shadow matrices and light values depend on the camera, so they are set again for each view.
  R.eachView([&R, more] {
    if (R.stereo && !LightRect()) return;
    if (CurrentLight.shadow) SetShadowMatrices();
    SetLightShaderParams();
    if (more) {
      // A further light can only change pixels inside its rectangle, so the rest is clipped away.
      // The first pass is not clipped, since it also carries the ambient light for the whole view.
      Rect clip = CurrentLight.rect;
      if (R.clipRect.max.x > R.clipRect.min.x) clip &= R.clipRect;
      D.clip(&clip);
    }
    DrawSolidLists();
    R.callback();
  });
  D.clipPlane(false);
  if (more) D.clip(nullptr);
  // Puts back the ambient colour that was zeroed above, so the next user of the parameter finds
  // it.
  if (more && MainShaders.AmbColor) MainShaders.AmbColor->set(Vec4(D.ambientColor, 0));
  ViewFrustum = CamFrustum;
  if (WaterLit()) WaterLight(light, true);
}

Bool LightVolumetric(const Light &l) {
  if (!D.volumetricLights || !Renderer.depthIsReadable()) return false;
  Flt vol = l.kind == LIGHT_POINT ? l.point.vol : l.kind == LIGHT_LINEAR ? l.linear.vol : l.dir.vol;
  return vol > kWeakest;
}

VecI2 VolumetricSize() {
  const RendererClass &R = Renderer;
  VecI2 s(0, 0);
  if (R.colour) s = VecI2(R.colour->w(), R.colour->h());
  if (R.output) s = R.colour ? VecI2(Min(s.x, R.output->w()), Min(s.y, R.output->h())) : VecI2(R.output->w(), R.output->h());
  // A colour of 1920 by 1080 with an output of 1280 by 720 gives 320 by 180. The lower bound of 1
  // keeps the size valid when there is no target or a tiny one.
  return VecI2(Max(s.x / 4, 1), Max(s.y / 4, 1));
}

void BindLightBuffer() {
  RendererClass &R = Renderer;
  // Noted before the buffer is created, so that only the call that makes it clears it and later
  // lights add to the sum.
  Bool made = !R.lightBuffer;
  if (made && R.colour) {
    Byte kind = D.highPrecisionLights ? RT_RGBA_H : RT_RGBA;
    R.lightBuffer.get(R.colour->w(), R.colour->h(), R.colour->samples, kind);
    if (R.lightBuffer->samples <= 1)
      R.lightBuffer1 = R.lightBuffer.target();
    else
      R.lightBuffer1.get(R.colour->w(), R.colour->h(), 1, kind);
  }
  // Without a colour target nothing could be made; nothing is bound, and DrawLight tests the same
  // pointer to give up.
  if (!R.lightBuffer1) return;
  R.set(R.lightBuffer1.target(), nullptr, nullptr, nullptr, R.depth1.target(), true, DEPTH_READ_ONLY);
  if (made) {
    // Its own single-sample buffer without occlusion carries the ambient light from the start.
    Bool ambient = R.lightBuffer1.target() == R.lightBuffer.target() && (!R.ambientOcclusion || D.ambientAllLight);
    D.clearCol(ambient ? Vec4(D.ambientColor, 0) : Vec4(0, 0, 0, 0));
  }
  D.alpha(3);
}

// Deferred -----------------------------------------------------------------------------------------
Shader *DeferredLightTechnique(Byte kind, Bool shadow, Bool perSample) {
  Int s = shadow ? 1 : 0, o = perSample ? 1 : 0;
  switch (kind) {
    case LIGHT_DIR: return MainShaders.DrawLightDir[s][o][0];
    case LIGHT_POINT: return MainShaders.DrawLightPoint[s][o][0];
    case LIGHT_LINEAR: return MainShaders.DrawLightLinear[s][o][0];
  }
  return nullptr;
}

namespace {
// Over the light's rectangle, on the pixels with geometry: the quad lies at the far plane, which
// is 0 in reversed depth, so "less" passes only where something was drawn.
void DeferredLightPass(Shader *technique) {
  D.depth(true);
  // The quad is there only to be tested against the scene; writing its depth would erase the
  // geometry that later lights test against.
  D.depthWrite(false);
  D.depthFunc(Platform::GPU_LESS);
  technique->draw(&CurrentLight.rect);
}
}  // namespace

Bool DrawLight(const Light &light) {
  RendererClass &R = Renderer;
  if (MainShaders.ShdOpacity) MainShaders.ShdOpacity->set(Vec2(light.shadowOpacity, 1 - light.shadowOpacity));
  CurrentLight = light;
  // Becomes true only when shadow maps were drawn and the factor was made from them; otherwise the
  // light is drawn with its unshadowed technique.
  Bool shadow = false;
  if (light.shadow) {
    Int maps = 0;
    if (light.kind == LIGHT_DIR)
      maps = ShadowDirectional(light);
    else if (light.kind == LIGHT_POINT || light.kind == LIGHT_LINEAR)
      maps = ShadowPoint(light);
    shadow = maps > 0 && ShadowFactor(light);
  }
  if (WaterLit()) WaterLight(light, false);
  Shader *single = DeferredLightTechnique(light.kind, shadow, false);
  if (!single) {
    // Each early return must release the shadow factor too, as the next light makes its own.
    R.shadowFactor.clear();
    return false;
  }
  // Comes after the shadow work, which binds other targets.
  BindLightBuffer();
  if (!R.lightBuffer1) {
    R.shadowFactor.clear();
    return false;
  }
  if (MainShaders.Img) MainShaders.Img->image = R.normal.target();
  if (MainShaders.ImgMS) MainShaders.ImgMS->image = R.normal.target();
  if (MainShaders.Depth) MainShaders.Depth->image = R.depth1.target();
  if (shadow && MainShaders.ImgX) MainShaders.ImgX->image = R.shadowFactor.target();
  // A multisampled frame lights the pixels off the edges once and the edge pixels per sample.
  Bool edges = R.depth && R.depth.target() != R.depth1.target() && R.depth->samples > 1;
  // Null when there are no edges to treat or no such technique exists; a single pass then lights
  // every pixel.
  Shader *perSample = edges ? DeferredLightTechnique(light.kind, shadow, true) : nullptr;
  R.eachView([&R, single, perSample] {
    if (!LightRect()) return;
    SetLightShaderParams();
    if (perSample) {
      // The two stencil values split the pixels between the techniques, so none is lit twice. The
      // test is switched off again before the next view.
      D.stencil(3, 0);
      DeferredLightPass(single);
      D.stencil(3, 1);
      DeferredLightPass(perSample);
      D.stencil(0);
    } else {
      DeferredLightPass(single);
    }
  });
  // Puts back the state DeferredLightPass changed; greater is the usual comparison in reversed
  // depth.
  D.depthWrite(true);
  D.depthFunc(Platform::GPU_GREATER);
  R.shadowFactor.clear();
  GatherVolumetric(light, shadow);
  return true;
}

Int DrawLights() {
  RendererClass &R = Renderer;
  // Limiting comes first, as its sort and fades decide which directional light is the brightest.
  LimitLights();
  BrightestDirectionalFirst();
  Int drawn = 0;
  for (Int i = Lights.count() - 1; i >= 0; --i) drawn += DrawLight(Lights[i]);
  // The shadow passes may have left another frustum and depth clipping off.
  ViewFrustum = CamFrustum;
  D.depthClip(true);
  // Unlit frames still get the buffer with the ambient light for the apply.
  if (!R.lightBuffer) BindLightBuffer();
  // Only now, since each light reads the normals.
  R.normal.clear();
  return drawn;
}

namespace {
// An index into Lights, so the list must keep its order between ForwardFirstLight and
// ForwardOtherLights.
Int MainLight = -1;  // drawn first; the further passes skip it
}

Bool ForwardFirstLight() {
  LimitLights();
  BrightestDirectionalFirst();
  MainLight = ForwardMainLight();
  if (MainLight < 0) {
    // Offset 0 is the ambient variant, the same as ForwardVariant(nullptr) minus 1.
    Renderer.lightKindOffset = 0;
    return false;
  }
  ForwardLights(Lights[MainLight], Renderer.drawsIntoOutput() && Renderer.combine ? 12 : 0);
  return true;
}

void ForwardOtherLights() {
  // Nothing is left when the list is empty or holds just the main light.
  if (Lights.count() <= (MainLight >= 0 ? 1 : 0)) return;
  // This flag turns ForwardLights into an adding pass: no ambient light, no depth writes, and only
  // the objects the light reaches. It must be true again afterwards, or the next frame could add
  // no lights.
  Renderer.firstPass = false;
  for (Int i = Lights.count() - 1; i >= 0; --i)
    if (i != MainLight) ForwardLights(Lights[i], 7);
  Renderer.firstPass = true;
  Renderer.lightKindOffset = 0;
  D.depthDefault();
}

void LightsInstall() {
  // Despite the entry's name the light made is a LightLinear, with the third value as its volMax.
  // The owner becomes the fade key, so a null owner means no fade-in.
  WorldRenderServices.addPointLight = [](Flt range, Flt volumetric, Flt third, const VecD &pos, const Vec &color,
                                         Flt shadow, const void *owner) {
    LightLinear l;
    l.range = range;
    l.vol = volumetric;
    l.volMax = third;
    l.pos = pos;
    l.color = color;
    l.add(shadow, owner);
  };
}
}  // namespace Ko
