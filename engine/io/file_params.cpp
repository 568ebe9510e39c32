/*
 * Converts between one text and a name with parameters: decode splits at '?' and replaces both
 * members, encode joins them again in the order of params.
 */
#include "engine/io/file_params.h"

#include "engine/core/text.h"

namespace Ko {
FileParams &FileParams::decode(const String &text) {
  Memc<String> parts = TextSplit(text, Char('?'));
  name = parts.count() ? parts[0] : String();
  // Part 0 is the name, so "a?x=1?y" has three parts and two params; without the test, no parts
  // would ask for -1.
  params.setNum(parts.count() > 1 ? parts.count() - 1 : 0);
  for (Int i = 1; i < parts.count(); ++i) {
    const String &part = parts[i];
    TextParam &param = params[i - 1];
    Int eq = TextPosI(part(), Char('='));
    if (eq < 0) {
      param.name = part;
      param.value.clear();
    } else {
      param.name = Substring(part, 0, eq);
      param.value = Substring(part, eq + 1, part.length() - eq - 1);
    }
  }
  return *this;
}

String FileParams::encode() const {
  String text = name;
  for (const TextParam &param : params) {
    text += Char('?');
    text += param.name;
    if (param.value.is()) {
      text += Char('=');
      text += param.value;
    }
  }
  return text;
}
}  // namespace Ko
