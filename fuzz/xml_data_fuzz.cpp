// XML from arbitrary bytes (any encoding by mark): the load must fail or succeed without
// faults, and whatever elements it read must write and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "engine/core/memory.h"
#include "engine/io/text_data.h"
#include "engine/io/xml_data.h"
#include "fuzz/fuzz_seeds.h"

namespace {
bool SameText(const Ko::String &a, const Ko::String &b) {
  return a.length() == b.length() && (!a.length() || Ko::EqualMem(a.data(), b.data(), Ko::Long(a.length()) * 2));
}

bool Same(const Ko::Memc<Ko::XmlNode> &a, const Ko::Memc<Ko::XmlNode> &b) {
  if (a.count() != b.count()) return false;
  for (Ko::Int i = 0; i < a.count(); ++i) {
    const Ko::XmlNode &x = a[i], &y = b[i];
    if (!SameText(x.name, y.name) || x.params.count() != y.params.count() || x.data.count() != y.data.count())
      return false;
    for (Ko::Int p = 0; p < x.params.count(); ++p)
      if (!SameText(x.params[p].name, y.params[p].name) || !SameText(x.params[p].value, y.params[p].value))
        return false;
    for (Ko::Int w = 0; w < x.data.count(); ++w)
      if (!SameText(x.data[w], y.data[w])) return false;
    if (!Same(x.nodes, y.nodes)) return false;
  }
  return true;
}
}  // namespace

// A document with attributes, text and nested elements, as the writer puts it in two encodings.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::XmlData doc;
    Ko::XmlNode &book = doc.getNode(u"Workbook");
    book.params.New() = Ko::XmlParam(u"xmlns:ss", u"urn:schemas");
    Ko::XmlNode &row = book.getNode(u"Table").getNode(u"Row");
    Ko::XmlNode &cell = row.getNode(u"Cell");
    cell.params.New() = Ko::XmlParam(u"ss:Index", u"2");
    cell.getNode(u"Data").data.add(u"gui.hello");
    cell.getNode(u"Data").data.add(u"&amp;<more>");
    return Ko::Fuzz::Seeds{Ko::Fuzz::SavedText(doc), Ko::Fuzz::SavedText(doc, Ko::ENCODING_UTF16)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  Ko::FileText in;
  in.readMem(data, Ko::Int(size));
  Ko::XmlData doc;
  // Only complete documents: a failed read can leave an element cut in its name.
  if (!doc.load(in)) return 0;

  for (bool in_lines : {false, true}) {
    Ko::FileText out;
    Ko::WriteTextMem(out, Ko::ENCODING_UTF8);
    if (!doc.save(out, in_lines)) __builtin_trap();
    Ko::File &written = out.file();
    Ko::Mema<Ko::Byte> bytes;
    written.pos(0);
    written.getRest(bytes);
    Ko::FileText again;
    again.readMem(bytes.data(), bytes.count());
    Ko::XmlData back;
    if (!back.load(again) || !Same(doc.nodes, back.nodes)) __builtin_trap();
  }
  return 0;
}
