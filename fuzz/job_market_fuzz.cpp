// The job market's record from arbitrary bytes: read, written and read again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"

namespace {
const char Target[] = "job_market";
// The record reads into the global pool; the fuzzer keeps one instance of it.
struct Pool {
  JobMarket market;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  createProfessions();
  buildWorkerTraitCatalogue();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    JobMarket empty;
    jobApplicants.clear();
    const Ko::Fuzz::Seed plain = Ko::Fuzz::Record([&](Ko::File &f) { empty.save(f); });
    JobMarket full;
    full.fillInitial();
    const Ko::Fuzz::Seed filled = Ko::Fuzz::Record([&](Ko::File &f) { full.save(f); });
    jobApplicants.clear();
    return Ko::Fuzz::Seeds{plain, filled};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  Ko::Fuzz::RoundTrip(
      Target, f, [] { return Ko::Fuzz::Fresh<Pool>(); }, [](Pool &p, Ko::File &in) { return p.market.load(in); },
      [](Pool &p, Ko::File &out) { return p.market.save(out); });
  jobApplicants.clear();
  return 0;
}
