// A resident's tenant entry list from arbitrary bytes: a count, then that many entries. A list
// that reads writes itself, and what it wrote reads back and writes the same bytes; a list that
// fails is empty.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "game/characters/guest.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "tenant_entries", __LINE__)

using namespace Ko;

namespace {
Fuzz::Seed Saved(const Memc<Requirement> &list) {
  return Fuzz::Record([&](File &f) {
    f.putUInt(UInt(list.count()));
    for (Int i = 0; i < list.count(); ++i) Check(list[i].save(f));
  });
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Lists of none, one and three entries of every kind of field.
  Fuzz::WriteSeedsWhenAsked([] {
    Memc<Requirement> none, one, three;
    Requirement &beds = one.New();
    beds.text = u"a bed";
    beds.name = u"beds";
    for (Int kind = 0; kind < 3; ++kind) {
      Requirement &r = three.New();
      r.text = u"wants";
      r.name = u"bath";
      r.secondText = u"clean";
      r.value = 2.5f * Flt(kind);
      r.kind = kind;
      if (kind == 2) r.icon = UID(1, 2, 3, 4);
    }
    return Fuzz::Seeds{Saved(none), Saved(one), Saved(three)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  File f(data, Int(size));
  Memc<Requirement> list;
  if (!Guest::readTenantEntries(list, f)) {
    Check(list.count() == 0);
    return 0;
  }
  const Fuzz::Seed first = Saved(list);
  File again(first.data(), Int(first.size()));
  Memc<Requirement> back;
  Check(Guest::readTenantEntries(back, again));
  Check(back.count() == list.count());
  Check(Saved(back) == first);
  return 0;
}
