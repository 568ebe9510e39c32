/*
 * Keeps a copy of the GPU's pipeline state and passes changes on to the device. create() builds
 * blend, depth-stencil and rasterizer objects for the supported combinations and stores them in
 * tables. Most setters compare a new value with the stored one, keep it, and bind the table entry
 * that the stored fields select. Without a device the fields are still updated, and restore()
 * sends them all once there is one. The 2D and 3D switches and the mirror clip plane also read the
 * renderer's current stage, so they must be called after it changes.
 */
#include "engine/graphics/display_states.h"

#include <cmath>

#include "engine/app/application.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/math/area_link.h"
#include "engine/graphics/shader_main.h"

namespace Ko {
// Null until create() fills them and again after del(). The bind methods skip null entries.
Platform::GpuState *BlendStates[BLEND_STATES];
Platform::GpuState *DepthStencilStates[DEPTH_STENCIL_STATES];
Platform::GpuState *RasterizerStates[RASTERIZER_STATES];

namespace {
using namespace Platform;

GpuDevice *Dev() { return Display::device; }

// The factors for colour and for alpha are separate, so a mode can blend the picture one way and
// build up the target's alpha another way.
struct BlendRow {
  Bool enable;
  Byte srcColor, dstColor, srcAlpha, dstAlpha;
};
constexpr Byte Z = GPU_BLEND_ZERO, O = GPU_BLEND_ONE, SA = GPU_BLEND_SRC_ALPHA, ISA = GPU_BLEND_INV_SRC_ALPHA,
               DA = GPU_BLEND_DEST_ALPHA, IDA = GPU_BLEND_INV_DEST_ALPHA, DC = GPU_BLEND_DEST_COLOR,
               IDC = GPU_BLEND_INV_DEST_COLOR, ISC = GPU_BLEND_INV_SRC_COLOR, BF = GPU_BLEND_FACTOR,
               IBF = GPU_BLEND_INV_FACTOR;
// alpha() uses the mode as the row index, so the rows must stay in the order of the blend modes.
// In the second row colours mix by source alpha, while alpha accumulates: 0.5 over 0.5 gives 0.5 *
// (1 - 0.5) + 0.5 = 0.75. Rows with BF or IBF depend on the colour set by alphaFactor().
constexpr BlendRow kBlendModes[BLEND_STATES] = {
    {false, O, Z, O, Z},    {true, SA, ISA, IDA, O}, {true, SA, ISA, Z, ISA}, {true, O, O, O, O},
    {true, DC, Z, DA, Z},   {true, O, ISA, IDA, O},  {true, SA, O, Z, O},     {true, O, O, Z, O},
    {true, SA, ISA, BF, ISA}, {true, O, O, BF, O},   {true, SA, Z, O, Z},     {true, BF, IBF, BF, IBF},
    {true, O, Z, O, O},     {true, IDC, Z, IDA, Z},  {true, BF, ISC, O, ISA}, {true, BF, ISC, Z, ISA},
};

struct StencilRow {
  Bool on;
  Byte readMask, writeMask, func, pass;
};
// Rows that replace write a mark, and rows that compare for equality test it with a write mask of
// 0, so testing never changes it. The single-bit masks let several marks share one stencil byte: a
// stored 0x13 passes the 0x02 test with reference 0x02, whatever its other bits are.
constexpr StencilRow kStencilModes[STENCIL_MODES] = {
    {false, 0xFF, 0xFF, GPU_ALWAYS, GPU_STENCIL_KEEP},   {true, 0xFF, 0xFF, GPU_ALWAYS, GPU_STENCIL_REPLACE},
    {true, 0x01, 0x01, GPU_ALWAYS, GPU_STENCIL_REPLACE}, {true, 0x01, 0x00, GPU_EQUAL, GPU_STENCIL_KEEP},
    {true, 0x02, 0x02, GPU_ALWAYS, GPU_STENCIL_REPLACE}, {true, 0x02, 0x00, GPU_EQUAL, GPU_STENCIL_KEEP},
    {true, 0x04, 0x00, GPU_EQUAL, GPU_STENCIL_KEEP},     {true, 0x08, 0x08, GPU_ALWAYS, GPU_STENCIL_REPLACE},
    {true, 0x08, 0x00, GPU_EQUAL, GPU_STENCIL_KEEP},     {true, 0x10, 0x10, GPU_ALWAYS, GPU_STENCIL_REPLACE},
    {true, 0x10, 0x00, GPU_EQUAL, GPU_STENCIL_KEEP},
};

// The standard sRGB decoding curve, with its straight part near black. An input of 0.5 gives about
// 0.214.
Flt DecodeSRGB(Flt c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

GpuState *Sampler(SAMPLER_ID id) { return SamplerFor(id); }

Bool SameRect(const Rect &a, const Rect &b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}
Bool SameRect(const RectI &a, const RectI &b) { return a.min == b.min && a.max == b.max; }

void ClipPlaneParam(const Vec4 &plane) {
  if (MainShaders.ClipPlane) MainShaders.ClipPlane->set(plane);
}
}  // namespace

// Binding -------------------------------------------------------------------------------------
void DisplayState::bindBlend() {
  if (Dev() && BlendStates[blend]) {
    // The factor and the sample mask go to the device together with the state, so a new factor
    // needs the whole bind again.
    Flt factor[4] = {blendFactor.x, blendFactor.y, blendFactor.z, blendFactor.w};
    Dev()->setBlendState(BlendStates[blend], factor, sampleMask);
  }
}
void DisplayState::bindDepthStencil() {
  // The index comes from the same function that create() uses to fill the table. Both must agree
  // on the order of the arguments.
  GpuState *s = DepthStencilStates[DepthStencilIndex(stencilMode, depthTest, depthWriteOn, depthFuncValue)];
  if (Dev() && s) Dev()->setDepthStencilState(s, stencilRefValue);
}
void DisplayState::bindRasterizer() {
  GpuState *s = RasterizerStates[RasterizerIndex(depthBiasMode, cullBack, lineSmoothOn, wireOn, scissorOn, depthClipOn,
                                                 frontCCW)];
  if (Dev() && s) Dev()->setRasterizerState(s);
}

// Blending ------------------------------------------------------------------------------------
Byte DisplayState::alpha(Byte mode) {
  Byte previous = blend;
  // An unknown mode would index past the table, so it is ignored. The previous mode is returned in
  // each case, for the caller to put back later.
  if (mode == blend || mode >= BLEND_STATES) return previous;
  blend = mode;
  bindBlend();
  return previous;
}

void DisplayState::alphaFactor(UInt rgba) {
  if (rgba == blendFactorColor) return;
  blendFactorColor = rgba;
  Flt c[4];
  // Red is in the lowest byte and alpha in the highest: 0x80FF0000 gives blue 1 and alpha 0.502.
  for (Int i = 0; i < 4; ++i) c[i] = Flt((rgba >> (i * 8)) & 0xFF) / 255;
  if (linearColorsOn)
    for (Int i = 0; i < 3; ++i) c[i] = DecodeSRGB(c[i]);
  blendFactor = Vec4(c[0], c[1], c[2], c[3]);
  bindBlend();
}

// Depth ---------------------------------------------------------------------------------------
void DisplayState::depth(Bool on) {
  // While locked, requests are dropped and not remembered for later.
  if (depthLocked || on == depthTest) return;
  depthTest = on;
  bindDepthStencil();
}
void DisplayState::depthLock(Bool on) {
  // The first lock wins: a second call can't change the test. Locks aren't counted, so a single
  // depthUnlock() ends them.
  if (on != depthTest && !depthLocked) {
    depthTest = on;
    bindDepthStencil();
  }
  depthLocked = true;
}
void DisplayState::depthUnlock() { depthLocked = false; }
Bool DisplayState::depthWrite(Bool on) {
  // The lock covers the depth test only; writing can be switched at any time.
  Bool previous = depthWriteOn;
  if (on != depthWriteOn) {
    depthWriteOn = on;
    bindDepthStencil();
  }
  return previous;
}
void DisplayState::depthFunc(Byte func) {
  // create() builds states for functions 1 to 8, so other values have no entry.
  if (func < 1 || func > 8 || func == depthFuncValue) return;
  depthFuncValue = func;
  bindDepthStencil();
}
void DisplayState::depthDefault() {
  // The comparison depends on whether the renderer is in its first pass, so this has to be called
  // again when the pass changes. It also ends a lock, but leaves the depth test as it is.
  Byte func = Renderer.firstPass ? 5 : 7;
  depthLocked = false;
  if (depthWriteOn && depthFuncValue == func) return;
  depthWriteOn = true;
  depthFuncValue = func;
  bindDepthStencil();
}
void DisplayState::depthReadLocked(Byte func) {
  if (func < 1 || func > 8) func = depthFuncValue;
  // Doesn't look at the lock, so it takes effect even when one is held. The three fields change
  // with a single bind. depthUnlock() alone leaves writing off; depthDefault() turns it on again.
  if (!depthTest || depthWriteOn || depthFuncValue != func) {
    depthTest = true;
    depthWriteOn = false;
    depthFuncValue = func;
    bindDepthStencil();
  }
  depthLocked = true;
}

// Stencil -------------------------------------------------------------------------------------
void DisplayState::stencil(Byte mode) {
  if (mode >= STENCIL_MODES || mode == stencilMode) return;
  stencilMode = mode;
  bindDepthStencil();
}
void DisplayState::stencil(Byte mode, Byte ref) {
  // Mode and reference change together, which saves a bind compared with setting them in turn.
  if (mode >= STENCIL_MODES || (mode == stencilMode && ref == stencilRefValue)) return;
  stencilMode = mode;
  stencilRefValue = ref;
  bindDepthStencil();
}
void DisplayState::stencilRef(Byte ref) {
  if (ref == stencilRefValue) return;
  stencilRefValue = ref;
  bindDepthStencil();
}

// Rasterizer ----------------------------------------------------------------------------------
void DisplayState::cull(Bool on) {
  if (on == cullBack) return;
  cullBack = on;
  bindRasterizer();
}
void DisplayState::wire(Bool on) {
  if (on == wireOn) return;
  wireOn = on;
  bindRasterizer();
}
void DisplayState::depthClip(Bool on) {
  if (on == depthClipOn) return;
  depthClipOn = on;
  bindRasterizer();
}
void DisplayState::depthBias(Byte variant) {
  // Variants 0, 1 and 2 are the ones create() builds.
  if (variant > 2 || variant == depthBiasMode) return;
  depthBiasMode = variant;
  bindRasterizer();
}
Bool DisplayState::lineSmooth(Bool on) {
  Bool previous = lineSmoothOn;
  if (on != lineSmoothOn) {
    lineSmoothOn = on;
    if (Dev()) bindRasterizer();
  }
  return previous;
}
void DisplayState::frontFace() {
  // Mirroring reverses the winding of triangles, so the front side is swapped there, or back-face
  // culling would remove the wrong faces. The shadow stage keeps the normal winding.
  Bool ccw = Renderer.mirrorStage && Renderer.stage != RS_SHADOW;
  if (ccw == frontCCW) return;
  frontCCW = ccw;
  bindRasterizer();
}

// Clipping ------------------------------------------------------------------------------------
void DisplayState::updateScissorOn() {
  // The clip request and the permission are held apart, so a clip set while it isn't allowed comes
  // into force when clipAllow(true) is called.
  Bool on = clipOn && clipAllowed;
  if (on == scissorOn) return;
  scissorOn = on;
  bindRasterizer();
}

void DisplayState::updateScissorRect() {
  RectI px = ScreenToTargetPixel(clipRect);
  // An empty or inverted rectangle becomes an empty one at the origin, so the device never gets a
  // max below its min.
  if (px.max.x <= px.min.x || px.max.y <= px.min.y) px = RectI(0, 0, 0, 0);
  scissor(px);
}

void DisplayState::clip(const Rect *rect) {
  if (rect) {
    // A rectangle equal to the stored one still counts as a change when clipping was off.
    if (clipOn && SameRect(*rect, clipRect)) return;
    clipRect = *rect;
    clipOn = true;
    updateScissorOn();
    updateScissorRect();
  } else {
    clipOn = false;
    updateScissorOn();
  }
}

void DisplayState::clipAllow(Bool on) {
  clipAllowed = on;
  updateScissorOn();
  if (scissorOn) updateScissorRect();
}

void DisplayState::clipPixels(const RectI &rect) {
  scissor(rect);
  // Converted back to screen units, because restore() computes the pixels from clipRect again
  // while clipping is on.
  clipRect = PixelToScreen(rect);
}

void DisplayState::scissor(const RectI &rect) {
  // The rectangle is remembered even without a device; restore() sends it later.
  if (SameRect(rect, scissorRect)) return;
  scissorRect = rect;
  if (Dev()) Dev()->setScissor(GpuRect{rect.min.x, rect.min.y, rect.max.x, rect.max.y});
}

// Clip plane and the 2D/3D switch ---------------------------------------------------------
void DisplayState::clipPlane(const VecD &point, const Vec &normal) {
  // To view space with the active camera.
  Vec p(point * CamMatrixInv), n = Rotate(normal, CamMatrixInv);
  // The last component is minus the dot product of normal and point, so the sign of the plane
  // equation tells the side. Normal (0, 1, 0) through a point at height 2 gives -2: height 3
  // yields 1 and height 1 yields -1. In view space the result fits just the current camera, so it
  // must be set again when that moves.
  clipPlaneValue = Vec4(n.x, n.y, n.z, -(n.x * p.x + n.y * p.y + n.z * p.z));
  ClipPlaneParam(clipPlaneOn ? clipPlaneValue : Vec4(0, 0, 0, 1));
}

void DisplayState::clipPlane(Bool on) {
  // Outside the mirror stage a request to turn the plane on is treated as off.
  on = on && Renderer.mirrorStage;
  // Sent before the early return, since the plane's value may differ though the switch doesn't.
  // The plane (0, 0, 0, 1) yields 1 for any point, so it cuts nothing.
  ClipPlaneParam(on ? clipPlaneValue : Vec4(0, 0, 0, 1));
  if (on == clipPlaneOn) return;
  clipPlaneOn = on;
  if (Dev()) Dev()->setClipPlane(on);
}

void DisplayState::bindSampler0() {
  // Pixel slot 0 is the one that differs between 2D and 3D drawing; restore() fills slots 1 to 6
  // with fixed samplers.
  GpuState *s = Sampler(sampler2DOn ? SAMPLER_LINEAR_CLAMP : SAMPLER_MATERIAL_3D);
  if (Dev()) Dev()->setSamplers(GPU_STAGE_PIXEL, 0, 1, &s);
}

void DisplayState::samplers2D() {
  if (sampler2DOn) return;
  sampler2DOn = true;
  bindSampler0();
}
void DisplayState::samplers3D() {
  if (!sampler2DOn) return;
  sampler2DOn = false;
  bindSampler0();
}

void DisplayState::set2D() {
  // Neither the mirror's plane nor wireframe should affect 2D drawing. set3D() brings both back
  // from the renderer's settings.
  clipPlane(false);
  wire(false);
  samplers2D();
}

void DisplayState::set3D() {
  if (Renderer.mirrorStage) clipPlane(true);
  wire(Renderer.wireframe);
  samplers3D();
}

// Other state ---------------------------------------------------------------------------------
void DisplayState::viewport(const RectI &rect) {
  // The depth range is fixed at 0 to 1, so the rectangle is all there is to compare.
  if (SameRect(rect, viewportRect)) return;
  viewportRect = rect;
  if (Dev())
    Dev()->setViewport(GpuViewport{Flt(rect.min.x), Flt(rect.min.y), Flt(rect.w()), Flt(rect.h()), 0, 1});
}
void DisplayState::inputLayout(GpuInputLayout *layout) {
  if (layout == inputLayoutValue) return;
  inputLayoutValue = layout;
  if (Dev()) Dev()->setInputLayout(layout);
}
void DisplayState::topology(UInt value) {
  if (value == topologyValue) return;
  topologyValue = value;
  if (Dev()) Dev()->setTopology(value);
}

void DisplayState::applyLinearColors() {
  SetColorTable(linearColorsOn);
  // A zero colour decodes to zero under either table, so it needs no update.
  if (blendFactorColor) {
    // The float form follows the new table.
    UInt color = blendFactorColor;
    // Any different value will do: it gets alphaFactor() past its check for an unchanged colour.
    blendFactorColor = ~color;
    alphaFactor(color);
  }
}
void DisplayState::linearColors(Bool on) {
  if (on == linearColorsOn) return;
  linearColorsOn = on;
  applyLinearColors();
}

// Life ------------------------------------------------------------------------------------------
void DisplayState::create() {
  if (LogStartup) WriteLogLine(u"DisplayState.create");
  GpuDevice *dev = Dev();
  if (!dev) return;
  for (Int i = 0; i < BLEND_STATES; ++i) {
    // The old object is released first, so create() can be run again over filled tables.
    GpuRelease(BlendStates[i]);
    const BlendRow &r = kBlendModes[i];
    GpuBlendDesc d;
    d.enable = r.enable;
    d.srcColor = r.srcColor;
    d.dstColor = r.dstColor;
    d.srcAlpha = r.srcAlpha;
    d.dstAlpha = r.dstAlpha;
    if (!(BlendStates[i] = dev->createBlendState(d))) Exit(u"Can't create a Blend State");
  }
  for (Int mode = STENCIL_MODES - 1; mode >= 0; --mode)
    for (Int test = 1; test >= 0; --test)
      for (Int write = 1; write >= 0; --write)
        for (Int func = 8; func >= 1; --func) {
          // Each stencil mode gets 2 * 2 * 8 = 32 states, one for each mix of test, write and
          // function. Having them all ready means a change while drawing is just a table lookup.
          Int i = DepthStencilIndex(mode, test, write, func);
          GpuRelease(DepthStencilStates[i]);
          const StencilRow &s = kStencilModes[mode];
          GpuDepthStencilDesc d;
          d.depthEnable = test;
          d.depthWrite = write;
          d.depthFunc = Byte(func);
          d.stencilEnable = s.on;
          d.readMask = s.readMask;
          d.writeMask = s.writeMask;
          d.stencilFunc = s.func;
          // The stencil changes only where a pixel passes both the stencil and the depth test.
          d.failOp = d.depthFailOp = GPU_STENCIL_KEEP;
          d.passOp = s.pass;
          if (!(DepthStencilStates[i] = dev->createDepthStencilState(d))) Exit(u"Can't create a DepthStencil State");
        }
  Bool modern = D.featureClass >= 6;
  for (Int bias = 2; bias >= 0; --bias)
    for (Int cull = 1; cull >= 0; --cull)
      for (Int smooth = 1; smooth >= 0; --smooth)
        for (Int wire = 1; wire >= 0; --wire)
          for (Int scissor = 1; scissor >= 0; --scissor)
            for (Int clip = 1; clip >= 0; --clip)
              for (Int ccw = 1; ccw >= 0; --ccw) {
                // 3 bias variants and six switches make 3 * 64 = 192 states.
                Int i = RasterizerIndex(bias, cull, smooth, wire, scissor, clip, ccw);
                GpuRelease(RasterizerStates[i]);
                GpuRasterizerDesc d;
                d.fill = wire ? GPU_FILL_WIREFRAME : GPU_FILL_SOLID;
                d.cull = cull ? GPU_CULL_BACK : GPU_CULL_NONE;
                d.frontCCW = ccw;
                d.depthClip = clip;
                d.scissor = scissor;
                d.depthBias = bias == 2 ? 1 : 0;
                // Variant 1 shifts depth against the slope by -2; variant 2 shifts it the other
                // way, by the slope plus a constant 1.
                d.slopeScaledDepthBias = bias == 1 ? -2.0f : bias == 2 ? 1.0f : 0.0f;
                d.depthBiasClamp = 0;
                d.multisample = !modern;
                // Below feature class 6 the smooth and plain states come out the same, so
                // lineSmooth() has no effect there.
                d.antialiasedLines = modern && smooth;
                if (!(RasterizerStates[i] = dev->createRasterizerState(d))) Exit(u"Can't create a Rasterizer State");
              }
  // The bound objects may be the ones just released, so the new ones are bound at once.
  restore();
}

void DisplayState::restore() {
  GpuDevice *dev = Dev();
  if (!dev) return;
  // Calls the device directly where the setters would skip a value equal to the stored one, since
  // the device may no longer hold it.
  GpuState *wrap = Sampler(SAMPLER_LINEAR_WRAP), *clamp = Sampler(SAMPLER_LINEAR_CLAMP);
  for (GPU_STAGE stage : {GPU_STAGE_VERTEX, GPU_STAGE_HULL, GPU_STAGE_DOMAIN}) dev->setSamplers(stage, 0, 1, &wrap);
  dev->setSamplers(GPU_STAGE_PIXEL, 0, 1, &clamp);
  // Has to match the clamp sampler just bound to pixel slot 0, or samplers3D() would return
  // without changing it.
  sampler2DOn = true;
  GpuState *fixed[6] = {Sampler(SAMPLER_POINT),  Sampler(SAMPLER_LINEAR_CLAMP),      Sampler(SAMPLER_LINEAR_WRAP),
                        Sampler(SAMPLER_SHADOW), Sampler(SAMPLER_LINEAR_CLAMP_BIAS), Sampler(SAMPLER_LINEAR_WRAP_VW)};
  for (Int stage = 0; stage < GPU_STAGE_NUM; ++stage) dev->setSamplers(GPU_STAGE(stage), 1, 6, fixed);

  // Cleared so that the next real layout or topology differs from the stored one and is sent.
  inputLayoutValue = nullptr;
  topologyValue = 0;
  applyLinearColors();
  bindDepthStencil();
  bindRasterizer();
  bindBlend();
  // Recomputed first, as the target's pixels may have changed. The line after sends the result
  // even if scissor() found it equal.
  if (clipOn) updateScissorRect();
  dev->setScissor(GpuRect{scissorRect.min.x, scissorRect.min.y, scissorRect.max.x, scissorRect.max.y});
  dev->setViewport(GpuViewport{Flt(viewportRect.min.x), Flt(viewportRect.min.y), Flt(viewportRect.w()),
                               Flt(viewportRect.h()), 0, 1});
  dev->setTopology(topologyValue);
  dev->setClipPlane(clipPlaneOn);
  ResetShaderCaches();
}

void DisplayState::del() {
  // Without a device the entries are only forgotten.
  Bool release = Dev() != nullptr;
  auto drop = [release](GpuState *&s) {
    if (release) GpuRelease(s);
    // With null entries, later bind calls do nothing instead of using a released object.
    s = nullptr;
  };
  for (Int i = RASTERIZER_STATES - 1; i >= 0; --i) drop(RasterizerStates[i]);
  for (Int i = DEPTH_STENCIL_STATES - 1; i >= 0; --i) drop(DepthStencilStates[i]);
  for (Int i = BLEND_STATES - 1; i >= 0; --i) drop(BlendStates[i]);
}
}  // namespace Ko
