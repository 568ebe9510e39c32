/*
 * Turns an image's level 0 into a heap record of tightly packed RGBA bytes and hands that record
 * to the platform as a cursor or a window icon. Image::toIcon makes the record, IconToCursor and
 * IconToWindow only read it, and IconDestroy frees it. CursorImagesInstall fills
 * CursorImageServices with functions that take the same path for the mouse.
 */
#include "engine/graphics/image_icon.h"

#include "engine/app/mouse.h"
#include "engine/core/memory.h"
#include "engine/graphics/image.h"
#include "engine/platform/sdl/input_sdl.h"
#include "engine/platform/sdl/window_sdl.h"

namespace Ko {
IconRecord *Image::toIcon(const VecI2 *hotSpot) {
  Image decoded;
  Image *src = this;
  // Block-compressed pixels are first decoded into a local R8G8B8A8_SRGB copy, which has to live
  // until the unlock because src points at it.
  if (ImageTypeCompressed(hwType)) {
    if (!copy(decoded, size.x, size.y, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1, FILTER_DEFAULT, 0)) return nullptr;
    src = &decoded;
  }
  if (!src->lockRead(0, 0)) return nullptr;
  const Int w = src->size.x, h = src->size.y;
  // Long(w) widens the product before it can overflow Int; a 100 by 50 image takes 20000 bytes.
  Byte *pixels = static_cast<Byte *>(Alloc(Long(w) * h * 4));
  Byte *at = pixels;
  for (Int y = 0; y < h; ++y)
    for (Int x = 0; x < w; ++x, at += 4) {
      const Color c = src->color(x, y);
      at[0] = c.r, at[1] = c.g, at[2] = c.b, at[3] = c.a;
    }
  src->unlock();
  IconRecord *icon = new IconRecord;
  icon->width = w;
  icon->height = h;
  icon->pixels = pixels;
  icon->cursor = hotSpot != nullptr;
  if (hotSpot) icon->hotSpot = *hotSpot;
  return icon;
}

void IconDestroy(IconRecord *icon) {
  if (!icon) return;
  FreeRaw(const_cast<Byte *>(icon->pixels));
  delete icon;
}

Platform::NativeCursor *IconToCursor(const IconRecord &icon) {
  return Platform::CursorCreate(icon.width, icon.height, icon.pixels, icon.hotSpot.x, icon.hotSpot.y);
}

void IconToWindow(Platform::NativeWindow *window, const IconRecord &icon) {
  if (window) Platform::WindowSetIcon(window, icon.width, icon.height, icon.pixels);
}

void CursorImagesInstall() {
  CursorImageLink &link = CursorImageServices;
  link.addRef = [](Image *image) { Images.addRef(image); };
  link.release = [](Image *image) { Images.releaseRef(image); };
  link.size = [](const Image *image) { return VecI2(image->w(), image->h()); };
  link.toCursor = [](const Image *image, const VecI2 &hotSpot) -> Platform::NativeCursor * {
    // Reading the pixels locks the image; the mouse holds it only as a constant.
    IconRecord *icon = const_cast<Image *>(image)->toIcon(&hotSpot);
    if (!icon) return nullptr;
    Platform::NativeCursor *cursor = IconToCursor(*icon);
    // The record goes back whether or not a cursor was made, so a null result leaves nothing of
    // toIcon's allocated.
    IconDestroy(icon);
    return cursor;
  };
  link.draw = [](const Image *image, const Rect &rect) { image->draw(rect); };
}
}  // namespace Ko
