#pragma once
// Stored records under fuzzing: a record read from the input is written, read again and written
// again, and the last write must have the first one's bytes.
#include <memory>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"

namespace Ko::Fuzz {
// Read from the input, then again from what was written, cycles times. A record that writes its
// lists from the last element comes back to its bytes only after two cycles.
template <typename Make, typename Load, typename Save>
void RoundTrip(const char *target, File &input, Make make, Load load, Save save, int cycles = 1) {
  auto first = make();
  if (!load(*first, input)) return;
  File a;
  a.writeMem();
  CheckThat(save(*first, a), target, "a read record writes");
  const Seed written = Written(a);
  Seed last = written;
  for (int i = 0; i < cycles; ++i) {
    File in(last.data(), Int(last.size()));
    auto next = make();
    CheckThat(load(*next, in), target, "a written record reads back");
    File out;
    out.writeMem();
    CheckThat(save(*next, out), target, "a record read back writes");
    last = Written(out);
  }
  CheckThat(last == written, target, "the last record has the first one's bytes");
}

template <typename T> std::unique_ptr<T> Fresh() { return std::make_unique<T>(); }

// Every icon a record or prototype names resolves to a small image, as the content would give.
inline void IconsAsSmallImages() {
  Images.setLoadUser([](Image &image, const String &, void *) {
    return image.create(4, 4, 1, R8G8B8A8, IMAGE_SOFT, 1);
  }, nullptr);
}
}  // namespace Ko::Fuzz
