#pragma once
// A letter the tavern received: its text key and two flags.
#include <utility>

#include "engine/core/string.h"

namespace Ko {
class File;
}

struct Letter {
  Ko::String key;
  Ko::Byte flag1 = 0;
  Ko::Byte flag2 = 0;

  Letter() = default;
  explicit Letter(Ko::String k) : key(std::move(k)) {}
  Letter &operator=(Ko::String k) {
    key = std::move(k);
    return *this;
  }

  // The key in the file's string form, then the two flags; false when the file came up short.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};
