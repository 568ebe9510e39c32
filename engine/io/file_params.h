#pragma once
// A file name that carries parameters after it: name?key=value?key2=value2.
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
struct TextParam {
  String name, value;

  TextParam() = default;
  TextParam(const String &name, const String &value) : name(name), value(value) {}
};

struct FileParams {
  String name;
  Mema<TextParam> params;  // in text order

  FileParams() = default;
  explicit FileParams(const String &text) { decode(text); }

  // Replaces name and params with the parts of the text. A part without '=' is a key with an
  // empty value; a value may itself hold '='.
  FileParams &decode(const String &text);
  // The name, then "?key" per param with "=value" when the value is not empty.
  String encode() const;
};
}  // namespace Ko
