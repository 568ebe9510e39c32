#pragma once
// The engine's one image record: software memory or a device texture with its shader view.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image_type.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct Color;
class File;
struct IconRecord;
struct ImageHeader;
class RenderTarget;
namespace Platform {
class GpuTexture;
class GpuView;
}  // namespace Platform

// Guards the lock counts and locked-level fields of every software image.
extern SyncLock SoftImageLock;

class Image {
 public:
  ImageType type = None;    // the type asked for, reported to users
  ImageType hwType = None;  // the type the pixels are stored in
  ImageMode mode = IMAGE_2D;
  LockMode lockMode = LOCK_NONE;  // of the current device lock
  Byte lockFace = 0;
  Byte mips = 0;
  Byte samples = 0;
  Byte lockMip = 0;
  Byte bytePP = 0;
  Bool partial = false;  // size differs from hwSize
  Int lockCount = 0;
  UInt pitch = 0;       // of the locked level
  UInt slicePitch = 0;  // of the locked level
  VecI size;            // visible
  VecI hwSize;          // stored, level 0
  VecI lockSize;        // of the locked level
  Vec partFraction;     // size / hwSize
  Byte *data = nullptr;    // first byte of the locked level
  Byte *memory = nullptr;  // software pixels, every level and face
  Platform::GpuTexture *texture = nullptr;
  Platform::GpuView *view = nullptr;

  Image() = default;
  Image(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips = 0);
  Image(const Image &) = delete;
  Image &operator=(const Image &) = delete;
  ~Image();

  Image &del();

  // mips <= 0: the full chain; source: a software image whose pixels become the contents.
  Bool create(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips = 0, Int samples = 1,
              const Image *source = nullptr);
  Bool createTry(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips = 0, Bool fallBack = true);
  Image &mustCreate(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips = 0, Bool fallBack = true);
  // Reads an adopted or created texture's description back and makes its shader view.
  Bool initTexture();
  Image &setSize(Int w, Int h, Int d, ImageType type);
  Bool setPartial();

  Bool lock(LockMode lockMode = LOCK_READ_WRITE, Int mip = 0, Int face = 0);
  Bool lockRead(Int mip = 0, Int face = 0) { return lock(LOCK_READ, mip, face); }
  Image &unlock();
  Bool setMipData(const void *src, Int srcPitch, Int mip, Int face = 0);
  Bool capture(const Image &source);

  Bool is() const { return type != None; }
  Bool soft() const { return ImageModeIsSoft(mode); }
  Bool cube() const { return ImageModeIsCube(mode); }
  Bool sameSize(const Image &other) const;
  Int faces() const { return type == None ? 0 : cube() ? 6 : 1; }
  UInt levelPitch(Int mip) const;  // stored row bytes of a level
  Byte *softData(Int mip = 0, Int face = 0) const;
  Long memUsage() const;
  void setLockedLevel();
  Bool sameStorage(const Image &other, Bool ignoreSRGB = false) const;

  Int w() const { return size.x; }
  Int h() const { return size.y; }
  Int d() const { return size.z; }

  // Pixels of the locked level, 2D (z = 0). Coordinates outside lockSize are ignored by setters;
  // getters answer transparent black or 0 there.
  Color color(Int x, Int y) const;
  Image &color(Int x, Int y, const Color &c);
  // The 1 to 4 stored bytes as a little-endian number; nothing (0) for block-compressed types.
  UInt pixel(Int x, Int y) const;
  Image &pixel(Int x, Int y, UInt value);
  Flt value(Int x, Int y) const;
  // The same by (x, y, z).
  Image &color3D(Int x, Int y, Int z, const Color &c);
  Vec4 colorF3D(Int x, Int y, Int z) const;
  Image &colorF3D(Int x, Int y, Int z, const Vec4 &c);
  Image &colorL3D(Int x, Int y, Int z, const Vec4 &c);
  UInt pixel3D(Int x, Int y, Int z) const;
  Image &pixel3D(Int x, Int y, Int z, UInt value);
  Flt pixelF3D(Int x, Int y, Int z) const;
  Image &pixelF3D(Int x, Int y, Int z, Flt value);
  // Texel of a block-compressed locked level.
  Color colorCompressed(Int x, Int y) const;
  Color colorCompressed3D(Int x, Int y, Int z) const;

  // Filtered samples of the locked level at a position in pixels (centres on integers), in the
  // stored encoding. `clamp` holds coordinates at the edges, otherwise they wrap; `alphaWeight`
  // weights colours by their alpha. The pixelF forms sample the first channel.
  Vec4 colorFLinear(Flt x, Flt y, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFMitchell(Flt x, Flt y, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFBSpline(Flt x, Flt y, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFCatmullRom(Flt x, Flt y, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFCubicWide(Flt x, Flt y, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFCatmullRomWide(Flt x, Flt y, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFLinear3D(Flt x, Flt y, Flt z, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFMitchell3D(Flt x, Flt y, Flt z, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFBSpline3D(Flt x, Flt y, Flt z, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFCatmullRom3D(Flt x, Flt y, Flt z, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFCubicWide3D(Flt x, Flt y, Flt z, Bool clamp = true, Bool alphaWeight = false) const;
  Vec4 colorFCatmullRomWide3D(Flt x, Flt y, Flt z, Bool clamp = true, Bool alphaWeight = false) const;
  Flt pixelFLinear(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFMitchell(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFBSpline(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFCatmullRom(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFCubicWide(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFCatmullRomWide(Flt x, Flt y, Bool clamp = true) const;
  Flt pixelFLinear3D(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelFMitchell3D(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelFBSpline3D(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelFCatmullRom3D(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelFCubicWide3D(Flt x, Flt y, Flt z, Bool clamp = true) const;
  Flt pixelFCatmullRomWide3D(Flt x, Flt y, Flt z, Bool clamp = true) const;

  // Windows of pixels by column, row (and slice) indices inside lockSize, stored slice by
  // slice, row by row, column by column; each equals its per-pixel reader.
  void gatherColorF(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny) const;
  void gatherColorF3D(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) const;
  void gatherColorL(Vec4 *out, const Int *xs, Int nx, const Int *ys, Int ny) const;
  void gatherColor(Color *out, const Int *xs, Int nx, const Int *ys, Int ny) const;
  void gatherColor3D(Color *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) const;
  void gatherPixelF(Flt *out, const Int *xs, Int nx, const Int *ys, Int ny) const;
  void gatherPixelF3D(Flt *out, const Int *xs, Int nx, const Int *ys, Int ny, const Int *zs, Int nz) const;

  // Moves the pixels of every level both images have (at most mipCount) into `dest`, which
  // already has its final size, type and mode and is not block-compressed: converts types and
  // encodings and resamples. False when a lock failed. `blur` widens the shrinking footprint.
  Bool copyCore(Image &dest, ImageFilter filter, ImageCopyFlags flags, Int mipCount = 0x7FFFFFFF, Flt blur = 1);
  // Crop-or-extend copy between the locked levels: the overlap one to one, the rest repeating
  // the last source row or column (clamp) or tiling the source. False when the types differ.
  Bool copyNoScale(Image &dest, Bool clamp, Bool keepValues) const;

  // The one entry point for changes of size, type, storage mode and mip chain. w, h, d below 1
  // keep the source's size, a type below 1 its type, a negative mode its mode; a negative mips
  // keeps the source's chain where the size allows. dest may be this image. False on any failed
  // step (dest may then hold a created but unfilled image).
  Bool copy(Image &dest, Int w = -1, Int h = -1, Int d = -1, Int type = -1, Int mode = -1, Int mips = -1,
            ImageFilter filter = FILTER_DEFAULT, ImageCopyFlags flags = 0);
  // Moves the stored bytes of the levels both chains share, starting at the source level of
  // dest's size; the count moved, 0 when the storage or sizes do not allow it.
  Int copyMips(Image &dest, Bool ignoreGamma);
  // Decodes a block-compressed image level by level (into a new 8-bit or half-float software
  // image when dest is empty, else into dest of the same size).
  Bool decompress(Image &dest);
  // A cube into a one-level software strip six faces wide: -X, +Z, +X, -Z, -Y, +Y.
  Bool cubeToStrip(Image &dest, Int type);
  // A 2D image into a cube: read as such a strip (layout above 0) or copied into every face
  // (layout 0); negative values pick the layout, size, mode and mips from the image.
  Bool stripToCube(Image &dest, Int layout, Int size, Int type, Int mode, Int mips, ImageFilter filter,
                   Bool fallBack);
  // Regenerates every level above `level` from it, each from the one before.
  Image &updateMipMaps(ImageFilter filter = FILTER_DEFAULT, ImageCopyFlags flags = 0, Int level = 0);
  // The levels of this image above `lastKept` from level `sourceLevel` of `source`.
  Bool buildMips(Image &source, Int sourceLevel, ImageFilter filter, ImageCopyFlags flags, Int lastKept);

  // Level utilities. crop: the box at (x, y, z) into dest, in this image's type and mode (an
  // empty box releases dest); downSample: halved in place; extractMip: one level of one face as a
  // one-level software image, raw or converted to `type` (1 and above); injectMip: a whole image
  // into one level of one face, converted first when its size or stored type differs.
  Bool crop(Image &dest, Int x, Int y, Int z, Int w, Int h, Int d);
  Bool crop(Image &dest, Int x, Int y, Int w, Int h) { return crop(dest, x, y, 0, w, h, size.z); }
  Image &downSample(ImageFilter filter = FILTER_DEFAULT, ImageCopyFlags flags = 0);
  Bool extractMip(Image &dest, Int mip, Int face);
  Bool extractMip(Image &dest, Int type, Int mip, Int face);
  Bool injectMip(Image &source, Int mip, Int face, ImageFilter filter, ImageCopyFlags flags);
  // In-place utilities. clear: every byte of every level and face becomes 0 (levels that cannot
  // be locked are skipped); resize: to w x h (below 1 counts as 1) keeping depth, type, mode and
  // mip count; floodFill: the region of (x, y)'s colour, by 4 or (diagonal) 8 neighbours, takes
  // `color` on level 0, and the levels above are made again.
  Image &clear();
  Image &resize(Int w, Int h, ImageFilter filter = FILTER_DEFAULT, ImageCopyFlags flags = 0);
  Image &floodFill(Int x, Int y, const Color &color, Bool diagonal);
  // Level 0 as an icon, or a cursor with the hot spot when one is given; null on failure. The
  // caller owns the record (IconDestroy).
  IconRecord *toIcon(const VecI2 *hotSpot = nullptr);
  // Encodes every level both images have into a BC1 to BC5 destination that already exists
  // (normally of the same size; edge blocks repeat the last row and column). fixedWeights: blue
  // counts half, otherwise each block weighs its channels by their range and brightness. False
  // for other destination types or a failed lock.
  Bool compressBC(Image &dest, Bool fixedWeights);
  // Decodes a PVRTC image into dest (a new 8-bit software image when dest is empty, else one of
  // the same size); a level not stored at the decoded size goes through a temporary.
  Bool decompressPVRTC(Image &dest);
  // Exchanges the two records' contents.
  void swap(Image &other);

  // Export of level 0 in the format of the name's extension ("img", "bmp", "png", "jpg",
  // "webp", "tga", "tif", "ico", "icns", in any case; others, "dds" and none give false and
  // write nothing). Negative numbers take each format's default; quality and compression run
  // 0..1. The file is replaced only once the whole export succeeded.
  Bool exportFile(const String &name, Flt quality = -1, Flt alphaQuality = -1, Flt compression = -1,
                  Int subsampling = -1);
  // The writers of each format, into an open File or by name.
  Bool exportTGA(File &f);
  Bool exportBMP(File &f);
  Bool exportPNG(File &f, Flt compression = -1);
  Bool exportJPG(File &f, Flt quality = -1, Int subsampling = -1);
  Bool exportWEBP(File &f, Flt quality = -1, Flt alphaQuality = -1);
  Bool exportTIF(File &f, Flt compression = -1);
  Bool exportICO(File &f);
  Bool exportICNS(File &f);
  Bool exportTGA(const String &name);
  Bool exportBMP(const String &name);
  Bool exportPNG(const String &name, Flt compression = -1);
  Bool exportJPG(const String &name, Flt quality = -1, Int subsampling = -1);
  Bool exportWEBP(const String &name, Flt quality = -1, Flt alphaQuality = -1);
  Bool exportTIF(const String &name, Flt compression = -1);
  Bool exportICO(const String &name);
  Bool exportICNS(const String &name);
  // The DIB body (BMP without its file header) of this read-locked, uncompressed image with 1, 3
  // or 4 channels, with an all-opaque mask after the rows when asked.
  Bool exportDIB(File &f, Int channels, Bool mask);

  // Copies on the device by drawing a quad into dest with "Draw" (display lock held). Screen
  // rectangles are in screen units, pixel rectangles in each image's pixels; null is the whole
  // image. keepTargets binds the renderer's targets again afterwards.
  void copyHw(RenderTarget &dest, Bool keepTargets, const Rect *screenRect = nullptr);
  void drawCopy(RenderTarget &dest, Bool keepTargets, const RectI *sourcePixels = nullptr,
                const RectI *destPixels = nullptr);
  // The whole image shrunk into the whole of dest by up to 4 on each axis, each pixel the mean of
  // sixteen texels over its footprint ("DrawDown"; a plain linear copy without it).
  void drawShrunk(RenderTarget &dest, Bool keepTargets);
  // The same for multisampled sources, with one pixel rectangle for both images.
  void copyHwMs(RenderTarget &dest, Bool keepTargets, Bool multisample, const Rect *screenRect = nullptr);
  void drawCopyMs(RenderTarget &dest, Bool keepTargets, Bool multisample, const RectI *pixels = nullptr);

  // Loads an engine image file through the installed reader (ImageFileReader); false when the
  // file is missing, is not an image, or no reader is installed.
  Bool load(const String &path);
  // Image files ("IMG", and the older "GFX" read only). load reads a whole file from the File's
  // position; loadBody and loadOld follow a magic already consumed ("IMG" and "GFX"); loadData
  // reads the pixels after a header. save writes the magic and saveData the rest. Every failed
  // load leaves the image empty; saving never changes it.
  Bool load(File &f);
  Bool loadBody(File &f, const String &name);
  Bool loadOld(File &f, const String &name);
  Bool loadData(File &f, const ImageHeader &header, const String &name);
  Bool save(File &f);
  Bool saveData(File &f);

  // Drawing on the screen through the batcher, in screen units; the texture coordinates cover
  // the visible part of a padded texture. The forms with colours set "Color[0]" (multiplied)
  // and "Color[1]" (added), the others draw with the colours set before.
  void draw(const Rect &rect) const;
  void draw(const Color &color, const Color &colorAdd, const Rect &rect) const;
  // Enlarged images take the filter's technique: 0 point sampling, 2..4 the fast cubic one,
  // 5..7 the full cubic one; others, and images not enlarged, the ordinary sampling.
  void drawFilter(const Rect &rect, Int filter) const;
  void drawFilter(const Color &color, const Color &colorAdd, const Rect &rect, Int filter) const;
  // The screen fitted to the image's aspect (0 inside, 1 covering, 2 keeping the width, 3 the
  // height); a negative filter is 5.
  void drawFullscreen(Int fit, Int filter) const;
  void drawFullscreen(const Color &color, const Color &colorAdd, Int fit, Int filter) const;
  // A part of the image, in fractions of its visible size with y down.
  void drawPart(const Rect &screen, const Rect &tex) const;
  void drawPart(const Color &color, const Color &colorAdd, const Rect &screen, const Rect &tex) const;
  // size at pos, turned clockwise by angle about origin (fractions from the top-left corner;
  // the centre when null).
  void drawRotate(const Vec2 &pos, const Vec2 &size, Flt angle, const Vec2 *origin = nullptr) const;
  // Turned a quarter counter-clockwise: the image's top edge along the rectangle's left side.
  void drawQuarterTurn(const Color &color, const Color &colorAdd, const Rect &rect) const;
  // Repeated once per 1 / scale units across, keeping its aspect.
  void drawTiled(const Color &color, const Color &colorAdd, const Rect &rect, Flt scale) const;
  // A band of width e along the inside of the edges, the image's height across it.
  void drawBorder(const Color &color, const Color &colorAdd, const Rect &rect, Flt e, Flt uScale = 1,
                  Flt uOffset = 0, Bool closed = true) const;

  // The message of a failed mustCreate, in the application language.
  static String CreateErrorText(Int w, Int h, Int d, ImageType type, ImageMode mode);

 private:
  Bool createDevice(Int w, Int h, Int d, ImageType type, ImageMode mode, Int levels, Int samples,
                    const Image *source);
  Bool readTextureDesc();
  void releaseDevice();
  Bool lockDevice(LockMode lockMode, Int mip, Int face);
  void unlockDevice();
  Bool updateDevice(const void *src, Int srcPitch, Int rows, Int mip, Int face);
};

// Gives the renderer's screenshots the export (every number at its default).
void ImageExportInstall();
// The run-length packing of ICNS colour parts: red, green and blue of 4-byte pixels.
void PackICNSChannels(File &f, const Byte *data, Int length);

// The GUI's shadow image ("Gui/shadow.img"), set by the GUI manager; null: no shadows.
inline Image *GuiShadowImage = nullptr;
// The shadow image as a nine-cell frame of size s around the rectangle, opacity 0 transparent to
// 255 opaque; the frame form leaves out the centre cell.
void DrawShadow(Byte opacity, const Rect &rect, Flt size);
void DrawShadowFrame(Byte opacity, const Rect &rect, Flt size);
// start <= x < start + length.
inline Bool InRange(Int x, Int start, Int length) { return x >= start && Long(x) - start < length; }

// The reader of engine image files, installed by the image file code.
typedef Bool (*ImageFileReaderFunc)(Image &image, const String &path);
extern ImageFileReaderFunc ImageFileReader;

// The "Image" cache: images by file name, loaded by Image::load.
extern Cache<Image> Images;
template <> Cache<Image> &CacheOf<Image>();
}  // namespace Ko
