// The tavern state's record from arbitrary bytes, of any version: what reads is written, read
// again and written again, and the two writes must agree (the advert needs reverse at each write,
// so the record settles after two cycles); no list holds more entries than the bytes could.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/ai/need.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_state.h"
#include "record_round_trip.h"
#include "tests/game/tavern/old_tavern_records.h"

namespace {
const char Target[] = "tavern_state";

// The record works on the one global tavern state and its nested globals; the game builds the
// need catalogue at every reset, as here.
struct Global {
  Global() {
    tavernState.resetProgress();
    buildNeedCatalogue();
    bank.loans.clear();  // the reset's loan step, a hook of the game's
  }
  Ko::Bool load(Ko::File &f) { return tavernState.load(f); }
  Ko::Bool save(Ko::File &f) { return tavernState.save(f); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Record;
    tavernState.resetProgress();
    Ko::Fuzz::Seeds seeds;
    for (Ko::Int v = 0; v <= TavernRecordVersion; ++v) {
      TavernTest::OldRecord r;
      if (v == 0) r.menus = {2, 1, 1, 1};
      seeds.push_back(TavernTest::WriteOld(v, r));
    }
    tavernState.gold = 500;
    tavernState.unlockedCrops.add(Ko::String(u"turnip"));
    tavernState.letters.New() = Ko::String(u"letter.first");
    Advert &advert = tavernState.adverts.New();
    advert.locationKey = u"mill";
    advert.crier.wantedNeeds.add(Ko::String(u"Eating"));
    advert.crier.wantedNeeds.add(Ko::String(u"Smoke"));
    bank.loans.New().init(1100, Ko::String(u"bank1"));
    seeds.push_back(Record([](Ko::File &f) { tavernState.save(f); }));
    tavernState.resetProgress();
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  Ko::Fuzz::RoundTrip(
      Target, f, [] { return std::make_unique<Global>(); }, [](Global &g, Ko::File &in) { return g.load(in); },
      [](Global &g, Ko::File &out) { return g.save(out); }, 2);
  const Ko::Long bytes = Ko::Long(size);
  Ko::Fuzz::CheckAt(tavernState.menuPositions.count() * 5 <= bytes && tavernState.letters.count() * 3 <= bytes &&
                        tavernState.adverts.count() <= bytes && bank.loans.count() * 18 <= bytes,
                    Target, __LINE__);
  return 0;
}
