// The innkeeper's stored skill list "Innkeeper" with its "Skill" records from arbitrary bytes:
// read, written and read again; what a list writes after reading must read back to the same
// bytes.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/characters/innkeeper_skills.h"

namespace {
const char Target[] = "innkeeper_skills";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Record;
    InnkeeperSkills skills;
    skills.create();
    skills.find(Ko::String(u"wisdom"))->level = 7;
    skills.find(Ko::String(u"oratory"))->points = 33;
    InnkeeperSkills empty;
    Ko::Fuzz::Seeds seeds{
        Record([&](Ko::File &f) { skills.save(f); }),
        Record([&](Ko::File &f) { empty.save(f); }),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  Ko::Fuzz::RoundTrip(Target, f, Ko::Fuzz::Fresh<InnkeeperSkills>,
                      [](InnkeeperSkills &s, Ko::File &in) { return s.load(in); },
                      [](InnkeeperSkills &s, Ko::File &out) { return s.save(out); });
  return 0;
}
