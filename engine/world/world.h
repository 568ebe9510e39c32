#pragma once
// The streamed world as its objects see it: the areas of the grid with their objects, the
// table of registered world-object types with their containers, the update stamp and the
// object placement steps.
#include <typeinfo>

#include "engine/core/cell_grid.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/sync.h"
#include "engine/io/file.h"
#include "engine/math/vec_int.h"
#include "engine/world/game_obj.h"
#include "engine/world/path_world.h"

namespace Ko::Game {
class World;

// The objects of one registered type, keyed by their ids, made and destroyed as their class.
class ObjContainer {
 public:
  virtual Int count() const = 0;
  virtual Obj &operator[](Int i) = 0;
  virtual Obj *find(const UID &id) = 0;
  // The object of that id, made when missing.
  virtual Obj *get(const UID &id) = 0;
  virtual void remove(Obj &obj) = 0;
  // The object is found under the new id from now on.
  virtual void rekey(const UID &from, const UID &to) = 0;
  virtual Bool owns(const Obj &obj) const = 0;

 protected:
  ~ObjContainer() = default;
};

template <typename T> class ObjMap : public ObjContainer {
 public:
  Map<UID, T> map;

  Int count() const override { return map.count(); }
  Obj &operator[](Int i) override { return map[i]; }
  Obj *find(const UID &id) override { return map.find(id); }
  Obj *get(const UID &id) override { return map(id); }
  void remove(Obj &obj) override { map.removeData(static_cast<T *>(&obj)); }
  void rekey(const UID &from, const UID &to) override { map.swapKeys(from, to); }
  Bool owns(const Obj &obj) const override {
    const T *t = dynamic_cast<const T *>(&obj);
    return t && map.owns(t);
  }
};

class Area {
 public:
  enum State : Int { UNLOADED = 0, DATA = 1, INACTIVE = 2, ACTIVE = 3 };

  Byte visited = 0;
  Byte keep = 0;
  VecI2 cell;
  Int state = UNLOADED;
  Memc<Obj *> objects;
  File savedObjects;  // objects saved into the area while it had no live ones: a chunk file
  World *world = nullptr;

  Area();
  Area(const Area &) = delete;
  Area &operator=(const Area &) = delete;
  virtual ~Area();

  // One chunk with the object's record, named by its type's id; false when it cannot be saved.
  Bool saveObj(Obj &obj);
  // Every object of the area that is not constant and may be saved, anew.
  Bool saveObjs();
};

class World {
 public:
  struct ObjType {
    const std::type_info *cls = nullptr;
    ObjContainer *container = nullptr;
  };
  struct Settings {
    Flt areaSize = 32;
    Int heightmapRes = 65;
    Int pathRes = 32;

    Settings &setAreaSize(Flt size);
    Settings &reset() { return *this = Settings(); }
  };

  Int mode = 0;  // 0 around a position, 1 every area, 2 a list of areas
  Byte stamp = 0;
  Memc<ObjType> objTypes;  // by the type's index in the project's object-type enum
  Memc<Obj *> newObjects;
  Memc<Area *> active;
  Settings settings;
  CellGrid grid;
  PathWorld pathWorld;
  SyncLock lock;

  World();
  World(const World &) = delete;
  World &operator=(const World &) = delete;
  ~World();

  World &setObjType(ObjContainer &container, Int index, const std::type_info &cls);
  template <typename T> World &setObjType(ObjMap<T> &container, Int index) {
    return setObjType(container, index, typeid(T));
  }

  // The area of the cell, made when missing.
  Area &area(const VecI2 &cell);
  // The cell holding a world position.
  VecI2 cellOf(const Vec &pos) const;

  // A world object of the record's type under the record's id; false for a type that is not
  // registered.
  Bool createObj(Area &area, Bool activate, const Object &record, const UID &id, Bool constant);
  // A world object of the type from its stored record; false when the record does not load.
  Bool loadObj(Area &area, Bool activate, Int typeIndex, File &f);
  // Moves the object into the area; false when the world deletes it instead.
  Bool moveObj(Area &to, Obj &obj, Int fromState);
  // Through the type's container; an object of an unregistered class only leaves its area.
  void deleteObj(Obj &obj);

  // Stamps the object and updates it, after the object it relies on.
  void updateObj(Obj &obj);
  // Every object of the active areas that this world update has not reached yet.
  void updateObjs();
  // A new world update: the stamp moves on.
  void beginUpdate() { ++stamp; }

  // Every area and its objects gone, the type table kept.
  void clearAreas();

 private:
  static void CreateArea(_Cell &cell, const VecI2 &xy, void *user);
  static void DeleteArea(_Cell &cell);
};

extern World TheWorld;
}  // namespace Ko::Game
