// The kinds of entry the tool writes, each with its placeholder, the description fields that
// change it and the engine reader it is read back with. A kind the game's start-up comes to need
// gets its row here.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/graphics/image.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "engine/io/file_text.h"
#include "engine/io/text_data.h"
#include "engine/world/object.h"
#include "tools/kocontent/animals.h"
#include "tools/kocontent/boot_kinds.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/environment_kind.h"
#include "tools/kocontent/fonts.h"
#include "tools/kocontent/gui_files.h"
#include "tools/kocontent/images.h"
#include "tools/kocontent/language.h"
#include "tools/kocontent/figures.h"
#include "tools/kocontent/looks.h"
#include "tools/kocontent/null_device.h"
#include "tools/kocontent/portraits.h"
#include "tools/kocontent/sheets.h"
#include "tools/kocontent/skin_art.h"
#include "tools/kocontent/textures.h"
#include "tools/kocontent/world_map.h"
#include "tools/lib/placeholder_furniture.h"
#include "tools/lib/placeholder_mesh.h"
#include "tools/kocontent/sound_kinds.h"
#include "tools/lib/utf8_text.h"
#include "tools/writers/dejavu_font.h"
#include "tools/writers/mtrl_writer.h"

namespace Ko::Tool {
namespace {
namespace fs = std::filesystem;

// A text field with one of the given values; `value` keeps its default when the field is absent.
bool Choice(const Build &b, const ManifestEntry &e, const Described &d, const char *name,
            const std::vector<std::string> &values, std::string &value, std::string &error) {
  const DescField *f = d.field(name);
  if (!f) return true;
  // The file and line are used only once a field has been found, because an entry without a
  // description has no line to point to.
  if (!FieldText(*d.file, *d.line, *f, value, error)) return false;
  for (const std::string &v : values)
    if (v == value) return true;
  std::string all;
  for (const std::string &v : values) all += (all.empty() ? "" : ", ") + v;
  error = b.where(e) + name + ": \"" + value + "\" is none of " + all;
  return false;
}

// The id of the entry of that kind a field names (by key), else of the default key.
bool Named(const Build &b, const ManifestEntry &e, const Described &d, const char *field, const char *kind,
           UID &id, std::string &error) {
  // A field that is present replaces this key, so an absent field and one that says Default lead
  // to the same entry. On failure the id is left untouched, and the error names the kind and key
  // that were looked for.
  std::string key = "Default";
  if (const DescField *f = d.field(field))
    if (!FieldText(*d.file, *d.line, *f, key, error)) return false;
  const ManifestEntry *found = b.find(kind, key);
  if (!found) {
    error = b.where(e) + "the manifest has no " + kind + "/" + key;
    return false;
  }
  id = found->id;
  return true;
}

// A content file a field names; `path` keeps its default when the field is absent.
bool Source(const Build &b, const ManifestEntry &e, const Described &d, std::string &path, std::string &error) {
  const DescField *f = d.field("source");
  if (!f) return true;
  std::string name;
  if (!FieldText(*d.file, *d.line, *f, name, error)) return false;
  path = b.path(name);
  std::error_code ec;
  // The overload with an error code does not throw, so a path that cannot be examined is reported
  // as missing. An empty name is refused by itself, before the path is looked at.
  if (name.empty() || !fs::is_regular_file(path, ec)) {
    error = b.where(e) + "the source file " + name + " is missing";
    return false;
  }
  return true;
}

// Device images are read as software ones: the tool has no device.
struct SoftImages {
  // The member initialiser runs before the constructor's body, so the previous hook is saved
  // before it is replaced. The destructor restores it on every way out of the scope, which is why
  // a reader declares this object ahead of its load.
  ImageLoadHookFunc old = ImageLoadHook;
  SoftImages() {
    ImageLoadHook = [](ImageHeader &h, const String &) -> Int {
      // The mode is changed in the header, before the image is created from it. A cube stays a
      // cube, since its faces would not fit a flat image.
      h.mode = ImageModeIsCube(h.mode) ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
      return 0;
    };
  }
  ~SoftImages() { ImageLoadHook = old; }
};

// Images ----------------------------------------------------------------------------------------
// The share of pixels two pictures of one size disagree on (a channel apart by more than 24).
double PixelsApart(const Canvas &a, const Canvas &b) {
  // Pictures of different sizes count as wholly different, which also keeps the loop below inside
  // both pixel arrays.
  if (a.w != b.w || a.h != b.h) return 1;
  size_t differ = 0;
  for (size_t i = 0; i < a.px.size(); i += 4) {
    bool apart = false;
    for (size_t k = 0; k < 4; ++k) apart = apart || std::abs(int(a.px[i + k]) - int(b.px[i + k])) > 24;
    differ += apart;
  }
  // The result is a share from 0 to 1, and the canvases must hold at least one pixel. For two
  // tiles of 128 x 128, a share of 0.12 means that at least 1967 of the 16384 pixels differ.
  return double(differ) / double(a.px.size() / 4);
}

// The plate behind a furniture piece's picture: light, its hue spread over the pieces of the same
// look, so that the variants of one kind of piece are told apart at a glance.
void FurnitureIconGround(Build &b, const std::string &key, float extraTurn, float rgb[3]) {
  // These defaults serve a key without a row: its hue is then set by extraTurn alone.
  int index = 0, count = 1;
  unsigned offset = 0;
  auto row = b.furnitureRows.find(key);
  if (row != b.furnitureRows.end()) {
    count = 0;
    for (const auto &[other, values] : b.furnitureRows)
      if (values.look == row->second.look) {
        // The index is the piece's place among the rows of its look, taken before the count moves
        // on, so the first one gets 0. Adding a row to a look changes the count and with it the
        // plates of the others.
        if (other == key) index = count;
        ++count;
      }
    // Each look starts its hues elsewhere, so pieces of two looks seldom share a plate.
    for (unsigned char ch : row->second.look) offset = offset * 31 + ch;
  }
  // Three parts of a turn are added: the place within the look, a start derived from the look's
  // name, and the caller's extra. The second piece of four with an offset of 90 gives 0.25 + 0.25
  // = 0.5.
  const float turn = float(index) / float(std::max(count, 1)) + float(offset % 360) / 360.0f + extraTurn;
  // Taking off the whole turns keeps the hue in range when the parts add up to more than 1. Half a
  // turn gives h = 3 and picks row 3 below, with f = 0 a light cyan of (0.46, 0.92, 0.92).
  const float h = (turn - std::floor(turn)) * 6, s = 0.5f, v = 0.92f;
  const int i = int(h) % 6;
  const float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  const float c[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  for (int k = 0; k < 3; ++k) rgb[k] = c[i][k];
}

// An icon of the icon table, a furniture piece's picture of its own look, or a state of a GUI
// element image; `drawn` false for any other image.
bool WriteDrawnIcon(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &drawn) {
  // True with drawn still false means that no rule here applied, and the caller goes on to the
  // ordinary looks. False means a rule applied and failed. The rules are tried in order, so a row
  // of the icon table wins over what the key's prefix would say.
  drawn = false;
  auto row = b.iconRows.find(e.key);
  if (row != b.iconRows.end()) {
    Canvas c;
    std::string reason;
    if (!DrawTableIcon(row->second, IconSize, c, reason)) {
      error = b.path("tables/icons.txt") + ": " + e.key + ": " + reason;
      return false;
    }
    payload = ImageFileOf(c, true);
    drawn = true;
    return !payload.empty();
  }
  PortraitLook face;
  // A search backwards from position 0 can match only at the start, so this tests the prefix. The
  // prefix has 11 characters, and the number is read from behind it: figure.face2 gives variant 2
  // and seed 1002.
  if (e.key.rfind("figure.face", 0) == 0) {
    // The faces the figure's head wears, one a skin variant.
    face.variant = std::atoi(e.key.c_str() + 11);
    face.seed = 1000u + unsigned(face.variant);
    payload = ImageFileOf(DrawFace(face, 128), true);
    drawn = true;
    return !payload.empty();
  }
  if (PortraitLookOf(e.key, face)) {
    // A named character's place among the characters gives its grounds, so no two share one.
    const std::string name = e.key.substr(e.key.find('.') + 1);
    // The ground is looked up through the character's chr entry, so other portraits with the same
    // name after the first dot get the same one. Without such an entry the ground stays as
    // PortraitLookOf left it.
    if (const ManifestEntry *chr = b.find("Image", "chr." + name)) {
      int index = 0;
      for (const ManifestEntry &m : b.manifest) {
        // The addresses are compared, which relies on find returning a pointer into this same
        // manifest. The count stops at the character itself, so the third chr image gets ground 2.
        // Reordering the manifest therefore changes the grounds.
        if (&m == chr) break;
        index += m.kind == "Image" && m.key.rfind("chr.", 0) == 0;
      }
      face.ground = index;
    }
    payload = ImageFileOf(DrawPortrait(face, 96, 96), true);
    drawn = true;
    return !payload.empty();
  }
  const std::string furniture = FurnitureIconPrefix;
  if (e.key.compare(0, furniture.size(), furniture) == 0) {
    const ManifestEntry *mesh = b.find("Mesh", FurnitureMeshPrefix + e.key.substr(furniture.size()));
    // A piece whose mesh is not listed is no error: drawn stays false and WriteImage draws its
    // plain icon.
    if (!mesh) return true;
    // The decorate window draws a tile at its picture's own size, so these are drawn larger.
    constexpr int kTile = 128;
    Canvas piece(kTile, kTile);
    // The mesh is drawn once on a transparent tile, and only the plate behind it is made anew for
    // each try below.
    if (!PictureOfMesh(b, *mesh, piece, 5, b.textures, error)) return false;
    // The plate's hue starts where the piece's look puts it and turns on until the picture is
    // apart from every furniture picture drawn before it.
    float ground[3];
    Canvas c;
    // Starting below 0 makes the first try count even when it equals an earlier picture. The turns
    // go in steps of 1/24 and stop at the first plate that differs from every earlier picture in
    // 12 percent of the pixels; if none does, the one with the largest distance is kept. The first
    // piece has nothing to be compared with and takes turn 0.
    double best = -1;
    for (int turn = 0; turn < 24; ++turn) {
      Canvas tried(kTile, kTile);
      FurnitureIconGround(b, e.key.substr(furniture.size()), float(turn) / 24, ground);
      DrawBadge(tried, ground, false);
      LayOver(tried, piece, 0, 0, false);
      double nearest = 1;
      for (const Canvas &other : b.furnitureIcons) nearest = std::min(nearest, PixelsApart(tried, other));
      if (nearest > best) best = nearest, c = tried;
      if (nearest >= 0.12) break;
    }
    // Later pieces are compared with this one, so the plates depend on the order in which the
    // entries are written.
    b.furnitureIcons.push_back(c);
    payload = ImageFileOf(c, true);
    drawn = true;
    return !payload.empty();
  }
  return WriteSkinImage(b, e, payload, error, drawn);
}

// A surface texture drawn from its pattern (`pattern=wood`), 128 pixels a side unless sized.
bool WriteTexture(Build &b, const ManifestEntry &e, const Described &d, std::string &payload, std::string &error) {
  std::string pattern;
  if (!d.field("pattern")) {
    error = b.where(e) + "a texture needs its pattern";
    return false;
  }
  if (!FieldText(*d.file, *d.line, *d.field("pattern"), pattern, error)) return false;
  int size = 128;
  if (const DescField *f = d.field("size")) {
    std::vector<long> v;
    // One number from 8 to 1024 is accepted, used for both sides.
    if (!FieldInts(*d.file, *d.line, *f, v, 1, 1, 8, 1024, error)) return false;
    size = int(v[0]);
  }
  Canvas c;
  if (!DrawTexture(pattern, size, c)) {
    std::string all;
    for (const std::string &n : TextureNames()) all += (all.empty() ? "" : ", ") + n;
    error = b.where(e) + "pattern: \"" + pattern + "\" is none of " + all;
    return false;
  }
  // A tint colours the pattern for a picture of its own; a material tints it itself.
  if (const DescField *f = d.field("tint")) {
    std::vector<long> v;
    // Three channels from 0 to 255 are needed. Each scales its colour channel, with 255 leaving it
    // unchanged: 200 under a tint of 128 becomes 200 * 128 / 255 = 100. Alpha is not touched.
    if (!FieldInts(*d.file, *d.line, *f, v, 3, 3, 0, 255, error)) return false;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        std::uint8_t *p = c.at(x, y);
        for (int k = 0; k < 3; ++k) p[k] = std::uint8_t(p[k] * v[size_t(k)] / 255);
      }
  }
  payload = ImageFileOf(c, true);
  return !payload.empty();
}

bool WriteImage(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  const Described d = b.descriptionOf(e);
  bool drawn = false;
  // A described entry skips the drawn icons altogether, so a description line overrides the icon
  // table, portraits and furniture pictures for its key.
  if (!d.line && !WriteDrawnIcon(b, e, payload, error, drawn)) return false;
  if (drawn) return true;
  // The frames field alone is enough to make a strip. Frames together with another look are
  // refused further down.
  std::string look = d.field("frames") ? "strip" : "icon";
  if (!Choice(b, e, d, "look", {"icon", "picture", "cursor", "strip", "texture", "sun", "shadeLeft", "shadeRight", "ring"}, look,
              error))
    return false;
  // Textures leave here because they read size by their own rules, as one number with their own
  // limits and default.
  if (look == "texture") return WriteTexture(b, e, d, payload, error);
  if (d.field("pattern")) {
    error = b.where(e) + "a pattern is for the texture look";
    return false;
  }
  const ImageLook kind = look == "picture" ? ImageLook::Picture
                         : look == "cursor" ? ImageLook::Cursor
                         : look == "strip"  ? ImageLook::Strip
                         : look == "sun"    ? ImageLook::Sun
                         : look == "shadeLeft"  ? ImageLook::ShadeLeft
                         : look == "shadeRight" ? ImageLook::ShadeRight
                         : look == "ring"       ? ImageLook::Ring
                                            : ImageLook::Icon;
  int w = 0, h = 0;
  LookSize(kind, w, h);
  bool sized = false;
  if (const DescField *f = d.field("size")) {
    std::vector<long> v;
    // One or two numbers are allowed, and with one of them front and back are the same element, so
    // a size of 32 means 32 x 32. The range lets 0 through so that it gets a message of its own.
    if (!FieldInts(*d.file, *d.line, *f, v, 1, 2, 0, 4096, error)) return false;
    if (v[0] == 0 || v.back() == 0) {
      error = b.where(e) + "size: a size of 0";
      return false;
    }
    w = int(v[0]), h = int(v.back());
    sized = true;
  }
  std::string source;
  if (!Source(b, e, d, source, error)) return false;
  if (!source.empty()) {
    // The test is whether the field is present, not what it says, so even a look that equals the
    // default is refused beside a source file.
    for (const char *other : {"look", "frames", "hotSpot"})
      if (d.field(other)) {
        error = b.where(e) + other + " does not go with a source file";
        return false;
      }
    // The reference points into the shared table, so filling it below also stores the result for
    // later entries with the same source. The size belongs to the key only when it was given;
    // otherwise the picture keeps the size of its file, not the look's default. An empty string
    // means not made yet.
    std::string &made = b.made["Image " + source + (sized ? " " + std::to_string(w) + "x" + std::to_string(h) : "")];
    if (made.empty()) {
      Canvas c;
      std::string reason;
      if (!ReadPng(source, c, reason)) {
        error = b.where(e) + "the source file " + d.field("source")->values[0] + " is " + reason;
        return false;
      }
      if (sized && !Resample(c, w, h)) {
        error = b.where(e) + "the source file cannot be scaled";
        return false;
      }
      made = ImageFileOf(c);
    }
    payload = made;
    return !payload.empty();
  }
  int frames = StripFrames;
  if (const DescField *f = d.field("frames")) {
    std::vector<long> v;
    if (kind != ImageLook::Strip) {
      error = b.where(e) + "frames are for the strip look";
      return false;
    }
    if (!FieldInts(*d.file, *d.line, *f, v, 1, 1, 1, 64, error)) return false;
    frames = int(v[0]);
  }
  int hotX = 0, hotY = 0;
  if (const DescField *f = d.field("hotSpot")) {
    std::vector<long> v;
    if (kind != ImageLook::Cursor) {
      error = b.where(e) + "a hot spot is for the cursor look";
      return false;
    }
    if (!FieldInts(*d.file, *d.line, *f, v, 2, 2, 0, 4095, error)) return false;
    // The largest hot spot is one less than the side: in a 32 x 32 cursor 31 is accepted and 32
    // refused. The size must be settled before this test.
    if (v[0] >= w || v[1] >= h) {
      error = b.where(e) + "hotSpot: the hot spot lies outside the image";
      return false;
    }
    hotX = int(v[0]), hotY = int(v[1]);
  }
  switch (kind) {
    case ImageLook::Picture: {
      // The picture depends on nothing but its size, so all entries of one size share the bytes.
      // Icons and strips take their colour from the id and are drawn for each entry.
      std::string &made = b.made["Image picture " + std::to_string(w) + "x" + std::to_string(h)];
      if (made.empty()) made = ImageFileOf(DrawPicture(w, h));
      payload = made;
      break;
    }
    case ImageLook::Cursor: payload = ImageFileOf(DrawCursor(w, h, hotX, hotY)); break;
    case ImageLook::Strip: payload = ImageFileOf(DrawStrip(e.id, w, h, frames)); break;
    // Drawn as it should look: read linear by the shaders, shown as drawn.
    case ImageLook::Sun: payload = ImageFileOf(DrawSun(w, h), true); break;
    case ImageLook::ShadeLeft:
    case ImageLook::ShadeRight: payload = ImageFileOf(DrawShade(w, h, kind == ImageLook::ShadeLeft), true); break;
    case ImageLook::Ring: payload = ImageFileOf(DrawRing(w, h), true); break;
    default: payload = ImageFileOf(DrawIcon(e.id, w, h)); break;
  }
  if (payload.empty()) error = b.where(e) + "the image could not be made";
  return !payload.empty();
}

bool ReadImage(const std::string &payload, std::string &reason) {
  // This has to stand before the load, since the hook acts while the header is being read.
  SoftImages soft;
  File f(payload.data(), Int(payload.size()));
  Image image;
  if (!image.load(f) || !image.is()) {
    reason = "the image reader refuses it";
    return false;
  }
  return NothingFollows(f, "image", reason);
}

// Objects ---------------------------------------------------------------------------------------
bool WriteObject(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // Furniture carries what the catalogue reads; other Objects show the mesh their description
  // names, or are empty until designed.
  SkeletonBodyAnswers answers;
  Object o;
  const std::string key = FurnitureKeyOf(e.key);
  // An empty key means the entry is not a piece of furniture. For a piece, the picture and the
  // catalogue values are required, while its own mesh and body are used only if the manifest lists
  // them.
  if (!key.empty()) {
    const ManifestEntry *icon = b.find("Image", FurnitureIconPrefix + key);
    if (!icon) {
      error = b.where(e) + "the manifest has no Image " + FurnitureIconPrefix + key;
      return false;
    }
    Int price = 0;
    std::string groups;
    if (!FurnitureValuesOf(b, e, key, price, groups, error)) return false;
    MakeFurnitureObject(o, FromUtf8(key), icon->id, price, FromUtf8(groups));
    // The piece's own look, where the manifest lists its mesh.
    if (const ManifestEntry *look = b.find("Mesh", FurnitureMeshPrefix + key)) {
      // The reference and its flag are set together here, for the body below and for a described
      // mesh; changing one without the other would leave the Object at odds with itself.
      o.mesh.set(look->id, nullptr);
      o.flags |= OBJ_OWN_MESH;
    }
    // Its box, so that it stands where it is placed.
    if (const ManifestEntry *body = b.find("PhysBody", FurnitureObjectPrefix + key)) {
      o.physBody.set(body->id, nullptr);
      o.flags |= OBJ_OWN_PHYS_BODY;
    }
  }
  if (!GiveObjectBody(b, e, o, error)) return false;
  const Described d = b.descriptionOf(e);
  if (const DescField *groups = d.field("groups")) {
    // The groups the game finds the thing by, comma-separated as the catalogue's.
    std::string text;
    // The values are joined again without spaces, so the two groups a and b become the text a,b.
    for (const std::string &g : groups->values) text += (text.empty() ? "" : ",") + g;
    ObjParam p;
    p.name = u"groups";
    o.addParam(p.setText(FromUtf8(text)));
  }
  // This comes after the furniture part, so a mesh named in the description replaces the piece's
  // own one.
  if (d.field("mesh")) {
    UID mesh;
    if (!Named(b, e, d, "mesh", "Mesh", mesh, error)) return false;
    // The reference caches answer the id, so that the Object stores it.
    o.mesh.set(mesh, nullptr);
    // The id is read back because the reference may not have taken it; the Object would then be
    // stored without its mesh and nobody would be told.
    if (o.mesh.id() != mesh) {
      error = b.where(e) + "the mesh cannot be referred to";
      return false;
    }
    o.flags |= OBJ_OWN_MESH;
  }
  File f;
  f.writeMem();
  // Four bytes are written for three letters, so the string's closing zero is part of the mark.
  // ReadObject compares the same four bytes before it hands the rest to load.
  f.put("OBJ", 4);
  if (!o.save(f)) {
    error = b.where(e) + "the Object could not be stored";
    return false;
  }
  payload = FileBytes(f);
  return true;
}

bool ReadObject(const std::string &payload, std::string &reason) {
  SkeletonBodyAnswers answers;
  File f(payload.data(), Int(payload.size()));
  char magic[4] = {};
  Object o;
  // The order matters: reading the mark moves the file on, and load has to start right behind it.
  if (!f.get(magic, 4) || std::memcmp(magic, "OBJ", 4) != 0 || !o.load(f, u"")) {
    reason = "the Object reader refuses it";
    return false;
  }
  return true;
}

// Meshes ----------------------------------------------------------------------------------------
// One placeholder card under every id until scenery is designed; the archive stores it once.
bool WriteMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // Each writer in turn may claim the entry by setting looked, and the first to do so ends the
  // search. A false result is an error, not a refusal to claim, so it stops the whole entry. The
  // shared card is left for entries that nobody claims.
  bool looked = false;
  if (!WriteShapedMesh(b, e, payload, error, looked)) return false;
  if (looked) return true;
  if (!WriteFigureMesh(b, e, payload, error, looked)) return false;
  if (looked) return true;
  if (!WriteAnimalMesh(b, e, payload, error, looked)) return false;
  if (looked) return true;
  if (!WriteLookedMesh(b, e, payload, error, looked)) return false;
  if (looked) return true;
  UID material;
  if (!DescribedMaterial(b, e, "material", material, error)) return false;
  // The card differs only by its material, so that is all the key holds; entries without a valid
  // material share the plain key.
  std::string &made = b.made["Mesh card" + (material.valid() ? " " + Utf8(material.toText()) : std::string())];
  if (made.empty()) {
    NullDevice null;
    Mesh mesh;
    MakePlaceholderCard(mesh);
    GiveMaterial(mesh, material);
    if (!StoreMesh(b, e, mesh, made, error)) return false;
  }
  payload = made;
  return true;
}

bool ReadMesh(const std::string &payload, std::string &reason) {
  NullDevice null;
  SkeletonBodyAnswers answers;
  File f(payload.data(), Int(payload.size()));
  Mesh mesh;
  // The part count is tested before the first part is looked at, so an empty mesh is refused
  // without reading past the list. A first part with no triangles is refused as well.
  if (!mesh.load(f, u"") || !mesh.lod0.parts.count() || !mesh.lod0.parts[0].render.tris) {
    reason = "the mesh reader refuses it";
    return false;
  }
  return NothingFollows(f, "mesh", reason);
}

// Fonts, text styles and skins -------------------------------------------------------------------
bool WriteFont(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  const Described d = b.descriptionOf(e);
  std::string face = DejaVuSansPath;
  if (!Source(b, e, d, face, error)) return false;
  int height = FontCellHeight;
  if (const DescField *f = d.field("size")) {
    std::vector<long> v;
    // The range starts at 0 so that 0 and the sizes 1 to 7 get clearer messages below; what is
    // accepted in the end is 8 to 128.
    if (!FieldInts(*d.file, *d.line, *f, v, 1, 1, 0, 128, error)) return false;
    if (v[0] < 8) {
      error = b.where(e) + (v[0] == 0 ? "size: a size of 0" : "size: a cell below 8 pixels");
      return false;
    }
    height = int(v[0]);
  }
  // The key joins the face and the cell height, the two inputs of the build, so fonts that agree
  // in both are built once and share their bytes.
  std::string &made = b.made["Font " + face + " " + std::to_string(height)];
  std::string reason;
  if (made.empty() && !BuildFont(face, height, made, reason)) {
    error = b.where(e) + reason;
    return false;
  }
  payload = made;
  return true;
}

bool ReadFont(const std::string &payload, std::string &reason) {
  SoftImages soft;
  File f(payload.data(), Int(payload.size()));
  Font font;
  if (!font.load(f) || font.glyphs.empty()) {
    reason = "the font reader refuses it";
    return false;
  }
  return true;
}

bool WriteStyle(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  const Described d = b.descriptionOf(e);
  std::string look = "normal";
  UID font;
  // The second check runs only if the first succeeds, so the error always belongs to the first
  // field that failed. After Choice, look can hold only one of the three names, and the last
  // branch below stands for normal.
  if (!Choice(b, e, d, "look", {"normal", "title", "small"}, look, error) ||
      !Named(b, e, d, "font", "Font", font, error))
    return false;
  payload = BuildStyle(look == "title" ? StyleLook::Title : look == "small" ? StyleLook::Small : StyleLook::Normal, font);
  return true;
}

bool ReadStyle(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  TextStyle style;
  if (!style.load(f, u"") || !style.font.is()) {
    reason = "the text style reader refuses it";
    return false;
  }
  return true;
}

bool WriteSkin(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  const Described d = b.descriptionOf(e);
  UID font;
  SkinStyles styles;
  if (!Named(b, e, d, "font", "Font", font, error) || !Named(b, e, d, "style", "TextStyle", styles.text, error))
    return false;
  // Named would fill in the Default style for an absent field. The test before it prevents that,
  // so the ids of list, title and tip then stay as SkinStyles set them up.
  for (auto [field, id] : {std::pair{"list", &styles.list}, {"title", &styles.title}, {"tip", &styles.tip}})
    if (d.field(field) && !Named(b, e, d, field, "TextStyle", *id, error)) return false;
  // The skin's pieces where the manifest lists them; without, every control draws flat.
  const SkinPanels panels = SkinPanelsOf(b);
  // The first button piece stands for the whole set: if its id is not valid, no panels are passed
  // at all.
  payload = BuildSkin(SkinColours(), font, styles, panels.button[0].valid() ? &panels : nullptr);
  return true;
}

bool ReadSkin(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  GuiSkin skin;
  if (!skin.load(f, u"") || !skin.font.is() || !skin.textStyle.is()) {
    reason = "the skin reader refuses it";
    return false;
  }
  return true;
}

// Language files -----------------------------------------------------------------------------------
bool WriteLanguage(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // Every language gets the English texts until it has a file of its own.
  const Described d = b.descriptionOf(e);
  std::string path = b.path("lang/english.txt");
  if (!Source(b, e, d, path, error)) return false;
  // Languages without a source of their own have the same path and therefore share one result. The
  // world map is read only when a path is built for the first time.
  std::string &made = b.made["Language " + path];
  if (made.empty()) {
    LangTexts texts;
    std::string reason;
    WorldMapRows map;
    if (!ReadWorldMap(b.path("tables/world_map.txt"), map, reason)) {
      error = b.where(e) + reason;
      return false;
    }
    // The place names of the world map are handed over together with the language file, so a
    // faulty map table stops every language that is not yet built.
    if (!BuildLanguage(path, texts, reason, WorldMapTexts(map))) {
      error = b.where(e) + reason;
      return false;
    }
    made = LanguageFileOf(texts);
  }
  payload = made;
  return !payload.empty();
}

bool ReadLanguage(const std::string &payload, std::string &reason) {
  FileText f;
  f.readMem(payload.data(), Int(payload.size()));
  TextData data;
  LangTexts texts;
  // A file that does not parse leaves the texts empty, so the count below catches both a broken
  // file and one without texts.
  if (data.load(f)) texts.read(data, false);
  if (!texts.map.count()) {
    reason = "the language reader finds no texts in it";
    return false;
  }
  return true;
}

// Materials ---------------------------------------------------------------------------------------
// The default material's values and no images until surfaces are designed; a description may
// give the colour (`color=r,g,b`, gamma-encoded, 0 to 1).
bool WriteMaterial(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  MtrlWriter::Desc desc;
  const Described d = b.descriptionOf(e);
  if (const DescField *color = d.field("color")) {
    std::vector<float> rgb;
    if (!FieldFloats(*d.file, *d.line, *color, rgb, 3, error)) return false;
    for (size_t i = 0; i < 3; ++i) {
      // The condition is written as a negated range so that a value that is not a number is
      // refused too; testing for below 0 or above 1 would let it through.
      if (!(rgb[i] >= 0 && rgb[i] <= 1)) {
        error = b.where(e) + "color: a channel outside 0 to 1";
        return false;
      }
      desc.params[i] = rgb[i];
    }
  }
  if (d.field("texture")) {
    UID image;
    // The field is known to be present, so the Default key cannot be picked here; a material
    // without a texture field keeps no image.
    if (!Named(b, e, d, "texture", "Image", image, error)) return false;
    desc.images[0] = Utf8(image.toText());
  }
  File f;
  f.writeMem();
  MtrlWriter::Write(f, 9, desc);
  payload = FileBytes(f);
  return true;
}

bool ReadMaterial(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  char magic[4] = {};
  Material m;
  // All four letters fill the mark, with no closing zero, unlike the Object's. It is consumed
  // here, and load goes on behind it.
  if (!f.get(magic, 4) || std::memcmp(magic, "MTRL", 4) != 0 || !m.load(f, u"")) {
    reason = "the material reader refuses it";
    return false;
  }
  return true;
}

// GUI object files ----------------------------------------------------------------------------------
bool WriteGui(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  auto found = b.guiFiles.find(e.key);
  // An entry without a description of its controls still gets a readable file, one with nothing in
  // it.
  if (found == b.guiFiles.end()) {
    payload = EmptyGuiFile();
    return true;
  }
  // The lookup reports a missing entry by false and leaves the id alone, so BuildGuiFile can tell
  // it from a found one. It refers to the build by reference and is used only during the call
  // below.
  IdOf ids = [&b](const std::string &kind, const std::string &key, UID &id) {
    const ManifestEntry *m = b.find(kind, key);
    if (m) id = m->id;
    return m != nullptr;
  };
  return BuildGuiFile(found->second, ids, payload, error);
}

bool ReadGui(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  GuiObjs objs;
  if (!objs.load(f, u"")) {
    reason = "the GUI object file reader refuses it";
    return false;
  }
  return true;
}
}  // namespace

const std::vector<KindWriter> &KindWriters() {
  // The table is built on the first call and lives to the end of the program, so pointers into it
  // stay valid. A row holds the kind, the description fields that belong to it, the writer and the
  // reader that checks the result. World has a second pair, and Song is read back by the Sound
  // reader.
  static const std::vector<KindWriter> kinds = {
      {"Font", {"source", "size"}, WriteFont, ReadFont},
      {"Gui", {}, WriteGui, ReadGui},
      {"GuiSkin", {"font", "style", "list", "title", "tip"}, WriteSkin, ReadSkin},
      {"Image", {"look", "source", "size", "frames", "hotSpot", "pattern", "tint"}, WriteImage, ReadImage},
      {"Language", {"source"}, WriteLanguage, ReadLanguage},
      {"Material", {"color", "texture"}, WriteMaterial, ReadMaterial},
      {"Mesh", {"look", "size", "skeleton", "material", "materials", "skins", "faces", "hair", "variants", "wear", "hairStyle", "hat"},
       WriteMesh, ReadMesh},
      {"Object", {"mesh", "body", "groups"}, WriteObject, ReadObject},
      {"Sound", {}, WriteSound, ReadSound},
      {"TextStyle", {"look", "font"}, WriteStyle, ReadStyle},
      {"Environment", {"sun"}, WriteEnvironment, ReadEnvironment},
      {"Skeleton", {}, WriteSkeleton, ReadSkeleton},
      {"Animation", {}, WriteAnimation, ReadAnimation},
      {"PhysBody", {"size"}, WritePhysBody, ReadPhysBody},
      {"PanelImage", {}, WritePanelImage, ReadPanelImage},
      {"Panel", {}, WritePanel, ReadPanel},
      {"Scenario", {}, WriteScenario, ReadScenario},
      {"Song", {}, WriteSong, ReadSound},
      {"Video", {"look"}, WriteVideo, ReadVideo},
      {"World", {"ground", "environment"}, WriteWorldFile, ReadWorldFile, WriteWorld, ReadWorld},
  };
  return kinds;
}

const KindWriter *KindWriterOf(const std::string &kind) {
  // The name must match exactly, including case. An unknown kind gives a null pointer, which the
  // caller has to test for.
  for (const KindWriter &k : KindWriters())
    if (kind == k.kind) return &k;
  return nullptr;
}
}  // namespace Ko::Tool
