// The outline buffer and its composition, edge softening and anti-aliasing.
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/renderer/sky.h"
#include "engine/graphics/renderer/stages.h"
#include "engine/graphics/shader_main.h"

namespace Ko {
namespace {
// Caches the shader lookups. While MainShaders.main is null nothing is marked as fetched, so a
// later call tries again; once the lookup has run it is not repeated until OutlineRelease puts
// back an empty struct.
struct OutlineShaders {
  Bool fetched = false;
  Shader *expand = nullptr, *expandSmaller = nullptr, *direct = nullptr, *apply = nullptr;
  void fetch() {
    if (fetched || !MainShaders.main) return;
    fetched = true;
    expand = MainShaders.main->find("Outline00");
    expandSmaller = MainShaders.main->find("Outline10");
    direct = MainShaders.main->find("Outline01");
    apply = MainShaders.main->find("OutlineApply");
  }
} Outlines;

void SetImage(ShaderImage *slot, Image *image) {
  if (slot) slot->image = image;
}
// Gives the shaders the texel size in x and y and the pixel size in z and w: 1280 by 720 becomes
// (1/1280, 1/720, 1280, 720). It has to describe the image a pass reads, so it is set again
// between passes.
void SetImageSize(const Image &image) {
  if (MainShaders.ImgSize)
    MainShaders.ImgSize->set(Vec4(1.0f / image.w(), 1.0f / image.h(), Flt(image.w()), Flt(image.h())));
}

// The smaller of the output's and the colour's sizes.
VecI2 ReducedSize() {
  const RendererClass &R = Renderer;
  VecI2 s(R.colour->w(), R.colour->h());
  if (R.output) s = VecI2(Min(s.x, R.output->w()), Min(s.y, R.output->h()));
  return s;
}

// depth1 read-only when it has the colour's size: full-screen passes then skip the sky.
RenderTarget *MatchingDepth1() {
  const RendererClass &R = Renderer;
  if (R.depth1 && R.depth1->w() == R.colour->w() && R.depth1->h() == R.colour->h()) return R.depth1.target();
  return nullptr;
}
}  // namespace

void OutlineRelease() { Outlines = OutlineShaders(); }

void OutlineBegin() {
  RendererClass &R = Renderer;
  if (!D.outlineMode || !R.colour) return;
  // Each view has its bit, taken from the low three bits of its index: view 2 gives 1 << 2 = 4. A
  // bit that is already set means this view has begun, and the call does nothing.
  Byte bit = Byte(1u << (R.viewIndex & 7));
  if (R.outlineViews & bit) return;
  // Only the first view creates and clears the buffer. Clearing it again for a second view would
  // wipe the outlines of the first.
  if (!R.outlineViews) {
    // The sample count follows the colour, because the buffer is bound together with the frame's
    // depth and their sample counts must agree.
    R.outline.get(R.colour->w(), R.colour->h(), R.colour->samples, RT_SRGBA);
    R.set(R.outline.target(), nullptr, nullptr, nullptr, R.depth.target(), true);
    D.clearCol(Vec4(0, 0, 0, 0));
    D.alpha(0);
    D.depth(true);
    D.depthFunc(7);
    D.depthWrite(false);
    // Mode 2 keeps the outlined pixels out of the outline it draws around them.
    if (D.outlineMode == 2) D.stencil(9, 16);
  }
  R.outlineViews |= bit;
  if (R.stereo) R.setEye(R.viewIndex);
}

void OutlineApply() {
  RendererClass &R = Renderer;
  if (!R.outline || !R.colour) return;
  // Ends the stencil and depth states that OutlineBegin left on for drawing the outlined objects.
  D.stencil(0);
  D.depthFunc(5);
  D.depthWrite(true);
  ResolveColour();
  Outlines.fetch();
  RenderTarget &o = *R.outline;
  SetImageSize(o);
  if (D.outlineMode == 1 && Outlines.expand && Outlines.expandSmaller && Outlines.apply) {
    VecI2 s = ReducedSize();
    RenderTargetPtr wide;
    wide.get(s.x, s.y, 1, RT_SRGBA);
    // With an outline of 1920 by 1080 and an output of 1280 by 720 the target is 1280 by 720, so
    // expandSmaller is taken; at equal sizes it is expand.
    Shader *t = s.x < o.w() || s.y < o.h() ? Outlines.expandSmaller : Outlines.expand;
    R.set(wide.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(0);
    R.eachView([t, &o] { t->draw(&o, nullptr); });
    R.set(R.colour.target(), nullptr, nullptr, nullptr, MatchingDepth1(), true, DEPTH_READ_ONLY);
    D.alpha(2);
    // The next pass reads the widened image as its main input, so the size must now be that of
    // wide; the untouched outline goes along in Img1.
    SetImageSize(*wide);
    SetImage(MainShaders.Img1, &o);
    R.eachView([&wide] { Outlines.apply->draw(wide.target(), nullptr); });
    // The slot holds a plain pointer, so it is emptied before the outline is released below.
    SetImage(MainShaders.Img1, nullptr);
  } else if (D.outlineMode == 2 && Outlines.direct) {
    RenderTarget *depth = MatchingDepth1();
    R.set(R.colour.target(), nullptr, nullptr, nullptr, depth, true, DEPTH_READ_ONLY);
    // Without a depth of matching size the pass still runs, but with the depth test off, and it
    // covers the sky too.
    if (depth) {
      D.depth(true);
      D.depthWrite(false);
      D.depthFunc(2);
    } else {
      D.depth(false);
    }
    // The stencil marks are in the frame's own depth.
    if (depth && depth == R.depth.target()) D.stencil(10, 0);
    D.alpha(2);
    R.eachView([&o] { Outlines.direct->draw(&o, nullptr); });
    D.stencil(0);
    D.depth(true);
    D.depthWrite(true);
    D.depthFunc(5);
  }
  // Released even when no branch ran, for example because a shader was not found. The check at the
  // top then makes a repeated call return.
  R.outline.clear();
}

// Mode 1 finds edges in a separate target and then blends them onto the colour; mode 2 does both
// in one pass straight into the colour. Both read depth1.
void EdgeSoften() {
  RendererClass &R = Renderer;
  if (!D.edgeDetect || R.reflectionActive || !R.depthIsReadable() || !R.colour || !R.depth1) return;
  if (!MainShaders.EdgeDetect) return;
  Sky.setFracMulAdd();
  SetImage(MainShaders.Depth, R.depth1.target());
  if (D.edgeDetect == 1 && MainShaders.EdgeDetectApply) {
    VecI2 s = ReducedSize();
    RenderTargetPtr edges;
    edges.get(s.x, s.y, 1, RT_ONE);
    R.set(edges.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(0);
    // The first pass samples depth1 and the second samples edges, which may be smaller, so each
    // sets its own image size.
    SetImageSize(*R.depth1);
    R.eachView([] { MainShaders.EdgeDetect->draw(nullptr); });
    R.set(R.colour.target(), nullptr, nullptr, nullptr, R.depth.target(), true, DEPTH_READ_ONLY);
    D.depth(false);
    D.alpha(4);
    SetImage(MainShaders.ImgX, edges.target());
    SetImageSize(*edges);
    R.eachView([] { MainShaders.EdgeDetectApply->draw(nullptr); });
  } else if (D.edgeDetect == 2) {
    R.set(R.colour.target(), nullptr, nullptr, nullptr, nullptr, true);
    D.alpha(4);
    SetImageSize(*R.depth1);
    R.eachView([] { MainShaders.EdgeDetect->draw(nullptr); });
  }
  D.depth(true);
  D.alpha(0);
}

void AntiAlias() {
  RendererClass &R = Renderer;
  if (!R.colour || R.colourIsOutput()) return;
  // A technique counts as chosen only when its shader and textures exist; otherwise the colour
  // stays as it is.
  Bool fxaa = D.edgeSoften == 1 && D.fxaa[1];
  Bool smaa = D.edgeSoften == 2 && D.smaaArea && D.smaaSearch && MainShaders.SMAA;
  if (!fxaa && !smaa) return;
  ResolveColour();
  D.alpha(0);
  if (!D.viewActive.full && R.output) {
    R.set(R.output.target(), nullptr, nullptr, nullptr, nullptr, false);
    D.clearCol(Vec4(0, 0, 0, 0));
  }
  RenderTargetPtr smooth;
  smooth.get(R.colour->w(), R.colour->h(), 1, RenderTargetKindOf(R.colour->type));
  if (fxaa) {
    Shader *t = D.fxaa[1];
    R.set(smooth.target(), nullptr, nullptr, nullptr, nullptr, true);
    R.eachView([&R, t] { t->draw(R.colour.target(), nullptr); });
  } else {
    RenderTarget *depth = R.depth1.target();
    // SMAA runs in three passes, each fed by the one before: edges from the colour, weights from
    // the edges, then the final blend of the colour by the weights. The first two share one depth
    // target, so stencil marks carry over.
    RenderTargetPtr edges, weights;
    edges.get(R.colour->w(), R.colour->h(), 1, RT_TWO);
    D.stencil(4, 2);
    R.set(edges.target(), nullptr, nullptr, nullptr, depth, true);
    D.clearCol(Vec4(0, 0, 0, 0));
    Shader *edge = R.colour->hasSecondView() ? MainShaders.SMAAEdge[0] : MainShaders.SMAAEdge[1];
    if (edge) R.eachView([&R, edge] { edge->draw(R.colour.target(), nullptr); });
    SetImage(MainShaders.Img1, D.smaaArea);
    SetImage(MainShaders.Img2, D.smaaSearch);
    D.stencil(5, 2);
    weights.get(R.colour->w(), R.colour->h(), 1, RT_RGBA);
    R.set(weights.target(), nullptr, nullptr, nullptr, depth, true);
    D.clearCol(Vec4(0, 0, 0, 0));
    if (MainShaders.SMAABlend) R.eachView([&edges] { MainShaders.SMAABlend->draw(edges.target(), nullptr); });
    SetImage(MainShaders.Img1, weights.target());
    D.stencil(0);
    R.set(smooth.target(), nullptr, nullptr, nullptr, nullptr, true);
    R.eachView([&R] { MainShaders.SMAA->draw(R.colour.target(), nullptr); });
    // The weights target ends with this block, so its pointer must not stay in the slot.
    SetImage(MainShaders.Img1, nullptr);
    SetImage(MainShaders.Img2, nullptr);
  }
  // From here on R.colour is the smoothed image with one sample; later steps read it without
  // knowing which technique ran.
  R.colour = smooth;
}
}  // namespace Ko
