#pragma once
// Texts of the older object and parameter records: 8-bit characters with a 32-bit length, or
// zero-padded in a field of fixed size.
#include "engine/core/string.h"
#include "engine/io/file.h"

namespace Ko {
// The longest fixed field the older records have.
constexpr Int kOldFixedTextSize = 256;

// A 32-bit length, then that many 8-bit characters; a length past the bytes left clears f.ok.
Bool GetStr8Len32(File &f, String &s);
// A zero-padded field of `size` 8-bit characters, 0 to kOldFixedTextSize.
Bool GetFixed8(File &f, Int size, String &s);
}  // namespace Ko
