// The sky, the fog and the astronomical objects: their setters and shader values, their passes
// in the sky step, the sun's lights and its rays.
#include "engine/graphics/renderer/sky.h"

#include <cmath>

#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/clouds.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shader_constants.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// Draws the background behind the scene: a camera-centred dome for the sky, a fog pass, and quads
// for the sun and other bodies. Setters store linear colours and values and pass them to shader
// constants; create() sends the sky's stored ones again once resources exist. SkyStep runs the
// passes of a frame in a fixed order, which matters because the sky, the bodies and the final
// setFracMulAdd() write the same fade constant. The sun's rays need two calls: raysPrepare()
// decides whether and how they are drawn and adds the lights, and raysDraw() later uses up that
// decision.
SkyClass Sky;
FogClass Fog;
SunClass Sun;
Memc<Astro> Astros;
Bool AstrosEnabled = true;

namespace {
// Lower bound for the exponents sent to the shaders, so a stored 0 does not reach them as 0.
constexpr Flt kTiny = 1.0f / 8388608;    // 2^-23
// Ray colour or fog transmission at or below this counts as nothing to see, and the rays are
// skipped.
constexpr Flt kFaint = 1.0f / 2048;      // 2^-11
constexpr Flt kOpaque = 0.99951171875f;  // colours at least this opaque hide the stars
constexpr Flt kBrightRays = 0.15048829f;

Flt MaxOf(const Vec &v) { return Max(v.x, Max(v.y, v.z)); }
// Exact comparison is enough here: it only tells a setter whether the constant must be sent again.
Bool Same(const Vec4 &a, const Vec4 &b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
Vec4 LinearColor(const Vec4 &gamma) {
  Vec rgb = GammaToLinear(Vec(gamma.x, gamma.y, gamma.z));
  return Vec4(rgb.x, rgb.y, rgb.z, Sat(gamma.w));
}
// A null parameter is skipped, so setters may run before the shaders exist; the value then lives
// only in the object until it is sent again.
template <typename T> void Send(ShaderParam *p, const T &v) {
  if (p) p->set(v);
}

// The sky's dome and the fog read the depth of the frame through "Depth".
// The depth for the passes' single-sample reads, and a multisampled one for their per-sample
// variants.
void BindDepthImage() {
  RendererClass &R = Renderer;
  Bool multi = R.depth && R.depth->samples > 1;
  if (MainShaders.Depth) MainShaders.Depth->image = multi && R.depth1 ? R.depth1.target() : R.depth.target();
  if (MainShaders.DepthMS && multi) MainShaders.DepthMS->image = R.depth.target();
}

void DrawMesh(const MeshRender &mesh) {
  if (Platform::GpuDevice *d = Display::device) d->drawIndexed(mesh.ib.indNum, 0, 0);
}

// Dithering pays only where the colour is stored in 8 bits.
Bool Dithered() { return D.dither && Renderer.colour && ImageTypes[Renderer.colour->hwType].precision == 0; }
}  // namespace

// Sky ---------------------------------------------------------------------------------------------
SkyClass::SkyClass()
    : horizonColorL(LinearColor(Vec4(0.32f, 0.46f, 0.58f, 1))), skyColorL(LinearColor(Vec4(0.16f, 0.36f, 0.54f, 1))) {}

SkyClass &SkyClass::frac(Flt f) {
  fracValue = Sat(f);
  return *this;
}

namespace {
// The pair (-m, m) used as multiply and add gives m * (1 - x): 1 at x = d and 0 at x = 1. For d =
// 0.5, m is 2, so 0.5 maps to 1 and 1 maps to 0. At d = 1 the division would be by zero, so m
// becomes 0.
void SendDensity(Flt d) {
  Send(MainShaders.SkyDnsExp, Max(d, kTiny));
  Flt m = d >= 1 ? 0.0f : 1 / (1 - d);
  Send(MainShaders.SkyDnsMulAdd, Vec2(-m, m));
}
}  // namespace

SkyClass &SkyClass::densityExponent(Flt d) {
  d = Sat(d);
  if (d != densityExp) {
    densityExp = d;
    SendDensity(d);
  }
  return *this;
}

SkyClass &SkyClass::horizonExponent(Flt e) {
  e = Max(e, 0.0f);
  // The unclamped value is what is stored and compared; only the constant is raised to kTiny.
  if (e != horizonExp) {
    horizonExp = e;
    Send(MainShaders.SkyHorExp, Max(e, kTiny));
  }
  return *this;
}

SkyClass &SkyClass::horizonColor(const Vec4 &c) {
  // The comparison is made after conversion, since the stored colour is linear. Alpha is only
  // clamped to 0..1, not converted.
  Vec4 l = LinearColor(c);
  if (!Same(l, horizonColorL)) {
    horizonColorL = l;
    Send(MainShaders.SkyHorCol, l);
  }
  return *this;
}

SkyClass &SkyClass::skyColor(const Vec4 &c) {
  Vec4 l = LinearColor(c);
  if (!Same(l, skyColorL)) {
    skyColorL = l;
    Send(MainShaders.SkySkyCol, l);
  }
  return *this;
}

SkyClass &SkyClass::starsImage(Image *image) {
  stars.set(image);
  if (!image) stars.clear();
  return *this;
}

SkyClass &SkyClass::starsOrientation(const Matrix3 &m) {
  starsOrn = m;
  Send(MainShaders.SkyStarOrn, m);
  return *this;
}

// Emptying both box slots is what selects the atmospheric shaders, as technique() counts the
// filled slots.
SkyClass &SkyClass::atmospheric() {
  on = true;
  skyboxes[0].clear();
  skyboxes[1].clear();
  return *this;
}

// A null image switches the whole sky off instead of returning to the atmospheric one. The second
// slot is emptied so technique() counts a single box and does not blend.
SkyClass &SkyClass::skybox(Image *image) {
  on = image != nullptr;
  if (image)
    skyboxes[0].set(image);
  else
    skyboxes[0].clear();
  skyboxes[1].clear();
  return *this;
}

// Only the switch changes; the boxes and stars keep their images until del() or another setter
// drops them.
SkyClass &SkyClass::clear() {
  on = false;
  return *this;
}

// Sends all stored values without comparing, because setters skip unchanged values and the
// defaults have not passed through a setter. The ball has radius 1 and positions only; draw()
// scales it to the wanted distance.
void SkyClass::create() {
  Send(MainShaders.SkyHorCol, horizonColorL);
  Send(MainShaders.SkySkyCol, skyColorL);
  Send(MainShaders.SkyBoxBlend, boxBlend);
  Send(MainShaders.SkyStarOrn, starsOrn);
  Send(MainShaders.SkyHorExp, Max(horizonExp, kTiny));
  SendDensity(densityExp);
  MeshBase ball;
  ball.createBall(Ball(1, Vec()), 0, 12);
  mesh.create(ball, VTX_POS, false, false);
}

void SkyClass::del() {
  mesh.del();
  skyboxes[0].clear();
  skyboxes[1].clear();
  stars.clear();
}

// Stars need an image and at least one of the two colours translucent enough to let them through.
Bool SkyClass::starsShown() const { return stars && (horizonColorL.w < kOpaque || skyColorL.w < kOpaque); }

// True when the first cloud layer is to be drawn by the sky's own shader. draw() then has to send
// the layer's parameters before the dome is drawn, and technique() picks the matching variant.
Bool SkyClass::mergedClouds() const {
  const LayeredClouds &l = Clouds.layered;
  return Clouds.on && l.mergeWithSky && l.count > 0 && l.layers[0].image && l.layers[0].colorL.w > 0 &&
         (!Renderer.reflectionActive || l.drawInReflection);
}

// Picks the shader from the current targets and settings. With a skybox the stars, density and
// variant choices do not apply; without one, a density exponent of practically 1 takes the variant
// without density. The per-sample variants have no stars.
Shader *SkyClass::technique(Bool perSample) const {
  Int boxes = (skyboxes[0] ? 1 : 0) + (skyboxes[1] ? 1 : 0);
  Int samples = Renderer.colour ? Renderer.colour->samples : 1;
  // Mode 2 (shading every sample) is not offered by the device: multisampled colour is mode 1.
  Int ms = samples <= 1 ? 0 : 1;
  Bool dither = Dithered(), merged = mergedClouds();
  if (perSample) {
    if (boxes) return MainShaders.getSky(0, true, false, boxes, false, dither, false, merged);
    return MainShaders.getSky(0, true, false, 0, densityExp < 0.9999999f, dither, variant != 0, merged);
  }
  if (boxes) return MainShaders.getSky(ms, false, false, boxes, false, dither, false, merged);
  return MainShaders.getSky(ms, false, starsShown(), 0, densityExp < 0.9999999f, dither, variant != 0, merged);
}

void SkyClass::draw() {
  RendererClass &R = Renderer;
  if (!on || D.viewActive.ortho() || !R.colour) return;
  Flt range = D.viewActive.range;
  // Fading into the scene needs its depth; without a readable one the dome sits at the full range
  // and is drawn without a fade.
  Flt r = R.depthIsReadable() ? range * fracValue : range;
  Bool fractional = r < range - 0.125f;

  if (AstrosEnabled && Sun.shown()) {
    Send(MainShaders.SkySunHighlight, Vec2(Sun.highlightFront, Sun.highlightBack));
    Send(MainShaders.SkySunPos, Sun.direction);
  } else {
    Send(MainShaders.SkySunHighlight, Vec2(0, 0));
  }
  if (mergedClouds()) Clouds.layered.setShaderParams();

  Bool depthTest = true;
  Byte blend = 0;
  if (fractional) {
    // A ramp from 0 at r to 1 at the range. For range 1000 and r 800 it is (1/200, -4): 800 gives
    // 4 - 4 = 0 and 1000 gives 5 - 4 = 1.
    Send(MainShaders.SkyFracMulAdd, Vec2(1 / (range - r), r / (r - range)));
    blend = 2;
    // A dome this close would be cut by the near plane, so it is drawn at full range without a
    // depth test. The ramp was sent before r changes, so the fade still starts at the original
    // distance.
    if (r * 0.98f <= D.viewFrom) {
      r = range;
      depthTest = false;
    }
  } else {
    r = range;
  }

  Bool multisampled = R.colour->samples > 1;
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  BindDepthImage();
  if (MainShaders.Img) MainShaders.Img->image = stars;
  if (MainShaders.Cub) MainShaders.Cub->image = skyboxes[0];
  // With a single box the second slot repeats the first, so it does not keep an image from an
  // earlier draw.
  if (MainShaders.Cub1) MainShaders.Cub1->image = skyboxes[1] ? skyboxes[1] : skyboxes[0];
  D.alpha(blend);
  D.cull(false);
  D.depth(depthTest);
  D.depthWrite(false);
  D.depthFunc(7);
  if (multisampled) D.stencil(3);
  Shader *main = technique(false);
  Shader *edges = multisampled && fractional ? technique(true) : nullptr;
  mesh.set();
  // Centred on the camera, so the dome moves with it and its surface stays at distance r.
  SetMatrix(MatrixM(Matrix3(r), ActiveCam.matrix.pos));
  R.eachView([&] {
    // The per-sample pass comes first, under its own stencil mode and without the depth test; both
    // are set back before the main pass of the same view.
    if (edges) {
      D.stencil(3);
      D.depth(false);
      edges->begin();
      DrawMesh(mesh);
      D.depth(depthTest);
    }
    if (multisampled) D.stencil(0);
    if (main) {
      main->begin();
      DrawMesh(mesh);
    }
  });
  D.depth(true);
  D.depthWrite(true);
  D.depthFunc(5);
  D.stencil(0);
}

// The reverse of the ramp in draw(): 1 up to the fade's start, 0 at the range. For range 1000 and
// r 800 it is (-1/200, 5), so 800 gives 1 and 1000 gives 0. The default (0, 1) is a constant 1,
// meaning no fade.
void SkyClass::setFracMulAdd() {
  Vec2 v(0, 1);
  if (on && !D.viewActive.ortho()) {
    Flt range = D.viewActive.range;
    Flt r = Renderer.depthIsReadable() ? range * fracValue : range;
    // Keeps the ramp at least 0.125 long, so the divisions below stay finite when the sky has no
    // fade.
    Flt m = Min(range - 0.125f, r);
    v = Vec2(1 / (m - range), range / (range - m));
  }
  Send(MainShaders.SkyFracMulAdd, v);
}

// Fog ---------------------------------------------------------------------------------------------
FogClass::FogClass() : colorL(GammaToLinear(Vec(0.5f, 0.5f, 0.5f))) {}

FogClass &FogClass::color(const Vec &gamma) {
  colorL = GammaToLinear(gamma);
  return *this;
}

// Density is the share of light lost per unit of distance: density 0.02 over 50 units leaves
// 0.98^50, about 0.36. The cap of 0.98 matches the one draw() sends, so both agree.
Flt FogClass::transmission(Flt distance) const {
  Flt d = Min(Max(density, 0.0f), 0.98f);
  return std::pow(1 - d, Max(distance, 0.0f));
}

void FogClass::draw(Int pass) {
  // SkyStep calls this before and after the sky; only the call that matches affectSky does
  // anything, so the fog is applied once.
  if (pass != (affectSky ? 1 : 0)) return;
  RendererClass &R = Renderer;
  Shader *t = MainShaders.Fog[0];
  if (!on || !R.depthIsReadable() || !t || !R.colour) {
    // Zeroed constants keep shaders that read the fog from using the values of an earlier frame.
    Send(MainShaders.FogColor, Vec(0, 0, 0));
    Send(MainShaders.FogDensity, 0.0f);
    return;
  }
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY);
  BindDepthImage();
  Send(MainShaders.FogColor, colorL);
  Send(MainShaders.FogDensity, Min(Max(density, 0.0f), 0.98f));
  D.alpha(2);
  D.depthWrite(false);
  if (!affectSky) {
    D.depth(true);
    D.depthFunc(2);
  } else {
    // Fog that covers the sky too is drawn over the whole view, so no depth test may reject
    // pixels.
    D.depth(false);
  }
  Bool multisampled = R.colour->samples > 1;
  Shader *edges = multisampled ? MainShaders.Fog[1] : nullptr;
  R.eachView([&] {
    if (edges) {
      D.stencil(3);
      edges->draw(nullptr);
      D.stencil(0);
    }
    t->draw(nullptr);
  });
  D.depth(true);
  D.depthWrite(true);
  D.depthFunc(5);
}

// Astronomical objects ----------------------------------------------------------------------------
Astro &Astro::lightColor(const Vec &gamma) {
  lightColorL = GammaToLinear(gamma);
  return *this;
}

void Astro::addLight() const {
  if (!shown()) return;
  LightDir l;
  // direction points from the camera to the body, while the light travels the other way.
  l.dir = -direction;
  l.color = lightColorL;
  l.vol = lightVol;
  l.volExponent = lightVolExponent;
  l.volSteam = lightVolSteam;
  l.add();
}

void Astro::draw() {
  if (!shown()) return;
  Flt range = D.viewActive.range;
  VecD centre = ActiveCam.matrix.pos + VecD(direction * range);
  // size is half the quad's side as a fraction of the range, so a corner lies sqrt(2) * size *
  // range from the centre; the ball encloses the whole quad.
  if (!ViewFrustum(BallM(range * size * 1.414213562373095f, centre))) return;
  if (glow) Renderer.glow = true;
  D.alpha(blend ? 8 : 9);
  D.alphaFactor(UInt(glow) << 24);

  Vec dir = direction;
  // Near the vertical, the cross product with the y axis would be almost zero and could not be
  // normalized, so the x axis is used.
  Vec a = Cross(dir, Abs(dir.y) < 0.99f ? Vec(0, 1, 0) : Vec(1, 0, 0));
  a.normalize();
  Vec b = Cross(dir, a);
  Vec corners[4] = {dir - a * size - b * size, dir + a * size - b * size, dir + a * size + b * size,
                    dir - a * size + b * size};
  Vec forward = CamMatrix.z;
  // The quad is scaled so its farthest corner, measured along the view axis, lies 0.01 inside the
  // range and is not clipped. Straight ahead with range 1000, far is 1 and the scale 999.99. If no
  // corner is in front of the camera, nothing is drawn, which also avoids dividing by zero.
  Flt far = 0;
  for (const Vec &c : corners) far = Max(far, Dot(c, forward));
  if (far <= 0) return;
  Flt scale = (range - 0.01f) / far;
  static const Vec2 tex[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
  Vtx3DTexCol v[4];
  for (Int i = 0; i < 4; ++i) v[i] = {corners[i] * scale, tex[i], imageColor};
  Batcher.image(image);
  Batcher.addQuadTexCol(v);
  Batcher.end();
}

void AstrosDraw() {
  if (!AstrosEnabled) return;
  RendererClass &R = Renderer;
  if (!R.colour) return;
  R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  // Astro::draw() gives its corners relative to the camera, so this matrix must be set first. The
  // constant (0, 1) removes the ramp the sky may have left.
  SetMatrix(MatrixM(ActiveCam.matrix.pos));
  Send(MainShaders.SkyFracMulAdd, Vec2(0, 1));
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(7);
  R.eachView([] {
    Sun.draw();
    for (Astro &a : Astros) a.draw();
  });
  D.depthWrite(true);
  D.depthFunc(5);
  D.alphaFactor(0);
}

// Sun ---------------------------------------------------------------------------------------------
SunClass::SunClass() {
  glow = 128;
  lightColor(Vec(0.7f, 0.7f, 0.7f));
}

// Maps 0..255 to 1/256..1 of the side, rounded: a side of 1920 gives 1920 for 255 and 960 for 127.
// The result is at least 1, so a target can be created from it.
Int SunClass::ScaledSide(Int side, Byte value) { return Max(1, (side * (Int(value) + 1) + 128) / 256); }

Bool SunClass::raysVisible() const { return shown() && raysMode > 0 && MaxOf(raysColor) > kFaint; }

Vec SunClass::raysStrength() const {
  // Rays fade out as the sun turns away from the view axis: full from a cosine of 0.18, half at
  // 0.09, none at 0 or behind the camera.
  Flt z = Dot(direction, CamMatrix.z);
  Vec c = raysColor * Sat(z * 5.5555553f);
  if (Fog.on && Fog.affectSky) c *= Fog.transmission(D.viewActive.range);
  return c;
}

// 0 means no jitter, other values below 128 mean jitter at any strength, and from 128 on only rays
// brighter than kBrightRays get it.
Bool SunClass::raysJittered(const Vec &strength) const {
  if (raysJitter == 0) return false;
  if (raysJitter < 128) return true;
  return MaxOf(strength) > kBrightRays;
}

void SunClass::raysPrepare() {
  RendererClass &R = Renderer;
  // Reset first, so a frame that fails a test below leaves no rays or mask from the previous one.
  raysActive = 0;
  raysMask.clear();
  if (AstrosEnabled && raysVisible() && R.depthIsReadable() && !R.reflectionActive) {
    Flt range = D.viewActive.range;
    VecD pos = ActiveCam.matrix.pos + VecD(direction * range);
    if (PosToScreen(pos, raysScreenPos) && !D.viewActive.ortho() &&
        (!Fog.on || !Fog.affectSky || Fog.transmission(range) > kFaint)) {
      // The mask is used only in mode 2 with a multisampled colour target; otherwise mode 2 falls
      // back to rays from depth alone.
      raysActive = raysMode == 2 && R.colour && R.colour->samples > 1 ? 2 : 1;
      if (raysActive == 2) {
        // The mask must match the colour target in size and samples, and starts out all white.
        raysMask.get(R.colour->w(), R.colour->h(), R.colour->samples, RT_ONE);
        raysMask->clearColor(Vec4(1, 1, 1, 1), true);
      }
    }
  }
  // The lights are added whether or not the rays will be drawn.
  Sun.addLight();
  for (const Astro &a : Astros) a.addLight();
}

Bool SunClass::raysDraw() {
  RendererClass &R = Renderer;
  Byte active = raysActive;
  // Used up at once, so another call without raysPrepare() draws nothing.
  raysActive = 0;
  if (!active || !R.colour) {
    raysMask.clear();
    return false;
  }
  VecI2 base(R.colour->w(), R.colour->h());
  if (R.output) base = VecI2(Min(base.x, R.output->w()), Min(base.y, R.output->h()));

  RenderTargetPtr mask;
  if (active == 2 && raysMask) {
    VecI2 size(ScaledSide(base.x, maskResolution), ScaledSide(base.y, maskResolution));
    // A mask that already has the wanted size and one sample is used as it is; otherwise it is
    // redrawn into a smaller or single-sample target.
    if (size.x == raysMask->w() && size.y == raysMask->h() && raysMask->samples <= 1) {
      mask = raysMask;
    } else {
      mask.get(size.x, size.y, 1, RT_ONE);
      R.set(mask.target(), nullptr, nullptr, nullptr, nullptr, false);
      if (MainShaders.ImgMS) MainShaders.ImgMS->image = raysMask.target();
      if (MainShaders.Img) MainShaders.Img->image = raysMask.target();
      D.alpha(0);
      if (Shader *t = MainShaders.SunRaysMask[raysMask->samples > 1 ? 1 : 0]) t->draw(nullptr);
    }
  }
  // The member lets go of the mask here; if it is reused, the local pointer still holds it for the
  // ray pass.
  raysMask.clear();

  VecI2 size(ScaledSide(base.x, raysResolution), ScaledSide(base.y, raysResolution));
  // At the colour target's exact size the rays are blended straight onto it. Otherwise they go
  // into a cleared target of their own, which is blended on with scaling at the end.
  Bool direct = size.x == R.colour->w() && size.y == R.colour->h();
  RenderTargetPtr rays;
  if (direct) {
    R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(3);
  } else {
    rays.get(size.x, size.y, 1, RT_RGB);
    R.set(rays.target(), nullptr, nullptr, nullptr, nullptr, false);
    D.clearCol(Vec4(0, 0, 0, 0));
    D.alpha(0);
  }
  D.depth(false);
  BindDepthImage();
  // Set after the mask pass, which used the same slot for its source. Without a mask, the shader
  // variant chosen below is the one for no mask.
  if (MainShaders.Img) MainShaders.Img->image = mask.target();
  Vec2 uv = D.screenToUV(raysScreenPos);
  R.eachView([&] {
    // Worked out for each view, because it depends on the camera's axis and the active view's
    // range.
    Vec strength = raysStrength();
    Vec4 values[3] = {Vec4(uv.x, uv.y, 0, 0), Vec4(strength.x, strength.y, strength.z, 0), Vec4(0, 0, 0, 0)};
    if (MainShaders.Sun) MainShaders.Sun->set(&values);
    if (Shader *t = MainShaders.SunRays[mask ? 1 : 0][raysJittered(strength) ? 1 : 0][Dithered() ? 1 : 0]
                                        [R.depth && R.depth->samples > 1 ? 1 : 0])
      t->draw(nullptr);
  });
  if (!direct) {
    R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(3);
    Shader *upscale = D.upscaleFilter >= 2 && MainShaders.DrawTexCubicFast[0] ? MainShaders.DrawTexCubicFast[0]
                                                                               : MainShaders.Draw;
    Flt w = Flt(rays->w()), h = Flt(rays->h());
    if (MainShaders.ImgSize) MainShaders.ImgSize->set(Vec4(1 / w, 1 / h, w, h));
    R.eachView([&] {
      if (upscale) upscale->draw(rays.target(), nullptr);
    });
  }
  D.depth(true);
  D.alpha(0);
  return true;
}

// The frame ---------------------------------------------------------------------------------------
void SkyStep() {
  Fog.draw(0);
  Sky.draw();
  if (!Renderer.reflectionActive) AstrosDraw();
  Clouds.draw();
  Fog.draw(1);
  Sky.setFracMulAdd();
}

void SkyResourcesCreate() {
  Sky.create();
  Clouds.on = true;
  Clouds.layered.create();
}

void SkyResourcesDel() {
  Sky.del();
  Sun.image.clear();
  Clouds.layered.del();
  Clouds.volumetric.del();
}

void SkyInstall() {
  // Reporting false when no volumetric clouds are visible tells the shadow code to apply no cloud
  // shadow for that cascade.
  ShadowCloudHook = [](Int, const ShadowCascadeView &) {
    if (!Clouds.on || !Clouds.volumetric.visible()) return false;
    Clouds.volumetric.drawShadow();
    return true;
  };
}
}  // namespace Ko
