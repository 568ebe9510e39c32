/*
 * Lays pictures out in captioned grids on a parchment ground and writes each grid as one PNG.
 * WriteSheet picks the source: furniture and character looks are rendered straight from the
 * manifest's descriptions, while icons and skin pieces are decoded from the payloads of a full
 * content build. PicturesSheet does the same for the PNG files of a folder. SurfaceOfMaterial and
 * PictureOfMesh turn manifest entries into pictures and share a texture map owned by the caller,
 * which has to outlive the surfaces that point into it.
 */
#include "tools/kocontent/sheets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "tools/kocontent/boot_kinds.h"
#include "tools/kocontent/figures.h"
#include "tools/kocontent/looks.h"
#include "tools/kocontent/portraits.h"
#include "tools/kocontent/references.h"
#include "tools/kocontent/skin_art.h"
#include "tools/kocontent/textures.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
std::u16string Wide(const std::string &s) {
  String w = FromUtf8(s);
  return std::u16string(w(), size_t(w.length()));
}

// A grid of cells with a caption under each picture, on a parchment ground.
struct Sheet {
  int cols, cellW, cellH, picH;
  Canvas canvas;
  // The count is needed up front because the canvas is sized here once: 33 pictures in 16 columns
  // give (33 + 15) / 16 = 3 rows, and 40 pixels on top are kept for the title.
  Sheet(int count, int columns, int cw, int ch, int ph, const std::string &title)
      : cols(columns), cellW(cw), cellH(ch), picH(ph) {
    const int rows = (count + cols - 1) / cols;
    canvas = Canvas(cols * cellW, rows * cellH + 40);
    Canvas ground;
    DrawTexture("parchment", 128, ground);
    for (int y = 0; y < canvas.h; ++y)
      for (int x = 0; x < canvas.w; ++x) std::memcpy(canvas.at(x, y), ground.at(x % 128, y % 128), 4);
    DrawText(canvas, Wide(title), 24, canvas.w / 2, 20, 60, 40, 20);
  }
  // The cell's picture area's top-left corner.
  void origin(int i, int &x, int &y) const { x = (i % cols) * cellW, y = 40 + (i / cols) * cellH; }
  // Centres the picture across its cell and down the picture area, but starts at least 2 pixels
  // below the cell's top. Only the canvas edge clips, so a picture larger than its cell would
  // spill over the neighbours; callers scale beforehand.
  void put(int i, const Canvas &pic, const std::string &label) {
    int x0, y0;
    origin(i, x0, y0);
    const int ox = x0 + (cellW - pic.w) / 2, oy = y0 + std::max(2, (picH - pic.h) / 2);
    for (int y = 0; y < pic.h; ++y)
      for (int x = 0; x < pic.w; ++x) {
        const int cx = ox + x, cy = oy + y;
        if (cx < 0 || cy < 0 || cx >= canvas.w || cy >= canvas.h) continue;
        const std::uint8_t *p = const_cast<Canvas &>(pic).at(x, y);
        canvas.blend(cx, cy, p[0], p[1], p[2], p[3]);
      }
    std::string text = label;
    const size_t room = size_t(cellW / 6);
    // A cell 96 pixels wide has room for 16 characters, so a label of 20 keeps its first 15 and
    // gets a tilde.
    if (text.size() > room) text = text.substr(0, room - 1) + "~";
    DrawText(canvas, Wide(text), 11, x0 + cellW / 2, y0 + picH + 8, 40, 30, 20);
  }
};

bool IconsSheet(Build &b, Built &built, const std::string &png, std::string &error) {
  std::vector<DictionaryIcon> icons;
  {
    // The caches exist only while the dictionary is read; icons is declared outside the block so
    // that it outlives them.
    ReferenceCaches references(b.manifest);
    icons = IconDictionary();
  }
  std::map<std::string, const std::string *> payloads;
  // The map holds pointers into built.entries, which must stay unchanged until the sheet is put
  // together.
  for (const BuiltEntry &e : built.entries) payloads[Utf8(e.entry->id.toText())] = &e.payload;
  Sheet sheet(int(icons.size()), 16, 96, 84, 64, "Icons: " + std::to_string(icons.size()) + " of the icon dictionary");
  for (size_t i = 0; i < icons.size(); ++i) {
    auto found = payloads.find(Utf8(icons[i].image.toText()));
    Canvas pic;
    // One missing or unreadable icon ends the whole sheet, and no PNG is written.
    if (found == payloads.end() || !CanvasOfImageFile(*found->second, pic)) {
      error = "the icon of " + icons[i].key + " is not in the archive";
      return false;
    }
    if (pic.w != 64 || pic.h != 64) {
      Resample(pic, 64, 64);
    }
    sheet.put(int(i), pic, icons[i].key);
  }
  return WritePng(sheet.canvas, png, error);
}

// The first value of a description field, else empty.
std::string FirstOf(const Described &d, const char *field) {
  const DescField *f = d.field(field);
  return f && !f->values.empty() ? f->values[0] : std::string();
}

// A character look: the body with its first skin, and over it the clothes of the entry.
bool PictureOfCharacter(Build &b, const ManifestEntry &e, Canvas &canvas, std::map<std::string, Canvas> &textures,
                        std::string &error) {
  // Without the body entry bd stays empty, so all four body keys are empty and the body is
  // rendered with default surfaces.
  const ManifestEntry *body = b.find("Mesh", "character.figure");
  const Described bd = body ? b.descriptionOf(*body) : Described();
  Geometry g, worn;
  FigureGeometry("figure", g);
  // Slots of the body: skin, face, young hair, linen, grey hair, grown hair (masked off here).
  std::vector<std::string> keys = {FirstOf(bd, "skins"), FirstOf(bd, "faces"), FirstOf(bd, "hair"), FirstOf(bd, "skins")};
  // Parts and keys run side by side, index for index. Cutting the body to four parts matches the
  // four keys above, and the clothes then start at index 4 in both lists.
  g.parts.resize(4);
  const Described d = b.descriptionOf(e);
  std::string look = FirstOf(d, "look");
  if (look != "figure" && FigureGeometry(look, worn)) {
    const DescField *m = d.field("materials");
    for (size_t s = 0; s < worn.parts.size(); ++s) {
      g.parts.push_back(worn.parts[s]);
      // A part beyond the listed materials gets an empty key, which holds its place in the list
      // and leaves it a default surface.
      keys.push_back(m && s < m->values.size() ? m->values[s] : std::string());
    }
  }
  std::vector<Surface> surfaces(keys.size());
  for (size_t i = 0; i < keys.size(); ++i)
    if (!keys[i].empty() && !SurfaceOfMaterial(b, keys[i], textures, surfaces[i], error)) return false;
  RenderGeometry(g, surfaces, canvas, 4);
  return true;
}

// The geometry is built only to learn whether FigureGeometry knows the look's name. The bare
// "figure" counts only when the entry also has a "skins" field.
bool IsCharacterLook(const Build &b, const ManifestEntry &e) {
  const std::string look = FirstOf(b.descriptionOf(e), "look");
  Geometry g;
  return e.kind == "Mesh" && b.descriptionOf(e).field("skeleton") && FigureGeometry(look, g) &&
         (look != "figure" || b.descriptionOf(e).field("skins"));
}

bool FurnitureSheet(Build &b, const std::string &png, std::string &error) {
  // Collected in a pass of their own because Sheet needs the count before the first picture. The
  // pointers lead into b.manifest, so the manifest must not change until the sheet is done.
  std::vector<const ManifestEntry *> meshes;
  for (const ManifestEntry &e : b.manifest)
    if (e.kind == "Mesh") {
      Geometry g;
      std::vector<std::string> materials;
      bool shaped = false;
      if (!ShapeOfMesh(b, e, g, materials, shaped, error)) return false;
      if (shaped || IsCharacterLook(b, e)) meshes.push_back(&e);
    }
  Sheet sheet(int(meshes.size()), 14, 128, 136, 116, "Furniture, building parts and characters: " + std::to_string(meshes.size()) + " looks");
  // Shared by all pictures of the sheet, so a texture used by several looks is drawn once.
  std::map<std::string, Canvas> textures;
  for (size_t i = 0; i < meshes.size(); ++i) {
    Canvas pic(112, 112);
    if (IsCharacterLook(b, *meshes[i]) ? !PictureOfCharacter(b, *meshes[i], pic, textures, error)
                                       : !PictureOfMesh(b, *meshes[i], pic, 4, textures, error))
      return false;
    std::string label = meshes[i]->key;
    const std::string prefix = FurnitureMeshPrefix;
    if (label.compare(0, prefix.size(), prefix) == 0) {
      const FurnitureRowValues *row = nullptr;
      // A failed row lookup is not fatal: the label stays the full key. With sizes 1.2, 0.8 and
      // 0.6 it becomes the key without its prefix, followed by " 1.2x0.8x0.6".
      if (FurnitureRowOf(b, *meshes[i], label.substr(prefix.size()), row, error) && row->size.size() == 3) {
        char dims[64];
        std::snprintf(dims, sizeof dims, " %.1fx%.1fx%.1f", row->size[0], row->size[1], row->size[2]);
        label = label.substr(prefix.size()) + dims;
      }
    }
    sheet.put(int(i), pic, label);
  }
  return WritePng(sheet.canvas, png, error);
}

bool SkinSheet(Build &b, Built &built, const std::string &png, std::string &error) {
  std::map<std::string, const std::string *> payloads;
  // Kind and key together form the name, so an Image and a PanelImage with the same key stay
  // apart.
  for (const BuiltEntry &e : built.entries) payloads[e.entry->kind + "/" + e.entry->key] = &e.payload;
  std::vector<std::pair<std::string, Canvas>> pieces;
  for (const SkinPiece &piece : SkinPieces(b)) {
    auto found = payloads.find(piece.kind + "/" + piece.key);
    Canvas pic;
    const bool read = found != payloads.end() && (piece.kind == "Image" ? CanvasOfImageFile(*found->second, pic)
                                                                          : CanvasOfPanelImageFile(*found->second, pic));
    if (!read) {
      error = "the skin piece " + piece.key + " is not in the archive";
      return false;
    }
    // Fits the piece into 150 x 60 and never enlarges it. A 256 x 64 label gets k = min(1, 0.586,
    // 0.9375) = 0.586 and becomes 150 x 37.
    const float k = std::min(1.0f, std::min(150.0f / float(pic.w), 60.0f / float(pic.h)));
    if (k < 1) Resample(pic, std::max(1, int(pic.w * k)), std::max(1, int(pic.h * k)));
    pieces.push_back({piece.key, pic});
  }
  Sheet sheet(int(pieces.size()), 12, 160, 84, 64, "Skin: " + std::to_string(pieces.size()) + " pieces in their states");
  for (size_t i = 0; i < pieces.size(); ++i) sheet.put(int(i), pieces[i].second, pieces[i].first);
  return WritePng(sheet.canvas, png, error);
}
}  // namespace

bool SurfaceOfMaterial(Build &b, const std::string &materialKey, std::map<std::string, Canvas> &textures, Surface &out,
                       std::string &error) {
  // Reset first, so a material without a colour or texture field leaves the Surface defaults and
  // nothing from an earlier use.
  out = Surface();
  const ManifestEntry *m = b.find("Material", materialKey);
  if (!m) {
    error = "the manifest has no Material/" + materialKey;
    return false;
  }
  const Described d = b.descriptionOf(*m);
  if (const DescField *c = d.field("color")) {
    std::vector<float> rgb;
    if (!FieldFloats(*d.file, *d.line, *c, rgb, 3, error)) return false;
    for (int k = 0; k < 3; ++k) out.rgb[k] = rgb[size_t(k)];
  }
  if (const DescField *t = d.field("texture")) {
    std::string key;
    if (!FieldText(*d.file, *d.line, *t, key, error)) return false;
    auto found = textures.find(key);
    if (found == textures.end()) {
      const ManifestEntry *image = b.find("Image", key);
      // An unknown Image leaves td empty. That is why the pattern field is tested below before
      // td.file and td.line are followed.
      const Described td = image ? b.descriptionOf(*image) : Described();
      std::string pattern;
      Canvas c;
      PortraitLook face;
      // Faces are drawn from a number and need no pattern. The 11 is the length of "figure.face":
      // "figure.face3" gives variant 3 and seed 1003, and a key without digits gives variant 0.
      if (key.rfind("figure.face", 0) == 0) {
        face.variant = std::atoi(key.c_str() + 11);
        face.seed = 1000u + unsigned(face.variant);
        c = DrawFace(face, 128);
      } else if (!td.field("pattern") || !FieldText(*td.file, *td.line, *td.field("pattern"), pattern, error) ||
                 !DrawTexture(pattern, 128, c)) {
        error = "the texture " + key + " of Material/" + materialKey + " has no pattern";
        return false;
      }
      found = textures.emplace(key, c).first;
    }
    // Points into the caller's map. A std::map does not move its elements on insertion, so
    // surfaces filled earlier stay valid while more textures are added.
    out.texture = &found->second;
  }
  return true;
}

bool PictureOfMesh(Build &b, const ManifestEntry &mesh, Canvas &canvas, int margin, std::map<std::string, Canvas> &textures,
                   std::string &error) {
  Geometry g;
  std::vector<std::string> materials;
  bool shaped = false;
  // False means a fault, while shaped staying false means the entry simply has no shape. Both end
  // as errors here, but FurnitureSheet passes over the second.
  if (!ShapeOfMesh(b, mesh, g, materials, shaped, error)) return false;
  if (!shaped) {
    error = "Mesh/" + mesh.key + " has no shaped look";
    return false;
  }
  // Surface i belongs to material i. All of them are resolved before anything is rendered, so a
  // failure leaves the canvas as it came.
  std::vector<Surface> surfaces(materials.size());
  for (size_t i = 0; i < materials.size(); ++i)
    if (!SurfaceOfMaterial(b, materials[i], textures, surfaces[i], error)) return false;
  RenderGeometry(g, surfaces, canvas, margin);
  return true;
}

bool PicturesSheet(const std::string &folder, const std::string &png, std::string &error) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The output may lie in the same folder; comparing absolute paths keeps the sheet of an earlier
  // run from becoming a picture in the new one.
  for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".png" && std::filesystem::absolute(entry.path()) != std::filesystem::absolute(png))
      files.push_back(entry.path());
  if (ec || files.empty()) {
    error = "no pictures in " + folder;
    return false;
  }
  // Directory iteration has no fixed order, so the sort is what makes the layout repeatable.
  std::sort(files.begin(), files.end());
  // Each picture at a third of 1024 x 768, readable enough to find what to look at whole.
  constexpr int W = 341, H = 256;
  Sheet sheet(int(files.size()), 6, W + 16, H + 30, H + 4, "Windows: " + std::to_string(files.size()) + " pictures");
  for (size_t i = 0; i < files.size(); ++i) {
    Canvas pic;
    std::string reason;
    if (!ReadPng(files[i].string(), pic, reason)) {
      error = files[i].string() + ": " + reason;
      return false;
    }
    // Keeps the proportions at a width of 341: 1024 x 768 gives 768 * 341 / 1024 = 255. A taller
    // shape is squashed to 256 so that it stays above its caption, and a width of zero skips the
    // division.
    const int h = pic.w ? std::max(1, pic.h * W / pic.w) : H;
    Resample(pic, W, std::min(h, H));
    sheet.put(int(i), pic, files[i].stem().string());
  }
  return WritePng(sheet.canvas, png, error);
}

bool WriteSheet(Build &b, const std::string &which, const std::string &png, std::string &error) {
  if (which == "furniture") return FurnitureSheet(b, png, error);
  // Checked before the build, so an unknown name fails at once.
  if (which != "icons" && which != "skin") {
    error = "no sheet \"" + which + "\" (icons, furniture or skin)";
    return false;
  }
  // The sheets show the project's pictures; the engine's images other tools make play no part.
  b.madeImages.clear();
  // Owns the payloads that the sheet functions point into, so it has to live until they return.
  Built built;
  if (!BuildContent(b, built, error)) return false;
  return which == "icons" ? IconsSheet(b, built, png, error) : SkinSheet(b, built, png, error);
}
}  // namespace Ko::Tool
