// The renderer's frame: the stages the render callback is called in, the frame's targets and
// the reflection pass that goes before them.
#include <utility>

#include "engine/core/exit.h"
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/graphics/renderer/draw_lists.h"
#include "engine/graphics/renderer/lights.h"
#include "engine/graphics/renderer/post.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/virtual_reality.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/math/graphics_link.h"
#include "engine/math/render_link.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
namespace {
template <typename T> T Mid(T v, T lo, T hi) { return v < lo ? lo : v > hi ? hi : v; }
// Scales a side by (density + 1) / 128, rounded, and never below 1: a side of 1920 stays 1920 at
// density 127 and becomes 960 at density 63.
Int DensitySide(Int side, Int density) { return Max(1, (side * (density + 1) + 64) / 128); }

void ShadowRangeConstants() {
  Flt range = D.viewActive.range;
  Renderer.shadowRange = range * D.shadowRangeFrac;
  if (MainShaders.ShdRange) MainShaders.ShdRange->set(Renderer.shadowRange);
  Flt f = Renderer.shadowRange * D.shadowFadeFrac;
  // The pair maps a squared distance to a fade that is 0 at f and 1 at r. With f = 40 and r = 50,
  // m is 1/900 and the second value -1600/900, so 40 gives 0 and 50 gives 1. It stays (0, 0), no
  // fade, when the fade would start at the view range or beyond.
  Vec2 mulAdd(0, 0);
  if (f < range - 1.0f / 128) {
    // The 0.01 keeps r above f, so the division below has no zero divisor when the fade fraction
    // is 1.
    Flt r = Max(Renderer.shadowRange, f + 0.01f);
    Flt m = 1 / (r * r - f * f);
    mulAdd = Vec2(m, -f * f * m);
  }
  if (MainShaders.ShdRangeMulAdd) MainShaders.ShdRangeMulAdd->set(mulAdd);
}
}  // namespace

Bool RendererClass::deferredSupported() const {
  // The deferred path writes colour and normal through one framebuffer.
  if (Display::useNullDevice) return true;
  return Display::device && Display::device->caps().maxColorTargets >= 2;
}

void RendererClass::setType(Int t) {
  t = Mid(t, 0, 1);
  if (t == 0 && !deferredSupported()) return;
  // Both are compared because typeActive can differ from the chosen type, as it may during the
  // reflection pass.
  if (t == type && t == typeActive) return;
  type = Byte(t);
  typeActive = t;
  if (t == 0 && D.samples > 1) D.setSamples(1);
  if (reselectTechniques) reselectTechniques();
}

void RendererClass::requestReflection(const PlaneM &plane, Int priority, Bool shadows, Int shift) {
  // The highest priority wins and the first request keeps a tie: after a 2, another 2 is ignored
  // and a 3 replaces it. operator() clears the flag near its start, so a request counts only if
  // made between that point and reflectionPass().
  if (reflectionRequested && priority <= reflectionPriority) return;
  reflectionPlane = plane;
  reflectionPriority = priority;
  reflectionShadows = shadows;
  reflectionShift = shift;
  reflectionRequested = true;
}

Int RendererClass::ReflectionDensity(Int density, Int shift) {
  // Each shift halves the size: density 127 with shift 1 gives (128 >> 1) - 1 = 63, which
  // DensitySide turns into half a side. When everything is shifted out the result would be -1, and
  // the clamp makes it 0.
  return Mid(((density + 1) >> Mid(shift, 0, 31)) - 1, 0, 255);
}

void RendererClass::setStage(Int s) {
  stage = s;
  paletteStage = s == 12 || s == 13;
  // Depends on the velocity target existing, so that target must be chosen before the stage is
  // set.
  velocityStage = velocity && (s == 0 || s == 7);
  mirrorStage = reflectionActive;
  D.frontFace();
  // Forgetting the last materials makes the next one count as a change, even when it is the one
  // used last in the previous stage.
  MaterialLast = nullptr;
  for (auto &m : MultiMaterialLast) m = nullptr;
}

// Frame targets ----------------------------------------------------------------------------------
void RendererClass::prepareTargets() {
  frameSamples = reflectionActive ? 1 : Byte(Max(Int(D.samples), 1));
  VecI2 size = D.renderSize;
  if (reflectionActive) {
    Int density = ReflectionDensity(D.density, reflectionShift);
    size = VecI2(DensitySide(D.size.x, density), DensitySide(D.size.y, density));
  }
  // Without a usable render size the frame takes the output's size, or 1 by 1 when there is no
  // output.
  if (size.x <= 0 || size.y <= 0) size = VecI2(Max(output ? output->w() : 1, 1), Max(output ? output->h() : 1, 1));
  Int maxSide = D.maxTextureSize > 0 ? D.maxTextureSize : 16384;
  size = VecI2(Mid(size.x, 1, maxSide), Mid(size.y, 1, maxSide));
  frameSize = size;

  // Runs a second time only when the deferred path turns out to have no readable depth. typeActive
  // is then 1, and the targets must be chosen anew because the choice depends on it.
  for (Int pass = 0; pass < 2; ++pass) {
    Bool deferred = typeActive == 0;
    // The post chain reads the frame's colour while it writes the output.
    Bool forPost = !combine && postNeedsColour();
    // Occlusion is multiplied into a colour of the frame's own, never straight into the output.
    Bool forOcclusion = D.ambientOcclusionActive() && !combine;
    // Any one of these reasons gives the frame a colour target of its own. For example, a 960 by
    // 540 frame cannot go straight into a 1920 by 1080 output.
    Bool separate = deferred || reflectionActive || forPost || forOcclusion || !output || output->w() != size.x ||
                    output->h() != size.y || output->samples != frameSamples;
    if (separate)
      colour.get(size.x, size.y, frameSamples, RenderTargetKindFor(0, true));
    else
      colour = output.target();
    // The default colour goes with the default depth. Any other colour gets a depth of its own
    // size and sample count, since the two are bound together.
    if (colour.target() == defaultColor)
      depth = defaultDepth;
    else if (colour.target() == output.target() && output.target() == defaultColor)
      depth = defaultDepth;
    else
      depth.getDepth(colour->w(), colour->h(), colour->samples, false);
    // A combined frame that would draw straight into the output moves to its own colour and depth
    // when the output's depth cannot be read.
    if (combine && !separate && !depthIsReadable()) {
      colour.get(size.x, size.y, frameSamples, RenderTargetKindFor(0, true));
      depth.getDepth(colour->w(), colour->h(), colour->samples, false);
    }
    if (deferred && !depthIsReadable()) {
      // Without a readable depth the lights cannot run: forward from now on.
      if (type == 0) {
        type = 1;
        if (reselectTechniques) reselectTechniques();
      }
      typeActive = 1;
      // The reflection pass picks its path from typeAlt, so that has to leave the deferred path
      // too.
      if (typeAlt == 0) typeAlt = 1;
      continue;
    }
    break;
  }
  if (depthIsReadable() && depth->samples <= 1)
    depth1 = depth.target();
  else
    depth1.clear();

  D.alpha(0);
  setStage(14);
  Sun.raysPrepare();
  viewIndex = 0;
  setEye(0);
  // The forward path queues every part in the prepare stage: lit ones solid, others blended.
  blendPass = typeActive == 1;
  // Called once here, for view 0, to fill the queues; the later stages draw through eachView
  // instead.
  callback();
  blendPass = 0;

  Bool depthCleared = false;
  if (HasEarlyZ()) {
    set(nullptr, nullptr, nullptr, nullptr, depth.target(), true);
    D.clearDepth();
    // The depth laid down by this pass must survive, so this flag keeps both paths below from
    // clearing it again.
    depthCleared = true;
    D.set3D();
    D.wire(wireframe);
    for (viewIndex = 0; viewIndex < viewCount; ++viewIndex) {
      setEye(viewIndex);
      DrawEarlyZLists();
    }
    viewIndex = 0;
    ClearEarlyZLists();
    D.set2D();
  }

  // A combined frame drawn into the output is never cleared, as that would wipe the picture it is
  // added to. A frame that is not combined is always cleared, through the last term. A combined
  // one in its own target is cleared only if one of the other conditions holds.
  Bool colourNeedsClear = !(combine && drawsIntoOutput()) &&
                     (!Sky.on || D.viewActive.ortho() || debugShow == 2 || debugShow == 8 ||
                      colour->samples > 1 || !combine);
  if (typeActive == 0) {
    normal.get(colour->w(), colour->h(), colour->samples, RT_RGBA_H);
    // Objects write their screen motion beside colour and normal for the motion blur.
    if (D.motionMode == 2 && !D.viewActive.ortho() && depthIsReadable() && !drawsIntoOutput() &&
        Display::device && Display::device->caps().maxColorTargets >= 3)
      velocity.get(colour->w(), colour->h(), colour->samples, RT_RGBA_S);
    else
      velocity.clear();
    set(colour.target(), normal.target(), velocity.target(), nullptr, depth.target(), true);
    if (colourNeedsClear) D.clearCol(0, Vec4(0, 0, 0, 0));
    D.clearCol(1, Vec4(0, 0, -1, 0));
    if (velocity) D.clearCol(2, Vec4(0, 0, 0, 0));
    if (!depthCleared) D.clearDepth();
    clearFlags = 0;
  } else {
    // The forward path only notes the clears still due, and solid() carries them out: 1 is colour
    // and 2 is depth. After an early depth pass with a colour clear due the value is 1, without
    // that pass it is 3.
    clearFlags = Byte((depthCleared ? 0 : 2) | (colourNeedsClear ? 1 : 0));
  }
}

// Stages -------------------------------------------------------------------------------------------
void RendererClass::solid() {
  if (typeActive == 0) {
    D.stencil(1, 0);
    setStage(0);
    D.clipPlane(true);
    eachView([this] {
      DrawSolidLists();
      callback();
    });
    ClearSolidLists();
    D.stencil(0);
    D.clipPlane(false);
    ResolveDepth();
    return;
  }
  Bool lit = ForwardFirstLight();
  // A false result means the solid lists still have to be drawn here, with the pending clears done
  // first.
  if (!lit) {
    set(colour.target(), nullptr, nullptr, nullptr, depth.target(), true);
    if (clearFlags & 1) {
      // clearColour holds 0 to 255 per channel, so 51 becomes 0.2. A combined frame starts from
      // zeros instead.
      Vec4 c = combine ? Vec4(0, 0, 0, 0)
                       : Vec4(clearColour.x / 255.0f, clearColour.y / 255.0f, clearColour.z / 255.0f, 0);
      D.clearCol(c);
    }
    if (clearFlags & 2) D.clearDepth();
    clearFlags = 0;
    RenderTarget *light = ForwardLightBuffer();
    set(colour.target(), light, nullptr, nullptr, depth.target(), true);
    D.alpha(drawsIntoOutput() ? 12 : 0);
    setStage(0);
    D.clipPlane(true);
    eachView([this] {
      DrawSolidLists();
      callback();
    });
    D.clipPlane(false);
  }
  ResolveDepth();
  OcclusionApplyForward(false);
  ForwardOtherLights();
  OcclusionApplyForward(true);
  ResolveForwardLightBuffer();
  ClearSolidLists();
}

// What the objects left of the velocity target is the background: it moves by the camera's turn.
void RendererClass::skyVelocity() {
  if (!velocity) return;
  MotionBlurFx.load();
  Shader *t = MotionBlurFx.ClearSkyVel;
  if (!t) return;
  set(velocity.target(), nullptr, nullptr, nullptr, depth.target(), true, DEPTH_READ_ONLY);
  D.alpha(0);
  D.depthWrite(false);
  D.depthFunc(7);
  D.depthLock(true);  // the quad's batch would switch the test off
  eachView([t] { t->draw(nullptr); });
  // The stages that change the depth state end with writes on and function 5. solid() sets neither
  // itself, so a stage that left them changed would spoil the next solid pass.
  D.depthUnlock();
  D.depthWrite(true);
  D.depthFunc(5);
}

void RendererClass::overlay() {
  // Overlays take the light of the surface beneath them: in the forward path from what the
  // light passes wrote, in the deferred path from the lights that come after.
  ShaderImage *light = ShaderImages.getOrCreate(String8("OverlayLight"));
  Bool lit = typeActive == 1 && lightBuffer1;
  light->image = lit ? lightBuffer1.target() : nullptr;
  if (MainShaders.OverlayParams) MainShaders.OverlayParams->set(Vec4(lit ? 1.0f : 0.0f, 0, 0, 0));
  D.stencil(0, 4);
  set(colour.target(), nullptr, nullptr, nullptr, depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  D.alpha(8);
  D.depth(true);
  D.depthWrite(false);
  // Overlays lie on surfaces already in the depth buffer; the bias keeps them from flickering
  // against those surfaces.
  D.depthBias(2);
  D.depthFunc(7);
  setStage(3);
  D.clipPlane(true);
  eachView([this] {
    DrawOverlayObjects();
    callback();
  });
  D.clipPlane(false);
  D.depthWrite(true);
  D.depthBias(0);
  D.depthFunc(5);
  D.stencil(0);
  // The slot only borrows the light buffer for this stage. Left set, it would still point at the
  // target after blend() lets it go.
  light->image = nullptr;
  ClearObjectList(RENDER_OVERLAY);
}

void RendererClass::blend() {
  BlendPrepare();
  D.stencil(0, 4);
  set(colour.target(), nullptr, nullptr, nullptr, depth.target(), true, DEPTH_READ_ONLY_IF_ANY);
  D.alpha(8);
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(7);
  setStage(7);
  D.clipPlane(true);
  // Sorted once ahead of the views, so both eyes draw in the same order in stereo.
  SortBlendList();
  eachView([this] {
    // Here the callback draws before the queued list, the reverse of solid() and overlay().
    callback();
    DrawBlendList();
  });
  D.clipPlane(false);
  ClearBlendLists();
  D.depthWrite(true);
  D.depthFunc(5);
  D.stencil(0);
  lightBuffer1.clear();
}

void RendererClass::behind() {
  if (depthIsReadable()) {
    set(colour.target(), nullptr, nullptr, nullptr, depth.target(), true, DEPTH_READ_ONLY);
    D.alpha(2);
    D.depth(true);
    D.depthWrite(false);
    D.depthFunc(2);
    setStage(5);
    D.clipPlane(true);
    eachView([this] {
      callback();
      DrawBehindObjects();
    });
    D.clipPlane(false);
    D.depthWrite(true);
    D.depthFunc(5);
  }
  // Emptied even when the stage was skipped for want of a readable depth.
  ClearObjectList(RENDER_BEHIND);
}

void RendererClass::outlineStage() {
  if (D.outlineMode) {
    setStage(4);
    eachView([this] {
      DrawOutlineObjects();
      callback();
    });
  }
  ClearObjectList(RENDER_OUTLINE);
  // The glow check, outline pass and anti-aliasing run with outlineMode off as well.
  checkGlow();
  OutlineApply();
  AntiAlias();
}

// Reflection ---------------------------------------------------------------------------------------
Bool RendererClass::reflectionPass() {
  // Renders the scene from the mirrored camera with the same stage methods as the main view and
  // keeps the picture in reflection. Returns true only when debug view 9 has been shown, which
  // ends the frame.
  if (!reflectionRequested) return false;
  // Whatever the mirrored render changes is saved here and put back at the end. A further setting
  // changed in this pass needs a line in both places, or it leaks into the main view.
  Camera savedCam = ActiveCam;
  Bool savedCombine = combine;
  Int savedViewCount = viewCount, savedTypeActive = typeActive;
  Byte savedStereo = stereo, savedShadow = D.shadowMode, savedSoft = D.shadowSoft, savedAmbient = D.ambientMode,
       savedEdge = D.edgeSoften;
  Bool savedJitter = D.shadowJitter;
  RenderTargetPtr savedOutput = output;

  if (!reflectionShadows) D.shadowMode = 0;
  D.shadowSoft = 0;
  D.shadowJitter = false;
  D.ambientMode = 0;
  D.edgeSoften = 0;
  combine = false;
  reflectionActive = true;
  stereo = 0;
  viewCount = 1;
  typeActive = typeAlt == 0 && deferredSupported() ? 0 : 1;
  // Meshes queue for the reflection's own path.
  queueMode = typeActive;
  {
    Camera mirrored = ActiveCam;
    mirrored.matrix.mirror(reflectionPlane);
    mirrored.set();
  }
  // Sets the plane only; the stages switch clipping on and off around their draws. It keeps what
  // lies behind the mirror out of the picture.
  D.clipPlane(reflectionPlane.pos, reflectionPlane.normal);

  prepareTargets();
  solid();
  if (typeActive == 0) AfterLights();
  SkyStep();
  blend();
  Sun.raysDraw();
  // The swap keeps the new picture in reflection and hands the previous one to colour, which is
  // then released.
  std::swap(reflection, colour);
  colour.clear();
  depth.clear();
  depth1.clear();
  normal.clear();
  velocity.clear();
  // The queues were filled for the mirrored camera. The main view's prepare stage fills them
  // again.
  ClearDrawLists();
  // The main view adds its own lights again.
  Lights.clear();
  lightBuffer.clear();
  lightBuffer1.clear();
  ambientOcclusion.clear();

  D.shadowMode = savedShadow;
  D.shadowSoft = savedSoft;
  D.shadowJitter = savedJitter;
  D.ambientMode = savedAmbient;
  D.edgeSoften = savedEdge;
  combine = savedCombine;
  viewCount = savedViewCount;
  stereo = savedStereo;
  typeActive = savedTypeActive;
  queueMode = typeActive;
  output = savedOutput;
  reflectionActive = false;
  savedCam.set();
  if (debugShow == 9) {
    DebugDisplay(9);
    return true;
  }
  return false;
}

// The frame ---------------------------------------------------------------------------------------
void RendererClass::operator()(void (*cb)()) {
  ShadowRangeConstants();
  renderCallback = cb;
  // Only the active path falls back here; the chosen type stays as it was set.
  typeActive = type == 0 && !deferredSupported() ? 1 : type;
  queueMode = typeActive;
  Bool headset = VirtualReality.active() && VirtualReality.eyeImage(0);
  stereo = headset && D.viewActive.full && !combine && !target && !reflectionActive && D.vrAllowed;
  viewCount = stereo ? 2 : 1;
  glow = furDrawn = reflectionRequested = false;
  outlineViews = 0;
  if (target)
    output = target;
  else if (stereo)
    output = VirtualReality.eyeImage(0);
  else
    output = defaultColor;

  // Must stay between the reset of reflectionRequested above and the reflection pass below, so
  // that a reflection requested during the update counts for this frame.
  TheWater.update();
  // Once ended is true the remaining groups of passes are skipped, but endFrame() still runs and
  // releases the targets.
  Bool ended = reflectionPass();
  if (!ended) {
    prepareTargets();
    solid();
    overlay();
    skyVelocity();
    ended = debugShow == 1 || debugShow == 3 || (debugShow == 2 && typeActive == 0);
    if (ended)
      DebugDisplay(debugShow);
    else
      WaterEarly();
  }
  if (!ended) {
    // The forward path has already applied its lights inside solid(), so this step is for the
    // deferred path only.
    if (typeActive == 0) AfterLights();
    ended = debugShow >= 5 && debugShow <= 8 && typeActive == 0;
    if (!ended) ended = WaterAfterLights();
    if (ended) DebugDisplay(debugShow);
  }
  if (!ended) {
    SkyStep();
    EdgeSoften();
    blend();
    PaletteStage(0);
    PaletteStage(1);
    behind();
    outlineStage();
    Sun.raysDraw();
    ApplyVolumetric();
    UnderWater();
    postProcess();
  }
  endFrame();
  if (linkedChanges) Exit(u"'LinkShaderParamChanges' was called without 'UnlinkShaderParamChanges'.");
}

void RendererClass::endFrame() {
  renderCallback = nullptr;
  output.clear();
  D.alpha(1);
  setStage(0);
  // The main targets are bound before the frame's own are released below, so none of those is
  // still bound when it goes.
  setMainTargets();
  // Passes after the sky read its depth constants; without a sky they are neutral.
  Sky.setFracMulAdd();
  // The images the passes read go back to the pool with their targets.
  Batcher.image(nullptr);
  for (ShaderImage *slot : {MainShaders.Img1, MainShaders.Img2, MainShaders.Img3, MainShaders.ImgX, MainShaders.ImgMS,
                            MainShaders.ImgMS1})
    if (slot) slot->image = nullptr;
  colour.clear();
  depth.clear();
  normal.clear();
  velocity.clear();
  ClearDrawLists();
  Lights.clear();
  lightBuffer.clear();
  lightBuffer1.clear();
  ambientOcclusion.clear();
  outline.clear();
  volumetric.clear();
  waterColour.clear();
  waterNormal.clear();
  waterDepth.clear();
  waterLight.clear();
  // endEyes() runs while stereo is still set; afterwards the state returns to a single view.
  if (stereo) {
    endEyes();
    stereo = 0;
    viewCount = 1;
  }
}
}  // namespace Ko
