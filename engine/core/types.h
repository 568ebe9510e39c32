#pragma once
// Number and character types used across the engine.
#include <cstddef>
#include <cstdint>

namespace Ko {
using Int = std::int32_t;
using UInt = std::uint32_t;
using Long = std::int64_t;
using ULong = std::uint64_t;
using Short = std::int16_t;
using UShort = std::uint16_t;
using SByte = std::int8_t;
using Byte = std::uint8_t;
using Flt = float;
using Dbl = double;
using Bool = bool;
using Char = char16_t;  // UTF-16 code unit of Ko::String
using Char8 = char;     // 8-bit (ANSI) character of Ko::String8

// Element callbacks of the untyped container cores: construct or destroy in place.
using ElmFunc = void (*)(void *elm);

}  // namespace Ko
