/*
 * Draws small RGBA pictures from formulas and turns them into the byte strings that the content
 * build stores. The drawing functions return a Canvas by value; ImageFileOf copies one into a
 * software Image and serialises it, while ReadPng and CanvasOfImageFile fill a Canvas from outside
 * bytes. EngineImages puts the same helpers together into a list sorted by path. Canvas accessors
 * do not check coordinates, so callers must stay inside the canvas. Reading an image file swaps
 * the global ImageLoadHook for the length of the load, and has to put it back before returning.
 */
#include "tools/kocontent/images.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/io/file.h"
#include "tools/writers/dejavu_font.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Tool {
namespace {
constexpr char16_t GameName[] = u"Quellmarsh Inn";

// The clamp comes before the half is added, so the largest value cast is 255.5, which becomes 255
// and cannot wrap to 0. The half makes the cast round to nearest: 99.6 gives 100.
std::uint8_t Clamp8(float v) { return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// A bright, saturated colour from the id: its hue from the first two bytes.
void IdColour(const UID &id, std::uint8_t rgb[3]) {
  // The two bytes form a 16-bit number, low byte first, scaled to 0 up to 6, one unit for each
  // sixth of the colour circle. Bytes 0 and 128 give 32768 / 65536 * 6 = 3, so row 3 of the table
  // is taken with f = 0, a cyan. The saturation runs from 0.55 to 0.86 and the brightness is
  // fixed.
  const float h = float(id.b[0] | id.b[1] << 8) / 65536.0f * 6, s = 0.55f + id.b[2] % 32 / 100.0f, v = 0.85f;
  const int i = int(h) % 6;
  const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  const float c[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  for (int k = 0; k < 3; ++k) rgb[k] = Clamp8(c[i][k] * 255);
}

// Even-odd rule: a ray runs from the point towards larger x and each edge it crosses flips the
// answer. The first half of the test also drops horizontal edges, so the division by b[1] - a[1]
// never meets 0. Starting j at the last point closes the outline.
bool InPolygon(const float (*pts)[2], int n, float x, float y) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const float *a = pts[i], *b = pts[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
  }
  return in;
}

// Pixels inside the shape in white with a one-pixel black outline; transparent elsewhere.
template <typename Inside> Canvas Outlined(int w, int h, Inside inside) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The shape is sampled at pixel centres. The outline lies within the shape, because only
      // inside pixels are painted and those with an outside neighbour turn black. Neighbours
      // beyond the canvas are asked of the shape too, so a shape that runs off the canvas gets no
      // outline along that border.
      if (!inside(x + 0.5f, y + 0.5f)) continue;
      bool edge = false;
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        edge = edge || !inside(x + dx + 0.5f, y + dy + 0.5f);
      if (edge) c.set(x, y, 0, 0, 0, 255);
      else c.set(x, y, 255, 255, 255, 255);
    }
  return c;
}

// A double arrow through the centre along (dx, dy), as the resize pointers show.
Canvas DoubleArrow(int size, float dx, float dy) {
  // The direction is made unit length, so (1, 1) and (1, 0) give arrows of the same size; (0, 0)
  // would divide by zero. For 32 pixels the arrow reaches 14.4 from the centre, the heads take the
  // last 7.04 of that and the shaft is 2.24 to each side.
  const float len = std::sqrt(dx * dx + dy * dy), ux = dx / len, uy = dy / len, c = size / 2.0f;
  const float reach = size * 0.45f, head = size * 0.22f, shaft = size * 0.07f;
  return Outlined(size, size, [&](float x, float y) {
    const float along = (x - c) * ux + (y - c) * uy, across = std::fabs(-(x - c) * uy + (y - c) * ux);
    const float a = std::fabs(along);
    if (a > reach) return false;
    if (a >= reach - head) return across <= (reach - a) * 0.9f + 0.5f;
    return across <= shaft;
  });
}

}  // namespace

bool DrawText(Canvas &canvas, const std::u16string &text, int height, int cx, int cy, std::uint8_t r, std::uint8_t g,
              std::uint8_t b) {
  FontFixture fx;
  Image atlas;
  // Both early returns come before any blending, so a failure leaves the canvas as it was.
  if (!RasteriseDejaVu(text, height, fx, atlas)) return false;
  if (!atlas.lockRead()) return false;
  // The width has to be known before the first letter is placed, since the text is centred.
  // Characters without a glyph add nothing here and are skipped below as well, so the centring
  // still holds.
  int width = 0;
  for (char16_t ch : text)
    for (const Glyph &g : fx.glyphs)
      if (g.character == ch) {
        width += g.advance;
        break;
      }
  int pen = cx - width / 2;
  const int top = cy - height / 2;
  for (char16_t ch : text) {
    const Glyph *glyph = nullptr;
    for (const Glyph &g : fx.glyphs)
      if (g.character == ch) glyph = &g;
    if (!glyph) continue;
    // Texture coordinates are fractions of the atlas. Rounding brings back the whole texel, where
    // a cast would turn 63.9999 into 63 and shift the letter by one.
    const int u0 = int(std::lround(glyph->tex[0] * atlas.w())), v0 = int(std::lround(glyph->tex[1] * atlas.h()));
    // The shadow of a glyph is laid completely before its face, otherwise the shadow would darken
    // the letter it belongs to. The two coverages sit in separate bytes of the atlas pixel, and
    // the shadow uses three quarters of its own.
    for (int pass = 0; pass < 2; ++pass)
      for (int y = 0; y < glyph->drawHeight; ++y)
        for (int x = 0; x < glyph->drawWidth; ++x) {
          const UInt p = atlas.pixel(u0 + x, v0 + y);
          const int px = pen - fx.paddingLeft + x, py = top + glyph->top - fx.paddingTop + y;
          // Text may be wider than the canvas or centred near a border. Pixels outside are dropped
          // here because blend does not check its coordinates.
          if (px < 0 || py < 0 || px >= canvas.w || py >= canvas.h) continue;
          if (pass == 0) canvas.blend(px, py, 0, 0, 0, int(p >> 8 & 0xFF) * 3 / 4);
          else canvas.blend(px, py, r, g, b, int(p & 0xFF));
        }
    pen += glyph->advance;
  }
  atlas.unlock();
  return true;
}

bool WritePng(const Canvas &c, const std::string &path, std::string &reason) {
  png_image png;
  // libpng's simplified interface expects the structure cleared and its version set before the
  // first call.
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(c.w), png.height = png_uint_32(c.h);
  png.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng that the rows follow each other without gaps, which is how
  // Canvas keeps them.
  if (!png_image_write_to_file(&png, path.c_str(), 0, c.px.data(), 0, nullptr)) {
    reason = path + ": cannot be written (" + png.message + ")";
    return false;
  }
  return true;
}

namespace {
// A canvas as a software image of its own size.
bool ToImage(const Canvas &c, Image &image, bool srgb = false) {
  if (!image.create(c.w, c.h, 1, srgb ? R8G8B8A8_SRGB : R8G8B8A8, IMAGE_SOFT, 1) || !image.lock(LOCK_WRITE)) return false;
  // Rows are copied one by one because the image's pitch may be larger than the four bytes a pixel
  // that Canvas uses.
  for (int y = 0; y < c.h; ++y) std::memcpy(image.data + size_t(y) * image.pitch, &c.px[size_t(y) * c.w * 4], size_t(c.w) * 4);
  image.unlock();
  return true;
}
}  // namespace

void Canvas::set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  std::uint8_t *p = at(x, y);
  p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

void Canvas::blend(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, int coverage) {
  if (coverage <= 0) return;
  std::uint8_t *p = at(x, y);
  const int k = std::min(coverage, 255);
  const std::uint8_t to[4] = {r, g, b, 255};
  // The 127 rounds the division to nearest: 30 blended towards 255 with coverage 128 gives (3810 +
  // 32640 + 127) / 255 = 143. Alpha moves towards 255 in the same way, so blending onto a
  // transparent pixel also makes it more opaque.
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t((p[i] * (255 - k) + to[i] * k + 127) / 255);
}

void LookSize(ImageLook look, int &w, int &h) {
  switch (look) {
    case ImageLook::Picture: w = 256, h = 144; break;
    case ImageLook::Cursor: w = h = 32; break;
    case ImageLook::Sun: w = h = 64; break;
    case ImageLook::ShadeLeft:
    case ImageLook::ShadeRight: w = 64, h = 16; break;
    case ImageLook::Ring: w = h = 64; break;
    // Icons and strips end here. For a strip this is the size of one frame; DrawStrip multiplies
    // the width by the number of frames.
    default: w = h = 16; break;
  }
}

Canvas DrawIcon(const UID &id, int w, int h) {
  std::uint8_t rgb[3];
  IdColour(id, rgb);
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const int k = border ? 2 : 1;  // the border at half the brightness
      c.set(x, y, std::uint8_t(rgb[0] / k), std::uint8_t(rgb[1] / k), std::uint8_t(rgb[2] / k), 255);
    }
  return c;
}

Canvas DrawPicture(int w, int h) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const float t = h > 1 ? float(y) / float(h - 1) : 0;
    // The colour depends on the row alone, so it is worked out once and copied across. It runs
    // from (30, 40, 72) at the top to (150, 100, 32) at the bottom.
    c.set(0, y, Clamp8(30 + t * 120), Clamp8(40 + t * 60), Clamp8(72 - t * 40), 255);
    for (int x = 1; x < w; ++x) std::memcpy(c.at(x, y), c.at(0, y), 4);
  }
  const int text = std::clamp(h / 6, 8, 128);
  // The name is left out when the picture is narrower than two text heights. The result of
  // DrawText is ignored on purpose of the caller's contract: without the font the plain gradient
  // is still a complete picture.
  if (w >= 2 * text) DrawText(c, GameName, text, w / 2, h / 2);
  return c;
}

Canvas DrawShade(int w, int h, bool fromLeft) {
  Canvas c(w, h);
  for (int x = 0; x < w; ++x) {
    const float t = w > 1 ? float(fromLeft ? x : w - 1 - x) / float(w - 1) : 0;
    // From the left, whole over the first third, where the menu's buttons stand; from the right
    // a lighter frame of the edge. Both fall away smoothly.
    const float dense = fromLeft ? 0.35f : 0.15f, most = fromLeft ? 1.0f : 0.7f;
    const float u = t < dense ? 0 : (t - dense) / (1 - dense);
    // This curve is 1 at u = 0 and 0 at u = 1 and flat at both ends, so no line shows where the
    // fade starts or stops. From the left, t = 0.675 gives u = 0.5 and half the full density.
    const float a = most * (1 - u) * (1 - u) * (1 + 2 * u);
    for (int y = 0; y < h; ++y) c.set(x, y, 24, 16, 10, Clamp8(a * 255));
  }
  return c;
}

Canvas DrawRing(int w, int h) {
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f, outer = std::min(w, h) / 2.0f - 0.5f, inner = outer * 0.78f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The distance to the nearer rim, plus a half, serves as coverage, which smooths both edges
      // over one pixel. At 64 x 64 the rims lie at 31.5 and 24.57; a pixel centre exactly on a rim
      // gets half coverage.
      const float cover = std::clamp(std::min(outer - d, d - inner) + 0.5f, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // Lit from the top left: the ring's upper half a little lighter.
      const float light = 0.85f + 0.3f * ((cy - (y + 0.5f)) / outer - (cx - (x + 0.5f)) / outer) * 0.25f;
      c.set(x, y, Clamp8(150 * light), Clamp8(100 * light), Clamp8(55 * light), Clamp8(cover * 255));
    }
  return c;
}

Canvas DrawTitleScene(int w, int h) {
  Canvas c(w, h);
  const int horizon = h * 62 / 100;
  for (int y = 0; y < h; ++y) {

    std::uint8_t r, g, b;
    if (y < horizon) {
      // Sky: deep blue at the top to a warm glow at the horizon.
      const float k = float(y) / float(std::max(horizon - 1, 1));
      r = Clamp8(40 + k * 190), g = Clamp8(46 + k * 100), b = Clamp8(90 - k * 30);
    } else {
      // The marsh: dark water with the glow's reflection fading down.
      const float k = float(y - horizon) / float(std::max(h - horizon, 1));
      r = Clamp8(70 - k * 45), g = Clamp8(62 - k * 35), b = Clamp8(52 - k * 20);
    }
    for (int x = 0; x < w; ++x) c.set(x, y, r, g, b, 255);
  }
  // The inn on the far bank: a long house with a steep roof and a chimney, lit windows.
  const int baseY = horizon, houseL = w * 52 / 100, houseR = w * 80 / 100, wallTop = baseY - h * 9 / 100;
  // The roof starts a tenth of the height above the walls. Its half width grows from 0 at this row
  // to half the house plus w / 40 at the wall top, which forms the eaves and is why the loop below
  // runs past the house on both sides.
  const int roofTop = wallTop - h * 10 / 100, mid = (houseL + houseR) / 2;
  for (int y = roofTop; y < baseY; ++y)
    for (int x = houseL - w / 40; x <= houseR + w / 40; ++x) {
      bool in = false;
      if (y >= wallTop) in = x >= houseL && x <= houseR;
      else {
        // A roof whose slopes meet over the middle.
        const float half = float(houseR - houseL) / 2 + float(w) / 40;
        in = std::abs(x - mid) <= half * float(y - roofTop) / float(std::max(wallTop - roofTop, 1));
      }
      const bool chimney = x >= houseR - w / 14 && x <= houseR - w / 20 && y >= roofTop - h / 30 && y < wallTop;
      if (in || chimney) c.set(x, y, 28, 20, 18, 255);
    }
  for (int i = 0; i < 4; ++i) {
    // The windows stand at the odd eighths of the front, the middle of four equal parts. For a
    // width of 640 the house spans 332 to 512 and the windows centre on 354, 399, 444 and 489.
    const int wx = houseL + (houseR - houseL) * (2 * i + 1) / 8, wy = wallTop + h * 3 / 100;
    for (int y = wy; y < wy + h * 3 / 100; ++y)
      for (int x = wx - w / 160; x <= wx + w / 160; ++x) c.set(x, y, 250, 200, 110, 255);
  }
  const int text = std::clamp(h / 10, 8, 160);
  if (w >= 2 * text) DrawText(c, GameName, text, w * 46 / 100, h * 24 / 100, 255, 236, 200);
  return c;
}

Canvas DrawCursor(int w, int h, int hotX, int hotY) {
  // The arrow of a 32-pixel cursor, tip at the origin.
  static const float arrow[][2] = {{0, 0}, {0, 22}, {5.5f, 17}, {9.5f, 26}, {13, 24.5f}, {9, 16}, {16, 16}};
  const float s = std::min(w, h) / 32.0f;
  float pts[7][2];
  // The arrow is scaled by the smaller side and moved so that its tip is the hot spot; at 64 x 64
  // the corner (16, 16) lands 32 pixels right and down of it. Whatever passes the border is simply
  // not sampled.
  for (int i = 0; i < 7; ++i) pts[i][0] = hotX + arrow[i][0] * s, pts[i][1] = hotY + arrow[i][1] * s;
  return Outlined(w, h, [&](float x, float y) { return InPolygon(pts, 7, x, y); });
}

Canvas DrawStrip(const UID &id, int w, int h, int frames) {
  std::uint8_t rgb[3];
  IdColour(id, rgb);
  Canvas c(w * frames, h);
  const float pi = 3.14159265f, r = std::min(w, h) / 3.0f, dot = std::max(1.0f, std::min(w, h) / 7.0f);
  for (int f = 0; f < frames; ++f) {
    // Frame 0 has the dot at the top, and the minus before the cosine makes it go clockwise: frame
    // 3 of 12 is a quarter turn, at the right. The loops below cover this frame alone, so the dot
    // cannot spill into its neighbour.
    const float a = 2 * pi * f / frames, cx = w / 2.0f + r * std::sin(a), cy = h / 2.0f - r * std::cos(a);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        const int cover = int(std::clamp(dot + 0.5f - d, 0.0f, 1.0f) * 255);
        if (cover) c.set(f * w + x, y, rgb[0], rgb[1], rgb[2], std::uint8_t(cover));
      }
  }
  return c;
}

Canvas DrawSun(int w, int h) {
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f, radius = std::min(w, h) / 2.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // 0 at the centre, 1 at the border of the largest circle the image holds.
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      // The disc is solid up to d = 0.46 and gone from 0.54, with a soft step between. Taking the
      // larger of disc and glow below, not their sum, keeps the alpha within 1.
      const float disc = std::clamp((0.5f - d) / 0.08f + 0.5f, 0.0f, 1.0f);
      const float glow = d < 1 ? (1 - d) * (1 - d) * 0.45f : 0;
      const float a = std::max(disc, glow);
      if (a <= 0) continue;
      // White in the disc, a warmer yellow in the glow around it.
      const float warm = 1 - disc;
      c.set(x, y, 255, std::uint8_t(250 - 20 * warm), std::uint8_t(235 - 75 * warm), std::uint8_t(a * 255 + 0.5f));
    }
  return c;
}

bool ReadPng(const std::string &path, Canvas &out, std::string &reason) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    reason = std::string("not a PNG image (") + png.message + ")";
    png_image_free(&png);
    return false;
  }
  // The first call reads only the header and sets the file's own format; asking for RGBA
  // afterwards makes libpng convert on the final read. The size is checked before the canvas is
  // allocated, so a huge header does not claim the memory.
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 8192 || png.height > 8192) {
    reason = "a PNG image of " + std::to_string(png.width) + " x " + std::to_string(png.height) +
             " pixels (1 to 8192 a side)";
    png_image_free(&png);
    return false;
  }
  out = Canvas(int(png.width), int(png.height));
  // The final read releases libpng's state itself, while the early returns above have to free it.
  // The output canvas has been replaced by now, so after a failure here its content must not be
  // used.
  if (!png_image_finish_read(&png, nullptr, out.px.data(), 0, nullptr)) {
    reason = std::string("a damaged PNG image (") + png.message + ")";
    png_image_free(&png);
    return false;
  }
  return true;
}

bool Resample(Canvas &c, int w, int h) {
  if (c.w == w && c.h == h) return true;
  Image image;
  if (!ToImage(c, image)) return false;
  image.resize(w, h);
  // The size is checked after the call because resize gives no result that is looked at here. The
  // caller's canvas is replaced only at the end, so a failure leaves it unchanged.
  if (image.w() != w || image.h() != h || !image.lockRead()) return false;
  Canvas out(w, h);
  for (int y = 0; y < h; ++y) std::memcpy(out.at(0, y), image.data + size_t(y) * image.pitch, size_t(w) * 4);
  image.unlock();
  c = out;
  return true;
}

std::string ImageFileOf(const Canvas &c, bool surface) {
  Image image;
  // An empty string is the sign of failure, and callers have to test for it.
  if (!ToImage(c, image, surface)) return std::string();
  return AsString(ImageFile(image, IMAGE_2D));
}

bool CanvasOfImageFile(const std::string &bytes, Canvas &out) {
  // Read as a software image: the tool has no device.
  ImageLoadHookFunc old = ImageLoadHook;
  ImageLoadHook = [](ImageHeader &h, const String &) -> Int {
    h.mode = ImageModeIsCube(h.mode) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
    return 0;
  };
  File f(bytes.data(), Int(bytes.size()));
  Image image;
  bool ok = image.load(f) && image.is();
  // The hook is global, so it is put back before the result is looked at; a refused file must not
  // leave later loads reading as software images.
  ImageLoadHook = old;
  if (!ok) return false;
  // Every other pixel type is converted to plain RGBA. The sRGB type is left alone because its
  // bytes have the same layout and the copy below takes them as they are.
  if (image.hwType != R8G8B8A8 && image.hwType != R8G8B8A8_SRGB) image.copy(image, -1, -1, -1, R8G8B8A8, -1, 1);
  if (!image.lockRead()) return false;
  out = Canvas(image.w(), image.h());
  for (int y = 0; y < out.h; ++y) std::memcpy(out.at(0, y), image.data + size_t(y) * image.pitch, size_t(out.w) * 4);
  image.unlock();
  return true;
}

std::vector<NamedImage> EngineImages() {
  std::vector<NamedImage> out;
  // The window shadow: nine cells in thirds, the middle one solid, the rest fading outwards.
  {
    const int n = 48, third = n / 3;
    Canvas c(n, n);
    auto fade = [&](int v) {
      // d is the distance from the middle third, measured at pixel centres. With n = 48, column 0
      // gives 15.5 and nearly nothing, column 15 gives 0.5 and about 0.94, and columns 16 to 31
      // give 1. Multiplying the two directions rounds off the corners.
      const float d = v < third ? float(third - v) - 0.5f : v >= 2 * third ? float(v - 2 * third) + 0.5f : 0;
      const float t = 1 - d / third;
      return t * t;
    };
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) c.set(x, y, 0, 0, 0, Clamp8(255 * fade(x) * fade(y)));
    out.push_back({"Gui/shadow.img", ImageFileOf(c)});
  }
  // Dragging: a cross of four arrows.
  {
    Canvas h = DoubleArrow(32, 1, 0), v = DoubleArrow(32, 0, 1);
    // The upright arrow is laid over the level one, but its black outline does not replace pixels
    // already painted. Only its white ones do, so the two shafts join without a line across the
    // centre.
    for (size_t i = 0; i < h.px.size(); i += 4)
      if (v.px[i + 3] && (!h.px[i + 3] || v.px[i])) std::memcpy(&h.px[i], &v.px[i], 4);
    out.push_back({"Gui/drag.img", ImageFileOf(h)});
  }
  out.push_back({"Gui/resize_rd.img", ImageFileOf(DoubleArrow(32, 1, 1))});
  out.push_back({"Gui/resize_ru.img", ImageFileOf(DoubleArrow(32, 1, -1))});
  out.push_back({"Gui/resize_x.img", ImageFileOf(DoubleArrow(32, 1, 0))});
  out.push_back({"Gui/resize_y.img", ImageFileOf(DoubleArrow(32, 0, 1))});
  // The palette: hues across, from light at the top to dark at the bottom.
  {
    Canvas c(256, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 256; ++x) {
        UID id;
        // IdColour reads just these three bytes. The second one is the high byte of the hue, so
        // 256 columns go once round the colour circle at one fixed saturation.
        id.b[0] = 0, id.b[1] = std::uint8_t(x), id.b[2] = 45;
        std::uint8_t rgb[3];
        IdColour(id, rgb);
        const float k = 1.2f - y / 16.0f;
        c.set(x, y, Clamp8(rgb[0] * k), Clamp8(rgb[1] * k), Clamp8(rgb[2] * k), 255);
      }
    out.push_back({"Img/color palette.img", ImageFileOf(c)});
  }
  // Fur: strands as noise, the same on every build.
  {
    Canvas c(64, 64);
    // The generator is a xorshift, which would stay at 0 for ever from a seed of 0. A fixed seed
    // and a fixed pixel order keep the bytes equal from build to build.
    std::uint32_t s = 0x9E3779B9u;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        const std::uint8_t v = std::uint8_t(s >> 24);
        c.set(x, y, 255, 255, 255, v);
      }
    out.push_back({"Img/fur.img", ImageFileOf(c)});
  }
  // The blocks above add their images in another order, so the promised name order comes from this
  // sort.
  std::sort(out.begin(), out.end(), [](const NamedImage &a, const NamedImage &b) { return a.path < b.path; });
  return out;
}
}  // namespace Ko::Tool
