// Stored dates from arbitrary bytes: nine bytes load, and save back to the same nine; fewer fail
// with the date zeroed.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/datetime.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "date", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // A date of this century, one before year 0, and the zero date.
  Fuzz::WriteSeedsWhenAsked([] {
    DateTime a, b;
    a.year = 2019, a.month = 11, a.day = 5, a.hour = 14, a.minute = 3, a.second = 7;
    b.year = -1, b.month = 12, b.day = 31, b.hour = 23, b.minute = 59, b.second = 59;
    Fuzz::Seeds out;
    for (const DateTime &d : {a, b, DateTime()}) out.push_back(Fuzz::Record([&](File &f) { d.save(f); }));
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  File f(data, Int(size));
  DateTime d;
  d.year = 7;
  if (!d.load(f)) {
    Check(size < 9 && d.year == 0 && d.month == 0 && d.second == 0);
    return 0;
  }
  Check(size >= 9);
  const Fuzz::Seed saved = Fuzz::Record([&](File &out) { Check(d.save(out)); });
  Check(saved.size() == 9 && std::memcmp(saved.data(), data, 9) == 0);
  DateTime back;
  File again(saved.data(), 9);
  Check(back.load(again) && back.compare(d) == 0);
  return 0;
}
