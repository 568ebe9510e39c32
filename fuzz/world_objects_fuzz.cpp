// The objects an area saved while it had none live, from arbitrary bytes: the area's store of
// saved objects read through Area::loadObjs, with containers of particle effects (their emitters
// read by the renderer's own reader), point lights and plain objects registered. Every object
// that loads stands in its area and its type's container; the area saves them, reads them back
// and saves the same records, and unloading leaves no object behind.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/world/object.h"
#include "engine/world/world.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "world objects", __LINE__)

using namespace Ko;
using namespace Ko::Game;

namespace {
// An object with nothing of its own: what it stores is the base record.
class Plain final : public Obj {
 public:
  Vec at;
  void create(const Object &o) override { at = o.matrixFinal().pos; }
  void pos(const Vec &p) override { at = p; }
  Vec pos() override { return at; }
  void matrix(const Matrix &m) override { at = m.pos; }
  Matrix matrix() override { return Matrix(at); }
  Bool update() override { return true; }
  UInt drawPrepare() override { return 0; }
};

enum : Int { kParticles = 0, kLight = 1, kPlain = 2 };
const UID kTypes[3] = {UID(1, 0, 0, 7), UID(2, 0, 0, 7), UID(3, 0, 0, 7)};

Enum Types;
ObjMap<ObjParticles> *Effects = nullptr;
ObjMap<ObjLightPoint> *Lights = nullptr;
ObjMap<Plain> *Plains = nullptr;

Int LiveObjects() { return Effects->count() + Lights->count() + Plains->count(); }

// The area's saved objects after loading them, or empty when saving failed.
Mema<Byte> Saved(Area &a) {
  Mema<Byte> out;
  if (!a.saveObjs()) return out;
  a.savedObjects.pos(0);
  a.savedObjects.getRest(out);
  return out;
}

// Reads the store into the area, which comes in active with its objects.
void Load(Area &a, const void *bytes, Int size) {
  a.savedObjects.writeMem(1024);
  a.savedObjects.put(bytes, size);
  a.state = Area::DATA;
  TheWorld.dataOnly.add(&a);
  a.loadObjs(true);
}

// An area back to unloaded, its objects deleted.
void Unload(Area &a) {
  TheWorld.updateObjAreas();
  a.unload();
  Check(LiveObjects() == 0);
}

// Objects made from placed records of each type, saved by their area.
Fuzz::Seeds Seeds() {
  Area &a = TheWorld.area(VecI2(0, 0));
  a.state = Area::ACTIVE;
  TheWorld.active.add(&a);
  auto place = [&](Int type, const Vec &at, UInt n) {
    Object o;
    o.flags = OBJ_OWN_TYPE;
    o.type = kTypes[type];
    o.matrix = Matrix(Vec(1.5f), at);
    if (type == kParticles) {
      ObjParam p;
      p.name = u"Particles";
      o.addParam(p.setInt(8));
    }
    TheWorld.createObj(a, true, o, UID(n, 1, 2, 3), false);
  };
  place(kParticles, Vec(4, 1, 4), 1);
  place(kLight, Vec(8, 2, 8), 2);
  place(kPlain, Vec(12, 0, 4), 3);
  place(kLight, Vec(20, 3, 20), 4);
  const Mema<Byte> all = Saved(a);
  Fuzz::Seeds out = {Fuzz::Seed(all.data(), all.data() + all.count())};
  TheWorld.updateObjAreas();
  TheWorld.clearAreas();
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  ParticlesInstall();
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  Memc<Enum::Elm> elements;
  const char *names[3] = {"OBJ_PARTICLES", "LIGHT", "STATIC"};
  for (Int i = 0; i < 3; ++i) {
    Enum::Elm &e = elements.New();
    std::memset(&e, 0, sizeof(e));
    std::strcpy(e.name, names[i]);
    e.id = kTypes[i];
  }
  Types.create(u"OBJ_TYPE", elements);
  ObjTypeEnum = &Types;
  Effects = new ObjMap<ObjParticles>;
  Lights = new ObjMap<ObjLightPoint>;
  Plains = new ObjMap<Plain>;
  TheWorld.setObjType(*Effects, kParticles).setObjType(*Lights, kLight).setObjType(*Plains, kPlain);
  Fuzz::WriteSeedsWhenAsked(Seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 18)) return 0;
  Area &a = TheWorld.area(VecI2(0, 0));
  Load(a, data, Int(size));
  Check(a.state == Area::ACTIVE && a.objects.count() == LiveObjects());
  for (Obj *o : a.objects) Check(o->area == &a && o->container() && o->container()->owns(*o));
  const Mema<Byte> once = Saved(a);
  const Int count = LiveObjects();
  Unload(a);

  Load(a, once.data(), once.count());
  Check(LiveObjects() == count);
  const Mema<Byte> twice = Saved(a);
  Check(twice.count() == once.count() && (!once.count() || std::memcmp(twice.data(), once.data(), size_t(once.count())) == 0));
  Unload(a);
  TheWorld.clearAreas();
  Images.freeAll();
  return 0;
}
