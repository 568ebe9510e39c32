#pragma once
// A set of images with a list of named parts, read from "IMGA" files and kept in the
// "ImageAtlas" cache. The parts' fields are kept exactly as stored.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;

class ImageAtlas {
 public:
  struct Part {
    Byte flag0 = 0, flag1 = 0;  // flag1 is 0 in version 0 files, which do not store it
    Byte rect[16] = {};
    Byte value[4][8] = {};
    String name;
  };

  Mema<Image> images;  // in file order
  Mema<Part> parts;    // in file order

  // Reads an atlas from the File's position, replacing what it held; any failure (a damaged
  // header or image, counts the bytes left cannot hold, a short read) leaves it empty and false.
  Bool load(File &f);
  // The named file; empty and false when it cannot be opened.
  Bool load(const String &name);
  ImageAtlas &del();
  // n below 0 counts as 0; new parts have empty names.
  void setPartCount(Int n);
  void clearParts();
  // The 50 fixed bytes of a version 1 or 2 part.
  static void readPart(File &f, Part &part);
  // The varint image count and the images of a version 1 or 2 atlas.
  Bool loadImages(File &f);

 private:
  Bool loadImageArray(File &f, Long count);
};

// The "ImageAtlas" cache, loaded by ImageAtlas::load (name).
extern Cache<ImageAtlas> ImageAtlases;
}  // namespace Ko
