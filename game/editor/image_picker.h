#pragma once
// The shared icon chooser of the editor windows: the scenario's icon dictionary filtered by a
// search text, a preview, and "set", which writes the chosen entry into the one target of the
// last pick (an image, a name or an id), refreshes the calling window and hides the picker.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui_objs.h"
#include "game/editor/gui_editor.h"
#include "game/base/image_get.h"

// The button callback that hides every top-level object of the GuiObjs given as its user data.
void hideWindowCallback(void *objs);

// The image of the id, or none for the zero id. An id the packages lack gives none and a logged
// line instead of ending the program; `missing` tells the two apart.
Ko::CacheRef<Ko::Image> iconImageOfId(const Ko::UID &id, Ko::Bool &missing);

// The index of the editor's image-file dialog (any extension).
inline constexpr Ko::Int ImageFileDialog = 5;

class ImagePicker {
 public:
  Ko::GuiObjs objs;
  Ko::Memc<ImageGet> rows;  // copies of the entries that pass the search
  Ko::List<ImageGet> list;
  Ko::String search;
  GuiEditor *caller = nullptr;
  Ko::CacheRef<Ko::Image> *imageTarget = nullptr;
  Ko::String *nameTarget = nullptr;
  Ko::UID *idTarget = nullptr;

  // Loaded, bound, on the desktop and hidden.
  void create();
  void pickImage(Ko::CacheRef<Ko::Image> &target, GuiEditor *window);
  void pickName(Ko::String &target, GuiEditor *window);
  void pickId(Ko::UID &target, GuiEditor *window);
  // The dictionary's entries whose key holds the search text (any case), last key first.
  void rebuildList();
  void onSearch();
  void onPreview();
  void onSet();
  // The chosen image file loaded into the image cache for good; the dictionary stays.
  static void addImageFile(const Ko::String &path);
  void release();

 private:
  void show();
};
extern ImagePicker imagePicker;
