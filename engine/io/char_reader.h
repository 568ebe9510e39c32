#pragma once
// Character-at-a-time reading of a text file, shared by the text-data and XML readers.
#include "engine/io/file_text.h"
#include "engine/math/text_vec.h"

namespace Ko {
struct CharReader {
  FileText &f;
  Bool atEnd = false;

  // The next character; 0 once the file has ended, which sets atEnd.
  Char get() {
    if (f.end()) {
      atEnd = true;
      return 0;
    }
    return f.getChar();
  }
};

// Skips white characters from c on and returns the first other one.
inline Char SkipWhite(CharReader &r, Char c) {
  while (WhiteChar(c)) c = r.get();
  return c;
}
}  // namespace Ko
