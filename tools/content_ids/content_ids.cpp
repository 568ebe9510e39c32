// Writes the header of asset id constants from the manifest files. The header is rewritten only
// when its text changes, so an unchanged manifest rebuilds nothing.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lib/manifest.h"

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s header manifest...\n", argv[0]);
    return 2;
  }
  std::vector<std::string> files(argv + 2, argv + argc);
  std::vector<Ko::Tool::ManifestEntry> entries;
  std::string error, text;
  if (!Ko::Tool::ReadManifest(files, entries, error) || !Ko::Tool::WriteIdHeader(entries, text, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ifstream old(argv[1], std::ios::binary);
  std::stringstream current;
  current << old.rdbuf();
  if (old && current.str() == text) return 0;
  old.close();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
