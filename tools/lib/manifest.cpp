#include "tools/lib/manifest.h"

#include <cstdio>
#include <map>
#include <set>

#include "engine/core/hash.h"
#include "engine/io/text_data.h"
#include "tools/lib/utf8_text.h"

namespace Ko::Tool {
namespace {
std::string Hex32(UInt v) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08Xu", v);
  return text;
}

std::string Quoted(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
}  // namespace

UID DeriveAssetId(const std::string &kind, const std::string &key) {
  std::string name = kind + "/" + key;
  UID id = MD5Digest(name.data(), Int(name.size()));
  while (!id.valid()) id = MD5Digest(id.b, 16);
  return id;
}

bool ReadManifest(const std::vector<std::string> &files, std::vector<ManifestEntry> &entries, std::string &error) {
  entries.clear();
  std::set<std::string> keys;  // "kind/key", letter case as written
  std::map<std::string, std::string> ids;  // id text -> "kind/key"
  for (const std::string &file : files) {
    TextData data;
    if (!data.load(FromUtf8(file))) {
      error = file + ": not readable as text data";
      return false;
    }
    for (const TextNode &kind : data.nodes) {
      for (const TextNode &key : kind.nodes) {
        ManifestEntry e;
        e.kind = Utf8(kind.name);
        e.key = Utf8(key.name);
        e.file = file;
        std::string name = e.kind + "/" + e.key;
        if (e.kind.empty() || e.key.empty()) {
          error = file + ": an entry without a kind or key";
          return false;
        }
        if (!keys.insert(name).second) {
          error = file + ": " + name + " is listed twice";
          return false;
        }
        if (Equal(key.value, u"derive")) {
          e.id = DeriveAssetId(e.kind, e.key);
          e.derived = true;
        } else if (!e.id.fromText(key.value) || !e.id.valid()) {
          error = file + ": " + name + " has no id and is not \"derive\"";
          return false;
        }
        std::string text = Utf8(e.id.toText());
        auto [at, added] = ids.emplace(text, name);
        if (!added) {
          error = file + ": " + name + " has the id of " + at->second;
          return false;
        }
        entries.push_back(e);
      }
    }
  }
  return true;
}

std::string ManifestIdentifier(const std::string &name) {
  std::string out;
  for (unsigned char c : name) {
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    out += keep ? char(c) : '_';
  }
  if (out.empty() || (out[0] >= '0' && out[0] <= '9')) out.insert(out.begin(), '_');
  return out;
}

bool WriteIdHeader(const std::vector<ManifestEntry> &entries, std::string &out, std::string &error) {
  // Kinds in the order they first appear, keys in manifest order within each.
  std::vector<std::string> kinds;
  std::map<std::string, std::vector<const ManifestEntry *>> by_kind;
  for (const ManifestEntry &e : entries) {
    std::string kind = ManifestIdentifier(e.kind);
    if (!by_kind.count(kind)) kinds.push_back(kind);
    by_kind[kind].push_back(&e);
  }
  out = "#pragma once\n"
        "// Generated from content/manifest by the content id tool: the id of every asset the code names.\n"
        "#include \"engine/core/uid.h\"\n\n"
        "namespace AssetIds {\n";
  for (const std::string &kind : kinds) {
    std::set<std::string> names;
    out += "namespace " + kind + " {\n";
    for (const ManifestEntry *e : by_kind[kind]) {
      std::string name = ManifestIdentifier(e->key);
      if (!names.insert(name).second) {
        error = e->file + ": " + e->kind + "/" + e->key + " gives the same name as another key of its kind";
        return false;
      }
      out += "inline constexpr Ko::UID " + name + "(" + Hex32(e->id.i[0]) + ", " + Hex32(e->id.i[1]) + ", " +
             Hex32(e->id.i[2]) + ", " + Hex32(e->id.i[3]) + ");\n";
    }
    out += "}  // namespace " + kind + "\n";
  }
  out += "\n// Every entry, in manifest order.\n"
         "struct Entry {\n  const char *kind;\n  const char *key;\n  Ko::UID id;\n  bool derived;\n};\n"
         "inline constexpr Entry Table[] = {\n";
  for (const ManifestEntry &e : entries)
    out += "    {" + Quoted(e.kind) + ", " + Quoted(e.key) + ", " + ManifestIdentifier(e.kind) + "::" +
           ManifestIdentifier(e.key) + ", " + (e.derived ? "true" : "false") + "},\n";
  if (entries.empty()) out += "    {\"\", \"\", Ko::UID(), false},\n";
  out += "};\n"
         "inline constexpr int TableCount = " + std::to_string(entries.size()) + ";\n"
         "}  // namespace AssetIds\n";
  return true;
}
}  // namespace Ko::Tool
