#pragma once
// The language file: the texts of a hand-written language file plus the keys the game makes
// from its catalogues ("resources." + key, "recipe." + key and + "Desc", "object." + key); a key
// without a text gets the last part of its key split into words.
#include <string>
#include <utility>
#include <vector>

#include "game/base/lang_texts.h"

namespace Ko::Tool {
// The keys made from the built-in catalogues, in table order.
std::vector<std::u16string> CatalogueKeys();
// The English of the built-in tables for the keys the game looks up for their rows: the
// challenges and their sub-challenges, the upgrades. The language file's own texts come first.
std::vector<std::pair<std::u16string, std::u16string>> CatalogueTexts();

// "strangeMeat" -> "Strange meat"; the part after the last "." of a key.
std::u16string KeyWords(const std::u16string &key);

// The texts of the file (engine text data, groups of keys) completed with the given texts for
// keys the file lacks (the world map's place names) and the catalogue keys; false with the
// reason when the file cannot be read.
bool BuildLanguage(const std::string &path, LangTexts &out, std::string &reason,
                   const std::vector<std::pair<std::u16string, std::u16string>> &defaults = {});
// The map as the game's language file: UTF-8 engine text data, written as the game writes it.
std::string LanguageFileOf(const LangTexts &texts);
}  // namespace Ko::Tool
