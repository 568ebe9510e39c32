#pragma once
// Little-endian numbers appended to the bytes of a file being written.
#include <cstdint>
#include <string>

namespace Ko::Tool {
inline void Put8(std::string &out, std::uint32_t v) { out.push_back(char(v & 0xFF)); }
inline void Put16(std::string &out, std::uint32_t v) {
  Put8(out, v);
  Put8(out, v >> 8);
}
inline void Put32(std::string &out, std::uint32_t v) {
  Put16(out, v);
  Put16(out, v >> 16);
}
inline void Put64(std::string &out, std::uint64_t v) {
  Put32(out, std::uint32_t(v));
  Put32(out, std::uint32_t(v >> 32));
}
}  // namespace Ko::Tool
