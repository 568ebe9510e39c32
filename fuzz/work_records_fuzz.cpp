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
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/ai/need.h"
#include "game/ai/task.h"
#include "game/tavern/tavern_records.h"

namespace {
const char Target[] = "work_records";

std::vector<Ko::Byte> Bytes(Ko::File &f) {
  std::vector<Ko::Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Ko::Long(out.size()));
  f.pos(0);
  return out;
}

template <typename T, typename Save> void RoundTrip(Ko::File &input, Save save) {
  auto first = std::make_unique<T>();
  if (!first->load(input)) return;
  Ko::File a;
  a.writeMem();
  Ko::Fuzz::CheckThat(save(*first, a), Target, "a read record writes");
  const std::vector<Ko::Byte> written = Bytes(a);
  auto second = std::make_unique<T>();
  Ko::Fuzz::CheckThat(second->load(a), Target, "a written record reads back");
  Ko::File b;
  b.writeMem();
  save(*second, b);
  Ko::Fuzz::CheckThat(Bytes(b) == written, Target, "the second record has the first one's bytes");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Every icon name and id resolves to a small image, as the content would give.
  Ko::Images.setLoadUser([](Ko::Image &image, const Ko::String &, void *) {
    return image.create(4, 4, 1, Ko::R8G8B8A8, Ko::IMAGE_SOFT, 1);
  }, nullptr);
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
