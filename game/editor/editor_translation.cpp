// The translation editor: the language texts listed under a filter and edited one at a time,
// cleaned of typographic characters, and moved to and from language files and spreadsheets.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/chars.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/filesystem.h"
#include "engine/io/xml_data.h"
#include "game/editor/economy_editors.h"
#include "game/base/lang_texts.h"

using namespace Ko;

GUI_EditorTranslation guiEditorTranslation;

namespace {
// T has to be the class whose this was passed to func in create, since the pointer comes back
// untyped.
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

// The typed name, or empty (logged) when it would leave the working folder.
String TypedName(GuiObjs &w, const Char *line) {
  const String name = w.get<TextLine>(line, GO_TEXTLINE).text;
  // An empty field is refused like a bad name, so callers need to test only for an empty result;
  // the refusal is already logged here.
  if (editorFileNameOk(name)) return name;
  WriteLogLine(String(u"Refused file name: \"") + name + u"\"");
  return String();
}
}  // namespace

// Sorts a text into three kinds: 1 for a non-empty text of word characters, hyphens and dots only,
// 2 when other printable ASCII, tabs or line feeds occur as well, 3 as soon as another character
// turns up. "item.name" gives 1, "Two words" gives 2 because of the space, and an empty text also
// gives 2.
Int textType(const String &text) {
  Bool plain = false;
  for (Int i = text.length() - 1; i >= 0; --i) {
    const Char c = text[i];
    if (CharKind(c) == CHAR_WORD || c == u'-' || c == u'.') continue;
    if ((c >= 32 && c <= 126) || c == u'\t' || c == u'\n') plain = true;
    else return 3;
  }
  return text.is() && !plain ? 1 : 2;
}

// Accepts a single path component only: separators, colons and control characters are refused, and
// so is "..", even inside a name such as "a..b".
Bool editorFileNameOk(const String &name) {
  if (!name.is() || TextPosI(name(), u"..") >= 0) return false;
  for (Int i = 0; i < name.length(); ++i) {
    const Char c = name[i];
    if (c == u'/' || c == u'\\' || c == u':' || c < 32) return false;
  }
  return true;
}

void GUI_EditorTranslation::create() {
  loadFile(AssetIds::Gui::EditorTranslation);
  const ListColumn columns[] = {ListColumn(MEMBER_STRING, offsetof(ListElm, key), sizeof(String), 0.45f, String(u"key")),
                                ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), -3, String(u"text"))};
  list.create().setColumns(columns, 2, false);
  get(u"l", GO_REGION).add(list);
  // A selection goes straight to refresh; nothing has to be saved first, because onValue stores an
  // edit as it happens.
  list.func([](void *w) { Self<GUI_EditorTranslation>(w).refresh(); }, this);
  Window &main = get<Window>(u"", GO_WINDOW);
  main.buttons[2].func([](void *w) { Self<GUI_EditorTranslation>(w).get(u"addtext", GO_WINDOW).hide(); }, this);
  main.buttons[2].show();
  for (const Char *name : {u"key", u"text_key", u"nameTxt", u"nameXML"}) get(name, GO_TEXTLINE);
  for (const Char *name : {u"size", u"type", u"lines"}) get(name, GO_TEXT);
  get(u"text_value", GO_TEXTBOX);
  get<TextBox>(u"value", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorTranslation>(w).onValue(); }, this);
  get<TextLine>(u"search", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorTranslation>(w).onSearch(); }, this);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { openEditorDialog(Self<GUI_EditorTranslation>(w).get(u"addtext", GO_WINDOW)); }, this);
  get<Button>(u"create_At", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onCreate(); }, this);
  get<Button>(u"saveToFile", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onSave(); }, this);
  get<Button>(u"loadFromFile", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onLoad(true); }, this);
  get<Button>(u"include", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onLoad(false); }, this);
  get<Button>(u"loadFromXML", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onImport(); }, this);
  get<Button>(u"saveToXml", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onExport(); }, this);
  get<Button>(u"comTwo", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onCompare(); }, this);
  get<Button>(u"rIC", GO_BUTTON).func([](void *w) { Self<GUI_EditorTranslation>(w).onClean(); }, this);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  rebuild();
  hide();
}

void GUI_EditorTranslation::open() {
  rebuild();
  get(u"", GO_WINDOW).show();
}

// The rows are copies, in the order of the map, of the entries whose key or text contains the
// filter. A change made in langTexts alone shows only after the next rebuild, which is why
// loading, importing and cleaning end with one.
void GUI_EditorTranslation::rebuild() {
  rows.clear();
  const Map<String, LangEntry> &texts = langTexts.map;
  for (Int i = 0; i < texts.count(); ++i) {
    const String &key = texts.key(i);
    const String &text = texts[i].text;
    if (filter.is() && TextPosI(key(), filter()) < 0 && TextPosI(text(), filter()) < 0) continue;
    ListElm &row = rows.New();
    row.key = key;
    row.text = text;
  }
  list.setData(rows);
}

void GUI_EditorTranslation::refresh() {
  const ListElm *row = list.visToData(list.cursor);
  if (!row) return;
  const String key = row->key, text = row->text;
  get<TextBox>(u"value", GO_TEXTBOX).set(text);
  get<TextLine>(u"key", GO_TEXTLINE).set(key);
  get<Text>(u"size", GO_TEXT).set(FormatInt(text.length()));
  get<Text>(u"type", GO_TEXT).set(FormatInt(textType(text)));
  // Counts the whole language map, not just the rows that pass the filter.
  get<Text>(u"lines", GO_TEXT).set(String(u"Lines: ") + langTexts.map.count());
}

void GUI_EditorTranslation::onValue() {
  // The list shows this window's own rows.
  ListElm *row = const_cast<ListElm *>(list.visToData(list.cursor));
  if (!row) return;
  const String &text = get<TextBox>(u"value", GO_TEXTBOX).text;
  // The map and the row are both updated, so the list needs no rebuild. The row stays listed even
  // when its new text no longer matches the filter.
  langTexts.set(row->key, text, false);
  row->text = text;
  refresh();
}

void GUI_EditorTranslation::onSearch() {
  filter = get<TextLine>(u"search", GO_TEXTLINE).text;
  rebuild();
}

void GUI_EditorTranslation::onCreate() {
  const String key = get<TextLine>(u"text_key", GO_TEXTLINE).text;
  if (!key.is()) return;
  langTexts.set(key, get<TextBox>(u"text_value", GO_TEXTBOX).text, false);
  get(u"addText", GO_WINDOW).hide();
}

void GUI_EditorTranslation::onSave() {
  const String name = TypedName(*this, u"nameTxt");
  if (!name.is()) return;
  // The saved file's own three generations roll over, oldest first.
  const String file = name + u".lang", b = name + u"_b.lang", b2 = name + u"_b2.lang", b3 = name + u"_b3.lang";
  // Each file moves away before the younger one takes its name, and a generation that does not
  // exist yet is skipped. With the name "pl", the content of the first save is in pl_b.lang after
  // the second save and in pl_b3.lang after the fourth.
  if (FExistSystem(b2)) FReplace(b2, b3);
  if (FExistSystem(b)) FReplace(b, b2);
  if (FExistSystem(file)) FReplace(file, b);
  if (!langTexts.save(file)) WriteLogLine(String(u"Language file not saved: ") + file);
}

void GUI_EditorTranslation::onLoad(Bool overwrite) {
  const String name = TypedName(*this, u"nameTxt");
  if (!name.is()) return;
  const String file = name + u".lang";
  // The "loadFromFile" button passes true and the "include" button false; the list is rebuilt even
  // when the read fails.
  const Bool read = overwrite ? LangTexts::loadInto(langTexts, file) : langTexts.loadMissing(file);
  if (!read) WriteLogLine(String(u"Language file not read: ") + file);
  rebuild();
}

void GUI_EditorTranslation::onImport() {
  const String name = TypedName(*this, u"nameXML");
  if (name.is()) LangTexts::importSpreadsheet(langTexts, name + u".xml");
  rebuild();
}

void GUI_EditorTranslation::onExport() {
  const String name = TypedName(*this, u"nameXML");
  if (name.is() && !langTexts.exportSpreadsheet(name + u".xml")) WriteLogLine(String(u"Spreadsheet not saved: ") + name);
  rebuild();
}

// Writes one row for each key of the current language: the key, its current text and the text from
// the imported spreadsheet. It walks the language map and not the rows, so the filter has no
// effect, and a key found only in the imported sheet gets no row.
void GUI_EditorTranslation::onCompare() {
  const String name = TypedName(*this, u"nameXML");
  if (!name.is()) return;
  LangTexts::importSpreadsheet(compared, name + u".xml");
  XmlData xml;
  XmlNode &table = Spreadsheet::table(xml);
  const Map<String, LangEntry> &texts = langTexts.map;
  for (Int i = 0; i < texts.count(); ++i) {
    XmlNode &row = Spreadsheet::addRow(table);
    Spreadsheet::addCell(row, texts.key(i));
    Spreadsheet::addCell(row, texts[i].text);
    const LangEntry *other = compared.map.find(texts.key(i));
    // A key without a counterpart still gets its third cell, left empty, so the rows keep the same
    // columns.
    Spreadsheet::addCell(row, other ? other->text : String());
  }
  if (!xml.save(u"missingKeys.xml", false, ENCODING_UTF8)) WriteLogLine(String(u"Comparison sheet not saved"));
}

// Puts ASCII characters in place of the no-break space, the right single quote and the en dash.
// One character replaces one, so the lengths stay the same. The entries are changed in the map
// itself, whatever the filter shows.
void GUI_EditorTranslation::onClean() {
  Map<String, LangEntry> &texts = langTexts.map;
  for (Int i = texts.count() - 1; i >= 0; --i) {
    String &text = texts[i].text;
    text.replaceChar(u'\u00A0', u' ');
    text.replaceChar(u'\u2019', u'\'');
    text.replaceChar(u'\u2013', u'-');
  }
  rebuild();
}
