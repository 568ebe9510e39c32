// A worker's stored records from arbitrary bytes: the first byte picks the record (the worker
// part, a profession, the profession list, an outfit, a trait, a duty or an inventory), the rest
// is read, written and read again; what the record writes after reading must read back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/characters/character.h"
#include "game/characters/inventory.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/content/scenario.h"

namespace {
const char Target[] = "worker_records";

std::vector<Ko::Byte> Bytes(Ko::File &f) {
  std::vector<Ko::Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Ko::Long(out.size()));
  f.pos(0);
  return out;
}

// Read from the input, then again from what was written, cycles times: the last write has the
// first one's bytes. A profession writes its lists from the last element, so its bytes come back
// after two cycles.
template <typename Make, typename Load, typename Save>
void RoundTrip(Ko::File &input, Make make, Load load, Save save, int cycles = 1) {
  auto first = make();
  if (!load(*first, input)) return;
  Ko::File a;
  a.writeMem();
  Ko::Fuzz::CheckThat(save(*first, a), Target, "a read record writes");
  const std::vector<Ko::Byte> written = Bytes(a);
  std::vector<Ko::Byte> last = written;
  for (int i = 0; i < cycles; ++i) {
    Ko::File in(last.data(), Ko::Int(last.size()));
    auto next = make();
    Ko::Fuzz::CheckThat(load(*next, in), Target, "a written record reads back");
    Ko::File out;
    out.writeMem();
    Ko::Fuzz::CheckThat(save(*next, out), Target, "a record read back writes");
    last = Bytes(out);
  }
  Ko::Fuzz::CheckThat(last == written, Target, "the last record has the first one's bytes");
}

template <typename T> std::unique_ptr<T> Fresh() { return std::make_unique<T>(); }

// The profession list lives in the scenario: one list object stands for it.
struct ProfessionList {
  Ko::Bool load(Ko::File &f) { return loadProfessionList(f); }
  Ko::Bool save(Ko::File &f) const { return saveProfessionList(f); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Every icon resolves to a small image, as the content would give.
  Ko::Images.setLoadUser([](Ko::Image &image, const Ko::String &, void *) {
    return image.create(4, 4, 1, Ko::R8G8B8A8, Ko::IMAGE_SOFT, 1);
  }, nullptr);
  createProfessions();
  buildWorkerTraitCatalogue();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    Worker w;
    w.key = u"hild";
    w.professionKey = u"guard2";
    w.professionGroup = u"guard";
    w.level = 12;
    w.addTrait(Ko::String(u"smart"));
    fillGuardDuties(w.duties);
    Profession &p = professionOf(Ko::String(u"laborer1"));
    Inventory inv;
    DutyEntry d;
    d.set(u"watch", 2, 12);
    Ko::Fuzz::Seeds seeds{
        Prefixed(0, Record([&](Ko::File &f) { w.saveWorkerPart(f); })),
        Prefixed(1, Record([&](Ko::File &f) { p.save(f); })),
        Prefixed(2, Record([&](Ko::File &f) { saveProfessionList(f); })),
        Prefixed(3, Record([&](Ko::File &f) { p.outfits[0].save(f); })),
        Prefixed(4, Record([&](Ko::File &f) { w.traits[0].save(f); })),
        Prefixed(5, Record([&](Ko::File &f) { d.save(f); })),
        Prefixed(6, Record([&](Ko::File &f) { inv.save(f); })),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size || size > 16384) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 7) {
    case 0:
      RoundTrip(f, Fresh<Worker>, [](Worker &w, Ko::File &in) { return w.loadWorkerPart(in); },
                [](Worker &w, Ko::File &out) { return w.saveWorkerPart(out); });
      // Loaded workers make the records of their professions.
      if (scenario.professions.count() > 64) createProfessions();
      break;
    case 1:
      RoundTrip(f, Fresh<Profession>, [](Profession &p, Ko::File &in) { return p.load(in); },
                [](Profession &p, Ko::File &out) { return p.save(out); }, 2);
      break;
    case 2:
      RoundTrip(f, Fresh<ProfessionList>, [](ProfessionList &l, Ko::File &in) { return l.load(in); },
                [](ProfessionList &l, Ko::File &out) { return l.save(out); }, 2);
      createProfessions();
      break;
    case 3:
      RoundTrip(f, Fresh<Outfit>, [](Outfit &o, Ko::File &in) { return o.load(in); },
                [](Outfit &o, Ko::File &out) { return o.save(out); });
      break;
    case 4:
      RoundTrip(f, Fresh<Trait>, [](Trait &t, Ko::File &in) { return t.load(in); },
                [](Trait &t, Ko::File &out) { return t.save(out); });
      break;
    case 5:
      RoundTrip(f, Fresh<DutyEntry>, [](DutyEntry &d, Ko::File &in) { return d.load(in); },
                [](DutyEntry &d, Ko::File &out) { return d.save(out); });
      break;
    default:
      RoundTrip(f, Fresh<Inventory>, [](Inventory &i, Ko::File &in) { return i.load(in); },
                [](Inventory &i, Ko::File &out) { return i.save(out); });
      break;
  }
  return 0;
}
