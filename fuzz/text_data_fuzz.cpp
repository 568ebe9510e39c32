// Engine text data from arbitrary bytes (any encoding by mark): the load must fail or succeed
// without faults, and whatever tree it read must write and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "engine/core/memory.h"
#include "engine/io/text_data.h"
#include "fuzz/fuzz_seeds.h"

namespace {
bool SameText(const Ko::String &a, const Ko::String &b) {
  return a.length() == b.length() && (!a.length() || Ko::EqualMem(a.data(), b.data(), Ko::Long(a.length()) * 2));
}

bool Same(const Ko::Memc<Ko::TextNode> &a, const Ko::Memc<Ko::TextNode> &b) {
  if (a.count() != b.count()) return false;
  for (Ko::Int i = 0; i < a.count(); ++i)
    if (!SameText(a[i].name, b[i].name) || !SameText(a[i].value, b[i].value) || !Same(a[i].nodes, b[i].nodes))
      return false;
  return true;
}
}  // namespace

// A tree of named values, a list and nested groups, written in each encoding the writer has.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::TextData tree;
    tree.nodes.New() = Ko::TextNode(u"Name", u"The Quiet Heron");
    Ko::TextNode &rooms = tree.getNode(u"Rooms");
    rooms.nodes.New() = Ko::TextNode(u"", u"kitchen");
    rooms.nodes.New() = Ko::TextNode(u"", u"cellar with \"quotes\"");
    Ko::TextNode &prices = tree.getNode(u"Prices");
    prices.getNode(u"Ale").value = u"1.50";
    prices.getNode(u"Stew").getNode(u"Big").value = u"4";
    Ko::Fuzz::Seeds out;
    for (Ko::TextEncoding e : {Ko::ENCODING_UTF8, Ko::ENCODING_UTF16, Ko::ENCODING_ANSI})
      out.push_back(Ko::Fuzz::SavedText(tree, e));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > (1u << 20)) return 0;
  Ko::FileText in;
  in.readMem(data, Ko::Int(size));
  Ko::TextData tree;
  tree.load(in);

  // Partial trees too: everything the reader builds stays within what the writer takes.
  for (Ko::Byte indent : {Ko::Byte(0), Ko::Byte(1)}) {
    Ko::FileText out;
    Ko::WriteTextMem(out, Ko::ENCODING_UTF8);
    out.indent = indent;
    if (!tree.save(out)) __builtin_trap();
    Ko::File &written = out.file();
    Ko::Mema<Ko::Byte> bytes;
    written.pos(0);
    written.getRest(bytes);
    Ko::FileText again;
    again.readMem(bytes.data(), bytes.count());
    Ko::TextData back;
    if (!back.load(again) || !Same(tree.nodes, back.nodes)) __builtin_trap();
  }
  return 0;
}
