/*
 * Keeps the game's texts in one map under keys of the form "group.name" and moves them to and from
 * text data files and an XML workbook. Reading merges into the map and does not clear it first: a
 * plain load overwrites texts, a load of missing ones only fills gaps. The workbook carries one
 * row per text, key in the first cell and text in the second, and export and import both depend on
 * that order.
 */
#include "game/base/lang_texts.h"

#include "engine/core/text.h"
#include "engine/io/filesystem.h"
#include "engine/io/text_data.h"
#include "engine/io/xml_data.h"

using namespace Ko;

LangTexts langTexts;

namespace {
// Newest first; LangTexts::set shifts each one place down the list.
const Char *const BackupNames[] = {u"textes_backup.lang", u"textes_backup2.lang", u"textes_backup3.lang",
                                   u"textes_backup4.lang", u"textes_backup5.lang"};

// A node's data is a list of pieces, joined here with single spaces. A null node gives an empty
// string.
String JoinWords(const XmlNode *node) {
  String out;
  if (!node) return out;
  for (Int i = 0; i < node->data.count(); ++i) {
    if (i) out += u' ';
    out += node->data[i];
  }
  return out;
}

// Overwrites a parameter that is already there, so values coming from the template are not
// doubled.
void SetParam(XmlNode &node, const Char *name, const Char *value) {
  for (XmlParam &p : node.params)
    if (Equal(p.name, name)) {
      p.value = value;
      return;
    }
  node.params.New() = XmlParam(name, value);
}

}  // namespace

// The returned node belongs to xml, which must outlive its use.
XmlNode &Spreadsheet::table(XmlData &xml) {
  xml.load(u"tamplate.xml");  // without it the workbook is made from nothing
  XmlNode &sheet = xml.getNode(u"Workbook").getNode(u"ss:Worksheet");
  SetParam(sheet, u"ss:Name", u"Arkusz1");
  XmlNode &table = sheet.getNode(u"Table");
  SetParam(table, u"ss:StyleID", u"ta1");
  XmlNode &column = table.getNode(u"Column");
  SetParam(column, u"ss:Width", u"64.0");
  SetParam(column, u"ss:Span", u"2");
  return table;
}

XmlNode &Spreadsheet::addRow(XmlNode &table) {
  XmlNode &row = table.nodes.New();
  row.name = u"Row";
  SetParam(row, u"ss:Height", u"12.8");
  return row;
}

void Spreadsheet::addCell(XmlNode &row, const String &text) {
  XmlNode &cell = row.nodes.New();
  cell.name = u"Cell";
  SetParam(cell, u"ss:StyleID", u"ca1");
  XmlNode &data = cell.nodes.New();
  data.name = u"Data";
  SetParam(data, u"ss:Type", u"String");
  // An empty text leaves the Data node without content, which cellText reads back as an empty
  // string.
  if (text.is()) data.data.New() = text;
}

String Spreadsheet::cellText(const XmlNode *cell) { return JoinWords(cell ? cell->findNode(u"Data") : nullptr); }

String LangTexts::get(const String &key, Bool missingMarker) const {
  if (const LangEntry *e = map.find(key)) return e->text;
  return missingMarker ? String(u"ms@") + key : String();
}

String LangTexts::getWithName(const String &name, const String &key) const {
  return TextReplace(get(key, false), u"#name1", name());
}

String LangTexts::getWithNames(const Memc<String> &names, const String &key) const {
  String text = get(key, false);
  // Placeholders count from 1: names[0] replaces "#name1", names[1] "#name2".
  for (Int i = 0; i < names.count(); ++i) text = TextReplace(text, (String(u"#name") + (i + 1))(), names[i]());
  return text;
}

void LangTexts::set(const String &key, const String &text, Bool backup) {
  map(key)->text = text;
  if (!backup) return;
  // Runs from the oldest pair to the newest, so each file has moved on before its name is taken:
  // backup4 replaces backup5 first, and backup replaces backup2 last. That frees the first name
  // for the save below, which already contains the new text.
  for (Int i = 3; i >= 0; --i)
    if (FExistSystem(BackupNames[i])) FReplace(BackupNames[i], BackupNames[i + 1]);
  save(BackupNames[0]);
}

// Only two levels are read: each child of a group becomes one entry. When missingOnly is false, a
// key that occurs twice keeps its last text.
void LangTexts::read(const TextData &data, Bool missingOnly) {
  for (const TextNode &group : data.nodes)
    for (const TextNode &child : group.nodes) {
      String key = group.name + u"." + child.name;
      if (missingOnly && has(key)) continue;
      map(key)->text = child.value;
    }
}

// Reverses read by splitting the key at its dot: "menu.start" has the dot at 4, giving the group
// "menu" and the 10 - 4 - 1 = 5 characters of "start". Whatever data held before is cleared.
void LangTexts::write(TextData &data) const {
  data.clear();
  for (Int i = 0; i < map.count(); ++i) {
    const String &key = map.key(i);
    Int dot = TextPosI(key(), u'.');
    String group = dot < 0 ? key : Substring(key, 0, dot);
    String child = dot < 0 ? String() : Substring(key, dot + 1, key.length() - dot - 1);
    data.getNode(group).nodes.New() = TextNode(child, map[i].text);
  }
}

Bool LangTexts::load(const UID &id) {
  TextData data;
  // The file is parsed in full before the map is touched, so a failed load leaves the texts as
  // they were.
  if (!data.load(id)) return false;
  read(data, false);
  return true;
}

Bool LangTexts::loadMissing(const String &file) {
  TextData data;
  if (!data.load(file)) return false;
  read(data, true);
  return true;
}

Bool LangTexts::loadInto(LangTexts &texts, const String &file) {
  TextData data;
  if (!data.load(file)) return false;
  texts.read(data, false);
  return true;
}

Bool LangTexts::save(const String &file) const {
  TextData data;
  write(data);
  return data.save(file, ENCODING_UTF8);
}

Bool LangTexts::exportSpreadsheet(const String &file) const {
  XmlData xml;
  XmlNode &table = Spreadsheet::table(xml);
  for (Int i = 0; i < map.count(); ++i) {
    XmlNode &row = Spreadsheet::addRow(table);
    Spreadsheet::addCell(row, map.key(i));
    Spreadsheet::addCell(row, map[i].text);
  }
  return xml.save(file, false, ENCODING_UTF8);
}

void LangTexts::importSpreadsheet(LangTexts &texts, const String &file) {
  XmlData xml;
  // A workbook that cannot be loaded changes nothing.
  if (xml.load(file)) importSpreadsheet(texts, xml);
}

void LangTexts::importSpreadsheet(LangTexts &texts, const XmlData &xml) {
  const XmlNode *workbook = xml.findNode(u"Workbook");
  const XmlNode *sheet = workbook ? workbook->findNode(u"ss:Worksheet") : nullptr;
  const XmlNode *table = sheet ? sheet->findNode(u"Table") : nullptr;
  // If any level of the workbook is absent, the texts stay as they are.
  if (!table) return;
  for (const XmlNode &row : table->nodes) {
    // The table also holds other nodes, such as the Column that Spreadsheet::table adds.
    if (!Equal(row.name, u"Row")) continue;
    const XmlNode *key_cell = row.findNode(u"Cell", 0);
    const XmlNode *text_cell = row.findNode(u"Cell", 1);
    if (!text_cell) continue;
    String key = Spreadsheet::cellText(key_cell);
    // Spaces around a key in the sheet would otherwise make it a different key.
    key.trim();
    String text = Spreadsheet::cellText(text_cell);
    // A row without a key names nothing to translate.
    if (!key.is() || !text.is() || Equal(text, u" ")) continue;
    // Blank texts were skipped above, so an untranslated row keeps the text already there; an
    // unknown key is added.
    texts.map(key)->text = text;
  }
}
