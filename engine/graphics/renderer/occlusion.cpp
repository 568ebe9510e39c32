// Screen-space ambient occlusion: a linear depth at the occlusion's size, the occlusion drawn
// over each view, its blur, and the forward path's multiply into the colour.
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/shadows.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader_main.h"

namespace Ko {
namespace {
ShaderFile *OcclusionFile = nullptr;
Shader *OcclusionTechniques[4][2][2] = {};
Bool OcclusionFetched[4][2][2] = {};

Int Mid(Int v, Int lo, Int hi) { return v < lo ? lo : v > hi ? hi : v; }
Int OcclusionSide(Int side, Int res) { return Max(1, (side * (res + 1) + 128) / 256); }

// The frame's depth as a view-space distance per pixel of the target, over every view.
void LinearDepthInto(RenderTarget &dest) {
  RendererClass &R = Renderer;
  Bool multi = !R.depth1 || (R.depth->samples > 1 && R.depth->w() == dest.w() && R.depth->h() == dest.h());
  Shader *t = MainShaders.LinearizeDepth[multi ? 1 : 0][D.viewActive.ortho() ? 0 : 1];
  if (!t) return;
  if (multi) {
    if (MainShaders.DepthMS) MainShaders.DepthMS->image = R.depth.target();
  } else if (MainShaders.Depth) {
    MainShaders.Depth->image = R.depth1.target();
  }
  R.set(&dest, nullptr, nullptr, nullptr, nullptr, true);
  D.alpha(0);
  R.eachView([t] { t->draw(nullptr); });
}
}  // namespace

VecI2 OcclusionSize(const VecI2 &colour, const VecI2 &output, Int res) {
  res = Mid(res, 0, 255);
  VecI2 s(Min(colour.x, output.x), Min(colour.y, output.y));
  return VecI2(OcclusionSide(s.x, res), OcclusionSide(s.y, res));
}

Shader *OcclusionTechnique(Int mode, Bool jitter, Bool normal) {
  if (mode < 1 || mode > 4) return nullptr;
  Int m = mode - 1, j = jitter ? 1 : 0, n = normal ? 1 : 0;
  if (!OcclusionFetched[m][j][n]) {
    if (!OcclusionFile) OcclusionFile = ShaderFiles.acquireOrExit(u"Ambient Occlusion");
    Char8 name[8] = {'A', 'O', Char8('0' + m), Char8('0' + j), Char8('0' + n), 0};
    OcclusionTechniques[m][j][n] = OcclusionFile->get(name);
    OcclusionFetched[m][j][n] = true;
  }
  return OcclusionTechniques[m][j][n];
}

void OcclusionRelease() {
  OcclusionFile = nullptr;
  for (auto &a : OcclusionTechniques)
    for (auto &b : a)
      for (Shader *&t : b) t = nullptr;
  for (auto &a : OcclusionFetched)
    for (auto &b : a)
      for (Bool &f : b) f = false;
}

Bool OcclusionPossible() {
  return D.ambientOcclusionActive() && Renderer.depthIsReadable() && !Renderer.drawsIntoOutput();
}

Bool OcclusionPass() {
  RendererClass &R = Renderer;
  if (!OcclusionPossible() || !R.colour) return false;
  Shader *t = OcclusionTechnique(D.ambientMode, D.ambientJitter, D.ambientNormal && R.normal);
  if (!t) return false;
  VecI2 out = R.output ? VecI2(R.output->w(), R.output->h()) : VecI2(R.colour->w(), R.colour->h());
  VecI2 size = OcclusionSize(VecI2(R.colour->w(), R.colour->h()), out, D.ambientRes);

  RenderTargetPtr linear;
  linear.get(size.x, size.y, 1, RT_F32);
  LinearDepthInto(*linear);

  R.ambientOcclusion.get(size.x, size.y, 1, RT_ONE);
  if (MainShaders.Img) MainShaders.Img->image = R.normal.target();
  if (MainShaders.Depth) MainShaders.Depth->image = linear.target();
  // At the depth's own size the depth test skips pixels without geometry, which stay open.
  Bool sameSize = R.depth1 && R.depth1->w() == size.x && R.depth1->h() == size.y;
  Bool skipSky = sameSize && (R.colour->samples <= 1 || !D.viewActive.ortho()) &&
                 R.debugShow != 6 && R.debugShow != 7;
  R.set(R.ambientOcclusion.target(), nullptr, nullptr, nullptr, skipSky ? R.depth1.target() : nullptr, true,
        DEPTH_READ_ONLY);
  D.clearCol(Vec4(1, 1, 1, 1));
  D.alpha(0);
  if (skipSky) {
    D.depth(true);
    D.depthWrite(false);
    D.depthFunc(2);
  }
  R.eachView([t] { t->draw(nullptr); });
  if (skipSky) {
    D.depthWrite(true);
    D.depthFunc(5);
  }
  Shader *blur[2] = {};
  Int passes = ShadowBlurTechniques(D.ambientSoft, false, blur);
  // The blurs weigh their taps by the depth at their own pixels: at a reduced size the linear
  // depth of that size stands in, whose distances order the same way.
  if (MainShaders.Depth) MainShaders.Depth->image = sameSize ? R.depth1.target() : linear.target();
  for (Int i = 0; i < passes; ++i) {
    if (!blur[i]) continue;
    RenderTargetPtr blurred;
    blurred.get(size.x, size.y, 1, RT_ONE);
    if (MainShaders.ImgX) MainShaders.ImgX->image = R.ambientOcclusion.target();
    if (MainShaders.ImgSize) MainShaders.ImgSize->set(Vec4(1.0f / size.x, 1.0f / size.y, Flt(size.x), Flt(size.y)));
    R.set(blurred.target(), nullptr, nullptr, nullptr, nullptr, true);
    Shader *b = blur[i];
    R.eachView([b] { b->draw(nullptr); });
    R.ambientOcclusion = blurred;
  }
  if (MainShaders.Depth) MainShaders.Depth->image = R.depth1.target();
  return true;
}

void OcclusionApplyForward(Bool afterAllLights) {
  RendererClass &R = Renderer;
  if (afterAllLights != D.ambientAllLight || !MainShaders.DrawX) return;
  if (!OcclusionPass()) return;
  // The light buffer darkens with the colour, as the deferred lights do.
  R.set(R.colour.target(), R.lightBuffer.target(), nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY);
  D.alpha(4);
  D.depth(true);
  D.depthWrite(false);
  D.depthFunc(2);
  if (MainShaders.ImgX) MainShaders.ImgX->image = R.ambientOcclusion.target();
  R.eachView([] { MainShaders.DrawX->draw(nullptr); });
  D.depthWrite(true);
  D.depthFunc(R.firstPass ? 5 : 7);
}
}  // namespace Ko
