// The local store's file of unlocked achievements from arbitrary bytes: the names read are
// defined ones, each once, and a file the reader calls sound gives the same names when the
// names are written out again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/store/store_local.h"
#include "fuzz/fuzz_seeds.h"

// The file as the store writes it: one unlocked name a line.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    return Ko::Fuzz::Seeds{Ko::Fuzz::Text("ACH_ACT_1_COMPLETE\n"),
                           Ko::Fuzz::Text("ACH_TRAVEL_FAR_ACCUM\nACH_ACT_2_COMPLETE\nACH_ACT_3_COMPLETE\n")};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::vector<std::string> defined = {"ACH_TRAVEL_FAR_ACCUM", "ACH_ACT_1_COMPLETE",
                                                   "ACH_ACT_2_COMPLETE", "ACH_ACT_3_COMPLETE"};
  std::string text(reinterpret_cast<const char *>(data), size);
  std::vector<std::string> names;
  bool sound = Ko::Platform::StoreReadNames(text, defined, names);
  for (size_t i = 0; i < names.size(); ++i) {
    if (std::find(defined.begin(), defined.end(), names[i]) == defined.end()) __builtin_trap();
    if (std::find(names.begin() + long(i) + 1, names.end(), names[i]) != names.end()) __builtin_trap();
  }
  std::string again;
  for (const std::string &n : names) again += n + "\n";
  std::vector<std::string> back;
  if (!Ko::Platform::StoreReadNames(again, defined, back) || back != names) __builtin_trap();
  (void)sound;
  return 0;
}
