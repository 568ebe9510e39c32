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
#include "tests/engine/graphics/shader_file_writer.h"

namespace Ko::Test {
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
    Display::useNullDevice = false;
    D.featureClass = 0;
  }
  Platform::GpuNullDevice *null = nullptr;
};
}  // namespace Ko::Test
