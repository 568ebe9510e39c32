#include "game/editor/dialogue_sheet.h"

#include "engine/core/memc.h"
#include "engine/core/text.h"
#include "engine/io/xml_data.h"
#include "game/content/scenario.h"

using namespace Ko;

namespace {
void SheetParam(XmlNode &node, const Char *name, const Char *value) {
  for (XmlParam &p : node.params)
    if (Equal(p.name, name)) {
      p.value = value;
      return;
    }
  node.params.New() = XmlParam(name, value);
}

void SheetCell(XmlNode &row, const String &text) {
  XmlNode &cell = row.nodes.New();
  cell.name = u"Cell";
  SheetParam(cell, u"ss:StyleID", u"ca1");
  XmlNode &data = cell.nodes.New();
  data.name = u"Data";
  SheetParam(data, u"ss:Type", u"String");
  if (text.is()) data.data.New() = text;
}

// The words of a cell's data joined with a space.
String SheetText(const XmlNode *cell) {
  String out;
  const XmlNode *data = cell ? cell->findNode(u"Data") : nullptr;
  if (!data) return out;
  for (Int i = 0; i < data->data.count(); ++i) {
    if (i) out += u' ';
    out += data->data[i];
  }
  return out;
}

struct SheetRow {
  String conversation, line, text;
};

// The rows of more than two cells; false for a file that is no workbook with a table.
Bool ReadSheet(const String &file, Memc<SheetRow> &rows) {
  rows.clear();
  XmlData xml;
  if (!xml.load(file)) return false;
  const XmlNode *workbook = xml.findNode(u"Workbook");
  const XmlNode *sheet = workbook ? workbook->findNode(u"ss:Worksheet") : nullptr;
  const XmlNode *table = sheet ? sheet->findNode(u"Table") : nullptr;
  if (!table) return false;
  for (const XmlNode &row : table->nodes) {
    if (!Equal(row.name, u"Row") || !row.findNode(u"Cell", 2)) continue;
    SheetRow &r = rows.New();
    r.conversation = SheetText(row.findNode(u"Cell", 0));
    r.conversation.trim();
    r.line = SheetText(row.findNode(u"Cell", 1));
    r.line.trim();
    r.text = SheetText(row.findNode(u"Cell", 2));
  }
  return true;
}

DialogueLine *LineOf(const SheetRow &row) {
  Conversation *c = scenario.conversations.find(row.conversation);
  return c ? c->lines.find(row.line) : nullptr;
}

// A name that stays a file of the working folder.
Bool PlainName(const String &name) {
  if (TextContains(name, u"..")) return false;
  for (Int i = 0; i < name.length(); ++i) {
    Char c = name()[i];
    if (c == u'/' || c == u'\\' || c == u':' || c < 32) return false;
  }
  return true;
}
}  // namespace

String sheetFileName(const String &typed) {
  if (!typed.is()) return String(u"Dialogues.xml");
  if (!PlainName(typed)) {
    LogWarning(String(u"A sheet name must name a file of the working folder: ") + typed);
    return String();
  }
  return typed + u".xml";
}

Bool exportDialogueSheet(const String &file) {
  if (!file.is()) return false;
  XmlData xml;
  xml.load(u"tamplate.xml");  // without it the workbook is made from nothing
  XmlNode &sheet = xml.getNode(u"Workbook").getNode(u"ss:Worksheet");
  SheetParam(sheet, u"ss:Name", u"Arkusz1");
  XmlNode &table = sheet.getNode(u"Table");
  SheetParam(table, u"ss:StyleID", u"ta1");
  XmlNode &column = table.getNode(u"Column");
  SheetParam(column, u"ss:Width", u"64.0");
  SheetParam(column, u"ss:Span", u"2");
  const ContentMap<Conversation> &all = scenario.conversations;
  for (Int i = 0; i < all.count(); ++i)
    for (Int j = 0; j < all[i].lines.count(); ++j) {
      const DialogueLine &line = all[i].lines[j];
      if (Equal(line.text, u"#end")) continue;
      XmlNode &row = table.nodes.New();
      row.name = u"Row";
      SheetParam(row, u"ss:Height", u"12.8");
      SheetCell(row, all.key(i));
      SheetCell(row, all[i].lines.key(j));
      SheetCell(row, line.text);
      for (Int k = line.variants.count() - 1; k >= 0; --k) SheetCell(row, line.variants[k]);
    }
  return xml.save(file, false, ENCODING_UTF8);
}

Bool importDialogueSheet(const String &file) {
  if (!file.is()) return false;
  Memc<SheetRow> rows;
  if (!ReadSheet(file, rows)) {
    LogWarning(String(u"Loading failed at data: the dialogue sheet does not read, nothing changed: ") + file);
    return false;
  }
  for (const SheetRow &row : rows)
    if (DialogueLine *line = LineOf(row)) line->text = row.text;
  return true;
}

Bool importDialogueLanguage(const String &language) {
  if (!language.is()) return false;
  const String file = sheetFileName(language);
  if (!file.is()) return false;
  Memc<SheetRow> rows;
  if (!ReadSheet(file, rows)) {
    LogWarning(String(u"Loading failed at data: the language sheet does not read, nothing changed: ") + file);
    return false;
  }
  for (const SheetRow &row : rows)
    if (DialogueLine *line = LineOf(row)) *line->variants.getOrCreate(language) = row.text;
  return true;
}
