// The main of the test programs that run the real game in their own process. The game starts
// from its executable's folder, where it finds "Bin/Project.pak" and writes its saves, settings
// and log; so the program copies itself and the built archive into a fresh folder and runs the
// copy there (its home and data folders in it too), then removes the folder. A failed run's log
// is kept under the build's test output, named after its test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/play_folder.h"

namespace {
std::string FilterOf(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_filter=", 15) == 0) return argv[i] + 15;
  return "all";
}

bool Listing(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}
}  // namespace

int main(int argc, char **argv) {
  if (!std::getenv("KO_PLAY_FOLDER") && !Listing(argc, argv))
    return Play::RunInOwnFolder(argc, argv, KO_PROJECT_PAK, std::string(KO_TEST_OUTPUT) + "/play", FilterOf(argc, argv));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
