#pragma once
// The pipeline state the drawing code changes: blending, depth and stencil, rasterizer options,
// clipping, the clip plane, viewport, input layout, topology and the fixed sampler slots. Every
// combination is built once into tables; a setter records the value and binds the matching
// state object only when the value changed.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
class GpuState;
class GpuInputLayout;
}  // namespace Platform

// Sampler states bound to the fixed slots; the shader system creates them.
enum SAMPLER_ID : Byte {
  SAMPLER_POINT,
  SAMPLER_LINEAR_CLAMP,
  SAMPLER_LINEAR_WRAP,
  SAMPLER_SHADOW,
  SAMPLER_LINEAR_CLAMP_BIAS,
  SAMPLER_LINEAR_WRAP_VW,
  SAMPLER_MATERIAL_3D,  // slot 0 while drawing 3D
  SAMPLER_NUM,
};

// Table sizes and indexes.
constexpr Int BLEND_STATES = 16, DEPTH_STENCIL_STATES = 352, RASTERIZER_STATES = 192, STENCIL_MODES = 11;
constexpr Int DepthStencilIndex(Int stencilMode, Bool depthTest, Bool depthWrite, Int depthFunc) {
  return stencilMode * 32 + depthTest * 16 + depthWrite * 8 + (depthFunc - 1);
}
constexpr Int RasterizerIndex(Int depthBias, Bool cullBack, Bool lineSmooth, Bool wire, Bool scissor, Bool depthClip,
                              Bool frontCCW) {
  return depthBias * 64 + cullBack * 32 + lineSmooth * 16 + wire * 8 + scissor * 4 + depthClip * 2 + frontCCW;
}

class DisplayState {
 public:
  // Cached values; these are the values before any device exists.
  Byte blend = 1;
  Bool depthLocked = false;
  Bool depthTest = false;
  Bool depthWriteOn = true;
  Bool depthClipOn = true;
  Bool cullBack = false;
  Bool lineSmoothOn = false;
  Bool wireOn = false;
  Bool clipOn = false;
  Bool clipAllowed = true;
  Bool scissorOn = false;  // always clipOn && clipAllowed
  Bool clipPlaneOn = false;
  Bool frontCCW = false;
  Bool sampler2DOn = true;
  Bool linearColorsOn = true;
  Byte stencilMode = 0;
  Byte stencilRefValue = 0;
  Byte depthBiasMode = 0;
  Byte depthFuncValue = 5;  // greater: depth buffers are cleared to 0
  UInt sampleMask = 0xFFFFFFFFu;
  RectI viewportRect;
  RectI scissorRect;
  Rect clipRect;
  UInt blendFactorColor = 0;  // RGBA, red in the low byte
  Vec4 blendFactor;
  Vec4 clipPlaneValue;
  UInt topologyValue = 0;
  Platform::GpuInputLayout *inputLayoutValue = nullptr;

  // Blending.
  Byte alpha(Byte mode);
  void alphaFactor(UInt rgba);
  // Depth.
  void depth(Bool on);
  void depthLock(Bool on);
  void depthUnlock();
  Bool depthWrite(Bool on);
  void depthFunc(Byte func);
  void depthDefault();
  void depthReadLocked(Byte func);
  // Stencil; the reference goes with every depth-stencil bind.
  void stencil(Byte mode);
  void stencil(Byte mode, Byte ref);
  void stencilRef(Byte ref);
  // Rasterizer.
  void cull(Bool on);
  void wire(Bool on);
  void depthClip(Bool on);
  void depthBias(Byte variant);
  Bool lineSmooth(Bool on);
  void frontFace();
  // Clipping. Null removes the clip.
  void clip(const Rect *rect);
  void clipAllow(Bool on);
  void clipPixels(const RectI &rect);
  void scissor(const RectI &rect);
  // Clip plane and the 2D/3D switch. The plane cuts only while on, and goes on only while the
  // renderer draws a mirrored view.
  void clipPlane(const VecD &point, const Vec &normal);
  void clipPlane(Bool on);
  void set2D();
  void set3D();
  void samplers2D();
  void samplers3D();
  // Other state.
  void viewport(const RectI &rect);
  void inputLayout(Platform::GpuInputLayout *layout);
  void topology(UInt topology);
  void linearColors(Bool on);

  // The tables' life, and bringing the device in line with the cache.
  void create();
  void restore();
  void del();

 protected:
  // Re-applies the colour-table choice whether or not it changed.
  void applyLinearColors();

 private:
  void bindBlend();
  void bindDepthStencil();
  void bindRasterizer();
  void updateScissorOn();
  void updateScissorRect();
  void bindSampler0();
};

// The tables (null entries outside their life).
extern Platform::GpuState *BlendStates[BLEND_STATES];
extern Platform::GpuState *DepthStencilStates[DEPTH_STENCIL_STATES];
extern Platform::GpuState *RasterizerStates[RASTERIZER_STATES];
}  // namespace Ko
