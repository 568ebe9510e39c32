// Opening and clearing the world, its "Settings" file, the frame's update and the streaming of
// areas with the world thread that reads area files ahead of need.
#include <cmath>
#include <cstring>

#include "engine/core/cache.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/core/program.h"
#include "engine/core/shared.h"
#include "engine/core/timer.h"
#include "engine/io/filesystem.h"
#include "engine/io/pak_set.h"
#include "engine/math/area_link.h"
#include "engine/physics/physics.h"
#include "engine/world/area_data.h"
#include "engine/world/world.h"

namespace Ko::Game {
// Settings

World::Settings::Settings() : environment(AreaGraphicsServices.environments) {}

World::Settings &World::Settings::setAreaSize(Flt size) {
  const Flt low = 1.0f / 32768;
  // Written so that zero, negative sizes and NaN fall to the lower bound, since cellOf and
  // updateRanges divide by the size.
  areaSize = size > low ? size : low;
  return *this;
}

World::Settings &World::Settings::setHeightmapRes(Int res) {
  const Int v = res > 128 ? 129 : res < 2 ? 1 : res;
  // 65 gives 64 + 1, so the default maps to itself; 100 gives 128 + 1, and a value below 2 gives 1
  // + 1.
  heightmapRes = Int(NearestPow2(UInt(v))) + 1;
  return *this;
}

World::Settings &World::Settings::setPathRes(Int res) {
  pathRes = res < 1 ? 1 : res > 64 ? 64 : res;
  return *this;
}

World::Settings &World::Settings::reset() {
  environment.clear();
  areaSize = 32;
  heightmapRes = 65;
  pathRes = 32;
  return *this;
}

Bool World::Settings::load(File &f, const String &folder) {
  UInt version = 0;
  f.getUInt(version);
  // Read into locals first, so a short file or a size that is not finite cannot leave the settings
  // half filled; such failures end in reset.
  Flt size = 0;
  Int heightmap = 0, path = 0;
  if (f.ok && version <= 1 && f.get(&size, 4) && f.get(&heightmap, 4) && f.get(&path, 4) && std::isfinite(size)) {
    String env;
    if (version == 1) f.getStr32(env);
    if (f.ok) {
      setAreaSize(size).setHeightmapRes(heightmap).setPathRes(path);
      // A missing or damaged environment leaves the world to the renderer's defaults.
      _Cache *cache = AreaGraphicsServices.environments;
      environment.adopt(cache && env.length() ? cache->acquire(env(), folder(), true) : nullptr);
      if (cache && env.length() && !environment.is())
        WriteLogLine(String(u"The world's environment \"") + env + u"\" could not be read; the default look is used");
      return true;
    }
  }
  reset();
  return false;
}

Bool World::Settings::save(const String &folder) const {
  FCreateDirs(folder + "/Area");
  const String path = folder + "/Settings";
  File f;
  if (!f.write(path)) return false;
  f.putUInt(1);
  f.put(&areaSize, 4);
  f.put(&heightmapRes, 4);
  f.put(&pathRes, 4);
  const Char *env = environment.name(folder());
  f.putStr32(env ? String(env) : String());
  // A write may fail as late as the flush; the file is closed before a failed one is deleted.
  const Bool ok = f.ok && f.flush();
  f.del();
  if (!ok) FDelFile(path);
  return ok;
}

// Opening and clearing

Bool World::init(const String &path) {
  clear();
  // A world opened without reading ahead reads every area on the main thread, the same in every
  // run: a thread left from an earlier opening would read the ring ahead of need.
  if (!readAhead) shutThread();
  if (!path.is()) return true;
  SyncLocker locker(lock);
  if (!FExist(path)) {
    clear();
    return false;
  }
  if (!id.fromText24(path())) id.zero();
  // Once name is set, is() holds and clear really undoes the opening, which the failure below
  // relies on. That clear takes the lock this thread already holds, so the lock has to admit its
  // holder again.
  name = path;
  folder = path;
  if (!IsPathSeparator(folder.last())) folder += Char('\\');
  settings.reset();
  File f;
  if (!f.read(folder + "Settings") || !settings.load(f, folder)) {
    clear();
    return false;
  }
  // The area size may have changed with the settings, so the ranges and the path world are set up
  // after them; the thread starts last, when folder and settings are ready.
  updateRanges();
  if (!pathWorld.init(settings.areaSize)) Exit(u"Can't initialize PathWorld");
  if (readAhead && !thread.created()) thread.start(LoadQueued, this, 0, false, u"Ko.Game.World");
  return true;
}

void World::load(const String &path) {
  if (init(path)) return;
  String message(LangText(u"Can't load world \"", 21, u"Nie można wczytać świata \""));
  message += path;
  message += u"\".";
  Exit(message);
}

void World::load(const UID &world) { load(world.valid() ? world.toText() : String()); }

void World::clear() {
  if (!is()) return;
  {
    SyncLocker locker(lock);
    // Objects are first brought to the area of their position, so that unload finds them in the
    // right one.
    updateObjAreas();
    loadQueue.clear();
    // unload takes the area out of the list it is in, hence the walk from the end with a fresh
    // test of the count. folder must still be set here, since changed data is written below it.
    for (Memc<Area *> *list : {&active, &loaded, &dataOnly})
      for (Int i = list->count() - 1; i >= 0; --i) {
        if (i >= list->count()) continue;
        (*list)[i]->unload();
      }
    for (Int t = objTypes.count() - 1; t >= 0; --t)
      if (ObjContainer *c = objTypes[t].container)
        for (Int i = c->count() - 1; i >= 0; --i) deleteObj((*c)[i]);
    wantedRect = loadedRect = RectI(0, 0, -1, -1);
    active.clear();
    loaded.clear();
    dataOnly.clear();
    waterAreas.clear();
    shadowAreas.clear();
    drawAreas.clear();
    newObjects.clear();
    pathWorld.del();
    grid.setTable(nullptr);
    grid.del();
    settings.reset();
    id.zero();
    name.clear();
    folder.clear();
  }
  lastPos = Vec2();
  centre = VecI2();
  centreSet = false;
  Time.skipFrames(1);
}

World &World::setMode(Int m) {
  if (m != mode) {
    clear();
    mode = m;
  }
  return *this;
}

World &World::setViewRange(Flt range) {
  if (range != viewRange) {
    viewRange = range;
    updateRanges();
  }
  return *this;
}

void World::updateRanges() {
  const Int old = radius;
  // A radius past the coverage limit ends the program at the next step anyway; the cap keeps
  // the squares below from overflowing.
  Flt r = viewRange / settings.areaSize + 2.2f;
  if (!(r >= 0)) r = 0;
  if (r > Flt(MaxCoverage)) r = Flt(MaxCoverage);
  // With a range of 100 and areas of 32, 100 / 32 + 2.2 = 5.325 gives radius 5. The distances 5.5,
  // about 6.91 and about 7.91 are then squared and rounded to 30, 48 and 63.
  radius = Int(r);
  const Flt d = Flt(radius) + 0.5f;
  activeR2 = Int(d * d + 0.5f);
  const Dbl loaded_d = Dbl(d) + 1.414213562373095;
  loadedR2 = Int(loaded_d * loaded_d + 0.5);
  const Dbl data_d = Dbl(radius) + 1.5 + 1.414213562373095;
  dataR2 = Int(data_d * data_d + 0.5);
  if (mode == 0 && centreSet && radius != old) updateAreas();
}

Int World::wantedState(const Area &a) const {
  if (mode == 1) return Area::ACTIVE;
  if (mode != 0) return Area::UNLOADED;
  const Long dx = Long(a.cell.x) - centre.x, dz = Long(a.cell.y) - centre.y;
  // Measured in cells from the centre. With the limits 30, 48 and 63, offset (5, 2) gives 29 and
  // is active, (6, 3) gives 45 and is inactive, (7, 3) gives 58 and keeps data, and (8, 0) gives
  // 64 and is unloaded.
  const Long d = dx * dx + dz * dz;
  if (d <= activeR2) return Area::ACTIVE;
  if (d <= loadedR2) return Area::INACTIVE;
  if (d <= dataR2) return Area::DATA;
  return Area::UNLOADED;
}

// The frame

void World::update(Flt x, Flt z) {
  if (!is()) return;
  frozen = false;
  ++stamp;
  switch (mode) {
    case 0:
      // Once set, the centre waits for a move of more than one area size on either axis from
      // lastPos, so walking to and fro over a border does not load and unload. With size 32 and
      // lastPos at x = 31, x = 33 is another cell but changes nothing, while x = 64 does.
      if (centreSet && Max(std::fabs(x - lastPos.x), std::fabs(z - lastPos.y)) <= settings.areaSize) break;
      if (const VecI2 cell = cellOf(x, z); !centreSet || cell != centre) {
        lastPos = Vec2(x, z);
        centre = cell;
        centreSet = true;
        updateAreas();
      }
      break;
    case 1:
      if (!centreSet) {
        centreSet = true;
        // updateAreas walks existing cells in this mode, so a cell for each area file has to be
        // made before it.
        registerAreaFiles();
        updateAreas();
      }
      break;
    case 2: centreSet = true; break;
    default: break;
  }
  if (newObjects.count()) {
    // Older objects are linked again along with the new ones, as their references may point to
    // objects that have just arrived.
    for (Memc<Area *> *list : {&active, &loaded})
      for (Int a = list->count() - 1; a >= 0; --a) {
        Area &area = *(*list)[a];
        for (Int i = area.objects.count() - 1; i >= 0; --i) area.objects[i]->linkReferences();
      }
    newObjects.clear();
  }
  Physics.stopSimulation();
  // The simulation follows the game's speed: at double speed the characters walk twice as far
  // a frame, as the clock and the actions' timers run twice as fast; paused, nothing moves.
  Physics.startSimulation(Flt(Time.gameStep()));
  if (WorldDrawServices.advanceAnimationPhases) WorldDrawServices.advanceAnimationPhases(Flt(Time.step()));
  // Objects are brought to their areas before the updates because updateObjs reaches them through
  // the lists of the active areas. The path world comes last, after the objects' own changes.
  updateObjAreas();
  updateObjs();
  pathWorld.update();
}

// Streaming

namespace {
struct AreaList {
  Memc<Area *> areas;
  static void Add(_Cell &cell, void *user) {
    if (cell.data) static_cast<AreaList *>(user)->areas.add(static_cast<Area *>(cell.data));
  }
};
}  // namespace

void World::lockCaches() {
  // The kinds are reached by name: one not built yet is skipped, and the caches locked here
  // are the ones unlocked.
  static const Char8 *const kinds[] = {"Environment", "Object",   "Mesh",       "PhysBody",
                                       "Water Material", "Material", "ImageAtlas", "Image"};
  for (const Char8 *kind : kinds) {
    _Cache *found[16];
    const Int n = CachesOfKind(kind, found, 16);
    for (Int i = 0; i < n; ++i) {
      found[i]->lockRemoval();
      locked_caches_.add(found[i]);
    }
  }
}

void World::unlockCaches() {
  for (_Cache *c : locked_caches_) c->unlockRemoval();
  locked_caches_.clear();
}

void World::updateAreas() {
  if (mode == 2) return;
  // For radius 5 the inactive limit 48 reaches offsets up to 6 and the data limit 63 up to 7. This
  // rectangle therefore spans 6 each way for the main thread, and the ring below adds one more for
  // the world thread.
  const Int r = radius + 1;
  const RectI rect(centre - VecI2(r, r), centre + VecI2(r, r));
  // The loaded rectangle of this centre must fit before its cells are made.
  if (mode == 0) {
    RectI covered = rect;
    covered.extend(1);
    if (Long(covered.max.x) - covered.min.x >= MaxCoverage || Long(covered.max.y) - covered.min.y >= MaxCoverage)
      coverageExit(covered);
  }
  {
    SyncLocker locker(lock);
    toLoad = 0;
    AreaList areas;
    if (mode == 1)
      grid.walkAll(AreaList::Add, &areas);
    else
      grid.createRect(rect, AreaList::Add, &areas);
    for (Area *a : areas.areas) {
      const Int wanted = wantedState(*a);
      if ((wanted == Area::INACTIVE || wanted == Area::ACTIVE) && (a->state == Area::UNLOADED || a->state == Area::DATA))
        ++toLoad;
    }
    // Objects change areas before the areas change state, so that an object is stored or kept with
    // the area it now stands in.
    updateObjAreas();
    if (mode == 1) {
      for (Area *a : areas.areas) setAreaState(*a, Area::ACTIVE);
    } else {
      // Removal from the caches is held off while areas leave and enter in one step, so that
      // resources both sides use need not be dropped and read again.
      const Bool locking = toLoad > 0;
      if (locking) lockCaches();
      // Areas already listed come first: those the centre has left may lie outside rect and would
      // not be met by the walk after it. Meeting an area twice does no harm, as the second call
      // finds nothing left to change.
      for (Memc<Area *> *list : {&active, &loaded, &dataOnly})
        for (Int i = list->count() - 1; i >= 0; --i) {
          if (i >= list->count()) continue;
          Area &a = *(*list)[i];
          setAreaState(a, wantedState(a));
        }
      for (Area *a : areas.areas) setAreaState(*a, wantedState(*a));
      if (locking) unlockCaches();
    }
    loadQueue.clear();
    if (mode == 0 && thread.created()) {
      AreaList ring;
      RectI outer = rect;
      outer.extend(1);
      grid.createRect(outer, AreaList::Add, &ring);
      for (Area *a : ring.areas)
        if (a->state == Area::UNLOADED && wantedState(*a) == Area::DATA) loadQueue.add(a);
    }
    if (loadQueue.count()) wake.signal();
  }
  checkCoverage();
}

void World::setAreaState(Area &a, Int wanted) {
  if (frozen) return;
  const Int state = a.state;
  switch (wanted) {
    case Area::UNLOADED:
      if (state != Area::UNLOADED) a.unload();
      break;
    case Area::DATA:
      // From UNLOADED nothing happens here: reading ahead is the world thread's work, and
      // updateAreas and setAreas queue the area for it.
      if (state == Area::INACTIVE || state == Area::ACTIVE) unloadAreaObjs(a);
      break;
    case Area::INACTIVE:
      if (state == Area::UNLOADED || state == Area::DATA) {
        a.loadObjs(false);
      } else if (state == Area::ACTIVE) {
        for (Int i = a.objects.count() - 1; i >= 0; --i) a.objects[i]->deactivate();
        listMove(a, Area::ACTIVE, Area::INACTIVE);
        a.state = Area::INACTIVE;
        if (a.data_) a.data_->deactivated();
      }
      break;
    case Area::ACTIVE:
      if (state == Area::UNLOADED || state == Area::DATA) {
        a.loadObjs(true);
      } else if (state == Area::INACTIVE) {
        for (Int i = a.objects.count() - 1; i >= 0; --i) a.objects[i]->activate();
        listMove(a, Area::INACTIVE, Area::ACTIVE);
        a.state = Area::ACTIVE;
        if (a.data_) a.data_->activated();
      }
      break;
    case 4:
      if (state == Area::UNLOADED) loadAreaData(a);
      break;
    default: break;
  }
}

void World::readAreaData(Area &a) {
  File f;
  // An area without a file gets no data from here; it can still go through the states and hold
  // objects.
  if (!f.read(folder + "Area/" + CellName(a.cell))) return;
  Area::Data *data = dataFactory(a);
  if (!data) return;
  data->load(f);
  delete a.data_;
  a.data_ = data;
}

void World::loadAreaData(Area &a) {
  readAreaData(a);
  listMove(a, Area::UNLOADED, Area::DATA);
  a.state = Area::DATA;
}

// Drops the objects but keeps the data, so a return to a live state needs no file. The data is
// told and its actors go while the objects still exist, and saving has to come before deletion.
void World::unloadAreaObjs(Area &a) {
  const Int from = a.state;
  Area::Data *data = a.data_;
  if (data) {
    File scratch;
    data->beforeUnloadObjects(a, false, scratch);
    data->deleteActors();
  }
  a.saveObjs();
  if (data && data->pathMesh && data->pathMesh->world == &pathWorld) pathWorld.detach(*data->pathMesh);
  a.deleteObjects();
  listMove(a, from, Area::DATA);
  a.state = Area::DATA;
}

void World::setAreas(const MemPtr<AreaState> &list, Bool exclusive) {
  if (mode != 2) return;
  Bool locking = false;
  {
    SyncLocker locker(lock);
    toLoad = 0;
    Int unloads = 0;
    for (Int i = list.count() - 1; i >= 0; --i) {
      const Area &a = area(list[i].cell);
      const Int state = a.state, wanted = list[i].state;
      if (((wanted == Area::INACTIVE || wanted == Area::ACTIVE) && state <= Area::DATA) ||
          (wanted == 4 && state == Area::UNLOADED))
        ++toLoad;
      if ((wanted == Area::UNLOADED || wanted == Area::DATA) && state >= Area::INACTIVE) ++unloads;
    }
    if (exclusive || unloads > 0) {
      updateObjAreas();
      if (toLoad > 0) {
        lockCaches();
        locking = true;
      }
    }
    loadQueue.clear();
    for (Int i = 0; i < list.count(); ++i) {
      Area &a = area(list[i].cell);
      // keep marks the listed areas for the pass below, which clears the mark again for the next
      // call.
      if (exclusive) a.keep = 1;
      setAreaState(a, list[i].state);
      // State 1 is a request to read ahead: without the thread an unloaded area stays as it is
      // until it is wanted live, while 4 reads it here and now.
      if (list[i].state == Area::DATA && a.state == Area::UNLOADED && thread.created()) loadQueue.add(&a);
    }
    if (exclusive) {
      AreaList all;
      grid.walkAll(AreaList::Add, &all);
      for (Area *a : all.areas) {
        if (!a->keep) setAreaState(*a, Area::UNLOADED);
        a->keep = 0;
      }
    }
    if (loadQueue.count()) wake.signal();
  }
  if (locking) unlockCaches();
  checkCoverage();
}

void World::coverageExit(const RectI &r) {
  const Long w = Long(r.max.x) - r.min.x, h = Long(r.max.y) - r.min.y;
  String message(u"Loaded 'Game.Area' coverage exceeds allowed memory limits!\nLoaded Area coordinates:\n");
  message += u"Min: ";
  message += CellName(r.min);
  message += u", Max: ";
  message += CellName(r.max);
  message += u"\nWidth: ";
  message += w;
  message += u", Height: ";
  message += h;
  message += u"\nTotal Areas: ";
  message += w * h;
  Exit(message);
}

void World::checkCoverage() {
  RectI none(0, 0, -1, -1);
  switch (mode) {
    case 0:
      wantedRect = RectI(centre - VecI2(radius, radius), centre + VecI2(radius, radius));
      // Two cells of margin on each side take in the inactive areas and the read-ahead ring:
      // centre (0, 0) with radius 5 wants -5 to 5 and loads -7 to 7.
      loadedRect = wantedRect;
      loadedRect.extend(2);
      break;
    case 1: {
      RectI b;
      loadedRect = grid.bounds(b) ? b : none;
      wantedRect = loadedRect;
    } break;
    case 2: {
      AreaList all;
      grid.walkAll(AreaList::Add, &all);
      wantedRect = loadedRect = none;
      Bool anyActive = false, anyLoaded = false;
      for (const Area *a : all.areas) {
        const Int state = a->state;
        if (state == Area::UNLOADED) continue;
        const RectI cell(a->cell, a->cell);
        if (anyLoaded) loadedRect |= cell;
        else loadedRect = cell;
        anyLoaded = true;
        if (state == Area::ACTIVE) {
          if (anyActive) wantedRect |= cell;
          else wantedRect = cell;
          anyActive = true;
        }
      }
    } break;
    default: break;
  }
  if (loadedRect.valid() &&
      (Long(loadedRect.max.x) - loadedRect.min.x >= MaxCoverage || Long(loadedRect.max.y) - loadedRect.min.y >= MaxCoverage))
    coverageExit(loadedRect);
  // findArea and findActiveArea refuse cells outside these rectangles, so a change of states is
  // not complete until this has run.
  grid.setTable(loadedRect);
}

Area *World::findActiveArea(const VecI2 &cell) {
  if (!wantedRect.includes(cell)) return nullptr;
  _Cell *c = grid.find(cell);
  Area *a = c ? static_cast<Area *>(c->data) : nullptr;
  return a && a->state == Area::ACTIVE ? a : nullptr;
}

Area *World::findArea(const VecI2 &cell) {
  if (!loadedRect.includes(cell)) return nullptr;
  _Cell *c = grid.find(cell);
  Area *a = c ? static_cast<Area *>(c->data) : nullptr;
  return a && a->state != Area::UNLOADED ? a : nullptr;
}

void World::registerAreaFiles() {
  const String sub = folder + "Area";
  auto add = [this](const String &entry) {
    VecI2 cell;
    // Names that are no cell are passed over, and a cell met in several places is made once, since
    // area returns the existing one.
    if (CellFromName(entry, cell)) area(cell);
  };
  auto disk = [&](const String &dir) {
    for (FileFind find(dir); find();)
      if (find.kind == FILE_INFO_FILE) add(find.name);
  };
  if (!PathIsAbsolute(folder())) {
    {
      SyncLocker paks(Paks.lock());
      if (const PakSetFile *dir = Paks.find(sub)) {
        const Memc<PakSetFile> &table = Paks.table();
        for (Int i = 0; i < dir->childrenCount; ++i) {
          const PakSetFile &e = table[dir->firstChild + i];
          if (e.file && e.file->name) add(String(e.file->name));
        }
      }
    }
    if (DataPath.is()) disk(DataPath + sub);
  }
  disk(sub);
}

// The world thread

Bool World::LoadQueued(Thread &thread) {
  static_cast<World *>(thread.user)->loadQueued();
  return true;
}

void World::loadQueued() {
  wake.wait();
  lock.on();
  while (loadQueue.count()) {
    // The queue may change whenever the lock is handed over, so the count and the area's state are
    // tested anew on each round; the main thread may have loaded this area meanwhile.
    Area *a = loadQueue.last();
    loadQueue.removeLast();
    if (a->state == Area::UNLOADED) {
      readAreaData(*a);
      dataOnly.add(a);
      a->state = Area::DATA;
    }
    // The main thread enters between two areas when it waits.
    lock.handOver();
  }
  lock.off();
}

void World::shutThread() {
  if (!thread.created()) return;
  // The order matters: the request comes first, the emptied queue ends the reading after the
  // current area, and the signal wakes a thread that sleeps in wait. The lock is released before
  // kill because the thread needs it to finish its round.
  thread.requestStop();
  {
    SyncLocker locker(lock);
    loadQueue.clear();
  }
  wake.signal();
  thread.kill();
}
}  // namespace Ko::Game
