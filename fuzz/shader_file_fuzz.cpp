// Shader files from arbitrary bytes, on the null device: loading, every technique looked up
// (making its stage shaders from the recipes) and bound, and element parameters found by name.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu_null.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/graphics/shader_file_writer.h"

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

// Files of probe techniques with a parameter buffer of a plain, an array and a split parameter.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Fuzz::WriteSeedsWhenAsked([] {
    using Test::OneParamBuffer;
    using Test::ProbeFile;
    const Tool::ShdrFile files[] = {
        ProbeFile({OneParamBuffer("B", 16, "Four", 16, 16, 1, {{0, 0, 16}})}, {"A"}),
        ProbeFile({OneParamBuffer("C", 64, "Rows", 48, 48, 3, {{0, 0, 12}}, 16, 12)}, {"A", "B", "C"}),
        ProbeFile({OneParamBuffer("D", 64, "Late", 8, 8, 1, {{0, 32, 4}, {4, 36, 4}})}, {"Only"})};
    Fuzz::Seeds out;
    for (const Tool::ShdrFile &file : files) {
      const std::string bytes = Tool::WriteShdr(file);
      out.push_back(Fuzz::Seed(bytes.begin(), bytes.end()));
    }
    return out;
  });
  return 0;
}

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
