#pragma once
// The translators' sheets of dialogue texts: every line of every conversation as a row of
// (conversation key, line key, text, translations) in the workbook built on "tamplate.xml", and
// the rows read back as texts or as one language's translations.
#include "engine/core/string.h"

// "<name>.xml" in the working folder, "Dialogues.xml" for an empty name; empty, logged, for a
// name with a folder separator, ".." or a control character.
Ko::String sheetFileName(const Ko::String &typed);
// False when the file could not be written or the name is refused.
Ko::Bool exportDialogueSheet(const Ko::String &file);
// The third cell of each row becomes the text of the line its first two name; rows naming no
// line change nothing. False, logged and nothing changed, for a file that does not read as a
// workbook.
Ko::Bool importDialogueSheet(const Ko::String &file);
// The same from "<language>.xml" into the lines' translations of that language; nothing for an
// empty or refused name.
Ko::Bool importDialogueLanguage(const Ko::String &language);
