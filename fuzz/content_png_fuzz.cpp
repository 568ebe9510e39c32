// The content tool's PNG reader from arbitrary bytes (written to a scratch file, since the tool
// reads pictures by path): a file it takes gives a picture of 1 to 8192 pixels a side with
// every pixel, one it refuses says why.
#include <png.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "support/png_file.h"
#include "tools/kocontent/images.h"

#define Check(condition, what) Ko::Fuzz::CheckThat((condition), "content png", what)

namespace {
std::string Scratch;

// A picture in one of the layouts painting programs write: RGBA, RGB, grey, grey with alpha
// and a palette, through libpng's own writer.
Ko::Fuzz::Seed Written(png_uint_32 format, int w, int h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = format;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = png_byte(i * 37 + i / 7);
  std::vector<png_color> colours(256);
  for (int i = 0; i < 256; ++i) colours[size_t(i)] = {png_byte(i), png_byte(255 - i), png_byte(i * 3)};
  png_alloc_size_t size = 0;
  const void *map = (format & PNG_FORMAT_FLAG_COLORMAP) ? colours.data() : nullptr;
  if (map) image.colormap_entries = 256;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, map)) return {};
  Ko::Fuzz::Seed out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map)) return {};
  out.resize(size);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  const char *tmp = std::getenv("TMPDIR");
  Scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/ko_fuzz_png_" + std::to_string(getpid()) + ".png";
  std::atexit([] { std::remove(Scratch.c_str()); });
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds seeds;
    // The tests' own writer: RGBA rows with an sRGB chunk.
    seeds.push_back(Ko::Fuzz::WrittenFile([](const std::string &path) {
      std::vector<unsigned char> rgba(5 * 3 * 4);
      for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * 11);
      Ko::Test::WritePng(path, rgba.data(), 5, 3);
    }));
    for (png_uint_32 format : {png_uint_32(PNG_FORMAT_RGBA), png_uint_32(PNG_FORMAT_RGB), png_uint_32(PNG_FORMAT_GRAY),
                               png_uint_32(PNG_FORMAT_GA), png_uint_32(PNG_FORMAT_RGB_COLORMAP)}) {
      Ko::Fuzz::Seed s = Written(format, 7, 4);
      if (!s.empty()) seeds.push_back(s);
    }
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::FILE *f = std::fopen(Scratch.c_str(), "wb");
  if (!f) return 0;
  const bool written = std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (!written) return 0;
  Ko::Tool::Canvas canvas;
  std::string reason;
  if (Ko::Tool::ReadPng(Scratch, canvas, reason)) {
    Check(canvas.w >= 1 && canvas.h >= 1 && canvas.w <= 8192 && canvas.h <= 8192, "a picture within its sides");
    Check(canvas.px.size() == size_t(canvas.w) * size_t(canvas.h) * 4, "a picture with every pixel");
  } else {
    Check(!reason.empty(), "a refused file says why");
  }
  return 0;
}
