// What every GUI test runs with: any OpenGL error fails the running test, the colour tables
// exist, and the shader files linked into this program are in the package set (the display on
// the null device reads them too).
#include <gtest/gtest.h>

#include "engine/graphics/color.h"
#include "engine/io/pak_set.h"
#include "support/gl_errors.h"

namespace {
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Ko::Test::FailOnGlErrors();
    Ko::InitSRGB();
    Ko::Paks.addExeResources();
  }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
}  // namespace
