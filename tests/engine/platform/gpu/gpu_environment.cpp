// What every device test runs with: any OpenGL error fails the running test.
#include <gtest/gtest.h>

#include "support/gl_errors.h"

namespace {
class GpuEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Ko::Test::FailOnGlErrors(); }
};
[[maybe_unused]] ::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new GpuEnvironment);
}  // namespace
