// The notification list as the tavern record keeps it, from arbitrary bytes: a list the reader
// takes saves and reads back alike; a cut, damaged or over-counted one fails empty, without harm.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/gui/notification_messages.h"

namespace {
void Check(bool condition, int line) { Ko::Fuzz::CheckAt(condition, "notifications", line); }

bool Same(const NotificationMessages &a, const NotificationMessages &b) {
  if (a.categoryMask != b.categoryMask || a.entries.count() != b.entries.count()) return false;
  for (Ko::Int i = 0; i < a.entries.count(); ++i) {
    const NotificationMessage &x = a.entries[i], &y = b.entries[i];
    if (!(x.text == y.text) || x.iconId != y.iconId || x.target.storedId() != y.target.storedId() ||
        x.actionKind != y.actionKind || x.category != y.category)
      return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Record;
    NotificationMessages two, none;
    two.categoryMask = 27;
    two.add(Ko::String(u"Ab"), {}, 2, 8, nullptr);
    two.add(Ko::String(u"\u00e9t\u00e9"), {}, 4, 31, nullptr);
    return Ko::Fuzz::Seeds{Record([&](Ko::File &f) { two.save(f); }), Record([&](Ko::File &f) { none.save(f); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  NotificationMessages list;
  if (!list.load(f)) {
    Check(list.entries.count() == 0, __LINE__);
    return 0;
  }
  Ko::File out;
  out.writeMem();
  list.save(out);
  Check(out.ok, __LINE__);
  out.pos(0);
  NotificationMessages again;
  Check(again.load(out), __LINE__);
  Check(Same(list, again), __LINE__);
  return 0;
}
