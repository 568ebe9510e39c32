/*
 * Reads and writes characters over a File, converting between UTF-16 units and the bytes of the
 * current encoding. The openers call reset first, then open the File, then settle encoding_ from
 * the mark or the caller's choice, and the character methods branch on it afterwards. Reading goes
 * through getChar, which hands out pending_ before taking more bytes. Writing goes through putChar
 * and putText, and putLine adds the indentation and the line feed.
 */
#include "engine/io/file_text.h"

#include <bit>

#include "engine/core/chars.h"

namespace Ko {
namespace {
constexpr Int kTextBuffer = 65536;

// An encoding the openers know; anything else is written as UTF-8 with its mark.
TextEncoding KnownEncoding(Int e) { return (e >= ENCODING_ANSI && e <= ENCODING_UTF8_NO_MARK) ? TextEncoding(e) : ENCODING_UTF8; }

// UTF-8 of one 16-bit unit: surrogates are encoded one by one, as 3-byte sequences.
Int PutUtf8(Byte *dest, UInt c) {
  if (c < 0x80) {
    dest[0] = Byte(c);
    return 1;
  }
  if (c < 0x800) {
    dest[0] = Byte(0xC0 | (c >> 6));
    dest[1] = Byte(0x80 | (c & 0x3F));
    return 2;
  }
  // U+20AC becomes E2 82 AC. Three bytes hold 16 bits, so c must not exceed 0xFFFF.
  dest[0] = Byte(0xE0 | (c >> 12));
  dest[1] = Byte(0x80 | ((c >> 6) & 0x3F));
  dest[2] = Byte(0x80 | (c & 0x3F));
  return 3;
}

// Only UTF-16 and UTF-8 with mark announce themselves.
void PutMark(File &f, TextEncoding e) {
  static const Byte utf16_mark[2] = {0xFF, 0xFE}, utf8_mark[3] = {0xEF, 0xBB, 0xBF};
  if (e == ENCODING_UTF16) f.put(utf16_mark, 2);
  else if (e == ENCODING_UTF8) f.put(utf8_mark, 3);
}
}  // namespace

// Also restores the public depth and indent, so a caller's own indentation has to be set after
// opening, not before.
void FileText::reset() {
  depth = 0;
  indent = 1;
  encoding_ = ENCODING_ANSI;
  pending_ = 0;
}

FileText &FileText::del() {
  file_.del();
  reset();
  return *this;
}

void FileText::detectEncoding() {
  encoding_ = ENCODING_ANSI;
  Long start = file_.pos();
  if (file_.left() <= 1) return;
  // Raw reads, so that a short file without a mark keeps its ok flag.
  Byte mark[3];
  if (file_.getRaw(mark, 2) == 2) {
    if (mark[0] == 0xFF && mark[1] == 0xFE) {
      encoding_ = ENCODING_UTF16;
      return;
    }
    // The third byte is fetched only once EF BB has matched; a two-byte file of EF BB fails that
    // read and falls through to the rewind.
    if (mark[0] == 0xEF && mark[1] == 0xBB && file_.getRaw(mark + 2, 1) == 1 && mark[2] == 0xBF) {
      encoding_ = ENCODING_UTF8;
      return;
    }
  }
  // Without a mark the bytes just read are content, so they are given back. After a mark the
  // position stays behind it.
  file_.pos(start);
}

Bool FileText::read(const String &name, Cipher *cipher) {
  reset();
  if (!file_.read(name, cipher)) return false;
  detectEncoding();
  return true;
}

Bool FileText::read(const UID &id, Cipher *cipher) {
  reset();
  if (!file_.read(id, cipher)) return false;
  detectEncoding();
  return true;
}

FileText &FileText::readMem(const void *data, Int size, Int encoding, Cipher *cipher) {
  reset();
  file_.readMem(data, size, cipher);
  detectEncoding();
  // Set after detectEncoding, which would otherwise overwrite the caller's choice.
  if (encoding >= ENCODING_ANSI && encoding <= ENCODING_UTF8_NO_MARK) encoding_ = TextEncoding(encoding);
  return *this;
}

Bool FileText::write(const String &name, TextEncoding encoding, Cipher *cipher) {
  reset();
  if (!file_.write(name, cipher)) return false;
  encoding_ = KnownEncoding(encoding);
  PutMark(file_, encoding_);
  return true;
}

Bool FileText::append(const String &name, TextEncoding encoding, Cipher *cipher) {
  reset();
  if (!file_.append(name, cipher)) return false;
  Long size = file_.size();
  if (!size) {
    encoding_ = KnownEncoding(encoding);
    PutMark(file_, encoding_);
    return true;
  }
  // The file's own mark decides; the next write must land at its end, never over its text.
  if (!file_.pos(0)) return del(), false;
  // Leaves the position at 0 or just behind the mark, hence the second move, to the size taken
  // earlier.
  detectEncoding();
  if (!file_.pos(size)) return del(), false;
  return true;
}

Char FileText::getUtf8() {
  Byte b0 = 0, n[3];
  file_.get(&b0, 1);
  if (b0 < 0x80) return Char(b0);
  // A lead byte with 0x40 and 0x20 both set starts a longer sequence. C3 has only 0x40, so C3 A9
  // gives (3 << 6) | 0x29 = E9.
  if ((b0 & 0x60) != 0x60) {
    file_.get(n, 1);
    return Char(((b0 & 0x1F) << 6) | (n[0] & 0x3F));
  }
  if (!(b0 & 0x10)) {
    file_.get(n, 2);
    return Char(((b0 & 0x0F) << 12) | ((n[0] & 0x3F) << 6) | (n[1] & 0x3F));
  }
  file_.get(n, 3);
  UInt c = UInt(b0 & 0x07) << 18 | UInt(n[0] & 0x3F) << 12 | UInt(n[1] & 0x3F) << 6 | UInt(n[2] & 0x3F);
  if (c <= 0xFFFF) return Char(c);
  if (c > 0x10FFFF) return Char('?');
  // Characters beyond the 16-bit range arrive as their surrogate pair, high half first.
  c -= 0x10000;
  // U+1F600 leaves F600 after the subtraction: DE00 waits here and D83D is returned.
  pending_ = Char(0xDC00 | (c & 0x3FF));
  return Char(0xD800 | (c >> 10));
}

Char FileText::getChar() {
  // Zero can mean "none" because a stored low half is at least DC00.
  if (pending_) {
    Char c = pending_;
    pending_ = 0;
    return c;
  }
  switch (encoding_) {
    case ENCODING_ANSI: {
      // Windows-1252 has one byte per character, so no byte pairs are combined.
      Byte b = 0;
      file_.get(&b, 1);
      return CharToWide(Char8(b));
    }
    case ENCODING_UTF16: {
      Byte u[2];
      file_.get(u, 2);
      // Built by shifts, so the result does not depend on the machine's byte order.
      return Char(u[0] | (u[1] << 8));
    }
    // Both UTF-8 encodings decode alike; they differ only in the mark.
    default: return getUtf8();
  }
}

FileText &FileText::getLine(String8 &line) {
  line.clear();
  // pending_ is tested too, since a low half can remain after the last byte has been consumed.
  while (pending_ || file_.pos() < file_.size()) {
    Char c = getChar();
    if (c == '\n') break;
    // Has to follow the line feed test, as this range includes the line feed and would swallow it.
    if (c <= 0x1F && c != '\t') continue;
    // Blanks are dropped only while the line is empty, so "  a b " gives "a b ".
    if ((c == ' ' || c == '\t') && !line.is()) continue;
    line += c;
  }
  return *this;
}

FileText &FileText::putChar(Char8 c) {
  // Two bytes are enough for out: b is at most 255, which PutUtf8 encodes in one or two.
  Byte b = Byte(c), out[2];
  switch (encoding_) {
    case ENCODING_ANSI: file_.put(&b, 1); break;
    case ENCODING_UTF16: {
      Char w = CharToWide(c);
      out[0] = Byte(w & 0xFF);
      out[1] = Byte(w >> 8);
      file_.put(out, 2);
    } break;
    default: file_.put(out, PutUtf8(out, b)); break;  // a byte above 127 as the character of its value
  }
  return *this;
}

FileText &FileText::putChar(Char c) {
  Byte out[3];
  switch (encoding_) {
    case ENCODING_ANSI: {
      Char8 a = CharToAnsi(c);
      file_.put(&a, 1);
    } break;
    case ENCODING_UTF16:
      out[0] = Byte(c & 0xFF);
      out[1] = Byte(c >> 8);
      file_.put(out, 2);
      break;
    default: file_.put(out, PutUtf8(out, c)); break;
  }
  return *this;
}

FileText &FileText::putText(const String &text) {
  Int n = text.length();
  if (!n) return *this;
  const Char *t = text();
  switch (encoding_) {
    case ENCODING_ANSI: {
      String8 narrow(text);
      file_.put(narrow(), narrow.length());
    } break;
    case ENCODING_UTF16:
      // On a little-endian machine the units already lie in memory as the file wants them, so one
      // put does; otherwise putChar orders the bytes.
      if constexpr (std::endian::native == std::endian::little) {
        file_.put(t, Long(n) * 2);
      } else {
        for (Int i = 0; i < n; ++i) putChar(t[i]);
      }
      break;
    default: {
      Byte buffer[kTextBuffer];
      Int used = 0;
      for (Int i = 0; i < n; ++i) {
        // A unit takes up to 3 bytes, so the buffer is emptied once fewer are free; at 65533 used,
        // one more still fits exactly.
        if (used > kTextBuffer - 3) {
          file_.put(buffer, used);
          used = 0;
        }
        used += PutUtf8(buffer + used, t[i]);
      }
      // Never empty here: the text has at least one unit, and a flush in the loop is followed by
      // another unit.
      file_.put(buffer, used);
    } break;
  }
  return *this;
}

FileText &FileText::startLine() {
  if (indent == 0) return *this;
  for (Int level = 0; level < depth; ++level) {
    if (indent == 1) {
      putChar(Char8('\t'));
    } else {
      putChar(Char8(' '));
      putChar(Char8(' '));
      putChar(Char8(' '));
    }
  }
  return *this;
}

// Passes through putChar, so the line feed is encoded as well: 0A 00 in UTF-16.
FileText &FileText::endLine() { return putChar(Char8('\n')); }

FileText &FileText::putLine(const String &text) { return startLine().putText(text).endLine(); }
}  // namespace Ko
