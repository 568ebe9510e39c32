/*
 * Turns the records of an area into live objects and back, moves objects between areas and runs
 * the per-frame passes over them. Area::loadObjs builds objects through World::createObj and
 * World::loadObj, which take them from the container registered for their type; Area::unload
 * stores and deletes them again. An area's list and its state change as a pair, the list first,
 * while the world lock is held. updateObjAreas walks the containers, updateObjs the active areas,
 * and both allow objects to vanish during the walk.
 */
#include "engine/world/world.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/shared.h"
#include "engine/core/timer.h"
#include "engine/io/chunk_file.h"
#include "engine/io/enum_file.h"
#include "engine/io/filesystem.h"
#include "engine/world/area_data.h"

namespace Ko::Game {
World TheWorld;

// Areas

Area::Area() { savedObjects.writeMem(1024); }

Area::~Area() {
  // Objects outlive no area: they leave it, and the world deletes them with their types.
  for (Int i = objects.count() - 1; i >= 0; --i) objects[i]->area = nullptr;
  delete data_;
  data_ = nullptr;
}

Area::Data *Area::data() {
  if (!data_ && state != UNLOADED && world) data_ = world->dataFactory(*this);
  return data_;
}

// Appends one record after the earlier ones, so that moveObj can drop several objects in turn into
// an area that is not live. An object whose type has no valid id is passed over, and the result
// then tells just the state of the buffer.
Bool Area::saveObj(Obj &obj) {
  const Int index = obj.typeIndex();
  const UID type = ObjTypeEnum ? ObjTypeEnum->elmID(index) : UID();
  if (!type.valid()) return savedObjects.ok;
  savedObjects.pos(savedObjects.size());
  ChunkWriter writer;
  writer.create(savedObjects);
  File *chunk = writer.beginChunk(StringFromBytes(type.b, 16), 1);
  Bool ok = chunk && obj.save(*chunk);
  writer.endChunk();
  writer.del();
  return ok && savedObjects.ok;
}

// Restarting the buffer drops the records of the previous save. Constant objects are skipped
// because loadObjs makes them again from the area's records.
Bool Area::saveObjs() {
  savedObjects.writeMem(1024);
  for (Obj *obj : objects)
    if (!obj->constant && obj->canBeSaved() && !saveObj(*obj)) return false;
  return true;
}

void Area::deleteObjects() {
  for (Int i = objects.count() - 1; i >= 0; --i) {
    if (i >= objects.count()) continue;
    world->deleteObj(*objects[i]);
  }
  objects.clear();
}

void Area::loadObjs(Bool activate) {
  World &w = *world;
  const Int from = state;
  if (from != UNLOADED && from != DATA) return;
  if (from == UNLOADED) w.readAreaData(*this);

  if (data_)
    for (Int i = data_->objects.count() - 1; i >= 0; --i) {
      // On the first load both kinds of record become objects. Later loads take the constant ones
      // from here and the rest from savedObjects, so a record that is not constant is not made
      // twice once visited is 1.
      const Data::ObjRecord &r = data_->objects[i];
      const Bool constant = r.object.constant();
      if (r.object.placement == OBJ_PLACE_WORLD_OBJECT && (!visited || constant))
        w.createObj(*this, activate, r.object, r.id, constant);
    }

  // The objects saved into the area while it had none live.
  savedObjects.pos(0);
  ChunkReader reader;
  if (reader.read(savedObjects))
    for (;;) {
      // A record that fails to load leaves the following ones to be read.
      savedObjects.ok = true;
      File *chunk = reader();
      if (!chunk) break;
      Int index = -1;
      // Version 0 chunks are named by the type's name, version 1 chunks by its id, as saveObj
      // writes them. A type that is not found leaves index at -1, which loadObj refuses.
      if (reader.version() == 0) {
        if (ObjTypeEnum) index = ObjTypeEnum->find(reader.name());
      } else if (reader.version() == 1) {
        UID type;
        if (ObjTypeEnum && StringToBytes(reader.name(), type.b, 16)) index = ObjTypeEnum->find(type);
      } else {
        continue;
      }
      w.loadObj(*this, activate, index, *chunk);
    }
  savedObjects.writeMem(1024);

  const Int to = activate ? ACTIVE : INACTIVE;
  w.listMove(*this, from, to);
  state = to;

  if (data_) {
    data_->createActors();
    if (data_->pathMesh && !w.pathWorld.setAreaPath(data_->pathMesh, cell))
      WriteLogLine(String(u"Area ") + World::CellName(cell) + " is left without paths");
    data_->loaded();
    if (activate)
      data_->activated();
    else
      data_->deactivated();
  }
  visited = 1;
  Time.skipFrames(1);
}

void Area::unload() {
  World &w = *world;
  const Int from = state;
  if (from == UNLOADED) return;
  // In the DATA state the buffer already holds the records of objects that are not live; saveObjs
  // would wipe them.
  if (from == INACTIVE || from == ACTIVE) saveObjs();
  if (data_) {
    if (data_->pathMesh && data_->pathMesh->world == &w.pathWorld) w.pathWorld.detach(*data_->pathMesh);
    if (data_->changed()) {
      File mem;
      mem.writeMem(65536);
      if (data_->save(mem)) {
        const String areas = w.folder + "Area/";
        if (!FExistSystem(areas)) FCreateDirs(areas);
        mem.pos(0);
        if (!CopyToSafe(mem, areas + World::CellName(cell)))
          WriteLogLine(String(u"Area ") + World::CellName(cell) + " could not be written");
      }
    }
    delete data_;
    data_ = nullptr;
  }
  deleteObjects();
  objects.freeAll();
  w.listMove(*this, from, UNLOADED);
  state = UNLOADED;
}

// The world

World::World() : dataFactory(DefaultData) {
  grid.user = this;
  grid.create = CreateArea;
  grid.dataDel = DeleteArea;
  updateRanges();
}

// The containers of the objects and the draw hooks are statics of their own, which may already
// be gone when the world is destroyed: only del walks them.
World::~World() { shutThread(); }

void World::del() {
  // The thread stops first because it fills lists that are torn down below. clear does nothing
  // when no world is open, so clearAreas follows to remove areas and objects made without one.
  shutThread();
  clear();
  clearAreas();
  objTypes.clear();
  {
    SyncLocker locker(lock);
    for (Memc<Area *> *list : {&active, &loaded, &dataOnly, &loadQueue, &waterAreas, &shadowAreas, &drawAreas})
      list->freeAll();
    newObjects.freeAll();
    locked_caches_.freeAll();
    // The registered containers are the program's; the next world has them registered anew.
    objTypes.freeAll();
    name.free();
    folder.free();
  }
  if (frustum && WorldDrawServices.deleteFrustum) WorldDrawServices.deleteFrustum(frustum);
  frustum = nullptr;
}

Area::Data *World::DefaultData(Area &area) { return new Area::Data(*area.world); }

void World::CreateArea(_Cell &cell, const VecI2 &xy, void *user) {
  Area *a = new Area;
  a->cell = xy;
  a->world = static_cast<World *>(user);
  cell.data = a;
}

void World::DeleteArea(_Cell &cell) {
  delete static_cast<Area *>(cell.data);
  cell.data = nullptr;
}

World &World::setObjType(ObjContainer &container, Int index, const std::type_info &cls) {
  SyncLocker locker(lock);
  if (index < 0) return *this;
  // Indices may be registered in any order: index 5 on an empty table gives six entries, of which
  // 0 to 4 have no container until they are set. Hence the null tests where the table is used.
  if (index >= objTypes.count()) objTypes.setNum(index + 1);
  objTypes[index].container = &container;
  objTypes[index].cls = &cls;
  return *this;
}

Area &World::area(const VecI2 &cell) { return *static_cast<Area *>(grid.get(cell).data); }

namespace {
// floor(v), saturated far inside the range of Int so that cell arithmetic cannot overflow; NaN
// gives 0.
Int CellCoord(Flt v) {
  const Flt limit = Flt(1 << 30);
  const Flt f = std::floor(v);
  if (!(f == f)) return 0;
  return f < -limit ? -(1 << 30) : f > limit ? (1 << 30) : Int(f);
}
}  // namespace

VecI2 World::cellOf(Flt x, Flt z) const {
  // Rounding goes down, not towards zero, so cells keep equal width across the origin: with
  // areaSize 32, x = 40 gives cell 1 and x = -1 gives cell -1.
  return VecI2(CellCoord(x / settings.areaSize), CellCoord(z / settings.areaSize));
}
VecI2 World::cellOf(const Vec &p) const { return cellOf(p.x, p.z); }

String World::CellName(const VecI2 &cell) {
  String s;
  s += cell.x;
  s += u", ";
  s += cell.y;
  return s;
}

Bool World::CellFromName(const String &name, VecI2 &cell) {
  // Accepts what CellName writes, and beyond that just leading zeros and a minus before 0: "3, -2"
  // gives (3, -2), while "3,-2" is refused for its missing space. On failure cell is left alone.
  const Char *p = name();
  Long v[2];
  for (Int k = 0; k < 2; ++k) {
    if (k && (p[0] != ',' || p[1] != ' ')) return false;
    if (k) p += 2;
    Bool negative = *p == '-';
    if (negative) ++p;
    if (*p < '0' || *p > '9') return false;
    Long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      n = n * 10 + (*p - '0');
      if (n > 0x7FFFFFFFll) return false;
    }
    v[k] = negative ? -n : n;
  }
  if (*p) return false;
  cell = VecI2(Int(v[0]), Int(v[1]));
  return true;
}

void World::clearAreas() {
  SyncLocker locker(lock);
  for (Int t = objTypes.count() - 1; t >= 0; --t)
    if (ObjContainer *c = objTypes[t].container)
      for (Int i = c->count() - 1; i >= 0; --i) c->remove((*c)[i]);
  newObjects.clear();
  active.clear();
  loaded.clear();
  dataOnly.clear();
  loadQueue.clear();
  waterAreas.clear();
  shadowAreas.clear();
  drawAreas.clear();
  grid.setTable(nullptr);
  grid.del();
}

Memc<Area *> *World::stateList(Int state) {
  switch (state) {
    case Area::DATA: return &dataOnly;
    case Area::INACTIVE: return &loaded;
    case Area::ACTIVE: return &active;
    default: return nullptr;
  }
}

void World::listMove(Area &a, Int from, Int to) {
  if (from == to) return;
  if (Memc<Area *> *list = stateList(from))
    for (Int i = list->count() - 1; i >= 0; --i)
      if ((*list)[i] == &a) {
        list->remove(i);
        break;
      }
  if (Memc<Area *> *list = stateList(to)) list->add(&a);
}

// Objects

void World::joinNew(Obj &obj, Area &a, Bool activate) {
  obj.memoryAddressChanged();
  obj.setArea(a);
  if (activate)
    obj.activate();
  else
    obj.deactivate();
  // A non-empty newObjects makes the next World::update link the references of the live areas'
  // objects.
  newObjects.add(&obj);
}

Bool World::createObj(Area &a, Bool activate, const Object &record, const UID &id, Bool constant) {
  const Int index = ObjTypeEnum ? ObjTypeEnum->find(record.type) : -1;
  if (index < 0 || index >= objTypes.count() || !objTypes[index].container) return false;
  Obj *obj = objTypes[index].container->get(id);
  if (!obj) return false;
  obj->constant = constant;
  obj->typeIndexCache = index;
  obj->id = id;
  obj->create(record);
  joinNew(*obj, a, activate);
  return true;
}

Bool World::loadObj(Area &a, Bool activate, Int index, File &f) {
  if (index < 0 || index >= objTypes.count() || !objTypes[index].container) return false;
  ObjContainer &c = *objTypes[index].container;
  // The id is known only after the record is read, so the object is made under a placeholder key
  // and moved to its own key afterwards. A failed load removes it, which frees the placeholder for
  // the next one.
  const UID none;
  Obj *obj = c.get(none);
  if (!obj) return false;
  obj->constant = 0;
  obj->typeIndexCache = index;
  if (!obj->load(f)) {
    c.remove(*obj);
    return false;
  }
  c.rekey(none, obj->id);
  joinNew(*obj, a, activate);
  return true;
}

// An object entering an area that is not live becomes a record there if it may be saved, and false
// tells the caller that the live one has no place; in mode 1 the area is loaded instead.
Bool World::moveObj(Area &to, Obj &obj, Int fromState) {
  Int state = to.state;
  if (state == Area::UNLOADED || state == Area::DATA) {
    if (mode == 1 && obj.canBeSaved()) {
      // Every area of the world is live in this mode: the area comes in at once.
      {
        SyncLocker locker(lock);
        setAreaState(to, Area::ACTIVE);
      }
      checkCoverage();
      // setAreaState does nothing while the world is frozen, so the state is read back rather than
      // assumed.
      state = to.state;
    }
    if (state == Area::UNLOADED || state == Area::DATA) {
      if (mode != 1 && obj.canBeSaved()) to.saveObj(obj);
      return false;
    }
  }
  obj.setArea(to);
  if (state != fromState) {
    if (state == Area::ACTIVE)
      obj.activate();
    else
      obj.deactivate();
  }
  return true;
}

void World::deleteObj(Obj &obj) {
  // newObjects holds plain pointers and must not keep one to a deleted object.
  for (Int i = newObjects.count() - 1; i >= 0; --i)
    if (newObjects[i] == &obj) newObjects.remove(i);
  if (ObjContainer *c = obj.container(); c && c->owns(obj)) {
    // The id is what an update waiting on another object checks, and the container's slot keeps
    // it after the object is gone; stores of a destructor to its own object may be dropped.
    obj.id.zero();
    c->remove(obj);
  } else {
    obj.unsetArea();
  }
}

void World::updateObj(Obj &obj) {
  // Stamping before the recursion ends circles: if A relies on B and B on A, B finds A stamped
  // already and updates without going back.
  obj.updateStamp = stamp;
  Obj *first = obj.reliesOn();
  if (first && first != &obj && first->updateStamp != stamp && first->area && first->area->state == Area::ACTIVE) {
    const UID id = obj.id;
    updateObj(*first);
    if (obj.id != id) return;  // deleted or reused meanwhile
  }
  if (!obj.update()) deleteObj(obj);
}

void World::updateObjs() {
  for (Int a = 0; a < active.count(); ++a) {
    Area &area = *active[a];
    for (Int i = area.objects.count() - 1; i >= 0; --i) {
      // Updates may delete or move objects: at i = 9 with five left, the walk resumes at 4. An
      // object that has moved to another active area is not updated twice, thanks to its stamp.
      if (i >= area.objects.count()) i = area.objects.count() - 1;
      if (i < 0) break;
      Obj &obj = *area.objects[i];
      if (obj.updateStamp != stamp) updateObj(obj);
    }
  }
}

void World::updateObjAreas() {
  for (Int t = objTypes.count() - 1; t >= 0; --t) {
    ObjContainer *c = objTypes[t].container;
    if (!c) continue;
    for (Int i = c->count() - 1; i >= 0; --i) {
      if (i >= c->count()) {
        // The loop's decrement then lands on the last object: with i = 7 and four left, i becomes
        // 4 and then 3.
        i = c->count();
        continue;
      }
      Obj &obj = (*c)[i];
      if (!obj.updateArea()) deleteObj(obj);
    }
  }
}
}  // namespace Ko::Game
