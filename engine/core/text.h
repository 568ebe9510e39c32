#pragma once
// Text search, replacement and splitting, bounded copies into fixed buffers, and the folder
// tests through which paths are related to a data folder. Matching without case uses the sort
// keys of the character tables; word tests use CHAR_WORD (letters, decimal digits, '_').
#include "engine/core/memc.h"
#include "engine/core/memptr.h"
#include "engine/core/string.h"

namespace Ko {
// Characters before the terminator; 0 for null.
Int Length(const Char8 *text);
Int Length(const Char *text);

// Bounded copies: at most size - 1 characters, then the terminator; nothing for a null dest or a
// size <= 0; a null src gives the empty text. Across widths through the code-page tables.
Char8 *CopyText(Char8 *dest, const Char8 *src, Int size);
Char *CopyText(Char *dest, const Char *src, Int size);
Char8 *CopyText(Char8 *dest, const Char *src, Int size);
Char *CopyText(Char *dest, const Char8 *src, Int size);
// The 16-bit copy, returning the number of characters copied.
Int CopyTextCount(Char *dest, const Char *src, Int size);
// Appends src after the text already in dest, within size characters in all.
Char *AppendText(Char *dest, const Char8 *src, Int size);
// folder, a '\\' unless the folder ends with a separator, then name, within size characters.
Char *MergePath(Char *dest, const Char *folder, const Char *name, Int size);

// Search. Without case_sensitive letters match through their sort keys. With whole, a pattern
// that starts (ends) with a word character only matches where no word character comes before
// (after) it.
const Char8 *TextPos(const Char8 *text, Char8 c);
const Char *TextPos(const Char *text, Char c);
Int TextPosI(const Char8 *text, Char8 c);
Int TextPosI(const Char *text, Char c);
const Char8 *TextPos(const Char8 *text, const Char8 *pattern, Bool case_sensitive = false, Bool whole = false);
// Index of the first match, -1 when none or the pattern is empty.
Int TextPosI(const Char8 *text, const Char8 *pattern, Bool case_sensitive = false, Bool whole = false);
Int TextPosI(const Char *text, const Char *pattern, Bool case_sensitive = false, Bool whole = false);
// An empty pattern is contained everywhere; a null text or pattern nowhere.
Bool TextContains(const Char *text, const Char *pattern, Bool case_sensitive = false, Bool whole = false);
Bool TextContains(const Char *text, const Char8 *pattern, Bool case_sensitive = false, Bool whole = false);
Bool TextContains(const Char8 *text, const Char *pattern, Bool case_sensitive = false, Bool whole = false);
Bool TextStartsWith(const Char *text, const Char *prefix, Bool case_sensitive = false, Bool whole = false);
Bool TextStartsWith(const Char *text, const Char8 *prefix, Bool case_sensitive = false, Bool whole = false);
Bool TextEndsWith(const Char *text, const Char *suffix, Bool case_sensitive = false);

// Every match of from replaced by to; matches never overlap and the replacement is not searched.
String TextReplace(const Char *text, const Char *from, const Char *to, Bool case_sensitive = false, Bool whole = false);
// Every character from becomes to, or is dropped when to is 0.
String TextReplaceChar(const Char *text, Char from, Char to);
// The parts between separators, empty parts included: n separators give n + 1 strings.
Memc<String> TextSplit(const Char *text, Char separator);
// The same into any container of strings, which is cleared first.
void TextSplit(const MemPtr<String> &parts, const Char *text, Char separator);
// The text without the suffix when it ends with it, ignoring case.
String RemoveSuffix(const Char *text, const Char *suffix);
// The text after the prefix when it begins with it, ignoring case; otherwise the whole text.
const Char *SkipStart(const Char *text, const Char *prefix);

// Paths: '/' and '\\' are one separator, letters compare by sort keys, and the folder may end
// with a separator or not.
// The path is the folder or lies inside it; a null or empty folder holds every path.
Bool PathStartsWith(const Char *path, const Char *folder);
Bool PathStartsWith(const Char *path, const Char8 *folder);
// The part of the path below the folder; null when the path is the folder; the path otherwise.
const Char *SkipStartPath(const Char *path, const Char *folder);
String SkipStartPath(const String &path, const String &folder);
// The non-empty part of a path strictly inside the folder, null in every other case.
const Char *PathAfterFolder(const Char *path, const Char *folder);

// The same for strings.
inline Int TextPosI(const String &text, const Char *pattern, Bool case_sensitive = false, Bool whole = false) {
  return TextPosI(text(), pattern, case_sensitive, whole);
}
inline Bool TextContains(const String &text, const Char *pattern, Bool case_sensitive = false, Bool whole = false) {
  return TextContains(text(), pattern, case_sensitive, whole);
}
inline Bool TextContains(const String &text, const Char8 *pattern, Bool case_sensitive = false, Bool whole = false) {
  return TextContains(text(), pattern, case_sensitive, whole);
}
inline Bool TextStartsWith(const String &text, const Char *prefix, Bool case_sensitive = false, Bool whole = false) {
  return TextStartsWith(text(), prefix, case_sensitive, whole);
}
inline Bool TextStartsWith(const String &text, const Char8 *prefix, Bool case_sensitive = false, Bool whole = false) {
  return TextStartsWith(text(), prefix, case_sensitive, whole);
}
inline Bool TextEndsWith(const String &text, const Char *suffix, Bool case_sensitive = false) {
  return TextEndsWith(text(), suffix, case_sensitive);
}
inline String TextReplace(const String &text, const Char *from, const Char *to, Bool case_sensitive = false,
                          Bool whole = false) {
  return TextReplace(text(), from, to, case_sensitive, whole);
}
inline String TextReplaceChar(const String &text, Char from, Char to) { return TextReplaceChar(text(), from, to); }
inline Memc<String> TextSplit(const String &text, Char separator) { return TextSplit(text(), separator); }
inline String RemoveSuffix(const String &text, const Char *suffix) { return RemoveSuffix(text(), suffix); }
inline Bool PathStartsWith(const String &path, const Char *folder) { return PathStartsWith(path(), folder); }
inline Bool PathStartsWith(const String &path, const Char8 *folder) { return PathStartsWith(path(), folder); }
}  // namespace Ko
