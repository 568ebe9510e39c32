// Language files and translators' spreadsheets from arbitrary bytes: the first byte picks the
// reader. A language file's keys must write and read back as the same keys with the same texts;
// an imported spreadsheet never adds an empty key.
#include <cstddef>
#include <cstdint>

#include "engine/core/memory.h"
#include "engine/io/text_data.h"
#include "engine/io/xml_data.h"
#include "fuzz/fuzz_seeds.h"
#include "game/base/lang_texts.h"

namespace {
bool SameText(const Ko::String &a, const Ko::String &b) {
  return a.length() == b.length() && (!a.length() || Ko::EqualMem(a.data(), b.data(), Ko::Long(a.length()) * 2));
}
}  // namespace

// A language file as the game writes it, in two encodings, and a translators' spreadsheet.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    LangTexts texts;
    texts.set(u"a.b.c", u"deep", false);
    texts.set(u"a.d", u"flat", false);
    texts.set(u"basic.gamePaused", u"Game paused, \u00e7a va", false);
    texts.set(u"gui.names", u"#name1 and #name2", false);
    Ko::TextData data;
    texts.write(data);
    return Ko::Fuzz::Seeds{
        Ko::Fuzz::Prefixed(0, Ko::Fuzz::SavedText(data)),
        Ko::Fuzz::Prefixed(2, Ko::Fuzz::SavedText(data, Ko::ENCODING_UTF16)),
        Ko::Fuzz::Prefixed(1, Ko::Fuzz::Text("<?xml version=\"1.0\"?><Workbook><ss:Worksheet ss:Name=\"Texts\"><Table>"
                                             "<Row><Cell><Data>gui.bye</Data></Cell><Cell><Data>Adieu</Data></Cell></Row>"
                                             "<Row><Cell><Data>gui.new</Data></Cell><Cell><Data>Fresh</Data></Cell><Cell/></Row>"
                                             "</Table></ss:Worksheet></Workbook>"))};
  });
  return 0;
}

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
