#pragma once
// The streamed world: an unbounded grid of square areas in the x-z plane that move through four
// states as the streaming centre moves (unloaded, data read, objects created but inactive,
// active), the table of registered world-object types with their containers, the path world
// over the loaded areas, the "Ko.Game.World" thread that reads area files ahead of need, and
// the order of streaming, physics and object updates in a frame.
#include <atomic>
#include <typeinfo>

#include "engine/core/cell_grid.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/sync.h"
#include "engine/core/thread.h"
#include "engine/io/file.h"
#include "engine/math/vec_int.h"
#include "engine/world/game_obj.h"
#include "engine/world/path_world.h"

namespace Ko {
class _Cache;
struct Frustum;
}  // namespace Ko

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
  class Data;
  enum State : Int { UNLOADED = 0, DATA = 1, INACTIVE = 2, ACTIVE = 3 };

  Byte visited = 0;  // objects were made once; from then on only constant records are made again
  Byte keep = 0;     // listed by the last exclusive area list
  VecI2 cell;
  // Set by the world thread (0 to 1) and read by the main thread without the world lock.
  std::atomic<Int> state{UNLOADED};
  Memc<Obj *> objects;
  File savedObjects;  // objects saved into the area while it had no live ones: a chunk file
  World *world = nullptr;

  Area();
  Area(const Area &) = delete;
  Area &operator=(const Area &) = delete;
  virtual ~Area();

  // The data, made empty through the world's factory when the area is loaded and has none.
  Data *data();
  Data *currentData() const { return data_; }

  // One chunk with the object's record, named by its type's id; false when it cannot be saved.
  Bool saveObj(Obj &obj);
  // Every object of the area that is not constant and may be saved, anew.
  Bool saveObjs();

  // From state 0 or 1: the objects of the data and the saved ones, actors and the path mesh.
  void loadObjs(Bool activate);
  // To state 0: objects saved and deleted, the data written back when it changed, then freed.
  void unload();

  // The prepare and shadow passes of the area's objects and content.
  void draw();
  void drawShadow();

 private:
  friend class World;
  Data *data_ = nullptr;

  void deleteObjects();
  void createActors();
  void deleteActors();
};

// A state wanted for the area of a cell (0 to 3, or 4: data read now).
struct AreaState {
  VecI2 cell;
  Int state = 0;
};

class World {
 public:
  using DataFactory = Area::Data *(*)(Area &area);
  // Plain data bound to the area's world.
  static Area::Data *DefaultData(Area &area);

  struct ObjType {
    const std::type_info *cls = nullptr;
    ObjContainer *container = nullptr;
  };
  // The world's "Settings" file.
  struct Settings {
    LinkedRef environment;  // into the "Environment" cache; may be none
    Flt areaSize = 32;
    Int heightmapRes = 65;
    Int pathRes = 32;

    Settings();

    // At least 2^-15.
    Settings &setAreaSize(Flt size);
    // The nearest power of two of the value within 1..129, plus one.
    Settings &setHeightmapRes(Int res);
    Settings &setPathRes(Int res);
    Settings &reset();

    // Version 0 or 1; on a failure the defaults and false.
    Bool load(File &f, const String &folder);
    // Writes folder + "/Settings" (making folder + "/Area"); a file not fully written is deleted.
    Bool save(const String &folder) const;
  };

  static constexpr Int MaxCoverage = 16384;  // cells a loaded rectangle may span

  UID id;
  String name;    // the path as given; empty while no world is open
  String folder;  // the path with a trailing separator
  Int mode = 0;   // 0 around a position, 1 every area, 2 a list of areas
  Bool centreSet = false;
  Bool frozen = false;  // area states stay until the next update
  Byte stamp = 0;
  Int toLoad = 0;
  Int radius = 0;
  Int activeR2 = 0, loadedR2 = 0, dataR2 = 0;
  Flt viewRange = 100;
  Vec2 lastPos;
  VecI2 centre;
  Memc<ObjType> objTypes;  // by the type's index in the project's object-type enum
  Memc<Obj *> newObjects;
  RectI wantedRect{0, 0, -1, -1};
  RectI loadedRect{0, 0, -1, -1};
  Memc<Area *> active;  // state 3
  Memc<Area *> waterAreas, shadowAreas, drawAreas;
  Memc<Area *> loaded;     // state 2
  Memc<Area *> dataOnly;   // state 1, under the lock
  Memc<Area *> loadQueue;  // for the world thread, under the lock
  DataFactory dataFactory;
  CellGrid grid;
  PathWorld pathWorld;
  Settings settings;
  Frustum *frustum = nullptr;  // the world's own view volume for the batched instances
  SyncLock lock;
  Thread thread;
  SyncEvent wake;
  // Whether the world thread reads the areas around the wanted ones ahead of need. Without it
  // every area is read on the main thread at the frame that needs it, so that a test driver's
  // frames meet the same areas whatever the machine's speed.
  Bool readAhead = true;

  World();
  World(const World &) = delete;
  World &operator=(const World &) = delete;
  // Stops the thread only: the program empties the world with del before its statics go.
  ~World();

  // Opens the world at the path; an empty path only clears.
  Bool init(const String &path);
  // As init, ending the program when the world cannot be opened.
  void load(const String &path);
  void load(const UID &id);
  void clear();
  // The world's end: the thread stopped, the world closed, every area and object gone, the type
  // table emptied and every block it kept for the next world given back. A later init starts
  // again.
  void del();
  Bool is() const { return name.is(); }

  // A new mode closes the world first.
  World &setMode(Int mode);
  World &setViewRange(Flt range);
  World &setObjType(ObjContainer &container, Int index, const std::type_info &cls);
  template <typename T> World &setObjType(ObjMap<T> &container, Int index) {
    return setObjType(container, index, typeid(T));
  }
  // Area states stay as they are until the next update.
  World &freeze() {
    frozen = true;
    return *this;
  }

  // The frame's step around the position (x, z).
  void update(Flt x, Flt z);
  // Mode 2: the areas of the list to their states; with exclusive every other area unloads.
  void setAreas(const MemPtr<AreaState> &list, Bool exclusive);

  // An area of the wanted rectangle in state 3, or null; no cell is made.
  Area *findActiveArea(const VecI2 &cell);
  // An area of the loaded rectangle that is not unloaded, or null; no cell is made.
  Area *findArea(const VecI2 &cell);
  // The active areas the renderer's current frustum touches.
  void getVisibleAreas(Memc<Area *> &list, Int flag);
  // The world's share of the render stage the renderer is in.
  void draw();

  // The area of the cell, made when missing.
  Area &area(const VecI2 &cell);
  // The cell holding a world position.
  VecI2 cellOf(const Vec &pos) const;
  VecI2 cellOf(Flt x, Flt z) const;
  // The cell's name in files and messages: "x, y".
  static String CellName(const VecI2 &cell);
  static Bool CellFromName(const String &name, VecI2 &cell);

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

  // Every object moved to the area of its position; those the world deletes go.
  void updateObjAreas();
  // The radius and squared distances from the view range and the area size.
  void updateRanges();
  // The streaming step around the centre (modes 0 and 1).
  void updateAreas();
  // The state an area is wanted in by the streaming.
  Int wantedState(const Area &area) const;
  // Moves the area towards the state (0 to 3, 4: data now); nothing while frozen.
  void setAreaState(Area &area, Int wanted);
  // The rectangles from the areas, the grid's table over the loaded one; a rectangle too large
  // ends the program.
  void checkCoverage();

  // Every area and its objects gone, the type table kept.
  void clearAreas();

 private:
  friend class Area;
  struct LockedCaches;

  static void CreateArea(_Cell &cell, const VecI2 &xy, void *user);
  static void DeleteArea(_Cell &cell);
  static Bool LoadQueued(Thread &thread);

  void loadQueued();
  // Reads the area's file into new data; none when the file does not open.
  void readAreaData(Area &area);
  void loadAreaData(Area &area);
  void unloadAreaObjs(Area &area);
  void listMove(Area &area, Int from, Int to);
  // A new object into its area, active or not, and into this update's new objects.
  void joinNew(Obj &obj, Area &area, Bool activate);
  Memc<Area *> *stateList(Int state);
  void lockCaches();
  void unlockCaches();
  void coverageExit(const RectI &rect);
  void registerAreaFiles();
  void shutThread();

  Memc<_Cache *> locked_caches_;
};

extern World TheWorld;
}  // namespace Ko::Game
