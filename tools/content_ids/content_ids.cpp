// Writes the header of asset id constants from the manifest files and, when asked, the table
// source of the hand-written dish rows. Each output is rewritten only when its text changes, so
// an unchanged input rebuilds nothing.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/dish_rows.h"
#include "tools/lib/manifest.h"

namespace {
bool WriteIfChanged(const char *path, const std::string &text) {
  std::ifstream old(path, std::ios::binary);
  std::stringstream current;
  current << old.rdbuf();
  if (old && current.str() == text) return true;
  old.close();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::fprintf(stderr, "cannot write %s\n", path);
  return bool(out);
}
}  // namespace

int main(int argc, char **argv) {
  int first = 2;
  const char *dishes = nullptr, *dish_source = nullptr;
  if (argc >= 5 && std::strcmp(argv[2], "--dishes") == 0) {
    dishes = argv[3];
    dish_source = argv[4];
    first = 5;
  }
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s header [--dishes dishes.txt source] manifest...\n", argv[0]);
    return 2;
  }
  std::vector<std::string> files(argv + first, argv + argc);
  std::vector<Ko::Tool::ManifestEntry> entries;
  std::string error, text, rows;
  if (!Ko::Tool::ReadManifest(files, entries, error) || !Ko::Tool::WriteIdHeader(entries, text, error) ||
      (dishes && !Ko::Tool::WriteDishRows(dishes, rows, error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!WriteIfChanged(argv[1], text)) return 1;
  if (dishes && !WriteIfChanged(dish_source, rows)) return 1;
  return 0;
}
