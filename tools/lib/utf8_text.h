#pragma once
// The tools read and write UTF-8 names; the engine's texts are UTF-16.
#include <string>

#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Tool {
inline std::string Utf8(const String &s) { return Platform::ToUtf8(s()); }

inline String FromUtf8(const std::string &s) {
  std::u16string u = Platform::FromUtf8(s.c_str());
  String out;
  out.appendRaw(u.data(), Int(u.size()));
  return out;
}
}  // namespace Ko::Tool
