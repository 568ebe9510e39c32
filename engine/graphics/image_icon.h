#pragma once
// Icons and cursors made from images, and what the mouse needs of images.
#include "engine/app/application.h"
#include "engine/core/types.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace Platform {
struct NativeCursor;
struct NativeWindow;
}  // namespace Platform

// An image's level 0 as the window system takes it: 32-bit pixels (bytes red, green, blue,
// alpha, rows from the top), the hot spot (0, 0 for an icon) and whether it is a cursor. The
// record owns its pixels; Image::toIcon makes it and IconDestroy gives it back.
struct IconRecord : WindowIcon {
  VecI2 hotSpot;
  Bool cursor = false;
};
void IconDestroy(IconRecord *icon);
// A system cursor of the record's pixels and hot spot; null when the system cannot make one.
Platform::NativeCursor *IconToCursor(const IconRecord &icon);
// The record as the window's icon.
void IconToWindow(Platform::NativeWindow *window, const IconRecord &icon);

// Fills the mouse's link to images: cursor images are counted in the "Image" cache, drawn by
// the batcher and turned into system cursors through icon records.
void CursorImagesInstall();
}  // namespace Ko
