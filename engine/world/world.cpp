#include "engine/world/world.h"

#include <cmath>

#include "engine/core/shared.h"
#include "engine/io/chunk_file.h"
#include "engine/io/enum_file.h"

namespace Ko::Game {
World TheWorld;

// Areas

Area::Area() { savedObjects.writeMem(1024); }

Area::~Area() {
  // Objects outlive no area: they leave it, and the world deletes them with their types.
  for (Int i = objects.count() - 1; i >= 0; --i) objects[i]->area = nullptr;
}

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

Bool Area::saveObjs() {
  savedObjects.writeMem(1024);
  for (Obj *obj : objects)
    if (!obj->constant && obj->canBeSaved() && !saveObj(*obj)) return false;
  return true;
}

// The world

World::Settings &World::Settings::setAreaSize(Flt size) {
  const Flt low = 1.0f / 32768;
  areaSize = size > low ? size : low;
  return *this;
}

World::World() {
  grid.user = this;
  grid.create = CreateArea;
  grid.dataDel = DeleteArea;
}

World::~World() { clearAreas(); }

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
  if (index >= objTypes.count()) objTypes.setNum(index + 1);
  objTypes[index].container = &container;
  objTypes[index].cls = &cls;
  return *this;
}

Area &World::area(const VecI2 &cell) { return *static_cast<Area *>(grid.get(cell).data); }

VecI2 World::cellOf(const Vec &p) const {
  return VecI2(Int(std::floor(p.x / settings.areaSize)), Int(std::floor(p.z / settings.areaSize)));
}

void World::clearAreas() {
  SyncLocker locker(lock);
  for (Int t = objTypes.count() - 1; t >= 0; --t)
    if (ObjContainer *c = objTypes[t].container)
      for (Int i = c->count() - 1; i >= 0; --i) c->remove((*c)[i]);
  newObjects.clear();
  active.clear();
  grid.del();
}

// Objects

Bool World::createObj(Area &a, Bool activate, const Object &record, const UID &id, Bool constant) {
  const Int index = ObjTypeEnum ? ObjTypeEnum->find(record.type) : -1;
  if (index < 0 || index >= objTypes.count() || !objTypes[index].container) return false;
  Obj *obj = objTypes[index].container->get(id);
  if (!obj) return false;
  obj->constant = constant;
  obj->typeIndexCache = index;
  obj->id = id;
  obj->create(record);
  obj->memoryAddressChanged();
  obj->setArea(a);
  if (activate)
    obj->activate();
  else
    obj->deactivate();
  newObjects.add(obj);
  return true;
}

Bool World::loadObj(Area &a, Bool activate, Int index, File &f) {
  if (index < 0 || index >= objTypes.count() || !objTypes[index].container) return false;
  ObjContainer &c = *objTypes[index].container;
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
  obj->memoryAddressChanged();
  obj->setArea(a);
  if (activate)
    obj->activate();
  else
    obj->deactivate();
  newObjects.add(obj);
  return true;
}

Bool World::moveObj(Area &to, Obj &obj, Int fromState) {
  if (to.state == Area::UNLOADED || to.state == Area::DATA) {
    if (obj.canBeSaved()) to.saveObj(obj);
    return false;
  }
  obj.setArea(to);
  if (to.state != fromState) {
    if (to.state == Area::ACTIVE)
      obj.activate();
    else
      obj.deactivate();
  }
  return true;
}

void World::deleteObj(Obj &obj) {
  for (Int i = newObjects.count() - 1; i >= 0; --i)
    if (newObjects[i] == &obj) newObjects.remove(i);
  if (ObjContainer *c = obj.container(); c && c->owns(obj))
    c->remove(obj);
  else
    obj.unsetArea();
}

void World::updateObj(Obj &obj) {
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
      if (i >= area.objects.count()) i = area.objects.count() - 1;
      if (i < 0) break;
      Obj &obj = *area.objects[i];
      if (obj.updateStamp != stamp) updateObj(obj);
    }
  }
}
}  // namespace Ko::Game
