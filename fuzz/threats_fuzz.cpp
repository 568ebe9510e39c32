// The vermin's stored record "Threats" from arbitrary bytes: read, written and read again; what
// it writes after reading must read back to the same bytes.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/characters/threats.h"

namespace {
const char Target[] = "threats";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Record;
    Threats locked;
    locked.kinds[0].locked = 1;
    locked.kinds[2].factor = 0.25f;
    Threats plain;
    Ko::Fuzz::Seeds seeds{
        Record([&](Ko::File &f) { locked.save(f); }),
        Record([&](Ko::File &f) { plain.save(f); }),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  Ko::Fuzz::RoundTrip(Target, f, Ko::Fuzz::Fresh<Threats>, [](Threats &t, Ko::File &in) { return t.load(in); },
                      [](Threats &t, Ko::File &out) { return t.save(out); });
  return 0;
}
