#include "engine/io/compress.h"

#include "engine/core/log.h"
#include "engine/io/codec_common.h"
#include "engine/io/rle.h"
#include "engine/math/bits.h"

namespace Ko {
namespace {
using namespace Codecs;

constexpr Long kSingleMax = 65536;  // snappy and LZ4 streams up to this size are one block

const Char *CodecName(CompressionType codec) {
  switch (codec) {
    case CODEC_COPY: return u"stored";
    case CODEC_ZLIB: return u"zlib";
    case CODEC_LZMA: return u"LZMA";
    case CODEC_SNAPPY: return u"snappy";
    case CODEC_RLE: return u"RLE";
    case CODEC_LZ4: return u"LZ4";
    case CODEC_LZHAM: return u"LZHAM";
    case CODEC_ZSTD: return u"zstd";
  }
  return u"unknown";
}

void LogStream(const Char *what, Long a = -1, const Char *middle = nullptr, Long b = -1) {
  String line(u"Compressed stream: ");
  line += what;
  if (a >= 0) line += String(a);
  if (middle) line += middle;
  if (b >= 0) line += String(b);
  WriteLogLine(line);
}

// A codec that this build cannot run or that has no id: false, with the reason in the log.
Bool CodecAvailable(CompressionType codec) {
  if (codec > CODEC_ZSTD) {
    LogStream(u"unknown codec ", Long(codec));
    return false;
  }
  if (codec == CODEC_LZHAM) {
    WriteLogLine(u"LZHAM compression is unsupported");
    return false;
  }
  return true;
}

// The most bytes one packed byte can stand for, a little above what each format can reach
// (deflate 1032, snappy 64 bytes for 3, LZ4 255 bytes for 1, LZMA and zstd measured on long
// runs); 0 when the format itself has no useful bound (one RLE token of 6 bytes stands for 2^31).
Long RatioLimit(CompressionType codec) {
  switch (codec) {
    case CODEC_COPY: return 1;
    case CODEC_ZLIB: return 1040;
    case CODEC_LZMA: return 1 << 15;
    case CODEC_SNAPPY: return 24;
    case CODEC_LZ4: return 256;
    case CODEC_ZSTD: return 1 << 17;
    default: return 0;
  }
}
constexpr Long kRatioSlack = 65536;  // tiny payloads may always declare this much

// Whether a payload of packed bytes still in src can honestly declare full bytes. A damaged
// header must not make decoding allocate what the source could never produce.
Bool SizesPlausible(File &src, CompressionType codec, Long packed, Long full, Bool memory) {
  if (full < 0 || packed < 0) {
    LogStream(u"negative size");
    return false;
  }
  Long payload = codec == CODEC_COPY ? full : packed;
  if (payload > src.left()) {
    LogStream(u"payload of ", payload, u" bytes passes the end of the source, which has ",
              MaxL(src.left(), 0));
    return false;
  }
  if (full > DecompressSizeLimit) {
    LogStream(u"refused a full size of ", full, u" bytes, above the limit of ",
              DecompressSizeLimit);
    return false;
  }
  Long ratio = RatioLimit(codec);
  if (ratio && full > kRatioSlack && (full - kRatioSlack + ratio - 1) / ratio > packed) {
    LogStream(u"refused a full size of ", full, u" bytes for a payload of ", packed);
    return false;
  }
  if (codec == CODEC_RLE && memory) {
    // The whole block is taken before decoding: walk the tokens first to see that they make it.
    Long made = MeasureRLE(src, packed, DecompressSizeLimit);
    if (made < 0) {
      LogStream(u"refused damaged run-length tokens");
      return false;
    }
    if (made != full) {
      LogStream(u"refused run-length tokens that make ", made, u" bytes instead of ", full);
      return false;
    }
  }
  return true;
}

// oldForm: streams with the old header hold single snappy and LZ4 blocks whatever their size.
Bool Decode(File &src, File &dest, CompressionType codec, Long packed, Long full, Bool memory,
            Bool oldForm) {
  if (!CodecAvailable(codec) || !SizesPlausible(src, codec, packed, full, memory)) return false;
  if (memory) dest.writeMemFixed(Int(full), nullptr);
  Bool chunked = !oldForm && full > kSingleMax;
  Long payload_end = src.pos() + (codec == CODEC_COPY ? full : packed);
  Bool good;
  switch (codec) {
    case CODEC_COPY: good = src.copyTo(dest, full); break;
    case CODEC_ZLIB: good = ZlibDecompress(src, dest, packed, full); break;
    case CODEC_LZMA: good = LzmaDecompress(src, dest, packed, full); break;
    case CODEC_SNAPPY: good = SnappyDecompress(src, dest, packed, full, chunked); break;
    case CODEC_RLE: good = DecompressRLE(src, dest, packed, full); break;
    case CODEC_LZ4: good = Lz4Decompress(src, dest, packed, full, chunked); break;
    case CODEC_ZSTD: good = ZstdDecompress(src, dest, packed, full); break;
    default: good = false; break;
  }
  // A codec that reached the full size before the end of its payload was given a wrong size.
  if (good && src.pos() != payload_end) {
    LogStream(u"the full size was reached with ", payload_end - src.pos(), u" payload bytes unread");
    good = false;
  }
  if (!good) {
    String line(u"Compressed stream: can't decode the ");
    line += CodecName(codec);
    line += u" payload";
    WriteLogLine(line);
  }
  return good;
}

Bool ReadHeader(File &src, CompressionType &codec, Long &packed, Long &full, Bool &oldForm) {
  UInt v = 0;
  src.getUInt(v);
  oldForm = v == 0;
  if (!oldForm) {
    codec = CompressionType(Byte(v - 1));
    ULong f = 0;
    src.getULong(f);
    full = Long(f);
    if (codec != CODEC_COPY) {
      Byte bytes[8] = {};
      src.getFast(bytes, ByteNeeded(f));
      ULong p = 0;
      for (Int i = 7; i >= 0; --i) p = p << 8 | bytes[i];
      packed = Long(p);
    } else {
      packed = full;
    }
  } else {
    Byte c = 0;
    UInt f = 0, p = 0;
    src.get(&c, 1);
    src.getUInt(f);
    Byte bytes[4] = {};
    src.get(bytes, 4);
    p = UInt(bytes[0]) | UInt(bytes[1]) << 8 | UInt(bytes[2]) << 16 | UInt(bytes[3]) << 24;
    codec = CompressionType(c);
    full = f;
    packed = p;
  }
  return src.ok;
}
}  // namespace

Bool compressRaw(File &src, File &dest, CompressionType codec, Int level) {
  switch (codec) {
    case CODEC_COPY: return src.copyTo(dest) && dest.ok;
    case CODEC_ZLIB: return ZlibCompress(src, dest, level);
    case CODEC_LZMA: return LzmaCompress(src, dest, level);
    case CODEC_SNAPPY: return SnappyCompress(src, dest);
    case CODEC_RLE: return CompressRLE(src, dest);
    case CODEC_LZ4: return Lz4Compress(src, dest, level);
    case CODEC_ZSTD: return ZstdCompress(src, dest, level);
    default: return CodecAvailable(codec);
  }
}

Bool compress(File &src, File &dest, CompressionType codec, Int level) {
  Long size = MaxL(src.left(), 0);
  Long src_start = src.pos(), start = dest.pos();
  if (size < 4) codec = CODEC_COPY;  // tiny inputs are always stored
  // Checked before anything is written, so an unavailable codec or an input too large to be
  // decoded again leaves dest as it was.
  if (!CodecAvailable(codec)) return false;
  if (size > DecompressSizeLimit) {
    LogStream(u"refused to compress ", size, u" bytes, above the limit of ", DecompressSizeLimit);
    return false;
  }
  Byte id = Byte(codec + 1);
  dest.put(&id, 1);
  dest.putULong(ULong(size));
  Long field = 0;  // where the packed size goes
  Int width = 0;
  if (codec != CODEC_COPY) {
    field = dest.pos();
    width = ByteNeeded(ULong(size));
    Byte zeros[8] = {};
    dest.put(zeros, width);
  }
  if (!dest.ok || !compressRaw(src, dest, codec, level)) return false;
  if (codec == CODEC_COPY) return dest.ok;
  Long packed = dest.pos() - (field + width);
  if (ByteNeeded(ULong(packed)) > width) {
    // The packed size does not fit its field: the stream is written again, stored. A growing
    // dest is cut back to where the stream began; a fixed memory block keeps its size, since
    // cutting it would leave no room for the stored stream.
    if (!src.pos(src_start) || !dest.pos(start)) return false;
    if (dest.kind() != FILE_KIND_MEMORY && !dest.setSize(start)) return false;
    return compress(src, dest, CODEC_COPY, level);
  }
  Long end = dest.pos();
  Byte bytes[8];
  for (Int i = 0; i < width; ++i) bytes[i] = Byte(ULong(packed) >> (8 * i));
  if (!dest.pos(field) || !dest.put(bytes, width) || !dest.pos(end)) return false;
  return dest.ok;
}

Bool decompressHeader(File &src, CompressionType &codec, Long &packed, Long &full) {
  Bool old_form;
  return ReadHeader(src, codec, packed, full, old_form);
}

Bool decompress(File &src, File &dest, Bool memory) {
  CompressionType codec = CODEC_COPY;
  Long packed = 0, full = 0;
  Bool old_form = false;
  if (!ReadHeader(src, codec, packed, full, old_form)) {
    LogStream(u"header cut short");
    return false;
  }
  // The old header predates zstd.
  if (old_form && codec == CODEC_ZSTD) {
    LogStream(u"unknown codec in an old header ", Long(codec));
    return false;
  }
  return Decode(src, dest, codec, packed, full, memory, old_form);
}

Bool decompressRaw(File &src, File &dest, CompressionType codec, Long packed, Long full,
                   Bool memory) {
  return Decode(src, dest, codec, packed, full, memory, false);
}
}  // namespace Ko
