// The clock's "Time" record and the old tavern records' total from arbitrary bytes: a record the
// clock takes leaves an hour within the day and a finite total, and saves and loads back alike;
// one it refuses leaves the clock as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/base/game_clock.h"

namespace {
void Check(bool condition, int line) { Ko::Fuzz::CheckAt(condition, "game_clock", line); }

bool Same(const GameClock &a, const GameClock &b) {
  return std::memcmp(&a.totalHours, &b.totalHours, sizeof a.totalHours) == 0 && a.hourOfDay == b.hourOfDay &&
         a.day == b.day;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    auto clock = [](Ko::Dbl total, Ko::Flt hour, Ko::Int day) {
      return Ko::Fuzz::Record([&](Ko::File &f) {
        GameClock c;
        c.totalHours = total;
        c.hourOfDay = hour;
        c.day = day;
        c.save(f);
      });
    };
    const Ko::Flt old_total = 55.25f;
    return Ko::Fuzz::Seeds{clock(0, 7, 1), clock(79.5, 7.5, 4), clock(1e6, 23.99f, 41667),
                           Ko::Fuzz::Record([&](Ko::File &f) { f.put(&old_total, 4); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  GameClock clock;
  const GameClock start = clock;
  if (clock.load(f)) {
    Check(std::isfinite(clock.totalHours), __LINE__);
    Check(clock.hourOfDay >= 0 && clock.hourOfDay <= 24, __LINE__);
    Ko::File out;
    out.writeMem();
    clock.save(out);
    out.pos(0);
    GameClock again;
    Check(again.load(out), __LINE__);
    Check(Same(again, clock), __LINE__);
  } else if (size >= 4) {
    Ko::Int version;
    std::memcpy(&version, data, 4);
    // A refused record of the current form changed nothing it holds.
    if (version == 1 && size < 16) Check(Same(clock, start), __LINE__);
  }

  Ko::File old(data, Ko::Int(size));
  GameClock earlier;
  if (earlier.loadOld(old)) Check(std::isfinite(earlier.totalHours), __LINE__);
  else Check(earlier.totalHours == 0, __LINE__);
  return 0;
}
