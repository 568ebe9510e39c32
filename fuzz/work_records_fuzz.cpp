// A character's need, a guest's order and a menu position from arbitrary bytes: the first byte
// picks the record, the rest is read, written and read again; what the record writes after
// reading must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/ai/need.h"
#include "game/ai/task.h"
#include "game/tavern/tavern_records.h"

namespace {
const char Target[] = "work_records";

template <typename T, typename Save> void RoundTrip(Ko::File &input, Save save) {
  Ko::Fuzz::RoundTrip(Target, input, Ko::Fuzz::Fresh<T>, [](T &t, Ko::File &in) { return t.load(in); }, save);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    Need need;
    need.text = u"Thirst";
    need.key = u"Drink";
    need.cooling = 1;
    need.coolingStart = 4;
    Order order;
    order.status = 4;
    order.name = u"Ale";
    order.dishKey = u"ale";
    order.closed = 1;
    order.guest.setId(Ko::UID().makeNew());
    MenuPosition position;
    position.key = u"stew";
    position.price = 8;
    Ko::Fuzz::Seeds seeds{
        Prefixed(0, Record([&](Ko::File &f) { need.save(f); })),
        Prefixed(1, Record([&](Ko::File &f) { order.saveTagged(f); })),
        Prefixed(2, Record([&](Ko::File &f) { position.save(f); })),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 3) {
    case 0: RoundTrip<Need>(f, [](Need &n, Ko::File &out) { return n.save(out); }); break;
    case 1: RoundTrip<Order>(f, [](Order &o, Ko::File &out) { return o.saveTagged(out); }); break;
    default: RoundTrip<MenuPosition>(f, [](MenuPosition &m, Ko::File &out) { return m.save(out); }); break;
  }
  return 0;
}
