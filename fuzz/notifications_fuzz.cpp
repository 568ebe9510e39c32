// The notification list as the tavern record keeps it, and the tutorial pointer's record of the
// scenario data, from arbitrary bytes behind a byte that picks the reader: a list the reader takes
// saves and reads back alike; a cut, damaged or over-counted one fails empty, without harm.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/base/notification_messages.h"
#include "game/base/tutorial_pointer.h"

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

Ko::Bool EmptyImage(Ko::Image &, const Ko::String &) { return true; }

// A pointer record of the version with the flags, the rectangle and, from version 2, the arrows.
void PutPointer(Ko::File &f, Ko::Int version) {
  Ko::Byte pick = 1;
  f.put(&pick, 1);
  f.put(&version, 4);
  const Ko::Byte flags[2] = {1, 1};
  f.put(flags, 2);
  const Ko::Flt rect[4] = {-0.5f, -0.25f, 0.5f, 0.25f};
  f.put(rect, 16);
  const Ko::Byte more[3] = {1, 0, 1};
  f.put(more, 3);
  if (version == 2) {
    f.putUInt(1);
    const Ko::Int arrow[3] = {1, 11, 1};
    f.put(arrow, 12);
    f.putStr(u"next");
    f.putStr(u"Tutorial");
  }
  const Ko::Byte skipped[16] = {};
  if (version >= 1) f.put(skipped, 16);
  f.putStr(u"Tutorial");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::ImageFileReader = EmptyImage;
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Record;
    NotificationMessages two, none;
    two.categoryMask = 27;
    two.add(Ko::String(u"Ab"), {}, 2, 8, nullptr);
    two.add(Ko::String(u"\u00e9t\u00e9"), {}, 4, 31, nullptr);
    auto list = [](const NotificationMessages &l) {
      return Record([&](Ko::File &f) {
        Ko::Byte pick = 0;
        f.put(&pick, 1);
        l.save(f);
      });
    };
    return Ko::Fuzz::Seeds{list(two), list(none), Record([](Ko::File &f) { PutPointer(f, 0); }),
                           Record([](Ko::File &f) { PutPointer(f, 2); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  if (data[0] & 1) {
    TutorialPointer pointer;
    // The arrows are counted against the bytes that hold them.
    if (pointer.load(f)) Check(pointer.arrows.count() <= Ko::Int(size / 5), __LINE__);
    return 0;
  }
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
