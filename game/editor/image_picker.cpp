/*
 * Lets an editor window borrow one shared dialog to choose an icon from the scenario. A pick call
 * points one of three targets at the caller's variable, clears the other two and shows the window;
 * onSet later writes through the target that is set and refreshes the caller. The list shows
 * copies of the catalogue entries, rebuilt whenever the picker opens or the search changes. create
 * has to run before the first pick, since it loads and binds the controls.
 */
#include "game/editor/image_picker.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/editor/editor_frame.h"
#include "game/base/game_log.h"

using namespace Ko;

ImagePicker imagePicker;

void hideWindowCallback(void *objs) {
  if (objs) static_cast<GuiObjs *>(objs)->hide();
}

namespace {
ImagePicker &Self(void *picker) { return *static_cast<ImagePicker *>(picker); }
}  // namespace

CacheRef<Image> iconImageOfId(const UID &id, Bool &missing) {
  CacheRef<Image> ref;
  missing = false;
  if (!id.valid()) return ref;
  // The ref takes hold of the image before the acquired reference is given back, so the image is
  // not left without a holder in between.
  if (Image *image = Images.acquire(id)) {
    ref.set(image);
    Images.releaseRef(image);
  } else {
    missing = true;
    LogWarning(String(u"The image of the icon is missing: ") + id.toText());
  }
  return ref;
}

void ImagePicker::create() {
  release();
  objs.loadFile(AssetIds::Gui::ImagePicker);
  Window &frame = objs.get<Window>(u"s", GO_WINDOW);
  frame.buttons[2].func(hideWindowCallback, &objs);
  frame.buttons[2].show();
  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(ImageGet, name), sizeof(String), 0.4f, String(u"Name")),
  };
  list.create().setColumns(columns, 1, false);
  objs.get(u"il", GO_REGION).add(list);
  list.func([](void *p) { Self(p).onPreview(); }, this);
  objs.get(u"img", GO_IMAGE);
  objs.get<Button>(u"set", GO_BUTTON).func([](void *p) { Self(p).onSet(); }, this);
  objs.get<Button>(u"add", GO_BUTTON).func([](void *) { showEditorFileDialog(ImageFileDialog, false); }, this);
  objs.get<TextLine>(u"search", GO_TEXTLINE).func([](void *p) { Self(p).onSearch(); }, this);
  rebuildList();
  if (GUI.desktop) GUI.desktop->addObjs(objs);
  objs.hide();
}

void ImagePicker::show() {
  openEditorDialog(objs.get(u"s", GO_WINDOW));
  rebuildList();
}

void ImagePicker::pickImage(CacheRef<Image> &target, GuiEditor *window) {
  // Kept by address until the next pick, so the target must outlive the open picker.
  imageTarget = &target;
  nameTarget = nullptr;
  idTarget = nullptr;
  caller = window;
  show();
}

void ImagePicker::pickName(String &target, GuiEditor *window) {
  imageTarget = nullptr;
  nameTarget = &target;
  idTarget = nullptr;
  caller = window;
  show();
}

void ImagePicker::pickId(UID &target, GuiEditor *window) {
  imageTarget = nullptr;
  nameTarget = nullptr;
  idTarget = &target;
  caller = window;
  show();
}

void ImagePicker::rebuildList() {
  list.clearData(1);
  rows.clear();
  const ContentMap<ImageGet> &all = scenario.icons;
  for (Int i = all.count() - 1; i >= 0; --i)
    if (!search.is() || TextContains(all.key(i), search(), false, false)) {
      ImageGet &row = rows.New();
      row = all[i];
      row.name = all.key(i);  // "set" writes the catalogue key
    }
  list.setData(rows);
}

void ImagePicker::onSearch() {
  search = objs.get<TextLine>(u"search", GO_TEXTLINE).text;
  rebuildList();
}

void ImagePicker::onPreview() {
  const ImageGet *row = list.visToData(list.cursor);
  if (!row) return;
  Bool missing = false;
  CacheRef<Image> image = iconImageOfId(row->imageId, missing);
  // The mark is for the preview alone: onSet writes an empty image to an image target in the same
  // case.
  if (missing) image = AssetIds::Image::editor_missingMark;
  objs.get<GuiImage>(u"img", GO_IMAGE).setImage(image);
}

void ImagePicker::onSet() {
  if (const ImageGet *row = list.visToData(list.cursor)) {
    if (imageTarget) {
      Bool missing = false;
      CacheRef<Image> image = iconImageOfId(row->imageId, missing);
      *imageTarget = image;
    }
    if (nameTarget) *nameTarget = row->name;
    if (idTarget) *idTarget = row->imageId;
  }
  // Runs after the write, because a refresh such as GUI_EditorSocialGroups::refresh also commits
  // the working copy. With no row chosen nothing is written, yet the caller is refreshed and the
  // picker closes.
  if (caller) caller->refresh();
  objs.hide();
}

void ImagePicker::addImageFile(const String &path) {
  if (Image *image = Images.acquire(path(), nullptr, false)) {
    // This second reference is not given back here; it keeps the image cached once the acquired
    // one is released.
    Images.addRef(image);
    Images.releaseRef(image);
  } else {
    LogWarning(String(u"The image file could not be loaded: ") + path);
  }
}

void ImagePicker::release() {
  // The list reads its data from rows, so it lets go before they are freed.
  list.clear();
  rows.freeAll();
}
