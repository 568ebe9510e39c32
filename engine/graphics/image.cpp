/*
 * Implements images whose pixels live either in one block of ordinary memory or in a device
 * texture, with the mode deciding which. create() checks the request, then fills in a software
 * image itself or hands over to createDevice(); both paths finish through initTexture(), which
 * derives the fields that depend on the stored type and size. Pixels are reached through lock()
 * and unlock(): a software image just points data at a level inside its block, while a device
 * image works on a temporary copy or a mapping that goes back on the last unlock. Two sizes run
 * through it all: size is what the caller asked for, hwSize is what is stored, and pitches and
 * offsets into stored pixels follow hwSize. Software lock state is guarded by SoftImageLock,
 * device work by the display lock.
 */
#include "engine/graphics/image.h"

#include "engine/app/application.h"
#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image_atlas.h"
#include "engine/graphics/shader.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
// One lock shared by all software images. It covers the lock count, level and face and the pointer
// and pitches derived from them, not the pixels themselves.
SyncLock SoftImageLock;
// While this is null, load() logs a message, empties the image and returns false.
ImageFileReaderFunc ImageFileReader = nullptr;
Cache<Image> Images("Image", 64, [](Image &image, const String &name) { return image.load(name); });
template <> Cache<Image> &CacheOf<Image>() { return Images; }
// Made beside the image cache so that every program holding images has it from the start.
Cache<ImageAtlas> ImageAtlases("ImageAtlas", 64, [](ImageAtlas &atlas, const String &name) { return atlas.load(name); });

namespace {
// Software images larger than this are refused instead of ending the program in the allocator.
constexpr Long kMaxSoftBytes = Long(1) << 32;
// Larger dimensions would overflow the size arithmetic; no device accepts them either.
constexpr Int kMaxDimension = 1 << 20;

Int Max1(Int v) { return v < 1 ? 1 : v; }
// Size of a dimension at a mip level, never below 1: 5 gives 2 at level 1 and 1 at level 3. Levels
// from 31 up are answered without shifting, because shifting a 32-bit value by 32 or more is
// undefined.
Int Shift1(Int v, Int mip) { return mip >= 31 ? 1 : Max1(v >> mip); }

// Takes a lock only once it exists, so images freed after the locks are gone still let go.
class OptionalLocker {
 public:
  // Whether the lock exists is decided once, here, so the destructor leaves exactly what was
  // entered.
  explicit OptionalLocker(SyncLock &lock) : lock_(lock.created() ? &lock : nullptr) {
    if (lock_) lock_->enter();
  }
  ~OptionalLocker() {
    if (lock_) lock_->leave();
  }
  OptionalLocker(const OptionalLocker &) = delete;
  OptionalLocker &operator=(const OptionalLocker &) = delete;

 private:
  SyncLock *lock_;
};
}  // namespace

// Goes through mustCreate() with the fallback type allowed, so a failure ends the program instead
// of leaving an empty image behind.
Image::Image(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mips) {
  mustCreate(w, h, d, type, mode, mips, true);
}

Image::~Image() {
  del();
  // Shader slots may still name this image; the registry's own lock guards the walk.
  if (ShaderImages.count()) {
    ShaderImages.lock();
    for (Int i = 0; i < ShaderImages.count(); ++i) {
      // Set afresh for each slot: when the exchange fails it writes the slot's current pointer
      // into self, and the next comparison would then test for another image. Only slots still
      // naming this image are cleared.
      Image *self = this;
      ShaderImages[i].image.compare_exchange_strong(self, nullptr);
    }
    ShaderImages.unlock();
  }
}

Image &Image::del() {
  // Must run first, while mode, texture and data still describe a held lock: on a device image,
  // ending the last lock uploads or unmaps through those fields.
  unlock();
  if (texture || view) releaseDevice();
  Free(memory);
  type = hwType = None;
  mode = IMAGE_2D;
  lockMode = LOCK_NONE;
  lockFace = mips = samples = lockMip = bytePP = 0;
  partial = false;
  lockCount = 0;
  pitch = slicePitch = 0;
  size = hwSize = lockSize = VecI();
  partFraction = Vec();
  data = nullptr;
  texture = nullptr;
  view = nullptr;
  return *this;
}

// Records how much of the stored size is in use, per axis. A 100 x 60 image stored as 128 x 64
// gets the fractions 0.78125 and 0.9375. Whatever changes size or hwSize has to call this
// afterwards.
Bool Image::setPartial() {
  partial = size.x != hwSize.x || size.y != hwSize.y || size.z != hwSize.z;
  if (partial)
    partFraction = Vec(hwSize.x ? Flt(size.x) / hwSize.x : 1.0f, hwSize.y ? Flt(size.y) / hwSize.y : 1.0f,
                       hwSize.z ? Flt(size.z) / hwSize.z : 1.0f);
  else
    partFraction = Vec(1.0f, 1.0f, 1.0f);
  return partial;
}

// Changes the logical type and size only; the storage, hwType and hwSize stay as they are. Each
// axis is held between 1 and the stored size, so asking for 200 x 0 on a 128 x 64 image gives 128
// x 1.
Image &Image::setSize(Int w, Int h, Int d, ImageType type) {
  this->type = type;
  auto clamp = [](Int v, Int hi) { return v < 1 ? 1 : v > hi ? (hi < 1 ? 1 : hi) : v; };
  size = VecI(clamp(w, hwSize.x), clamp(h, hwSize.y), clamp(d, hwSize.z));
  if (soft()) lockSize = size;
  setPartial();
  return *this;
}

// Common last step of creation. A software image has no texture and skips the description; for a
// device image it must be read first, since it may replace hwType, hwSize, mips and samples, which
// the lines below use.
Bool Image::initTexture() {
  if (texture && !readTextureDesc()) return false;
  bytePP = hwType < IMAGE_TYPE_NUM ? ImageTypes[hwType].bytePP : 0;
  if (type != None) {
    if (mips < 1) mips = 1;
    if (samples < 1) samples = 1;
  }
  setPartial();
  return true;
}

Bool Image::create(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mipsWanted, Int samplesWanted,
                   const Image *source) {
  if (w <= 0 || h <= 0 || d <= 0 || type == None) {
    del();
    // Asking for 0 x 0 x 0 is a valid way to empty the image and succeeds; a negative size, or a
    // zero on only some axes, empties it too but reports failure.
    return w == 0 && h == 0 && d == 0;
  }
  if ((d > 1 && mode != IMAGE_3D && mode != IMAGE_SOFT) || !ImageTypeValid(type) || mode >= IMAGE_MODE_NUM) {
    del();
    return false;
  }
  if (w > kMaxDimension || h > kMaxDimension || d > kMaxDimension) {
    WriteLogLine(String(u"Image too large: ") + String(w) + u"x" + String(h) + u"x" + String(d));
    del();
    return false;
  }
  // Kept within 1 to 255 because createDevice() narrows the count to a Byte.
  if (samplesWanted < 1) samplesWanted = 1;
  if (samplesWanted > 255) samplesWanted = 255;
  Int total = ImageTotalMips(w, h, d, type);
  // Zero or a negative count asks for the full chain, and a larger count than the chain has is cut
  // to it.
  Int levels = mipsWanted <= 0 ? total : (mipsWanted < total ? mipsWanted : total);

  // An image that already fits is kept with its old pixels, so callers can't count on fresh
  // contents. Only the logical type is compared: an image that createTry() stored in a substitute
  // type can match as well. A source rules this out, as its pixels have to be brought in.
  if (!source && size.x == w && size.y == h && size.z == d && this->type == type && this->mode == mode &&
      mips == levels && samples == samplesWanted) {
    unlock();
    return true;
  }

  Int hwW = ImageHwWidth(w, h, 0, type), hwH = ImageHwHeight(w, h, 0, type);
  // The source is read as a raw block with no conversion, so its stored type, stored size, level
  // count and cube layout must all match. The image itself can't be the source, because del()
  // would free the pixels before they were copied.
  if (source) {
    if (source == this || !source->soft() || source->hwType != type || source->hwSize.x != hwW ||
        source->hwSize.y != hwH || source->hwSize.z != d || source->mips != levels ||
        (source->mode == IMAGE_SOFT_CUBE) != ImageModeIsCube(mode) || !source->memory) {
      del();
      return false;
    }
  }

  if (ImageModeIsSoft(mode)) {
    Long bytes = ImageSize(hwW, hwH, d, type, mode, levels);
    if (bytes <= 0 || bytes > kMaxSoftBytes) {
      WriteLogLine(String(u"Image too large: ") + String(w) + u"x" + String(h) + u"x" + String(d));
      del();
      return false;
    }
    // The old contents are released before the new block is allocated, so the two never exist at
    // the same time. It also resets the lock level and face to 0, which setLockedLevel() relies on
    // below.
    del();
    size = VecI(w, h, d);
    hwSize = VecI(hwW, hwH, d);
    this->type = hwType = type;
    this->mode = mode;
    mips = Byte(levels);
    samples = 1;
    initTexture();
    memory = static_cast<Byte *>(Alloc(bytes));
    // A source's pixels become the contents here as they do for a device texture.
    if (source) CopyMem(memory, source->memory, bytes);
    // Needs memory to be set already. From here on data points at level 0, so a software image can
    // be read without a lock.
    setLockedLevel();
    return true;
  }
  return createDevice(w, h, d, type, mode, levels, samplesWanted, source);
}

Bool Image::load(const String &path) {
  if (!ImageFileReader) {
    WriteLogLine(String(u"Can't load image \"") + path + u"\": no image file reader");
    del();
    return false;
  }
  return ImageFileReader(*this, path);
}

// Tries the wanted type first, then its substitute at the stored size of the wanted type. After a
// fallback, type and size again say what the caller asked for while hwType names the real format,
// so code touching pixels must go by hwType.
Bool Image::createTry(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mipsWanted, Bool fallBack) {
  if (create(w, h, d, type, mode, mipsWanted, 1, nullptr)) return true;
  ImageType substitute = ImageTypeFallback(type);
  if (!fallBack || w <= 0 || h <= 0 || !ImageTypeValid(type) || substitute == None) return false;
  if (!create(ImageHwWidth(w, h, 0, type), ImageHwHeight(w, h, 0, type), d, substitute, mode, mipsWanted, 1,
              nullptr))
    return false;
  this->type = type;
  size = VecI(w < hwSize.x ? w : hwSize.x, h < hwSize.y ? h : hwSize.y,
              d < 1 ? 1 : d > hwSize.z ? hwSize.z : d);
  if (soft()) lockSize = size;
  setPartial();
  return true;
}

String Image::CreateErrorText(Int w, Int h, Int d, ImageType type, ImageMode mode) {
  Bool polish = MainApp.language == 21;
  String text(polish ? u"Nie można utworzyć tekstury " : u"Can't create texture ");
  text += w;
  text += u"x";
  text += h;
  text += u"x";
  text += d;
  text += polish ? u", typ " : u", type ";
  text += ImageTypeName(type);
  text += polish ? u", tryb " : u", mode ";
  text += Int(mode);
  text += u".";
  return text;
}

// Returns only on success, so callers need no check.
Image &Image::mustCreate(Int w, Int h, Int d, ImageType type, ImageMode mode, Int mipsWanted, Bool fallBack) {
  if (!createTry(w, h, d, type, mode, mipsWanted, fallBack)) Exit(CreateErrorText(w, h, d, type, mode));
  return *this;
}

Bool Image::lock(LockMode lm, Int mip, Int face) {
  if (mode == IMAGE_SOFT || mode == IMAGE_SOFT_CUBE) {
    // The lock state shares its words with the fields read here, so all of it is read under
    // the lock: another thread may be locking the same image.
    OptionalLocker locker(SoftImageLock);
    if (mip < 0 || mip >= mips || face < 0 || face >= 6) return false;
    // With a single level data is already right, so nothing is counted; the matching unlock()
    // finds a count of 0 and does nothing.
    if (mode == IMAGE_SOFT && mips == 1) return true;
    Bool useFace = mode == IMAGE_SOFT_CUBE;
    // The first lock chooses the level and face. Later ones succeed only for the same choice,
    // since data can point at just one place: with level 2 locked, another lock of level 2 raises
    // the count to 2, while level 1 is refused. The lock mode plays no part for software images.
    if (lockCount == 0) {
      lockCount = 1;
      lockMip = Byte(mip);
      if (useFace) lockFace = Byte(face);
      setLockedLevel();
      return true;
    }
    if (lockMip != mip || (useFace && lockFace != face)) return false;
    ++lockCount;
    return true;
  }
  if (mip < 0 || mip >= mips || face < 0 || face >= 6) return false;
  return lockDevice(lm, mip, face);
}

Image &Image::unlock() {
  if (soft()) {
    OptionalLocker locker(SoftImageLock);
    if (lockCount <= 0) return *this;
    // The last unlock points data back at level 0, face 0, the state in which unlocked software
    // images are kept.
    if (--lockCount == 0 && (lockMip != 0 || lockFace != 0)) {
      lockMip = lockFace = 0;
      setLockedLevel();
    }
    return *this;
  }
  if (lockCount <= 0) return *this;
  unlockDevice();
  return *this;
}

// Copies one level of one face from rows srcPitch bytes apart. Plain 2D, render-target and depth
// images go to updateDevice(); the others are locked for writing and filled slice by slice. The
// source is measured by size, the destination by hwSize, so a partly used image takes a source
// without padding.
Bool Image::setMipData(const void *src, Int srcPitch, Int mip, Int face) {
  if (!src || srcPitch < 0) return false;
  Int tight = ImagePitch(size.x, size.y, mip, hwType);
  Int rows = ImageRows(size.x, size.y, mip, hwType);
  if ((mode == IMAGE_2D || mode == IMAGE_RT || mode == IMAGE_DS) && mip >= 0 && mip < mips && face >= 0 &&
      face < faces())
    return updateDevice(src, srcPitch, rows, mip, face);
  if (!lock(LOCK_WRITE, mip, face)) return false;
  Int slices = Shift1(size.z, mip);
  const Byte *s = static_cast<const Byte *>(src);
  Byte *dst = data;
  Int p = Int(pitch);
  if (rows * p > Int(slicePitch)) rows = Int(slicePitch) / (p ? p : 1);
  for (Int z = 0; z < slices; ++z) {
    Byte *slice = dst + Long(z) * slicePitch;
    const Byte *from = s + Long(z) * srcPitch * rows;
    // Only when all three pitches agree can a slice be copied in one go. Otherwise rows are copied
    // singly: with a source and tight pitch of 20 and a stored pitch of 32, each row gets 20 bytes
    // and then 12 zeros.
    if (srcPitch == tight && tight == p) {
      CopyMem(slice, from, Long(rows) * p);
    } else {
      Int n = srcPitch < tight ? srcPitch : tight;
      if (p < n) n = p;
      for (Int y = 0; y < rows; ++y) {
        Byte *row = slice + Long(y) * p;
        CopyMem(row, from + Long(y) * srcPitch, n);
        ZeroMem(row + n, p - n);
      }
    }
    Long used = Long(rows) * p;
    // Clears the rows below the source's last one. A device buffer locked for writing starts with
    // undefined contents, and all of it is uploaded on unlock.
    if (Long(slicePitch) > used) ZeroMem(slice + used, Long(slicePitch) - used);
  }
  unlock();
  return true;
}

Bool Image::sameSize(const Image &other) const {
  return size.x == other.size.x && size.y == other.size.y && size.z == other.size.z && samples == other.samples;
}

UInt Image::levelPitch(Int mip) const { return UInt(ImagePitch(hwSize.x, hwSize.y, mip, hwType)); }

// Finds a level and face without touching the lock state. Levels are stored one after another with
// the faces together inside each, so the size of a chain of mip levels is the offset of level mip.
// The caller must pass a level and face that exist; without memory the result is null.
Byte *Image::softData(Int mip, Int face) const {
  if (!memory) return nullptr;
  return memory + ImageSize(hwSize.x, hwSize.y, hwSize.z, hwType, mode, mip) +
         Long(face) * ImageMipFaceSize(hwSize.x, hwSize.y, hwSize.z, mip, hwType);
}

Long Image::memUsage() const { return ImageSize(hwSize.x, hwSize.y, hwSize.z, hwType, mode, mips); }

// Derives the pitches, size and pointer from lockMip and lockFace, so both must be set before the
// call. Pitches and offsets use the stored size, while lockSize reports the logical one.
void Image::setLockedLevel() {
  pitch = levelPitch(lockMip);
  slicePitch = UInt(ImageRows(hwSize.x, hwSize.y, lockMip, hwType)) * pitch;
  lockSize = VecI(Shift1(size.x, lockMip), Shift1(size.y, lockMip), Shift1(size.z, lockMip));
  data = memory ? memory + ImageSize(hwSize.x, hwSize.y, hwSize.z, hwType, mode, lockMip) +
                      Long(lockFace) * ImageMipFaceSize(hwSize.x, hwSize.y, hwSize.z, lockMip, hwType)
                : nullptr;
}

// The stored types must be equal, and in addition either the other image is stored in its own type
// or both have the same logical type. This is not symmetric: an image kept in a substitute type
// matches one that natively has that type, but not the other way round.
Bool Image::sameStorage(const Image &other, Bool ignoreSRGB) const {
  ImageType a = hwType, b = other.hwType, ta = type, tb = other.type;
  if (ignoreSRGB) {
    a = ImageTypeExcludeSRGB(a);
    b = ImageTypeExcludeSRGB(b);
    ta = ImageTypeExcludeSRGB(ta);
    tb = ImageTypeExcludeSRGB(tb);
  }
  return a == b && (tb == b || ta == tb);
}
}  // namespace Ko

// Device side -------------------------------------------------------------------------------
namespace Ko {
namespace {
Platform::GpuDevice *ImageDevice() { return Display::device; }

// Holds the display lock around device work; once the lock is gone (shut-down) it is skipped.
class DeviceLocker {
 public:
  // Lockers nest on one thread: createDevice() holds one while its del() takes another in
  // releaseDevice(), and capture() holds one around create(). The display lock must therefore
  // allow re-entry.
  DeviceLocker() : lock_(&Display::lock()) {
    if (!lock_->created()) lock_ = nullptr;
    if (lock_) lock_->enter();
  }
  ~DeviceLocker() {
    if (lock_) lock_->leave();
  }
  DeviceLocker(const DeviceLocker &) = delete;
  DeviceLocker &operator=(const DeviceLocker &) = delete;

 private:
  SyncLock *lock_;
};

// Initial data of up to this many level-and-face entries needs no heap block.
constexpr Int kInitOnStack = 192;

Platform::GPU_MAP MapMode(LockMode mode) {
  if (mode == LOCK_READ) return Platform::GPU_MAP_READ;
  if (mode == LOCK_WRITE) return Platform::GPU_MAP_WRITE;
  // Any mode other than plain reading or plain writing maps for both.
  return Platform::GPU_MAP_READ_WRITE;
}
}  // namespace

// Builds the texture for a request that create() has already checked. The order matters: the
// source's levels are listed, the old texture is released, the sizes and mode are set, and only
// then is the texture made, because initTexture() reads those fields. On failure the image is left
// empty.
Bool Image::createDevice(Int w, Int h, Int d, ImageType type, ImageMode mode, Int levels, Int samplesWanted,
                         const Image *source) {
  Int hwW = ImageHwWidth(w, h, 0, type), hwH = ImageHwHeight(w, h, 0, type);
  Int format = ImageTypeTypelessFormat(type);
  DeviceLocker locker;
  Platform::GpuDevice *device = ImageDevice();
  if (!device || !format || mode == IMAGE_SOFT || mode == IMAGE_SOFT_CUBE) {
    del();
    return false;
  }

  // Initial data, one entry per level and face at face x levels + level, in the source's layout.
  Platform::GpuSubresourceData onStack[kInitOnStack];
  Platform::GpuSubresourceData *init = nullptr;
  Int faceCount = ImageModeIsCube(mode) ? 6 : 1;
  // Only these four modes start from a source's pixels.
  Bool withData = source && (mode == IMAGE_2D || mode == IMAGE_3D || mode == IMAGE_CUBE || mode == IMAGE_STAGING);
  if (withData) {
    Int entries = levels * faceCount;
    init = entries <= kInitOnStack
               ? onStack
               : static_cast<Platform::GpuSubresourceData *>(Alloc(Long(entries) * sizeof(Platform::GpuSubresourceData)));
    const Byte *at = source->memory;
    for (Int m = 0; m < levels; ++m) {
      Int rowPitch = ImagePitch(hwW, hwH, m, type);
      Int slicePitch = rowPitch * ImageRows(hwW, hwH, m, type);
      Long levelBytes = Long(slicePitch) * Shift1(d, m);
      for (Int f = 0; f < faceCount; ++f) {
        // The source runs level by level with the faces inside, but the device wants all levels of
        // a face together, hence the index. With 8 levels, face 2 at level 1 goes to entry 17.
        // Entries point into the source's memory, so it must stay alive until the texture is
        // created.
        init[f * levels + m] = {at, rowPitch, slicePitch};
        at += levelBytes;
      }
    }
  }

  del();
  size = VecI(w, h, d);
  hwSize = VecI(hwW, hwH, d);
  this->type = hwType = type;
  this->mode = mode;

  Platform::GpuTextureDesc desc;
  desc.width = hwW;
  desc.height = hwH;
  desc.mips = levels;
  desc.format = format;
  desc.samples = 1;
  desc.bind = Platform::GPU_BIND_SHADER_RESOURCE;
  switch (mode) {
    case IMAGE_3D:
      desc.depth = d;
      desc.volume = true;
      break;
    case IMAGE_CUBE:
    case IMAGE_RT_CUBE:
      desc.arraySize = 6;
      desc.cube = true;
      break;
    case IMAGE_STAGING:
      desc.usage = Platform::GPU_USAGE_STAGING;
      // A staging texture can't be bound to the pipeline, and readTextureDesc() accordingly makes
      // no view for it.
      desc.bind = 0;
      break;
    default: break;
  }
  if (mode == IMAGE_RT || mode == IMAGE_RT_CUBE) {
    desc.bind |= Platform::GPU_BIND_RENDER_TARGET;
    desc.samples = Byte(samplesWanted);
  }
  Bool ok;
  // Depth buffers are first created so that shaders can sample them too. The retry without
  // sampling can only help IMAGE_DS, because readTextureDesc() insists on a view for IMAGE_DS_TEX.
  if (mode == IMAGE_DS || mode == IMAGE_DS_TEX) {
    desc.bind = Platform::GPU_BIND_DEPTH_STENCIL | Platform::GPU_BIND_SHADER_RESOURCE;
    desc.samples = Byte(samplesWanted);
    texture = device->createTexture(desc, nullptr);
    ok = texture && initTexture();
    if (!ok) {
      // Some depth formats cannot also be sampled: retry as a plain depth buffer.
      Platform::GpuRelease(view);
      Platform::GpuRelease(texture);
      desc.bind = Platform::GPU_BIND_DEPTH_STENCIL;
      texture = device->createTexture(desc, nullptr);
      ok = texture && initTexture();
    }
  } else {
    texture = device->createTexture(desc, withData ? init : nullptr);
    ok = texture && initTexture();
  }
  if (init && init != onStack) FreeRaw(init);
  if (!ok) {
    del();
    return false;
  }
  return true;
}

// Takes levels, samples and stored size from the texture itself, so they hold what the device
// really made, then builds the shader view. Returns false when a view is needed but could not be
// made.
Bool Image::readTextureDesc() {
  const Platform::GpuTextureDesc &desc = texture->desc();
  mips = Byte(desc.mips);
  if (mode == IMAGE_3D) {
    samples = 1;
    hwSize = VecI(desc.width, desc.height, desc.depth);
  } else {
    samples = desc.samples;
    hwSize = VecI(desc.width, desc.height, 1);
  }
  // Adopted textures get their type from their format; created ones carry a typeless format.
  for (Int i = 1; i < IMAGE_TYPE_NUM; ++i)
    if (ImageTypes[i].format == desc.format) {
      hwType = ImageType(i);
      break;
    }
  if (mode == IMAGE_STAGING) return true;
  // Depth formats can't be sampled directly, so they are viewed through a colour format of the
  // same layout. For D24S8 that exposes the depth bits and not the stencil.
  Int viewFormat = hwType == D16 ? DXGI_R16_UNORM : hwType == D24S8 ? DXGI_R24_UNORM_X8_TYPELESS
                   : hwType == D32 ? DXGI_R32_FLOAT : ImageTypes[hwType].format;
  Platform::GpuRelease(view);
  Platform::GpuDevice *device = ImageDevice();
  if (device && (desc.bind & Platform::GPU_BIND_SHADER_RESOURCE))
    view = device->createShaderView(texture, viewFormat);
  return view || mode == IMAGE_DS;
}

void Image::releaseDevice() {
  DeviceLocker locker;
  // Device objects die with their device; afterwards only the pointers are dropped.
  if (ImageDevice()) {
    // A view made later at the same address must be bound again.
    ShaderImageReleased(view);
    Platform::GpuRelease(view);
    Platform::GpuRelease(texture);
  }
  view = nullptr;
  texture = nullptr;
}

// The first lock gives the caller a CPU copy of the level, or a mapping for a staging image. A
// further lock shares it if its mode is compatible and it names the same level and, on a cube, the
// same face.
Bool Image::lockDevice(LockMode lm, Int mip, Int face) {
  if (lm == LOCK_NONE) return false;
  DeviceLocker locker;
  Platform::GpuDevice *device = ImageDevice();
  if (!device || !texture) return false;
  if (lockMode != LOCK_NONE) {
    if (!LockModeCompatible(lockMode, lm) || mip != lockMip || (mode == IMAGE_CUBE && face != lockFace)) return false;
    ++lockCount;
    return true;
  }
  Int rows = ImageRows(hwSize.x, hwSize.y, mip, hwType);
  Int levelPitchBytes = Int(levelPitch(mip));
  Int depth = 1;
  Int subresource = mip;
  switch (mode) {
    case IMAGE_CUBE:
      // Device subresources count all levels of one face before the next: with 5 levels, face 2 at
      // level 1 is 11.
      subresource = face * mips + mip;
      [[fallthrough]];
    case IMAGE_2D:
    case IMAGE_RT:
    case IMAGE_DS:
    case IMAGE_3D: {
      if (mode == IMAGE_3D) depth = Shift1(hwSize.z, mip);
      Long bytes = Long(levelPitchBytes) * rows * depth;
      Byte *buffer = static_cast<Byte *>(Alloc(bytes));
      // A lock for writing only skips the read-back, so the buffer starts undefined. The caller
      // has to fill the whole level, as unlockDevice() uploads every byte of it.
      if (lm != LOCK_WRITE &&
          !device->readTexture(texture, subresource, buffer, levelPitchBytes, levelPitchBytes * rows)) {
        FreeRaw(buffer);
        return false;
      }
      data = buffer;
      pitch = UInt(levelPitchBytes);
      slicePitch = UInt(levelPitchBytes * rows);
      break;
    }
    case IMAGE_STAGING: {
      Platform::GpuMapped mapped;
      if (!device->map(texture, mip, MapMode(lm), mapped) || !mapped.data) return false;
      data = static_cast<Byte *>(mapped.data);
      // The row pitch of a mapping is the driver's choice and may exceed levelPitch(), so callers
      // must step rows by pitch.
      pitch = UInt(mapped.rowPitch);
      slicePitch = UInt(mapped.slicePitch ? mapped.slicePitch : mapped.rowPitch * rows);
      break;
    }
    default: return false;  // render-target cubes and sampled depth buffers are never locked
  }
  // The size is the logical one, although the buffer covers the stored size.
  lockSize = VecI(Shift1(size.x, mip), Shift1(size.y, mip), depth);
  lockMip = Byte(mip);
  lockFace = mode == IMAGE_CUBE ? Byte(face) : Byte(0);
  lockMode = lm;
  lockCount = 1;
  return true;
}

void Image::unlockDevice() {
  DeviceLocker locker;
  // Inner unlocks only count down; upload, unmapping and freeing wait for the last one.
  if (--lockCount > 0) return;
  lockCount = 0;
  Platform::GpuDevice *device = ImageDevice();
  if (mode == IMAGE_STAGING) {
    if (device && texture) device->unmap(texture, lockMip);
    data = nullptr;
  } else {
    // Changes are sent back unless the lock was for reading. The mode tested is that of the first
    // lock, since later ones don't replace it.
    if (lockMode != LOCK_READ && device && texture) {
      Int subresource = mode == IMAGE_CUBE ? lockFace * mips + lockMip : lockMip;
      device->updateTexture(texture, subresource, nullptr, data, Int(pitch), Int(slicePitch));
    }
    Free(data);
  }
  lockSize = VecI();
  lockMip = lockFace = 0;
  lockMode = LOCK_NONE;
  pitch = slicePitch = 0;
}

Bool Image::updateDevice(const void *src, Int srcPitch, Int rows, Int mip, Int face) {
  // The device reads whole stored rows: a short source goes through the lock path, which pads.
  Int levelRows = ImageRows(hwSize.x, hwSize.y, mip, hwType);
  // Uploads directly only if the source covers every stored row at full pitch and no lock is held.
  // With 16 stored rows and a 15-row source, the copy below fills the last row with zeros. If a
  // lock is already held, the data goes into its buffer and reaches the texture with the last
  // unlock.
  if (rows < levelRows || srcPitch < Int(levelPitch(mip)) || lockCount > 0) {
    if (!lock(LOCK_WRITE, mip, face)) return false;
    const Byte *s = static_cast<const Byte *>(src);
    Int tight = ImagePitch(size.x, size.y, mip, hwType);
    Int n = srcPitch < tight ? srcPitch : tight;
    if (Int(pitch) < n) n = Int(pitch);
    for (Int y = 0; y < levelRows; ++y) {
      Byte *row = data + Long(y) * pitch;
      Int copied = y < rows ? n : 0;
      if (copied) CopyMem(row, s + Long(y) * srcPitch, copied);
      ZeroMem(row + copied, Int(pitch) - copied);
    }
    unlock();
    return true;
  }
  DeviceLocker locker;
  Platform::GpuDevice *device = ImageDevice();
  if (device && texture) device->updateTexture(texture, face * mips + mip, nullptr, src, srcPitch, srcPitch * rows);
  return true;
}

// Copies level 0 of another image's texture, in its stored type. A multisampled source can't be
// copied straight to a single-sampled texture, so it is resolved into a 2D image; any other goes
// to a staging image, which the CPU can then lock. Repeated captures of the same size and type
// reuse the texture, because create() keeps an image that fits.
Bool Image::capture(const Image &source) {
  if (!source.texture || &source == this) return false;
  DeviceLocker locker;
  Platform::GpuDevice *device = ImageDevice();
  if (!device) return false;
  if (source.samples > 1) {
    if (!create(source.size.x, source.size.y, 1, source.hwType, IMAGE_2D, 1)) return false;
    device->resolveSubresource(texture, 0, source.texture, 0, ImageTypes[source.hwType].format);
  } else {
    if (!create(source.hwSize.x, source.hwSize.y, 1, source.hwType, IMAGE_STAGING, 1)) return false;
    device->copySubresource(texture, 0, source.texture, 0);
  }
  return true;
}
}  // namespace Ko
