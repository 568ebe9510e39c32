// A social group's "SocialGroup" record and a like's "LikeBase" record from arbitrary bytes: read,
// written and read again; what a record writes after reading must read back and write the same.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz/record_round_trip.h"
#include "game/characters/social_group.h"

namespace {
using namespace Ko;

template <typename T> void RoundTrip(File &f) {
  Fuzz::RoundTrip("social_group", f, Fuzz::Fresh<T>, [](T &t, File &in) { return t.load(in); },
                  [](T &t, File &out) { return t.save(out); });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  // Every named image comes up empty, so stored ids write back as they were read.
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > 8192) return 0;
  // The first byte chooses the reader; the rest is its record.
  File f(data + 1, Int(size - 1));
  if (data[0] % 2)
    RoundTrip<SocialGroup>(f);
  else
    RoundTrip<LikeBase>(f);
  return 0;
}
