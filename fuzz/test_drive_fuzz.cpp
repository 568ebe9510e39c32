// Step files of the test driver from arbitrary text: a file that does not read says which line
// and leaves no steps; one that reads holds steps until they are forgotten.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "game/frame/test_drive.h"

namespace {
const char Target[] = "test_drive";

Ko::Fuzz::Seed Text(const char *text) {
  const std::string s(text);
  return Ko::Fuzz::Seed(s.begin(), s.end());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    return Ko::Fuzz::Seeds{
        Text("wait state MenuState 180\npause 1.1\nkey Space\n"),
        Text("click GUI_MainMenu Sandbox 1 30\nwait mode 1 300\nscript GameSpeed(0)\nframes 30\nreport game.txt\n"),
        Text("# a comment\nwait hour 2 7 600\nwait shown GUI_Alert yes 1 30\n"),
    };
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (!TestDrive::load(text, error)) {
    Ko::Fuzz::CheckThat(!error.empty(), Target, "a file that does not read says why");
    Ko::Fuzz::CheckThat(TestDrive::finished(), Target, "a file that does not read leaves no steps");
  }
  TestDrive::reset();
  return 0;
}
