/*
 * Computes CRC-32 through a 256-entry table and MD5 through a streaming context. The CRC table is
 * filled on first use. MD5 gathers bytes into 64-byte blocks, runs each full one through
 * Transform, and closes the message with padding and its bit length.
 */
#include "engine/core/hash.h"

#include "engine/core/memory.h"

namespace Ko {
UInt CRC32Table[256];

namespace {
UInt ReverseBits(UInt v, Int bits) {
  UInt r = 0;
  for (Int i = 0; i < bits; ++i, v >>= 1) r = (r << 1) | (v & 1);
  return r;
}

// The table from the plain (unreflected) polynomial: reflect the byte, divide, reflect back.
void FillCRC32() {
  for (UInt i = 0; i < 256; ++i) {
    // For i = 1 the reflected byte is 0x80, so the division starts from 0x80000000 and the entry
    // ends as 0x77073096.
    UInt c = ReverseBits(i, 8) << 24;
    for (Int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : (c << 1);
    CRC32Table[i] = ReverseBits(c, 32);
  }
}

// Needs n from 1 to 31, as a shift by 32 is undefined; kShift stays within 4 to 23.
inline UInt Rotate(UInt x, Int n) { return (x << n) | (x >> (32 - n)); }
inline UInt LoadLE(const Byte *p) { return UInt(p[0]) | UInt(p[1]) << 8 | UInt(p[2]) << 16 | UInt(p[3]) << 24; }

constexpr UInt kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr Int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Transform(UInt state[4], const Byte *block) {
  UInt x[16];
  for (Int i = 0; i < 16; ++i) x[i] = LoadLE(block + i * 4);
  UInt a = state[0], b = state[1], c = state[2], d = state[3];
  for (Int i = 0; i < 64; ++i) {
    UInt f;
    Int g, round = i >> 4;
    switch (round) {
      case 0: f = (b & c) | (~b & d), g = i; break;
      // The index g walks the 16 words in a different order each round: here i = 16 takes word 1
      // and i = 17 word 6.
      case 1: f = (d & b) | (~d & c), g = (5 * i + 1) & 15; break;
      case 2: f = b ^ c ^ d, g = (3 * i + 5) & 15; break;
      default: f = c ^ (b | ~d), g = (7 * i) & 15; break;
    }
    UInt t = d;
    d = c;
    c = b;
    b = b + Rotate(a + f + kSine[i] + x[g], kShift[round][i & 3]);
    a = t;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}
}  // namespace

void InitCRC32() {
  // A function-local static, so concurrent first calls fill the table once.
  static const Bool filled = (FillCRC32(), true);
  (void)filled;
}

UInt CRC32(const void *data, Long size, UInt crc) {
  InitCRC32();
  const Byte *p = static_cast<const Byte *>(data);
  // Inverting on entry undoes the final inversion of an earlier result, which is what lets ranges
  // be chained. A null or empty range returns crc unchanged.
  crc = ~crc;
  if (p)
    for (Long i = 0; i < size; ++i) crc = CRC32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

MD5 &MD5::reset() {
  ZeroMem(block, sizeof(block));
  bits[0] = bits[1] = 0;
  finished = 0;
  state[0] = 0x67452301;
  state[1] = 0xEFCDAB89;
  state[2] = 0x98BADCFE;
  state[3] = 0x10325476;
  return *this;
}

MD5 &MD5::update(const void *data, Int size) {
  if (size <= 0 || finished || !data) return *this;
  const Byte *p = static_cast<const Byte *>(data);
  UInt used = (bits[0] >> 3) & 63;
  UInt add = UInt(size) << 3;
  bits[0] += add;
  // A sum smaller than its addend has wrapped, so a carry goes to the high word. The next line
  // adds the top three bits that the shift by 3 dropped from size.
  if (bits[0] < add) ++bits[1];
  bits[1] += UInt(size) >> 29;

  UInt n = UInt(size);
  if (used) {
    UInt room = 64 - used;
    if (n < room) {
      CopyMem(block + used, p, n);
      return *this;
    }
    CopyMem(block + used, p, room);
    Transform(state, block);
    p += room;
    n -= room;
  }
  // Whole blocks are hashed straight from the caller's memory; the rest starts at block[0],
  // matching the position the next call derives from bits.
  for (; n >= 64; n -= 64, p += 64) Transform(state, p);
  if (n) CopyMem(block, p, n);
  return *this;
}

UID MD5::finish() {
  if (!finished) {
    // The length is captured before padding because update counts the padding bytes too.
    Byte length[8];
    for (Int i = 0; i < 4; ++i) {
      length[i] = Byte(bits[0] >> (8 * i));
      length[4 + i] = Byte(bits[1] >> (8 * i));
    }
    UInt used = (bits[0] >> 3) & 63;
    static const Byte pad[64] = {0x80};
    // Padding stops at 56 modulo 64, leaving 8 bytes for the length: 3 used bytes get 53 more, 60
    // get 60 and spill into another block.
    update(pad, Int(used < 56 ? 56 - used : 120 - used));
    update(length, 8);
    // Set only after both updates, which would otherwise be ignored. A repeated finish skips to
    // the unchanged state and returns the same digest.
    finished = 1;
  }
  UID id;
  for (Int w = 0; w < 4; ++w)
    for (Int i = 0; i < 4; ++i) id.b[w * 4 + i] = Byte(state[w] >> (8 * i));
  return id;
}

UID MD5Digest(const void *data, Int size) {
  MD5 md5;
  md5.update(data, size);
  return md5.finish();
}
}  // namespace Ko
