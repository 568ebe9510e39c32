// Area files from arbitrary bytes: read, written, read again and written again, which must give
// the same chunks. The first byte chooses whether the graphics content is read through stand-ins
// of the graphics link (small stored forms of their own) or kept as raw chunks. Every named
// cache loads any name as an empty element.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/math/area_link.h"
#include "engine/math/mesh_link.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "engine/world/area_data.h"
#include "fuzz/fuzz_check.h"
#include "tests/engine/physics/mesh_fixture.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "area file", __LINE__)

namespace {
using namespace Ko;

// The stand-ins: a mesh group is a count of boxes, an image a size and its bytes, the other
// items one number each.
struct Group {
  Int parts = 0;
  Box box;
};
struct Picture {
  Int w = 0, h = 0;
  Mema<Byte> pixels;
};
struct Item {
  Int value = 0;
};
struct Empty {
  Int unused = 0;
};

Bool GetGroup(File &f, Group &g, Bool append) {
  Int n = 0;
  Box b;
  if (!f.get(&n, 4) || n < 0 || !f.get(&b, sizeof(Box))) return false;
  if (append) {
    const Long total = Long(g.parts) + n;
    g.parts = total > 0x7FFFFFFF ? 0x7FFFFFFF : Int(total);
    g.box |= b;
  } else {
    g.parts = n;
    g.box = b;
  }
  return true;
}

Cache<Empty> Meshes("Mesh", 8, [](Empty &, const String &) { return true; });
Cache<Empty> Materials("Material", 8, [](Empty &, const String &) { return true; });

void Link() {
  MeshAssetServices.meshes = &Meshes;
  Objects.setLoadUser([](Object &, const String &, void *) { return true; }, nullptr);
  PhysBodies.setLoadUser([](PhysBody &, const String &, void *) { return true; }, nullptr);
  PhysMtrls.setLoadUser([](PhysMtrl &m, const String &, void *) {
    m.reset();
    return true;
  }, nullptr);
  AreaGraphicsLink &g = AreaGraphicsServices;
  g.materials = &Materials;
  g.newMeshGroup = [] { return reinterpret_cast<MeshGroup *>(new Group); };
  g.deleteMeshGroup = [](MeshGroup *m) { delete reinterpret_cast<Group *>(m); };
  g.loadMeshGroup = [](MeshGroup &m, File &f, const Char *) { return GetGroup(f, reinterpret_cast<Group &>(m), false); };
  g.loadAppendMeshGroup = [](MeshGroup &m, File &f, const Char *) {
    return GetGroup(f, reinterpret_cast<Group &>(m), true);
  };
  g.saveMeshGroup = [](const MeshGroup &m, File &f, const Char *) {
    const Group &group = reinterpret_cast<const Group &>(m);
    f.put(&group.parts, 4);
    f.put(&group.box, sizeof(Box));
    return f.ok;
  };
  g.meshGroupParts = [](const MeshGroup &m) { return reinterpret_cast<const Group &>(m).parts; };
  g.newImage = [] { return reinterpret_cast<Image *>(new Picture); };
  g.deleteImage = [](Image *i) { delete reinterpret_cast<Picture *>(i); };
  g.loadImage = [](Image &i, File &f) {
    Picture &p = reinterpret_cast<Picture &>(i);
    Byte size[2];
    if (!f.get(size, 2)) return false;
    p.w = size[0];
    p.h = size[1];
    p.pixels.setNum(p.w * p.h);
    return p.w * p.h == 0 || f.get(p.pixels.data(), p.w * p.h);
  };
  g.saveImage = [](const Image &i, File &f) {
    const Picture &p = reinterpret_cast<const Picture &>(i);
    const Byte size[2] = {Byte(p.w), Byte(p.h)};
    f.put(size, 2);
    return f.put(p.pixels.data(), p.pixels.count());
  };
  g.imageIs = [](const Image &i) { return reinterpret_cast<const Picture &>(i).w > 0; };
  g.createImage8 = [](Image &i, Int w, Int h) {
    Picture &p = reinterpret_cast<Picture &>(i);
    p.w = w;
    p.h = h;
    p.pixels.setNum(w * h);
    return true;
  };
  g.setImagePixel = [](Image &i, Int x, Int y, Int v) {
    Picture &p = reinterpret_cast<Picture &>(i);
    if (x >= 0 && y >= 0 && x < p.w && y < p.h) p.pixels[y * p.w + x] = Byte(v);
  };
  g.materialTexture = [](const void *, Int index) { return index == 0; };
  g.newDecal = [] { return reinterpret_cast<Decal *>(new Item); };
  g.deleteDecal = [](Decal *d) { delete reinterpret_cast<Item *>(d); };
  g.loadDecal = [](Decal &d, File &f, const Char *) { return f.get(&reinterpret_cast<Item &>(d).value, 4); };
  g.saveDecal = [](const Decal &d, File &f, const Char *) { return f.put(&reinterpret_cast<const Item &>(d).value, 4); };
  g.newWater = [] { return reinterpret_cast<Water *>(new Item); };
  g.deleteWater = [](Water *w) { delete reinterpret_cast<Item *>(w); };
  g.loadWater = [](Water &w, File &f, const Char *) { return f.get(&reinterpret_cast<Item &>(w).value, 4); };
  g.saveWater = [](const Water &w, File &f, const Char *) { return f.put(&reinterpret_cast<const Item &>(w).value, 4); };
  g.newMeshRender = [] { return reinterpret_cast<MeshRender *>(new Item); };
  g.deleteMeshRender = [](MeshRender *r) { delete reinterpret_cast<Item *>(r); };
  g.loadMeshRender = [](MeshRender &r, File &f) { return f.get(&reinterpret_cast<Item &>(r).value, 4); };
  g.saveMeshRender = [](const MeshRender &r, File &f) { return f.put(&reinterpret_cast<const Item &>(r).value, 4); };
  static Int technique;
  g.overlayTechnique = [](Int, Int) -> void * { return &technique; };
}

AreaGraphicsLink Filled;

// The bytes of the data written to memory; false when it cannot be written.
Bool Write(Game::Area::Data &data, Mema<Byte> &out) {
  File f;
  f.writeMem();
  if (!data.save(f)) return false;
  f.pos(0);
  return f.getRest(out);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fixture::Link();
  Physics.create(u"Bin", 1, false);
  Link();
  Filled = AreaGraphicsServices;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (!size || size > (1u << 20)) return 0;
  AreaGraphicsServices = (data[0] & 1) ? Filled : AreaGraphicsLink();
  File f(data + 1, Int(size - 1));
  Game::Area::Data first(Game::TheWorld);
  first.load(f);
  Mema<Byte> once;
  if (!Write(first, once)) return 0;

  File again(once.data(), once.count());
  Game::Area::Data second(Game::TheWorld);
  Check(second.load(again));
  Check(second.objects.count() == first.objects.count());
  Check(second.decals.count() == first.decals.count() && second.water.count() == first.water.count());
  Check(second.overlays.count() == first.overlays.count() && second.kept.count() == first.kept.count());
  Mema<Byte> twice;
  Check(Write(second, twice));
  // The same chunks again. Object records may differ in their matrices, which an Object
  // normalises whenever it is read; every other chunk holds the same bytes.
  Check(twice.count() == once.count());
  File a(once.data(), once.count()), b(twice.data(), twice.count());
  ChunkReader ra, rb;
  Check(ra.read(a) && rb.read(b));
  for (;;) {
    File *ca = ra(), *cb = rb();
    Check(!ca == !cb);
    if (!ca) break;
    Check(ra.name() == rb.name() && ra.version() == rb.version() && ca->left() == cb->left());
    if (Compare(ra.name(), u"Object") == 0) continue;
    Mema<Byte> x, y;
    Check(ca->getRest(x) && cb->getRest(y));
    Check(x.count() == y.count() && (!x.count() || std::memcmp(x.data(), y.data(), size_t(x.count())) == 0));
  }
  return 0;
}
