// A worker's stored records from arbitrary bytes: the first byte picks the record (the worker
// part, a profession, the profession list, an outfit, a trait, a duty, an inventory or the whole
// worker as a save's list holds it), the rest is read, written and read again; what the record
// writes after reading must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_body.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/characters/character.h"
#include "game/characters/inventory.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/content/scenario.h"

namespace {
const char Target[] = "worker_records";

using Ko::Fuzz::Fresh;

template <typename... A> void RoundTrip(Ko::File &input, A... a) { Ko::Fuzz::RoundTrip(Target, input, a...); }

// The profession list lives in the scenario: one list object stands for it.
struct ProfessionList {
  Ko::Bool load(Ko::File &f) { return loadProfessionList(f); }
  Ko::Bool save(Ko::File &f) const { return saveProfessionList(f); }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::BodiesWithoutFiles();  // a whole worker has a body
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
    w.controller.create(0.3f, 1.8f, Ko::Vec(2, 0.9f, -3));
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
        Prefixed(7, Record([&](Ko::File &f) { w.save(f); })),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size || size > 16384) return 0;
  Ko::File f(data + 1, Ko::Int(size - 1));
  switch (data[0] % 8) {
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
    case 6:
      RoundTrip(f, Fresh<Inventory>, [](Inventory &i, Ko::File &in) { return i.load(in); },
                [](Inventory &i, Ko::File &out) { return i.save(out); });
      break;
    default:
      RoundTrip(f, Fresh<Worker>, [](Worker &w, Ko::File &in) { return w.load(in); },
                [](Worker &w, Ko::File &out) { return w.save(out); });
      if (scenario.professions.count() > 64) createProfessions();
      break;
  }
  return 0;
}
