#pragma once
// The targets' own checks: a failed one says which target and which check, then stops the run so
// that the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

namespace Ko::Fuzz {
inline void CheckAt(bool condition, const char *target, int line) {
  if (condition) return;
  std::fprintf(stderr, "%s check failed at line %d\n", target, line);
  std::abort();
}
inline void CheckThat(bool condition, const char *target, const char *what) {
  if (condition) return;
  std::fprintf(stderr, "%s check failed: %s\n", target, what);
  std::abort();
}
}  // namespace Ko::Fuzz
