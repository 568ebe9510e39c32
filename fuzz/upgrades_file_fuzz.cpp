// ".upgrades" files from arbitrary bytes: a file that does not read whole leaves the catalogue as
// it was; one that reads holds no more entries than its bytes could, and writes and reads back to
// the same keys.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/editor/economy_editors.h"
#include "record_round_trip.h"

namespace {
const char Target[] = "upgrades_file";

void Check(bool condition, int line) { Ko::Fuzz::CheckAt(condition, Target, line); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Map<Ko::String, Upgrade> upgrades;
    Upgrade &a = *upgrades.getOrCreate(Ko::String(u"cellar"));
    a.cell = Ko::VecI2(2, -1);
    a.name = u"Cellar";
    a.desc = u"A cooler store";
    a.script = u"GameSpeed(1)";
    a.texts.add(Ko::String(u"note"));
    Upgrade &b = *upgrades.getOrCreate(Ko::String(u"kitchen"));
    b.locked = 1;
    return Ko::Fuzz::Seeds{Ko::Fuzz::Record([&](Ko::File &f) { saveUpgradesFile(f, upgrades); }),
                           Ko::Fuzz::Record([](Ko::File &f) { saveUpgradesFile(f, Ko::Map<Ko::String, Upgrade>()); })};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Inputs above 1048576 bytes are skipped, which also keeps the size within Int below.
  if (size > (1u << 20)) return 0;
  Ko::File f(data, Ko::Int(size));
  Ko::Map<Ko::String, Upgrade> upgrades;
  // An entry put in before the load shows whether a failed load touched the catalogue.
  upgrades.getOrCreate(Ko::String(u"\x01kept"))->cell = Ko::VecI2(5, 5);
  if (!loadUpgradesFile(f, upgrades)) {
    const Upgrade *kept = upgrades.find(Ko::String(u"\x01kept"));
    // The count alone would miss an entry swapped for another, so the key and its cell are
    // compared as well.
    Check(upgrades.count() == 1 && kept && kept->cell == Ko::VecI2(5, 5), __LINE__);
    return 0;
  }
  // Six bytes are charged for each entry, so a 20-byte file may give three. The product is taken
  // in Long so that a huge count cannot overflow it.
  Check(Ko::Long(upgrades.count()) * 6 <= Ko::Long(size), __LINE__);
  Ko::File out;
  out.writeMem();
  Check(saveUpgradesFile(out, upgrades), __LINE__);
  // Saving leaves the position at the end of what was written, so the load needs it back at the
  // start.
  out.pos(0);
  Ko::Map<Ko::String, Upgrade> back;
  Check(loadUpgradesFile(out, back), __LINE__);
  Check(back.count() == upgrades.count(), __LINE__);
  // Keys are compared index by index, so their order must survive too; the equal counts checked
  // above keep i within both maps. Other fields are not compared.
  for (Ko::Int i = 0; i < back.count(); ++i) Check(Ko::Equal(back.key(i), upgrades.key(i)), __LINE__);
  return 0;
}
