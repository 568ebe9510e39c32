/*
 * Writes the scenario's dialogue lines into a spreadsheet file and reads edited sheets back into
 * them. Both imports first load the whole sheet into rows through ReadSheet and only then look up
 * each row's line with LineOf, so a file that does not read leaves the dialogues untouched. An
 * empty file name stands for a refused one and makes the export and the imports return false.
 */
#include "game/editor/dialogue_sheet.h"

#include "engine/core/memc.h"
#include "engine/core/text.h"
#include "engine/io/xml_data.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"

using namespace Ko;

namespace {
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
    // Cells are counted from 0, so this asks for the third one. Rows that lack it are dropped, and
    // the three lookups below find their cells.
    if (!Equal(row.name, u"Row") || !row.findNode(u"Cell", 2)) continue;
    SheetRow &r = rows.New();
    r.conversation = Spreadsheet::cellText(row.findNode(u"Cell", 0));
    // The keys are trimmed so that stray spaces around them do not break the lookup; the text
    // keeps its spaces.
    r.conversation.trim();
    r.line = Spreadsheet::cellText(row.findNode(u"Cell", 1));
    r.line.trim();
    r.text = Spreadsheet::cellText(row.findNode(u"Cell", 2));
  }
  return true;
}

DialogueLine *LineOf(const SheetRow &row) {
  Conversation *c = scenario.conversations.find(row.conversation);
  // Null when either the conversation or the line is unknown; both importers skip such a row.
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
  XmlNode &table = Spreadsheet::table(xml);
  const ContentMap<Conversation> &all = scenario.conversations;
  for (Int i = 0; i < all.count(); ++i)
    for (Int j = 0; j < all[i].lines.count(); ++j) {
      const DialogueLine &line = all[i].lines[j];
      // Lines holding this marker are not written, so a sheet exported here has no row for them.
      if (Equal(line.text, u"#end")) continue;
      XmlNode &row = Spreadsheet::addRow(table);
      Spreadsheet::addCell(row, all.key(i));
      Spreadsheet::addCell(row, all[i].lines.key(j));
      Spreadsheet::addCell(row, line.text);
      // Translations start at the fourth cell, last one first and without naming their language.
      // The imports read just the first three cells.
      for (Int k = line.variants.count() - 1; k >= 0; --k) Spreadsheet::addCell(row, line.variants[k]);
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
  // Checked before sheetFileName, which would turn an empty name into "Dialogues.xml" and load the
  // base texts as a translation.
  if (!language.is()) return false;
  const String file = sheetFileName(language);
  if (!file.is()) return false;
  Memc<SheetRow> rows;
  if (!ReadSheet(file, rows)) {
    LogWarning(String(u"Loading failed at data: the language sheet does not read, nothing changed: ") + file);
    return false;
  }
  // A line without this language gets an entry for it, and its base text stays. If two rows name
  // the same line, the later one wins.
  for (const SheetRow &row : rows)
    if (DialogueLine *line = LineOf(row)) *line->variants.getOrCreate(language) = row.text;
  return true;
}
