#pragma once
// An engine string as UTF-8, for the tests' messages and comparisons.
#include <string>

#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Test {
inline std::string Text(const String &s) { return Platform::ToUtf8(s()); }
}  // namespace Ko::Test
