/*
 * Reads XML text into a tree of nodes and writes such a tree back. Loading takes one character at
 * a time through a CharReader: the top-level loop accepts only white space and markup, and
 * ReadElement calls itself for each child, with the helpers passing the character already taken
 * along in c. Saving walks the tree the same way, building each line in a String and using the
 * text's depth for indentation. Both directions count nesting from 0 at the top level and stop at
 * the same limit.
 */
#include "engine/io/xml_data.h"

#include "engine/io/char_reader.h"
#include "engine/io/named_nodes.h"

#include "engine/core/chars.h"
#include "engine/core/shared.h"
#include "engine/io/text_data.h"
#include "engine/math/text_vec.h"

namespace Ko {
namespace {
// The character tables are built before any of these run.
inline Bool NameChar(Char c) { return CharKindFast(c) == CHAR_WORD || c == '-' || c == '.' || c == ':'; }

// Characters of the document, 0 at its end; `atEnd` tells the end apart from a stored U+0000.

// Up to and including the next '>'.
Bool SkipPast(CharReader &r, Char end) {
  for (;;) {
    Char c = r.get();
    if (r.atEnd) return false;
    if (c == end) return true;
  }
}

// After "<!": a comment "<!--" ends at a '>' that directly follows two '-' of its body, anything
// else (a declaration) at the next '>'.
Bool SkipComment(CharReader &r) {
  Char c = r.get();
  if (r.atEnd) return false;
  // "<!>" is already complete; searching on for another '>' would swallow the markup after it.
  if (c == '>') return true;
  if (c == '-') {
    c = r.get();
    if (r.atEnd) return false;
    if (c == '>') return true;
    if (c == '-') {
      // The two opening dashes do not count, so "<!-->" is still open, while "<!-- a --->" ends
      // with dashes at 3.
      Int dashes = 0;
      for (;;) {
        c = r.get();
        if (r.atEnd) return false;
        if (c == '>' && dashes >= 2) return true;
        dashes = c == '-' ? dashes + 1 : 0;
      }
    }
  }
  return SkipPast(r, '>');
}

// One element whose name starts with c, `depth` elements deep.
Bool ReadElement(CharReader &r, XmlNode &node, Char c, Int depth) {
  // When c is no name character the name stays empty and c is left for the loop below, so "< />"
  // reads as a nameless element.
  while (NameChar(c)) {
    node.name.pushChar(c);
    c = r.get();
  }
  for (;;) {
    c = SkipWhite(r, c);
    if (NameChar(c)) {
      XmlParam &param = node.params.New();
      do {
        param.name.pushChar(c);
        c = r.get();
      } while (NameChar(c));
      c = SkipWhite(r, c);
      // c already holds the character after the name, so the loop goes on from it: <a b c="1">
      // gives b an empty value and then reads c.
      if (c != '=') continue;  // an attribute without a value
      c = SkipWhite(r, r.get());
      if (c != '"' && c != '\'') return false;
      Char quote = c;
      String raw;
      for (;;) {
        c = r.get();
        if (r.atEnd) return false;
        if (c == quote) break;
        // Control characters other than tab, line breaks included, are dropped from a value, so
        // one broken across two lines is joined without a space.
        if (c < 0x20 && c != '\t') continue;
        raw.pushChar(c);
      }
      // Decoded only once the closing quote is found, so a "&quot;" inside the value cannot end
      // it.
      param.value = DecodeXmlEntities(raw);
      c = r.get();
      continue;
    }
    if (c == '/') return r.get() == '>';
    if (c == '>') break;
    return false;
  }

  c = r.get();
  for (;;) {
    if (r.atEnd) return false;
    if (c == '<') {
      Char d = r.get();
      if (d == '/') return SkipPast(r, '>');  // whatever name it closes
      if (d == '?') {
        if (!SkipPast(r, '>')) return false;
      } else if (d == '!') {
        if (!SkipComment(r)) return false;
      } else {
        // Each level is one call deeper; past the limit the document is refused rather than the stack.
        if (depth + 1 >= XmlDataMaxDepth) return false;
        if (!ReadElement(r, node.nodes.New(), d, depth + 1)) return false;
      }
      c = r.get();
      continue;
    }
    if (WhiteChar(c)) {
      c = r.get();
      continue;
    }
    String word;
    word.pushChar(c);
    for (;;) {
      c = r.get();
      // A '<' stays in c for the outer loop to handle as markup. At the end of the text the word
      // is still stored, then the outer loop fails because the element was never closed.
      if (r.atEnd || WhiteChar(c) || c == '<') break;
      if (c < 0x20) continue;
      word.pushChar(c);
    }
    node.data.New() = DecodeXmlEntities(word);
  }
}

// Writing

void Escape(String &out, const String &text, Bool quotes) {
  for (Int i = 0, n = text.length(); i < n; ++i) {
    Char c = text.data()[i];
    switch (c) {
      case '&': out += u"&amp;"; break;
      case '<': out += u"&lt;"; break;
      case '>': out += u"&gt;"; break;
      case '"':
        // PutParam puts values between double quotes, so a quote must be escaped there; in element
        // text it delimits nothing and is written as it is.
        if (quotes) {
          out += u"&quot;";
          break;
        }
        [[fallthrough]];
      default: out.pushChar(c); break;
    }
  }
}

void PutParam(String &line, const XmlParam &param) {
  line += param.name;
  line += u"=\"";
  Escape(line, param.value, true);
  line.pushChar('"');
}

Bool WriteElement(FileText &f, const XmlNode &node, Bool params_in_lines, Int depth) {
  String line(u"<");
  line += node.name;
  if (params_in_lines) {
    if (node.params.count()) {
      f.putLine(line);
      ++f.depth;
      for (const XmlParam &param : node.params) {
        line.clear();
        PutParam(line, param);
        f.putLine(line);
      }
      --f.depth;
      // The name and attributes are already out, so the tag's '>' or "/>" starts a fresh line.
      // Without attributes the line still holds "<name" and continues.
      line.clear();
    }
  } else {
    for (const XmlParam &param : node.params) {
      line.pushChar(' ');
      PutParam(line, param);
    }
  }
  if (node.data.count() || node.nodes.count()) {
    line.pushChar('>');
    // The words go before all children, joined by single spaces, at which the reader splits them
    // again.
    for (Int i = 0; i < node.data.count(); ++i) {
      if (i) line.pushChar(' ');
      Escape(line, node.data[i], false);
    }
    if (node.nodes.count()) {
      if (depth + 1 >= XmlDataMaxDepth) return false;
      f.putLine(line);
      ++f.depth;
      for (const XmlNode &child : node.nodes) {
        if (!WriteElement(f, child, params_in_lines, depth + 1)) {
          // Undone on failure too, so the caller gets the text back at the depth it passed in.
          --f.depth;
          return false;
        }
      }
      --f.depth;
      line = u"</";
      line += node.name;
      line.pushChar('>');
      f.putLine(line);
    } else {
      line += u"</";
      line += node.name;
      line.pushChar('>');
      f.putLine(line);
    }
  } else {
    // "</>" would read as a closing tag: a nameless empty element keeps a space.
    if (line.length() == 1 && line.first() == '<') line.pushChar(' ');
    line += u"/>";
    f.putLine(line);
  }
  return f.ok();
}

}  // namespace

XmlNode *XmlNode::findNode(const String &name, Int i) { return FindNamed(nodes, name, i); }
const XmlNode *XmlNode::findNode(const String &name, Int i) const {
  // FindNamed is given a non-const list here; the result becomes const again on return.
  return FindNamed(const_cast<Memc<XmlNode> &>(nodes), name, i);
}
XmlNode &XmlNode::getNode(const String &name) { return GetNamed(nodes, name); }

XmlNode *XmlData::findNode(const String &name, Int i) { return FindNamed(nodes, name, i); }
const XmlNode *XmlData::findNode(const String &name, Int i) const {
  return FindNamed(const_cast<Memc<XmlNode> &>(nodes), name, i);
}
XmlNode &XmlData::getNode(const String &name) { return GetNamed(nodes, name); }

Bool XmlData::load(const String &name) {
  FileText f;
  if (!f.read(name)) {
    clear();
    return false;
  }
  return load(f);
}

Bool XmlData::load(FileText &f) {
  clear();
  // Must come before the first character test, since NameChar looks kinds up in these tables.
  CharTablesReady();
  CharReader r{f};
  for (;;) {
    Char c = r.get();
    // A damaged multi-byte sequence at the very end clears the stream's flag.
    if (r.atEnd) return f.ok();
    if (c == '<') {
      Char d = r.get();
      if (d == '?') {
        if (!SkipPast(r, '>')) return false;
      } else if (d == '!') {
        if (!SkipComment(r)) return false;
      } else if (!ReadElement(r, nodes.New(), d, 0)) {
        // The element that failed stays in nodes with whatever was read into it.
        return false;
      }
    } else if (!WhiteChar(c)) {
      return false;
    }
  }
}

Bool XmlData::save(FileText &f, Bool params_in_lines) const {
  for (const XmlNode &node : nodes)
    if (!WriteElement(f, node, params_in_lines, 0)) return false;
  return f.ok();
}

Bool XmlData::save(const String &name, Bool params_in_lines, TextEncoding encoding) const {
  FileText f;
  WriteTextMem(f, encoding);
  // The tree is written to memory first; if that fails, SaveTextMem is not called and the existing
  // file is not replaced.
  return save(f, params_in_lines) && SaveTextMem(f, name);
}
}  // namespace Ko
