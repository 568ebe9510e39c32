// A menu command entry as the character records keep it, from arbitrary bytes: one the reader
// takes saves and reads back alike; a cut or damaged one fails without harm.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/base/tul_object.h"

namespace {
void Check(bool condition, int line) { Ko::Fuzz::CheckAt(condition, "command_entry", line); }

bool Same(const CentextMenuElem &a, const CentextMenuElem &b) {
  return a.key == b.key && a.action == b.action && a.label == b.label && a.icon.id() == b.icon.id() &&
         a.param.type == b.param.type && a.param.text == b.param.text;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Record;
    CentextMenuElem named, plain;
    named.setNamed(Ko::String(u"kick"), 12, Ko::CacheRef<Ko::Image>(), Ko::String(u"Kick out"), Varible(Ko::Int(3)));
    plain.set(4, Ko::CacheRef<Ko::Image>(), Ko::String(u"Watch"), Varible(Ko::String(u"now")));
    return Ko::Fuzz::Seeds{Record([&](Ko::File &f) { named.save(f); }), Record([&](Ko::File &f) { plain.save(f); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  CentextMenuElem entry;
  if (!entry.load(f)) return 0;
  Ko::File out;
  out.writeMem();
  Check(entry.save(out), __LINE__);
  out.pos(0);
  CentextMenuElem again;
  Check(again.load(out), __LINE__);
  Check(Same(entry, again), __LINE__);
  return 0;
}
