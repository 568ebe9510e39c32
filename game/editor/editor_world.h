#pragma once
// The editor's world under construction and the world editor's window. The world is a flat
// terrain of 8 by 8 areas of 16 units centred on the origin, each with its terrain mesh, a
// triangle-mesh part the editor's rays meet (collision group 31) and a path mesh, stored as the
// world "world/dynamic.world". The window switches into the build and decorate modes, places
// the two guest entrances, empties the world and keeps its building parts and objects in ".dat"
// files (the world-objects block of the save game).
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/heightmap.h"
#include "engine/math/vec_int.h"
#include "engine/world/path_mesh.h"
#include "engine/world/path_world.h"
#include "engine/world/world.h"
#include "game/editor/gui_editor.h"

namespace Ko {
class File;
}

// The collision group of the editor's terrain: the marker's ray meets only it.
inline constexpr Ko::Int EditorTerrainGroup = 31;
// The editor's file dialog of the world files.
inline constexpr Ko::Int WorldFileDialog = 1;

class EditorWorld {
 public:
  Ko::PathWorld pathWorld;
  Ko::PathSettings pathSettings;
  Ko::Memc<Ko::PathMesh *> pathMeshes;  // owned, one per built area
  // The areas' terrain mesh groups, owned here while the world's graphics link has no delete of
  // its own (the areas then only drop them).
  Ko::Memc<Ko::MeshGroup *> terrainGroups;
  // Every build appends its 64 requests: the list is never emptied.
  Ko::Memc<Ko::Game::AreaState> areaRequests;
  Ko::Game::World::Settings settings;
  Ko::Map<Ko::VecI2, Ko::Heightmap> heightmaps;  // kept between builds
  Ko::Int areasX = 8, areasZ = 8;
  Ko::UID terrainMaterial;

  EditorWorld();
  EditorWorld(const EditorWorld &) = delete;
  EditorWorld &operator=(const EditorWorld &) = delete;

  // Writes the settings of a new world into the folder, opens it in the game's world and gives
  // every area its terrain mesh, its group-31 part and its path mesh. A world that cannot be
  // opened ends the program.
  void create();
  // The path meshes, the path world and the terrain groups gone, the heightmaps and the requests
  // freed; after the world's areas have let go of the groups.
  void del();

 private:
  void freeTerrainGroups();
};
extern EditorWorld editorWorld;

// "world/dynamic.world", below the data path when there is one.
Ko::String editorWorldFolder();

// The world-objects block into the file through "<path>@new"; false, logged, and the old file
// kept when the block or the write fails.
Ko::Bool saveWorldFile(const Ko::String &path);
// The world-objects block from the file (package set first, then the disk). A file that does not
// open changes nothing; a block that fails part-way is reported and the world's block as it was
// just before is read back.
Ko::Bool loadWorldFile(const Ko::String &path);
// The block read from the open file; false, and the block as it was before, when it fails.
Ko::Bool loadWorldBlock(Ko::File &f);
// The floor tiles, walls, ceilings, pillars, doors and rooms emptied and every game object gone;
// the door and room counters stay.
void clearWorldObjects();

class GUI_EditorWorld : public GuiEditor {
 public:
  // Loaded, its buttons bound, on the desktop and hidden.
  void create();
  void open();

  void onCreate();
  void onBuild();
  void onDecorate();  // "decore" and "debris"
  void onPortals();
  void onSave();
  void onLoad();
  void onClear();
};
extern GUI_EditorWorld guiEditorWorld;

// The world files' dialog: the two callbacks above, unless filled already.
void installWorldFileDialog();
