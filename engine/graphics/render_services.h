#pragma once
// What the display, the batcher and the image draws take from the renderer: the targets it
// binds and their size, screen units to their pixels, and the projection of world points to the
// screen. Until the renderer exists these stand in for it: the swap chain's wrapper is the
// back-buffer target and bound at first, there is no main depth target, and points are
// projected with the math layer's active view.
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
class GpuView;
}
class RenderTarget;

// The targets bound for drawing: four colour targets, a depth target, and whether the viewport
// was set to the first one's size.
struct RendererTargets {
  RenderTarget *color[4] = {};
  RenderTarget *depth = nullptr;
  Bool viewport = false;
};
extern RendererTargets RendererBound;
// Binds the targets; with `viewport` the device viewport becomes the whole of the first one.
void RendererSet(RenderTarget *c0, RenderTarget *c1, RenderTarget *c2, RenderTarget *c3, RenderTarget *depth,
                 Bool viewport);
void RendererSet(const RendererTargets &targets);
// The wrapper of the swap chain's buffer (made with the swap chain, gone with the display) and
// the renderer's main depth target (none yet).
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

  Bool usesDeferred() const { return type == 0 || typeAlt == 0; }
  Bool usesForward() const { return type == 1 || typeAlt == 1; }
};
extern RendererDisplayLink Renderer;

// Pixels of the current render target.
VecI2 RenderTargetSize();
// The bound colour target i (0..3) and depth target; null when none is bound.
Platform::GpuView *RenderColorTarget(Int i);
Platform::GpuView *RenderDepthTarget();
// A screen-unit rectangle to pixels of the current render target, with the display's edge
// rounding (the top from max.y); and a size in screen units to pixels.
RectI ScreenToRenderPixels(const Rect &screen);
Vec2 ScreenToPixelSize(const Vec2 &size);
// The screen point of a world point; true when it lies in front of the near plane. The M form
// first applies the current object matrix.
Bool PosToScreen(const Vec &pos, Vec2 &screen);
Bool PosToScreenM(const Vec &pos, Vec2 &screen);
}  // namespace Ko
