// Scenario data blocks of every version from arbitrary bytes, with the world objects read and
// left unread (the first byte's low bit): read, written and read again. A record that read once
// reads back from what it writes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/content/scenario.h"
#include "game/content/scenario_blocks.h"
#include "game/base/tutorial_pointer.h"

namespace {
// A block's seed behind the byte that asks for the world objects.
Ko::Fuzz::Seed BlockSeed(Ko::Int version, const ScenarioBlocks::Items &items = {}) {
  ContentTest::Stream s;
  ScenarioBlocks::Block(s, version, items);
  return Ko::Fuzz::Prefixed(1, Ko::Fuzz::Written(s.f));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Every image a record names stands in as a small one, the tutorial pointer's among them.
  Ko::Images.setLoadUser(
      [](Ko::Image &image, const Ko::String &, void *) {
        return image.create(1, 1, 1, Ko::R8G8B8A8, Ko::IMAGE_SOFT, 1);
      },
      nullptr);
  // The world map's markers take their fixed text style.
  Ko::TextStyles.setLoadUser([](Ko::TextStyle &, const Ko::String &, void *) { return true; }, nullptr);
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds seeds;
    for (Ko::Int v = 1; v <= 16; ++v) seeds.push_back(BlockSeed(v));
    seeds.push_back(BlockSeed(15, {{"tutorial", [](Ko::File &f) {
                                      Ko::Int version = 2;
                                      f.put(&version, 4);
                                      Ko::Byte bytes[6 + 16] = {1, 1};
                                      f.put(bytes, 22);
                                      f.putUInt(1);
                                      Ko::Int entry[3] = {1, 4, 2};
                                      f.put(entry, 12);
                                      f.putStr(u"hint");
                                      f.putStr(u"Tutorial");
                                      Ko::Byte skipped[16] = {};
                                      f.put(skipped, 16);
                                      f.putStr(u"Tutorial");
                                    }}}));
    auto s = std::make_unique<Scenario>();
    s->name = u"seed";
    s->startingRes.New() = u"lager";
    s->addScript(u"day")->name = u"day";
    s->addDefaultEvents();
    buildChatCatalogue(s->talks);
    seeds.push_back(Ko::Fuzz::Prefixed(1, Ko::Fuzz::Record([&](Ko::File &f) { s->save(f); })));
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const bool world = data[0] & 1;
  Ko::File f(data + 1, Ko::Int(size - 1));
  auto s = std::make_unique<Scenario>();
  if (!s->load(f, world)) return 0;
  Ko::File out;
  out.writeMem();
  if (!s->save(out)) return 0;
  out.pos(0);
  auto again = std::make_unique<Scenario>();
  Ko::Fuzz::CheckThat(again->load(out, true), "scenario", "a record read once reads back");
  Tutorial.arrows.clear();
  return 0;
}
