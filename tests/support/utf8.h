#pragma once
// An engine string as UTF-8, for the tests' messages and comparisons. Tests with the GUI
// stand-ins, whose Ko::Test::Text is a control, call it by this name.
#include <string>

#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Test {
inline std::string Utf8(const String &s) { return Platform::ToUtf8(s()); }
}  // namespace Ko::Test
