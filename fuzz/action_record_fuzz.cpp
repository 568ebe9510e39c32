// A stored running action from arbitrary bytes: read, written and read again; what the record
// writes after reading must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"

namespace {
const char Target[] = "action_record";

std::vector<Ko::Byte> Bytes(Ko::File &f) {
  std::vector<Ko::Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Ko::Long(out.size()));
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Every prototype icon resolves to a small image, as the content would give.
  Ko::Images.setLoadUser([](Ko::Image &image, const Ko::String &, void *) {
    return image.create(4, 4, 1, Ko::R8G8B8A8, Ko::IMAGE_SOFT, 1);
  }, nullptr);
  buildActionRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Ko::File f(data, Ko::Int(size));
  Action action;
  if (!action.load(f)) return 0;
  action.displayName();
  Ko::File a;
  a.writeMem();
  action.save(a);
  a.pos(0);
  Action back;
  Ko::Fuzz::CheckThat(back.load(a), Target, "a written record reads back");
  Ko::File b;
  b.writeMem();
  back.save(b);
  Ko::Fuzz::CheckThat(Bytes(a) == Bytes(b), Target, "the second record has the first one's bytes");
  return 0;
}
