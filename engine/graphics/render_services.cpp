// The display's main target: the swap chain's buffer wrapped as a render target.
#include "engine/graphics/render_services.h"

#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/renderer.h"

namespace Ko {
namespace {
RenderTarget *BackBuffer = nullptr;
}  // namespace

RenderTarget *RendererBackBuffer() { return BackBuffer; }
RenderTarget *RendererMainDepth() { return Renderer.defaultDepth; }

void RendererBackBufferCreate() {
  if (!BackBuffer) BackBuffer = new RenderTarget;
  Bool bound = Renderer.boundColor[0] == BackBuffer || !Renderer.boundColor[0];
  if (!BackBuffer->createFromSwapChain()) return;
  if (bound) Renderer.set(BackBuffer, nullptr, nullptr, nullptr, nullptr, false);
}

void RendererTargetsDel() {
  Renderer.rtDel();
  delete BackBuffer;
  BackBuffer = nullptr;
}
}  // namespace Ko
