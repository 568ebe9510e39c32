#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/path.h"
#include "engine/core/uid.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/filesystem.h"
#include "game/base/end_states.h"
#include "game/base/lang_texts.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/base/game_session.h"
#include "game/base/text_keys.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

GUI_SaveLoad &Self(void *window) { return *static_cast<GUI_SaveLoad *>(window); }

void Rescan(GUI_SaveLoad &w) {
  saveList.clearSavesAndFiles();
  saveList.scanSaves();
  w.refresh();
}
}  // namespace

void GUI_SaveLoad::create() {
  // A list still in the controls of an earlier load leaves them first.
  list.clear();
  loadFile(AssetIds::Gui::SaveLoad);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  auto onClose = [](void *w) { Self(w).hide(); };
  get<Button>(u"close", GO_BUTTON).func(onClose, this);
  Window &frame = get<Window>(u"", GO_WINDOW);
  frame.buttons[2].func(onClose, this);
  frame.buttons[2].show();
  get<Button>(u"sl", GO_BUTTON).func([](void *w) { Self(w).onSaveLoad(); }, this);
  get<Button>(u"es", GO_BUTTON).func([](void *w) { Self(w).saveNew(); }, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { Self(w).onRemove(); }, this);
  get(u"title", GO_TEXT);
  get(u"es", GO_TEXT);
  get(u"es", GO_TEXTLINE);

  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(SaveLoadElement, name), sizeof(String), 0.85f, Lang(u"listbasic.altname"_tk)),
      // Wide enough for a whole date and time in the game's font.
      ListColumn(MEMBER_DATE_TIME, offsetof(SaveLoadElement, time), sizeof(DateTime), 0.6f, Lang(u"listbasic.date"_tk)),
  };
  list.create().setColumns(columns, 2, true);
  list.elmHeight(0.22f);
  list.cursorMode = 2;
  get(u"", GO_REGION).add(list);
}

void GUI_SaveLoad::open() { Rescan(*this); }

void GUI_SaveLoad::refresh() {
  Button &sl = get<Button>(u"sl", GO_BUTTON);
  Text &title = get<Text>(u"title", GO_TEXT);
  Text &esText = get<Text>(u"es", GO_TEXT);
  TextLine &esLine = get<TextLine>(u"es", GO_TEXTLINE);
  Button &esButton = get<Button>(u"es", GO_BUTTON);
  if (saveMode) {
    sl.setText(Lang(u"gui.SLesButton"_tk));
    title.set(Lang(u"gui.MainMenuSave"_tk));
    esText.show();
    esLine.show();
    esButton.show();
    esText.code(Lang(u"gui.SLesText"_tk));
    esLine.set(Lang(u"gui.SLesTextline"_tk), QUIET);
    esButton.setText(Lang(u"gui.SLesButton"_tk));
  } else {
    sl.setText(Lang(u"basic.loadGame"_tk));
    title.set(Lang(u"basic.loadGame"_tk));
    esText.hide();
    esLine.hide();
    esButton.hide();
  }
  list.sortBy(1, 1);
  list.setData(saveList.saves);
  get<Button>(u"remove", GO_BUTTON).setText(Lang(u"basic.remove"_tk));
  // The file leaves the close button blank; a blank button says nothing to a player.
  get<Button>(u"close", GO_BUTTON).setText(Lang(u"gui.close"_tk));
}

SaveLoadElement *GUI_SaveLoad::selected() {
  return const_cast<SaveLoadElement *>(list.visToData(list.cursor));
}

void GUI_SaveLoad::saveNew() {
  const String typed = get<TextLine>(u"es", GO_TEXTLINE).text;
  // The typed name stays one file of the save folder; one with nothing usable left takes a
  // random name, as an empty one does.
  String file = CleanFileName(typed);
  if (!file.is()) file = UID().randomize().toText();
  writeSaveFile(saveFolder() + file + u".sav", typed);
  Rescan(*this);
}

void GUI_SaveLoad::onSaveLoad() {
  SaveLoadElement *row = selected();
  if (saveMode) {
    if (row) {
      // Copies: the rescan of a later open replaces the rows.
      String path = row->path, name = row->name;
      writeSaveFile(path, name);
    } else {
      saveNew();
    }
    hide();
    return;
  }
  if (!row) return;
  if (row->version < OldestSaveVersion) {
    guiAlert.show(String(u"This save file is from old version and can't be loaded."), GUI_Alert::CLOSE_ONLY, false);
    return;
  }
  // A number no build of the game wrote: the rest of the file cannot be read either.
  if (row->version > SaveVersion) {
    guiAlert.show(String(u"This save file is from an unknown version and can't be loaded."), GUI_Alert::CLOSE_ONLY,
                  false);
    return;
  }
  // Only a save the game can read is asked for.
  saveList.loadRequested = 1;
  saveList.chosenSavePath = row->path;
  chosenStarter = &initializerLoad;
  hide();
  LoadTransitState.set(1.0f);
}

void GUI_SaveLoad::onRemove() {
  SaveLoadElement *row = selected();
  if (!row) return;
  FDelFile(row->path);
  Rescan(*this);
}
