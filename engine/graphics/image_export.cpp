// Writing images to files of the usual formats, chosen by the name's extension: TGA, BMP, ICO and
// ICNS by the engine itself, PNG, JPEG, WebP and TIFF through their libraries. Only level 0 is
// written; cubes become a strip of their faces and block-compressed images are decoded first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include "engine/core/path.h"
#include "engine/core/shared.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"

namespace Ko {
namespace {
// Hundredths of a 0..1 setting, truncated; negative (and not a number) stays negative, large
// values stay above 100.
Int Percent(Flt v) { return !(v >= 0) ? -1 : v > 2 ? 200 : Int(v * 100 + 0.5f); }

Byte ToByte(Flt v) {
  // Rounds to the nearest byte, so 0.5 becomes 128. The negated test also sends a NaN to 0 before
  // the conversion to Int, which would be undefined for it.
  Flt s = v * 255 + 0.5f;
  return !(s > 0) ? Byte(0) : s >= 255 ? Byte(255) : Byte(Int(s));
}

// Writes the low byte first whatever the host's byte order; bits above the sixteenth are dropped.
void Put16(File &f, UInt v) {
  Byte b[2] = {Byte(v), Byte(v >> 8)};
  f.put(b, 2);
}
void Put32(File &f, UInt v) {
  Byte b[4] = {Byte(v), Byte(v >> 8), Byte(v >> 16), Byte(v >> 24)};
  f.put(b, 4);
}
// ICNS lengths are stored high byte first, unlike the fields of the other headers written here.
void Put32BE(File &f, UInt v) {
  Byte b[4] = {Byte(v >> 24), Byte(v >> 16), Byte(v >> 8), Byte(v)};
  f.put(b, 4);
}

// Channels written by TGA and BMP for the image's own type.
Int ChannelsOf(ImageType type) {
  // A single channel stays single even when it is alpha. Two channels are widened: to 4 with
  // alpha, otherwise to 3.
  const ImageTypeInfo &info = ImageTypes[type];
  return info.channels == 1 ? 1 : info.a ? 4 : 3;
}

// The image as a writer takes it: a cube laid out as a strip, a block-compressed image or a type
// the writer does not take converted, level 0 locked for reading.
class Prepared {
 public:
  // Points to the caller's image or to one of the two members, and is set only once the lock is
  // held. The destructor therefore unlocks exactly what was locked, while the members still exist.
  // The source must outlive this object.
  Image *image = nullptr;
  ~Prepared() {
    if (image) image->unlock();
  }
  template <typename Takes> Bool prepare(Image &source, Int cubeType, Takes takes, ImageType convertTo) {
    Image *p = &source;
    if (source.cube()) {
      if (!source.cubeToStrip(strip_, cubeType)) return false;
      p = &strip_;
    }
    // The compressed test comes first, so takes is asked only about uncompressed types. The cube's
    // strip passes through the same test and may be converted a second time.
    if (ImageTypeCompressed(p->hwType) || !takes(p->hwType)) {
      if (!p->copy(converted_, p->w(), p->h(), 1, convertTo, IMAGE_SOFT, 1, FILTER_DEFAULT, 0)) return false;
      p = &converted_;
    }
    // A failed lock leaves image null, so the destructor has nothing to undo.
    if (!p->lockRead(0, 0)) return false;
    image = p;
    return true;
  }

 private:
  Image strip_, converted_;
};

Bool AnyUncompressed(ImageType) { return true; }

// Bytes of pixel (x, y) of the locked image in TGA and BMP order: grey, BGR or BGRA.
void PixelBytes(const Image &image, Int x, Int y, Int c, Byte *out) {
  if (c == 1) {
    out[0] = ToByte(image.value(x, y));
    return;
  }
  Color col = image.color(x, y);
  out[0] = col.b, out[1] = col.g, out[2] = col.r;
  if (c == 4) out[3] = col.a;
}
Bool RowsAsStored(const Image &image, Int c, Bool tga) {
  // Tells whether a locked row already has the byte layout to be written and can be copied whole.
  // An image with alpha bytes written as 3 channels fails this and goes through PixelBytes.
  ImageType t = image.hwType;
  if (c == 1) return image.bytePP == 1 && (tga || t != R8_SIGN);
  if (c == 3) return t == B8G8R8 || t == B8G8R8_SRGB;
  return t == B8G8R8A8 || t == B8G8R8A8_SRGB;
}

// The DIB body of a prepared, locked image.
Bool WriteDIB(File &f, const Image &image, Int c, Bool mask) {
  const Int w = image.w(), h = image.h();
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 16 instead of 15. The mask
  // has one bit per pixel and the same padding, so a width of 48 needs 6 bytes and takes 8.
  const Int rowSize = (c * w + 3) & ~3, maskSize = (((w + 7) & ~7) / 8 + 3) & ~3;
  Put32(f, 40);
  Put32(f, UInt(w));
  // In an icon the header height covers the colour rows and the mask rows together, hence the
  // doubling.
  Put32(f, UInt(mask ? 2 * h : h));
  Put16(f, 1);
  Put16(f, UInt(8 * c));
  Put32(f, 0);
  Put32(f, UInt(rowSize * h + (mask ? maskSize * h : 0)));
  Put32(f, 2834);
  Put32(f, 2834);
  Put32(f, c == 1 ? 256 : 0);
  Put32(f, c == 1 ? 256 : 0);
  // One-channel pixels are palette indices in this format, so a ramp of 256 greys makes each index
  // show as its own value.
  if (c == 1)
    for (Int i = 0; i < 256; ++i) {
      Byte e[4] = {Byte(i), Byte(i), Byte(i), 255};
      f.put(e, 4);
    }
  // The buffer starts as zeros and the loop overwrites just the w * c pixel bytes, so the padding
  // is written as zeros.
  std::vector<Byte> row(size_t(rowSize), 0);
  const Bool stored = RowsAsStored(image, c, false);
  // A positive height in the header means that the bottom row comes first.
  for (Int y = h - 1; y >= 0; --y) {
    if (stored) std::memcpy(row.data(), image.data + Long(y) * image.pitch, size_t(w) * c);
    else
      for (Int x = 0; x < w; ++x) PixelBytes(image, x, y, c, &row[size_t(x) * c]);
    f.put(row.data(), rowSize);
  }
  if (mask) f.put(nullptr, Long(maskSize) * h);
  return f.ok;
}

// The export by name: the writer fills memory, which then replaces the file through a temporary,
// so a failed export leaves an existing file as it was.
template <typename Writer> Bool ByName(const String &name, Writer write) {
  File mem;
  mem.writeMem();
  // Writers leave the position behind their last byte, so the memory has to be rewound before it
  // is copied.
  if (!write(mem) || !mem.ok || !mem.pos(0)) return false;
  return CopyToSafe(mem, name);
}

// libpng --------------------------------------------------------------------------------------
void PngWriteData(png_structp png, png_bytep data, png_size_t length) {
  File *f = static_cast<File *>(png_get_io_ptr(png));
  // png_error doesn't return: it jumps to the setjmp in PngRun, which frees the library's
  // structures and reports failure.
  if (!f->put(data, Long(length))) png_error(png, "Write Error");
}

// The library's calls, apart from the caller's objects so that its long jump skips no destructor.
struct PngJob {
  // Everything here is borrowed. The row pointers and the pixels they lead to must stay valid and
  // locked until PngRun returns.
  File *file;
  png_bytep *rows;
  UInt w, h;
  Int colorType, depth;
  Flt compression;
};
Bool PngRun(const PngJob &job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns a second time, with a nonzero value, when a later libpng call fails. Neither
  // pointer is changed after this line, so both are still usable for the cleanup.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // A negative setting keeps the library's own level. Otherwise 0..1 is spread over 0..9 with
  // rounding: 0.5 gives 5.
  if (job.compression >= 0) {
    Int level = job.compression > 1 ? 9 : Int(job.compression * 9 + 0.5f);
    png_set_compression_level(png, level < 0 ? 0 : level > 9 ? 9 : level);
  }
  png_set_write_fn(png, job.file, PngWriteData, nullptr);
  png_set_IHDR(png, info, job.w, job.h, job.depth, job.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // PNG stores 16-bit samples high byte first, while the rows hold them low byte first.
  if (job.depth == 16) png_set_swap(png);
  png_write_image(png, job.rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// libjpeg -------------------------------------------------------------------------------------
struct JpegDestination {
  // Must stay the first member: libjpeg keeps a pointer to pub, and the callbacks cast it back to
  // the whole structure.
  jpeg_destination_mgr pub;
  File *file;
  JOCTET buffer[4096];
};
void JpegInit(j_compress_ptr c) {
  JpegDestination *d = reinterpret_cast<JpegDestination *>(c->dest);
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = sizeof d->buffer;
}
boolean JpegEmpty(j_compress_ptr c) {
  JpegDestination *d = reinterpret_cast<JpegDestination *>(c->dest);
  // The whole buffer is written without looking at free_in_buffer, because libjpeg calls this only
  // when the buffer is full and doesn't keep that count current here.
  d->file->put(d->buffer, sizeof d->buffer);  // a failed write only clears the File's ok flag
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = sizeof d->buffer;
  return TRUE;
}
void JpegTerm(j_compress_ptr c) {
  JpegDestination *d = reinterpret_cast<JpegDestination *>(c->dest);
  // Writes what has gathered since the last full buffer: with 1000 bytes free, the first 3096.
  d->file->put(d->buffer, Long(sizeof d->buffer - d->pub.free_in_buffer));
}
struct JpegError {
  // First for the same reason as in JpegDestination: JpegErrorExit casts the library's error
  // pointer back to reach jump.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
// libjpeg's own handler would end the process, and one that returned would let the library go on
// after a fatal error. The jump goes back into JpegRun.
void JpegErrorExit(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError *>(c->err)->jump, 1); }
void JpegSilent(j_common_ptr) {}

struct JpegJob {
  File *file;
  const Byte *data;
  Long pitch;
  JDIMENSION w, h;
  Int components;
  J_COLOR_SPACE space;
  Int subsampling, quality;
};
Bool JpegRun(const JpegJob &job) {
  jpeg_compress_struct c;
  JpegError error;
  JpegDestination dest;
  c.err = jpeg_std_error(&error.pub);
  // jpeg_std_error fills in the whole table, so the two replacements have to come after it.
  error.pub.error_exit = JpegErrorExit;
  error.pub.output_message = JpegSilent;
  jpeg_create_compress(&c);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&c);
    return false;
  }
  dest.file = job.file;
  dest.pub.init_destination = JpegInit;
  dest.pub.empty_output_buffer = JpegEmpty;
  dest.pub.term_destination = JpegTerm;
  c.dest = &dest.pub;
  c.image_width = job.w;
  c.image_height = job.h;
  c.input_components = job.components;
  c.in_color_space = job.space;
  jpeg_set_defaults(&c);
  // Chroma is reduced by giving luma larger factors: 0 keeps full colour, 1 halves it across, and
  // any other value, -1 included, halves it both ways. This must follow jpeg_set_defaults, which
  // sets the factors itself. Grey has no chroma to reduce.
  if (job.space != JCS_GRAYSCALE) {
    c.comp_info[0].h_samp_factor = job.subsampling == 0 ? 1 : 2;
    c.comp_info[0].v_samp_factor = job.subsampling == 0 || job.subsampling == 1 ? 1 : 2;
  }
  // TRUE keeps the quantisation values within 8 bits, so the file stays readable for baseline
  // decoders even at low quality.
  jpeg_set_quality(&c, job.quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  // The library advances next_scanline itself. Each row is located through the pitch, so padding
  // between rows never reaches the encoder.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<Byte *>(job.data) + Long(c.next_scanline) * job.pitch;
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Finishing calls JpegTerm for the last bytes. A failed write doesn't show in this function's
  // result, which is why the caller also checks the File's ok flag.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return true;
}

// libwebp -------------------------------------------------------------------------------------
int WebPWriteData(const uint8_t *data, size_t size, const WebPPicture *picture) {
  // Returning 0 makes the encoder stop and WebPEncode fail.
  return static_cast<File *>(picture->custom_ptr)->put(data, Long(size)) ? 1 : 0;
}

// libtiff -------------------------------------------------------------------------------------
struct TiffClient {
  File *file;
  // start is where the TIFF begins within the File, and offsets exchanged with libtiff count from
  // there. highest is an absolute position, the furthest that reading or writing has reached.
  Long start, highest;
  void reached() {
    if (file->pos() > highest) highest = file->pos();
  }
};
tmsize_t TiffRead(thandle_t h, void *buf, tmsize_t n) {
  TiffClient *c = static_cast<TiffClient *>(h);
  // The count actually moved is returned, so libtiff notices a short transfer by itself.
  tmsize_t got = tmsize_t(c->file->getRaw(buf, Long(n)));
  c->reached();
  return got;
}
tmsize_t TiffWrite(thandle_t h, void *buf, tmsize_t n) {
  TiffClient *c = static_cast<TiffClient *>(h);
  tmsize_t put = tmsize_t(c->file->putRaw(buf, Long(n)));
  c->reached();
  return put;
}
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
  TiffClient *c = static_cast<TiffClient *>(h);
  // Only SEEK_SET counts from the start of the TIFF; the position and size of the File are
  // absolute already. With start 100, offset 8 leads to 108, and the value returned is 8 again.
  Long to = whence == SEEK_SET ? c->start + Long(offset)
            : whence == SEEK_CUR ? c->file->pos() + Long(offset)
                                 : c->file->size() + Long(offset);
  if (to > c->file->size()) {
    // Writing past the end: the gap is zeros.
    Long at = c->file->pos();
    // The position must be at the end before the zeros are added, otherwise they would overwrite
    // data already there.
    c->file->pos(c->file->size());
    c->file->putRaw(nullptr, to - c->file->size());
    if (at > to) c->file->pos(at);
  }
  c->file->pos(to);
  return toff_t(c->file->pos() - c->start);
}
toff_t TiffSize(thandle_t h) {
  TiffClient *c = static_cast<TiffClient *>(h);
  return toff_t(c->file->size() - c->start);
}
// The File belongs to the caller, who still needs it after TIFFClose, so nothing is closed here.
int TiffClose(thandle_t) { return 0; }
void SilenceTiff() {
  // The handlers are global to libtiff, so they are replaced once per process, even with several
  // threads exporting.
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandlerExt(nullptr);
    TIFFSetWarningHandlerExt(nullptr);
  });
}

// Copies for ICO and ICNS: filter 7, alpha-weighted, one software level.
Bool Shrink(Image &source, Image &dest, Int w, Int h, Int type) {
  // Halving a long, thin image can bring a side to 0, so each is kept at 1 or more.
  return source.copy(dest, w < 1 ? 1 : w, h < 1 ? 1 : h, 1, type, IMAGE_SOFT, 1, FILTER_DEFAULT, COPY_ALPHA_WEIGHT);
}
}  // namespace

// The ICNS packing of the red, green and blue bytes of 4-byte pixels, each channel on its own:
// literal runs of 1 to 128 bytes (control 0..127) and repeats of 3 to 130 (control 128..255).
void PackICNSChannels(File &f, const Byte *data, Int length) {
  // The length is in bytes, four per pixel. The fourth byte of each pixel is never read, as k
  // stops at 2.
  const Int n = length / 4;
  if (length >= 65536) Put32(f, 0);
  for (Int k = 0; k < 3; ++k) {
    if (n < 1) break;
    // Holds the longest repeat, 130 bytes. A literal is flushed at 128, so it fits as well.
    Byte pending[130];
    Int count = 1;
    Bool run = false;
    pending[0] = data[k];
    auto flush = [&] {
      if (run) {
        // Maps the count to its control byte: 3 gives 128 and 130 gives 255. For literals, 1 gives
        // 0 and 128 gives 127.
        Byte b[2] = {Byte(count + 125), pending[0]};
        f.put(b, 2);
      } else {
        Byte control = Byte(count - 1);
        f.put(&control, 1);
        f.put(pending, count);
      }
    };
    for (Int i = 1; i < n; ++i) {
      const Byte b = data[Long(i) * 4 + k];
      if (count == 1) {
        pending[count++] = b;
      } else if (count == 2 && !run) {
        pending[count++] = b;
        run = b == pending[0] && b == pending[1];
      } else if (!run && count >= 128) {
        flush();
        pending[0] = b, count = 1;
      } else if (!run && b == pending[count - 1] && b == pending[count - 2]) {
        // Two bytes at the end of the literal equal the new one, so they move into a repeat. For A
        // B B B, the literal A goes out as 0, A and a repeat of three B begins. At least three
        // bytes are pending here, so the literal left is never empty.
        count -= 2;
        flush();
        pending[0] = pending[1] = pending[2] = b;
        count = 3;
        run = true;
      } else if (!run) {
        pending[count++] = b;
      } else if (count < 130 && b == pending[0]) {
        pending[count++] = b;
      } else {
        // Either the byte differs or the repeat has reached 130. In both cases the byte starts a
        // new literal.
        flush();
        pending[0] = b, count = 1, run = false;
      }
    }
    // At least one byte is pending at this point, since each flush in the loop is followed by a
    // new group.
    flush();
  }
}

Bool Image::exportDIB(File &f, Int channels, Bool mask) {
  // Needs pixels that the caller has already locked, and a channel count that suits them; no
  // conversion takes place here.
  if (!data) return false;
  return WriteDIB(f, *this, channels, mask);
}

Bool Image::exportTGA(File &f) {
  if (type == None) return false;
  Prepared p;
  if (!p.prepare(*this, B8G8R8A8_SRGB, AnyUncompressed, B8G8R8A8_SRGB)) return false;
  const Image &im = *p.image;
  // The channel count comes from the image's original type, not from the prepared one. A
  // compressed image without alpha is converted to four channels but still written with three.
  const Int c = ChannelsOf(type), w = im.w(), h = im.h();
  Byte head[18] = {};
  // Type 3 is uncompressed grey and type 2 uncompressed colour. Bit 5 of the last header byte puts
  // the origin at the top, which allows the rows to go out from top to bottom.
  head[2] = c == 1 ? 3 : 2;
  head[12] = Byte(w), head[13] = Byte(w >> 8), head[14] = Byte(h), head[15] = Byte(h >> 8);
  head[16] = Byte(8 * c);
  head[17] = 0x20;
  f.put(head, 18);
  std::vector<Byte> row(size_t(w) * c);
  const Bool stored = RowsAsStored(im, c, true);
  for (Int y = 0; y < h; ++y) {
    if (stored) {
      // Writes the pixel bytes of the row and leaves out whatever the pitch adds behind them.
      f.put(im.data + Long(y) * im.pitch, Long(w) * c);
      continue;
    }
    for (Int x = 0; x < w; ++x) PixelBytes(im, x, y, c, &row[size_t(x) * c]);
    f.put(row.data(), Long(row.size()));
  }
  return f.ok;
}

Bool Image::exportBMP(File &f) {
  if (type == None) return false;
  const ImageType target = ImageTypes[type].a ? B8G8R8A8_SRGB : B8G8R8_SRGB;
  Prepared p;
  if (!p.prepare(*this, target, AnyUncompressed, target)) return false;
  const Int c = ChannelsOf(type), w = p.image->w(), h = p.image->h();
  // The pixels start after 14 bytes of file header and 40 of DIB header, 54 in all. A grey image
  // adds 256 palette entries of 4 bytes, which makes 1078.
  const Int rowSize = (c * w + 3) & ~3, offset = c == 1 ? 1078 : 54;
  f.put("BM", 2);
  Put32(f, UInt(rowSize * h + offset));
  Put32(f, 0);
  Put32(f, UInt(offset));
  return WriteDIB(f, *p.image, c, false) && f.ok;
}

Bool Image::exportPNG(File &f, Flt compression) {
  if (type == None) return false;
  // These types have the sample layout that libpng reads, so their rows are passed on without a
  // copy.
  auto takes = [](ImageType t) {
    switch (t) {
      case R8G8B8A8: case R8G8B8A8_SRGB: case R8G8B8: case R8G8B8_SRGB: case A8: case L8: case L8_SRGB: case L8A8:
      case L8A8_SRGB: case I16: return true;
      default: return false;
    }
  };
  const ImageType t0 = cube() ? ImageTypeUncompressed(type) : hwType;
  // Deeper integer and float types with a single channel become 16-bit grey, which keeps more
  // precision than 8 bits. The rest become 8-bit RGBA.
  const ImageType convertTo = t0 == I24 || t0 == I32 || t0 == F16 || t0 == F32 ? I16 : R8G8B8A8_SRGB;
  Prepared p;
  if (!p.prepare(*this, -1, takes, convertTo)) return false;
  const Image &im = *p.image;
  Int colorType, depth = 8;
  switch (im.hwType) {
    case R8G8B8A8: case R8G8B8A8_SRGB: colorType = PNG_COLOR_TYPE_RGBA; break;
    case R8G8B8: case R8G8B8_SRGB: colorType = PNG_COLOR_TYPE_RGB; break;
    case L8A8: case L8A8_SRGB: colorType = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case I16: colorType = PNG_COLOR_TYPE_GRAY, depth = 16; break;
    // One-byte types end up here, so an alpha-only image is written as grey.
    default: colorType = PNG_COLOR_TYPE_GRAY; break;
  }
  std::vector<png_bytep> rows(size_t(im.h()));
  for (Int y = 0; y < im.h(); ++y) rows[size_t(y)] = im.data + Long(y) * im.pitch;
  PngJob job{&f, rows.data(), UInt(im.w()), UInt(im.h()), colorType, depth, compression};
  return PngRun(job) && f.ok;
}

Bool Image::exportJPG(File &f, Flt quality, Int subsampling) {
  Int q = Percent(quality);
  // A negative quality means the default of 80. Zero becomes 1, the lowest value libjpeg uses:
  // 0.004 gives 0 in Percent and then 1.
  if (q < 0) q = 80;
  else if (q == 0) q = 1;
  else if (q > 100) q = 100;
  if (type == None) return false;
  auto takes = [](ImageType t) {
    switch (t) {
      case R8G8B8A8: case R8G8B8A8_SRGB: case R8G8B8: case R8G8B8_SRGB: case A8: case L8: case L8_SRGB: case I8:
      case B8G8R8A8: case B8G8R8A8_SRGB: case B8G8R8: case B8G8R8_SRGB: return true;
      default: return false;
    }
  };
  Prepared p;
  // A 16-bit grey image stays grey at 8 bits; other types that aren't accepted become RGB.
  if (!p.prepare(*this, R8G8B8_SRGB, takes, type == I16 ? L8_SRGB : R8G8B8_SRGB)) return false;
  const Image &im = *p.image;
  J_COLOR_SPACE space;
  Int components;
  switch (im.hwType) {
    // The X formats make the library skip the fourth byte, so alpha is dropped without converting
    // the image first.
    case R8G8B8A8: case R8G8B8A8_SRGB: space = JCS_EXT_RGBX, components = 4; break;
    case R8G8B8: case R8G8B8_SRGB: space = JCS_RGB, components = 3; break;
    case B8G8R8A8: case B8G8R8A8_SRGB: space = JCS_EXT_BGRX, components = 4; break;
    case B8G8R8: case B8G8R8_SRGB: space = JCS_EXT_BGR, components = 3; break;
    default: space = JCS_GRAYSCALE, components = 1; break;
  }
  JpegJob job{&f, im.data, Long(im.pitch), JDIMENSION(im.w()), JDIMENSION(im.h()), components, space, subsampling, q};
  return JpegRun(job) && f.ok;
}

Bool Image::exportWEBP(File &f, Flt quality, Flt alphaQuality) {
  if (type == None) return false;
  Prepared p;
  if (!p.prepare(*this, B8G8R8A8_SRGB, [](ImageType t) { return t == B8G8R8A8 || t == B8G8R8A8_SRGB; },
                 B8G8R8A8_SRGB))
    return false;
  const Image &im = *p.image;
  // The limit of the format is tested before the encoder is given the pixels.
  if (im.w() > WEBP_MAX_DIMENSION || im.h() > WEBP_MAX_DIMENSION) return false;
  WebPPicture picture;
  WebPConfig config;
  if (!WebPPictureInit(&picture) || !WebPConfigInit(&config)) return false;
  Int q = Percent(quality);
  // Quality left negative or above 100 becomes 100, which the setting below turns into lossless
  // coding. A negative alpha quality follows the colour quality.
  if (q < 0 || q > 100) q = 100;
  Int aq = Percent(alphaQuality);
  if (aq < 0) aq = q;
  else if (aq > 100) aq = 100;
  config.lossless = q >= 100;
  config.quality = Flt(q);
  config.alpha_quality = aq;
  // Keeps the colours of fully transparent pixels, which the encoder would otherwise be free to
  // change.
  config.exact = 1;
  picture.use_argb = 1;
  picture.width = im.w();
  picture.height = im.h();
  // libwebp wants each pixel as a 32-bit ARGB number. Stored low byte first, that is B, G, R, A:
  // bytes 1, 2, 3, 4 read as 0x04030201.
  picture.argb = reinterpret_cast<uint32_t *>(im.data);
  // The stride counts pixels, not bytes.
  picture.argb_stride = Int(im.pitch / 4);
  picture.writer = WebPWriteData;
  picture.custom_ptr = &f;
  Bool ok = WebPEncode(&config, &picture) && f.ok;
  // Frees what the library allocated itself. The pixels in argb are borrowed and stay with the
  // prepared image.
  WebPPictureFree(&picture);
  return ok;
}

Bool Image::exportTIF(File &f, Flt compression) {
  if (type == None) return false;
  Prepared p;
  if (!p.prepare(*this, -1, AnyUncompressed, ImageTypeUncompressed(type))) return false;
  const Image &im = *p.image;
  SilenceTiff();
  TiffClient client{&f, f.pos(), 0};
  TIFF *tif = TIFFClientOpen("", "w", &client, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, nullptr, nullptr);
  if (!tif) return false;
  const ImageTypeInfo &info = ImageTypes[im.hwType];
  // Two channels are written as RGB, because the rows are filled from color(), which yields full
  // colours. Only I16 keeps 16 bits; every other type passes through 8-bit colours.
  Int samples = info.channels == 2 ? 3 : info.channels;
  const Bool wide = im.hwType == I16;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, UInt(im.w()));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, UInt(im.h()));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, wide ? 16 : 8);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  // LZW is used above 0.5 and no compression otherwise, so the -1 of the export hook gives an
  // uncompressed file. The predictor tag belongs to the codec and therefore has to follow.
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression >= 0 && compression > 0.5f ? COMPRESSION_LZW : COMPRESSION_NONE);
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (samples == 4) {
    // The fourth sample is alpha; without saying so the file is not well-formed RGB.
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  std::vector<Byte> row(size_t(wide ? 2 : 1) * samples * im.w());
  Bool ok = true;
  // Also true for types with both colour and alpha, but it is read only when there is one sample,
  // where it selects alpha instead of red.
  const Bool alphaOnly = ImageTypes[im.hwType].a != 0;
  for (Int y = 0; y < im.h() && ok; ++y) {
    if (wide) {
      std::memcpy(row.data(), im.data + Long(y) * im.pitch, row.size());
    } else {
      for (Int x = 0; x < im.w(); ++x) {
        Color c = im.color(x, y);
        Byte *o = &row[size_t(x) * samples];
        if (samples == 1) o[0] = alphaOnly ? c.a : c.r;
        else {
          o[0] = c.r, o[1] = c.g, o[2] = c.b;
          if (samples == 4) o[3] = c.a;
        }
      }
    }
    ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
  }
  // Closing flushes the last strip and writes the directory, so it must come before highest and
  // f.ok are used.
  TIFFClose(tif);
  // libtiff goes back to patch offsets, so the position may lie inside the file. Moving to the
  // furthest point lets a caller append after the TIFF.
  f.pos(client.highest);
  return ok && f.ok;
}

Bool Image::exportICO(File &f) {
  if (type == None) return false;
  struct Entry {
    Int w = 0, h = 0;
    File data;
    Bool open = false;
  };
  Entry entries[5];
  Image *src = this;
  Image owned;
  // sizeDone means that the current src is already covered by an entry, so the next PNG must be
  // half as large. A 256 x 256 image gives PNGs of 256, 128 and 64, the 48 bitmap, then a PNG of
  // 32.
  Bool bmpDone = false, sizeDone = false;
  for (Int i = 0; i < 5; ++i) {
    Entry &e = entries[i];
    // Exactly one slot is tried as a bitmap: the first whose source is under 96 on its longer
    // side, or the last slot if none came earlier.
    if (!bmpDone && (i == 4 || (src->w() > src->h() ? src->w() : src->h()) < 96)) {
      bmpDone = true;
      Int w = src->w(), h = src->h();
      // Fits the size into 48 x 48 and keeps the proportions: 90 x 60 becomes 48 x 32.
      if (w > 48) h = 48 * h / w, w = 48;
      if (h > 48) w = 48 * w / h, h = 48;
      w = w < 1 ? 1 : w, h = h < 1 ? 1 : h;
      Image small;
      if (Shrink(*src, small, w, h, B8G8R8A8_SRGB) && small.lockRead()) {
        e.data.writeMem();
        e.open = WriteDIB(e.data, small, 4, true);
        small.unlock();
        if (e.open) {
          e.w = w, e.h = h;
          // A bitmap at the image's full size makes a PNG of that size unnecessary. For a 32 x 32
          // image the next entry is then the PNG of 16.
          if (w == size.x && h == size.y) sizeDone = true;
        } else {
          e.data.del();
        }
      }
      continue;
    }
    if (sizeDone) {
      Int w = src->w() / 2, h = src->h() / 2;
      if ((w > h ? w : h) < 16) break;
      Image half;
      if (!Shrink(*src, half, w, h, ImageTypeUncompressed(src->type))) break;
      // src may point to owned, so the smaller image is made separately and swapped in only when
      // complete. The larger one is released with half.
      owned.swap(half);
      src = &owned;
    }
    e.data.writeMem();
    e.open = src->exportPNG(e.data, 1.0f);
    if (e.open) {
      e.w = src->w(), e.h = src->h();
      sizeDone = true;
    } else {
      e.data.del();
    }
  }
  Int count = 0;
  for (Entry &e : entries) count += e.open;
  if (!count) return false;
  Put16(f, 0);
  Put16(f, 1);
  Put16(f, UInt(count));
  // The pixel data begins after a 6-byte header and 16 bytes per entry, so three entries start at
  // 54. Each entry then moves the offset on by its data size.
  UInt offset = UInt(6 + 16 * count);
  for (Entry &e : entries) {
    if (!e.open) continue;
    // The size fields are single bytes, and 0 stands for 256.
    Byte head[4] = {Byte(e.w >= 256 ? 0 : e.w), Byte(e.h >= 256 ? 0 : e.h), 0, 0};
    f.put(head, 4);
    Put16(f, 1);
    Put16(f, 32);
    Put32(f, UInt(e.data.size()));
    Put32(f, offset);
    offset += UInt(e.data.size());
  }
  // The data must follow in the order of the directory above, or its offsets would point into the
  // wrong entries.
  for (Entry &e : entries)
    if (e.open && (!e.data.pos(0) || !e.data.copyTo(f))) return false;
  return f.ok;
}

Bool Image::exportICNS(File &f) {
  if (type == None) return false;
  struct Entry {
    Int w = 0;
    File color, mask;
    Bool png = false, colorOpen = false, maskOpen = false;
  };
  // The average side, rounded to a power of two, gives one square size: 300 x 200 averages 250 and
  // becomes 256. The limits are 16 and 512, and 64 moves up to 128 because there is no entry of 64
  // here.
  Int s = Int(NearestPow2(UInt((size.x + size.y + 1) / 2)));
  if (s >= 512) s = 512;
  if (s <= 16) s = 16;
  if (s == 64) s = 128;
  Image owned;
  Image *src = this;
  if (size.x != s || size.y != s) {
    if (!Shrink(*this, owned, s, s, ImageTypeUncompressed(type))) return false;
    src = &owned;
  }
  Entry entries[3];
  for (Int i = 0; i < 3; ++i) {
    Entry &e = entries[i];
    // Each further entry halves the one before, so 256 leads to 128 and then 64. Below 16 the loop
    // ends.
    if (i > 0) {
      Int n = src->w() / 2;
      if (n < 16) break;
      Image half;
      if (!Shrink(*src, half, n, n, ImageTypeUncompressed(src->type))) break;
      owned.swap(half);
      src = &owned;
    }
    if (src->w() > 64) {
      e.color.writeMem();
      // A PNG carries its own alpha, so this entry gets no mask. If the export fails, the entry
      // stays closed and the next smaller size is still tried.
      e.colorOpen = e.png = src->exportPNG(e.color, 1.0f);
      e.w = src->w();
      if (!e.colorOpen) e.color.del();
      continue;
    }
    // 64 is stored as 48, but src itself stays at 64, so the following entry is 32 and not 24.
    const Int side = src->w() == 64 ? 48 : src->w();
    Image copy;
    Image *pixels = src;
    // The pixels can be read in place only if they are RGBA bytes at the wanted size and the
    // stored size has no padding; otherwise a copy is made.
    if (!((src->hwType == R8G8B8A8 || src->hwType == R8G8B8A8_SRGB) && src->w() == side && src->hwSize == src->size)) {
      if (!Shrink(*src, copy, side, side, R8G8B8A8_SRGB)) continue;
      pixels = &copy;
    }
    if (!pixels->lockRead()) continue;
    e.w = side;
    std::vector<Byte> rgba(size_t(side) * side * 4), alpha(size_t(side) * side);
    for (Int y = 0; y < side; ++y) {
      std::memcpy(&rgba[size_t(y) * side * 4], pixels->data + Long(y) * pixels->pitch, size_t(side) * 4);
      // Alpha is gathered apart because it is stored as a mask of its own, one uncompressed byte
      // per pixel.
      for (Int x = 0; x < side; ++x) alpha[size_t(y) * side + x] = rgba[(size_t(y) * side + x) * 4 + 3];
    }
    pixels->unlock();
    e.color.writeMem();
    PackICNSChannels(e.color, rgba.data(), Int(rgba.size()));
    e.mask.writeMem();
    e.mask.put(alpha.data(), Long(alpha.size()));
    e.colorOpen = e.maskOpen = true;
  }
  // Starts with the 8 bytes of the file header. Each chunk adds its data and another 8 for its
  // code and length, and the chunk lengths below include those 8 as well.
  Long total = 8;
  for (Entry &e : entries) {
    if (e.colorOpen) total += e.color.size() + 8;
    if (e.maskOpen) total += e.mask.size() + 8;
  }
  f.put("icns", 4);
  if (total <= 8) return false;
  Put32BE(f, UInt(total));
  for (Entry &e : entries) {
    if (e.colorOpen) {
      // The code tells a reader the size and the coding, so each must match how the entry was
      // filled: PNG for 128, 256 and 512, packed channels for 16, 32 and 48.
      const char *code = e.png ? (e.w == 128 ? "ic07" : e.w == 256 ? "ic08" : "ic09")
                               : (e.w == 16 ? "is32" : e.w == 32 ? "il32" : "ih32");
      f.put(code, 4);
      Put32BE(f, UInt(e.color.size() + 8));
      if (!e.color.pos(0) || !e.color.copyTo(f)) return false;
    }
    if (e.maskOpen) {
      f.put(e.w == 16 ? "s8mk" : e.w == 32 ? "l8mk" : "h8mk", 4);
      Put32BE(f, UInt(e.mask.size() + 8));
      if (!e.mask.pos(0) || !e.mask.copyTo(f)) return false;
    }
  }
  return f.ok;
}

Bool Image::exportTGA(const String &name) { return ByName(name, [this](File &f) { return exportTGA(f); }); }
Bool Image::exportBMP(const String &name) { return ByName(name, [this](File &f) { return exportBMP(f); }); }
Bool Image::exportPNG(const String &name, Flt compression) {
  return ByName(name, [&](File &f) { return exportPNG(f, compression); });
}
Bool Image::exportJPG(const String &name, Flt quality, Int subsampling) {
  return ByName(name, [&](File &f) { return exportJPG(f, quality, subsampling); });
}
Bool Image::exportWEBP(const String &name, Flt quality, Flt alphaQuality) {
  return ByName(name, [&](File &f) { return exportWEBP(f, quality, alphaQuality); });
}
Bool Image::exportTIF(const String &name, Flt compression) {
  return ByName(name, [&](File &f) { return exportTIF(f, compression); });
}
Bool Image::exportICO(const String &name) { return ByName(name, [this](File &f) { return exportICO(f); }); }
Bool Image::exportICNS(const String &name) { return ByName(name, [this](File &f) { return exportICNS(f); }); }

Bool Image::exportFile(const String &name, Flt quality, Flt alphaQuality, Flt compression, Int subsampling) {
  // Settings that the chosen format has no use for are ignored: subsampling matters to JPEG alone,
  // alphaQuality to WebP, compression to PNG and TIFF.
  const String ext = PathExtension(name);
  if (!ext.is()) return false;
  if (Equal(ext, u"img")) return ByName(name, [this](File &f) { return save(f); });
  if (Equal(ext, u"bmp")) return exportBMP(name);
  if (Equal(ext, u"png")) return exportPNG(name, compression);
  if (Equal(ext, u"jpg")) return exportJPG(name, quality, subsampling);
  if (Equal(ext, u"webp")) return exportWEBP(name, quality, alphaQuality);
  if (Equal(ext, u"tga")) return exportTGA(name);
  if (Equal(ext, u"tif")) return exportTIF(name, compression);
  if (Equal(ext, u"ico")) return exportICO(name);
  if (Equal(ext, u"icns")) return exportICNS(name);
  return false;  // "dds" and the rest: nothing is written
}

// Until this has run, ImageExportHook isn't set from here. The -1 settings choose each format's
// default: JPEG quality 80 with chroma halved both ways, lossless WebP, the PNG library's own
// level and uncompressed TIFF.
void ImageExportInstall() {
  ImageExportHook = [](Image &image, const String &name) { return image.exportFile(name, -1, -1, -1, -1); };
}
}  // namespace Ko
