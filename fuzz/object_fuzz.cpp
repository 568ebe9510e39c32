// Object bodies from arbitrary bytes, of every version: a body that loads is written and read
// again with the same fields; a body that fails leaves the defaults.
// Every asset a body names comes from a cache whose loader succeeds with an empty element.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memc.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/math/mesh_link.h"
#include "engine/math/physics_link.h"
#include "engine/world/object.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "object", __LINE__)

namespace {
using namespace Ko;

struct EmptyAsset {
  Int unused = 0;
};
Bool LoadEmpty(EmptyAsset &, const String &) { return true; }
Cache<EmptyAsset> Meshes("Mesh", 16, LoadEmpty), Bodies("PhysBody", 16, LoadEmpty),
    Skeletons("Skeleton", 16, LoadEmpty);
Enum Types;

void SameParam(const ObjParam &a, const ObjParam &b) {
  Check(a.type == b.type && Equal(a.name, b.name, true) && Equal(a.text, b.text, true));
  Check(std::memcmp(a.value, b.value, sizeof(a.value)) == 0);
}

// What a written body keeps. Names found by name have no id, so such references are not kept.
void SameObject(const Object &a, const Object &b) {
  Check(a.flags == b.flags && a.type == b.type && a.placement == b.placement && a.alignment == b.alignment);
  Check(a.extra == b.extra && a.variation == b.variation);
  Check(a.params.count() == b.params.count() && a.subObjects.count() == b.subObjects.count());
  for (Int i = 0; i < a.params.count(); ++i) SameParam(a.params[i], b.params[i]);
  for (Int i = 0; i < a.subObjects.count(); ++i) SameObject(a.subObjects[i], b.subObjects[i]);
}

Mema<Byte> Saved(const Object &o) {
  File f;
  f.writeMem();
  Check(o.save(f));
  f.pos(0);
  Mema<Byte> bytes;
  f.getRest(bytes);
  return bytes;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Objects.setLoadUser([](Object &, const String &, void *) { return true; }, nullptr);
  Enums.setLoadUser([](Enum &, const String &, void *) { return true; }, nullptr);
  MeshAssetServices.meshes = &Meshes;
  MeshAssetServices.skeletons = &Skeletons;
  PhysBodyServices.bodies = &Bodies;
  Memc<Enum::Elm> elements;
  const char *names[] = {"OBJ_NONE", "OBJ_STATIC", "OBJ_CHR", "OBJ_ITEM", "OBJ_DOOR"};
  for (Int i = 0; i < 5; ++i) {
    Enum::Elm &e = elements.New();
    std::memset(&e, 0, sizeof(e));
    std::strcpy(e.name, names[i]);
    e.id = UID(UInt(i + 1), 0, 0, 9);
  }
  Types.create(u"OBJ_TYPE", elements);
  ObjTypeEnum = &Types;
  // A placed object with parameters of every kind and a sub-object, and a bare one.
  Fuzz::WriteSeedsWhenAsked([] {
    Object o;
    o.flags = OBJ_OWN_TYPE | OBJ_OWN_PLACEMENT | OBJ_OWN_ALIGNMENT;
    o.type = UID(3, 0, 0, 9);
    o.placement = OBJ_PLACE_WORLD_OBJECT;
    o.alignment = 0;
    o.matrix = Matrix(Vec(1, 2, 3));
    auto add = [](Object &to, const char16_t *name, ObjParam p) {
      p.name = name;
      to.addParam(p);
    };
    add(o, u"on", ObjParam().setBool(true));
    add(o, u"count", ObjParam().setInt(7));
    add(o, u"Radius", ObjParam().setFloat(0.75f));
    add(o, u"label", ObjParam().setText(u"tap"));
    add(o, u"offset", ObjParam().setVec(Vec(0.5f, 1, 0)));
    add(o, u"tint", ObjParam().setVec4(Vec4(1, 0.5f, 0.25f, 1)));
    add(o, u"link", ObjParam().setID(UID(4, 0, 0, 9)));
    Object sub;
    sub.flags = OBJ_OWN_TYPE;
    sub.type = UID(2, 0, 0, 9);
    o.subObjects.add(sub);
    return Fuzz::Seeds{Fuzz::Record([&](File &f) { o.save(f); }), Fuzz::Record([](File &f) { Object().save(f); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Object o;
  if (!o.load(f, nullptr)) {
    Check(o.params.count() == 0 && o.subObjects.count() == 0 && o.placement == OBJ_PLACE_STATIC &&
          o.alignment == 12 && !o.base.get() && !o.mesh.is() && !o.physBody.is());
    return 0;
  }
  Mema<Byte> first = Saved(o);
  File again(first.data(), first.count());
  Object back;
  Check(back.load(again, nullptr));
  Check(again.end());
  SameObject(o, back);
  (void)o.matrixFinal();
  (void)o.findParam(u"Radius");
  return 0;
}
