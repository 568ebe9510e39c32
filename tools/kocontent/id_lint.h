#pragma once
// Finds asset ids of the manifest written as literals in the sources: as their 24-character
// text, as 32 hexadecimal digits, or as four numbers in a row (the words, hexadecimal or
// decimal, as the id header writes them). Only content/manifest may hold them.
#include <string>
#include <vector>

#include "tools/lib/manifest.h"

namespace Ko::Tool {
struct IdLiteral {
  std::string file;  // relative to the root
  int line = 0;
  std::string entry;  // kind/key
};

// The folders searched under the root.
const std::vector<std::string> &LintedFolders();

std::vector<IdLiteral> FindIdLiterals(const std::string &root, const std::vector<ManifestEntry> &manifest);
// The same for one text.
std::vector<IdLiteral> FindIdLiteralsIn(const std::string &text, const std::string &file,
                                        const std::vector<ManifestEntry> &manifest);
}  // namespace Ko::Tool
