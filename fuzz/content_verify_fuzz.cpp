// The content tool's --verify readers from arbitrary bytes: the first byte picks the kind, the
// rest is one entry's stored content, or for a kind stored as a folder its files, each a byte of
// path length, the path, four bytes of size and the bytes. Whatever a reader is given it answers
// with true, or false with the reason; the references it meets are answered by the content's own
// manifest, as in a verify run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/gui_objs.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tools/kocontent/content_build.h"
#include "tools/kocontent/references.h"

#define Check(condition, what) Ko::Fuzz::CheckThat((condition), "content verify", what)

namespace {
using namespace Ko;

// The folder kind's files, as the input lays them out.
std::vector<Tool::FolderFile> Files(const uint8_t *data, size_t size) {
  std::vector<Tool::FolderFile> files;
  size_t at = 0;
  while (at < size && files.size() < 64) {
    const size_t name = data[at++];
    if (name > size - at) break;
    Tool::FolderFile file;
    file.path.assign(reinterpret_cast<const char *>(data + at), name);
    at += name;
    if (size - at < 4) break;
    std::uint32_t n;
    std::memcpy(&n, data + at, 4);
    at += 4;
    if (n > size - at) n = std::uint32_t(size - at);
    file.bytes.assign(reinterpret_cast<const char *>(data + at), n);
    at += n;
    files.push_back(std::move(file));
  }
  return files;
}

Fuzz::Seed FolderSeed(Byte kind, const std::vector<Tool::FolderFile> &files) {
  Fuzz::Seed out{kind};
  for (const Tool::FolderFile &f : files) {
    if (f.path.size() > 255) continue;
    out.push_back(Byte(f.path.size()));
    out.insert(out.end(), f.path.begin(), f.path.end());
    const std::uint32_t n = std::uint32_t(f.bytes.size());
    const Byte *size = reinterpret_cast<const Byte *>(&n);
    out.insert(out.end(), size, size + 4);
    out.insert(out.end(), f.bytes.begin(), f.bytes.end());
  }
  return out;
}

Byte KindIndex(const std::string &kind) {
  const std::vector<Tool::KindWriter> &kinds = Tool::KindWriters();
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kind == kinds[i].kind) return Byte(i);
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  GuiRegisterClasses();
  static Tool::Build b;
  std::string error;
  if (!Tool::ReadContent(KO_SOURCE_DIR "/content", b, error)) {
    std::fprintf(stderr, "content verify: %s\n", error.c_str());
    std::_Exit(1);
  }
  b.madeImagesDir = KO_MADE_IMAGES;
  static Tool::ReferenceCaches references(b.manifest);
  // Each kind's entries as the tool builds them from the content folder, the smaller ones and a
  // few of each kind, so that a run starts from real payloads.
  Fuzz::WriteSeedsWhenAsked([] {
    Fuzz::Seeds seeds;
    Tool::Built built;
    std::string fault;
    if (!Tool::BuildContent(b, built, fault)) {
      std::fprintf(stderr, "content verify: %s\n", fault.c_str());
      return seeds;
    }
    std::vector<int> taken(Tool::KindWriters().size(), 0);
    for (const Tool::BuiltEntry &e : built.entries) {
      const Byte kind = KindIndex(e.entry->kind);
      size_t bytes = e.payload.size();
      for (const Tool::FolderFile &f : e.files) bytes += f.bytes.size();
      if (taken[kind] >= 3 || bytes > 256 * 1024) continue;
      ++taken[kind];
      if (e.folder) {
        seeds.push_back(FolderSeed(kind, e.files));
      } else {
        Fuzz::Seed s{kind};
        s.insert(s.end(), e.payload.begin(), e.payload.end());
        seeds.push_back(s);
      }
    }
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  const std::vector<Tool::KindWriter> &kinds = Tool::KindWriters();
  const Tool::KindWriter &kind = kinds[data[0] % kinds.size()];
  std::string reason;
  bool read;
  if (kind.readFolder) {
    read = kind.readFolder(Files(data + 1, size - 1), reason);
  } else {
    read = kind.read(std::string(reinterpret_cast<const char *>(data + 1), size - 1), reason);
  }
  Check(read || !reason.empty(), "a refused entry says why");
  return 0;
}
