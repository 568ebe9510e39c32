/*
 * Draws the interface skin in code and packs it into the payloads the engine loads. Everything
 * starts as a Plate, a rounded and bevelled surface that DrawPlate paints; DrawElement lays a
 * glyph over it for the element images, and DrawPanelPiece builds the toolkit pieces listed in
 * PanelPieces. The Write functions turn the canvases into image, panel image and panel files, and
 * the Read functions load panel images and panels back through the engine's own readers as a
 * check. Panels refer to panel images by id, so those entries have to be in the manifest before
 * WritePanel can succeed.
 */
#include "tools/kocontent/skin_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/io/file.h"
#include "tools/kocontent/glyph_icons.h"
#include "tools/kocontent/textures.h"
#include "tools/lib/utf8_text.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Tool {
namespace {
// Clamps before rounding to the nearest step, so tints and brightness may push a channel past 1:
// 1.2 gives 255 and 0.5 gives 128.
std::uint8_t B8(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

// Draws each named texture once and keeps it for the life of the program. The returned reference
// stays valid because a std::map does not move its elements when others are added.
const Canvas &Texture(const char *name) {
  static std::map<std::string, Canvas> made;
  auto found = made.find(name);
  if (found == made.end()) {
    Canvas c;
    DrawTexture(name, 128, c);
    found = made.emplace(name, c).first;
  }
  return found->second;
}

// A rounded plate of a textured surface with a bevel, a dark border and, when lit, a warm rim.
struct Plate {
  const char *texture = "wood";
  // Multiplied into the texture channel by channel, so 1, 1, 1 shows the texture in its own
  // colours.
  float tint[3] = {0.78f, 0.56f, 0.33f};
  float bright = 1;
  int bevel = 3;      // > 0 raised, < 0 sunk
  float radius = 6;
  float glow = 0;     // the lit rim, 0 to 1
  bool grey = false;  // disabled: washed out to grey
  float inset = 0;    // pixels left clear at the edge
};

// Works from the signed distance of each pixel centre to the rounded outline. Because qx and qy
// stop at 0, the depth never exceeds the radius, and the whole middle of the plate has depth equal
// to the radius. So keep the radius at least |bevel| + 1, and at least 5 with a glow, or the edge
// effects wash over the entire plate.
void DrawPlate(Canvas &c, const Plate &p) {
  const Canvas &tex = Texture(p.texture);
  const float w = float(c.w), h = float(c.h), r = p.radius, in = p.inset;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float qx = std::max(std::fabs(px - w / 2) - (w / 2 - in - r), 0.0f);
      const float qy = std::max(std::fabs(py - h / 2) - (h / 2 - in - r), 0.0f);
      // On a 64 x 64 plate of radius 12, the pixel at x = 0 halfway down has qx = 31.5 - 20 = 11.5
      // and qy = 0, so dist = -0.5: fully covered. The corner pixel has hypot(11.5, 11.5) - 12 =
      // 4.3 and is skipped.
      const float dist = std::hypot(qx, qy) - r;  // negative inside
      if (dist > 1) continue;
      // Fades over one pixel across the outline, from full at dist -0.5 to nothing at 0.5, which
      // smooths the round corners.
      const float cover = std::clamp(0.5f - dist, 0.0f, 1.0f);
      const std::uint8_t *t = const_cast<Canvas &>(tex).at(x % tex.w, y % tex.h);
      float rgb[3];
      for (int k = 0; k < 3; ++k) rgb[k] = t[k] / 255.0f * p.tint[k] * p.bright;
      // The bevel: the edge nearest the pixel decides light or shade.
      const float depth = -dist, b = float(std::abs(p.bevel));
      if (b > 0 && depth < b + 1) {
        const float dl = px - in, dt = py - in, dr = w - in - px, db = h - in - py;
        const bool lightSide = std::min(dl, dt) < std::min(dr, db);
        // Strongest at the rim and gone at depth b + 1: with a bevel of 3 it is 0.39 at depth 0.5
        // and 0.06 at depth 3.5.
        float k = (1 - depth / (b + 1)) * 0.45f;
        // A raised plate is light on its left and top and dark on the other two sides; a sunk one
        // is the reverse. Positive k then moves the colour towards white, negative k towards
        // black.
        if ((p.bevel > 0) != lightSide) k = -k;
        for (float &v : rgb) v = k > 0 ? v + (1 - v) * k : v * (1 + k);
      }
      // Applied after the bevel, so the outline stays dark on the lit sides too.
      if (depth < 1.5f)
        for (float &v : rgb) v *= 0.35f;  // the border line
      if (p.glow > 0 && depth < 5 && depth >= 1.5f) {
        // The rim begins inside the border line and fades to nothing at depth 5: a glow of 0.8 is
        // down to 0.4 at depth 3.25. Blue gets only half the pull, which keeps the rim warm.
        const float g = p.glow * (1 - (depth - 1.5f) / 3.5f);
        rgb[0] += (1.0f - rgb[0]) * g, rgb[1] += (0.85f - rgb[1]) * g, rgb[2] += (0.35f - rgb[2]) * g * 0.5f;
      }
      // Comes last because it replaces the colour by its lightness, tint and rim included. A
      // lightness of 0.5 gives 0.5, 0.51, 0.55, or about 0.34, 0.35, 0.37 when sunk.
      if (p.grey) {
        // Washed out to a cool grey; a pressed one sits a shade darker.
        const float l = 0.3f * rgb[0] + 0.59f * rgb[1] + 0.11f * rgb[2];
        const float k = p.bevel < 0 ? 0.68f : 1.0f;
        rgb[0] = (0.25f + 0.5f * l) * k, rgb[1] = (0.26f + 0.5f * l) * k, rgb[2] = (0.3f + 0.5f * l) * k;
      }
      c.blend(x, y, B8(rgb[0]), B8(rgb[1]), B8(rgb[2]), int(cover * 255));
    }
}

// The look of a button state; the glyph of an image-only family over it.
Plate StatePlate(const std::string &state) {
  // Serves two sets of names: lit, on and litOn for element images, pushed and pushedDisabled for
  // toolkit pieces, with disabled in both. "normal" and any name not listed below keep the
  // defaults.
  Plate p;
  if (state == "lit") p.bright = 1.22f, p.glow = 0.8f;
  else if (state == "on" || state == "pushed") p.bevel = -3, p.bright = 0.72f;
  else if (state == "litOn") p.bevel = -3, p.bright = 0.95f, p.glow = 0.6f;
  else if (state == "disabled") p.grey = true, p.bevel = 1;
  else if (state == "pushedDisabled") p.grey = true, p.bevel = -1, p.bright = 0.8f;
  return p;
}

// Multiplies in place and casts without clamping, so the factors have to lie between 0 and 1, as
// all callers keep them.
void TintGlyph(Canvas &g, float r, float gr, float b, float alpha) {
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      std::uint8_t *p = g.at(x, y);
      p[0] = std::uint8_t(p[0] * r), p[1] = std::uint8_t(p[1] * gr), p[2] = std::uint8_t(p[2] * b);
      p[3] = std::uint8_t(p[3] * alpha);
    }
}

bool DrawElement(Build &b, const std::string &family, const std::string &state, Canvas &out, std::string &error) {
  const bool label = family.rfind("label.", 0) == 0;
  out = label ? Canvas(256, 64) : Canvas(64, 64);
  Plate plate = StatePlate(state);
  plate.radius = label ? 14 : 12;
  if (label) plate.tint[0] = 0.62f, plate.tint[1] = 0.42f, plate.tint[2] = 0.24f;  // the menu's darker planks
  DrawPlate(out, plate);
  // The row is looked up without the state, so one glyph serves all states of a family. A family
  // with no row or an empty glyph is no error and stays a bare plate.
  auto row = b.iconRows.find(ElementImagePrefix + family);
  if (row == b.iconRows.end() || row->second.glyph.empty()) return true;
  Canvas glyph;
  std::string reason;
  if (!GlyphPicture(row->second.glyph, 40, glyph, reason)) {
    error = b.path("tables/icons.txt") + ": " + ElementImagePrefix + family + ": " + reason;
    return false;
  }
  const bool pressed = state == "on" || state == "litOn";
  if (state == "lit" || state == "litOn") TintGlyph(glyph, 1.0f, 0.92f, 0.55f, 1);
  else if (state == "disabled") TintGlyph(glyph, 0.8f, 0.8f, 0.8f, 0.5f);
  else TintGlyph(glyph, 0.98f, 0.93f, 0.8f, 1);
  // On a square element 12 + 40 + 12 = 64 centres the glyph; on a 256 pixel label it stands at the
  // left end. A pressed state moves it 2 pixels right and down, along with the sunk bevel.
  LayOver(out, glyph, 12 + (pressed ? 2 : 0), 12 + (pressed ? 2 : 0), true);
  return true;
}

// The toolkit pieces: what each "skin." key draws, its texture's size and its nine-part borders
// in pixels of the texture and in screen units.
struct PanelPiece {
  const char *key;
  int w, h, border;
  float screenBorder;
};
// The part of a key before its first dot picks the branch in DrawPanelPiece, so a new family needs
// a branch there as well. A border must stay below half of either side, or the texture cuts that
// WritePanelImage derives from it would cross. SkinPieces lists the pieces in this order.
const PanelPiece PanelPieces[] = {
    {"button.normal", 64, 64, 14, 0.014f},   {"button.pushed", 64, 64, 14, 0.014f},
    {"button.disabled", 64, 64, 14, 0.014f}, {"button.pushedDisabled", 64, 64, 14, 0.014f},
    {"tab.normal", 64, 64, 14, 0.014f},      {"tab.pushed", 64, 64, 14, 0.014f},
    {"tab.disabled", 64, 64, 14, 0.014f},    {"tab.pushedDisabled", 64, 64, 14, 0.014f},
    {"window", 128, 128, 24, 0.03f},         {"window.active", 128, 128, 24, 0.03f},
    {"progress.back", 64, 32, 10, 0.01f},    {"progress.bar", 64, 32, 10, 0.01f},
    {"slider.back", 64, 32, 10, 0.01f},      {"slider.bar", 64, 32, 10, 0.01f},
    {"slider.knob", 32, 32, 10, 0.01f},      {"scroll.back", 32, 64, 10, 0.01f},
    {"scroll.knob", 32, 64, 10, 0.01f},      {"scroll.arrow", 32, 32, 10, 0.01f},
    {"textline", 64, 32, 10, 0.008f},        {"textline.disabled", 64, 32, 10, 0.008f},
    {"check.off", 32, 32, 8, 0.008f},        {"check.on", 32, 32, 8, 0.008f},
    {"check.multi", 32, 32, 8, 0.008f},      {"tooltip", 64, 64, 14, 0.012f},
    {"list.cursor", 32, 32, 6, 0.005f},      {"list.selected", 32, 32, 6, 0.005f},
    {"list.lit", 32, 32, 6, 0.005f},
};

const PanelPiece *PanelPieceOf(const std::string &key) {
  for (const PanelPiece &p : PanelPieces)
    if (key == p.key) return &p;
  return nullptr;
}

void Check(Canvas &c, bool multi) {
  // A tick (or a dash for a mixed state) in dark ink.
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // Measured in fractions of the canvas, so the mark scales with the box. The dash fills 16 x
      // 6 pixels of a 32 x 32 one.
      const float u = (x + 0.5f) / c.w, v = (y + 0.5f) / c.h;
      bool in;
      if (multi) in = std::fabs(v - 0.5f) < 0.08f && u > 0.25f && u < 0.75f;
      else {
        // Two diagonal strokes, v = u + 0.3 going down and v = 1.12 - u going up, which meet near
        // u = 0.41, v = 0.71. Dividing by 1.41 turns the offset into the distance square to the
        // stroke.
        const float d1 = std::fabs((v - 0.55f) - (u - 0.25f)) / 1.41f, d2 = std::fabs((v - 0.7f) + (u - 0.42f)) / 1.41f;
        in = (d1 < 0.07f && u > 0.22f && u < 0.45f) || (d2 < 0.07f && u > 0.38f && u < 0.8f);
      }
      if (in) c.blend(x, y, 40, 24, 12, 255);
    }
}

void DrawPanelPiece(const std::string &key, Canvas &c) {
  // Not tested for null: the key must be one of PanelPieces, which DrawSkinPiece and
  // WritePanelImage check before they call.
  const PanelPiece *piece = PanelPieceOf(key);
  c = Canvas(piece->w, piece->h);
  // "window.active" splits into "window" and "active"; "tooltip" has no dot, so it is all family
  // with an empty state.
  const std::string family = key.substr(0, key.find('.')), state = key.find('.') == std::string::npos ? "" : key.substr(key.find('.') + 1);
  if (family == "button" || family == "tab") {
    Plate p = StatePlate(state == "normal" ? "normal" : state);
    if (family == "tab") p.tint[0] = 0.66f, p.tint[1] = 0.5f, p.tint[2] = 0.34f, p.radius = 10;
    DrawPlate(c, p);
  } else if (family == "window") {
    // A frame of oak round a pane of dark, aged parchment, with brass studs in the corners.
    Plate frame;
    frame.radius = 10;
    frame.bevel = 4;
    if (state == "active") frame.bright = 1.15f, frame.glow = 0.35f;
    DrawPlate(c, frame);
    Plate pane;
    pane.texture = "parchment";
    pane.tint[0] = 0.5f, pane.tint[1] = 0.4f, pane.tint[2] = 0.3f;
    // The pane starts 14 pixels in and its corners take 4 more, which stays within the piece's 24
    // pixel border together with the studs. Stretching the middle therefore leaves the corners in
    // shape.
    pane.inset = 14, pane.bevel = -3, pane.radius = 4;
    DrawPlate(c, pane);
    // The centres 7 and size - 8 lie equally far from both edges, 7 and 120 on 128 pixels. Each
    // stud is a disc of radius 3, lighter in its upper left half.
    for (int cy : {7, c.h - 8})
      for (int cx : {7, c.w - 8})
        for (int y = -3; y <= 3; ++y)
          for (int x = -3; x <= 3; ++x)
            if (x * x + y * y <= 9) c.blend(cx + x, cy + y, x + y < 0 ? 250 : 170, x + y < 0 ? 215 : 130, 90, 255);
  } else if (family == "progress" || family == "slider" || family == "scroll" || family == "textline") {
    Plate p;
    // A text line has no state, or "disabled", so it falls through to the parchment case at the
    // end, where "disabled" turns it grey.
    if (state == "back") p.texture = "wood", p.tint[0] = 0.3f, p.tint[1] = 0.2f, p.tint[2] = 0.13f, p.bevel = -3;
    else if (state == "bar") p.texture = "metal", p.tint[0] = 0.95f, p.tint[1] = 0.72f, p.tint[2] = 0.25f, p.bevel = 2;
    else if (state == "knob") p.texture = "metal", p.tint[0] = 0.85f, p.tint[1] = 0.66f, p.tint[2] = 0.3f, p.bevel = 3;
    else if (state == "arrow") p.bevel = 3;
    else p.texture = "parchment", p.tint[0] = 0.42f, p.tint[1] = 0.33f, p.tint[2] = 0.24f, p.bevel = -2, p.grey = state == "disabled";
    // On the 32 pixel knob a radius of 14 comes close to a full circle.
    p.radius = family == "slider" && state == "knob" ? 14 : 6;
    DrawPlate(c, p);
    if (state == "arrow")
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          // The triangle is widest at v = -0.18, reaching 0.324 to each side, and narrows to a
          // point at v = 0.18, so it points down.
          const float u = (x + 0.5f) / c.w - 0.5f, v = (y + 0.5f) / c.h - 0.5f;
          if (v > -0.18f && v < 0.18f && std::fabs(u) < (0.18f - v) * 0.9f) c.blend(x, y, 250, 235, 200, 255);
        }
  } else if (family == "check") {
    Plate p;
    p.texture = "parchment";
    p.tint[0] = 1, p.tint[1] = 1, p.tint[2] = 1;
    p.bevel = -2, p.radius = 4;
    DrawPlate(c, p);
    if (state != "off") Check(c, state == "multi");
  } else if (family == "tooltip") {
    Plate p;
    p.texture = "cloth";
    p.tint[0] = 0.3f, p.tint[1] = 0.2f, p.tint[2] = 0.14f;
    p.bevel = 2, p.radius = 8;
    DrawPlate(c, p);
  } else if (family == "list") {
    // Row highlights: a warm wash with a soft edge.
    const float a = state == "cursor" ? 0.35f : state == "selected" ? 0.55f : 0.22f;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const float e = std::min({float(x), float(y), float(c.w - 1 - x), float(c.h - 1 - y)});
        // Rises over four pixels from the edge: a quarter at e = 0, full from e = 3 on. The
        // cursor's alpha thus goes from 22 to 89, and the ramp stays inside the 6 pixel border, so
        // stretching does not widen it.
        const float k = a * std::min(1.0f, (e + 1) / 4);
        c.set(x, y, 240, 200, 110, B8(k));
      }
  }
}

// Takes the key without SkinPrefix. An entry not in the manifest gives a default UID, which
// WritePanel reports as an error but SkinPanelsOf passes on as it is.
UID IdOf(const Build &b, const char *kind, const std::string &key) {
  const ManifestEntry *e = b.find(kind, SkinPrefix + key);
  return e ? e->id : UID();
}
}  // namespace

// Lists only pieces the manifest has. Families come in the order they first appear, but the states
// of each follow the fixed list, so they stand side by side however the manifest is sorted.
std::vector<SkinPiece> SkinPieces(const Build &b) {
  std::vector<SkinPiece> out;
  const std::string prefix = ElementImagePrefix;
  const char *states[] = {"normal", "lit", "on", "litOn", "disabled"};
  std::vector<std::string> families;
  for (const ManifestEntry &e : b.manifest)
    if (e.kind == "Image" && e.key.compare(0, prefix.size(), prefix) == 0) {
      // The last dot, because a family may hold one itself, as the "label." families do.
      const size_t dot = e.key.rfind('.');
      const std::string family = e.key.substr(prefix.size(), dot - prefix.size());
      if (std::find(families.begin(), families.end(), family) == families.end()) families.push_back(family);
    }
  for (const std::string &family : families)
    for (const char *state : states)
      if (b.find("Image", prefix + family + "." + state)) out.push_back({"Image", prefix + family + "." + state, family, state});
  for (const PanelPiece &p : PanelPieces)
    if (b.find("PanelImage", SkinPrefix + std::string(p.key))) {
      const std::string key = p.key;
      const size_t dot = key.find('.');
      out.push_back({"PanelImage", SkinPrefix + key, key.substr(0, dot), dot == std::string::npos ? "" : key.substr(dot + 1)});
    }
  return out;
}

bool DrawSkinPiece(Build &b, const SkinPiece &piece, Canvas &out, std::string &error) {
  if (piece.kind == "Image") return DrawElement(b, piece.family, piece.state, out, error);
  const std::string key = piece.key.substr(std::string(SkinPrefix).size());
  // Has to come before DrawPanelPiece, which relies on the key being known.
  if (!PanelPieceOf(key)) {
    error = "no skin piece " + piece.key;
    return false;
  }
  DrawPanelPiece(key, out);
  return true;
}

// True with drawn left false means the entry is not drawn here and payload is untouched, so
// callers have to look at both results.
bool WriteSkinImage(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &drawn) {
  drawn = false;
  const std::string prefix = ElementImagePrefix;
  if (e.key.compare(0, prefix.size(), prefix) != 0) return true;
  const size_t dot = e.key.rfind('.');
  const std::string family = e.key.substr(prefix.size(), dot - prefix.size()), state = e.key.substr(dot + 1);
  if (family == "attention" || dot <= prefix.size()) return true;
  Canvas c;
  if (!DrawElement(b, family, state, c, error)) return false;
  payload = ImageFileOf(c, true);
  drawn = true;
  return !payload.empty();
}

bool WritePanelImage(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // The 5 is the length of SkinPrefix, and the two have to change together. A key without the
  // prefix is taken as it is.
  const std::string key = e.key.compare(0, 5, SkinPrefix) == 0 ? e.key.substr(5) : e.key;
  const PanelPiece *piece = PanelPieceOf(key);
  if (!piece) {
    error = b.where(e) + "no skin piece " + key;
    return false;
  }
  Canvas c;
  DrawPanelPiece(key, c);
  Image image;
  if (!image.create(c.w, c.h, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1) || !image.lock(LOCK_WRITE)) {
    error = b.where(e) + "the panel image could not be made";
    return false;
  }
  // Copied row by row because the image's pitch may be wider than the four bytes per pixel of the
  // canvas row.
  for (int y = 0; y < c.h; ++y) std::memcpy(image.data + size_t(y) * image.pitch, c.at(0, y), size_t(c.w) * 4);
  image.unlock();
  PanelImageFixture p;
  p.uniformColumns = 1;
  for (float &v : p.columnBorders) v = piece->screenBorder;
  for (float &v : p.rowBorders) v = piece->screenBorder;
  // The cuts as fractions of the texture: a border of 10 on 64 x 32 gives u = 0.15625 and v =
  // 0.3125. The left and right cuts are repeated for all three column pairs, while the rows have a
  // single pair.
  const float u = float(piece->border) / float(piece->w), v = float(piece->border) / float(piece->h);
  for (int k = 0; k < 6; k += 2) p.columnTex[k] = u, p.columnTex[k + 1] = 1 - u;
  p.rowTex[0] = v, p.rowTex[1] = 1 - v;
  // Leaves room for the two opposite borders and nothing between them, 0.06 for a window.
  p.minSize = Vec2(piece->screenBorder * 2, piece->screenBorder * 2);
  for (float &pad : p.padding) pad = piece->screenBorder * 0.6f;
  // The image goes to the device like every other.
  AssetBytes bytes;
  // Field order and sizes are the file format: 5 bytes of magic and version, 4 flags, 64 of
  // borders and cuts, 16 of sizes, 16 reserved and 16 of padding make 121. CanvasOfPanelImageFile
  // counts on that sum, so a change here needs one there.
  PutMagic(bytes, "PIMG", 1);
  bytes.insert(bytes.end(), {p.uniformColumns, p.extend, p.relX, p.relY});
  Put(bytes, p.columnBorders, 24), Put(bytes, p.rowBorders, 8), Put(bytes, p.columnTex, 24), Put(bytes, p.rowTex, 8);
  PutF(bytes, p.minSize.x), PutF(bytes, p.minSize.y), PutF(bytes, p.extension.x), PutF(bytes, p.extension.y);
  Put(bytes, p.reserved, 16);
  Put(bytes, p.padding, 16);
  Put(bytes, ImageFile(image, IMAGE_2D));
  payload = AsString(bytes);
  return true;
}

bool CanvasOfPanelImageFile(const std::string &bytes, Canvas &out) {
  // The header of version 1 is 121 bytes long; the image file follows it.
  if (bytes.size() <= 121 || bytes.compare(0, 4, "PIMG", 4) != 0 || Byte(bytes[4]) != 1) return false;
  return CanvasOfImageFile(bytes.substr(121), out);
}

bool ReadPanelImage(const std::string &payload, std::string &reason) {
  // The hook is global, so it is saved here and put back before the result is looked at, whether
  // or not the load worked. In between it switches the loaded image to a software mode, keeping
  // cube images cubes.
  ImageLoadHookFunc old = ImageLoadHook;
  ImageLoadHook = [](ImageHeader &h, const String &) -> Int {
    h.mode = ImageModeIsCube(h.mode) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
    return 0;
  };
  File f(payload.data(), Int(payload.size()));
  PanelImage p;
  const bool ok = p.load(f) && p.image.is();
  ImageLoadHook = old;
  if (!ok) reason = "the panel image reader refuses it";
  return ok;
}

bool WritePanel(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // "skin.window.bar" and the like: the window's frame (or the tooltip's) with a soft shadow.
  const bool tooltip = e.key == std::string(SkinPrefix) + "tooltip";
  const bool active = e.key.find("Active") != std::string::npos;
  // The bar and plain windows share one image, and their Active forms share the other, so the four
  // window panels need only two pictures.
  const UID image = IdOf(b, "PanelImage", tooltip ? "tooltip" : active ? "window.active" : "window");
  if (!image.valid()) {
    error = b.where(e) + "the manifest has no PanelImage for the panel";
    return false;
  }
  PanelFixture p;
  p.centerStretch = 1;
  p.shadowOpacity = 150;
  p.center = Color(255, 255, 255, 255);
  p.border = Color(0, 0, 0, 0);
  p.decor = Color(0, 0, 0, 0);
  p.shadowSize = 0.03f;
  p.borderWidth = 0;
  // With these sizes at zero and the border and decor colours fully transparent, the frame comes
  // from the image and the shadow alone.
  p.topSize = p.bottomSize = p.sideSize = p.topCornerSize = p.bottomCornerSize = 0;
  p.topCornerOffset = Vec2(0, 0);
  p.ids[7] = image;
  payload = AsString(PanelFile(p, 6));
  return true;
}

bool ReadPanel(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  Panel p;
  // The loaded panel is thrown away; only whether the reader accepts the payload counts.
  if (!p.load(f, u"")) {
    reason = "the panel reader refuses it";
    return false;
  }
  return true;
}

SkinPanels SkinPanelsOf(const Build &b) {
  SkinPanels s;
  // The position in this list is the index in button and tab, so button[1] is the pushed look.
  // Reordering it would swap the looks without any error.
  const char *states[4] = {"normal", "pushed", "disabled", "pushedDisabled"};
  for (int k = 0; k < 4; ++k) {
    s.button[k] = IdOf(b, "PanelImage", std::string("button.") + states[k]);
    s.tab[k] = IdOf(b, "PanelImage", std::string("tab.") + states[k]);
  }
  s.progress[0] = IdOf(b, "PanelImage", "progress.back"), s.progress[1] = IdOf(b, "PanelImage", "progress.bar");
  s.slider[0] = IdOf(b, "PanelImage", "slider.back"), s.slider[1] = IdOf(b, "PanelImage", "slider.bar");
  s.slider[2] = IdOf(b, "PanelImage", "slider.knob");
  s.slideBack = IdOf(b, "PanelImage", "scroll.back"), s.slideKnob = IdOf(b, "PanelImage", "scroll.knob");
  s.slideArrow = IdOf(b, "PanelImage", "scroll.arrow");
  s.textline[0] = IdOf(b, "PanelImage", "textline"), s.textline[1] = IdOf(b, "PanelImage", "textline.disabled");
  s.check[0] = IdOf(b, "PanelImage", "check.off"), s.check[1] = IdOf(b, "PanelImage", "check.on");
  s.check[2] = IdOf(b, "PanelImage", "check.multi");
  // Windows and the tooltip take Panel entries, the ones WritePanel gives a shadow, while the
  // other pieces point straight at a PanelImage.
  const char *windows[4] = {"window.bar", "window.barActive", "window.plain", "window.plainActive"};
  for (int k = 0; k < 4; ++k) s.window[k] = IdOf(b, "Panel", windows[k]);
  s.desc = IdOf(b, "Panel", "tooltip");
  s.list[0] = IdOf(b, "PanelImage", "list.cursor"), s.list[1] = IdOf(b, "PanelImage", "list.selected");
  s.list[2] = IdOf(b, "PanelImage", "list.lit");
  return s;
}
}  // namespace Ko::Tool
