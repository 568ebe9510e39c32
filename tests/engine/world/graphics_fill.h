/*
 * Fills the two link tables through which the world reaches graphics and drawing with hooks that
 * work on small plain structs. The hooks cast the engine's opaque types to these structs, so an
 * object made by a new hook here must be used and deleted by the hooks here as well. Draw and
 * queue hooks only write a line to the log of the one FakeRenderer, and the state hooks read its
 * fields, which a test may change between calls. FillGraphics and FillDraw go before the world
 * code that needs the links; UnfillGraphics comes after it, once nothing needs the delete hooks.
 */
#pragma once
// A recording fill of the world's graphics link: mesh groups, images, decals, water bodies and
// overlay levels in small stored forms of the test's own, frustums as boxes, a renderer whose
// state the test sets, and a log of every draw and queue call.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "tests/engine/world/asset_fixture.h"

namespace Ko::Test {
// The box is the union of the part boxes, kept up to date by the loading code and not computed on
// demand.
struct FakeMeshGroup {
  Memc<Box> parts;
  Box box;
};
// One byte for each pixel, row after row: pixel x, y is at y * w + x.
struct FakeImage {
  Int w = 0, h = 0;
  Memc<Byte> pixels;
};
// Decals, water bodies and overlay levels: one number each.
struct FakeItem {
  Int value = 0;
};
// The view is an axis-aligned box, so tests can tell by plain comparison what is visible.
struct FakeFrustum {
  Box box;
};
// By default a material has its first texture and not the second.
struct FakeMaterial {
  Bool texture0 = true, texture1 = false;
};

// The limits count as part of the box, so boxes that share only a face touch: 0 to 1 and 1 to 2
// do.
inline Bool Touch(const Box &a, const Box &b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y &&
         a.min.z <= b.max.z && a.max.z >= b.min.z;
}
// Limits are included here too, so a box contains itself.
inline Bool Contains(const Box &outer, const Box &inner) {
  return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
         inner.max.y <= outer.max.y && inner.min.z >= outer.min.z && inner.max.z <= outer.max.z;
}

// What the renderer shows the world, set by the test.
struct FakeRenderer {
  Int stage = 0;
  Bool defaultPass = false;
  Int viewKind = 0;
  Byte waterMode = 0;
  Bool waterFlag = false;
  Int waterIndex = -1;
  // So large that everything of ordinary size is in view until a test narrows it.
  FakeFrustum current{Box(Vec(-1e9f), Vec(1e9f))};
  Flt grassRange = 0, grassDensity = 1;
  Bool grassShadow = false;
  Flt lodMetric = 0;
  std::vector<std::string> calls;
  Int frustums = 0;  // of the world's own, alive

  // The hooks capture nothing, so they all find the state and the log through this one instance.
  static FakeRenderer &Get() {
    static FakeRenderer r;
    return r;
  }
  void log(const std::string &s) { calls.push_back(s); }
  // Matches the start of each line: "solid" counts both parts and meshes, and "solid part 1" also
  // counts part 10.
  Int count(const std::string &prefix) const {
    Int n = 0;
    for (const std::string &c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }
};

inline std::map<std::string, FakeMaterial> &MaterialFiles() { return FakeFiles<FakeMaterial>(); }
inline Cache<FakeMaterial> &TestMaterials() { return FakeCache<FakeMaterial>("Material"); }

inline std::string Num(Flt v) {
  char b[32];
  // The short form keeps expected log lines simple: 8 gives 8 and 0.5 gives 0.5. It holds six
  // significant digits, so 1000000 becomes 1e+06.
  std::snprintf(b, sizeof(b), "%g", v);
  return b;
}

// Stored forms.
inline void PutMeshGroup(File &f, const Memc<Box> &parts) {
  // A four-byte mark, the count, then the boxes as they lie in memory. GetMeshGroup reads the same
  // order, so the two have to change together.
  f.put("FMSG", 4);
  Int n = parts.count();
  f.put(&n, 4);
  for (const Box &b : parts) f.put(&b, sizeof(Box));
}
inline Bool GetMeshGroup(File &f, FakeMeshGroup &g) {
  char magic[4];
  Int n = 0;
  // The count is checked before the loop, so damaged data cannot ask for a huge or negative number
  // of parts.
  if (!f.get(magic, 4) || std::memcmp(magic, "FMSG", 4) || !f.get(&n, 4) || n < 0 || n > 1024) return false;
  for (Int i = 0; i < n; ++i) {
    Box b;
    if (!f.get(&b, sizeof(Box))) return false;
    // The first box replaces the group's box instead of joining it; otherwise the default box
    // would be part of the union.
    if (!g.parts.count() && !i) g.box = b;
    else g.box |= b;
    g.parts.add(b);
  }
  return true;
}
inline void PutImage(File &f, Int w, Int h, const Byte *pixels) {
  f.put("FIMG", 4);
  f.put(&w, 4);
  f.put(&h, 4);
  // An image without area is its header alone, and GetImage expects no pixels after a zero size.
  if (w > 0 && h > 0) f.put(pixels, w * h);
}
inline Bool GetImage(File &f, FakeImage &image) {
  char magic[4];
  Int w = 0, h = 0;
  // The limit of 4096 also keeps w * h at 16777216 or less, well within an Int.
  if (!f.get(magic, 4) || std::memcmp(magic, "FIMG", 4) || !f.get(&w, 4) || !f.get(&h, 4) || w < 0 || h < 0 ||
      w > 4096 || h > 4096)
    return false;
  image.w = w;
  image.h = h;
  image.pixels.setNum(w * h);
  return w == 0 || h == 0 || f.get(image.pixels.data(), w * h);
}

inline void FillGraphics() {
  AreaGraphicsLink &g = AreaGraphicsServices;
  // Starts from an empty table, so no hook of an earlier fill survives.
  g = AreaGraphicsLink();
  g.materials = &TestMaterials();
  g.newMeshGroup = [] { return reinterpret_cast<MeshGroup *>(new FakeMeshGroup); };
  g.deleteMeshGroup = [](MeshGroup *m) { delete reinterpret_cast<FakeMeshGroup *>(m); };
  g.loadMeshGroup = [](MeshGroup &m, File &f, const Char *) {
    FakeMeshGroup &group = reinterpret_cast<FakeMeshGroup &>(m);
    // GetMeshGroup adds to the group it is given, so old parts must go first.
    group = FakeMeshGroup();
    return GetMeshGroup(f, group);
  };
  g.loadAppendMeshGroup = [](MeshGroup &m, File &f, const Char *) {
    // Read into a group of its own, so a failed read leaves the existing one unchanged.
    FakeMeshGroup more;
    if (!GetMeshGroup(f, more)) return false;
    FakeMeshGroup &group = reinterpret_cast<FakeMeshGroup &>(m);
    for (const Box &b : more.parts) group.parts.add(b);
    group.box |= more.box;
    return true;
  };
  g.saveMeshGroup = [](const MeshGroup &m, File &f, const Char *) {
    PutMeshGroup(f, reinterpret_cast<const FakeMeshGroup &>(m).parts);
    return f.ok;
  };
  g.meshGroupParts = [](const MeshGroup &m) { return reinterpret_cast<const FakeMeshGroup &>(m).parts.count(); };
  g.meshGroupBox = [](const MeshGroup &m) { return reinterpret_cast<const FakeMeshGroup &>(m).box; };
  g.meshGroupPartBox = [](const MeshGroup &m, Int i) { return reinterpret_cast<const FakeMeshGroup &>(m).parts[i]; };
  g.drawMeshGroupPart = [](const MeshGroup &, Int part, Bool shadow) {
    FakeRenderer::Get().log(std::string(shadow ? "shadow" : "solid") + " part " + std::to_string(part));
  };

  g.newImage = [] { return reinterpret_cast<Image *>(new FakeImage); };
  g.deleteImage = [](Image *i) { delete reinterpret_cast<FakeImage *>(i); };
  g.loadImage = [](Image &i, File &f) { return GetImage(f, reinterpret_cast<FakeImage &>(i)); };
  g.saveImage = [](const Image &i, File &f) {
    const FakeImage &image = reinterpret_cast<const FakeImage &>(i);
    PutImage(f, image.w, image.h, image.pixels.data());
    return f.ok;
  };
  g.imageIs = [](const Image &i) { return reinterpret_cast<const FakeImage &>(i).w > 0; };
  g.createImage8 = [](Image &i, Int w, Int h) {
    FakeImage &image = reinterpret_cast<FakeImage &>(i);
    image.w = w;
    image.h = h;
    // A new image starts with all pixels 0.
    image.pixels.setNumZero(w * h);
    return true;
  };
  g.imageSize = [](const Image &i) {
    const FakeImage &image = reinterpret_cast<const FakeImage &>(i);
    return VecI2(image.w, image.h);
  };
  g.imagePixel = [](const Image &i, Int x, Int y) {
    const FakeImage &image = reinterpret_cast<const FakeImage &>(i);
    // Reads outside the image give 0, and the setter below ignores writes there, so callers may
    // step over the border.
    return x < 0 || y < 0 || x >= image.w || y >= image.h ? 0 : Int(image.pixels[y * image.w + x]);
  };
  g.setImagePixel = [](Image &i, Int x, Int y, Int v) {
    FakeImage &image = reinterpret_cast<FakeImage &>(i);
    // Only the low eight bits are kept: 255 stays 255, while 256 becomes 0.
    if (x >= 0 && y >= 0 && x < image.w && y < image.h) image.pixels[y * image.w + x] = Byte(v);
  };
  g.materialTexture = [](const void *m, Int index) {
    const FakeMaterial &material = *static_cast<const FakeMaterial *>(m);
    // Index 0 asks for the first texture, any other for the second.
    return index ? material.texture1 : material.texture0;
  };

  g.newDecal = [] { return reinterpret_cast<Decal *>(new FakeItem); };
  g.deleteDecal = [](Decal *d) { delete reinterpret_cast<FakeItem *>(d); };
  g.loadDecal = [](Decal &d, File &f, const Char *) { return f.get(&reinterpret_cast<FakeItem &>(d).value, 4); };
  g.saveDecal = [](const Decal &d, File &f, const Char *) { return f.put(&reinterpret_cast<const FakeItem &>(d).value, 4); };
  g.drawDecal = [](const Decal &d, Flt alpha) {
    FakeRenderer::Get().log("decal " + std::to_string(reinterpret_cast<const FakeItem &>(d).value) + " " + Num(alpha));
  };
  g.newWater = [] { return reinterpret_cast<Water *>(new FakeItem); };
  g.deleteWater = [](Water *w) { delete reinterpret_cast<FakeItem *>(w); };
  g.loadWater = [](Water &w, File &f, const Char *) { return f.get(&reinterpret_cast<FakeItem &>(w).value, 4); };
  g.saveWater = [](const Water &w, File &f, const Char *) { return f.put(&reinterpret_cast<const FakeItem &>(w).value, 4); };
  g.drawWater = [](const Water &w) {
    FakeRenderer::Get().log("water " + std::to_string(reinterpret_cast<const FakeItem &>(w).value));
  };
  g.newMeshRender = [] { return reinterpret_cast<MeshRender *>(new FakeItem); };
  g.deleteMeshRender = [](MeshRender *r) { delete reinterpret_cast<FakeItem *>(r); };
  g.loadMeshRender = [](MeshRender &r, File &f) { return f.get(&reinterpret_cast<FakeItem &>(r).value, 4); };
  g.saveMeshRender = [](const MeshRender &r, File &f) {
    return f.put(&reinterpret_cast<const FakeItem &>(r).value, 4);
  };
  // Serves only for its four addresses, which stand for the techniques. It is static so that they
  // stay valid after this function returns.
  static Int techniques[2][2];
  g.overlayTechnique = [](Int a, Int b) -> void * { return &techniques[a & 1][b & 1]; };
  g.drawOverlay = [](void *technique, const void *, const Byte (&params)[64], const MeshRender &level) {
    Flt first, alpha;
    // Copied out because a byte array need not be aligned for a Flt. Only the first two numbers of
    // the block are logged.
    std::memcpy(&first, params, 4);
    std::memcpy(&alpha, params + 4, 4);
    // Turns the address back into a number, twice the first option plus the second: options 1 and
    // 0 give t2.
    const Int t = Int(static_cast<Int *>(technique) - &techniques[0][0]);
    FakeRenderer::Get().log("overlay t" + std::to_string(t) + " level " +
                            std::to_string(reinterpret_cast<const FakeItem &>(level).value) + " " + Num(first) + " " +
                            Num(alpha));
  };
}

inline void FillDraw() {
  WorldDrawLink &d = WorldDrawServices;
  // Hooks that are not set below stay at the link's defaults.
  d = WorldDrawLink();
  d.stage = [] { return FakeRenderer::Get().stage; };
  d.defaultPass = [] { return FakeRenderer::Get().defaultPass; };
  d.viewKind = [] { return FakeRenderer::Get().viewKind; };
  d.waterMode = [] { return FakeRenderer::Get().waterMode; };
  d.waterRecord = [](Int &index) {
    index = FakeRenderer::Get().waterIndex;
    return FakeRenderer::Get().waterFlag;
  };
  d.currentFrustum = [] { return reinterpret_cast<const Frustum *>(&FakeRenderer::Get().current); };
  // Counts up here and down in deleteFrustum, so a test can see whether the world frees the
  // frustums it makes.
  d.newFrustum = [] {
    ++FakeRenderer::Get().frustums;
    return reinterpret_cast<Frustum *>(new FakeFrustum);
  };
  d.deleteFrustum = [](Frustum *f) {
    --FakeRenderer::Get().frustums;
    delete reinterpret_cast<FakeFrustum *>(f);
  };
  d.frustumFromView = [](Frustum &f, Flt far) {
    FakeRenderer &r = FakeRenderer::Get();
    // Takes over the current view whole; the far distance does not shorten the box and appears
    // only in the log.
    reinterpret_cast<FakeFrustum &>(f).box = r.current.box;
    r.log("world frustum " + Num(far));
  };
  // Two answers: the result says whether the box is in view at all, and inside whether it is so
  // completely.
  d.boxTest = [](const Frustum &f, const Box &box, Bool &inside) {
    const Box &view = reinterpret_cast<const FakeFrustum &>(f).box;
    inside = Contains(view, box);
    return Touch(view, box);
  };
  d.ballTest = [](const Frustum &f, const Ball &ball) {
    // Tests the box around the ball, so a ball just off a corner of the view may pass although it
    // does not reach it.
    return Touch(reinterpret_cast<const FakeFrustum &>(f).box, Box(ball));
  };
  d.boxMatrixTest = [](const Frustum &f, const Box &box, const Matrix &m) {
    // The box is const and is transformed in place, so a copy is moved.
    Box moved = box;
    moved *= m;
    return Touch(reinterpret_cast<const FakeFrustum &>(f).box, moved);
  };
  d.intersectingAreas = [](const Frustum &f, Memc<VecI2> &cells, Flt size, Int option, const RectI &clip) {
    const Box &view = reinterpret_cast<const FakeFrustum &>(f).box;
    FakeRenderer::Get().log("areas option " + std::to_string(option));
    // Both ends of the clip rectangle are included. A cell's y runs along the world's z: with size
    // 32, cell 1, 0 covers x 32 to 64 and z 0 to 32, at nearly any height. Since touching is
    // enough, a view that ends at x 32 still brings in that cell.
    for (Int y = clip.min.y; y <= clip.max.y; ++y)
      for (Int x = clip.min.x; x <= clip.max.x; ++x)
        if (Touch(view, Box(Vec(x * size, -1e9f, y * size), Vec((x + 1) * size, 1e9f, (y + 1) * size))))
          cells.add(VecI2(x, y));
  };
  // The drawable is neither kept nor drawn; a test that wants its draw call has to make it itself.
  d.queue = [](UInt bit, Drawable &, Byte kind, const Vec &pos) {
    FakeRenderer::Get().log("queue " + std::to_string(bit) + " kind " + std::to_string(kind) + " at " + Num(pos.x) +
                            "," + Num(pos.z));
  };
  d.queuedDrawState = [](Int v) { FakeRenderer::Get().log("state " + std::to_string(v)); };
  d.setVariation = [](Int v) { FakeRenderer::Get().log("variation " + std::to_string(v)); };
  d.drawMesh = [](const Mesh &, const Matrix &m, Bool shadow) {
    FakeRenderer::Get().log(std::string(shadow ? "shadow" : "solid") + " mesh at " + Num(m.pos.x) + "," + Num(m.pos.z));
  };
  // The same number for every position, so a test sets the level of detail directly and not
  // through distances.
  d.lodMetric = [](const Vec &) { return FakeRenderer::Get().lodMetric; };
  d.grassRange = [] { return FakeRenderer::Get().grassRange; };
  d.grassDensity = [] { return FakeRenderer::Get().grassDensity; };
  d.grassShadow = [] { return FakeRenderer::Get().grassShadow; };
}

inline void UnfillGraphics() {
  AreaGraphicsServices = AreaGraphicsLink();
  WorldDrawServices = WorldDrawLink();
  FakeRenderer &r = FakeRenderer::Get();
  // This counts objects that may still be alive, unlike the rest, which is the test's own setting.
  // It is carried over the reset so that a frustum not yet freed is not forgotten.
  const Int frustums = r.frustums;
  r = FakeRenderer();
  r.frustums = frustums;
}
}  // namespace Ko::Test
