#pragma once
// The asset manifest: every asset id the code names, one per kind and key. The files under
// content/manifest are engine text data: each top-level node is a kind, each child a key whose
// value is the id given for it (any id text form) or "derive".
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/core/uid.h"

namespace Ko::Tool {
struct ManifestEntry {
  std::string kind, key;  // UTF-8
  UID id;
  bool derived = false;
  std::string file;  // where it is listed
};

// The id of a derived entry: MD5 of "kind/key" in UTF-8, hashed again while it is all zeros.
UID DeriveAssetId(const std::string &kind, const std::string &key);

// Reads the files in the order given, entries in file order. False with a message in `error`
// for an unreadable file, a key listed twice under one kind, an id text that does not parse, or
// two entries with one id.
bool ReadManifest(const std::vector<std::string> &files, std::vector<ManifestEntry> &entries, std::string &error);

// The C++ name of a kind or key: letters, digits and '_' kept, anything else '_', and '_' in front
// of a leading digit.
std::string ManifestIdentifier(const std::string &name);

// The header of id constants: one namespace per kind inside `AssetIds`, and the table of all
// entries. False when two keys of a kind give the same identifier.
bool WriteIdHeader(const std::vector<ManifestEntry> &entries, std::string &out, std::string &error);
}  // namespace Ko::Tool
