// The map editor's item windows point at the map's records; a fixture that clears the map lets
// go of them first.
#pragma once

#include "game/editor/editor_map_items.h"

inline void ReleaseMapItemWindows() {
  guiEditorMapLocation.location = nullptr;
  guiEditorMapMarker.item = nullptr;
  guiEditorMapPath.item = nullptr;
  guiEditorMapZone.item = nullptr;
  guiEditorMapMarker.release();
  guiEditorMapPath.release();
}
