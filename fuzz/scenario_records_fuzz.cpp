// Stored calendar blocks, talk blocks, talk records and icon records from arbitrary bytes: read,
// used, written and read again. The first byte chooses the record.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "game/content/calendar.h"
#include "game/content/chat_catalogue.h"
#include "fuzz/fuzz_seeds.h"
#include "game/base/image_get.h"

namespace {
// Saves the record to memory and loads it into a fresh T. Nothing compares the two and the results
// of both lambdas are dropped, so an input fails here only by crashing or hanging.
template <typename T, typename Load, typename Save> void RoundTrip(T &record, Load load, Save save) {
  Ko::File out;
  out.writeMem();
  save(record, out);
  // Saving leaves the position at the end; without the rewind the load would find no bytes.
  out.pos(0);
  T again;
  load(again, out);
}

// Runs date arithmetic on a calendar that came from the input. Day 400 lies past the end of a
// 365-day year, and month 0x7FFFFFFF is the largest 32-bit signed value, so the last two calls
// start from a date far outside the calendar.
void UseCalendar(const Calendar &c) {
  GameDate date;
  date.addDays(1000, c);
  date.text(c);
  date.fromDayOfYear(400, c);
  date.month = 0x7FFFFFFF;
  date.addDays(3, c);
  date.text(c);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // The default calendar, the built-in talks as a block and one talk, and an icon record, behind
  // the byte that picks each.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    Calendar calendar;
    calendar.computeYearLength();
    TalkMap talks;
    buildChatCatalogue(talks);
    SingleTalk talk;
    talk.name = u"chat.weather";
    talk.topic = u"weather";
    talk.setVariants(3);
    ImageGet icon;
    icon.set(Ko::UID(1, 2, 3, 4), u"icon,menu");
    // Each prefix has to match the case in LLVMFuzzerTestOneInput that loads that record.
    return Ko::Fuzz::Seeds{Prefixed(0, Record([&](Ko::File &f) { calendar.save(f); })),
                           Prefixed(1, Record([&](Ko::File &f) { saveTalkBlock(talks, f); })),
                           Prefixed(2, Record([&](Ko::File &f) { talk.save(f); })),
                           Prefixed(3, Record([&](Ko::File &f) { icon.save(f); }))};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  // Only the low two bits choose: byte 6 picks case 2, and default means 3.
  switch (data[0] & 3) {
    case 0: {
      Calendar c;
      c.load(f);
      // Computed after the load, from the loaded data, and before any date uses the calendar.
      c.computeYearLength();
      UseCalendar(c);
      RoundTrip(c, [](Calendar &r, Ko::File &file) { r.load(file); },
                [](const Calendar &r, Ko::File &file) { r.save(file); });
      break;
    }
    case 1: {
      TalkMap talks;
      loadTalkBlock(talks, f);
      for (Ko::Int i = 0; i < talks.count(); ++i) talks[i].pickVariant();
      RoundTrip(talks, [](TalkMap &r, Ko::File &file) { loadTalkBlock(r, file); },
                [](const TalkMap &r, Ko::File &file) { saveTalkBlock(r, file); });
      break;
    }
    case 2: {
      // Up to four talks may follow each other; the bound ends the loop even if a load consumes
      // nothing.
      for (int i = 0; i < 4 && f.left() > 0; ++i) {
        SingleTalk talk;
        talk.load(f);
        talk.pickVariant();
        RoundTrip(talk, [](SingleTalk &r, Ko::File &file) { r.load(file); },
                  [](const SingleTalk &r, Ko::File &file) { r.save(file); });
      }
      break;
    }
    default: {
      ImageGet icon;
      icon.load(f);
      icon.image();
      RoundTrip(icon, [](ImageGet &r, Ko::File &file) { r.load(file); },
                [](const ImageGet &r, Ko::File &file) { r.save(file); });
      break;
    }
  }
  return 0;
}
