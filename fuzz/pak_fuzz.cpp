// Package archives from arbitrary bytes: loading, opening every entry, merging into a set and
// looking every merged name up again.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/io/file.h"
#include "engine/io/pak.h"
#include "engine/io/pak_set.h"

namespace {
using namespace Ko;

constexpr UInt kMaxDecoded = 1u << 24;  // keeps each run quick; larger sizes are the codecs' concern
constexpr Int kMaxLookups = 2000;

void ReadEntries(Pak &pak) {
  Byte chunk[4096];
  File f;
  for (Int i = 0; i < pak.entryCount(); ++i) {
    const PakFile &e = pak.entry(i);
    Int n = 0;
    while (e.name[n]) ++n;  // every name must be terminated inside the names
    if (e.compression && e.fullSize > kMaxDecoded) continue;
    if (!f.readEntry(e, pak)) continue;
    while (f.getRaw(chunk, sizeof chunk) > 0) {
    }
  }
}

// Every name of the merged tree by its full path.
void LookUp(PakSet &set, Int first, Int count, const String &prefix, Int &budget, Int depth) {
  const Memc<PakSetFile> &table = set.table();
  for (Int i = first; i < first + count && budget > 0; ++i, --budget) {
    const PakSetFile &t = table[i];
    String path = prefix.is() ? prefix + u"/" + t.file->name : String(t.file->name);
    const PakSetFile *found = set.find(path);
    if (found && found->childrenCount && depth < 64)
      LookUp(set, found->firstChild, found->childrenCount, path, budget, depth + 1);
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Pak pak;
  Long needed = 0, stream = 0;
  if (pak.load(data, Int(size), nullptr, &needed, &stream) >= PAK_LOAD_INCOMPLETE) ReadEntries(pak);

  // The same archive twice: the second copy overrides and joins every folder of the first.
  PakSet set;
  if (set.addMem(data, Int(size), nullptr, false) && set.addMem(data, Int(size), nullptr, true)) {
    Int budget = kMaxLookups;
    LookUp(set, 0, set.rootCount(), String(), budget, 0);
  }
  return 0;
}
