// The world is emptied while the tests' object containers still exist: its end runs before the
// statics of the program go.
#include <gtest/gtest.h>

#include "engine/world/world.h"

namespace {
class WorldEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { Ko::Game::TheWorld.del(); }
};
[[maybe_unused]] ::testing::Environment *const environment =
    ::testing::AddGlobalTestEnvironment(new WorldEnvironment);
}  // namespace
