#pragma once
// Text over a File in ANSI (Windows-1252), UTF-16 or UTF-8. Characters are UTF-16 units; the
// encoding applies only to the bytes. Reading detects the byte-order mark, creating writes it.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"

namespace Ko {
enum TextEncoding : Byte {
  ENCODING_ANSI = 0,          // one byte per character, no mark
  ENCODING_UTF16 = 1,         // two bytes little-endian, mark FF FE
  ENCODING_UTF8 = 2,          // mark EF BB BF
  ENCODING_UTF8_NO_MARK = 3,
};

class FileText {
 public:
  // Indentation levels written by startLine.
  Int depth = 0;
  // 0 none, 1 one tab per level, any other value three spaces per level.
  Byte indent = 1;

  FileText() = default;
  FileText(const FileText &) = delete;
  FileText &operator=(const FileText &) = delete;
  ~FileText() { del(); }

  // Opening for reading: the encoding comes from the mark, ANSI without one.
  Bool read(const String &name, Cipher *cipher = nullptr);
  Bool read(const UID &id, Cipher *cipher = nullptr);
  // The mark is detected and skipped; a given encoding of 0 to 3 is taken instead of the
  // detected one, any other value keeps the detected one.
  FileText &readMem(const void *data, Int size, Int encoding = -1, Cipher *cipher = nullptr);
  // Creates or truncates the file and writes the encoding's mark. A value outside the four
  // encodings is taken as UTF-8 with its mark.
  Bool write(const String &name, TextEncoding encoding = ENCODING_UTF8, Cipher *cipher = nullptr);
  // Writes at the end. A file that already holds bytes keeps its own encoding (from its mark);
  // a missing or empty one gets the given encoding and its mark.
  Bool append(const String &name, TextEncoding encoding = ENCODING_UTF8, Cipher *cipher = nullptr);
  FileText &del();

  TextEncoding encoding() const { return encoding_; }
  File &file() { return file_; }
  const File &file() const { return file_; }
  Bool ok() const { return file_.ok; }
  // Nothing more to read.
  Bool end() const { return !pending_ && file_.end(); }
  Bool flush() { return file_.flush(); }

  // The next character; 0 at the end of the data.
  Char getChar();
  // One line without its line feed, carriage returns, other control characters and the blanks
  // before its first character; characters outside the code page become '?'.
  FileText &getLine(String8 &line);

  FileText &putChar(Char8 c);
  FileText &putChar(Char c);
  FileText &putText(const String &text);
  FileText &startLine();
  FileText &endLine();
  FileText &putLine(const String &text);

 private:
  void reset();
  void detectEncoding();
  Char getUtf8();

  TextEncoding encoding_ = ENCODING_ANSI;
  // The low half of a surrogate pair decoded from one 4-byte UTF-8 sequence.
  Char pending_ = 0;
  File file_;
};
}  // namespace Ko
