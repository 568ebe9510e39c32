#pragma once
// The engine's image container "IMG" (read and written) and the older "GFX" (read only): the
// header, the load hook, the loader's size limit and the installation of the file reader.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/image_type.h"

namespace Ko {
// What an image file says of its pixels.
struct ImageHeader {
  Int width = 0, height = 0, depth = 0;  // of level 0 (depth 1 for 2D and cube images)
  Int mips = 0;                           // levels stored; 0 stores none and asks for a full chain
  ImageType type = None;                  // of the stored pixels
  ImageMode mode = IMAGE_2D;              // 0 2D, 1 3D, 2 cube, 3 software, 4 software cube
};

// Called by the loader with a working copy of the header (which it may change) and the file
// name (empty for an already open File); answers a number of halvings. Null: none. Set it, if
// ever, before loading starts.
typedef Int (*ImageLoadHookFunc)(ImageHeader &header, const String &name);
extern ImageLoadHookFunc ImageLoadHook;

// The largest side a texture keeps when loaded: larger device images are halved, skipping the
// stored levels they no longer need. 0 or less: no limit. Software images are never reduced.
extern Int ImageLoadSizeLimit;

// The bytes Image::save writes for an image of that shape stored in the header's type: the
// magic, the header and every stored level.
Long ImageFileBytes(const ImageHeader &header);

// The legacy type codes of versions 0 to 2; None for codes without a type.
ImageType ImageTypeFromGfx(Int code);

// Installs the reader of these files as ImageFileReader (Image::load and the "Image" cache).
void ImageFilesInstall();
}  // namespace Ko
