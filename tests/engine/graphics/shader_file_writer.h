#pragma once
// Shader files of probe techniques, written for the tests through the shader file writer.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/shdr_writer.h"

namespace Ko::Test {
// Recipes of the probe templates, which build without vertex inputs.
inline std::string ProbeRecipe(const std::string &stage, const std::string &extra = std::string()) {
  return "ko-recipe 1\nstage " + stage + "\ntemplate probe." + stage + "\n" + extra;
}

// A buffer with one parameter of `elements` entries of element 0 (strides for arrays).
inline Tool::ShdrBuffer OneParamBuffer(const std::string &buffer, std::uint32_t size, const std::string &param,
                                       std::uint32_t cpu, std::uint32_t gpu, std::uint32_t elements,
                                       std::vector<Tool::ShdrTranslation> entries, std::uint16_t gpuStride = 0,
                                       std::uint16_t cpuStride = 0) {
  Tool::ShdrBuffer b;
  b.name = buffer;
  b.size = size;
  Tool::ShdrParam p;
  p.name = param;
  p.cpuSize = cpu;
  p.gpuSize = gpu;
  p.elements = elements;
  p.entries = std::move(entries);
  p.gpuStride = gpuStride;
  p.cpuStride = cpuStride;
  b.params.push_back(p);
  return b;
}

// A file of probe techniques with the given names (sorted by the caller when it matters).
inline Tool::ShdrFile ProbeFile(std::vector<Tool::ShdrBuffer> buffers, std::vector<std::string> techniques) {
  Tool::ShdrFile f;
  f.buffers = std::move(buffers);
  f.bufferSets = {{}};
  f.imageSets = {{}};
  f.elements[0] = {ProbeRecipe("vs")};
  f.elements[3] = {ProbeRecipe("ps")};
  for (const std::string &name : techniques) {
    Tool::ShdrTechnique t;
    t.name = name;
    t.data[0] = 0;
    t.data[3] = 0;
    f.techniques.push_back(t);
  }
  return f;
}
}  // namespace Ko::Test
