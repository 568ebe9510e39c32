/*
 * Keeps one script of the scenario open for editing and searches the code of all of them. take
 * copies a stored entry into workingCopy and refresh shows that copy in the form. A change in the
 * form goes the other way: onField lets apply read the controls into the copy, and commit writes
 * it over the stored entry. Since take replaces the copy, the form has to be applied before
 * another script is taken up. Both lists show rows owned by this window, so a list is emptied
 * before its rows are cleared or freed.
 */
#include "game/editor/editor_scripts.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/script/script_runner.h"

using namespace Ko;

GUI_EditorScriptsText guiEditorScriptsText;

namespace {
// The callbacks receive the window untyped; create passes its own this, so the cast returns to
// exactly the type handed over.
GUI_EditorScriptsText &Self(void *window) { return *static_cast<GUI_EditorScriptsText *>(window); }
}  // namespace

Memc<Int> findInCode(const String &text, const String &pattern) {
  Memc<Int> at;
  // An empty pattern has length 0, so the offset could stand still and the loop not end.
  if (!pattern.is()) return at;
  const Int n = pattern.length();
  Int offset = 0;
  for (;;) {
    const Int i = TextPosI(text() + offset, pattern(), false, false);
    if (i < 0) break;
    // The index i counts from the offset, not from the start of the text. For "aa" in "aaaa" the
    // first pass stores 0 and moves the offset to 2, the second finds 0 again and stores 2, and at
    // offset 4 the loop stops.
    at.New() = offset + i;
    offset += i + n;
    if (offset >= text.length()) break;
  }
  return at;
}

void GUI_EditorScriptsText::create() {
  release();
  loadFile(AssetIds::Gui::EditorScriptsText);
  // The list reads each cell straight from the row by offset and size, so a member whose type
  // changes needs its column changed too.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.05f, String(u"Info")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), -3.0f, String(u"Name")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text2), sizeof(String), 0.05f, String(u"Name")),
  };
  scriptList.create().setColumns(columns, 3, false);
  get(u"", GO_REGION).add(scriptList);
  scriptList.func([](void *w) { Self(w).onSelect(); }, this);
  const ListColumn hitColumns[] = {
      ListColumn(MEMBER_INT, offsetof(SearchResult, position), sizeof(Int), 0.1f, String(u"Pos")),
      ListColumn(MEMBER_STRING, offsetof(SearchResult, key), sizeof(String), 0.5f, String(u"Script")),
  };
  hitList.create().setColumns(hitColumns, 2, false);
  get(u"lr", GO_REGION).add(hitList);
  hitList.func([](void *w) { Self(w).onHit(); }, this);

  get(u"s", GO_WINDOW);
  Window &dialog = get<Window>(u"newScript", GO_WINDOW);
  dialog.buttons[2].func([](void *w) { Self(w).get(u"newScript", GO_WINDOW).hide(); }, this);
  dialog.buttons[2].show();
  get(u"search", GO_WINDOW);
  get<Button>(u"new", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"newScript", GO_WINDOW)); }, this);
  get(u"nsk", GO_TEXTLINE);
  get(u"nsn", GO_TEXTLINE);
  get<Button>(u"nsCreate", GO_BUTTON).func([](void *w) { Self(w).onCreate(); }, this);
  for (const Char *line : {u"key", u"name"})
    get<TextLine>(line, GO_TEXTLINE).func([](void *w) { Self(w).onField(); }, this);
  get<TextBox>(u"code", GO_TEXTBOX).setWordWrap(false).func([](void *w) { Self(w).onField(); }, this);
  get(u"error", GO_TEXTBOX);
  get<CheckBox>(u"lock", GO_CHECKBOX).func([](void *w) { Self(w).onField(); }, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { Self(w).onRemove(); }, this);
  get<TextLine>(u"search", GO_TEXTLINE).func([](void *w) { Self(w).onFilter(); }, this);
  get<Button>(u"SearchInC", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"search", GO_WINDOW)); }, this);
  get<Button>(u"closeSiC", GO_BUTTON).func([](void *w) { Self(w).get(u"search", GO_WINDOW).hide(); }, this);
  get(u"searchC", GO_TEXTLINE);
  get<Button>(u"searchC", GO_BUTTON).func([](void *w) { Self(w).onSearchCode(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  rebuildList();
  hide();
}

void GUI_EditorScriptsText::open() {
  get(u"s", GO_WINDOW).show();
  rebuildList();
  checkCode();
}

void GUI_EditorScriptsText::refresh() {
  // QUIET keeps these sets from calling onField, which would apply a half-filled form to the copy
  // and come back here.
  get<TextLine>(u"name", GO_TEXTLINE).set(workingCopy.name, QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(workingCopy.key, QUIET);
  get<TextBox>(u"code", GO_TEXTBOX).set(String(workingCopy.source), QUIET);
  get<CheckBox>(u"lock", GO_CHECKBOX).set(workingCopy.locked, QUIET);
}

void GUI_EditorScriptsText::commit() {
  if (Script *stored = scenario.scripts.find(workingCopy.key)) *stored = workingCopy;
}

void GUI_EditorScriptsText::take(const String &key) {
  if (const Script *stored = scenario.scripts.find(key)) workingCopy = *stored;
}

void GUI_EditorScriptsText::rebuildList() {
  scriptList.clearData(1);
  scriptRows.clear();
  const ContentMap<Script> &all = scenario.scripts;
  for (Int i = all.count() - 1; i >= 0; --i)
    if (!nameFilter.is() || TextContains(all[i].name, nameFilter(), false, false))
      scriptRows.New().set(all[i].name, CacheRef<Image>(), all.key(i));
  scriptList.setData(scriptRows);
}

void GUI_EditorScriptsText::checkCode() {
  // Cleared first, so that empty code, which is not checked, shows no message from an earlier
  // check.
  workingCopy.error.clear();
  if (workingCopy.source.is()) scriptRunner.checkSyntax(workingCopy);
  get<TextBox>(u"error", GO_TEXTBOX).set(String(workingCopy.error), QUIET);
}

void GUI_EditorScriptsText::jumpToScript(const String &key) {
  // take overwrites the copy, so edits still in the form would be lost without this.
  apply();
  open();
  // In front of the window that jumped here.
  openEditorDialog(get(u"s", GO_WINDOW));
  take(key);
  refresh();
}

void GUI_EditorScriptsText::onSelect() {
  apply();
  // Looked up after apply: a changed key makes apply rebuild scriptRows, and a row fetched earlier
  // would no longer be valid.
  if (const ListElm *row = scriptList.visToData(scriptList.cursor)) take(row->key);
  refresh();
}

void GUI_EditorScriptsText::onHit() {
  apply();
  const SearchResult *hit = hitList.visToData(hitList.cursor);
  if (!hit) return;
  const Int position = hit->position;
  take(hit->key);
  refresh();
  TextBox &code = get<TextBox>(u"code", GO_TEXTBOX);
  // The code may have become shorter since the search: a position of 120 in a text of 80
  // characters puts the cursor at 80.
  code.setCursor(Min(Max(position, 0), code.text.length()));
  code.activate();
}

void GUI_EditorScriptsText::apply() {
  // A copy without a catalogue entry, such as one whose script was just removed, is written
  // nowhere.
  if (!scenario.scripts.find(workingCopy.key)) return;
  // The rename comes before commit, which finds the entry by the copy's key.
  if (renameWorkingCopy(scenario.scripts, workingCopy, get<TextLine>(u"key", GO_TEXTLINE).text)) rebuildList();
  workingCopy.name = get<TextLine>(u"name", GO_TEXTLINE).text;
  workingCopy.locked = get<CheckBox>(u"lock", GO_CHECKBOX).on != 0;
  const String8 code(get<TextBox>(u"code", GO_TEXTBOX).text);
  // The chunk no longer matches the code: the entry compiles its new code at its next run.
  if (!(code == workingCopy.source)) {
    workingCopy.compiled = false;
    workingCopy.source = code;
  }
  commit();
}

void GUI_EditorScriptsText::onField() {
  apply();
  refresh();
  checkCode();
}

void GUI_EditorScriptsText::onFilter() {
  nameFilter = get<TextLine>(u"search", GO_TEXTLINE).text;
  rebuildList();
}

void GUI_EditorScriptsText::onCreate() {
  commit();
  const String key = newRecordKey(get<TextLine>(u"nsk", GO_TEXTLINE).text);
  // A key that already exists returns its entry: the name is replaced and the code stays.
  Script &script = *scenario.scripts.getOrCreate(key);
  // The record repeats its map key, because apply and commit look the entry up by it.
  script.key = key;
  script.name = get<TextLine>(u"nsn", GO_TEXTLINE).text;
  rebuildList();
  get(u"newScript", GO_WINDOW).hide();
}

void GUI_EditorScriptsText::onRemove() {
  if (const ListElm *row = scriptList.visToData(scriptList.cursor)) {
    const String key = row->key;
    scenario.scripts.removeKey(key);
  }
  rebuildList();
  refresh();
}

void GUI_EditorScriptsText::onSearchCode() {
  hitList.clearData(1);
  hits.clear();
  codeSearch = get<TextLine>(u"searchC", GO_TEXTLINE).text;
  if (codeSearch.is()) {
    const ContentMap<Script> &all = scenario.scripts;
    for (Int i = all.count() - 1; i >= 0; --i) {
      // Converted as in refresh, so an index found here is also the cursor position in the code
      // box.
      const String code(all[i].source);
      for (Int at : findInCode(code, codeSearch)) {
        SearchResult &hit = hits.New();
        hit.key = all.key(i);
        hit.position = at;
      }
    }
  }
  hitList.setData(hits);
}

void GUI_EditorScriptsText::release() {
  scriptList.clear();
  hitList.clear();
  scriptRows.freeAll();
  hits.freeAll();
}
