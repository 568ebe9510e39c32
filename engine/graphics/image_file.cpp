// Reading and writing "IMG" image files, and reading the older "GFX" ones. Every texture of the
// game comes through here: levels a reduced image does not need are skipped by seeking, and
// when the stored layout equals the staging image's memory the rest is one read.
#include "engine/graphics/image_file.h"

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"
#include "engine/io/file.h"

namespace Ko {
// Consulted only by loadData, so IMG files and GFX versions 3 and 4 pass through it, while loadOld
// builds versions 0 to 2 without asking. Whatever it leaves in the header goes through
// HeaderShapeValid again.
ImageLoadHookFunc ImageLoadHook = nullptr;
Int ImageLoadSizeLimit = 0;

namespace {
constexpr UInt kMagicIMG = 0x00474D49;  // "IMG" and a zero byte, little-endian
constexpr UInt kMagicGFX = 0x00584647;  // "GFX"
// Damaged headers are refused before anything is allocated: sides beyond this are never stored.
constexpr Int kMaxSide = 16384;
// A file storing no levels asks for a zeroed full chain of at most this many bytes: the chain is
// not paid for by the file's bytes, so it stays as small as a placeholder image.
constexpr Long kMaxEmptyChain = Long(1) << 20;

Int Max1(Int v) { return v < 1 ? 1 : v; }
// The level number can come from a stored byte, up to 255, and shifting by the width of Int or
// more is undefined, hence the early 1. A side of 5 gives 5, 2, 1, 1 for levels 0 to 3.
Int Shift1(Int v, Int mip) { return mip >= 31 ? 1 : Max1(v >> mip); }
Int Least(Int a, Int b) { return a < b ? a : b; }
Int Largest(Int a, Int b, Int c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

Bool IsETC(ImageType t) { return (t >= ETC2 && t <= ETC2_A8_SRGB) || t == ETC1; }

// Assembles the value byte by byte, so neither the alignment of p nor the byte order of the
// machine matters. A side stored with its top bit set turns negative when cast to Int and fails
// the lower bound in HeaderShapeValid.
UInt Get32(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16 | UInt(p[3]) << 24; }
void Put32(Byte *p, UInt v) {
  for (Int i = 0; i < 4; ++i) p[i] = Byte(v >> (8 * i));
}

// Logs and nothing more; emptying the image is left to the caller. It returns void, so the checks
// below join it to their answer with a comma operator.
void Refuse(const String &name, const Char *why) {
  String line(u"Image file");
  if (name.is()) line += String(u" \"") + name + u"\"";
  line += u": ";
  line += why;
  WriteLogLine(line);
}

// Moves past bytes without storing them and marks the File as failed when fewer were there.
// Callers pass differences that can be 0, which leave the File untouched.
void Skip(File &f, Long bytes) {
  if (bytes > 0 && f.getRaw(nullptr, bytes) < bytes) f.ok = false;
}

// The header's own rules, checked before anything exists: sides, type and mode in range, depth
// only for volumes.
Bool HeaderShapeValid(const ImageHeader &h, const String &name) {
  if (h.width < 1 || h.height < 1 || h.depth < 1 || h.width > kMaxSide || h.height > kMaxSide || h.depth > kMaxSide)
    return Refuse(name, u"size out of range"), false;
  // The type has to be known before ImageSize or the ImageTypes table is used with it.
  if (!ImageTypeValid(h.type)) return Refuse(name, u"unknown pixel type"), false;
  if (h.mode > IMAGE_SOFT_CUBE) return Refuse(name, u"unknown mode"), false;
  if (h.depth > 1 && h.mode != IMAGE_3D && h.mode != IMAGE_SOFT) return Refuse(name, u"depth of a flat image"), false;
  if (ImageModeIsCube(h.mode) && h.width != h.height) return Refuse(name, u"cube faces that are not square"), false;
  // With no stored levels StoredBytesFit has nothing to compare, so the chain's own size is
  // bounded here. For a 2D image of 4 bytes a pixel, 256x256 needs about 341 KiB and passes, while
  // 512x512 fills the 1 MiB with level 0 alone and is refused.
  if (h.mips == 0) {
    Int hw = ImageHwWidth(h.width, h.height, 0, h.type), hh = ImageHwHeight(h.width, h.height, 0, h.type);
    if (ImageSize(hw, hh, h.depth, h.type, h.mode, ImageTotalMips(h.width, h.height, h.depth, h.type)) > kMaxEmptyChain)
      return Refuse(name, u"empty image too large"), false;
  }
  return true;
}

// The stored levels must lie in what remains of the File.
Bool StoredBytesFit(Long bytes, const File &f, const String &name) {
  if (bytes > f.left()) return Refuse(name, u"pixel data past the end of the file"), false;
  return true;
}
Long StoredBytes(const ImageHeader &h) {
  Long bytes = 0;
  const Int faces = ImageModeIsCube(h.mode) ? 6 : 1;
  for (Int i = 0; i < h.mips; ++i) bytes += ImageMipFaceSize(h.width, h.height, h.depth, i, h.type) * faces;
  return bytes;
}

// Reads stored rows into a locked level: each stored row to the start of a memory row with the
// rest of that row zeroed; memory rows and slices beyond the stored ones are zeroed, stored ones
// beyond the memory's are skipped.
void ReadRows(File &f, Byte *data, Int memPitch, Int memRows, Long memSlicePitch, Int memSlices, Int filePitch,
              Int fileRows, Int fileSlices) {
  // Only the part both layouts share is copied. With a file pitch of 20, a memory pitch of 32, 5
  // stored rows and 8 memory rows, each stored row becomes 20 bytes and 12 zeros, and the last 3
  // rows, 96 bytes, are zeroed.
  const Int rows = Least(memRows, fileRows), n = Least(memPitch, filePitch);
  for (Int z = 0; z < memSlices; ++z) {
    Byte *slice = data + z * memSlicePitch;
    if (z >= fileSlices) {
      ZeroMem(slice, memSlicePitch);
      continue;
    }
    if (memPitch == filePitch) {
      f.getFast(slice, Long(rows) * n);
    } else {
      for (Int y = 0; y < rows; ++y) {
        Byte *row = slice + Long(y) * memPitch;
        f.getFast(row, n);
        Skip(f, filePitch - n);
        ZeroMem(row + n, memPitch - n);
      }
    }
    const Long used = Long(rows) * memPitch;
    if (memSlicePitch > used) ZeroMem(slice + used, memSlicePitch - used);
    // The File has to stand at the start of the next stored slice before the loop goes on, however
    // little the memory could hold.
    Skip(f, Long(fileRows - rows) * filePitch);
  }
  for (Int z = memSlices; z < fileSlices; ++z) Skip(f, Long(fileRows) * filePitch);
}

Int LockedSlices(const Image &image) { return Max1(image.lockSize.z); }

// Whether a stored level of (w, h, d) feeds a level of (iw, ih, id): it is less than twice as
// large on some side that is not 1, or it is a single texel.
Bool Usable(Int w, Int h, Int d, Int iw, Int ih, Int id) {
  // For a 256x256 image a stored 512x512 level is passed over, since 512 is not below 2 * 256, and
  // the 256x256 level is taken. A stored 300x300 level would be taken too.
  return (w > 1 && w < 2 * iw) || (h > 1 && h < 2 * ih) || (d > 1 && d < 2 * id) || (w == 1 && h == 1 && d == 1);
}

// The legacy codes: versions 0 to 2 (table A), 3 (B) and 4 (C).
constexpr ImageType kGfxA[] = {None,     B8G8R8A8_SRGB, B8G8R8A8_SRGB, R8G8B8_SRGB, None,    None,  None,
                               A8,       A8,            L8_SRGB,       I16,         None,    L8A8_SRGB, BC2_SRGB,
                               BC3_SRGB, I8,            I16,           I24,         I32,     F16,   F32,
                               F16_2,    F32_2,         F16_3,         F32_3,       F16_4,   F32_4};
constexpr ImageType kGfxB[] = {None,   B8G8R8A8_SRGB, R8G8B8A8_SRGB, R8G8B8_SRGB, R8G8,  R8,       A8,
                               L8_SRGB, L8A8_SRGB,    BC2_SRGB,      BC3_SRGB,    I8,    I16,      I24,
                               I32,    F16,           F32,           F16_2,       F32_2, F16_3,    F32_3,
                               F16_4,  F32_4,         PVRTC1_2_SRGB, PVRTC1_4_SRGB, ETC1};
// Code 9 is BC1_SRGB here, which shifts the codes after it by one against version 3: BC2_SRGB is 9
// in kGfxB and 10 in this table.
constexpr ImageType kGfxC[] = {None,          B8G8R8A8_SRGB, R8G8B8A8_SRGB, R8G8B8_SRGB,  R8G8,        R8,
                               A8,            L8_SRGB,       L8A8_SRGB,     BC1_SRGB,     BC2_SRGB,    BC3_SRGB,
                               I8,            I16,           I24,           I32,          F16,         F32,
                               F16_2,         F32_2,         F16_3,         F32_3,        F16_4,       F32_4,
                               PVRTC1_2_SRGB, PVRTC1_4_SRGB, ETC1,          ETC2_SRGB,    ETC2_A1_SRGB, ETC2_A8_SRGB,
                               BC7_SRGB,      R10G10B10A2};
template <Int N> ImageType FromTable(const ImageType (&table)[N], Int code) { return code >= 0 && code < N ? table[code] : ImageType(None); }

// The 15 bytes after the version in IMG and GFX versions 3 and 4.
ImageHeader ReadHeader15(File &f, Int typeVersion) {
  Byte b[15];
  // A short read is not reported here; loadData looks at f.ok before it uses any field.
  f.get(b, 15);
  ImageHeader h;
  h.width = Int(Get32(b));
  h.height = Int(Get32(b + 4));
  h.depth = Int(Get32(b + 8));
  // IMG files store the ImageType number itself, and loadBody passes 0 to get it untranslated.
  h.type = typeVersion == 3 ? FromTable(kGfxB, b[12]) : typeVersion == 4 ? FromTable(kGfxC, b[12]) : b[12];
  h.mode = b[13];
  h.mips = b[14];
  return h;
}

// Chooses the reader by the first four bytes. On an unknown or missing magic it empties the image
// itself; loadBody and loadOld do the same for their own failures, so a failed load does not leave
// earlier contents behind.
Bool LoadFile(Image &image, File &f, const String &name) {
  Byte magic[4];
  f.get(magic, 4);
  const UInt m = Get32(magic);
  if (m == kMagicIMG) return image.loadBody(f, name);
  if (m == kMagicGFX) return image.loadOld(f, name);
  Refuse(name, f.ok ? u"not an image" : u"shorter than a magic");
  image.del();
  return false;
}
}  // namespace

ImageType ImageTypeFromGfx(Int code) { return FromTable(kGfxA, code); }

// 4 bytes of magic, 1 of version and 15 of header come before the pixels. A 4x4 R8G8B8A8 image
// with 3 levels takes 20 + 64 + 16 + 4 = 104 bytes.
Long ImageFileBytes(const ImageHeader &header) { return 4 + 16 + StoredBytes(header); }

Bool Image::load(File &f) { return LoadFile(*this, f, String()); }

Bool Image::loadBody(File &f, const String &name) {
  UInt version = 0;
  f.getUInt(version);
  if (version != 0) {
    if (f.ok) Refuse(name, u"unknown version");
    del();
    return false;
  }
  const ImageHeader h = ReadHeader15(f, 0);
  if (!loadData(f, h, name)) {
    del();
    return false;
  }
  return true;
}

// Works in four stages: settle the wanted shape, create a software staging image, fill its levels
// from the file and, for device modes, upload it. It can return false with the image half built,
// so both callers call del() on failure.
Bool Image::loadData(File &f, const ImageHeader &H, const String &name) {
  if (!f.ok) return false;
  // What an empty image saves, no size, no type and no levels, loads as an empty image.
  if (H.width == 0 && H.height == 0 && H.depth == 0 && H.type == None && H.mips == 0) {
    del();
    return true;
  }
  if (!HeaderShapeValid(H, name) || !StoredBytesFit(StoredBytes(H), f, name)) return false;
  // H keeps describing the bytes in the file while W becomes the shape to build; reading or
  // skipping by W would lose the position in the file.
  ImageHeader W = H;
  Int halvings = ImageLoadHook ? ImageLoadHook(W, name) : 0;
  if (ImageLoadHook && !HeaderShapeValid(W, name)) return false;
  // A full chain stays a full chain when halved.
  for (;;) {
    const Bool limited = ImageModeIsHw(W.mode) && ImageLoadSizeLimit > 0 &&
                         Largest(W.width, W.height, W.depth) > ImageLoadSizeLimit;
    // The hook's halvings are spent first and count towards the limit. For a 4096x1024 device
    // image, a limit of 1024 and an answer of 1, the first pass gives 2048x512, the second, forced
    // by the limit, 1024x256, and the third stops.
    if (halvings > 0) --halvings;
    else if (!limited) break;
    if (W.width == 1 && W.height == 1 && W.depth == 1 && W.mips <= 1) break;  // nothing left to halve
    W.width = Max1(W.width >> 1);
    W.height = Max1(W.height >> 1);
    W.depth = Max1(W.depth >> 1);
    if (W.mips > 0) W.mips = Max1(W.mips - 1);
  }

  const Bool cubeFile = ImageModeIsCube(H.mode);
  if (!createTry(W.width, W.height, W.depth, W.type, ImageModeIsCube(W.mode) ? IMAGE_SOFT_CUBE : IMAGE_SOFT, W.mips,
                 true))
    return false;
  // hwType is compared, not the type asked for, because the bytes go unconverted into whatever the
  // memory really holds.
  const Bool direct = hwType == H.type && cube() == cubeFile;
  const Int faceCount = cubeFile ? 6 : 1;
  // dest is the next level of the staging image to fill. It runs apart from i, the stored level,
  // because skipped levels advance only i.
  Int dest = 0;
  for (Int i = 0; i < H.mips; ++i) {
    const Int wi = Shift1(H.width, i), hi = Shift1(H.height, i), di = Shift1(H.depth, i);
    const Bool usable = Usable(wi, hi, di, size.x, size.y, size.z);
    // The last stored level is used even when it is too large, otherwise nothing might fill the
    // image: a file with only a 1024x1024 level is resampled to a wanted 256x256. Levels left over
    // once the image is full are still skipped, so an open File ends up after the pixel data.
    if (dest >= mips || (!usable && i != H.mips - 1)) {
      Skip(f, ImageMipFaceSize(H.width, H.height, H.depth, i, H.type) * faceCount);
      continue;
    }
    const Int tw = Shift1(size.x, dest), th = Shift1(size.y, dest), td = Shift1(size.z, dest);
    const Bool sameSize = tw == wi && th == hi && td == di;
    const Int filePitch = ImagePitch(H.width, H.height, i, H.type), fileRows = ImageRows(H.width, H.height, i, H.type);
    if (direct && sameSize) {
      if (Shift1(hwSize.x, dest) == tw && Shift1(hwSize.y, dest) == th && Shift1(hwSize.z, dest) == td) {
        // The stored levels from here on are laid out as the staging memory: one read.
        const Int count = Least(H.mips - i, mips - dest);
        f.getFast(softData(dest, 0), ImageSize(wi, hi, di, H.type, H.mode, count));
        // The loop's own ++i adds the last step.
        i += count - 1;
        dest += count;
      } else {
        const Int memPitch = Int(levelPitch(dest)), memRows = ImageRows(hwSize.x, hwSize.y, dest, hwType);
        const Long memSlice = Long(memPitch) * memRows;
        for (Int face = 0; face < faceCount; ++face)
          ReadRows(f, softData(dest, face), memPitch, memRows, memSlice, Shift1(hwSize.z, dest), filePitch, fileRows,
                   di);
        ++dest;
      }
      continue;
    }

    // Converted or resampled into the level (and, at the top, the levels it still feeds).
    Image temp;
    // Direct levels of equal size were handled above, so this is true only when one of file and
    // staging image is a cube and the other is not.
    const Bool intoStaging = hwType == H.type && sameSize;
    Int count = 1;
    if (!intoStaging) {
      if (!temp.create(wi, hi, di, H.type, IMAGE_SOFT, 1)) return false;
      // A stored level smaller than the top one may have to serve several levels. A 64x64 level
      // for a 256x256 image feeds 256, 128 and 64, but not 32, as 64 is not below 2 * 32. So count
      // is 3 and the next stored level goes to level 3.
      if (dest == 0)
        for (Int k = 1; k < mips; ++k, ++count)
          if (!Usable(wi, hi, di, Shift1(size.x, k), Shift1(size.y, k), Shift1(size.z, k))) break;
    }
    Image &target = intoStaging ? *this : temp;
    for (Int face = 0; face < faceCount; ++face) {
      if (!target.lock(LOCK_WRITE, intoStaging ? dest : 0, intoStaging ? face : 0)) return false;
      const Int rows = ImageRows(target.hwSize.x, target.hwSize.y, target.lockMip, target.hwType);
      ReadRows(f, target.data, Int(target.pitch), rows, target.slicePitch, LockedSlices(target), filePitch, fileRows,
               di);
      target.unlock();
      if (!intoStaging)
        for (Int k = count - 1; k >= 0; --k)
          if (!injectMip(temp, dest + k, face, FILTER_DEFAULT, 0)) return false;
    }
    dest += count;
  }
  // Levels the file did not provide are made from the last one filled.
  if (dest > 0) updateMipMaps(FILTER_DEFAULT, 0, dest - 1);
  else clear();
  // The reads above are not checked one by one; a short one shows up here.
  if (!f.ok) return false;
  if (ImageModeIsSoft(W.mode)) return true;

  // The staging image becomes the initial data of the device image, in one upload.
  Image staged;
  swap(staged);
  if (!create(staged.size.x, staged.size.y, staged.size.z, staged.type, W.mode, staged.mips, staged.samples, &staged)) {
    const ImageType fallback = ImageTypeFallback(staged.type);
    if (fallback == None) return false;
    const VecI visible = staged.size;
    const ImageType asked = staged.type;
    // When creation fails, the pixels are converted to the fallback type and tried once more. The
    // size is set to the hardware size first so that the conversion takes the padding along; the
    // last setSize brings back the visible size and the type asked for.
    staged.setSize(staged.hwSize.x, staged.hwSize.y, staged.hwSize.z, staged.type);
    if (!staged.copy(staged, -1, -1, -1, fallback, -1, -1, FILTER_DEFAULT, COPY_CONVERT_GAMMA)) return false;
    if (!create(staged.size.x, staged.size.y, staged.size.z, staged.type, W.mode, staged.mips, staged.samples, &staged))
      return false;
    setSize(visible.x, visible.y, visible.z, asked);
  }
  return f.ok;
}

// Versions 3 and 4 differ from IMG in their type codes and go through loadData. Versions 0 to 2
// are read here straight into an image of the stored mode, with no size limit and no staging
// image.
Bool Image::loadOld(File &f, const String &name) {
  UInt version = 0;
  f.getUInt(version);
  if (version > 4 || !f.ok) {
    if (f.ok) Refuse(name, u"unknown version");
    del();
    return false;
  }
  if (version >= 3) {
    const ImageHeader h = ReadHeader15(f, Int(version));
    if (!loadData(f, h, name)) {
      del();
      return false;
    }
    return true;
  }

  ImageHeader h;
  Byte b[19];
  Int code;
  // Version 0 has no depth. Its 13 bytes hold the width at 1, the height at 5, the type code at
  // 10, the level count at 11 and the mode at 12.
  if (version == 0) {
    f.get(b, 13);
    h.width = Int(Get32(b + 1));
    h.height = Int(Get32(b + 5));
    h.depth = 1;
    code = b[10];
    h.mips = b[11];
    // The number of IMAGE_3D stands for a software image in this version.
    h.mode = b[12] == IMAGE_3D ? ImageMode(IMAGE_SOFT) : ImageMode(b[12]);
  } else {
    f.get(b, 17);
    h.width = Int(Get32(b + 1));
    h.height = Int(Get32(b + 5));
    h.depth = Int(Get32(b + 9));
    code = b[14];
    h.mode = b[15];
    h.mips = b[16];
    // A cube may carry its face count as depth; left at 6, HeaderShapeValid would refuse it as a
    // flat image with depth.
    if (h.mode == IMAGE_CUBE && h.depth == 6) h.depth = 1;
  }
  h.type = ImageTypeFromGfx(code);
  if (code == 6) Skip(f, 1024);
  if (!f.ok || !HeaderShapeValid(h, name)) {
    del();
    return false;
  }
  const Int faceCount = h.mode == IMAGE_CUBE ? 6 : 1;
  const ImageTypeInfo &info = ImageTypes[h.type];
  // Stored row bytes and rows of a level, by the rules of the version that wrote it.
  auto rowBytes = [&](Int m) {
    const Int w = Shift1(h.width, m);
    if (version == 2) return ImagePitch(h.width, h.height, m, h.type);
    // A compressed row covers four texel rows and is never below 16 texels. For BC3, at 8 bits a
    // pixel, a width of 8 gives 32 bytes and a width of 2 is held at 16.
    return info.compressed ? (4 * w > 16 ? 4 * w : 16) * info.bitPP / 8 : w * info.bitPP / 8;
  };
  auto rowCount = [&](Int m) {
    if (version == 2) return ImageRows(h.width, h.height, m, h.type);
    const Int lh = Shift1(h.height, m);
    return info.compressed ? (lh + 3) / 4 : lh;
  };
  Long stored = 0;
  for (Int m = 0; m < h.mips; ++m) stored += Long(rowBytes(m)) * rowCount(m) * Shift1(h.depth, m) * faceCount;
  if (!StoredBytesFit(stored, f, name) || !createTry(h.width, h.height, h.depth, h.type, h.mode, h.mips, true)) {
    del();
    return false;
  }
  if (h.mips == 0) clear();

  for (Int m = 0; m < h.mips; ++m)
    for (Int face = 0; face < faceCount; ++face) {
      Image temp;
      // The image may hold another type than the file; each face then goes through temp, and
      // injectMip brings it into the level.
      const Bool intoImage = hwType == h.type;
      if (!intoImage && !temp.create(Shift1(h.width, m), Shift1(h.height, m), Shift1(h.depth, m), h.type, IMAGE_SOFT, 1)) {
        del();
        return false;
      }
      Image &target = intoImage ? *this : temp;
      if (!target.lock(LOCK_WRITE, intoImage ? m : 0, intoImage ? face : 0)) {
        del();
        return false;
      }
      const Int rows = ImageRows(target.hwSize.x, target.hwSize.y, target.lockMip, target.hwType);
      ReadRows(f, target.data, Int(target.pitch), rows, target.slicePitch, LockedSlices(target), rowBytes(m),
               rowCount(m), Shift1(h.depth, m));
      if (h.mode == IMAGE_SOFT && (h.type == R8G8B8 || h.type == R8G8B8_SRGB)) {
        // These stored blue first.
        Long pixels = Long(target.lockSize.x) * target.lockSize.y * LockedSlices(target);
        const Long room = target.slicePitch * LockedSlices(target) / 3;
        if (pixels > room) pixels = room;
        for (Byte *p = target.data, *end = p + pixels * 3; p < end; p += 3) {
          const Byte t = p[0];
          p[0] = p[2];
          p[2] = t;
        }
      }
      target.unlock();
      if (!intoImage && !injectMip(temp, m, face, FILTER_DEFAULT, 0)) {
        del();
        return false;
      }
    }
  if (!f.ok) {
    del();
    return false;
  }
  return true;
}

Bool Image::save(File &f) {
  const Byte magic[4] = {'I', 'M', 'G', 0};
  f.put(magic, 4);
  return saveData(f);
}

Bool Image::saveData(File &f) {
  if (mode >= IMAGE_RT) return false;
  // Types without an encoder are written as what they are stored in.
  ImageType t = type;
  if ((type >= BC6 && type <= BC7_SRGB && !ImageEncoderBC67) || (IsETC(type) && !ImageEncoderETC) ||
      (ImageTypePVRTC(type) && !ImageEncoderPVRTC))
    t = hwType;
  Byte head[16];
  // The 15 bytes from head[1] on are the ones ReadHeader15 takes apart, so the two have to change
  // together.
  head[0] = 0;  // version
  Put32(head + 1, UInt(size.x));
  Put32(head + 5, UInt(size.y));
  Put32(head + 9, UInt(size.z));
  head[13] = t;
  head[14] = mode;
  head[15] = mips;
  f.put(head, 16);

  const Int faceCount = faces();
  if (soft() && hwType == t) {
    // Without padding the software memory already has the file's layout, which is also what the
    // single read in loadData relies on.
    if (size == hwSize) {
      f.put(memory, memUsage());
      return f.ok;
    }
    for (Int m = 0; m < mips; ++m) {
      const Int rows = ImageRows(size.x, size.y, m, t), pitch = ImagePitch(size.x, size.y, m, t);
      const Int memPitch = Int(levelPitch(m));
      const Long memSlice = Long(memPitch) * ImageRows(hwSize.x, hwSize.y, m, hwType);
      // The reader computes the row length from the size alone, so a file row must have exactly
      // pitch bytes: padding is cut off and a shorter memory row is filled up.
      const Int n = Least(pitch, memPitch);
      for (Int face = 0; face < faceCount; ++face) {
        const Byte *level = softData(m, face);
        for (Int z = 0; z < Shift1(size.z, m); ++z)
          for (Int y = 0; y < rows; ++y) {
            f.put(level + z * memSlice + Long(y) * memPitch, n);
            if (pitch > n) f.put(nullptr, pitch - n);
          }
      }
    }
    return f.ok;
  }

  for (Int m = 0; m < mips; ++m)
    for (Int face = 0; face < faceCount; ++face) {
      Image temp;
      Image *src = this;
      if (hwType != t) {
        // extractMip leaves one face of one level in temp, which is therefore locked at level 0
        // and face 0, while the image's own memory is locked at m and face.
        if (!extractMip(temp, t, m, face)) return false;
        src = &temp;
      }
      const Bool own = src == this;
      if (!src->lock(LOCK_READ, own ? m : 0, own ? face : 0)) return false;
      const Int fileRows = ImageRows(size.x, size.y, m, t), filePitch = ImagePitch(size.x, size.y, m, t);
      const Int rows = Least(ImageRows(src->hwSize.x, src->hwSize.y, src->lockMip, src->hwType), fileRows);
      const Int srcPitch = Int(src->pitch);
      for (Int z = 0; z < Shift1(size.z, m); ++z) {
        // Slices the locked memory lacks are still written, as filler, so that the length matches
        // what StoredBytes expects.
        if (z >= LockedSlices(*src)) {
          f.put(nullptr, Long(fileRows) * filePitch);
          continue;
        }
        const Byte *slice = src->data + z * Long(src->slicePitch);
        if (srcPitch == filePitch) {
          f.put(slice, Long(rows) * filePitch);
        } else {
          const Int n = Least(srcPitch, filePitch);
          for (Int y = 0; y < rows; ++y) {
            f.put(slice + Long(y) * srcPitch, n);
            if (filePitch > n) f.put(nullptr, filePitch - n);
          }
        }
        f.put(nullptr, Long(fileRows - rows) * filePitch);
      }
      src->unlock();
    }
  return f.ok;
}

void ImageFilesInstall() {
  // The path doubles as the name in log lines and the one given to the hook.
  ImageFileReader = [](Image &image, const String &path) -> Bool {
    File f;
    if (!f.read(path)) {
      image.del();
      return false;
    }
    return LoadFile(image, f, path);
  };
}
}  // namespace Ko
