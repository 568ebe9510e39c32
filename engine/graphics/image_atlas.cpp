/*
 * Reads a set of images and a list of named parts from a binary stream, in one of three stored
 * layouts, versions 0 to 2. Loading by name opens the file and hands it to the stream reader,
 * which drops the old content, checks the header, then reads the parts and finally the images.
 * Counts are compared with the bytes left before either list is sized. A failure on that path
 * empties both lists again.
 */
#include "engine/graphics/image_atlas.h"

#include "engine/core/log.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
constexpr UInt kMagic = 0x41474D49;  // "IMGA", little-endian
// Fewest bytes of a stored part (version 0: 49 fixed bytes; later: 50) and of a stored image
// (its magic).
constexpr Long kPartBytes[3] = {49, 50, 50};
constexpr Long kImageBytes = 4;

// Returns false so that a caller can log and fail in a single return statement.
Bool Refuse(const Char *why) {
  WriteLogLine(String(u"Image atlas: ") + why);
  return false;
}
}  // namespace

ImageAtlas &ImageAtlas::del() {
  clearParts();
  images.setNum(0);
  return *this;
}

void ImageAtlas::clearParts() { parts.setNum(0); }
void ImageAtlas::setPartCount(Int n) { parts.setNum(n < 0 ? 0 : n); }

void ImageAtlas::readPart(File &f, Part &part) {
  f.get(&part.flag0, 1);
  f.get(&part.flag1, 1);
  f.get(part.rect, 16);
  f.get(part.value, 32);
}

Bool ImageAtlas::loadImageArray(File &f, Long count) {
  // Dividing the bytes left avoids multiplying a huge count: with 10 bytes left, at most 10 / 4 =
  // 2 images pass.
  if (count < 0 || count > f.left() / kImageBytes) return Refuse(u"image count past the end of the file");
  images.setNum(Int(count));
  for (Image &image : images)
    if (!image.load(f)) return Refuse(u"damaged image");
  return true;
}

Bool ImageAtlas::loadImages(File &f) {
  UInt count = 0;
  f.getUInt(count);
  return f.ok && loadImageArray(f, Long(count));
}

Bool ImageAtlas::load(File &f) {
  del();
  UInt magic = 0, version = 0, count = 0;
  f.get(&magic, 4);
  Bool ok = f.ok && magic == kMagic;
  if (ok) f.getUInt(version);
  if (ok && f.ok && version > 2) ok = Refuse(u"unknown version");
  if (ok) f.getUInt(count);
  // Every part takes its fixed bytes at least.
  if (ok && f.ok && Long(count) > f.left() / kPartBytes[version]) ok = Refuse(u"part count past the end of the file");
  if (ok && f.ok) {
    setPartCount(Int(count));
    for (Part &part : parts) {
      if (version == 0) {
        f.get(&part.flag0, 1);
        f.get(part.rect, 16);
        f.get(part.value, 32);
        f.getStr32(part.name);
      } else {
        readPart(f, part);
        if (version == 1) f.getStrPrevious(part.name);
        else f.getStr(part.name);
      }
      if (!f.ok) break;
    }
    if (f.ok) {
      if (version == 0) {
        Int n = 0;
        // Version 0 stores a signed count, so it can be negative here; loadImageArray refuses
        // that.
        f.get(&n, 4);
        ok = f.ok && loadImageArray(f, n);
      } else {
        ok = loadImages(f);
      }
    }
  }
  if (!ok || !f.ok) {
    del();
    return false;
  }
  return true;
}

Bool ImageAtlas::load(const String &name) {
  File f;
  if (!f.read(name)) {
    del();
    return false;
  }
  return load(f);
}
}  // namespace Ko
