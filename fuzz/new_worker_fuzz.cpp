// A job applicant's record from arbitrary bytes: read, written and read again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/characters/wannabe_worker.h"

namespace {
const char Target[] = "new_worker";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // An empty log file name is set before anything else here runs.
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  // Both set-up calls come before the seed writer, which generates a worker, and before the first
  // input. They run once, and the inputs then share what they build.
  createProfessions();
  buildWorkerTraitCatalogue();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    WannabeWorker plain, full;
    full.generate(Ko::String(u"cook2"), 1);
    full.eternal = full.persuaded = full.fixedLevel = true;
    // These records carry no choice byte in front, because the test below hands its whole input to
    // the one reader.
    return Ko::Fuzz::Seeds{Ko::Fuzz::Record([&](Ko::File &f) { plain.save(f); }),
                           Ko::Fuzz::Record([&](Ko::File &f) { full.save(f); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  // The helper gets a maker instead of a finished object, so a reading can start from a new
  // record.
  Ko::Fuzz::RoundTrip(
      Target, f, [] { return Ko::Fuzz::Fresh<WannabeWorker>(); },
      [](WannabeWorker &w, Ko::File &in) { return w.load(in); },
      [](WannabeWorker &w, Ko::File &out) { return w.save(out); });
  return 0;
}
