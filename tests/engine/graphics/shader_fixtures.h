#pragma once
// Shader files written for a test, and the display they are used with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/platform/gpu/gpu_null.h"
#include "support/temp_folder.h"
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

// Files in a folder that the shader folder points at, and the shader system emptied after.
class ShaderFolder {
 public:
  ShaderFolder() {
    saved_ = MainShaders.path;
    MainShaders.path = String((folder_.str() + "/").c_str());
  }
  ~ShaderFolder() {
    MainShaders.path = saved_;
    ShaderFiles.freeAll();
    ShaderParams.freeAll();
    ShaderBuffers.freeAll();
    ShaderImages.freeAll();
    ResetShaderCaches();
  }
  void write(const std::string &name, const std::string &bytes) const {
    std::ofstream out(folder_.path(name), std::ios::binary);
    out << bytes;
  }
  void write(const std::string &name, const Tool::ShdrFile &file) const { write(name, Tool::WriteShdr(file)); }

 private:
  TempFolder folder_;
  String saved_;
};

// The display on the null device, with or without the shader system behind it.
class NullDisplay : public ::testing::Test {
 protected:
  void create(Bool shaders) {
    MainApp.window = nullptr;
    D.asked = VecI2(64, 64);
    D.fullScreen = false;
    Display::useNullDevice = true;
    if (shaders) ShadersInstall();
    ASSERT_TRUE(D.create());
    null = static_cast<Platform::GpuNullDevice *>(Display::device);
  }
  void TearDown() override {
    // Device objects go while the device exists.
    ShaderFiles.freeAll();
    ShaderParams.freeAll();
    ShaderBuffers.freeAll();
    ShaderImages.freeAll();
    ResetShaderCaches();
    if (D.created()) D.del();
    DisplayServicesHooks = DisplayHooks();
    DisplayStateServices = DisplayStateHooks();
    Display::useNullDevice = false;
    D.featureClass = 0;
  }
  Platform::GpuNullDevice *null = nullptr;
};
}  // namespace Ko::Test
