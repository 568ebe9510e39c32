#pragma once
// The texts the player reads, by dotted key ("gui.loadingTip", "basic.gamePaused"): the
// language file of the chosen language, the lookups with name substitution, the language files'
// reading and writing, the rolling backups of edited texts and the spreadsheet form that
// translators use. Keys compare without regard to letter case.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"

namespace Ko {
struct XmlNode;
struct TextData;
struct XmlData;
}  // namespace Ko

struct LangEntry {
  Ko::String text;
  // Kept for the content editor's maps; the lookups never read them.
  Ko::String extra[4];
};

class LangTexts {
 public:
  Ko::Map<Ko::String, LangEntry> map;

  // The key's text; a missing key gives "ms@" and the key with the marker, else "".
  Ko::String get(const Ko::String &key, Ko::Bool missingMarker) const;
  // The text (no marker) with every "#name1" replaced by the name, letter case ignored.
  Ko::String getWithName(const Ko::String &name, const Ko::String &key) const;
  // The text with "#name1" replaced by the first name, then "#name2" by the second, and so on.
  Ko::String getWithNames(const Ko::Memc<Ko::String> &names, const Ko::String &key) const;
  Ko::Bool has(const Ko::String &key) const { return map.find(key) != nullptr; }
  // Stores the text, adding the key when missing. With backup the backups roll over
  // ("textes_backup4.lang" over "textes_backup5.lang" ... "textes_backup.lang" over
  // "textes_backup2.lang") and the whole map is saved to "textes_backup.lang".
  void set(const Ko::String &key, const Ko::String &text, Ko::Bool backup);

  // A language file from the package set by its id; every key read replaces its text. False,
  // and the map unchanged, when it cannot be read.
  Ko::Bool load(const Ko::UID &id);
  // A language file by name; only the keys the map lacks are added.
  Ko::Bool loadMissing(const Ko::String &file);
  // A language file by name into the map, replacing texts.
  static Ko::Bool loadInto(LangTexts &texts, const Ko::String &file);
  // The map as a language file: the part of each key before its first "." names the group, the
  // rest the child. UTF-8.
  Ko::Bool save(const Ko::String &file) const;

  // The keys of language-file data (group + "." + child), replacing texts or only adding the
  // missing keys.
  void read(const Ko::TextData &data, Ko::Bool missingOnly);
  // The map as language-file data.
  void write(Ko::TextData &data) const;

  // A spreadsheet of two columns, key and text, built on "tamplate.xml" (the elements it lacks
  // are made).
  Ko::Bool exportSpreadsheet(const Ko::String &file) const;
  // The rows of such a spreadsheet; a row's text replaces the key's unless it is empty or a
  // single space. A file without the workbook's elements changes nothing.
  static void importSpreadsheet(LangTexts &texts, const Ko::String &file);
  static void importSpreadsheet(LangTexts &texts, const Ko::XmlData &xml);
};

// The workbook sheets texts travel in, built on "tamplate.xml": rows of string cells.
namespace Spreadsheet {
// The template loaded (the elements it lacks are made) and its table of key and text columns.
Ko::XmlNode &table(Ko::XmlData &xml);
// A new row of the table.
Ko::XmlNode &addRow(Ko::XmlNode &table);
// A string cell at the end of the row; an empty text gives an empty cell.
void addCell(Ko::XmlNode &row, const Ko::String &text);
// The words of a cell's data joined with a space; empty without a cell or data.
Ko::String cellText(const Ko::XmlNode *cell);
}  // namespace Spreadsheet

// The texts of the chosen language.
extern LangTexts langTexts;
