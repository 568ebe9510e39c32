#pragma once
// A named float with a flag, stored as a small tagged record: a body's speed factors and a
// bard's named values are maps of them.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}

struct Flt32 {
  Ko::String name;
  Ko::Flt value = 0;
  Ko::Bool flag = true;

  // Version 1: the name, the value, the flag, then the end tag "Flt32".
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 (without the flag) and 1; any other version reads nothing before the tag. False,
  // logged, when the end tag does not follow; what was read stays.
  Ko::Bool load(Ko::File &f);
};
