// Writes the placeholder game archive until the content tool exists: one small image under every
// image id of the manifest. The archive is the same for the same manifest: entries follow the
// manifest and carry no dates.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/image_type.h"
#include "tools/lib/manifest.h"
#include "tools/lib/pak_writer.h"

namespace {
void Put32(std::string &out, Ko::UInt v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i) & 0xFF));
}

// An "IMG" file: 16 x 16 R8G8B8A8, one level, a light frame around a grey field.
std::string PlaceholderImage() {
  const int size = 16;
  std::string out("IMG", 4);
  out.push_back(0);  // version
  Put32(out, size);
  Put32(out, size);
  Put32(out, 1);
  out.push_back(char(Ko::R8G8B8A8));
  out.push_back(char(Ko::IMAGE_2D));
  out.push_back(1);  // mip levels
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      char v = char(frame ? 0xE0 : 0x80);
      out += {v, v, v, char(0xFF)};
    }
  return out;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s archive manifest...\n", argv[0]);
    return 2;
  }
  std::vector<Ko::Tool::ManifestEntry> entries;
  std::string error;
  if (!Ko::Tool::ReadManifest(std::vector<std::string>(argv + 2, argv + argc), entries, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string image = PlaceholderImage();
  std::vector<Ko::Tool::PakEntry> roots;
  for (const Ko::Tool::ManifestEntry &e : entries) {
    if (e.kind != "Image") continue;
    Ko::Char text[Ko::UIDTextLength + 1];
    roots.push_back(Ko::Tool::PakEntry::File(e.id.toText(text), image));
  }
  if (!Ko::Tool::WritePakFile(argv[1], roots)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
