// The entry point of every change of an image's size, type, mode or mip chain, with the roads it
// takes (relabelling, level moves, block decoding, resampling, encoding, cube strips) and the
// mip-map generator; and the level utilities those roads are built from.
#include <utility>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_bc.h"
#include "engine/graphics/image_pixel.h"

namespace Ko {
namespace {
Int Max1(Int v) { return v < 1 ? 1 : v; }
// A side never drops below 1: 5 at level 3 would be 0 and gives 1. Large levels are answered
// without shifting, since a shift by the full width of an Int is undefined.
Int Shift1(Int v, Int mip) { return mip >= 31 ? 1 : Max1(v >> mip); }
Int Least(Int a, Int b) { return a < b ? a : b; }

// Slot n of a six-face strip holds this face (+X 0, -X 1, +Y 2, -Y 3, +Z 4, -Z 5).
constexpr Int StripFace[6] = {1, 4, 0, 5, 3, 2};

// Depends on the order of the ImageType values; ETC1 lies outside the run and is tested by itself.
// A block type added elsewhere in the enum would be missed.
Bool IsBlockType(ImageType t) { return (t >= BC1 && t <= PVRTC1_4_SRGB) || t == ETC1; }
Bool IsETC(ImageType t) { return (t >= ETC2 && t <= ETC2_A8_SRGB) || t == ETC1; }

void Unsupported(const Char *what, ImageType type) {
  WriteLogLine(String(what) + u" " + ImageTypeName(type) + u": unsupported");
}

// Copies the locked levels' bytes: whole slices when the rows match, else row by row.
void CopyLockedBytes(const Image &src, Image &dst, Int rows, Int slices) {
  // Both images must already be locked. For block types `rows` counts rows of blocks, not of
  // texels.
  for (Int z = 0; z < slices; ++z) {
    const Byte *s = src.data + Long(z) * src.slicePitch;
    Byte *d = dst.data + Long(z) * dst.slicePitch;
    if (src.pitch == dst.pitch) {
      // The smaller slice size bounds the copy, so neither buffer is overrun when one image has
      // more rows than the other.
      CopyMem(d, s, Long(Least(Int(src.slicePitch), Int(dst.slicePitch))));
    } else {
      // Row lengths can differ through padding, so each row starts at its own image's pitch and
      // only the shared length is copied.
      Int n = Least(Int(src.pitch), Int(dst.pitch));
      for (Int y = 0; y < rows; ++y) CopyMem(d + Long(y) * dst.pitch, s + Long(y) * src.pitch, n);
    }
  }
}

// Only volumes and soft images, which may be volumes, have a lock reaching over several slices;
// for the other modes the copy handles one slice, and cubes go face by face.
Int LockedSlices(const Image &image) { return image.mode == IMAGE_3D || image.mode == IMAGE_SOFT ? image.lockSize.z : 1; }
}  // namespace

void Image::swap(Image &o) {
  // Exchanges every property together with the memory and texture members, so no pixels are
  // copied. The functions here build a result in a local image and swap it in last; a member left
  // out of this list would stay with the wrong image.
  std::swap(type, o.type);
  std::swap(hwType, o.hwType);
  std::swap(mode, o.mode);
  std::swap(lockMode, o.lockMode);
  std::swap(lockFace, o.lockFace);
  std::swap(mips, o.mips);
  std::swap(samples, o.samples);
  std::swap(lockMip, o.lockMip);
  std::swap(bytePP, o.bytePP);
  std::swap(partial, o.partial);
  std::swap(lockCount, o.lockCount);
  std::swap(pitch, o.pitch);
  std::swap(slicePitch, o.slicePitch);
  std::swap(size, o.size);
  std::swap(hwSize, o.hwSize);
  std::swap(lockSize, o.lockSize);
  std::swap(partFraction, o.partFraction);
  std::swap(data, o.data);
  std::swap(memory, o.memory);
  std::swap(texture, o.texture);
  std::swap(view, o.view);
}

// The entry point ---------------------------------------------------------------------------------
Bool Image::copy(Image &dest, Int w, Int h, Int d, Int typeWanted, Int modeWanted, Int mipsWanted,
                 ImageFilter filter, ImageCopyFlags flags) {
  // An empty source gives an empty destination, and that counts as success.
  if (type == None) {
    dest.del();
    return true;
  }
  // Values below 1 for the type and below 0 for the mode mean keep the source's. Bad requests are
  // turned down before dest is touched.
  if (typeWanted < 1) typeWanted = type;
  if (modeWanted < 0) modeWanted = mode;
  if (!ImageTypeValid(typeWanted) || modeWanted >= IMAGE_MODE_NUM) return false;
  ImageType t = ImageType(typeWanted);
  ImageMode m = ImageMode(modeWanted);
  Bool fallBack = !(flags & COPY_NO_FALLBACK);

  // Cubes and strips.
  Image strip, decoded, resampled, built;
  // q is the image read from at each stage. It moves on to the strip, the decoded or the resampled
  // image, and those locals have to live until the end of the function.
  Image *q = this;
  // A cube going to a flat mode is first laid out as a strip, so sizes left open below take the
  // strip's six-by-one shape and not that of a face.
  if (cube() && !ImageModeIsCube(m)) {
    if (!cubeToStrip(strip, -1)) return false;
    q = &strip;
  } else if (!cube() && ImageModeIsCube(m)) {
    // Faces are square, so one side is enough: the width if given, else the height.
    return stripToCube(dest, -1, w > 0 ? w : h, t, m, mipsWanted, filter, fallBack);
  }

  if (w < 1) w = q->size.x;
  if (h < 1) h = q->size.y;
  if (d < 1) d = q->size.z;
  Bool sizeKept = w == q->size.x && h == q->size.y && d == q->size.z;
  // An unset level count follows the source. At a new size a partial chain keeps its count, while
  // a full one asks for 0, a full chain for the new size; a single level stays single unless the
  // source is filled in further by request.
  if (mipsWanted < 0) {
    if (sizeKept) {
      mipsWanted = q->mips;
    } else {
      Int full = ImageTotalMips(q->size.x, q->size.y, q->size.z, q->type);
      mipsWanted = q->mips < full ? q->mips : q->mips == 1 ? 1 : 0;
    }
  }
  // Zero and counts beyond what the size allows both end up as the full chain.
  Int levels = ImageTotalMips(w, h, d, t);
  if (mipsWanted > 0 && mipsWanted < levels) levels = mipsWanted;

  // In place.
  if (&dest == this && w == size.x && h == size.y && d == size.z && m == mode && levels == mips) {
    // Size, mode and levels already agree here, so only the type can differ. A soft image whose
    // stored types match, or differ only in sRGB while gamma is ignored, is relabelled without
    // touching a byte.
    if (t == type) return true;
    if (soft()) {
      ImageType a = hwType, b = t;
      if (ImageIgnoreGamma(flags, hwType, t)) {
        a = ImageTypeExcludeSRGB(a);
        b = ImageTypeExcludeSRGB(b);
      }
      if (a == b) {
        type = hwType = t;
        return true;
      }
    }
  }

  // The result is built beside the source when it would replace it.
  Image *p = &dest == q ? &built : &dest;
  if (!p->createTry(w, h, d, t, m, levels, fallBack)) return false;
  // Uses the stored type that creation settled on, which need not be the type asked for.
  Bool g = ImageIgnoreGamma(flags, q->hwType, p->hwType);
  Bool same = p->size == q->size;
  Int kept = 0;
  // A smaller result may already exist as a level of the source: going from 256 to 64, level 2 can
  // be copied as it is. Other filters, and COPY_KEEP_EDGES, skip this and resample from the top
  // level.
  if (same || ((filter == FILTER_CATMULL_ROM || filter == FILTER_DEFAULT) && !(flags & COPY_KEEP_EDGES)))
    kept = q->copyMips(*p, g);

  // kept counts the levels already filled in p; zero means that the pixels still have to be
  // converted.
  if (kept <= 0) {
    if (ImageTypeCompressed(q->hwType)) {
      // Decoding straight into the result saves an intermediate image, but only works at equal
      // size with no gamma change to make. Otherwise the decoded image becomes the source for the
      // steps below.
      if (same && g && !ImageTypeCompressed(p->hwType)) {
        if (!q->decompress(*p)) return false;
        kept = q->mips;
      } else {
        if (!q->decompress(decoded)) return false;
        q = &decoded;
      }
    }
  }
  if (kept <= 0 && ImageTypeCompressed(p->hwType)) {
    // The encoders are given a source of the result's size, so any resizing is done first, in an
    // uncompressed soft image of one level. Cubes stay cubes to keep their six faces.
    if (!same) {
      ImageMode wm = q->cube() && p->cube() ? IMAGE_SOFT_CUBE : IMAGE_SOFT;
      if (!resampled.createTry(p->size.x, p->size.y, p->size.z, q->hwType, wm, 1, true) ||
          !q->copyCore(resampled, filter, flags, 0x7FFFFFFF, 1))
        return false;
      q = &resampled;
    }
    ImageType pt = p->hwType;
    Bool encoded;
    // Apart from BC1 to BC5, encoding goes through function pointers that may be null; null counts
    // as a failed encoding, and the type is logged.
    if (pt >= BC1 && pt <= BC5) encoded = q->compressBC(*p, (flags & 0x40) != 0);
    else if (pt >= BC6 && pt <= BC7_SRGB) encoded = ImageEncoderBC67 && ImageEncoderBC67(*q, *p);
    else if (IsETC(pt)) encoded = ImageEncoderETC && ImageEncoderETC(*q, *p, -1, !(flags & 0x40));
    else encoded = ImageEncoderPVRTC && ImageEncoderPVRTC(*q, *p, -1);
    if (!encoded) {
      if (!(pt >= BC1 && pt <= BC5)) Unsupported(u"Encoding into", pt);
      return false;
    }
    // The remaining levels are made from the uncompressed q, not from p, so they do not inherit
    // the losses of the blocks just encoded.
    p->buildMips(*q, q->mips - 1, FILTER_DEFAULT, flags, q->mips - 1);
  } else {
    if (kept <= 0) {
      // At equal size each source level is converted; at a new size only the top one is resampled,
      // and the rest are built from the result.
      Int n = same ? q->mips : 1;
      if (!q->copyCore(*p, filter, flags, n, 1)) return false;
      kept = Least(n, p->mips);
    }
    p->buildMips(*p, kept - 1, FILTER_DEFAULT, flags, kept - 1);
  }
  // Reached only on success, so a conversion built aside leaves the source as it was when a step
  // fails.
  if (p == &built) dest.swap(built);
  return true;
}

Int Image::copyMips(Image &dest, Bool ignoreGamma) {
  // Bytes are moved unconverted, so both images must store their pixels alike. The result is the
  // number of levels copied, and 0 sends copy to its other roads.
  if (!sameStorage(dest, ignoreGamma)) return 0;
  if (hwSize.x < dest.hwSize.x || hwSize.y < dest.hwSize.y || hwSize.z < dest.hwSize.z) return 0;
  // Depth halves from level to level only in volumes; for the others it has to match as it stands.
  Bool volume = mode == IMAGE_3D || (mode == IMAGE_SOFT && hwSize.z > 1);
  Int first = -1;
  // Looks for the source level with the destination's top size. A 256 source and a 64 destination
  // meet at level 2, and the levels after it follow in step.
  for (Int i = 0; i < mips; ++i)
    if (Shift1(hwSize.x, i) == dest.hwSize.x && Shift1(hwSize.y, i) == dest.hwSize.y &&
        (volume ? Shift1(hwSize.z, i) : hwSize.z) == dest.hwSize.z) {
      first = i;
      break;
    }
  if (first < 0) return 0;
  Int n = Least(mips - first, dest.mips);
  for (Int k = 0; k < n; ++k)
    for (Int f = 0; f < dest.faces(); ++f) {
      // A source with fewer faces repeats its last one. If either lock fails the result is 0, even
      // after some levels were copied, and the caller then writes them all again.
      if (!lock(LOCK_READ, first + k, Least(f, faces() - 1))) return 0;
      if (!dest.lock(LOCK_WRITE, k, f)) {
        unlock();
        return 0;
      }
      // The stored sizes may be padded differently, so the smaller row count is the one both
      // levels have.
      Int rows = Least(ImageRows(hwSize.x, hwSize.y, first + k, hwType), ImageRows(dest.hwSize.x, dest.hwSize.y, k, dest.hwType));
      CopyLockedBytes(*this, dest, rows, Least(LockedSlices(*this), LockedSlices(dest)));
      dest.unlock();
      unlock();
    }
  return n;
}

Bool Image::decompress(Image &dest) {
  ImageType st = hwType;
  if (!IsBlockType(st)) return false;
  // PVRTC texels blend data from neighbouring blocks, so the block-by-block loop below cannot
  // decode them.
  if (ImageTypePVRTC(st)) return decompressPVRTC(dest);
  Bool half = st == BC6;
  const ImageBlockDecoder &decoder = ImageBlockDecoders[st];
  // An empty destination is created here: half floats for BC6, which has a range beyond 0 to 1,
  // and 8-bit colour for the rest, keeping sRGB. One that already exists keeps its own type, but
  // its size must match.
  if (dest.type == None) {
    ImageType t = half ? F16_3 : ImageTypeIsSRGB(st) ? R8G8B8A8_SRGB : R8G8B8A8;
    if (!dest.createTry(size.x, size.y, size.z, t, cube() ? IMAGE_SOFT_CUBE : IMAGE_SOFT, mips, true)) return false;
  }
  if (!(dest.size == size)) return false;
  // The row decoders write texels straight into the destination, so they are used only when its
  // layout is exactly what they produce.
  Bool fast = half ? dest.hwType == F16_3 && dest.type == F16_3
                   : dest.hwType == dest.type && (dest.hwType == R8G8B8A8 || dest.hwType == R8G8B8A8_SRGB);
  Int blockBytes = ImageBlockBytes(st);
  Int levels = Least(mips, dest.mips);
  for (Int level = levels - 1; level >= 0; --level)
    for (Int face = dest.faces() - 1; face >= 0; --face) {
      if (!lock(LOCK_READ, level, Least(face, faces() - 1))) return false;
      if (!dest.lock(LOCK_WRITE, level, face)) {
        unlock();
        return false;
      }
      Int lw = dest.lockSize.x, lh = dest.lockSize.y;
      // Rounds up, since a partly covered block is stored whole: a level 6 texels wide has 2
      // blocks in a row.
      Int bw = (lockSize.x + 3) / 4, bh = (lockSize.y + 3) / 4;
      Int slices = Least(LockedSlices(*this), LockedSlices(dest));
      for (Int z = 0; z < slices; ++z)
        for (Int by = 0; by < bh; ++by)
          for (Int bx = 0; bx < bw; ++bx) {
            const Byte *block = data + Long(z) * slicePitch + Long(by) * pitch + Long(bx) * blockBytes;
            Int x0 = bx * 4, y0 = by * 4;
            Byte *at = dest.data + Long(z) * dest.slicePitch + Long(y0) * dest.pitch + Long(x0) * dest.bytePP;
            // Only blocks that lie wholly inside may take the short way. At width 6 the second
            // block starts at 4 and would write two texels past the row.
            if (fast && x0 + 4 <= lw && y0 + 4 <= lh) {
              if (half) ImageBlockDecoderBC6.rows(block, at, Int(dest.pitch));
              else decoder.rows(block, at, Int(dest.pitch));
              continue;
            }
            Color colors[16];
            VecH halves[16];
            if (half) ImageBlockDecoderBC6.texels(block, halves);
            else decoder.colors(block, colors);
            // Edge blocks are decoded to a local array and cut off at the level's border;
            // destinations of other types pass here too and are converted texel by texel.
            for (Int y = 0; y < 4 && y0 + y < lh; ++y)
              for (Int x = 0; x < 4 && x0 + x < lw; ++x) {
                Byte *px = dest.data + Long(z) * dest.slicePitch + Long(y0 + y) * dest.pitch + Long(x0 + x) * dest.bytePP;
                if (half) {
                  Vec v = halves[y * 4 + x];
                  // BC6 carries no alpha, so it is written as 1.
                  ImageWriteColorF(px, dest.type, dest.hwType, Vec4(v.x, v.y, v.z, 1));
                } else {
                  ImageWriteColor(px, dest.type, dest.hwType, colors[y * 4 + x]);
                }
              }
          }
      dest.unlock();
      unlock();
    }
  return true;
}

Bool Image::cubeToStrip(Image &dest, Int typeWanted) {
  if (!cube()) return false;
  ImageType t = hwType;
  // Texels cannot be placed one by one in compressed data, so the strip takes the wanted type if
  // that is uncompressed, else the uncompressed relative of the cube's.
  if (ImageTypeCompressed(t))
    t = ImageTypeValid(typeWanted) && !ImageTypeCompressed(ImageType(typeWanted)) ? ImageType(typeWanted)
                                                                                     : ImageTypeUncompressed(t);
  Int h = size.y;
  Image strip;
  if (!strip.createTry(6 * h, h, 1, t, IMAGE_SOFT, 1, true) || !strip.lock(LOCK_WRITE)) return false;
  Bool ok = true;
  for (Int n = 5; n >= 0 && ok; --n) {
    Image face;
    // The faces are copied as raw bytes, so a face that came out with another stored type than the
    // strip has to stop the work.
    ok = extractMip(face, strip.hwType, 0, StripFace[n]) && face.hwType == strip.hwType && face.lockRead();
    if (!ok) break;
    // Slot n starts n * h texels into the row, so a face may not write more than h texels without
    // running into the next slot.
    Int bytes = Least(h, face.lockSize.x) * Int(strip.bytePP);
    for (Int y = 0; y < h && y < face.lockSize.y; ++y)
      CopyMem(strip.data + Long(y) * strip.pitch + Long(n) * h * strip.bytePP, face.data + Long(y) * face.pitch, bytes);
    face.unlock();
  }
  strip.unlock();
  if (!ok) return false;
  strip.type = t;
  // Done last, so a failure leaves dest alone and dest may be the cube itself.
  dest.swap(strip);
  return true;
}

Bool Image::stripToCube(Image &dest, Int layout, Int side, Int typeWanted, Int modeWanted, Int mipsWanted,
                        ImageFilter filter, Bool fallBack) {
  if (cube() || type == None) return false;
  // A picture more than about 3.67 times as wide as high is taken as six faces in a row: 1536 by
  // 256 gives 6 and layout 2. Anything squarer gives layout 0, where the whole picture goes on
  // each face.
  if (layout < 0) layout = Flt(size.x) / size.y > 3.6666667f ? 2 : 0;
  if (side <= 0) side = layout == 1 ? size.x / 4 : size.y;
  if (modeWanted < 0 || !ImageModeIsCube(ImageMode(modeWanted))) modeWanted = soft() ? IMAGE_SOFT_CUBE : IMAGE_CUBE;
  // A source with one level gives a cube with one level; otherwise 0 asks for the full chain.
  if (mipsWanted < 0) mipsWanted = mips == 1 ? 1 : 0;
  if (typeWanted < 1) typeWanted = type;
  if (!ImageTypeValid(typeWanted)) return false;
  Image result;
  if (!result.createTry(side, side, 1, ImageType(typeWanted), ImageMode(modeWanted), mipsWanted, fallBack)) return false;
  if (layout != 0) {
    Image plain;
    Image *src = this;
    // Decoded once here, because crop would otherwise decode the whole picture again for each of
    // the six faces.
    if (ImageTypeCompressed(hwType)) {
      if (!copy(plain, -1, -1, -1, ImageTypeUncompressed(type), IMAGE_SOFT, 1, FILTER_DEFAULT, 0)) return false;
      src = &plain;
    }
    Int w = src->size.x, h = src->size.y;
    for (Int n = 5; n >= 0; --n) {
      Image part;
      // Multiplying before dividing keeps the slots spread over the full width: with w = 100 the
      // last starts at 83, not at 80. injectMip resizes each part to the cube's side.
      if (!src->crop(part, n * w / 6, 0, w / 6, h) || !result.injectMip(part, 0, StripFace[n], filter, 0)) return false;
    }
  } else {
    for (Int face = 5; face >= 0; --face)
      if (!result.injectMip(*this, 0, face, filter, 0)) return false;
  }
  // Only level 0 has been filled so far; the others are shrunk from it.
  result.buildMips(result, 0, FILTER_DEFAULT, 0, 0);
  dest.swap(result);
  return true;
}

Image &Image::updateMipMaps(ImageFilter filter, ImageCopyFlags flags, Int level) {
  // The given level serves as both the source and the last one kept, so it and those above it stay
  // and the smaller ones are made anew.
  buildMips(*this, level, filter, flags, level);
  return *this;
}

Bool Image::buildMips(Image &source, Int sourceLevel, ImageFilter filter, ImageCopyFlags flags, Int lastKept) {
  Int first = lastKept + 1;
  if (lastKept < 0) {
    first = 1;
    sourceLevel -= lastKept;
  }
  // No levels left to make is a success, also when the caller's count of kept levels is larger
  // than the chain.
  if (first >= mips) return true;
  if (sourceLevel < 0 || sourceLevel >= source.mips) return false;
  // Shrinking is done uncompressed, and injectMip encodes each finished level. Shrinking through
  // the compressed type would add its losses again at each step.
  ImageType working = ImageTypeCompressed(type) ? ImageTypeUncompressed(type) : type;
  Bool ok = true;
  for (Int f = faces() - 1; f >= 0; --f) {
    Image work;
    if (!source.extractMip(work, working, sourceLevel, Least(f, source.faces() - 1))) {
      ok = false;
      // A face that cannot be read is passed over and the others are still built; the result is
      // false all the same.
      continue;
    }
    for (Int j = first; j < mips; ++j) {
      // Each level is shrunk from the one before, held in work: 256, 128, 64 and so on. The levels
      // therefore have to be made in order, largest first.
      work.downSample(filter, flags);
      if (!injectMip(work, j, f, FILTER_DEFAULT, flags)) ok = false;
    }
  }
  return ok;
}

// Level utilities ---------------------------------------------------------------------------------
Bool Image::crop(Image &dest, Int x, Int y, Int z, Int w, Int h, Int d) {
  // An empty area gives an empty image and counts as success.
  if (type == None || w <= 0 || h <= 0 || d <= 0) {
    dest.del();
    return true;
  }
  if (&dest == this && x == 0 && y == 0 && z == 0 && w == size.x && h == size.y && d == size.z) return true;
  Image plain;
  Image *src = this;
  if (ImageTypeCompressed(hwType)) {
    if (!copy(plain, -1, -1, -1, ImageTypeUncompressed(hwType), IMAGE_SOFT, 1, FILTER_DEFAULT, 0)) return false;
    src = &plain;
  }
  if (!src->lockRead(0, 0)) return false;
  // A source with a chain gets a full chain at the new size, a source without one stays at a
  // single level.
  Int chain = mips <= 1 ? 1 : 0;
  Image n;
  if (!n.createTry(w, h, d, src->type, src->mode, chain, true) || !n.lock(LOCK_WRITE)) {
    src->unlock();
    return false;
  }
  const ImageTypeInfo &info = ImageTypes[src->hwType];
  // Texels of up to 4 bytes in the same stored type are moved unchanged; larger ones go through
  // floats, by the one-channel calls where there is just one channel.
  Bool raw = info.bytePP <= 4 && n.hwType == src->hwType;
  for (Int k = d - 1; k >= 0; --k)
    for (Int j = h - 1; j >= 0; --j)
      for (Int i = w - 1; i >= 0; --i) {
        if (raw) n.pixel3D(i, j, k, src->pixel3D(x + i, y + j, z + k));
        else if (info.channels == 1) n.pixelF3D(i, j, k, src->pixelF3D(x + i, y + j, z + k));
        else n.colorF3D(i, j, k, src->colorF3D(x + i, y + j, z + k));
      }
  n.unlock();
  src->unlock();
  // Rebuilt while still in the working type; the copy after it then returns the image to its
  // original type and mode, encoding it again if it was compressed.
  n.updateMipMaps(FILTER_DEFAULT, 0, 0);
  if (!n.copy(n, -1, -1, -1, type, mode, chain, FILTER_DEFAULT, 0)) return false;
  dest.swap(n);
  return true;
}

Image &Image::downSample(ImageFilter filter, ImageCopyFlags flags) {
  // Halves each side, rounding down but not below 1, so 5 by 1 becomes 2 by 1. An image of a
  // single texel is left as it is.
  if (size.x > 1 || size.y > 1 || size.z > 1)
    copy(*this, Max1(size.x >> 1), Max1(size.y >> 1), Max1(size.z >> 1), type, mode, mips, filter, flags);
  return *this;
}

Bool Image::extractMip(Image &dest, Int mip, Int face) {
  if (mip < 0 || mip >= mips) return false;
  Image level;
  Image &out = &dest == this ? level : dest;
  // Created without fallback, so the stored type is sure to be this image's and the bytes can be
  // copied as they are.
  if (!out.createTry(Shift1(size.x, mip), Shift1(size.y, mip), Shift1(size.z, mip), hwType, IMAGE_SOFT, 1, false))
    return false;
  if (!lock(LOCK_READ, mip, face)) return false;
  if (!out.lock(LOCK_WRITE)) {
    unlock();
    return false;
  }
  Int rows = Least(ImageRows(hwSize.x, hwSize.y, mip, hwType), ImageRows(out.hwSize.x, out.hwSize.y, 0, out.hwType));
  CopyLockedBytes(*this, out, rows, Least(LockedSlices(*this), LockedSlices(out)));
  out.unlock();
  unlock();
  // When an image is cut down to one of its own levels, it is replaced only after the copy is
  // complete and unlocked.
  if (&out == &level) dest.swap(level);
  return true;
}

Bool Image::extractMip(Image &dest, Int typeWanted, Int mip, Int face) {
  if (mip < 0 || mip >= mips) return false;
  if (!extractMip(dest, mip, face)) return false;
  // Converts in place after the raw copy; a type below 1 leaves the level in its stored type.
  if (typeWanted >= 1) return dest.copy(dest, -1, -1, -1, typeWanted, -1, -1, FILTER_DEFAULT, 0);
  return true;
}

Bool Image::injectMip(Image &source, Int mip, Int face, ImageFilter filter, ImageCopyFlags flags) {
  if (mip < 0 || mip >= mips || face < 0 || face >= faces()) return false;
  Int wm = Shift1(size.x, mip), hm = Shift1(size.y, mip), dm = Shift1(size.z, mip);
  Image converted;
  Image *src = &source;
  // Only an image of the level's exact size and stored type can be copied by bytes. An image
  // injecting into itself also goes through a copy, since it has just one set of lock members and
  // cannot be held at two levels.
  if (source.size.x != wm || source.size.y != hm || source.size.z != dm || source.hwType != hwType ||
      &source == this) {
    // Fallback is refused because another stored type would put bytes of the wrong format into the
    // level.
    if (!source.copy(converted, wm, hm, dm, hwType, IMAGE_SOFT, 1, filter, flags | COPY_NO_FALLBACK)) return false;
    src = &converted;
  }
  if (!lock(LOCK_WRITE, mip, face)) return false;
  if (!src->lockRead(0, 0)) {
    unlock();
    return false;
  }
  Int rows = Least(ImageRows(hwSize.x, hwSize.y, mip, hwType), ImageRows(src->hwSize.x, src->hwSize.y, 0, src->hwType));
  CopyLockedBytes(*src, *this, rows, Least(LockedSlices(*src), LockedSlices(*this)));
  src->unlock();
  unlock();
  return true;
}
}  // namespace Ko
