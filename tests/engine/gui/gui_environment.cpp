// What every GUI test runs with: the colour tables, and the shader files linked into this
// program in the package set (the display on the null device reads them).
#include <gtest/gtest.h>

#include "engine/graphics/color.h"
#include "engine/io/pak_set.h"

namespace {
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Ko::InitSRGB();
    Ko::Paks.addExeResources();
  }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
}  // namespace
