// Writes the anti-aliasing pass's lookup images as engine image files:
//   smaa_images <folder>
// makes "<folder>/SMAA Area.img" (R8G8) and "<folder>/SMAA Search.img" (R8).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "tools/smaa/smaa_tables.h"

namespace {
// Fills a one-level image in memory, saves it to a memory file and copies those bytes to disk.
// `texels` holds w * h * pixelBytes bytes, rows packed without gaps, and pixelBytes must agree
// with `type`.
bool Write(const std::string &path, const std::vector<std::uint8_t> &texels, int w, int h, Ko::ImageType type,
           int pixelBytes) {
  Ko::Image image;
  if (!image.create(w, h, 1, type, Ko::IMAGE_SOFT, 1) || !image.lock(Ko::LOCK_WRITE)) return false;
  // Copied row by row because the image's pitch may exceed the packed row, which for the area
  // image is 64 * 2 = 128 bytes.
  for (int y = 0; y < h; ++y) std::memcpy(image.data + size_t(y) * image.pitch, &texels[size_t(y) * w * pixelBytes], size_t(w) * pixelBytes);
  image.unlock();
  Ko::File f;
  f.writeMem();
  if (!image.save(f)) return false;
  std::string bytes(size_t(f.size()), '\0');
  f.pos(0);
  f.get(bytes.data(), Ko::Long(bytes.size()));
  bytes[4 + 14] = char(Ko::IMAGE_2D);  // loaded onto the device, though made in memory
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // A failed open shows up here too, as writing to a failed stream leaves it failed.
  return bool(out);
}
}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  using namespace Ko::Tool;
  // If the first image fails, the second is not tried.
  if (!Write(folder + "/SMAA Area.img", SmaaAreaTexels(), SmaaAreaSide, SmaaAreaSide, Ko::R8G8, 2) ||
      !Write(folder + "/SMAA Search.img", SmaaSearchTexels(), SmaaSearchSide, 1, Ko::R8, 1)) {
    std::fprintf(stderr, "%s: the images cannot be written\n", folder.c_str());
    return 1;
  }
  return 0;
}
