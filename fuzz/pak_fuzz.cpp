// Package archives from arbitrary bytes: loading, opening every entry, merging into a set and
// looking every merged name up again; plain, and enciphered (the input is the deciphered view).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/io/file.h"
#include "engine/io/pak.h"
#include "engine/io/pak_set.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/lib/pak_writer.h"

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

// Adds a byte that depends on the position, so that offsets that go wrong show as other bytes.
struct PositionCipher : Cipher {
  void encrypt(void *d, const void *s, Long n, Int o) override { Apply(d, s, n, o); }
  void decrypt(void *d, const void *s, Long n, Int o) override { Apply(d, s, n, o); }
  static void Apply(void *d, const void *s, Long n, Int o) {
    for (Long i = 0; i < n; ++i) static_cast<Byte *>(d)[i] = Byte(static_cast<const Byte *>(s)[i] ^ Byte((o + i) * 29));
  }
} cipher;

void Exercise(const void *data, Int size, Cipher *with) {
  Pak pak;
  Long needed = 0, stream = 0;
  if (pak.load(data, size, with, &needed, &stream) >= PAK_LOAD_INCOMPLETE) ReadEntries(pak);

  // The same archive twice: the second copy overrides and joins every folder of the first.
  PakSet set;
  if (set.addMem(data, size, with, false) && set.addMem(data, size, with, true)) {
    Int budget = kMaxLookups;
    LookUp(set, 0, set.rootCount(), String(), budget, 0);
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  // A folder with files, packed and plain, and a file at the top, in every archive version.
  Fuzz::WriteSeedsWhenAsked([] {
    using Tool::PakEntry;
    PakEntry dated = PakEntry::File(u"x.txt", "hello");
    dated.year = 2021, dated.month = 11, dated.day = 10;
    const std::vector<PakEntry> tree = {
        PakEntry::Folder(u"Data", {dated, PakEntry::File(u"empty.bin", ""),
                                   PakEntry::File(u"packed.txt", std::string(600, 'a') + "tavern", 1)}),
        PakEntry::File(u"top.bin", "top level")};
    Fuzz::Seeds out;
    for (int version = 0; version <= 4; ++version) {
      const std::string bytes = Tool::WritePak(tree, {version});
      out.push_back(Fuzz::Seed(bytes.begin(), bytes.end()));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  Exercise(data, Int(size), nullptr);
  std::vector<Byte> hidden(size);
  cipher.encrypt(hidden.data(), data, Long(size), 0);
  Exercise(hidden.data(), Int(size), &cipher);
  return 0;
}
