// Shader files from arbitrary bytes, on the null device: loading, every technique looked up
// (making its stage shaders from the recipes) and bound, and element parameters found by name.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu_null.h"

namespace {
using namespace Ko;

// Each input starts from empty registries, so only what one file declares can meet.
void Clear() {
  ShaderFiles.freeAll();
  ShaderParams.freeAll();
  ShaderBuffers.freeAll();
  ShaderImages.freeAll();
  ResetShaderCaches();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const bool ready = [] {
    SetLogFileName(String());
    Display::device = new Platform::GpuNullDevice;
    return true;
  }();
  (void)ready;
  if (size > (1u << 20)) return 0;
  {
    ShaderFile file;
    File in(data, Int(size));
    if (file.load(in, String("fuzz"))) {
      for (Int i = 0; i < file.shaders.count() && i < 4096; ++i)
        if (Shader *s = file.find(file.shaders[i].name)) s->begin();
      ShaderParams.lock();
      Int params = ShaderParams.count();
      Memc<String8> names;
      for (Int i = 0; i < params; ++i) names.add(ShaderParams.key(i));
      ShaderParams.unlock();
      for (const String8 &name : names) {
        for (Int e : {0, 1, 7}) {
          String8 element = name;
          element += "[";
          element += e;
          element += "]";
          FindShaderParam(element());
        }
      }
    }
  }
  Clear();
  return 0;
}
