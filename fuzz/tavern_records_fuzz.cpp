// Records of the tavern from arbitrary bytes: the first byte picks the record, the rest is read,
// written, read again and written again to the same bytes.
//   0: "Upgrade"
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/tavern/upgrade.h"

namespace {
constexpr const char *Target = "tavern_records";
constexpr int Records = 1;

void UpgradeRecord(Ko::File &in) {
  Ko::Fuzz::RoundTrip(
      Target, in, [] { return Ko::Fuzz::Fresh<Upgrade>(); }, [](Upgrade &u, Ko::File &f) { return u.load(f); },
      [](Upgrade &u, Ko::File &f) { return u.save(f); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Upgrade u;
    u.cell = Ko::VecI2(2, -4);
    u.hidden = 0;
    u.desc = u"Guests wait longer.";
    u.script = u"GuestPatience(GuestPatience()+0.75)";
    u.icon = Ko::UID(1, 2, 3, 4);
    u.texts.New() = u"first";
    u.texts.New() = u"second";
    return Ko::Fuzz::Seeds{Ko::Fuzz::Prefixed(0, Ko::Fuzz::Record([&](Ko::File &f) { u.save(f); }))};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  Ko::File in(data + 1, Ko::Int(size - 1));
  switch (data[0] % Records) {
    case 0: UpgradeRecord(in); break;
  }
  return 0;
}
