#pragma once
// The base of every object that lives in the streamed world, and the two world-object classes
// of the engine: a particle effect and a point light placed in the world.
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/matrix.h"
#include "engine/math/render_link.h"
#include "engine/world/object.h"

namespace Ko {
class File;
}

namespace Ko::Game {
class Area;
class ObjContainer;

// The world destroys objects through their type's container, which knows the concrete class,
// so the destructor is not virtual.
class Obj : public Drawable {
 public:
  Byte constant = 0;  // re-created from the area's Object list, never saved with its objects
  Byte updateStamp;   // the world's stamp once updated in the current world update
  Int typeIndexCache = -1;
  UID id;
  Area *area = nullptr;

  Obj();
  Obj(const Obj &) = delete;
  Obj &operator=(const Obj &) = delete;
  ~Obj();

  virtual void create(const Object &object) = 0;
  virtual Bool canBeSaved() { return true; }
  // An object the world updates before this one.
  virtual Obj *reliesOn() { return nullptr; }
  virtual void pos(const Vec &pos) = 0;
  virtual Vec pos() = 0;
  virtual void matrix(const Matrix &matrix) = 0;
  virtual Matrix matrix() = 0;
  // The object has its final address (after create or load).
  virtual void memoryAddressChanged() {}
  virtual void hookA() {}
  virtual void hookB() {}
  virtual void hookC() {}
  virtual void hookD() {}
  virtual void linkReferences() {}
  // False makes the world delete the object.
  virtual Bool update() = 0;
  // The render stages this object draws in this frame (RENDER_MASK bits).
  virtual UInt drawPrepare() = 0;
  virtual void drawShadow() {}
  virtual void deactivate() {}
  virtual void activate();
  virtual Bool save(File &f);
  virtual Bool load(File &f);

  void setArea(Area &area);
  void unsetArea();
  // The index of the object's class in the world's type table; -1 when not registered.
  Int typeIndex();
  ObjContainer *container();
  // Moves the object to the area of its position; false when the world deletes it.
  Bool updateArea();
};

class ObjParticles : public Obj {
 public:
  ParticleSettings particles;
  Particles *effect = nullptr;  // the renderer's live effect, null without one
  LinkedRef image{WorldRenderServices.images}, paletteImage{WorldRenderServices.images};

  ObjParticles() = default;
  ~ObjParticles();

  void create(const Object &object) override;
  void pos(const Vec &pos) override { particles.matrix.pos = pos; }
  Vec pos() override { return particles.matrix.pos; }
  void matrix(const Matrix &matrix) override { particles.matrix = matrix; }
  Matrix matrix() override { return particles.matrix; }
  Bool update() override;
  UInt drawPrepare() override;
  void drawBlend() override { draw(); }
  void drawPalette() override { draw(); }
  void drawPalette1() override { draw(); }
  Bool save(File &f) override;
  Bool load(File &f) override;

 private:
  void draw();
  // Every particle spawned anew.
  void resetFull();
};

class ObjLightPoint : public Obj {
 public:
  Bool castShadows = true;
  Flt range = 0;
  Flt volumetric = 0;
  Vec position;
  Vec color{1, 1, 1};  // linear

  void create(const Object &object) override;
  void pos(const Vec &pos) override { position = pos; }
  Vec pos() override { return position; }
  void matrix(const Matrix &matrix) override { position = matrix.pos; }
  Matrix matrix() override { return Matrix(position); }
  Bool update() override { return true; }
  UInt drawPrepare() override;
  Bool save(File &f) override;
  Bool load(File &f) override;
  // The same light with its position placed by the matrix.
  virtual void drawPrepare(const Matrix &matrix);

 private:
  void addLight(const Vec &at);
};
}  // namespace Ko::Game
