// Reading the scenario data of the built-in content (74 resources, 135 recipes, 312 furniture
// entries and the icon dictionary) into the running record, as a save's load does, reported as
// its share of a 60 Hz frame ("frame_share", target: under 1). Writing the same block is timed
// beside it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "frame_share.h"
#include "game/characters/social_group.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "tests/support/placeholder_assets.h"

namespace {
using namespace Ko;

void ScenarioBlock(benchmark::State &state, bool load) {
  SetLogFileName(String());
  Ko::Test::PlaceholderAssets assets;
  {
    auto content = std::make_unique<Scenario>();
    buildResources(*content);
    buildDishCatalogue(*content);
    createSocialGroups(content->socialGroups);
    buildFurnitureCatalogue(*content);
    buildIcons(*content);
    File block;
    block.writeMem();
    content->save(block);
    auto record = std::make_unique<Scenario>();
    *record = *content;
    File out;
    TimeFrameShare(state, [&] {
      if (load) {
        block.pos(0);
        if (!record->load(block, true)) state.SkipWithError("the block did not read");
      } else {
        out.writeMem();
        record->save(out);
      }
    });
    state.counters["bytes"] = double(block.size());
  }
}

void LoadBlock(benchmark::State &state) { ScenarioBlock(state, true); }
void SaveBlock(benchmark::State &state) { ScenarioBlock(state, false); }
}  // namespace

BENCHMARK(LoadBlock)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveBlock)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
