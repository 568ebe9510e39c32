// A social group's "SocialGroup" record, a like's "LikeBase", a "Resident", an "Impression", a
// "portal", a tenant's "Tenant" and a lady's "Vedeta" and "VedetaAction" from arbitrary bytes:
// read, written and read again; what a record writes after reading must read back and write the
// same.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz/record_round_trip.h"
#include "game/characters/character.h"
#include "game/ai/requirements.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/characters/vedeta.h"

namespace {
using namespace Ko;

// A resident writes its barks last first, so its bytes come back after two cycles.
template <typename T> void RoundTrip(File &f, int cycles = 1) {
  Fuzz::RoundTrip("social_group", f, Fuzz::Fresh<T>, [](T &t, File &in) { return t.load(in); },
                  [](T &t, File &out) { return t.save(out); }, cycles);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  // Every named image comes up empty, so stored ids write back as they were read.
  Images.setLoadUser([](Image &, const String &, void *) { return true; }, nullptr);
  Fuzz::WriteSeedsWhenAsked([] {
    Resident r;
    r.name = u"Ana";
    r.favouriteDishes.New().key = u"stew";
    r.barks.add(String(u"a"));
    r.barks.add(String(u"b"));
    r.requirements.New().name = u"beds";
    r.bardRepertoire.songs.New().set(u"jig", u"Jig", 0.5f, u"", 0);
    r.stats.stat3 = 2;
    Impression opinion;
    opinion.set(u"rats", u"", -3, true);
    SocialGroup g;
    g.setKey(String(u"Townfolks"));
    g.likes(String(u"music"))->set(50, 2, 0);
    return Fuzz::Seeds{Fuzz::Record([](File &f) { LikeBase().set(10, 1, 1).save(f); }, {0}),
                       Fuzz::Record([&](File &f) { g.save(f); }, {1}),
                       Fuzz::Record([&](File &f) { r.save(f); }, {2}),
                       Fuzz::Record([&](File &f) { opinion.save(f); }, {3}),
                       Fuzz::Record([](File &f) { Portal().save(f); }, {4}),
                       Fuzz::Record([](File &f) {
                         Requirements tenant;
                         tenant.needs.New().key = u"Eat";
                         tenant.save(f);
                       }, {5}),
                       Fuzz::Record([](File &f) {
                         Vedeta lady;
                         lady.buildDefaultServices();
                         lady.currentService = 1;
                         lady.groupFactors(String(u"Nobles"))->value = 2;
                         lady.save(f);
                       }, {6}),
                       Fuzz::Record([](File &f) { VedetaAction().save(f); }, {7})};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1 || size > 8192) return 0;
  // The first byte chooses the reader; the rest is its record.
  File f(data + 1, Int(size - 1));
  switch (data[0] % 8) {
    case 0: RoundTrip<LikeBase>(f); break;
    case 1: RoundTrip<SocialGroup>(f); break;
    case 3: RoundTrip<Impression>(f); break;
    case 4: RoundTrip<Portal>(f); break;
    case 5: RoundTrip<Requirements>(f); break;
    case 6: RoundTrip<Vedeta>(f); break;
    case 7: RoundTrip<VedetaAction>(f); break;
    default: RoundTrip<Resident>(f, 2); break;
  }
  return 0;
}
