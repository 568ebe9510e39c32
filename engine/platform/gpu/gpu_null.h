#pragma once
// A device without a driver: textures and buffers live in CPU memory, clears of 8-bit and float
// colour formats are carried out, and every call is recorded by name, so the caching logic above
// the device can be checked headless. Any thread may call it at any time.
#include <vector>

#include "engine/platform/gpu/gpu.h"

namespace Ko::Platform {
class GpuNullDevice : public GpuDevice {
 public:
  // Reports the same limits as the OpenGL device on this machine's class of hardware.
  GpuNullDevice();
  ~GpuNullDevice() override;

  // Calls recorded so far: all of them, or those of one name ("setBlendState", ...).
  Long calls() const;
  Long calls(const char *name) const;
  void resetCalls();
  // The state and targets last bound.
  GpuState *boundBlend() const;
  GpuState *boundDepthStencil() const;
  GpuState *boundRasterizer() const;
  UInt boundStencilRef() const;
  GpuRect boundScissor() const;
  GpuViewport boundViewport() const;
  UInt boundTopology() const;
  GpuState *boundSampler(GPU_STAGE stage, Int slot) const;
  GpuShader *boundShader(GPU_STAGE stage) const;
  GpuBuffer *boundConstantBuffer(GPU_STAGE stage, Int slot) const;
  GpuView *boundShaderResource(GPU_STAGE stage, Int slot) const;
  GpuInputLayout *boundInputLayout() const;
  struct VertexBinding {
    GpuBuffer *buffer = nullptr;
    Int stride = 0, offset = 0;
  };
  VertexBinding boundVertexBuffer() const;
  GpuBuffer *boundIndexBuffer() const;
  Int boundIndexFormat() const;
  // The last draw of either kind with the blend state and pixel shader it drew with, and the
  // mode of the last buffer map.
  struct Draw {
    Bool indexed = false;
    Int count = 0, start = 0, baseVertex = 0;
    GpuState *blend = nullptr;
    GpuShader *pixelShader = nullptr;
    Int instances = 1;
    // What the draw wrote into and sampled with: colour target 0, the viewport, the scissor and
    // the pixel stage's first three samplers.
    GpuView *target = nullptr;
    GpuViewport viewport;
    GpuRect scissor;
    GpuState *samplers[3] = {};
  };
  Draw lastDraw() const;
  // Every draw since the last reset of the calls, in order.
  std::vector<Draw> draws() const;
  GPU_MAP lastMapMode() const;
  // The stage and slot range of the last call of that name ("setShaderResources", ...).
  struct Range {
    Int stage = -1, slot = -1, count = 0;
  };
  Range lastRange(const char *name) const;
  // The source a shader was made from.
  static const char *shaderSource(const GpuShader *shader);

  // The mode sizes the one output lists (width, height pairs); 1920x1080, 1280x720 and 640x360
  // at start.
  void setModes(const Int *sizes, Int count);
  // What a present returns.
  void failPresents(Bool fail);
  // The support a format reports from now on (as if the hardware lacked or had it); a negative
  // value gives the usual support back.
  void setFormatSupport(Int format, Int bits);
  // The targets last bound and the gamma ramp last set (null for none).
  Int boundTargetCount() const;
  GpuView *boundTarget(Int i) const;
  GpuView *boundDepth() const;
  const UShort *gammaRamp() const;

  GPU_BACKEND backend() const override { return GPU_BACKEND_NULL; }
  Byte formatSupport(Int format) override;
  GpuTexture *createTexture(const GpuTextureDesc &desc, const GpuSubresourceData *init) override;
  void updateTexture(GpuTexture *texture, Int subresource, const GpuBox *box, const void *data, Int rowPitch,
                     Int slicePitch) override;
  Bool readTexture(GpuTexture *texture, Int subresource, void *dest, Int rowPitch, Int slicePitch) override;
  void copySubresource(GpuTexture *dst, Int dstSubresource, GpuTexture *src, Int srcSubresource) override;
  void resolveSubresource(GpuTexture *dst, Int dstSubresource, GpuTexture *src, Int srcSubresource,
                          Int format) override;
  Bool map(GpuTexture *staging, Int subresource, GPU_MAP mode, GpuMapped &out) override;
  void unmap(GpuTexture *staging, Int subresource) override;
  GpuView *createShaderView(GpuTexture *texture, Int format) override;
  GpuView *createRenderTargetView(GpuTexture *texture, Int format, Int mip, Int slice) override;
  GpuView *createDepthView(GpuTexture *texture, Int format, Bool readOnly) override;
  GpuBuffer *createBuffer(const GpuBufferDesc &desc, const void *init) override;
  void updateBuffer(GpuBuffer *buffer, Int offset, Int size, const void *data) override;
  Bool readBuffer(GpuBuffer *buffer, Int offset, Int size, void *dest) override;
  GpuState *createBlendState(const GpuBlendDesc &desc) override;
  GpuState *createDepthStencilState(const GpuDepthStencilDesc &desc) override;
  GpuState *createRasterizerState(const GpuRasterizerDesc &desc) override;
  GpuState *createSamplerState(const GpuSamplerDesc &desc) override;
  void setRenderTargets(Int count, GpuView *const *targets, GpuView *depth) override;
  void clearRenderTarget(GpuView *target, const Flt color[4]) override;
  void clearDepthStencil(GpuView *depth, UInt flags, Flt value, Byte stencil) override;
  void setBlendState(GpuState *state, const Flt factor[4], UInt sampleMask) override;
  void setDepthStencilState(GpuState *state, UInt stencilRef) override;
  void setRasterizerState(GpuState *state) override;
  void setViewport(const GpuViewport &viewport) override;
  void setScissor(const GpuRect &rect) override;
  GpuInputLayout *createInputLayout(const GpuInputElement *elements, Int count) override;
  void setInputLayout(GpuInputLayout *layout) override;
  void setVertexBuffer(Int slot, GpuBuffer *buffer, Int stride, Int offset) override;
  void setIndexBuffer(GpuBuffer *buffer, Int format, Int offset) override;
  Bool mapBuffer(GpuBuffer *buffer, GPU_MAP mode, GpuMapped &out) override;
  void unmapBuffer(GpuBuffer *buffer, Int writtenOffset, Int writtenSize) override;
  void drawIndexed(Int count, Int startIndex, Int baseVertex) override;
  void drawIndexedInstanced(Int count, Int instances, Int startIndex, Int baseVertex) override;
  // Instance counts of the draws made since the last reset (1 for a plain indexed draw).
  std::vector<Int> drawnInstances() const;
  // The scissor each draw since the last reset was made with.
  std::vector<GpuRect> drawnScissors() const;
  void setTopology(UInt topology) override;
  void setClipPlane(Bool on) override;
  Bool boundClipPlane() const;
  void setSamplers(GPU_STAGE stage, Int slot, Int count, GpuState *const *samplers) override;
  GpuShader *createShader(GPU_STAGE stage, const char *source, Int length, const char *label) override;
  void setShader(GPU_STAGE stage, GpuShader *shader) override;
  void setConstantBuffers(GPU_STAGE stage, Int slot, Int count, GpuBuffer *const *buffers) override;
  void setShaderResources(GPU_STAGE stage, Int slot, Int count, GpuView *const *views) override;
  void draw(Int count, Int start) override;
  void setLabel(GpuBuffer *buffer, const char *label) override;
  void setLabel(GpuTexture *texture, const char *label) override;
  Bool createSwapChain(NativeWindow *window, Int width, Int height, Int format) override;
  Bool resizeSwapChain(Int width, Int height) override;
  void releaseSwapChain() override;
  GpuTexture *backBuffer() override;
  Bool present(Int syncInterval) override;
  void setGammaRamp(const UShort *ramp) override;
  void flush() override;
  void submit() override;
  Int outputCount() override { return 1; }
  Int outputModes(Int output, Int *sizes, Int maxModes) override;
  Int refreshRate() override { return 60; }
  Bool onDeviceThread() const override { return true; }
  void drain() override {}
  GpuStats stats() const override;

  struct Impl;

 private:
  Impl *impl_;
};
}  // namespace Ko::Platform
