// Physics material records ("PHMT") from arbitrary bytes, with physics created so that what loads
// reaches the kit's material: every value stays in its range whether the load succeeds or not,
// and a failed load leaves the defaults.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/physics/phys_mtrl.h"
#include "engine/physics/physics.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/physics/phmt_writer.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "physics material", __LINE__)

using namespace Ko;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Physics.create(u"Bin", 1, false);
  // Records as the tools write them: the usual one, one with the extra block, one of every
  // combine mode.
  Fuzz::WriteSeedsWhenAsked([] {
    Test::Phmt plain, extra, modes;
    extra.extra = 1;
    modes.modes[0] = PHYS_MTRL_MULTIPLY;
    modes.modes[1] = PHYS_MTRL_AVERAGE;
    return Fuzz::Seeds{plain.bytes(), extra.bytes(), modes.bytes()};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 4096) return 0;
  PhysMtrl m, defaults;
  defaults.reset();
  File f(data, Int(size));
  const Bool loaded = m.load(f);
  Check(m.kit() != nullptr);
  for (Flt v : {m.bounciness(), m.frictionStatic(), m.frictionDynamic(), m.density(), m.damping(), m.angularDamping()})
    Check(v >= 0);  // and so not NaN
  Check(m.bounciness() <= 1);
  if (!loaded)
    Check(m.bounciness() == defaults.bounciness() && m.frictionStatic() == defaults.frictionStatic() &&
          m.frictionDynamic() == defaults.frictionDynamic() && m.density() == defaults.density() &&
          m.damping() == defaults.damping() && m.angularDamping() == defaults.angularDamping());
  return 0;
}
