// In-place utilities of images: zeroing, resizing and flood filling.
#include "engine/core/memc.h"
#include "engine/core/memory.h"
#include "engine/graphics/image.h"

namespace Ko {
namespace {
Int Max1(Int v) { return v < 1 ? 1 : v; }
}  // namespace

// Software images are zeroed in one block; others are locked level by level and face by face, and
// one that fails to lock is skipped and keeps its contents.
Image &Image::clear() {
  if (soft()) {
    if (memory) ZeroMem(memory, memUsage());
    return *this;
  }
  for (Int mip = mips - 1; mip >= 0; --mip)
    for (Int face = faces() - 1; face >= 0; --face) {
      if (!lock(LOCK_WRITE, mip, face)) continue;
      ZeroMem(data, Long(Max1(lockSize.z)) * slicePitch);
      unlock();
    }
  return *this;
}

// Sizes below 1 become 1. Depth, type, mode and level count are passed on unchanged, and an equal
// size does no work.
Image &Image::resize(Int w, Int h, ImageFilter filter, ImageCopyFlags flags) {
  w = Max1(w);
  h = Max1(h);
  if (type != None && (w != size.x || h != size.y)) copy(*this, w, h, size.z, type, mode, mips, filter, flags);
  return *this;
}

// Compressed images are filled as an uncompressed software copy and then converted back to the
// type, mode and level count saved first.
Image &Image::floodFill(Int x, Int y, const Color &color, Bool diagonal) {
  // A start outside the image (negative included) fills nothing.
  if (x < 0 || y < 0 || x >= size.x || y >= size.y || type == None) return *this;
  const ImageType oldType = type;
  const ImageMode oldMode = mode;
  const Int oldMips = mips;
  if (ImageTypeCompressed(hwType) &&
      !copy(*this, -1, -1, -1, ImageTypeUncompressed(hwType), cube() ? IMAGE_SOFT_CUBE : IMAGE_SOFT, 1,
            FILTER_DEFAULT, 0))
    return *this;

  if (lock(LOCK_READ_WRITE, 0, 0)) {
    Image visited;
    visited.mustCreate(size.x, size.y, 1, I8, IMAGE_SOFT, 1);
    visited.clear();
    Byte *mask = visited.data;
    const Int maskPitch = Int(visited.pitch);
    auto mark = [&](Int px, Int py) { mask[Long(py) * maskPitch + px] = 1; };
    auto marked = [&](Int px, Int py) { return mask[Long(py) * maskPitch + px] != 0; };

    // The four straight neighbours come first, so a count of 4 leaves out the diagonals.
    static constexpr Int kDx[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    static constexpr Int kDy[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    const Int neighbours = diagonal ? 8 : 4;
    const Int w = lockSize.x, h = lockSize.y;
    // Read before painting starts, since the first step overwrites this texel.
    const Color seed = this->color(x, y);
    Memt<VecI2, 1024> stack;
    mark(x, y);
    stack.New() = VecI2(x, y);
    while (stack.count()) {
      const VecI2 p = stack.last();
      stack.removeLast();
      this->color(p.x, p.y, color);
      for (Int k = neighbours - 1; k >= 0; --k) {
        const Int nx = p.x + kDx[k], ny = p.y + kDy[k];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h || marked(nx, ny)) continue;
        // Marked before the colour test, so each texel is examined once and the loop ends even
        // when the fill colour equals the seed.
        mark(nx, ny);
        if (this->color(nx, ny) == seed) stack.New() = VecI2(nx, ny);
      }
    }
    stack.del();
    unlock();
  }
  // Only level 0 was painted, so smaller levels are refreshed from it.
  updateMipMaps(FILTER_DEFAULT, 0, 0);
  copy(*this, -1, -1, -1, oldType, oldMode, oldMips, FILTER_DEFAULT, 0);
  return *this;
}
}  // namespace Ko
