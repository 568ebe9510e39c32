// The fight's stored records from arbitrary bytes: the first byte picks a fighting module (with
// its attacks and fight animation) or the bar-fight controller; the rest is read, written and
// read again, and what is written after reading must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/ai/brawl_fights.h"
#include "game/ai/fighting_module.h"

namespace {
const char Target[] = "fighting_records";

using Ko::Fuzz::Fresh;

template <typename... A> void RoundTrip(Ko::File &input, A... a) { Ko::Fuzz::RoundTrip(Target, input, a...); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    FightingModule module;
    module.name = u"Brute";
    for (Ko::Int i = 0; i < 3; ++i) {
      FightingAttack &a = module.attacks.New();
      a.animation = module.animationIds[FightingModule::ANIM_ATTACK1 + i];
      a.count = 3 - i;
      a.duration = 0.4f + Ko::Flt(i);
    }
    module.current = &module.dazed;
    module.returnState = &module.defending;
    module.animation.animation = module.animationIds[FightingModule::ANIM_DAMAGE];
    module.animation.duration = 0.5f;
    module.animation.active = 1;
    BrawlFightController brawls;
    brawls.fightActive = 1;
    brawls.fightDay = 7;
    Ko::Fuzz::Seeds seeds{
        Prefixed(0, Record([&](Ko::File &f) { module.save(f); })),
        Prefixed(1, Record([&](Ko::File &f) { brawls.save(f); })),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  if (data[0] % 2 == 0)
    RoundTrip(f, Fresh<FightingModule>, [](FightingModule &m, Ko::File &in) { return m.load(in, nullptr); },
              [](FightingModule &m, Ko::File &out) { return m.save(out); });
  else
    RoundTrip(f, Fresh<BrawlFightController>, [](BrawlFightController &c, Ko::File &in) { return c.load(in); },
              [](BrawlFightController &c, Ko::File &out) { return c.save(out); });
  return 0;
}
