/*
 * Gives world objects their identity, area membership and type lookup, and builds particle effects
 * and point lights on that base. An object and its area refer to each other, and setArea and
 * unsetArea change both sides together. The derived kinds take their settings from a placed
 * object's parameters in create, or from a file in load, where the base record comes first and a
 * version of their own follows. Drawing goes through the render link: drawPrepare returns a bit
 * for the render mode an effect draws in, while a light adds itself there and returns 0.
 */
#include "engine/world/game_obj.h"

#include <typeinfo>

#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/math/color_link.h"
#include "engine/world/world.h"

namespace Ko::Game {
// The base

Obj::Obj() : updateStamp(Byte(TheWorld.stamp + 128)) { id.randomize(); }

// Leaves the area first, because its list holds a plain pointer that would otherwise outlive the
// object.
Obj::~Obj() {
  unsetArea();
  typeIndexCache = -1;
  id.zero();
}

// Half the range of a byte away from the world's stamp, so the two differ: a stamp of 200 gives
// 328, which wraps to 72.
void Obj::activate() { updateStamp = Byte(TheWorld.stamp + 128); }

void Obj::setArea(Area &to) {
  // Without this test, setting the same area again would needlessly move the object to the end of
  // the list.
  if (area == &to) return;
  unsetArea();
  area = &to;
  to.objects.add(this);
}

// Removal does not keep the list's order: taking B out of A, B, C, D leaves A, D, C. Code that
// walks the list by index while objects leave it has to allow for that.
void Obj::unsetArea() {
  if (!area) return;
  Memc<Obj *> &list = area->objects;
  for (Int i = list.count() - 1; i >= 0; --i)
    if (list[i] == this) {
      list.remove(i);  // the last one takes its place
      break;
    }
  area = nullptr;
}

// Looks up the dynamic class in the world's type table. Only a hit is cached, so a class
// registered later is still found. Not for use in constructors: there typeid names the class under
// construction, and its index would stick.
Int Obj::typeIndex() {
  if (typeIndexCache >= 0) return typeIndexCache;
  const std::type_info &cls = typeid(*this);
  const Memc<World::ObjType> &types = TheWorld.objTypes;
  for (Int i = types.count() - 1; i >= 0; --i)
    if (types[i].cls && *types[i].cls == cls) return typeIndexCache = i;
  return -1;
}

ObjContainer *Obj::container() {
  Int i = typeIndex();
  // The index may have been cached earlier, so it is checked against the table's present size.
  return i >= 0 && i < TheWorld.objTypes.count() ? TheWorld.objTypes[i].container : nullptr;
}

// An object still in its area's cell is done at once. Otherwise the world moves it, given the
// state of the area it leaves or 0 when it had none.
Bool Obj::updateArea() {
  const VecI2 cell = TheWorld.cellOf(pos());
  if (area && area->cell == cell) return true;
  return TheWorld.moveObj(TheWorld.area(cell), *this, area ? Int(area->state) : 0);
}

Bool Obj::save(File &f) {
  // A zero version byte and the 16 bytes of the id, written in one go.
  Byte record[17];
  record[0] = 0;
  std::memcpy(record + 1, id.b, 16);
  f.put(record, sizeof(record));
  return f.ok;
}

Bool Obj::load(File &f) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0 || !f.get(id.b, 16)) {
    // A partly read id must not remain, as it could pass for a real one.
    id.zero();
    return false;
  }
  return true;
}

// Particle effects

namespace {
// A value that is not a number fails the comparison and becomes 0; the same holds for Unit below.
Flt Positive(Flt v) { return v > 0 ? v : 0; }
Flt Unit(Flt v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Shapes around the origin, picked by the index of the enum parameter. Index 0, 7 and numbers not
// listed give the ball of radius 0.5.
Shape SourceShape(Int kind) {
  const Vec up(0, 1, 0), origin;
  const Box cube(Vec(-0.5f), Vec(0.5f));
  switch (kind) {
    case 1: return Shape(origin);
    case 2: return Shape(Edge(Vec(-0.5f, 0, 0), Vec(0.5f, 0, 0)));
    case 3: return Shape(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
    case 4: return Shape(cube);
    case 5: return Shape(OBox(cube, Matrix(1.0f)));
    case 6: return Shape(Circle(0.5f, Vec2()));
    case 8: return Shape(Capsule(0.3f, 1, origin, up));
    case 9: return Shape(Tube(0.3f, 1, origin, up));
    case 10: return Shape(Torus(0.3f, 0.1f, origin, up));
    case 11: return Shape(Cone(0.5f, 0, 1, Vec(0, -0.5f, 0), up));
    case 12: return Shape(Pyramid(OrientP(Vec(0, 0.5f, 0), Vec(0, -1, 0)), 0.5f, 1));
    default: return Shape(Ball(0.5f, origin));
  }
}

// A vector turned by the matrix's orientation, its axes taken at unit length.
Vec Rotate(const Vec &v, const Matrix &m) {
  // Normalized copies keep the matrix's scale out of the result: with a matrix scaled by 3, a
  // vector of length 2 is turned but keeps its length.
  Vec x = m.x, y = m.y, z = m.z;
  x.normalize();
  y.normalize();
  z.normalize();
  return x * v.x + y * v.y + z * v.z;
}

// An image named by a text or an id parameter.
void SetImage(LinkedRef &ref, const ObjParam *p) {
  // A missing parameter clears the reference, so an image from an earlier create() does not stay.
  if (!p) return ref.clear(), void();
  if (p->type == PARAM_TEXT)
    ref.set(p->text, nullptr);
  else if (p->type == PARAM_ID)
    ref.set(p->id, nullptr);
  else
    ref.clear();
}
}  // namespace

ObjParticles::~ObjParticles() {
  if (effect && WorldRenderServices.deleteParticles) WorldRenderServices.deleteParticles(effect);
  effect = nullptr;
}

// Makes the effect anew from the present settings, so it belongs after each change that replaces
// them. Without the hook the effect stays null, and update and draw skip it.
void ObjParticles::resetFull() {
  WorldRenderLink &r = WorldRenderServices;
  if (effect && r.deleteParticles) r.deleteParticles(effect);
  effect = r.createParticles ? r.createParticles(particles) : nullptr;
}

// Settings come either whole from a stored asset or one by one from parameters. The asset wins,
// and when none is acquired the parameters and their defaults are used. Placement and scale are
// applied after both.
void ObjParticles::create(const Object &o) {
  WorldRenderLink &r = WorldRenderServices;
  Bool copied = false;
  if (const ObjParam *p = o.findParam(u"particles"); p && r.particles) {
    void *stored = nullptr;
    if (p->type == PARAM_TEXT && p->text.length())
      stored = r.particles->acquireOrExit(p->text(), nullptr, true);
    else if (p->type == PARAM_ID && p->id.valid())
      stored = r.particles->acquireOrExit(p->id, nullptr, true);
    if (stored) {
      particles = ParticleSettings();
      if (r.particleSettings) r.particleSettings(stored, particles);
      // The references are set while the asset is still held, since its pointers need not stay
      // valid after releaseRef.
      image.set(const_cast<void *>(particles.image));
      paletteImage.set(const_cast<void *>(particles.paletteImage));
      r.particles->releaseRef(stored);
      copied = true;
    }
  }
  if (!copied) {
    ParticleSettings &s = particles;
    s = ParticleSettings();
    auto flt = [&](const Char *name, Flt def) {
      const ObjParam *p = o.findParam(name);
      return p ? p->asFloat() : def;
    };
    auto boolean = [&](const Char *name, Bool def) {
      const ObjParam *p = o.findParam(name);
      return p ? p->asBool() : def;
    };
    auto frames = [&](const Char *name) {
      const ObjParam *p = o.findParam(name);
      Int n = p ? p->asInt() : 1;
      // Held between 1 and 65535, so a missing, zero or negative number means one frame.
      return n < 2 ? 1 : n >= 65535 ? 65535 : n;
    };
    SetImage(image, o.findParam(u"Image"));
    SetImage(paletteImage, o.findParam(u"Palette Image"));
    // The settings carry plain pointers; image and paletteImage are the references behind them and
    // have to be set first.
    s.image = image.get();
    s.paletteImage = paletteImage.get();
    s.imageFrames = VecI2(frames(u"Image Frames X"), frames(u"Image Frames Y"));
    s.imageSpeed = flt(u"Image Speed", 1);
    s.reborn = boolean(u"Reborn", true);
    s.emitterLife = Positive(flt(u"Emitter Life", 0));
    s.fadeIn = Positive(flt(u"Fade In Time", 1));
    s.fadeOut = Positive(flt(u"Fade Out Time", 1));
    s.paletteMode = boolean(u"Palette Mode", true);
    s.paletteIndex = boolean(u"Palette Index", false);
    s.smoothFade = boolean(u"Smooth Fade", false);
    const ObjParam *elements = o.findParam(u"Elements");
    Int n = elements ? elements->asInt() : 40;
    s.elements = n < 1 ? 0 : n > ParticleSettings::MaxElements ? ParticleSettings::MaxElements : n;
    const ObjParam *color = o.findParam(u"Color");
    s.color = color ? color->asColor() : VecB4(158, 0, 0, 0);
    const ObjParam *glow = o.findParam(u"Glow");
    Int g = glow ? glow->asInt() : 0;
    // Clamped before the cast, which would otherwise wrap: 300 would become 44 and not 255.
    s.glow = Byte(g < 0 ? 0 : g > 255 ? 255 : g);
    s.radius = flt(u"Radius", 0.048f);
    s.radiusRandom = Positive(flt(u"Radius Random", 0));
    s.radiusGrowth = Positive(flt(u"Radius Growth", 1));
    s.offsetRange = flt(u"Offset Range", 0);
    s.offsetSpeed = flt(u"Offset Speed", 1);
    s.life = Positive(flt(u"Life", 1.31f));
    s.lifeRandom = Positive(flt(u"Life Random", 0));
    s.glue = Unit(flt(u"Glue", 0));
    s.velocityDamping = Unit(flt(u"Velocity Damping", 0));
    s.angularVelocity = flt(u"Angular Velocity", 0);
    s.randomVelocity = flt(u"Random Velocity", 0);
    s.initialVelocity =
        Vec(flt(u"Initial Velocity X", 0), flt(u"Initial Velocity Y", 0), flt(u"Initial Velocity Z", 0));
    s.acceleration = Vec(flt(u"Acceleration X", 0), flt(u"Acceleration Y", 0), flt(u"Acceleration Z", 0));
    s.inside = boolean(u"Inside Source", true);
    const ObjParam *shape = o.findParam(u"Source Shape");
    Int kind = shape ? shape->asEnumIndex() : 0;
    s.source = SourceShape(kind < 0 ? 0 : kind);
  }
  particles.matrix = o.matrixFinal();
  const Flt scale = o.scale();
  // Applied to stored settings as well: at object scale 2 the default radius of 0.048 becomes
  // 0.096. The two vectors below are turned with the object but keep their length.
  particles.radius *= scale;
  particles.offsetRange *= scale;
  particles.randomVelocity *= scale;
  particles.initialVelocity = Rotate(particles.initialVelocity, particles.matrix);
  particles.acceleration = Rotate(particles.acceleration, particles.matrix);
  resetFull();
}

Bool ObjParticles::update() {
  if (effect && WorldRenderServices.updateParticles)
    WorldRenderServices.updateParticles(*effect, particles, Flt(Time.step()));
  return true;  // stays after its emitter life
}

UInt ObjParticles::drawPrepare() {
  const Bool palette = WorldRenderServices.paletteEffect && WorldRenderServices.paletteEffect();
  // A mask with a single bit: render mode 3 gives 8.
  return 1u << particles.renderMode(palette);
}

void ObjParticles::draw() {
  if (effect && WorldRenderServices.drawParticles) WorldRenderServices.drawParticles(*effect, particles, 1);
}

Bool ObjParticles::save(File &f) {
  if (!Obj::save(f)) return false;
  f.putUInt(0);
  if (WorldRenderServices.saveParticles && !WorldRenderServices.saveParticles(particles, f)) return false;
  return f.ok;
}

Bool ObjParticles::load(File &f) {
  if (!Obj::load(f)) return false;
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) return false;
  if (WorldRenderServices.loadParticles) {
    if (!WorldRenderServices.loadParticles(particles, f)) return false;
    // Takes over the pointers that loadParticles put into the settings. This precedes resetFull,
    // which makes the effect from them.
    image.adopt(const_cast<void *>(particles.image));
    paletteImage.adopt(const_cast<void *>(particles.paletteImage));
    resetFull();
  }
  return f.ok;
}

// Point lights

void ObjLightPoint::create(const Object &o) {
  // The object's scale serves as the light's range. The parameters below are optional, and a
  // missing one leaves its field as it was.
  range = o.scale();
  position = o.matrixFinal().pos;
  if (const ObjParam *p = o.findParam(u"cast shadows")) castShadows = p->asBool();
  if (const ObjParam *p = o.findParam(u"volumetric")) volumetric = Positive(p->asFloat());
  if (const ObjParam *p = o.findParam(u"color")) color = GammaToLinearColor(p->asVec());
}

void ObjLightPoint::addLight(const Vec &at) {
  if (WorldRenderServices.addPointLight)
    WorldRenderServices.addPointLight(range, volumetric, 0.5f, VecD(at.x, at.y, at.z), color, castShadows ? 1.0f : 0.0f,
                                      this);
}

UInt ObjLightPoint::drawPrepare() {
  addLight(position);
  // No render mode is asked for: adding the light was all there is to do.
  return 0;
}

// Here the position is taken as relative to the matrix, while the version without one uses it as
// it is.
void ObjLightPoint::drawPrepare(const Matrix &m) { addLight(position * m); }

Bool ObjLightPoint::save(File &f) {
  if (!Obj::save(f)) return false;
  f.putUInt(0);
  // Written as an explicit 0 or 1 in one byte, which load() reads back the same way.
  Byte shadows = castShadows ? 1 : 0;
  f.put(&shadows, 1);
  f.put(&range, 4);
  f.put(&position, 12);
  f.put(&color, 12);
  return f.ok;
}

Bool ObjLightPoint::load(File &f) {
  if (!Obj::load(f)) return false;
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version != 0) return false;
  Byte shadows = 0;
  // The reads stop at the first failure and castShadows changes only when all succeeded. The other
  // fields are read in place, so after a false result some may already hold new values.
  if (f.get(&shadows, 1) && f.get(&range, 4) && f.get(&position, 12) && f.get(&color, 12)) castShadows = shadows != 0;
  return f.ok;
}
}  // namespace Ko::Game
