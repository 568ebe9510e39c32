#pragma once
// The seeds of a target: a few valid inputs it makes itself, with the tests' fixture writers and
// the engine's own writers. Run with KO_FUZZ_SEEDS set to a folder, a target writes them there
// (seed-1, seed-2 ...) once its set-up is done and ends; the build writes every target's seed
// corpus that way.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "engine/io/text_data.h"

namespace Ko::Fuzz {
using Seed = std::vector<std::uint8_t>;
using Seeds = std::vector<Seed>;

// What was written to a memory File, from its start.
inline Seed Written(File &f) {
  Seed out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}
// A File written in memory by the function, as a seed behind the given leading bytes.
template <typename Write> Seed Record(Write write, Seed head = {}) {
  File f;
  f.writeMem();
  write(f);
  Seed body = Written(f);
  head.insert(head.end(), body.begin(), body.end());
  return head;
}
// A text tree (text data or XML) as its writer puts it into a file of the encoding.
template <typename Tree> Seed SavedText(const Tree &tree, TextEncoding encoding = ENCODING_UTF8) {
  FileText out;
  WriteTextMem(out, encoding);
  tree.save(out);
  return Written(out.file());
}
// What a writer that only takes a path puts into its file (written into a scratch file that
// then goes).
template <typename Write> Seed WrittenFile(Write write) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "ko_fuzz_seed.tmp";
  write(path.string());
  std::ifstream in(path, std::ios::binary);
  Seed out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return out;
}
inline Seed Text(const char *text) { return Seed(text, text + std::string(text).size()); }
inline Seed Prefixed(std::uint8_t first, Seed rest) {
  rest.insert(rest.begin(), first);
  return rest;
}

// Writes the seeds and ends the program when it was run for them; otherwise does nothing.
template <typename Make> void WriteSeedsWhenAsked(Make make) {
  const char *folder = std::getenv("KO_FUZZ_SEEDS");
  if (!folder || !*folder) return;
  const Seeds seeds = make();
  int n = 0;
  for (const Seed &s : seeds) {
    const std::string path = std::string(folder) + "/seed-" + std::to_string(++n);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    bool written = f && std::fwrite(s.data(), 1, s.size(), f) == s.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
      std::fprintf(stderr, "seeds: %s not written\n", path.c_str());
      std::_Exit(1);
    }
  }
  std::fprintf(stderr, "seeds: %d written into %s\n", n, folder);
  std::_Exit(n ? 0 : 1);
}
}  // namespace Ko::Fuzz
