#include "game/editor/editor_world.h"

#include "content/asset_ids.h"
#include "engine/core/exit.h"
#include "engine/core/memory.h"
#include "engine/core/path.h"
#include "engine/graphics/display.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_simplify.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/math/area_link.h"
#include "engine/physics/phys_mesh.h"
#include "engine/world/area_data.h"
#include "game/characters/portal.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_state.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/world_objects.h"
#include "game/base/game_log.h"

using namespace Ko;

EditorWorld editorWorld;
GUI_EditorWorld guiEditorWorld;

namespace {
constexpr Flt AreaSize = 16;
constexpr Int HeightmapResolution = 16;
// The area requests' state: the area present and active.
constexpr Int AreaPresent = Game::Area::ACTIVE;
// The terrain's mesh build: full detail, the texture scale, baked occlusion; kept in software so
// that the simplification, the physical part and the path meshes read its vertices.
constexpr Flt TerrainTexScale = 6.0f;
constexpr UInt TerrainBuild = HEIGHTMAP_OCCLUSION | HEIGHTMAP_SOFTWARE;
// Only positions and faces go to the physics and the path meshes.
constexpr MeshComponent ShapeComponents = MeshComponent(0x208001u);

SimplifyParams TerrainSimplify() {
  SimplifyParams p;
  p.intensity = 0.05f;
  p.maxError = 0;
  p.uvLimit = 1;
  p.colorLimit = 0.02f;
  p.materialLimit = 0.02f;
  p.skinLimit = 1;
  p.normalAngle = Pi;
  p.keepBorders = false;
  p.planeDistanceError = false;
  p.weldDistance = 1.0f / 32768;
  return p;
}

void SimplifyBase(MeshBase &base, const SimplifyParams &params) {
  MeshSimplifier s;
  s.add(base, 0);
  s.simplify(params);
  s.store(base, ShapeComponents);
}

// Allocated as the mesh group's own reader allocates its meshes, which its del gives back.
template <typename T> T *Made() { return new (Alloc(sizeof(T))) T(); }
template <typename T> void Destroy(T *p) {
  if (!p) return;
  p->~T();
  FreeRaw(p);
}

GUI_EditorWorld &Self(void *w) { return *static_cast<GUI_EditorWorld *>(w); }
}  // namespace

EditorWorld::EditorWorld() : terrainMaterial(AssetIds::Material::editor_terrain) {}

String editorWorldFolder() {
  const String sub(u"world/dynamic.world");
  if (!DataPath.is()) return sub;
  String base = DataPath;
  if (!IsPathSeparator(base.last())) base += Char('/');
  return base + sub;
}

void EditorWorld::freeTerrainGroups() {
  for (MeshGroup *g : terrainGroups) Destroy(g);
  terrainGroups.freeAll();
}

void EditorWorld::del() {
  freeTerrainGroups();
  for (PathMesh *m : pathMeshes) PathMesh::Delete(m);
  pathMeshes.freeAll();
  pathWorld.del();
  heightmaps.freeAll();
  areaRequests.freeAll();
}

void EditorWorld::create() {
  Game::World &world = Game::TheWorld;
  // 1. The settings of the new world.
  settings.reset();
  settings.setHeightmapRes(HeightmapResolution).setAreaSize(AreaSize).setPathRes(HeightmapResolution);
  // 2. A path world of its own, for the areas' size.
  for (PathMesh *m : pathMeshes) PathMesh::Delete(m);
  pathMeshes.clear();
  pathWorld.del();
  pathWorld.init(AreaSize);
  pathSettings.reset();
  pathSettings.setAreaSize(AreaSize);
  // 3. The streaming distance from the display's, the editor's environment, and a world that
  // holds exactly the areas it is given.
  world.setViewRange(D.viewActive.range);
  settings.environment.set(AssetIds::Environment::editor_world, nullptr);
  world.setMode(2);
  // 4. Written as a new world and opened; one that does not open ends the program.
  const String folder = editorWorldFolder();
  if (!settings.save(folder)) LogWarning(String(u"The editor world's settings could not be written to ") + folder);
  world.load(folder);
  // Opening closed the world first: the areas that held the last build's groups are gone.
  freeTerrainGroups();
  // 5.
  world.update(Flt(Cam.at.x), Flt(Cam.at.z));
  // 6. The areas -4..3 by -4..3, asked for on top of every earlier build's requests.
  const Int half = areasX / 2, halfZ = areasZ / 2;
  for (Int ax = 0; ax < areasX; ++ax)
    for (Int az = 0; az < areasZ; ++az) {
      Game::AreaState &r = areaRequests.New();
      r.cell = VecI2(ax - half, az - halfZ);
      r.state = AreaPresent;
    }
  world.setAreas(areaRequests, false);

  // 7. Each area's terrain: heightmap, mesh, physical part and actor.
  const SimplifyParams simplify = TerrainSimplify();
  CacheRef<Material> material(terrainMaterial);
  Mema<Byte> work;
  Mema<MeshBase> shapes;  // the physical parts' meshes, by area, for the path meshes
  shapes.setNum(areasX * areasZ);
  auto index = [&](const VecI2 &cell) {
    const Int ax = cell.x + half, az = cell.y + halfZ;
    return ax >= 0 && ax < areasX && az >= 0 && az < areasZ ? ax * areasZ + az : -1;
  };
  for (Int ax = 0; ax < areasX; ++ax)
    for (Int az = 0; az < areasZ; ++az) {
      const VecI2 cell(ax - half, az - halfZ);
      Heightmap *h = heightmaps.getOrCreate(cell);
      if (!h) Exit(u"heightmap is not created");
      auto at = [&](Int dx, Int dz) -> const Heightmap * { return heightmaps.find(VecI2(cell.x + dx, cell.y + dz)); };
      const HeightmapNeighbours near(at(-1, 0), at(1, 0), at(0, -1), at(0, 1), at(-1, -1), at(-1, 1), at(1, -1),
                                     at(1, 1));
      h->create(HeightmapResolution, 0, material.get(), true, near);
      Mesh *mesh = Made<Mesh>();
      h->buildMesh(*mesh, 0, TerrainTexScale, TerrainBuild, near, &work);
      mesh->scaleMove(Vec(AreaSize, AreaSize, AreaSize), Vec(Flt(cell.x) * AreaSize, 0, Flt(cell.y) * AreaSize));
      mesh->simplify(simplify);
      MeshBase &shape = shapes[ax * areasZ + az];
      shape.createFromLod(mesh->lod0, ShapeComponents, false, true);
      SimplifyBase(shape, simplify);
      mesh->setRender(0);
      mesh->setBox(false);
      PhysPart part;
      part.createMesh(shape);

      Game::Area *area = world.findArea(cell);
      if (area && area->state >= Game::Area::INACTIVE) {
        if (Game::Area::Data *data = area->data()) {
          if (!data->mesh) {
            const AreaGraphicsLink &g = AreaGraphicsServices;
            if (g.newMeshGroup && g.deleteMeshGroup) {
              data->mesh = g.newMeshGroup();
            } else {
              data->mesh = Made<MeshGroup>();
              terrainGroups.add(data->mesh);
            }
          }
          data->mesh->meshes.add(mesh);
          mesh = nullptr;
          data->body.parts.New() = part;
          data->body.setBox();
          data->bodyActor.del();
          data->bodyActor.create(part, 0, Vec(1, 1, 1));
          if (data->bodyActor.is()) data->bodyActor.group(EditorTerrainGroup);
        }
      }
      Destroy(mesh);
    }

  // 8. Each area's path mesh from the terrain of its 3 by 3 neighbourhood.
  for (Int ax = 0; ax < areasX; ++ax)
    for (Int az = 0; az < areasZ; ++az) {
      const VecI2 cell(ax - half, az - halfZ);
      const MeshBase *around[9];
      Int n = 0;
      for (Int dx = -1; dx <= 1; ++dx)
        for (Int dz = -1; dz <= 1; ++dz) {
          const Int i = index(VecI2(cell.x + dx, cell.y + dz));
          if (i >= 0) around[n++] = &shapes[i];
        }
      MeshBase merged;
      MeshBase::merge(merged, around, n, ShapeComponents, false);
      PathMesh *path = PathMesh::New();
      if (!path->create(merged, cell, pathSettings))
        LogWarning(String(u"The editor world's path mesh of area ") + Game::World::CellName(cell) + u" was not built");
      pathWorld.setAreaPath(path, cell);
      pathMeshes.add(path);
    }
}

// World files ------------------------------------------------------------------------------------

Bool saveWorldFile(const String &path) {
  File f;
  f.writeMem(65536);
  Bool ok = saveWorldObjects(f) && f.ok;
  f.pos(0);
  if (ok) ok = CopyToSafe(f, path);
  if (!ok) LogWarning(String(u"The world file could not be saved: ") + path);
  return ok;
}

Bool loadWorldBlock(File &f) {
  // The block as it stands, to go back to when the file does not read to its end.
  File before;
  before.writeMem(65536);
  const Bool kept = saveWorldObjects(before) && before.ok;
  if (loadWorldObjects(f)) return true;
  if (kept) {
    before.pos(0);
    loadWorldObjects(before);
  }
  return false;
}

Bool loadWorldFile(const String &path) {
  File f;
  if (!path.is() || !f.read(path)) {
    LogWarning(String(u"The world file could not be opened: ") + path);
    return false;
  }
  if (loadWorldBlock(f)) return true;
  LogWarning(String(u"The world file could not be read, the world is as it was: ") + path);
  return false;
}

void clearWorldObjects() {
  const WorldObjectRows &r = worldObjectRows;
  for (const SaveCellMapRow *row : {&r.floorTiles, &r.walls, &r.ceilings, &r.pillars})
    if (row->clear) row->clear();
  for (const SaveIdMapRow *row : {&r.doors, &r.rooms})
    if (row->clear) row->clear();
  if (r.furniture.resize) r.furniture.resize(0);
}

// The window ---------------------------------------------------------------------------------------

void GUI_EditorWorld::create() {
  del();
  loadFile(AssetIds::Gui::EditorWorld);
  get(u"", GO_WINDOW);
  get<Button>(u"create", GO_BUTTON).func([](void *w) { Self(w).onCreate(); }, this);
  get<Button>(u"build", GO_BUTTON).func([](void *w) { Self(w).onBuild(); }, this);
  get<Button>(u"decore", GO_BUTTON).func([](void *w) { Self(w).onDecorate(); }, this);
  get<Button>(u"debris", GO_BUTTON).func([](void *w) { Self(w).onDecorate(); }, this);
  get<Button>(u"portals", GO_BUTTON).func([](void *w) { Self(w).onPortals(); }, this);
  get<Button>(u"save", GO_BUTTON).func([](void *w) { Self(w).onSave(); }, this);
  get<Button>(u"load", GO_BUTTON).func([](void *w) { Self(w).onLoad(); }, this);
  get<Button>(u"clear", GO_BUTTON).func([](void *w) { Self(w).onClear(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_EditorWorld::open() { get(u"", GO_WINDOW).show(); }

void GUI_EditorWorld::onCreate() { editorWorld.create(); }

void GUI_EditorWorld::onBuild() {
  modeBuild.freeBuild = true;
  setMode(ModeId::Build);
}

// The decorate mode's free flag is also the override under which every object may be moved.
void GUI_EditorWorld::onDecorate() {
  modeDecorate.freeDecorate = true;
  setMode(ModeId::Decorate);
}

void GUI_EditorWorld::onPortals() { addEditorEntrances(); }

void GUI_EditorWorld::onSave() { showEditorFileDialog(WorldFileDialog, true); }

void GUI_EditorWorld::onLoad() { showEditorFileDialog(WorldFileDialog, false); }

void GUI_EditorWorld::onClear() { clearWorldObjects(); }

void installWorldFileDialog() {
  EditorFileDialog &d = editorState.fileDialogs[WorldFileDialog];
  if (!d.onLoad) d.onLoad = [](const String &path) { loadWorldFile(path); };
  if (!d.onSave) d.onSave = [](const String &path) { saveWorldFile(path); };
}
