// Area files from arbitrary bytes: read, written, read again and written again, which must give
// the same chunks. The first byte chooses how the graphics content is read: kept as raw chunks,
// through stand-ins of the graphics link (small stored forms of their own), or through the
// graphics layer's own readers (mesh groups, images, decals, water planes and overlay levels,
// each of which has a target of its own as well). Every named cache loads any name as an empty
// element.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_render.h"
#include "engine/graphics/renderer/decals.h"
#include "engine/graphics/renderer/water.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/io/pak_set.h"
#include "engine/math/area_link.h"
#include "engine/math/mesh_link.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "engine/platform/gpu/gpu_null.h"
#include "engine/world/area_data.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/physics/mesh_fixture.h"
#include "tests/engine/world/path_floor.h"
#include "tests/engine/world/world_files.h"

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

Cache<Empty> EmptyMeshes("Mesh", 8, [](Empty &, const String &) { return true; });
Cache<Empty> EmptyMaterials("Material", 8, [](Empty &, const String &) { return true; });

void Link() {
  MeshAssetServices.meshes = &EmptyMeshes;
  Objects.setLoadUser([](Object &, const String &, void *) { return true; }, nullptr);
  PhysBodies.setLoadUser([](PhysBody &, const String &, void *) { return true; }, nullptr);
  PhysMtrls.setLoadUser([](PhysMtrl &m, const String &, void *) {
    m.reset();
    return true;
  }, nullptr);
  AreaGraphicsLink &g = AreaGraphicsServices;
  g.materials = &EmptyMaterials;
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

// The graphics layer's readers and writers; the overlay technique stays a stand-in, since the
// "Overlay" shader file is not at hand here.
void LinkReal() {
  AreaGraphicsLink &g = AreaGraphicsServices;
  g = AreaGraphicsLink();
  DecalsInstall();
  WaterInstall();
  g.materials = &Ko::Materials;
  AreaMeshGroupsInstall();
  g.newImage = [] { return new Image; };
  g.deleteImage = [](Image *i) { delete i; };
  g.loadImage = [](Image &i, File &f) { return i.load(f); };
  g.saveImage = [](const Image &i, File &f) { return const_cast<Image &>(i).save(f); };
  g.imageIs = [](const Image &i) { return i.is(); };
  g.createImage8 = [](Image &i, Int w, Int h) { return i.create(w, h, 1, I8, IMAGE_SOFT, 1); };
  g.setImagePixel = [](Image &i, Int x, Int y, Int v) {
    if (i.lock()) {
      i.pixel(x, y, UInt(v));
      i.unlock();
    }
  };
  g.materialTexture = [](const void *m, Int index) { return static_cast<const Material *>(m)->images[index] != nullptr; };
  g.newMeshRender = [] { return new MeshRender; };
  g.deleteMeshRender = [](MeshRender *r) { delete r; };
  g.loadMeshRender = [](MeshRender &r, File &f) { return r.load(f); };
  g.saveMeshRender = [](const MeshRender &r, File &f) { return r.save(f); };
  static Int technique;
  g.overlayTechnique = [](Int, Int) -> void * { return &technique; };
}

// The bytes of the data written to memory; false when it cannot be written.
Bool Write(Game::Area::Data &data, Mema<Byte> &out) {
  File f;
  f.writeMem();
  if (!data.save(f)) return false;
  f.pos(0);
  return f.getRest(out);
}

AreaGraphicsLink Filled, Real;

// An area with a mesh group, a body, objects, a heightmap, a decal, a water plane and a path
// mesh, written through the link that is set.
Fuzz::Seed AreaBytes(Bool real) {
  Game::Area::Data d(Game::TheWorld);
  AreaGraphicsLink &g = AreaGraphicsServices;
  d.mesh = g.newMeshGroup();
  if (real) {
    MeshGroup &group = *reinterpret_cast<MeshGroup *>(d.mesh);
    group.meshes.add(new Mesh);
    Mesh &box = *group.meshes.last();
    box.lod0.parts.New().base.createBox(Box(Vec(1, 0, 1), Vec(3, 2, 3)));
    box.setBox(false);
    box.setRender(0);
  } else {
    Group &group = *reinterpret_cast<Group *>(d.mesh);
    group.parts = 2;
    group.box = Box(Vec(1, 0, 1), Vec(3, 2, 3));
  }
  d.body.parts.setNum(1);
  d.body.parts[0].type = PHYS_SHAPE;
  d.body.parts[0].density = 1;
  d.body.parts[0].shape = Shape(Box(Vec(1, 0, 1), Vec(3, 2, 3)));
  d.body.setBox();
  for (Int i = 0; i < 2; ++i) {
    Game::Area::Data::ObjRecord &r = d.objects.New();
    r.id = UID(UInt(i + 1), 2, 3, 4);
    r.object = Test::Placed(UID(3, 0, 0, 9), Vec(4 + Flt(i), 0, 4));
  }
  d.heightmap = g.newImage();
  d.heightmap2 = g.newImage();
  g.createImage8(*d.heightmap, 3, 3);
  g.createImage8(*d.heightmap2, 3, 3);
  for (Int k = 0; k < 9; ++k) g.setImagePixel(*d.heightmap, k % 3, k / 3, k * 20);
  d.decals.add(g.newDecal());
  d.water.add(g.newWater());
  if (real) {
    Water &w = *reinterpret_cast<Water *>(d.water.last());
    w.depth = 2;
    w.base.create(4, 0, 0, 1, VTX_POS);
    const Vec corners[4] = {Vec(0, 0, 0), Vec(0, 0, 8), Vec(8, 0, 8), Vec(8, 0, 0)};
    for (Int i = 0; i < 4; ++i) w.base.vtx.pos[i] = corners[i];
    w.base.quad.ind[0] = VecI4(0, 1, 2, 3);
    w.box = Box(Vec(0, -2, 0), Vec(8, 0, 8));
    reinterpret_cast<Decal *>(d.decals.last())->color = Vec4(1, 0.5f, 0.25f, 1);
  }
  // A mesh overlay of one level: through the real link its render is a box's.
  MeshOverlay &overlay = d.overlays.New();
  overlay.box = Box(Vec(1, 0, 1), Vec(3, 0.1f, 3));
  MeshOverlay::Level &level = overlay.levels.New();
  level.distance = 10;
  level.render = g.newMeshRender();
  if (real) {
    MeshBase base;
    base.createBox(Box(Vec(1, 0, 1), Vec(3, 0.1f, 3)));
    level.render->create(base, ~0u, false, false);
  }
  Test::Floor floor;
  floor.rect(1, 14, 31, 18);
  d.pathMesh = new PathMesh;
  if (floor.build(*d.pathMesh, VecI2(0, 0))) d.pathMesh->pack();
  Mema<Byte> out;
  Write(d, out);
  return Fuzz::Seed(out.data(), out.data() + out.count());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Display::device = new Platform::GpuNullDevice;
  Paks.addExeResources();
  MainShaders.path = u"Shader\\4\\";  // where the display puts it
  Ko::Materials.setLoadUser([](Material &, const String &, void *) { return true; }, nullptr);
  WaterMtrls.setLoadUser([](WaterMtrl &, const String &, void *) { return true; }, nullptr);
  Skeletons.setLoadUser([](Skeleton &, const String &, void *) { return true; }, nullptr);
  Enums.setLoadUser([](Enum &, const String &, void *) { return true; }, nullptr);
  Fixture::Link();
  Physics.create(u"Bin", 1, false);
  LinkReal();
  Real = AreaGraphicsServices;
  Link();
  Filled = AreaGraphicsServices;
  // The same area through the stand-ins and through the real readers, and the latter read with
  // nothing linked, which keeps its graphics chunks raw.
  Fuzz::WriteSeedsWhenAsked([] {
    const Fuzz::Seed standIns = AreaBytes(false);
    AreaGraphicsServices = Real;
    const Fuzz::Seed real = AreaBytes(true);
    return Fuzz::Seeds{Fuzz::Prefixed(1, standIns), Fuzz::Prefixed(2, real), Fuzz::Prefixed(0, real)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (!size || size > (1u << 20)) return 0;
  const Byte mode = data[0] % 3;
  AreaGraphicsServices = mode == 1 ? Filled : mode == 2 ? Real : AreaGraphicsLink();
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
  // normalises whenever it is read; the graphics layer's own stored forms are its readers'
  // concern (an image whose type has no encoder is stored in the type it fell back to, say),
  // and their targets check them; every other chunk holds the same bytes.
  auto own = [mode](const ChunkReader &r) {
    return mode == 2 && (Compare(r.name(), u"Heightmap") == 0 || Compare(r.name(), u"Mesh") == 0 ||
                         Compare(r.name(), u"Decal") == 0 || Compare(r.name(), u"Water") == 0 ||
                         Compare(r.name(), u"Mesh Overlay") == 0);
  };
  File a(once.data(), once.count()), b(twice.data(), twice.count());
  ChunkReader ra, rb;
  Check(ra.read(a) && rb.read(b));
  for (;;) {
    File *ca = ra(), *cb = rb();
    Check(!ca == !cb);
    if (!ca) break;
    Check(ra.name() == rb.name() && ra.version() == rb.version());
    if (own(ra)) continue;
    Check(ca->left() == cb->left());
    if (Compare(ra.name(), u"Object") == 0) continue;
    Mema<Byte> x, y;
    Check(ca->getRest(x) && cb->getRest(y));
    Check(x.count() == y.count() && (!x.count() || std::memcmp(x.data(), y.data(), size_t(x.count())) == 0));
  }
  return 0;
}
