#pragma once
// The editors of the scenario's economy: recipes, resources, shop objects, the language texts
// and the upgrade tree. Each edits its catalogue in place through a working copy (or, for the
// texts and upgrades, the selected entry itself).
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/memb.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/list.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"
#include "game/editor/gui_editor.h"
#include "game/base/lang_texts.h"
#include "game/content/list_elm.h"
#include "game/objects/object_base.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/upgrade.h"

namespace Ko {
class File;
}

class GUI_EditorRecipes : public GuiEditor {
 public:
  Ko::Memc<ListElm> recipeRows, ingredientRows, chooserRows;
  Ko::List<ListElm> recipeList, ingredientList, chooserList;
  Recipe copy;

  void create();
  void open();
  void refresh() override;
  void fillRecipes();
  void fillIngredients();
  // The catalogue's recipe of the copy's key becomes the copy; nothing without one.
  void commit();
  // Every control of the form that the designer changed into the copy (a new key renames the
  // recipe, its description going along; the effect's code goes into its script, the
  // description into the language texts), then the copy written back.
  void apply();
  void onSelect();
  // A control of the form changed: the form applied and shown again.
  void onField();
  void onRarity(Ko::Int index);  // "r1" .. "r5"
  void onSetPrice();
  void onPriceAll();
  void onOpenChooser();
  void onChooser();
  void onAddIngredient();
  void onRemoveIngredient();
  void onNew();
  void onAdd();
  void onRemove();
  void onDefault();
};
extern GUI_EditorRecipes guiEditorRecipes;

class GUI_EditorResources : public GuiEditor {
 public:
  BaseResources copy;
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  Ko::Image chart;         // the pixels, always in memory
  Ko::Image chartTexture;  // their device copy, made once a device is up
  Ko::Memx<Recipe> usingRecipes;
  Ko::List<Recipe> recipeList;

  void create();
  void open();
  void refresh() override;
  void fillResources();
  // The pixels written under a lock, then handed to the device copy when there is one.
  void drawChart();
  // What "chart" shows: the device copy, or the pixels without a device.
  Ko::Image &shownChart();
  // The chart painted with the right button, only while the window shows and the chart is under
  // the mouse.
  void update();
  void commit();
  // Every control of the form that the designer changed into the copy (a new key renames the
  // resource, its display name going along; the name is the language text of the key), then the
  // copy written back.
  void apply();
  void onSelect();
  void onAdd();
  void onRemove();
  void onDefault();
  void onChangeImage();
  // A control of the form changed: the form applied.
  void onField();
  void onSmooth();
  void onLevel();
  void onClear();
};
extern GUI_EditorResources guiEditorResources;

class GUI_EditorObjects : public GuiEditor {
 public:
  ObjectBase copy;
  Ko::Memc<ListElm> objectRows, traitRows;
  Ko::List<ListElm> objectList, traitList;

  void create();
  void open();
  void refresh() override;
  // Every definition of the copy's key becomes the copy.
  void commit();
  // Every control of the form into the copy (a new key renames the object's definitions), then
  // the copy written back.
  void apply();
  void fillObjects();
  void fillTraits();
  void onSelect();
  void onAddTrait();
  void onConfirmTrait();
  void onLockAll(Ko::Bool locked);
  void onDefault();
  void onUpdate();
};
extern GUI_EditorObjects guiEditorObjects;

class GUI_EditorTranslation : public GuiEditor {
 public:
  Ko::Memc<ListElm> rows;  // key in key, text in text
  Ko::List<ListElm> list;
  LangTexts compared;  // the other sheet's texts of the comparison
  Ko::String filter;

  void create();
  void open();
  void refresh() override;
  void rebuild();
  void onValue();
  void onSearch();
  void onCreate();
  void onSave();
  void onLoad(Ko::Bool overwrite);
  void onImport();
  void onExport();
  void onCompare();
  void onClean();
};
extern GUI_EditorTranslation guiEditorTranslation;

// 1: a key-like single word; 2: a plain text or empty; 3: a text with characters outside the
// printable ASCII range, tab and line feed aside (typographic quotes, dashes, carriage returns).
Ko::Int textType(const Ko::String &text);
// The name the designer typed, kept to the working folder: false for an empty name or one with
// a path separator, a drive colon, "..", or a control character.
Ko::Bool editorFileNameOk(const Ko::String &name);

class GUI_EditorUpgrades : public GuiEditor {
 public:
  Ko::CacheRef<Ko::Image> background;
  Ko::Flt zoom = 0.1f;  // screen units per cell
  Ko::Vec2 offset;      // in cells
  Upgrade *selected = nullptr;

  void create();
  void open();
  void refresh() override;
  // Zoom, pan, select and move, only while the view is under the mouse.
  void updateView();
  // The cell under a screen position.
  Ko::VecI2 cellAt(const Ko::Vec2 &screen) const;
  void zoomBy(Ko::Flt wheel);
  void selectAt(const Ko::VecI2 &cell);
  void moveSelectedTo(const Ko::VecI2 &cell);
  void onName();
  void onDesc();
  void onEffect();
  void onFlags();
  void onTexts();
  void onDefault();
  void onUpdate();
  // The ".upgrades" file of "nameS" ("upgrades" when empty); false when it does not write or read.
  Ko::Bool onSave();
  Ko::Bool onLoad();
};
extern GUI_EditorUpgrades guiEditorUpgrades;

// The upgrade catalogue as a ".upgrades" file holds it: a count, then each key and record in key
// order (the blocked flag is not stored).
Ko::Bool saveUpgradesFile(Ko::File &f, const Ko::Map<Ko::String, Upgrade> &upgrades);
// Read into a catalogue of its own and taken over only when every record reads whole: false,
// logged, the catalogue as it was, for a count the bytes cannot hold or any record that fails.
Ko::Bool loadUpgradesFile(Ko::File &f, Ko::Map<Ko::String, Upgrade> &upgrades);
