#pragma once
// Compressed streams: a short header naming the codec and the sizes, then the codec's payload.
// Package entries keep codec and sizes in their own records and use the raw forms.
#include "engine/core/types.h"
#include "engine/io/file.h"

namespace Ko {
// The codec byte of compressed streams and archive entries.
enum CompressionType : Byte {
  CODEC_COPY = 0,    // the bytes themselves
  CODEC_ZLIB = 1,    // raw deflate, no zlib header or trailer
  CODEC_LZMA = 2,    // 5 property bytes, then raw LZMA data without end mark
  CODEC_SNAPPY = 3,  // one block up to 64 KB, else chunks
  CODEC_RLE = 4,     // the engine's run-length tokens
  CODEC_LZ4 = 5,     // one block up to 64 KB, else linked blocks
  CODEC_LZHAM = 6,   // not available in this build: compressing and decompressing fail
  CODEC_ZSTD = 7,    // frameless zstd blocks
};

// The largest full size a stream may declare. Decoding allocates the full size (a memory target)
// or windows derived from it, so a damaged header must not be able to ask for more.
constexpr Long DecompressSizeLimit = Long(1) << 30;

// Compresses everything from src's position to its end and appends one stream at dest's position.
// Inputs under 4 bytes, and inputs whose packed size outgrows its header field, are stored.
// False when dest could not take the stream, the codec failed or is unavailable.
Bool compress(File &src, File &dest, CompressionType codec, Int level);
// The payload alone.
Bool compressRaw(File &src, File &dest, CompressionType codec, Int level);

// Reads either header form; the result is src's ok.
Bool decompressHeader(File &src, CompressionType &codec, Long &packed, Long &full);
// Reads a stream. With memory set, dest becomes a fresh writable memory File of exactly the full
// size (its position ends at the end of the data), and decoding writes straight into it.
Bool decompress(File &src, File &dest, Bool memory);
// The payload alone, with the sizes known from elsewhere.
Bool decompressRaw(File &src, File &dest, CompressionType codec, Long packed, Long full,
                   Bool memory);
}  // namespace Ko
