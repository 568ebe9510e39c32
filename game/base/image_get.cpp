/*
 * Finds an icon's image by id or path and stores the icon's record as a versioned block closed by
 * an end tag. Saving and loading must keep the same field order.
 */
#include "game/base/image_get.h"

#include "engine/core/path.h"
#include "engine/io/file.h"
#include "game/base/data_path.h"
#include "game/base/game_log.h"

using namespace Ko;

const Char8 ImageGetModuleName[] = "ImageGet";

namespace {
// Takes over a counted reference that an acquire returned.
CacheRef<Image> Holding(Image *image) {
  CacheRef<Image> ref;
  if (image) {
    ref.set(image);
    Images.releaseRef(image);
  }
  return ref;
}
}  // namespace

ImageGet &ImageGet::set(const UID &id, String t) {
  imageId = id;
  tags = static_cast<String &&>(t);
  return *this;
}

CacheRef<Image> ImageGet::image() const {
  if (imageId.valid())
    if (Image *image = Images.acquire(imageId)) return Holding(image);
  // Reached also when a valid id yields no image. The path is checked before anything is opened.
  if (!InsideDataFolder(imagePath)) return CacheRef<Image>();
  return Holding(Images.acquire(imagePath));
}

Bool ImageGet::save(File &f) const {
  Int version = 0;
  f.put(&version, 4);
  f.putStr(name);
  f.putStr(extraText);
  f.put(imageId.b, 16);
  f.putStr(imagePath);
  Byte flag = extraFlag ? 1 : 0;
  f.put(&flag, 1);
  f.putStr(tags);
  f.putStr(ImageGetModuleName);
  return true;
}

Bool ImageGet::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  // Another version reads no fields and goes straight to the tag check.
  if (version == 0) {
    f.getStr(name);
    f.getStr(extraText);
    f.get(imageId.b, 16);
    f.getStr(imagePath);
    Byte flag = 0;
    f.get(&flag, 1);
    extraFlag = flag != 0;
    f.getStr(tags);
  }
  // A mismatch means the stream is out of step; the fields read so far stay changed.
  if (!f.getStrEqual(ImageGetModuleName)) {
    LogWarning(String(u"Loading failed at data: ") + ImageGetModuleName);
    return false;
  }
  return true;
}
