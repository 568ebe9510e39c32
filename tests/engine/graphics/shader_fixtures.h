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
// Files in a folder that the shader folder points at. While the display is up the registries
// stay as they are: its renderer holds slots of them and its shut-down frees them. Without a
// display the shader system is emptied after.
class ShaderFolder {
 public:
  ShaderFolder() {
    saved_ = MainShaders.path;
    point();
  }
  ~ShaderFolder() {
    MainShaders.path = saved_;
    if (D.created()) return;
    ShaderFiles.freeAll();
    ShaderParams.freeAll();
    ShaderBuffers.freeAll();
    ShaderImages.freeAll();
    ResetShaderCaches();
  }
  // Again after the display is made: its main set points the folder at the program's shaders.
  void point() const { MainShaders.path = String((folder_.str() + "/").c_str()); }
  void write(const std::string &name, const std::string &bytes) const {
    std::ofstream out(folder_.path(name), std::ios::binary);
    out << bytes;
  }
  void write(const std::string &name, const Tool::ShdrFile &file) const { write(name, Tool::WriteShdr(file)); }

 private:
  TempFolder folder_;
  String saved_;
};

// The display on the null device, with its shader system and renderer.
class NullDisplay : public ::testing::Test {
 protected:
  void create() {
    MainApp.window = nullptr;
    D.asked = VecI2(64, 64);
    D.fullScreen = false;
    Display::useNullDevice = true;
    ShadersInstall();
    ASSERT_TRUE(D.create());
    null = static_cast<Platform::GpuNullDevice *>(Display::device);
  }
  void TearDown() override {
    // The display's shut-down frees the shader registries after the renderer's slots in them.
    if (D.created()) D.del();
    ShaderFiles.freeAll();
    ShaderParams.freeAll();
    ShaderBuffers.freeAll();
    ShaderImages.freeAll();
    ResetShaderCaches();
    DisplayServicesHooks = DisplayHooks();
    Display::useNullDevice = false;
    D.featureClass = 0;
  }
  Platform::GpuNullDevice *null = nullptr;
};
}  // namespace Ko::Test
