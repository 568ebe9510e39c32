#pragma once
// An engine string as UTF-8 under the short name most tests use.
#include "support/utf8.h"

namespace Ko::Test {
inline std::string Text(const String &s) { return Utf8(s); }
}  // namespace Ko::Test
