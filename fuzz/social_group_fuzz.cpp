// A social group's "SocialGroup" record and a like's "LikeBase" record from arbitrary bytes: read,
// written and read again; what a record writes after reading must read back and write the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "game/characters/social_group.h"
#include "tests/support/file_bytes.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "social_group", __LINE__)

namespace {
using namespace Ko;

template <typename T> std::vector<Byte> Saved(T &record) {
  File f;
  f.writeMem();
  record.save(f);
  return Test::FileBytes(f);
}

template <typename T> void RoundTrip(File &f) {
  T first;
  if (!first.load(f)) return;
  const std::vector<Byte> a = Saved(first);
  File g(a.data(), Int(a.size()));
  T second;
  Check(second.load(g));
  Check(Saved(second) == a);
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
