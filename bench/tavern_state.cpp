// Saving and loading a full tavern-state record (the 64 x 64 land grid, 30 menu positions, 200
// virtual targets, 40 known recipes, 20 adverts and 10 loans) once per frame, as its share of a
// 60 Hz frame (target: under 0.1).
#include <benchmark/benchmark.h>

#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "frame_share.h"
#include "game/ai/virtual_target.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_state.h"

namespace {
using namespace Ko;

void FillTavern() {
  tavernState.resetProgress();
  for (Int i = 0; i < 30; ++i) {
    MenuPosition &p = tavernState.menuPositions.New();
    p.key = u"stew";
    p.price = 5 + i;
  }
  for (Int i = 0; i < 200; ++i) virtualTargets.add(Vec(Flt(i), 0, 1));
  for (Int i = 0; i < 40; ++i) tavernState.knownRecipes.known.New() = String(u"recipe") + String(i);
  for (Int i = 0; i < 20; ++i) {
    Advert &a = tavernState.adverts.New();
    a.locationKey = u"mill";
    a.crier.crierName = u"Bram";
    a.crier.wantedNeeds.add(String(u"Eating"));
    a.crier.targetGroups.add(String(u"farmers"));
    a.guestsLeft = 10;
  }
  for (Int i = 0; i < 10; ++i) bank.loans.New().init(1100 * (i + 1), String(u"bank") + String(i));
}

void SaveAndLoad(benchmark::State &state) {
  // Icons named by the records resolve, as the content's would, and are then cached.
  Images.setLoadUser([](Image &image, const String &, void *) { return image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1); },
                     nullptr);
  FillTavern();
  Long bytes = 0;
  TimeFrameShare(state, [&] {
    File f;
    f.writeMem();
    if (!tavernState.save(f)) state.SkipWithError("the record did not write");
    bytes = f.size();
    f.pos(0);
    if (!tavernState.load(f)) state.SkipWithError("the record did not read");
  });
  state.counters["bytes"] = Dbl(bytes);
}
BENCHMARK(SaveAndLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
