// A worker's "sickness" record and the "statusEffect" record inside it, from arbitrary bytes:
// read, written and read again; what a record writes after reading must read back and write
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/characters/status_catalogue.h"
#include "tests/support/file_bytes.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "status_records", __LINE__)

namespace {
using namespace Ko;

template <typename T> std::vector<Byte> Saved(const T &record) {
  File f;
  f.writeMem();
  record.save(f);
  return Test::FileBytes(f);
}

template <typename T> void RoundTrip(File &f) {
  T first;
  if (!first.load(f)) return;
  const std::vector<Byte> a = Saved(first);
  File g(a.data(), Int(a.size()));
  T second;
  Check(second.load(g));
  Check(Saved(second) == a);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  buildStatusCatalogues();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Sickness cold = sicknessOf(String(u"Cold"));
    cold.activeEffects.New() = cold.pool[0];
    cold.pool.remove(0, true);
    const StatusEffect &mood = statusEffectOf(String(u"Great mood"));
    return Ko::Fuzz::Seeds{
        Ko::Fuzz::Record([&](File &f) { cold.save(f); }, {0}),
        Ko::Fuzz::Record([&](File &f) { debugSickness.save(f); }, {0}),
        Ko::Fuzz::Record([&](File &f) { mood.save(f); }, {1}),
    };
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > 8192) return 0;
  // The first byte chooses the reader; the rest is its record.
  File f(data + 1, Int(size - 1));
  if (data[0] % 2 == 0) RoundTrip<Sickness>(f);
  else RoundTrip<StatusEffect>(f);
  return 0;
}
