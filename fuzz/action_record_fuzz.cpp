// A stored running action from arbitrary bytes: read, written and read again; what the record
// writes after reading must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"

namespace {
const char Target[] = "action_record";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Setup runs once, ahead of the first input, so every later call works with the same registry
  // and log settings.
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  buildActionRegistry();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    // The two seeds are opposites: one action with nothing but its key set, and one with most
    // fields moved off their defaults, including a negative number and fractional timers.
    Action plain, full;
    plain.key = u"Vanish";
    full.task.id.makeNew();
    full.requirementId.makeNew();
    full.target.setId(Ko::UID().makeNew());
    full.useTargetPoint = 1;
    full.extra.name = u"flour";
    full.extra.index = 3;
    full.extra.number = -7;
    full.extra.other.setId(Ko::UID().makeNew());
    full.extra.text = u"note";
    full.performed = full.arrived = full.walkToTarget = full.interruptible = 1;
    full.fullDuration = 12.5f, full.waitTimer = 4.25f, full.attempts = 2;
    full.checkPos = Ko::Vec(1, 2, 3), full.startPos = Ko::Vec(-4, 5, 6);
    full.key = u"Vanish";
    full.timeLimit = 5, full.timeLimitStart = 10;
    return Ko::Fuzz::Seeds{Ko::Fuzz::Record([&](Ko::File &f) { plain.save(f); }),
                           Ko::Fuzz::Record([&](Ko::File &f) { full.save(f); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  Action action;
  // Input the record refuses ends here as a normal outcome; the checks below apply to accepted
  // input alone.
  if (!action.load(f)) return 0;
  action.displayName();
  Ko::File a;
  a.writeMem();
  action.save(a);
  // Saving leaves the position at the end of the written bytes, so the file is rewound before it
  // is read back.
  a.pos(0);
  Action back;
  Ko::Fuzz::CheckThat(back.load(a), Target, "a written record reads back");
  Ko::File b;
  b.writeMem();
  back.save(b);
  // The two written records are compared with each other, never with the input, so input that
  // loads into a different stored form is still accepted.
  Ko::Fuzz::CheckThat(Ko::Fuzz::Written(a) == Ko::Fuzz::Written(b), Target,
                      "the second record has the first one's bytes");
  return 0;
}
