// Images on the screen through the batcher.
#include <cmath>

#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"

namespace Ko {
namespace {
// The visible part of the texture, as texture coordinates.
Vec2 Visible(const Image &img) {
  // A partial image fills only a fraction of its stored texture. Callers scale their coordinates
  // by this, so with a fraction of 0.5 the right edge of the picture is at 0.5, not 1.
  return img.partial ? Vec2(img.partFraction.x, img.partFraction.y) : Vec2(1, 1);
}

// One quad in strip order: top-left, top-right, bottom-left, bottom-right.
void DrawQuad(const Image &img, Int flags, const Vec2 (&pos)[4], const Vec2 (&tex)[4]) {
  // Image and vertex type are set before vertices are requested. If none are granted the quad is
  // skipped, but the batch is still ended.
  Batcher.image(const_cast<Image *>(&img));
  Batcher.setType(VI_2D_TEX, VI_STRIP | flags);
  if (Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(4)))
    for (Int i = 0; i < 4; ++i) v[i] = {pos[i], tex[i]};
  Batcher.end();
}

// Screen y grows upwards, so the top corners use max.y while texture v starts at 0 there. The
// order must match the texture corners given to DrawQuad.
void Corners(const Rect &r, Vec2 (&pos)[4]) {
  pos[0] = Vec2(r.min.x, r.max.y);
  pos[1] = Vec2(r.max.x, r.max.y);
  pos[2] = Vec2(r.min.x, r.min.y);
  pos[3] = Vec2(r.max.x, r.min.y);
}

// Goes before the quad, whose type then needs VI_COLOR_ADD.
void Colors(const Color &color, const Color &colorAdd) {
  Batcher.color(color);
  Batcher.color1(colorAdd);
}

// The technique for an enlarged image by the filter; null keeps the batch's own.
Shader *FilterShader(const Image &img, const Rect &rect, Int filter, Bool colored) {
  Vec2 px = ScreenToPixelSize(rect.size());
  // Rounds to whole pixels, so 99.6 counts as 100, and turns negative sizes into 0, which never
  // count as an enlargement.
  auto round = [](Flt v) { return Max(0, Int(v >= 0 ? v + 0.5f : v - 0.5f)); };
  Int w = round(px.x), h = round(px.y);
  // Growth on one axis is enough; an image drawn at its own size or smaller keeps the batch's
  // technique.
  if (!(img.w() < w || img.h() < h)) return nullptr;
  MainShaderClass &m = MainShaders;
  Int c = colored ? 1 : 0;
  auto cubic = [&](Shader *s) {
    if (m.ImgSize) {
      // The stored size is used, not the visible one, because texture coordinates span the whole
      // stored texture. 256x128 gives 1/256, 1/128, 256, 128.
      Flt hw = Flt(img.hwSize.x), hh = Flt(img.hwSize.y);
      m.ImgSize->set(Vec4(1 / hw, 1 / hh, hw, hh));
    }
    return s;
  };
  // Filter 0 is point sampling, 2 to 4 the fast cubic and 5 to 7 the full cubic. Other numbers, 1
  // included, return null.
  if (filter == 0) return colored ? m.DrawTexPointC : m.DrawTexPoint;
  if (filter >= 2 && filter <= 4) return cubic(m.DrawTexCubicFast[c]);
  if (filter >= 5 && filter <= 7) return cubic(m.DrawTexCubic[c]);
  return nullptr;
}

Rect ScreenRect() { return Rect(-D.half.x, -D.half.y, D.half.x, D.half.y); }
}  // namespace

void Image::draw(const Rect &rect) const {
  Vec2 pos[4], v = Visible(*this);
  Corners(rect, pos);
  DrawQuad(*this, 0, pos, {Vec2(0, 0), Vec2(v.x, 0), Vec2(0, v.y), v});
}

void Image::draw(const Color &color, const Color &colorAdd, const Rect &rect) const {
  Colors(color, colorAdd);
  Vec2 pos[4], v = Visible(*this);
  Corners(rect, pos);
  DrawQuad(*this, VI_COLOR_ADD, pos, {Vec2(0, 0), Vec2(v.x, 0), Vec2(0, v.y), v});
}

void Image::drawFilter(const Rect &rect, Int filter) const {
  // The technique has to be chosen before draw submits the quad.
  if (Shader *s = FilterShader(*this, rect, filter, false)) Batcher.shader(s);
  draw(rect);
}

void Image::drawFilter(const Color &color, const Color &colorAdd, const Rect &rect, Int filter) const {
  if (Shader *s = FilterShader(*this, rect, filter, true)) Batcher.shader(s);
  draw(color, colorAdd, rect);
}

void Image::drawFullscreen(Int fit, Int filter) const {
  // An image of zero height is treated as square to avoid dividing by zero. A negative filter
  // below means 5, the full cubic.
  Rect r = Rect::fitAspect(ScreenRect(), h() ? Flt(w()) / h() : 1.0f, fit);
  drawFilter(r, filter < 0 ? 5 : filter);
}

void Image::drawFullscreen(const Color &color, const Color &colorAdd, Int fit, Int filter) const {
  Rect r = Rect::fitAspect(ScreenRect(), h() ? Flt(w()) / h() : 1.0f, fit);
  drawFilter(color, colorAdd, r, filter < 0 ? 5 : filter);
}

void Image::drawPart(const Rect &screen, const Rect &tex) const {
  Vec2 pos[4], v = Visible(*this);
  Corners(screen, pos);
  // The part is given in fractions of the visible picture: a maximum of 1 on an image with
  // fraction 0.5 ends at 0.5.
  Vec2 a(tex.min.x * v.x, tex.min.y * v.y), b(tex.max.x * v.x, tex.max.y * v.y);
  DrawQuad(*this, 0, pos, {a, Vec2(b.x, a.y), Vec2(a.x, b.y), b});
}

void Image::drawPart(const Color &color, const Color &colorAdd, const Rect &screen, const Rect &tex) const {
  Colors(color, colorAdd);
  Vec2 pos[4], v = Visible(*this);
  Corners(screen, pos);
  Vec2 a(tex.min.x * v.x, tex.min.y * v.y), b(tex.max.x * v.x, tex.max.y * v.y);
  DrawQuad(*this, VI_COLOR_ADD, pos, {a, Vec2(b.x, a.y), Vec2(a.x, b.y), b});
}

void Image::drawRotate(const Vec2 &p, const Vec2 &size, Flt angle, const Vec2 *origin) const {
  Vec2 o = origin ? *origin : Vec2(0.5f, 0.5f);
  // The origin is a fraction of the size measured from the top-left corner, and y is negated
  // because the quad hangs down from there. This point lands on p.
  Vec2 off(o.x * size.x, -o.y * size.y);
  Flt c, s;
  CosSin(c, s, angle);
  // Clockwise on the screen: the rotation about z by minus the angle.
  auto place = [&](const Vec2 &corner) {
    // At a quarter turn c is 0 and s is 1, so the offset (1, 0) becomes (0, -1): right turns to
    // down.
    Vec2 d = corner - off;
    return Vec2(p.x + d.x * c + d.y * s, p.y - d.x * s + d.y * c);
  };
  Vec2 pos[4] = {place(Vec2(0, 0)), place(Vec2(size.x, 0)), place(Vec2(0, -size.y)), place(Vec2(size.x, -size.y))};
  Vec2 v = Visible(*this);
  DrawQuad(*this, 0, pos, {Vec2(0, 0), Vec2(v.x, 0), Vec2(0, v.y), v});
}

void Image::drawQuarterTurn(const Color &color, const Color &colorAdd, const Rect &rect) const {
  Colors(color, colorAdd);
  Vec2 pos[4], v = Visible(*this);
  Corners(rect, pos);
  // The texture's top-right corner goes to the top-left of the screen, which turns the picture a
  // quarter counter-clockwise.
  DrawQuad(*this, VI_COLOR_ADD, pos, {Vec2(v.x, 0), v, Vec2(0, 0), Vec2(0, v.y)});
}

void Image::drawTiled(const Color &color, const Color &colorAdd, const Rect &rect, Flt scale) const {
  Colors(color, colorAdd);
  Batcher.wrap();
  Vec2 pos[4];
  Corners(rect, pos);
  // Width repeats the image scale times per unit, and the aspect keeps its proportions: a 2:1
  // image on a 2x2 rectangle at scale 1 repeats 2 times across and 4 times down. Coordinates pass
  // 1, hence the wrap above.
  Flt u = rect.w() * scale, v = rect.h() * scale * (h() ? Flt(w()) / h() : 1.0f);
  DrawQuad(*this, VI_COLOR_ADD, pos, {Vec2(0, 0), Vec2(u, 0), Vec2(0, v), Vec2(u, v)});
}

void Image::drawBorder(const Color &color, const Color &colorAdd, const Rect &r, Flt e, Flt uScale, Flt uOffset,
                       Bool closed) const {
  Colors(color, colorAdd);
  Batcher.image(const_cast<Image *>(this));
  Batcher.wrapX();
  Flt aspect = h() ? Flt(w()) / h() : 1.0f;
  // k is the number of image repeats per unit of length when the image's height spans the
  // thickness e: aspect 2 and e 0.1 give 5. Thickness must not be zero.
  Flt k = 1 / (aspect * e), D_ = r.w() * k, F = r.h() * k, ek = e * k, pv = Visible(*this).y;
  auto u = [&](Flt value) { return value * uScale + uOffset; };
  Vec2 outer[4] = {Vec2(r.min.x, r.max.y), Vec2(r.max.x, r.max.y), Vec2(r.max.x, r.min.y), Vec2(r.min.x, r.min.y)};
  Vec2 inner[4] = {Vec2(r.min.x + e, r.max.y - e), Vec2(r.max.x - e, r.max.y - e), Vec2(r.max.x - e, r.min.y + e),
                   Vec2(r.min.x + e, r.min.y + e)};
  if (closed) {
    Batcher.setType(VI_2D_TEX, VI_STRIP | VI_COLOR_ADD);
    Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(10));
    if (v) {
      // u runs on around the perimeter: D_ 4 and F 2 give 0, 4, 6, 10, 12. The first corner needs
      // a second pair of vertices, as its u is 0 at the start and 12 at the end.
      const Flt us[5] = {0, D_, D_ + F, 2 * D_ + F, 2 * D_ + 2 * F};
      for (Int i = 0; i < 5; ++i) {
        v[i * 2] = {outer[i % 4], Vec2(u(us[i]), 0)};
        v[i * 2 + 1] = {inner[i % 4], Vec2(u(us[i]), pv)};
      }
    }
    Batcher.end();
    return;
  }
  Batcher.setType(VI_2D_TEX, VI_COLOR_ADD);
  if (Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(10))) {
    // Here u starts at the top-left corner and runs both ways, and the inner corners are shifted
    // by ek so the pattern is not skewed at the mitres.
    const Flt uo[4] = {0, D_, D_ - F, F}, ui[4] = {ek, D_ - ek, D_ - F + ek, F - ek};
    for (Int i = 0; i < 4; ++i) {
      v[i] = {outer[i], Vec2(u(uo[i]), 0)};
      v[4 + i] = {inner[i], Vec2(u(ui[i]), pv)};
    }
    // The bottom edge runs from F to F - D_, while the right edge ends at D_ - F, so the
    // bottom-right corner is stored twice.
    v[8] = {outer[2], Vec2(u(F - D_), 0)};
    v[9] = {inner[2], Vec2(u(F - D_ + ek), pv)};
    Batcher.flushIndexed(Batcher.indFrameSeam, 24);
  }
  Batcher.reset();
}

namespace {
void Shadow(Byte opacity, const Rect &r, Flt s, Int indexes) {
  Image *img = GuiShadowImage;
  if (!img) return;
  // Opacity 0 reads table entry 255 and opacity 255 reads entry 0. The second colour is cleared so
  // that nothing is added to the black.
  if (MainShaders.Color[0]) MainShaders.Color[0]->set(Vec4(0, 0, 0, 1 - ColorTable()[255 - opacity]));
  if (MainShaders.Color[1]) MainShaders.Color[1]->set(Vec4(0, 0, 0, 0));
  Batcher.image(img);
  Batcher.setType(VI_2D_TEX, VI_COLOR_ADD);
  Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(16));
  if (v) {
    Vec2 f = Visible(*img);
    // The grid extends s beyond the rectangle on each side. With the texture cut in thirds, the
    // corners stay s by s while the edges and centre stretch.
    const Flt ys[4] = {r.max.y + s, r.max.y, r.min.y, r.min.y - s}, xs[4] = {r.min.x - s, r.min.x, r.max.x, r.max.x + s};
    const Flt t[4] = {0, 1 / 3.0f, 2 / 3.0f, 1};
    for (Int row = 0; row < 4; ++row)
      for (Int col = 0; col < 4; ++col) v[row * 4 + col] = {Vec2(xs[col], ys[row]), Vec2(t[col] * f.x, t[row] * f.y)};
    Batcher.flushIndexed(Batcher.ind9Grid, indexes);
  }
  Batcher.reset();
}
}  // namespace

// 54 indices draw all nine cells, two triangles each. The frame's 48 stop one cell short, so the
// cell to leave out must come last in ind9Grid.
void DrawShadow(Byte opacity, const Rect &rect, Flt size) { Shadow(opacity, rect, size, 54); }
void DrawShadowFrame(Byte opacity, const Rect &rect, Flt size) { Shadow(opacity, rect, size, 48); }
}  // namespace Ko
