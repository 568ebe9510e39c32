// Language files and translators' spreadsheets from arbitrary bytes: the first byte picks the
// reader. A language file's keys must write and read back as the same keys with the same texts;
// an imported spreadsheet never adds an empty key.
#include <cstddef>
#include <cstdint>

#include "engine/core/memory.h"
#include "engine/io/text_data.h"
#include "engine/io/xml_data.h"
#include "game/frame/lang_texts.h"

namespace {
bool SameText(const Ko::String &a, const Ko::String &b) {
  return a.length() == b.length() && (!a.length() || Ko::EqualMem(a.data(), b.data(), Ko::Long(a.length()) * 2));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  Ko::FileText in;
  in.readMem(data + 1, Ko::Int(size - 1));
  LangTexts texts;
  if (data[0] & 1) {
    Ko::XmlData xml;
    xml.load(in);
    LangTexts::importSpreadsheet(texts, xml);
    for (Ko::Int i = 0; i < texts.map.count(); ++i)
      if (!texts.map.key(i).is()) __builtin_trap();
    return 0;
  }
  Ko::TextData file;
  if (!file.load(in)) return 0;
  texts.read(file, (data[0] & 2) != 0);
  Ko::TextData written;
  texts.write(written);
  LangTexts back;
  back.read(written, false);
  if (back.map.count() != texts.map.count()) __builtin_trap();
  for (Ko::Int i = 0; i < texts.map.count(); ++i) {
    const LangEntry *e = back.map.find(texts.map.key(i));
    if (!e || !SameText(e->text, texts.map[i].text)) __builtin_trap();
  }
  return 0;
}
