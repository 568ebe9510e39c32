#pragma once
// What a writer left in a file in memory, as bytes to compare or to read again.
#include <vector>

#include "engine/io/file.h"

namespace Ko::Test {
// The whole file from its start; the file is left at its end.
inline std::vector<Byte> FileBytes(File &f) {
  std::vector<Byte> out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}
// The same, with the file then rewound to its start, to be read again.
inline std::vector<Byte> RewoundBytes(File &f) {
  std::vector<Byte> out = FileBytes(f);
  f.pos(0);
  return out;
}
}  // namespace Ko::Test
