#pragma once
// The property windows of the world-map editor: one location, one marker, one road and one
// resource zone, each written straight into the map's record it was opened with. The map editor
// mode opens them on every left release with its selection (null closes them).
#include <memory>

#include "engine/core/memc.h"
#include "engine/gui/controls/color_picker.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"
#include "game/world/location.h"
#include "game/world/map/map_path.h"
#include "game/world/map/marker.h"
#include "game/world/map/zone.h"

// A map record's window opened on it (every top-level object shown, refreshed) or, for null,
// closed and its record forgotten.
template <typename Window, typename Record> void openMapObjectEditor(Window &window, Record *record) {
  window.item = record;
  if (!record) {
    window.hide();
    return;
  }
  window.show();
  window.refresh();
}

class GUI_EditorMapLocation : public GuiEditor {
 public:
  Location *location = nullptr;  // into the map's locations, whose elements keep their places
  Ko::Memc<MarketEntry> resources;
  Ko::List<MarketEntry> resourceList;
  Ko::Memc<ListElm> chooserRows, linkRows, influenceRows;
  Ko::List<ListElm> chooserList, linkList, influenceList;
  // The name and description the last refresh showed: a typed key changes what the language
  // texts give, but not what the form holds, until the next refresh.
  Ko::String shownNameText, shownDescText;

  void create();
  // With a location: the main window shown, the rewards listed, every control filled; null
  // hides the window.
  void open(Location *place);
  // Every control from the location, the "id" line through its own callback; nothing without one.
  void refresh() override;
  void refillInfluence();
  // "Random" with its picture, then every recipe of the catalogue in its order.
  void fillChooser();

  // Every control of the form into the location; the name and description lines write the
  // designer's own texts, "iconL" takes an icon's key.
  void apply();
  // A control whose change shows in the rest of the form: the form applied and shown again.
  void onField();
  // The designer's texts, or the language texts of the key while there are none.
  Ko::String shownName() const;
  Ko::String shownDesc() const;
  void onRandomName();
  void onNation(const Ko::Char *nation);
  void onChoose();
  void onChooserRow();
  void onSetRecipe();
  void onRandomRecipe();
  void onRewards();
  void onHome();
  void onClearLinks();
  void onAutoLinks();
  void onLinkTool();
};
extern GUI_EditorMapLocation guiEditorMapLocation;

// The marker and road windows' colour: the picker made with the name "Picker", shown by the
// "color" button, its colour written to the record and shown on the button.
class MapColorWindow : public GuiEditor {
 public:
  std::unique_ptr<Ko::ColorPicker> picker;
  // The picker made again on the desktop, hidden, calling back this window.
  void makePicker();
  // The picker freed (its text style holds a font).
  void release() { picker.reset(); }
  // The picker shown on the record's colour, without a callback.
  void showPicker(const Ko::Color &from);
  // The picker's linear colour as 32-bit colour, given to the "color" button.
  Ko::Color pickedColor();
  void showColor(const Ko::Color &c);
  virtual void onPicked() = 0;
};

class GUI_EditorMapMarker : public MapColorWindow {
 public:
  Marker *item = nullptr;

  void create();
  void refresh() override;
  void onText();
  void onSize();
  // "show" and "show2" keep show2 <= show by moving the other one along.
  void onShow();
  void onShow2();
  // The typed id text becomes the marker's image id.
  void onImageId();
  void onChangeImage();
  void onColorButton();
  void onPicked() override;
};
extern GUI_EditorMapMarker guiEditorMapMarker;

class GUI_EditorMapPath : public MapColorWindow {
 public:
  MapPath *item = nullptr;
  MapPath clipboard;
  Ko::Bool clipboardValid = false;

  void create();
  void refresh() override;
  // A typed key renames the road when it is free.
  void onKey();
  void onDensity();
  void onWidth();
  void onHidden();
  void onWater();
  void onCopy();
  // Density, colour, width, hidden and the zoom range from the clipboard; points, key, water
  // and kind stay, and the dots are not made again.
  void onPaste();
  void onColorButton();
  void onPicked() override;
};
extern GUI_EditorMapPath guiEditorMapPath;

class GUI_EditorMapZone : public GuiEditor {
 public:
  Zone *item = nullptr;

  void create();
  void refresh() override;
  void onRadius();
};
extern GUI_EditorMapZone guiEditorMapZone;

// The map editor mode's reach into these windows: each opened on its record (null closes it),
// once the editor's start has made it; the place the location window is open on (null: none);
// and whether the map window's "clouds" box is set (false before that window is made).
void showMarkerEditor(Marker *marker);
void showPathEditor(MapPath *road);
void showZoneEditor(Zone *zone);
void showLocationEditor(Location *place);
Location *openLocationInEditor();
Ko::Bool cloudsChecked();
