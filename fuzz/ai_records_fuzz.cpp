// The AI core's stored records from arbitrary bytes: the first byte picks the record (a
// character's AI, a task, the task board, the delayed actions, one virtual target or the map of
// them), the rest is read, written and read again; what the record writes after reading must read
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/ai.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"

namespace {
const char Target[] = "ai_records";

using Ko::Fuzz::Fresh;

// Puts this target's name in front of the arguments, so each case below passes on just the input,
// a source of new records, and the load and save calls.
template <typename... A> void RoundTrip(Ko::File &input, A... a) { Ko::Fuzz::RoundTrip(Target, input, a...); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  buildActionRegistry();
  // Both registries have to be filled before the seeds are built, because the results of
  // findTaskClass and findActionClass are dereferenced there without a null test.
  buildTaskRegistry();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    AI ai;
    ai.variables.getOrCreate(Ko::String(u"mood"))->set(Ko::Flt(2.5f));
    ai.addEvent(tirednessEvent);
    ai.addEvent(guestTimeEvent);
    ai.customAI = 1;
    ai.breakBlockCount = 2;
    Action &sweep = ai.pushAction();
    sweep.key = u"sweep";
    sweep.waitTimer = 3;
    ai.pushAction().key = u"Action_TakeCureForSickness";
    TaskManager board;
    Task &fuel = board.post(*findTaskClass("Task_AddFuel"));
    fuel.extra.name = u"wood";
    fuel.roomId = 3;
    fuel.assignedWorker.setId(Ko::UID().makeNew());
    board.post(*findTaskClass("Task_Gambling")).delay = 0.15f;
    DelayedActionController delayed;
    DelayedAction &entry = delayed.entries.New();
    entry.prototype = findActionClass("Action_Sweep");
    // The key is copied from the prototype's own saved name, so the two stay in step if another
    // action class is chosen here.
    entry.key = entry.prototype->savedName;
    entry.character.setId(Ko::UID().makeNew());
    entry.delay = 5;
    entry.stopFirst = 1;
    VirtualTargets targets;
    VirtualTarget &marker = targets.get(Ko::String(u"marker"));
    marker.position = Ko::Vec(1, 2, 3);
    marker.explored = 1;
    targets.add(Ko::Vec(4, 0, 4));
    // Each prefix is the selector byte that LLVMFuzzerTestOneInput takes off the front, so these
    // numbers must match its cases; a seed with the wrong prefix would be read as another kind of
    // record. The lambdas capture the locals above by reference, which works because the bytes are
    // recorded before this function returns.
    Ko::Fuzz::Seeds seeds{
        Prefixed(0, Record([&](Ko::File &f) { ai.save(f); })),
        Prefixed(1, Record([&](Ko::File &f) { fuel.save(f); })),
        Prefixed(2, Record([&](Ko::File &f) { board.save(f); })),
        Prefixed(3, Record([&](Ko::File &f) { delayed.save(f); })),
        Prefixed(4, Record([&](Ko::File &f) { marker.save(f); })),
        Prefixed(5, Record([&](Ko::File &f) { targets.save(f); })),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Without a first byte there is no selector to read, and size - 1 would wrap round to a huge
  // value.
  if (!size) return 0;
  // The record starts after the selector; an input of one byte therefore gives the reader an empty
  // file.
  Ko::File f(data + 1, Ko::Int(size - 1));
  // The remainder maps all 256 byte values to a record, so no input is wasted on a bad selector:
  // 13 gives 1, a task. A new kind of record needs a larger divisor, a case of its own and a seed
  // with the matching prefix.
  switch (data[0] % 6) {
    case 0:
      // The lambdas wrap the member calls so that the shared round trip can handle types that have
      // no common base; the other cases follow the same pattern.
      RoundTrip(f, Fresh<AI>, [](AI &ai, Ko::File &in) { return ai.load(in); },
                [](AI &ai, Ko::File &out) { return ai.save(out); });
      break;
    case 1:
      RoundTrip(f, Fresh<Task>, [](Task &t, Ko::File &in) { return t.load(in); },
                [](Task &t, Ko::File &out) { return t.save(out); });
      break;
    case 2:
      RoundTrip(f, Fresh<TaskManager>, [](TaskManager &m, Ko::File &in) { return m.load(in); },
                [](TaskManager &m, Ko::File &out) { return m.save(out); });
      break;
    case 3:
      RoundTrip(f, Fresh<DelayedActionController>, [](DelayedActionController &d, Ko::File &in) { return d.load(in); },
                [](DelayedActionController &d, Ko::File &out) { return d.save(out); });
      break;
    case 4:
      RoundTrip(f, Fresh<VirtualTarget>, [](VirtualTarget &v, Ko::File &in) { return v.load(in); },
                [](VirtualTarget &v, Ko::File &out) { return v.save(out); });
      break;
    // Only remainder 5 arrives here, since 0 to 4 have their own cases.
    default:
      RoundTrip(f, Fresh<VirtualTargets>, [](VirtualTargets &m, Ko::File &in) { return m.load(in); },
                [](VirtualTargets &m, Ko::File &out) { return m.save(out); });
      break;
  }
  return 0;
}
