/*
 * Fills the game's text table in layers: the language file, the caller's defaults, the built-in
 * tables' English, bare catalogue keys, and last the words of the key itself where a text is still
 * empty. A layer adds only keys the table does not have yet, so the order of the layers is their
 * priority. Keys are put together as UTF-16 and copied into engine strings on insertion. The
 * reverse step turns a finished table into the bytes of a UTF-8 language file.
 */
#include "tools/kocontent/language.h"

#include <fstream>

#include "engine/io/file_text.h"
#include "engine/io/text_data.h"
#include "game/content/tables/challenge_table.h"
#include "game/content/tables/furniture_table.h"
#include "game/content/tables/recipe_table.h"
#include "game/content/tables/resource_table.h"
#include "game/tavern/upgrade_table.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
// Widens byte by byte without decoding, so a UTF-8 sequence would become one character per byte;
// text must not be null.
std::u16string Wide(const Char8 *text) {
  std::u16string s;
  for (; *text; ++text) s += char16_t(Byte(*text));
  return s;
}
bool Lower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool Upper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

std::vector<std::u16string> CatalogueKeys() {
  // Each catalogue's rows and the texts the game looks up for them.
  std::vector<std::u16string> keys;
  for (Int i = 0; i < ResourceTableCount; ++i) keys.push_back(u"resources." + Wide(ResourceTable[i].key));
  auto recipe = [&](const Char8 *key) {
    keys.push_back(u"recipe." + Wide(key));
    keys.push_back(u"recipe." + Wide(key) + u"Desc");
  };
  for (Int i = 0; i < DrinkTableCount; ++i) recipe(DrinkTable[i].key);
  for (Int i = 0; i < DishKeyCount; ++i) recipe(DishKeys[i].key);
  for (Int i = 0; i < FurnitureTableCount; ++i) keys.push_back(u"object." + Wide(FurnitureTable[i].key));
  return keys;
}

std::vector<std::pair<std::u16string, std::u16string>> CatalogueTexts() {
  std::vector<std::pair<std::u16string, std::u16string>> texts;
  auto add = [&](const std::u16string &key, const Char8 *text) {
    // A null or empty text gives no pair. CatalogueKeys lists no challenge or upgrade keys, so
    // BuildLanguage does not add such a key with words either.
    if (text && *text) texts.push_back({key, Wide(text)});
  };
  // A challenge and its sub-challenge (the key with "_Q"), which the journal lists by itself.
  for (Int i = 0; i < ChallengeTableCount; ++i) {
    const ChallengeRow &r = ChallengeTable[i];
    const std::u16string key = u"challanges." + Wide(r.key);
    add(key + u"@Name", r.title);
    add(key + u"@Desc", r.description);
    add(key + u"@Reward", r.rewardText);
    // Only a null sub-text falls back to the challenge's own; an empty one is taken and then
    // dropped by add.
    add(key + u"_Q@Name", r.subTitle ? r.subTitle : r.title);
    add(key + u"_Q@Desc", r.subDescription ? r.subDescription : r.description);
    add(key + u"_Q@Reward", r.rewardText);
  }
  // An upgrade's name is its key in words, its description the designers' English.
  for (Int i = 0; i < UpgradeTableCount; ++i) {
    const UpgradeRow &r = UpgradeTable[i];
    const std::u16string key = u"upgrades." + Wide(r.key);
    texts.push_back({key + u"@Name", KeyWords(Wide(r.key))});
    add(key + u"@Desc", r.desc);
  }
  return texts;
}

std::u16string KeyWords(const std::u16string &key) {
  const size_t dot = key.rfind(u'.');
  const std::u16string last = dot == std::u16string::npos ? key : key.substr(dot + 1);
  std::vector<std::u16string> words;
  std::u16string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  // "oldAxe2b" splits into "old", "Axe", "2", "b" and ends as "Old axe 2 b". A run of capitals is
  // not split: "HPBar" stays one word and becomes "Hpbar".
  for (size_t i = 0; i < last.size(); ++i) {
    const char16_t c = last[i], prev = i ? last[i - 1] : 0;
    if (c == u'_' || c == u'-' || c == u' ') {
      flush();
      continue;
    }
    // A new word at a capital after a small letter or digit, and where digits begin or end.
    if ((Upper(c) && (Lower(prev) || Digit(prev))) || (Digit(c) != Digit(prev) && i && prev != u'_' && prev != u'-'))
      flush();
    word += c;
  }
  flush();
  std::u16string out;
  for (size_t w = 0; w < words.size(); ++w) {
    std::u16string s = words[w];
    // Two or more characters without a small letter keep their case, so "useHP" gives "Use HP"; a
    // single capital does not count, so "planB" gives "Plan b".
    bool acronym = s.size() > 1;
    for (char16_t c : s) acronym = acronym && !Lower(c);
    if (!acronym)
      for (size_t i = 0; i < s.size(); ++i) {
        if (w == 0 && i == 0 && Lower(s[i])) s[i] = char16_t(s[i] - u'a' + u'A');
        else if ((w > 0 || i > 0) && Upper(s[i])) s[i] = char16_t(s[i] - u'A' + u'a');
      }
    if (w) out += u' ';
    out += s;
  }
  return out;
}

bool BuildLanguage(const std::string &path, LangTexts &out, std::string &reason,
                   const std::vector<std::pair<std::u16string, std::u16string>> &defaults) {
  // Emptied before the checks, so a failed call leaves no texts from an earlier one.
  out.map.freeAll();
  if (!std::ifstream(path, std::ios::binary)) {
    reason = "the language file " + path + " cannot be read";
    return false;
  }
  TextData data;
  if (!data.load(FromUtf8(path))) {
    reason = "the language file " + path + " is not engine text data";
    return false;
  }
  out.read(data, false);
  for (const auto &[key, text] : defaults) {
    String k, t;
    k.appendRaw(key.data(), Int(key.size()));
    t.appendRaw(text.data(), Int(text.size()));
    if (!out.has(k)) out.set(k, t, false);
  }
  for (const auto &[key, text] : CatalogueTexts()) {
    String k, t;
    k.appendRaw(key.data(), Int(key.size()));
    t.appendRaw(text.data(), Int(text.size()));
    if (!out.has(k)) out.set(k, t, false);
  }
  for (const std::u16string &key : CatalogueKeys()) {
    // The empty text is a placeholder that the last pass replaces with words.
    String k;
    k.appendRaw(key.data(), Int(key.size()));
    if (!out.has(k)) out.set(k, String(), false);
  }
  // Runs after the other layers because it looks at the text, not at where the key came from:
  // "object.oakTable" without a text becomes "Oak table".
  for (Int i = 0; i < out.map.count(); ++i) {
    LangEntry &e = out.map[i];
    if (e.text.is()) continue;
    const String &key = out.map.key(i);
    std::u16string words = KeyWords(std::u16string(key(), size_t(key.length())));
    e.text.appendRaw(words.data(), Int(words.size()));
  }
  return true;
}

// An empty result means that saving or rewinding failed.
std::string LanguageFileOf(const LangTexts &texts) {
  TextData data;
  texts.write(data);
  FileText f;
  WriteTextMem(f, ENCODING_UTF8);
  f.indent = 1;
  if (!data.save(f)) return std::string();
  File &bytes = f.file();
  if (!bytes.pos(0)) return std::string();
  std::string out(size_t(bytes.size()), '\0');
  if (!out.empty()) bytes.get(out.data(), Long(out.size()));
  return out;
}
}  // namespace Ko::Tool
