/*
 * Turns rows of a text table into square icons. ReadIconTable checks the rows and stores them by
 * key; DrawTableIcon then paints one row in layers: badge, main picture, an optional second
 * picture on a disc, and an optional cross. A picture is either a glyph, rendered through FreeType
 * and scaled to fit, or a symbol computed from shapes. The font faces are shared by all drawing
 * and opened at the first glyph. Failures return false with a reason naming the row, font, glyph
 * or symbol.
 */
#include "tools/kocontent/glyph_icons.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/io/text_data.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
constexpr float Pi = 3.14159265f;

// The two faces, opened once a run.
struct Faces {
  FT_Library lib = nullptr;
  FT_Face emoji = nullptr, icons = nullptr;
  // Set before the first attempt, so a font that fails to open is not tried again for each icon;
  // later calls just repeat the reason.
  bool tried = false;
  ~Faces() {
    // Faces belong to the library and have to go before it.
    if (emoji) FT_Done_Face(emoji);
    if (icons) FT_Done_Face(icons);
    if (lib) FT_Done_FreeType(lib);
  }
  FT_Face face(bool wantEmoji, std::string &reason) {
    if (!tried) {
      tried = true;
      if (FT_Init_FreeType(&lib)) lib = nullptr;
      if (lib && FT_New_Face(lib, EmojiFontPath, 0, &emoji)) emoji = nullptr;
      if (lib && FT_New_Face(lib, IconFontPath, 0, &icons)) icons = nullptr;
      // A font of fixed bitmap sizes cannot be scaled to a pixel size, so its first size is
      // selected here and Fit does the scaling.
      if (emoji && emoji->num_fixed_sizes > 0) FT_Select_Size(emoji, 0);
    }
    FT_Face f = wantEmoji ? emoji : icons;
    if (!f) reason = std::string("the font ") + (wantEmoji ? EmojiFontPath : IconFontPath) + " cannot be read";
    return f;
  }
};
// Loading a glyph replaces the face's previous one, so drawing with these shared faces must stay
// on one thread.
Faces &TheFaces() {
  static Faces faces;
  return faces;
}

// The clamp matters because lit badge colours can exceed 1, which would wrap around in a byte; the
// added 0.5 rounds to nearest.
std::uint8_t B8(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// The bitmap scaled into a size x size canvas with its aspect kept, by box filtering.
void Fit(const Canvas &src, int size, Canvas &out) {
  // The source must not be empty. The smaller ratio wins and the rest is centred: 136 x 128 into
  // 96 gives k of about 0.706, a picture of 96 x 90 and 3 empty rows above and below.
  out = Canvas(size, size);
  const float k = std::min(float(size) / float(src.w), float(size) / float(src.h));
  const int w = std::max(1, int(std::lround(src.w * k))), h = std::max(1, int(std::lround(src.h * k)));
  const int ox = (size - w) / 2, oy = (size - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float sx0 = x / k, sx1 = (x + 1) / k, sy0 = y / k, sy1 = (y + 1) / k;
      float acc[4] = {}, n = 0;
      for (int sy = int(sy0); sy < std::min(src.h, int(std::ceil(sy1))); ++sy)
        for (int sx = int(sx0); sx < std::min(src.w, int(std::ceil(sx1))); ++sx) {
          const std::uint8_t *p = const_cast<Canvas &>(src).at(sx, sy);
          const float a = p[3] / 255.0f;
          // Colours are weighted by alpha and divided by its sum afterwards, so transparent pixels
          // do not darken the edges; alpha itself is averaged over the whole box.
          for (int c = 0; c < 3; ++c) acc[c] += p[c] * a;
          acc[3] += a;
          n += 1;
        }
      if (n == 0 || acc[3] <= 0) continue;
      out.set(ox + x, oy + y, std::uint8_t(acc[0] / acc[3] + 0.5f), std::uint8_t(acc[1] / acc[3] + 0.5f),
              std::uint8_t(acc[2] / acc[3] + 0.5f), B8(acc[3] / n));
    }
}

bool InStar(float x, float y, float cx, float cy, float r) {
  // A five-pointed star by its ten corners.
  float pts[10][2];
  for (int k = 0; k < 10; ++k) {
    // Starting at -Pi / 2 puts the first tip at the top, as y grows downwards. Even corners are
    // tips, odd ones the notches at 0.45 of the radius.
    const float a = -Pi / 2 + Pi * k / 5, rr = k % 2 ? r * 0.45f : r;
    pts[k][0] = cx + std::cos(a) * rr, pts[k][1] = cy + std::sin(a) * rr;
  }
  bool in = false;
  // Even-odd test: each edge crossed to the right of the point flips the answer. The first
  // condition also rules out level edges, so the division is never by zero.
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((pts[i][1] > y) != (pts[j][1] > y) &&
        x < (pts[j][0] - pts[i][0]) * (y - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0])
      in = !in;
  return in;
}

// A symbol drawn where no glyph fits, in white coverage over a size x size canvas.
bool Symbol(const IconRow &row, int size, Canvas &out, std::string &reason) {
  out = Canvas(size, size);
  const float s = float(size);
  // Each pixel is tested at nine points and the hits become its alpha, which smooths the edges: 9
  // hits give 255, 4 give 113. The shape test gets pixel coordinates.
  auto fill = [&](auto inside, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx) hits += inside(x + (sx + 0.5f) / 3, y + (sy + 0.5f) / 3);
        if (hits) out.blend(x, y, r, g, b, hits * 255 / 9);
      }
  };
  if (row.symbol == "stars") {
    // Five stars in an arc, the first `count` golden, the rest dark and hollow.
    for (int k = 0; k < 5; ++k) {
      // The centres run from 0.1 to 0.9 of the width, and the middle star stands highest, at 0.40
      // of the height against 0.56 at the ends. A count above five simply fills all of them.
      const float cx = s * (0.1f + 0.2f * k), cy = s * (0.56f - 0.16f * std::sin(Pi * k / 4)), r = s * 0.15f;
      const bool full = k < row.count;
      // A dark star 1.2 times as large goes underneath as an outline.
      fill([&](float x, float y) { return InStar(x, y, cx, cy, r * 1.2f); }, 40, 26, 12);
      if (full) fill([&](float x, float y) { return InStar(x, y, cx, cy, r); }, 255, 214, 40);
      else fill([&](float x, float y) { return InStar(x, y, cx, cy, r) && !InStar(x, y, cx, cy, r * 0.55f); }, 120, 110, 100);
    }
    return true;
  }
  if (row.symbol == "arrow") {
    // Any direction other than up or down, including none, points to the right.
    const int way = row.dir == "up" ? -1 : row.dir == "down" ? 1 : 0;
    auto inside = [&](float x, float y) {
      const float u = (x - s / 2) / s, v = (y - s / 2) / s;
      // The shaft runs on to 0.15 while the head starts at 0.1; the overlap leaves no gap between
      // them. The head narrows to nothing at 0.38.
      if (way == 0) return (std::fabs(v) < 0.09f && u > -0.35f && u < 0.15f) || (u >= 0.1f && u < 0.38f && std::fabs(v) < (0.38f - u) * 1.1f);
      const float a = way * v;  // along the arrow, the tip at a = 0.38
      return (std::fabs(u) < 0.09f && a < 0.15f && a > -0.35f) || (a >= 0.1f && a < 0.38f && std::fabs(u) < (0.38f - a) * 1.1f);
    };
    fill(inside, 255, 255, 255);
    return true;
  }
  if (row.symbol == "question" || row.symbol == "exclaim") {
    // Drawn from the icon font's own glyph, which always has these two.
    return GlyphPicture(row.symbol == "question" ? "mdi:help" : "mdi:alert", size, out, reason);
  }
  if (row.symbol == "gossip") {
    // Speech bubbles, as many as the count.
    for (int k = 0; k < std::max(1, row.count); ++k) {
      // Each further bubble is shifted right and down and painted over the one before, in a
      // slightly different tint so that they stay apart.
      const float cx = s * (0.32f + 0.18f * k), cy = s * (0.4f + 0.08f * k), rx = s * 0.22f, ry = s * 0.16f;
      fill([&](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        // An ellipse joined with a tail, whose width shrinks to zero at 1.6 ry below the centre.
        return dx * dx + dy * dy < 1 || (y > cy && y < cy + ry * 1.6f && x > cx - rx * 0.4f && x < cx - rx * 0.4f + (cy + ry * 1.6f - y) * 0.6f);
      }, k == 0 ? 255 : 230, k == 0 ? 255 : 240, k == 0 ? 255 : 200);
    }
    return true;
  }
  reason = "no symbol \"" + row.symbol + "\" (stars, arrow, question, exclaim, gossip)";
  return false;
}

// On failure out may already hold the first channels, so the caller has to discard the row.
bool Floats3(const TextNode &field, float out[3]) {
  if (field.nodes.count() != 3) return false;
  for (int k = 0; k < 3; ++k) {
    const std::string t = Utf8(field.nodes[k].value);
    char *end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    // Trailing characters are refused through *end, and the negated range test also refuses a NaN,
    // which fails both comparisons.
    if (t.empty() || *end || !(v >= 0 && v <= 1)) return false;
    out[k] = v;
  }
  return true;
}
}  // namespace

// out is emptied first and filled row by row, so after an error it holds the rows before the bad
// one. An unknown field is an error, which catches misspelt names.
bool ReadIconTable(const std::string &file, std::map<std::string, IconRow> &out, std::string &error) {
  out.clear();
  TextData data;
  if (!data.load(FromUtf8(file))) {
    error = file + ": not readable as text data";
    return false;
  }
  for (const TextNode &node : data.nodes) {
    const std::string key = Utf8(node.name), where = file + ": " + key;
    if (key.empty() || out.count(key)) {
      error = where + (key.empty() ? "a row without a key" : " is listed twice");
      return false;
    }
    IconRow row;
    for (const TextNode &field : node.nodes) {
      const std::string name = Utf8(field.name), value = Utf8(field.value);
      if (name == "emoji") row.glyph = "emoji:" + value;
      else if (name == "mdi") row.glyph = "mdi:" + value;
      else if (name == "symbol") row.symbol = value;
      else if (name == "mark") row.mark = value;
      else if (name == "bare") row.bare = value == "1";
      else if (name == "with") row.with = "emoji:" + value;
      else if (name == "dir") row.dir = value;
      else if (name == "count") row.count = std::atoi(value.c_str());
      else if (name == "tint") {
        if (!Floats3(field, row.tint)) {
          error = where + ": the tint is not three channels of 0 to 1";
          return false;
        }
        row.tinted = true;
      } else {
        error = where + ": no field \"" + name + "\"";
        return false;
      }
    }
    // Equal means both are set or both are missing; either way the row has no single main picture.
    if (row.glyph.empty() == row.symbol.empty()) {
      error = where + ": a row takes one of emoji, mdi and symbol";
      return false;
    }
    // Only emoji names carry a code point; mdi names are left to the font's lookup when the glyph
    // is drawn. Position 6 is just past the prefix.
    for (const std::string *g : {&row.glyph, &row.with})
      if (g->rfind("emoji:", 0) == 0 && g->find_first_not_of("0123456789ABCDEFabcdef", 6) != std::string::npos) {
        error = where + ": the code point \"" + g->substr(6) + "\" is no hexadecimal number";
        return false;
      }
    if (!row.mark.empty() && row.mark != "cross") {
      error = where + ": no mark \"" + row.mark + "\" (cross)";
      return false;
    }
    // The key alone decides the plate's shape; no field of the row can set it.
    row.plate = key.rfind("recipe.", 0) == 0;
    out[key] = row;
  }
  return true;
}

// The glyph must start with "emoji:", followed by a hexadecimal code point, or with "mdi:",
// followed by a glyph name. Without the first prefix it is taken for the second and four
// characters are cut off.
bool GlyphPicture(const std::string &glyph, int size, Canvas &out, std::string &reason) {
  const bool emoji = glyph.rfind("emoji:", 0) == 0;
  FT_Face face = TheFaces().face(emoji, reason);
  if (!face) return false;
  FT_UInt index = 0;
  if (emoji) {
    const unsigned long code = std::strtoul(glyph.c_str() + 6, nullptr, 16);
    index = FT_Get_Char_Index(face, FT_ULong(code));
  } else {
    std::string name = glyph.substr(4);
    index = FT_Get_Name_Index(face, name.data());
  }
  // FreeType answers 0 for a character or name the font lacks; drawing it anyway would show the
  // font's placeholder box.
  if (!index) {
    reason = "the font has no glyph " + glyph;
    return false;
  }
  // Outline glyphs are rendered at twice the size wanted, so that Fit reduces them and averages
  // their edges.
  if (!emoji) FT_Set_Pixel_Sizes(face, 0, FT_UInt(size * 2));
  if (FT_Load_Glyph(face, index, emoji ? FT_LOAD_COLOR : FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
    reason = "the glyph " + glyph + " does not render";
    return false;
  }
  const FT_Bitmap &bm = face->glyph->bitmap;
  if (!bm.width || !bm.rows) {
    reason = "the glyph " + glyph + " is empty";
    return false;
  }
  // The bitmap belongs to the face and lasts only until the next glyph is loaded, so it is copied
  // out here.
  Canvas src(int(bm.width), int(bm.rows));
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      // Rows are stepped by pitch, the distance in bytes between them, as a row can be longer than
      // its pixels.
      const unsigned char *row = bm.buffer + y * bm.pitch;
      if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
        // Premultiplied blue, green, red, alpha.
        const unsigned char *p = row + x * 4;
        const int a = p[3];
        if (!a) continue;
        // The canvas keeps plain colours, so the alpha is divided out: red 64 at alpha 128 becomes
        // 127. The cap at 255 guards the byte against overflow.
        src.set(x, y, std::uint8_t(std::min(255, p[2] * 255 / a)), std::uint8_t(std::min(255, p[1] * 255 / a)),
                std::uint8_t(std::min(255, p[0] * 255 / a)), std::uint8_t(a));
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // A grey bitmap holds coverage only; it becomes the alpha of a white pixel.
        if (row[x]) src.set(x, y, 255, 255, 255, row[x]);
      } else {
        reason = "the glyph " + glyph + " has a pixel mode the tool does not read";
        return false;
      }
    }
  Fit(src, size, out);
  return true;
}

// The shape stays 1.5 pixels inside the canvas, which leaves room for its soft edge.
void DrawBadge(Canvas &c, const float tint[3], bool round) {
  const float w = float(c.w), h = float(c.h), r = std::min(w, h) / 2 - 1.5f, corner = std::min(w, h) * 0.22f;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      float dist;  // signed distance to the edge, negative inside
      if (round) {
        dist = std::hypot(px - w / 2, py - h / 2) - r;
      } else {
        // Only the part of the offset beyond the straight sides counts, so the distance is
        // measured from the corner circles' centres; within the inner rectangle it stays at
        // -corner.
        const float qx = std::max(std::fabs(px - w / 2) - (w / 2 - 1.5f - corner), 0.0f);
        const float qy = std::max(std::fabs(py - h / 2) - (h / 2 - 1.5f - corner), 0.0f);
        dist = std::hypot(qx, qy) - corner;
      }
      if (dist > 1) continue;
      // The edge fades over one pixel: full cover at half a pixel inside, half on the edge itself,
      // none half a pixel outside.
      const float cover = std::clamp(0.5f - dist, 0.0f, 1.0f);
      // Lit from the top left, darker at the rim.
      const float lx = (px / w - 0.3f), ly = (py / h - 0.25f);
      // Brightness peaks at 1.15 at 0.3 of the width and 0.25 of the height, and is about 0.97 in
      // the middle.
      const float light = 1.15f - 0.55f * std::sqrt(lx * lx + ly * ly);
      const float rim = dist > -2.5f ? 0.55f : 1.0f;
      c.blend(x, y, B8(tint[0] * light * rim), B8(tint[1] * light * rim), B8(tint[2] * light * rim), int(cover * 255));
    }
}

// ox and oy may be negative or push the picture past the canvas; pixels outside are skipped. The
// whole edge is painted before the picture, so it never covers the glyph.
void LayOver(Canvas &c, const Canvas &pic, int ox, int oy, bool outline) {
  if (outline) {
    // A dark edge around a white glyph so it reads on any badge.
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) {
        // The strongest alpha among the pixel and its eight neighbours widens the shape by one
        // pixel.
        int a = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx >= 0 && sy >= 0 && sx < pic.w && sy < pic.h) a = std::max(a, int(const_cast<Canvas &>(pic).at(sx, sy)[3]));
          }
        // The widened shape is shifted by one pixel each way, so the dark edge shows below and to
        // the right, like a shadow.
        const int cx = ox + x + 1, cy = oy + y + 1;
        if (a && cx >= 0 && cy >= 0 && cx < c.w && cy < c.h) c.blend(cx, cy, 30, 20, 10, a * 3 / 4);
      }
  }
  for (int y = 0; y < pic.h; ++y)
    for (int x = 0; x < pic.w; ++x) {
      const std::uint8_t *p = const_cast<Canvas &>(pic).at(x, y);
      const int cx = ox + x, cy = oy + y;
      if (p[3] && cx >= 0 && cy >= 0 && cx < c.w && cy < c.h) c.blend(cx, cy, p[0], p[1], p[2], p[3]);
    }
}

// The order of painting is the order of layers. After a failure out may already hold the badge, so
// it is of use only when the result is true.
bool DrawTableIcon(const IconRow &row, int size, Canvas &out, std::string &reason) {
  out = Canvas(size, size);
  // Dishes sit on square plates, every other icon on a round badge, stars on a wide plate.
  if (!row.bare) DrawBadge(out, row.tint, row.symbol != "stars" && !row.plate);
  Canvas pic;
  // Stars and bare icons fill the whole canvas; others leave a margin for the badge. At size 64
  // the picture is 48 wide and starts at 8.
  const int inner = row.symbol == "stars" || row.bare ? size : size * 3 / 4;
  if (!row.glyph.empty()) {
    if (!GlyphPicture(row.glyph, inner, pic, reason)) return false;
  } else if (!Symbol(row, inner, pic, reason)) {
    return false;
  }
  // Monochrome pictures are white with a dark edge; colour ones keep their colours.
  const bool mono = row.glyph.rfind("mdi:", 0) == 0 || !row.symbol.empty();
  if (!row.with.empty()) {
    // The main picture moves up and left to make room for the second in its corner.
    const int small = size / 2;
    Canvas second;
    if (!GlyphPicture(row.with, small, second, reason)) return false;
    // At size 64 the main picture moves from 8 to 4, the disc of 36 starts at 27 and the second
    // picture of 32 at 29, which leaves 2 pixels of disc on each side.
    LayOver(out, pic, (size - inner) / 2 - size / 16, (size - inner) / 2 - size / 16, mono);
    const float white[3] = {0.97f, 0.95f, 0.9f};
    Canvas disc(small + 4, small + 4);
    DrawBadge(disc, white, true);
    LayOver(out, disc, size - small - 5, size - small - 5, false);
    LayOver(out, second, size - small - 3, size - small - 3, row.with.rfind("mdi:", 0) == 0);
  } else {
    LayOver(out, pic, (size - inner) / 2, (size - inner) / 2, mono);
  }
  if (row.mark == "cross") {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
        // The distance to the nearer diagonal, as a share of the size. At size 100 the red arms
        // are 12 pixels wide with a dark line of 2 on either side, cut off at 36 from the middle.
        const float d = std::min(std::fabs(u - v), std::fabs(u + v)) / 1.414f;
        if (std::fabs(u) < 0.36f && std::fabs(v) < 0.36f) {
          if (d < 0.06f) out.blend(x, y, 200, 20, 20, 255);
          else if (d < 0.08f) out.blend(x, y, 60, 0, 0, 200);
        }
      }
  }
  return true;
}
}  // namespace Ko::Tool
