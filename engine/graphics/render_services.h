#pragma once
// What the display, the batcher and the image draws take from the renderer: the targets it
// binds and their size, screen units to their pixels, and the projection of world points to the
// screen. The swap chain's wrapper is the display's main target and is bound at first.
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
class GpuView;
}
class RenderTarget;
class Shader;

// A binding of the renderer's, as passes save and restore it: four colour targets, a depth
// target, whether the viewport was the display's view rectangle, the depth view's mode, and
// the applied view's pixel rectangle, which a restore brings back as it was.
struct RendererTargets {
  RenderTarget *color[4] = {};
  RenderTarget *depth = nullptr;
  Bool useViewRect = false;
  Byte depthMode = 0;
  RectI viewport;
};
// The wrapper of the swap chain's buffer (made with the swap chain, gone with the display) and
// the renderer's default depth target.
RenderTarget *RendererBackBuffer();
RenderTarget *RendererMainDepth();
// Wraps the swap chain's current buffer and binds it when the back buffer was bound.
void RendererBackBufferCreate();
void RendererTargetsDel();

// The renderer's flags and callbacks that the display parts read or call, with neutral values
// until the renderer fills them: the deferred path and no stereo, no shadow map, nothing to
// rebuild.
struct RendererDisplayLink {
  // Which lighting paths run: deferred when either selector is 0, forward when either is 1.
  Byte type = 0, typeAlt = 0;
  Bool forwardRelief = false;  // relief mapping in the forward path
  Byte stereo = 0;             // 1: both eyes drawn, shadows split in pairs
  RenderTarget *shadowMap = nullptr;
  RenderTarget *persistent[2] = {};  // the pair of persistent single-value targets, when held
  void (*shadowTargetsCreate)() = nullptr;
  void (*rebindTargets)() = nullptr;
  void (*updateFrustum)() = nullptr;
  void (*cameraShaderValues)() = nullptr;  // the camera's values and the identity object matrix
  // Every mesh in the mesh cache and every object re-selects its techniques, then the
  // application's callback after a shader change.
  void (*reselectTechniques)() = nullptr;
  void (*shaderChanged)() = nullptr;
  // What mesh drawing and material binding share with the renderer's frame: the variation the
  // draws use (the 1-based number less one; -1 the default materials), and the flag the bindings
  // raise when a bound material blends (the renderer lowers it).
  Int variation = -1;
  Bool materialBlended = false;
  // What every mesh draw reads of the renderer's frame. Queue mode 0 queues deferred, 1 forward,
  // anything else nothing; the technique index picks the deferred form; the blend pass (forward
  // only) admits parts without a forward set; early-Z batching adds parts whose early-Z technique
  // is the renderer's own to the prepass lists.
  Int queueMode = 0;
  Byte techniqueIndex = 0, blendPass = 0, earlyZBatching = 0;
  Shader *earlyZTechnique = nullptr, *positionTechnique = nullptr;  // the renderer's standard ones
  UInt drawMask = 0xFFFFFFFFu;
  UInt highlight = 0;
  const void *paramLink = nullptr;  // the shader-parameter changes linked for the current object
  Byte entryStencil = 0, blendStencil = 0;
  Byte furQueued = 0;          // raised when a fur entry is queued
  UInt lightKindOffset = 0;    // technique of a lit-blend set for the current light kind

  Bool usesDeferred() const { return type == 0 || typeAlt == 0; }
  Bool usesForward() const { return type == 1 || typeAlt == 1; }
};
// The renderer (renderer/renderer.h) is this link with its own state.
class RendererClass;
extern RendererClass Renderer;

// Pixels of the current render target.
VecI2 RenderTargetSize();
// The bound colour target i (0..3) and depth target; null when none is bound.
Platform::GpuView *RenderColorTarget(Int i);
Platform::GpuView *RenderDepthTarget();
// Screen units and pixels of the current render target. A rectangle to pixels rounds each edge
// (exact halves go down; the top from max.y); PixelToScreen is its inverse, and the sizes
// convert on both axes.
RectI ScreenToTargetPixel(const Rect &screen);
Rect PixelToScreen(const RectI &pixels);
Vec2 PixelToScreenSize(Flt pixels);
Vec2 ScreenToPixelSize(const Vec2 &size);
// The display's view rectangle as texture coordinates of the current target's pixel centres.
Rect ViewRectToTargetUV();
// The screen point of a world point; true when it lies in front of the near plane. The M form
// first applies the current object matrix.
Bool PosToScreen(const Vec &pos, Vec2 &screen);
Bool PosToScreenM(const Vec &pos, Vec2 &screen);
}  // namespace Ko
