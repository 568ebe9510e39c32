#pragma once
// Writes 8-bit RGBA rows (from the top) as a PNG, for pictures people look at after a test, and
// reads one back.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Ko::Test {
inline bool WritePng(const std::string &path, const unsigned char *rgba, int width, int height) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(rgba + size_t(y) * width * 4));
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  std::fclose(f);
  return ok;
}
// The PNG's pixels as 8-bit rows from the top in the format (PNG_FORMAT_RGB, PNG_FORMAT_RGBA);
// false, with nothing kept, when it does not read.
inline bool ReadPng(const std::string &path, png_uint_32 format, std::vector<unsigned char> &pixels, int &width,
                    int &height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  pixels.clear();
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = format;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    pixels.clear();
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  return true;
}
}  // namespace Ko::Test
