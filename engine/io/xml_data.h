#pragma once
// A small XML reader and writer: elements, attributes and the words of element text. The five
// predefined entities are decoded; declarations, processing instructions and comments are
// skipped. The interleaving of text and child elements is not kept.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/io/file_text.h"

namespace Ko {
// Elements nest at most this deep; deeper input fails the load, a deeper tree the save.
inline constexpr Int XmlDataMaxDepth = 256;

struct XmlParam {
  String name, value;

  XmlParam() = default;
  XmlParam(const String &name, const String &value) : name(name), value(value) {}
};

struct XmlNode {
  String name;
  Memc<XmlParam> params;  // attributes, in document order
  Memc<String> data;      // the element's text, one string per white-separated word
  Memc<XmlNode> nodes;    // child elements

  XmlNode() = default;
  explicit XmlNode(const String &name) : name(name) {}

  // The i-th child element (0 = first) whose name matches, case ignored; null when none.
  XmlNode *findNode(const String &name, Int i = 0);
  const XmlNode *findNode(const String &name, Int i = 0) const;
  // The first matching child element, appended when missing.
  XmlNode &getNode(const String &name);
};

struct XmlData {
  Memc<XmlNode> nodes;  // the top-level elements

  XmlData &clear() {
    nodes.clear();
    return *this;
  }

  XmlNode *findNode(const String &name, Int i = 0);
  const XmlNode *findNode(const String &name, Int i = 0) const;
  XmlNode &getNode(const String &name);

  // Opens the file (encoding from its mark) and reads it; a file that cannot be opened clears
  // the data and gives false.
  Bool load(const String &name);
  // Clears the data and reads the document; a malformed one gives false and keeps what was read
  // before the fault.
  Bool load(FileText &f);

  // Writes every element (no declaration) and replaces the file through the safe save. With
  // params_in_lines each attribute gets a line of its own.
  Bool save(const String &name, Bool params_in_lines = false, TextEncoding encoding = ENCODING_UTF8) const;
  // Writes at the text's position and depth; false when a write fails or the tree nests deeper
  // than XmlDataMaxDepth.
  Bool save(FileText &f, Bool params_in_lines = false) const;
};
}  // namespace Ko
