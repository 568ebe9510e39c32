// What every test of the content tool runs with: the colour tables, and the shader files linked
// into this program in the package set (the display reads them).
#include <gtest/gtest.h>

#include "engine/graphics/color.h"
#include "engine/io/pak_set.h"

namespace {
class ContentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Ko::InitSRGB();
    Ko::Paks.addExeResources();
  }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);
}  // namespace
