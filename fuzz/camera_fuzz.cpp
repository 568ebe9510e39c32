// Stored cameras from arbitrary bytes: a load either fails with the camera as it was, or takes a
// whole record, which then saves to the same 125 bytes however often it goes round.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graphics/renderer/camera.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/support/file_bytes.h"

namespace {
using namespace Ko;

void Check(bool condition, const char *what) { Fuzz::CheckThat(condition, "camera", what); }

std::vector<Byte> Saved(const Camera &c) {
  File f;
  f.writeMem();
  Check(c.save(f), "save");
  return Test::FileBytes(f);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    Fuzz::Seeds out;
    for (const Vec &dir : {Vec(0, 0, 1), Vec(1, -1, 0.5f)}) {
      Camera c;
      c.setFromAt(VecD(1, 2, 3), dir);
      out.push_back(Fuzz::Record([&](File &f) { c.save(f); }));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Camera c;
  c.setFromAt(VecD(1, 2, 3), Vec(0, 0, 4));
  const std::vector<Byte> before = Saved(c);
  File f(data, Int(size));
  if (!c.load(f)) {
    Check(Saved(c) == before, "a failed load changed the camera");
    return 0;
  }
  std::vector<Byte> once = Saved(c);
  Check(once.size() == 125, "size");
  Camera again;
  File g(once.data(), Int(once.size()));
  Check(again.load(g), "reload");
  Check(Saved(again) == once, "round trip");
  return 0;
}
