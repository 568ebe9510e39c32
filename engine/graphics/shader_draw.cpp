// Techniques drawn as one quad over a rectangle, through the batcher.
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"

namespace Ko {
namespace {
// Corners in strip order: top-left, top-right, bottom-left, bottom-right.
struct QuadCorners {
  // Positions relative to the view, from -1 to 1 with y pointing up.
  Vec2 pos[4];
};

QuadCorners FullSquare() { return {{Vec2(-1, 1), Vec2(1, 1), Vec2(-1, -1), Vec2(1, -1)}}; }

// The rectangle's pixels placed in the active view; false when it lies wholly outside.
Bool PlaceRect(const Rect &rect, QuadCorners &q, RectI &sorted) {
  // A reversed range arrives with min above max. The sorted copy serves the overlap test and the
  // texture coordinates, while the flips are remembered for the positions.
  RectI px = ScreenToTargetPixel(rect);
  Bool flip_x = px.min.x > px.max.x, flip_y = px.min.y > px.max.y;
  sorted = px;
  if (flip_x) std::swap(sorted.min.x, sorted.max.x);
  if (flip_y) std::swap(sorted.min.y, sorted.max.y);
  const RectI &v = D.viewActive.rect;
  // An empty view is refused here as well, since its size is the divisor below.
  if (!Cuts(sorted, v) || v.w() <= 0 || v.h() <= 0) return false;
  // With a view from x 100 to 300, pixel 150 gives 50 * 2 / 200 - 1 = -0.5. Parts beyond the view
  // are not cut off; they simply land outside -1 to 1.
  Flt x0 = Flt(sorted.min.x - v.min.x) * 2 / v.w() - 1, x1 = Flt(sorted.max.x - v.min.x) * 2 / v.w() - 1;
  Flt y0 = Flt(v.max.y - sorted.min.y) * 2 / v.h() - 1, y1 = Flt(v.max.y - sorted.max.y) * 2 / v.h() - 1;
  // Only the positions swap back. The texture coordinates keep their sorted order, which is what
  // mirrors the picture.
  if (flip_x) std::swap(x0, x1);
  if (flip_y) std::swap(y0, y1);
  q = {{Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)}};
  return true;
}

Vtx2DTex *Open(Shader *s) {
  Batcher.shader(s);
  Batcher.setType(VI_2D_TEX, VI_STRIP);
  Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(4));
  // Closes the batch on failure, so callers just return. After a success the caller must finish
  // with end or reset.
  if (!v) Batcher.end();
  return v;
}
}  // namespace

void Shader::draw(const Rect *rect) {
  Vtx2DTex *v = Open(this);
  if (!v) return;
  VecI2 rt = RenderTargetSize();
  // A zero target size gives a zero factor instead of a division by zero.
  Vec2 inv(rt.x ? 1.0f / rt.x : 0.0f, rt.y ? 1.0f / rt.y : 0.0f);
  QuadCorners q = FullSquare();
  RectI px;
  if (!rect) {
    if (D.viewActive.full)
      px = RectI(VecI2(0, 0), rt);
    else
      px = D.viewActive.rect;
  } else if (!PlaceRect(*rect, q, px)) {
    // The four vertices were requested but never filled, so the batch is reset, not ended.
    Batcher.reset();
    return;
  }
  // On a target 1920 pixels wide, pixels 480 to 960 become 0.25 to 0.5.
  Vec2 t0(px.min.x * inv.x, px.min.y * inv.y), t1(px.max.x * inv.x, px.max.y * inv.y);
  Vec2 tex[4] = {t0, Vec2(t1.x, t0.y), Vec2(t0.x, t1.y), t1};
  for (Int i = 0; i < 4; ++i) v[i] = {q.pos[i], tex[i]};
  Batcher.end();
}

void Shader::draw(Image *image, const Rect *rect) {
  Batcher.image(image);
  draw(rect);
}

void Shader::draw(const Rect *rect, const Rect &t) {
  Vtx2DTex *v = Open(this);
  if (!v) return;
  QuadCorners q = FullSquare();
  RectI px;
  // Only the positions matter here; px is filled because PlaceRect needs somewhere to put it.
  if (rect && !PlaceRect(*rect, q, px)) {
    Batcher.reset();
    return;
  }
  Vec2 tex[4] = {t.min, Vec2(t.max.x, t.min.y), Vec2(t.min.x, t.max.y), t.max};
  for (Int i = 0; i < 4; ++i) v[i] = {q.pos[i], tex[i]};
  Batcher.end();
}

void DrawColorRect(const Vec4 &color, const Rect *rect) {
  // Checked before the colour is touched, so a missing technique leaves the shared parameter
  // unchanged.
  if (!MainShaders.SetCol) return;
  MainShaders.Color[0]->set(color);
  MainShaders.SetCol->draw(rect);
}

void DrawImageColors(Image *image, const Color &color, const Color &colorAdd, const Rect *rect) {
  if (!MainShaders.DrawC) return;
  MainShaders.Color[0]->set(color);
  MainShaders.Color[1]->set(colorAdd);
  MainShaders.DrawC->draw(image, rect);
}

void DrawImageRect(Image *image, const Rect *rect) {
  if (MainShaders.Draw) MainShaders.Draw->draw(image, rect);
}
}  // namespace Ko
