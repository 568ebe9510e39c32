// Writes the placeholder game archive until the content tool exists: one small image under every
// image id of the manifest, a placeholder Object under every furniture Object id and the
// placeholder clip under every Sound id. The archive is the same for the same manifest: entries
// follow the manifest and carry no dates.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/image_type.h"
#include "engine/io/file.h"
#include "engine/platform/os/system_linux.h"
#include "tools/lib/manifest.h"
#include "tools/lib/pak_writer.h"
#include "tools/lib/placeholder_furniture.h"
#include "tools/lib/placeholder_sound.h"
#include "tools/lib/put_le.h"
#include "tools/lib/utf8_text.h"

namespace {
using Ko::Tool::FromUtf8;
using Ko::Tool::Put32;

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

// An "OBJ" file: its magic, then the Object's body.
bool ObjectFile(const Ko::Object &o, std::string &out) {
  Ko::File f;
  f.writeMem();
  f.put("OBJ", 4);
  if (!o.save(f) || !f.pos(0)) return false;
  out.assign(size_t(f.size()), '\0');
  return f.get(out.data(), f.size());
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
  const std::string sound = Ko::Tool::PlaceholderSound();
  std::map<std::string, Ko::UID> images;
  for (const Ko::Tool::ManifestEntry &e : entries)
    if (e.kind == "Image") images[e.key] = e.id;
  std::vector<Ko::Tool::PakEntry> roots;
  for (const Ko::Tool::ManifestEntry &e : entries) {
    Ko::Char text[Ko::UIDTextLength + 1];
    if (e.kind == "Image") {
      roots.push_back(Ko::Tool::PakEntry::File(e.id.toText(text), image));
      continue;
    }
    if (e.kind == "Sound") {
      roots.push_back(Ko::Tool::PakEntry::File(e.id.toText(text), sound));
      continue;
    }
    std::string key = Ko::Tool::FurnitureKeyOf(e.key);
    if (e.kind != "Object" || key.empty()) continue;
    auto icon = images.find(Ko::Tool::FurnitureIconPrefix + key);
    if (icon == images.end()) {
      std::fprintf(stderr, "%s: %s/%s has no Image %s%s\n", e.file.c_str(), e.kind.c_str(), e.key.c_str(),
                   Ko::Tool::FurnitureIconPrefix, key.c_str());
      return 1;
    }
    Ko::Object o;
    Ko::Tool::MakePlaceholderFurniture(o, FromUtf8(key), e.id, icon->second);
    std::string body;
    if (!ObjectFile(o, body)) {
      std::fprintf(stderr, "cannot write the Object %s\n", e.key.c_str());
      return 1;
    }
    roots.push_back(Ko::Tool::PakEntry::File(e.id.toText(text), body));
  }
  if (!Ko::Tool::WritePakFile(argv[1], roots)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
