#pragma once
// The one renderer: its long-lived render targets (the default output's depth, the shadow and
// cloud-shadow atlases, the two luminance images, the layer for windows drawn off-screen), the
// one routine that binds targets for every pass without repeating device calls, frame capture
// and numbered screenshots, and the state the camera, the view and the draws read of it.
#include "engine/core/string.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/render_target.h"
#include "engine/core/memc.h"
#include "engine/math/solids.h"
#include "engine/math/vec.h"

namespace Ko {
class Image;
struct Light;
struct ShaderParam;

// A value a drawn instance puts into a shader parameter while it draws: at most 16 bytes.
struct ShaderParamChange {
  ShaderParam *param = nullptr;
  Vec4 value;
};
using ShaderParamChanges = Memc<ShaderParamChange>;

// Writes an image to a file in the format its extension names; set by the image export, and
// until then a screenshot has nothing to write with and fails.
inline Bool (*ImageExportHook)(Image &image, const String &name) = nullptr;

// A capture between its start and its finish: the picture shrunk on the device in a pooled
// target that no one else takes meanwhile, or the whole frame already read back.
struct FrameCapture {
  RenderTargetPtr shrunk;
  Image frame;
  ImageType stored = None;
  Int width = 0, height = 0;
  Bool started = false;
  void clear() {
    shrunk.clear();
    frame.del();
    stored = None;
    width = height = 0;
    started = false;
  }
};

// Depth views a pass may bind: the writable one, the read-only one when the target has it, or
// read-only only.
enum DepthMode : Byte { DEPTH_WRITE = 0, DEPTH_READ_ONLY_IF_ANY = 1, DEPTH_READ_ONLY = 2 };

class RendererClass : public RendererDisplayLink {
 public:
  // What the draws read of the frame.
  Int stage = 0;            // the render stage being drawn
  Bool firstPass = true;    // off during additional forward light passes
  Bool wireframe = false;
  Bool lightVolumes = false;   // deferred balls seen from outside draw their front faces
  Rect clipRect;              // kept while further forward lights clip to their rectangles
  Bool glow = false;        // something wrote glow into the colour's alpha this frame
  Bool velocityStage = false;  // skinned draws upload their bone velocities too
  Bool mirrorStage = false;    // a reflection is drawn: the frustum clips by its plane
  Bool reflectionActive = false;
  PlaneM reflectionPlane;
  Bool combine = false;     // the frame is drawn over what the output holds
  Int viewIndex = 0, viewCount = 1;
  Bool timing = false;
  void (*renderCallback)() = nullptr;

  // The frame's targets, taken from the pool by the frame; the alpha target holds what the
  // frame drew into alpha when it kept one.
  RenderTargetPtr colour, output, alphaTarget;

  // Targets of its own, made by rtCreate.
  RenderTarget *defaultColor = nullptr;  // the display's main target, or a headset's
  RenderTarget *defaultDepth = nullptr;  // ownDepth, or a headset's
  RenderTarget ownDepth, shadowAtlas, cloudShadowAtlas, luminance[2];
  RenderTargetPtr layerColor, layerDepth;
  Int shadowMapSizeUsed = 0;

  // What is bound.
  RenderTarget *boundColor[4] = {};
  Platform::GpuView *boundColorView[4] = {};
  RenderTarget *boundDepth = nullptr;
  Platform::GpuView *boundDepthView = nullptr;
  Bool boundViewRect = false;
  Byte boundDepthMode = DEPTH_WRITE;
  VecI2 resolution;  // pixels of colour 0, else of the depth target
  Bool outputBound = false;  // colour 0 is the default output colour
  // The bound depth target's views: writable, read-only (may be none), readable.
  Platform::GpuView *depthWritable = nullptr, *depthReadOnly = nullptr, *depthReadable = nullptr;

  // Stage timings, averaged once a second while timing.
  static constexpr Int TimedSteps = 15;
  Flt stepTime[TimedSteps] = {}, frameTime = 0;
  Int timedFrames = 0;
  Dbl timingsUpdated = 0;

  RendererClass() = default;
  RendererClass(const RendererClass &) = delete;
  RendererClass &operator=(const RendererClass &) = delete;

  // (Re)creates the targets with the display; false when the default depth cannot be made.
  Bool rtCreate();
  void rtDel();
  // rtDel, then every pooled target nothing uses goes.
  void rtClean();
  void createShadowTargets();

  // Binds up to four colour targets and a depth target; with useViewRect the viewport is the
  // display's view rectangle, else the whole first target. Nothing reaches the device that it
  // already has.
  void set(RenderTarget *c0, RenderTarget *c1, RenderTarget *c2, RenderTarget *c3, RenderTarget *depth,
           Bool useViewRect, Byte depthMode = DEPTH_WRITE);
  // A saved binding back, with the view's pixel rectangle as it was.
  void set(const RendererTargets &targets);
  RendererTargets bound() const;
  // Another depth view with the colour targets kept.
  void setDepth(Platform::GpuView *view);
  void setDefaultDepth();
  void setReadOnlyDepth() { setDepth(depthReadOnly); }
  void setReadableDepth() { setDepth(depthReadable); }
  void updateDepthViews();
  // The default output colour and its depth, over the view rectangle.
  void setMainTargets();
  // Forgets a target that goes away while bound, so the next bind reaches the device.
  void forget(const RenderTarget *target);

  // Stereo, effective only while two eyes are drawn.
  Rect eyeRect(Int eye);
  void setEye(Int eye);
  void endEyes();

  // The display's main target into the image: width and height -1 keep the target's, a type of
  // 0 or less the image's own.
  Bool capture(Image &image, Int width, Int height, Int type, Int mode, Int mips, Bool keepAlpha);
  // The same in two steps, for a caller with other work to do while the device shrinks the
  // frame: the start draws the picture and sends it on, the finish reads it back. Its colours
  // are the frame's as it stood at the start, whatever is drawn in between (a kept alpha is the
  // alpha target's at the finish). False from the start when there is no main target; the
  // finish then fails too, and the image is emptied.
  Bool captureStart(FrameCapture &capture, Int width, Int height);
  Bool captureFinish(FrameCapture &capture, Image &image, Int type, Int mode, Int mips, Bool keepAlpha);
  // The first free "<folder><n>.<extension>" (n below 10000; no dot for an empty extension),
  // written through the image export.
  Bool screenshot(const String &folder, const String &extension, Bool keepAlpha);
  // The display's main target as it stands written to the file, its format by the extension.
  Bool writeFrame(const String &name, Bool keepAlpha);
  // The name the next screenshot takes; empty when all 10000 exist.
  static String ScreenshotName(const String &folder, const String &extension);

  // What the bound colour target holds, in a pooled target of its own; none when nothing is
  // bound.
  RenderTargetPtr frameCopy();

  void updateTimings();
  // Glow stays only on an alpha colour target with glow and bloom on, not drawn into the output.
  void checkGlow();
  Bool colourIsOutput() const { return combine && colour && colour.target() == output.target(); }

  // The frame -------------------------------------------------------------------------------------
  Byte debugShow = 0;       // 0 the frame; else one intermediate buffer and the frame ends
  VecB clearColour;         // forward clear colour, alpha 0
  RenderTarget *target = nullptr;  // explicit output; null the display's (or the headset's)
  Int typeActive = 0;       // the render type of the frame being drawn (type is the one asked)
  Bool furDrawn = false;
  Byte outlineViews = 0;
  Bool paletteStage = false;
  Bool reflectionRequested = false, reflectionShadows = false;
  Int reflectionPriority = 0, reflectionShift = 0;
  Byte clearFlags = 0;      // forward: 1 clear the colour, 2 the depth, on the first bind
  Flt shadowRange = 0;
  Int blendLightVariant = 0;
  const ShaderParamChanges *linkedChanges = nullptr;
  // Targets of the frame beyond colour and output.
  RenderTargetPtr depth, depth1, normal, velocity, reflection;
  RenderTargetPtr waterColour, waterNormal, waterDepth, waterLight;  // water drawn early and its lights
  RenderTargetPtr lightBuffer, lightBuffer1, ambientOcclusion;  // deferred light and its single-sample form
  RenderTargetPtr shadowFactor;  // the current light's screen-space shadow, of depth1's size
  // The ground's height when the world knows it: directional cascades leave out what lies below.
  Dbl groundHeight = -1.7976931348623157e308;
  RenderTargetPtr outline, volumetric;
  Image *environmentMap = nullptr;  // lights the deferred apply's reflections when set
  VecI2 frameSize;          // of the frame's targets
  Byte frameSamples = 1;
  // The two switches under which the display keeps a sample count above 1 on a device below
  // feature class 6; the display turns both on once it finds the device cannot multisample.
  Bool multisampleSwitches[2] = {false, false};

  // Renders a frame: calls the callback once per stage and view.
  void operator()(void (*callback)());
  // Makes a stage current.
  void setStage(Int s);
  // 0 deferred, 1 forward; deferred is refused while the device cannot run it.
  void setType(Int t);
  Bool deferredSupported() const;
  // From the water's update: kept when none is pending or the priority is higher.
  void requestReflection(const PlaneM &plane, Int priority, Bool shadows, Int shift);
  // The density a reflection renders at.
  static Int ReflectionDensity(Int density, Int shift);
  void cleanup() { depth1.clear(); }
  Bool depthIsReadable() const { return depth && depth->depthReadable(); }
  Bool depthPresent() const { return depthIsReadable(); }
  Bool drawsIntoOutput() const { return colour && colour.target() == output.target(); }
  Bool needsDeferredShaders() const { return type == 0 || typeAlt == 0; }
  Bool needsForwardShaders() const { return type == 1 || typeAlt == 1; }

  // The post chain (post.cpp). The bloom targets stay between frames, a pair per resolution
  // (quarter, half); `luminanceCurrent` is the luminance image eye adaptation wrote last.
  RenderTargetPtr bloomTargets[2][2];
  Byte luminanceCurrent = 0;
  VecB4 multisampleEdgeColour;  // shown over multisample edges while its alpha is not 0
  // Whether the frame needs a colour of its own for the chain to read.
  Bool postNeedsColour() const;
  void postProcess();
  void eyeAdaptation(RenderTarget &source, RenderTarget &destination);
  void bloom(RenderTarget &source, RenderTarget &destination);
  Bool motionBlur(RenderTarget &source, RenderTarget &destination);  // true when a debug display ended the frame
  void depthOfField(RenderTarget &source, RenderTarget &destination);
  void combineStep();

  // Steps of the frame.
  void prepareTargets();
  Bool reflectionPass();  // true when it ended the frame
  void solid();
  void overlay();
  void skyVelocity();
  void blend();
  void behind();
  void outlineStage();
  void endFrame();
  // Each view from the last to the first: the view set, then the draw.
  template <typename F> void eachView(F &&draw) {
    for (viewIndex = viewCount - 1; viewIndex >= 0; --viewIndex) {
      setEye(viewIndex);
      draw();
    }
    viewIndex = 0;
  }
  void callback() {
    if (renderCallback) renderCallback();
  }

 private:
  Platform::GpuView *depthView(RenderTarget *depth, Byte mode) const;
  void applyViewport(Bool useViewRect);
  Bool stale_ = true;  // what the device holds is unknown: the next bind goes out
};
extern RendererClass Renderer;

// What the renderer keeps beside its targets, made and released with the display: the frame's
// lists, the standard techniques, the sky, water and fur resources.
void RendererCreate();
void RendererDel();

// Fills the renderer's hooks of its shadow targets, camera, view and frustum.
void RendererInstall();
}  // namespace Ko
