#pragma once
// The world-map editor's tool window: it chooses what the map editor mode's mouse does (layer,
// tool, the location kind and the resource to place), switches the mode's overlays and preview,
// and holds the map-wide commands, the background and the map files. Of the map it shows only the
// background; the property windows of the picked items are opened by the mode.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/text_style.h"
#include "engine/math/vec.h"
#include "game/editor/gui_editor.h"

namespace Ko {
class File;
}
class Location;
struct Marker;

// The index of the editor's map file dialog.
inline constexpr Ko::Int MapFileDialog = 0;

class GUI_EditorMap : public GuiEditor {
 public:
  Ko::Memc<ListElm> kindRows, resourceRows;
  Ko::List<ListElm> kindList, resourceList;
  Ko::CacheRef<Ko::TextStyle> listStyle;  // the lists' text style, when the packages hold it

  // Loaded, bound, the first tab chosen, both lists filled, on the desktop and hidden.
  void create();
  // Shown, the background lines filled from the map.
  void open();
  // The location kinds and the scenario's resources, each from its last entry to its first.
  void fillLists();

  // A tool button: the mode's tool, and only that button pressed.
  void chooseTool(Ko::Int tool);
  // The tab strip: the lists again, the mode's items forgotten, the layer of the tab.
  void onTab();
  // The kind list's row: the kind the mode places (none for a key the catalogue lacks).
  void onKind();
  // The resource list's row: the resource of new zones and of the zone filter.
  void onResource();
  // The overlays: each flips its own and turns the other off.
  void toggleRecipes();
  void toggleFurniture();
  void togglePreview();
  void onZoneFilter();

  // The switches over every place, from the last to the first.
  static void setRandomSets(Ko::Bool on);
  static void lockTowns();
  static void hideEverything();
  static void buildInfluenceRewards();
  // Every place's name and description into the language texts under "location." + key (and
  // + "Desc"); the language backups roll over once for the whole export.
  static void exportTranslation();

  // The background of the id typed in "bgUpdate", and the height from "bgSize". An id the
  // packages lack keeps the old background, is logged and marks the line; false then.
  Ko::Bool applyBackground();

  void newMap();
  void openLoad();
  // Every place's resources counted again, then the dialog in save mode.
  void openSave();
};
extern GUI_EditorMap guiEditorMap;

// The world map relinked and written, through "<path>@new", over the file; false, the old file
// kept and logged, when the write fails.
Ko::Bool saveMapFile(const Ko::String &path);
// The world map read from the file; false when it does not open or read. Only a whole read
// replaces the map (its places keep their addresses), which is then relinked; the map editor's
// items and property windows are emptied. A failed read leaves the map as it was, logged.
Ko::Bool loadMapFile(const Ko::String &path);
Ko::Bool loadMapFrom(Ko::File &f);
// The map editor's hovered and selected items and routes forgotten and its property windows
// emptied: the map they pointed into was replaced.
void forgetMapEditorItems();

// The map dialog's funcs, the lit places of the map editor mode, and the mode's show and hide of
// this window; filled hooks stay.
void installEditorMap();

// A new place of the map editor filled from the location kind of that key (none: left as it is).
void fillLocationFromKind(Location &place, const Ko::String &kind, const Ko::Vec2 &point);
// The map editor mode's draws at its pan and zoom: a place with the two overlays, a marker, the
// kind's icon under the mouse, and the preview (roads, places and markers as the game map draws them).
void drawEditorLocation(Location &place, Ko::Byte showA, Ko::Byte showB);
void drawEditorMarker(Marker &marker, Ko::Bool highlighted);
void drawLocationKindPicture(const Ko::String &kind, const Ko::Vec2 &centre, Ko::Flt half);
void drawEditorMapPreview();
