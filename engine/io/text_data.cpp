#include "engine/io/text_data.h"

#include "engine/io/char_reader.h"
#include "engine/io/named_nodes.h"

#include "engine/core/chars.h"
#include "engine/io/filesystem.h"
#include "engine/math/text_vec.h"

namespace Ko {
namespace {
// Returned by the node reader in place of the next character when the text is malformed.
constexpr Char kFault = 1;
constexpr Char kQuote = 0x60;  // the backquote
constexpr Char kEscape = 0x7E;  // the tilde

constexpr char kDigits[] = "!@#$%^*()[]{}|/_-+=;:,.0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
static_assert(sizeof(kDigits) == 86, "base 85");

struct DigitTable {
  signed char value[128];
  constexpr DigitTable() : value() {
    for (Int i = 0; i < 128; ++i) value[i] = -1;
    for (Int i = 0; i < 85; ++i) value[Byte(kDigits[i])] = static_cast<signed char>(i);
  }
};
constexpr DigitTable kDigitValue;

inline Int DigitValue(Char c) { return c < 128 ? kDigitValue.value[c] : -1; }

// The character tables are built before any of these run.
inline Bool Plain(Char c) { return CharKindFast(c) == CHAR_WORD || c == '-' || c == '.'; }
inline Bool TokenStart(Char c) { return Plain(c) || c == '<' || c == kQuote; }

// Characters of the text, 0 at its end. `atEnd` tells the end apart from a stored U+0000.

Char ReadQuoted(CharReader &r, String &out) {
  for (;;) {
    Char c = r.get();
    if (c == kQuote) return r.get();
    if (c == kEscape) {
      switch (r.get()) {
        case '0': c = 0; break;
        case kQuote: c = kQuote; break;
        case 'n': c = '\n'; break;
        case 't': c = '\t'; break;
        case kEscape: c = kEscape; break;
        default: return kFault;
      }
    } else if (c == '\r') {
      continue;
    } else if (c < 0x20 && c != '\t' && c != '\n') {
      return kFault;  // the end of the text included
    }
    out.pushChar(c);
  }
}

Char ReadBinary(CharReader &r, String &out) {
  ULong value = 0, scale = 1;
  Int digits = 0;
  for (;;) {
    Char c = r.get();
    if (c == '>') {
      if (digits == 4) {
        out.pushChar(Char(value));
        out.pushChar(Char(value >> 16));
      } else if (digits) {
        out.pushChar(Char(value));
      }
      return r.get();
    }
    if (c == '?') {
      if (digits) return kFault;
      out.pushChar(0);
      out.pushChar(0);
      continue;
    }
    Int d = DigitValue(c);
    if (d < 0) return kFault;
    value += ULong(d) * scale;
    scale *= 85;
    if (++digits == 5) {
      out.pushChar(Char(value));
      out.pushChar(Char(value >> 16));
      value = 0;
      scale = 1;
      digits = 0;
    }
  }
}

// The token that starts with c into out; returns the character after it.
Char ReadToken(CharReader &r, Char c, String &out) {
  out.clear();
  if (c == kQuote) return ReadQuoted(r, out);
  if (c == '<') return ReadBinary(r, out);
  do {
    out.pushChar(c);
    c = r.get();
  } while (Plain(c));
  return c;
}

// One node whose first character is c: named unless it is a list element. `depth` is the number
// of objects and lists around it.
Char ReadNode(CharReader &r, TextNode &node, Char c, Bool element, Int depth) {
  if (!element) {
    c = SkipWhite(r, ReadToken(r, c, node.name));
    if (c != '=') return c;
    c = SkipWhite(r, r.get());
  }
  if (c == '{' || c == '[') {
    // Each level is one call deeper; past the limit the text is refused rather than the stack.
    if (depth >= TextDataMaxDepth) return kFault;
    Bool list = c == '[';
    Char close = list ? ']' : '}';
    c = r.get();
    for (;;) {
      if (TokenStart(c) || (list && (c == '[' || c == '{'))) c = ReadNode(r, node.nodes.New(), c, list, depth + 1);
      else if (WhiteChar(c)) c = r.get();
      else if (c == close) return r.get();
      else return kFault;
    }
  }
  if (TokenStart(c)) return ReadToken(r, c, node.value);
  return c;
}

// Writing

enum TokenForm : Byte { TOKEN_PLAIN, TOKEN_QUOTED, TOKEN_BINARY };

TokenForm FormOf(const String &text) {
  if (!text.is()) return TOKEN_QUOTED;
  Bool plain = true;
  for (Int i = 0, n = text.length(); i < n; ++i) {
    Char c = text.data()[i];
    if (Plain(c)) continue;
    plain = false;
    if (c >= 0x20 && c <= 0x7E) continue;
    if (c == '\t' || c == '\n') continue;
    // Other control characters have no quoted form, whatever their flags.
    if (c < 0x20) return TOKEN_BINARY;
    if (CharFlagTable[c] & (CHARF_LETTER | CHARF_SPACE | CHARF_SIGN | CHARF_SPECIAL)) continue;
    return TOKEN_BINARY;
  }
  return plain ? TOKEN_PLAIN : TOKEN_QUOTED;
}

struct Writer {
  FileText &f;
  Bool ok = true;

  void put(char c) { f.putChar(Char8(c)); }
  void endLine() { f.endLine(); }
  void indent(Int depth) {
    f.depth = depth;
    f.startLine();
  }

  void token(const String &text) {
    switch (FormOf(text)) {
      case TOKEN_PLAIN: f.putText(text); break;
      case TOKEN_QUOTED: quoted(text); break;
      case TOKEN_BINARY: binary(text); break;
    }
  }

  void quoted(const String &text) {
    String q;
    q.reserve(text.length() + 2);
    q.pushChar(kQuote);
    for (Int i = 0, n = text.length(); i < n; ++i) {
      Char c = text.data()[i];
      switch (c) {
        case 0: q.pushChar(kEscape).pushChar('0'); break;
        case '\n': q.pushChar(kEscape).pushChar('n'); break;
        case kQuote: q.pushChar(kEscape).pushChar(kQuote); break;
        case kEscape: q.pushChar(kEscape).pushChar(kEscape); break;
        default: q.pushChar(c); break;
      }
    }
    q.pushChar(kQuote);
    f.putText(q);
  }

  void binary(const String &text) {
    String b;
    Int n = text.length();
    const Char *t = text.data();
    b.reserve(n / 2 * 5 + 5);
    b.pushChar('<');
    Int i = 0;
    for (; i + 1 < n; i += 2) {
      UInt word = UInt(t[i]) | UInt(t[i + 1]) << 16;
      if (!word) {
        b.pushChar('?');
        continue;
      }
      for (Int d = 0; d < 5; ++d, word /= 85) b.pushChar(Char(kDigits[word % 85]));
    }
    if (i < n) {
      UInt unit = t[i];
      for (Int d = 0; d < 3; ++d, unit /= 85) b.pushChar(Char(kDigits[unit % 85]));
    }
    b.pushChar('>');
    f.putText(b);
  }

  static Bool anyNamed(const TextNode &node) {
    for (const TextNode &child : node.nodes)
      if (child.name.is()) return true;
    return false;
  }
  static Bool deep(const TextNode &node) {
    for (const TextNode &child : node.nodes)
      if (child.nodes.count()) return true;
    return false;
  }

  // `depth` is the indentation, `level` the nesting of objects and lists around the node.
  void named(const TextNode &node, Int depth, Int level) {
    indent(depth);
    token(node.name);
    if (node.value.is() || node.nodes.count()) {
      put('=');
      valuePart(node, depth, level);
    }
    endLine();
  }

  void valuePart(const TextNode &node, Int depth, Int level) {
    if (!node.nodes.count()) {
      token(node.value);
      return;
    }
    if (level >= TextDataMaxDepth) {
      ok = false;
      return;
    }
    if (anyNamed(node)) {
      object(node, depth, level);
    } else {
      list(node, depth, level);
    }
  }

  void object(const TextNode &node, Int depth, Int level) {
    endLine();
    indent(depth);
    put('{');
    endLine();
    for (const TextNode &child : node.nodes) {
      if (!ok) return;
      named(child, depth + 1, level + 1);
    }
    indent(depth);
    put('}');
  }

  void list(const TextNode &node, Int depth, Int level) {
    Bool is_deep = deep(node);
    if (is_deep) {
      endLine();
      indent(depth);
      ++depth;
    }
    put('[');
    Bool previous_leaf = false;
    for (Int i = 0; i < node.nodes.count() && ok; ++i) {
      const TextNode &child = node.nodes[i];
      Bool leaf = !child.nodes.count();
      if (leaf) {
        if (previous_leaf) {
          put(' ');
        } else if (is_deep) {
          endLine();
          indent(depth);
        }
      }
      element(child, depth, level + 1);
      previous_leaf = leaf;
    }
    if (is_deep) {
      endLine();
      --depth;
      indent(depth);
    }
    put(']');
  }

  void element(const TextNode &node, Int depth, Int level) {
    if (!node.nodes.count()) {
      token(node.value);  // the empty value as two backquotes
      return;
    }
    if (!anyNamed(node) && !deep(node)) {
      endLine();
      indent(depth);
    }
    valuePart(node, depth, level);
  }
};

}  // namespace

TextNode *TextNode::findNode(const String &name, Int i) { return FindNamed(nodes, name, i); }
const TextNode *TextNode::findNode(const String &name, Int i) const {
  return FindNamed(const_cast<Memc<TextNode> &>(nodes), name, i);
}
TextNode &TextNode::getNode(const String &name) { return GetNamed(nodes, name); }

TextNode *TextData::findNode(const String &name, Int i) { return FindNamed(nodes, name, i); }
const TextNode *TextData::findNode(const String &name, Int i) const {
  return FindNamed(const_cast<Memc<TextNode> &>(nodes), name, i);
}
TextNode &TextData::getNode(const String &name) { return GetNamed(nodes, name); }

Bool TextData::load(const String &name, Cipher *cipher) {
  FileText f;
  if (!f.read(name, cipher)) {
    clear();
    return false;
  }
  return load(f);
}

Bool TextData::load(const UID &id, Cipher *cipher) {
  FileText f;
  if (!f.read(id, cipher)) {
    clear();
    return false;
  }
  return load(f);
}

Bool TextData::load(FileText &f) {
  clear();
  CharTablesReady();
  CharReader r{f};
  Char c = r.get();
  for (;;) {
    if (TokenStart(c)) c = ReadNode(r, nodes.New(), c, false, 0);
    else if (WhiteChar(c)) c = r.get();
    else break;
  }
  // A damaged multi-byte sequence at the very end clears the stream's flag.
  return c == 0 && r.atEnd && f.ok();
}

Bool TextData::save(FileText &f) const {
  CharTablesReady();
  Writer w{f};
  Int depth = f.depth;
  for (const TextNode &node : nodes) {
    if (!w.ok) break;
    w.named(node, 0, 0);
  }
  f.depth = depth;
  return w.ok && f.ok();
}

Bool TextData::save(const String &name, TextEncoding encoding, Byte indent, Cipher *cipher) const {
  FileText f;
  WriteTextMem(f, encoding);
  f.indent = indent;
  return save(f) && SaveTextMem(f, name, cipher);
}

void WriteTextMem(FileText &f, TextEncoding encoding) {
  if (encoding > ENCODING_UTF8_NO_MARK) encoding = ENCODING_UTF8;
  // readMem sets the encoding; writeMem then swaps the stream for a growing block, keeping it.
  f.readMem(nullptr, 0, encoding);
  f.file().writeMem();
  if (encoding == ENCODING_UTF16 || encoding == ENCODING_UTF8) f.putChar(Char(0xFEFF));
}

Bool SaveTextMem(FileText &f, const String &name, Cipher *cipher) {
  File &data = f.file();
  if (!data.ok || !data.pos(0)) return false;
  return CopyToSafe(data, name, nullptr, cipher);
}
}  // namespace Ko
