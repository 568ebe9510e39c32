#pragma once
// The engine's text tree: named nodes with a text value and child nodes, written as name=value
// lines, `{...}` for named children and `[...]` for lists. Tokens are plain (letters, digits,
// '_', '-', '.'), quoted in backquotes with '~' escapes, or binary in '<...>' base-85 groups
// for values a text file cannot hold.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/io/file_text.h"

namespace Ko {
// Objects and lists nest at most this deep; deeper input fails the load, a deeper tree the save.
inline constexpr Int TextDataMaxDepth = 256;

struct TextNode {
  String name, value;
  Memc<TextNode> nodes;  // children; list elements have empty names

  TextNode() = default;
  explicit TextNode(const String &name) : name(name) {}
  TextNode(const String &name, const String &value) : name(name), value(value) {}

  // The i-th child (0 = first) whose name matches, case ignored; null when there is none.
  TextNode *findNode(const String &name, Int i = 0);
  const TextNode *findNode(const String &name, Int i = 0) const;
  // The first matching child, appended (empty) when missing.
  TextNode &getNode(const String &name);
};

struct TextData {
  Memc<TextNode> nodes;  // the top level

  TextData &clear() {
    nodes.clear();
    return *this;
  }

  TextNode *findNode(const String &name, Int i = 0);
  const TextNode *findNode(const String &name, Int i = 0) const;
  TextNode &getNode(const String &name);

  // Opens the file (encoding from its mark) and reads it; a file that cannot be opened clears
  // the data and gives false.
  Bool load(const String &name, Cipher *cipher = nullptr);
  Bool load(const UID &id, Cipher *cipher = nullptr);
  // Clears the data and reads the text; true when it was read exactly to its end. On a fault the
  // nodes read before it stay.
  Bool load(FileText &f);

  // Writes the tree and replaces the file through the safe save. indent: 0 none, 1 tabs, any
  // other value three spaces per level.
  Bool save(const String &name, TextEncoding encoding = ENCODING_UTF8, Byte indent = 1, Cipher *cipher = nullptr) const;
  // Writes the tree at the text's position, with its indentation mode; false when a write fails
  // or the tree nests deeper than TextDataMaxDepth.
  Bool save(FileText &f) const;
};

// Text written into memory before a save: `f` becomes an empty in-memory text in the encoding
// (an unknown value meaning UTF-8 with its mark), its mark already written.
void WriteTextMem(FileText &f, TextEncoding encoding);
// The whole in-memory text moved over the file by the safe save ("@new", then replace).
Bool SaveTextMem(FileText &f, const String &name, Cipher *cipher = nullptr);
}  // namespace Ko
