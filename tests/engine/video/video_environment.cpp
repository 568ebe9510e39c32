// What every video test runs with: any OpenGL error fails the running test, the colour tables
// exist, and the shader files linked into this program are in the package set.
#include <gtest/gtest.h>

#include "engine/graphics/color.h"
#include "engine/io/pak_set.h"
#include "engine/platform/gpu/gpu_gl.h"

namespace {
class VideoEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Ko::Platform::GpuGLSetErrorHandler([](const char *message) { ADD_FAILURE() << "OpenGL error: " << message; });
    Ko::InitSRGB();
    Ko::Paks.addExeResources();
  }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new VideoEnvironment);
}  // namespace
